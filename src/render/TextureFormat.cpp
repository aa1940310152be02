/*
 * Maps pixel layouts to GL transfer constants and turns DXT-compressed levels upside down without
 * decompressing them. The flip has two stages: whole block rows trade places, then the pixel rows
 * inside each block are reversed. The block size found from the format code sets both the row
 * pitch and the step between blocks.
 */
#include "render/TextureFormat.h"

#include <algorithm>

namespace Render {

// Check the result before using out: some layouts fill it before comparing the byte count, so it
// can be written on false.
bool GetUploadFormat(PixelFormat format, int bytesPerPixel, bool hasAlpha, GLPixelTransfer& out) {
    switch (format) {
    case PIXEL_NONE:
    case PIXEL_8888:
        if (bytesPerPixel != 4) return false;
        out = {hasAlpha ? GLint(GL_RGBA8) : GLint(GL_RGB8), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4};
        return true;
    case PIXEL_888:
        out = {GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE, 3};
        return bytesPerPixel == 3;
    case PIXEL_4444:
        out = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4, 2};
        return bytesPerPixel == 2;
    case PIXEL_5551:
        out = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_5_5_5_1, 2};
        return bytesPerPixel == 2;
    case PIXEL_565:
        out = {GL_RGB5, GL_RGB, GL_UNSIGNED_SHORT_5_6_5_REV, 2};
        return bytesPerPixel == 2;
    case PIXEL_GREY:
        out = {GL_LUMINANCE8, GL_LUMINANCE, GL_UNSIGNED_BYTE, 1};
        return bytesPerPixel == 1;
    case PIXEL_COMPRESSED:
        return false;
    }
    return false;
}

int DxtBlockBytes(uint32_t fourCC) {
    if (fourCC == kFourCCDxt1) return 8;
    if (fourCC == kFourCCDxt3 || fourCC == kFourCCDxt5) return 16;
    return 0;
}

GLenum DxtGLFormat(uint32_t fourCC) {
    if (fourCC == kFourCCDxt1) return GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
    if (fourCC == kFourCCDxt3) return GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
    if (fourCC == kFourCCDxt5) return GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    return 0;
}

namespace {

// The four 12-bit rows of a DXT5 alpha index field (bytes 2..7, row 0 lowest).
void FlipDxt5Alpha(unsigned char* block) {
    // Row 0, bits 0 to 11, ends in bits 36 to 47. Bytes 0 and 1 hold the reference alphas of the
    // whole block and stay.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i) bits |= uint64_t(block[2 + i]) << (8 * i);
    uint64_t flipped = 0;
    for (int row = 0; row < 4; ++row) flipped |= ((bits >> (12 * row)) & 0xFFF) << (12 * (3 - row));
    for (int i = 0; i < 6; ++i) block[2 + i] = uint8_t(flipped >> (8 * i));
}

void FlipBlock(unsigned char* block, uint32_t fourCC) {
    if (fourCC == kFourCCDxt1) {
        // The two base colours come first; after them each byte holds one pixel row's indices.
        std::reverse(block + 4, block + 8);
        return;
    }
    if (fourCC == kFourCCDxt3) {
        // Explicit alpha takes two bytes a row: row 0 trades with row 3, then row 1 with row 2.
        std::swap_ranges(block, block + 2, block + 6);
        std::swap_ranges(block + 2, block + 4, block + 4);
    } else {
        FlipDxt5Alpha(block);
    }
    std::reverse(block + 12, block + 16);
}

}  // namespace

void FlipDxtLevel(unsigned char* data, int width, int height, uint32_t fourCC) {
    const int blockBytes = DxtBlockBytes(fourCC);
    if (blockBytes == 0) return;
    const std::size_t pitch = std::size_t((width + 3) / 4) * std::size_t(blockBytes);
    const int blockRows = height / 4;
    // Height 16 gives 4 block rows and 2 swaps, 0 with 3 and 1 with 2; height 12 gives 3 rows and
    // 1 swap, leaving the middle one.
    for (int i = 0; i < height / 8; ++i)
        std::swap_ranges(data + pitch * i, data + pitch * (i + 1), data + pitch * (blockRows - 1 - i));
    if (width < 4 || height < 4) return;
    for (int row = 0; row < blockRows; ++row)
        for (std::size_t offset = 0; offset + blockBytes <= pitch; offset += blockBytes)
            FlipBlock(data + pitch * row + offset, fourCC);
}

}  // namespace Render
