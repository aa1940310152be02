#pragma once
// The decoded-picture record and the two shared pixel buffers every decoder and
// the device upload work in.
//
// Pixels in memory are 4 bytes per pixel in the order blue, green, red, alpha,
// rows bottom-up (the first row is the bottom of the picture), no row padding.
// Compressed pictures keep their blocks as the file has them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Render {

// 16 MiB each: room for 2048 x 2048 pixels of 4 bytes.
constexpr std::size_t kDecodeBufferSize = std::size_t(16) << 20;

// Decoders leave their result in decodeBuffer; the device upload copies from it.
// decodeScratch holds raw decoder output on the way there. Neither is locked: a
// decode must be followed by its upload before another decode starts.
extern unsigned char decodeBuffer[kDecodeBufferSize];
extern unsigned char decodeScratch[kDecodeBufferSize];

// Pixel layouts. The 16-bit ones hold one word per pixel with blue in the top
// bits and alpha in the lowest: 4444 B15-12 G11-8 R7-4 A3-0, 5551 B15-11 G10-6
// R5-1 A0, 565 B15-11 G10-5 R4-0.
enum PixelFormat : int {
    PIXEL_NONE = 0,
    PIXEL_8888 = 1,  // B, G, R, A bytes
    PIXEL_888 = 2,   // B, G, R bytes
    PIXEL_4444 = 3,
    PIXEL_5551 = 4,
    PIXEL_565 = 5,
    PIXEL_GREY = 6,  // one byte
    PIXEL_COMPRESSED = 7,
};

// Four-character codes of pre-compressed pictures.
constexpr uint32_t MakeFourCC(char a, char b, char c, char d) {
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}
constexpr uint32_t kFourCCDxt1 = MakeFourCC('D', 'X', 'T', '1');
constexpr uint32_t kFourCCDxt3 = MakeFourCC('D', 'X', 'T', '3');
constexpr uint32_t kFourCCDxt5 = MakeFourCC('D', 'X', 'T', '5');

class Image {
public:
    uint32_t width = 0;   // after power-of-two enlargement: the enlarged size
    uint32_t height = 0;
    int bytesPerPixel = 0;        // 4, 3, 2 or 1; 0 for compressed pictures
    int compressedSize = 0;       // bytes of compressed data
    uint32_t compressedFormat = 0;  // kFourCCDxt*, 0 when uncompressed
    int mipCount = 0;             // levels of a compressed picture (0 or 1 = one)
    std::unique_ptr<unsigned char[]> pixels;  // optional private copy
    PixelFormat pixelFormat = PIXEL_NONE;
    bool hasAlpha = false;
    // Hit-test mask: rows bottom-up, (maskWidth + 7) / 8 bytes per row, bit
    // (x mod 8) of byte x / 8 set where the pixel is opaque.
    bool maskValid = false;
    std::vector<unsigned char> mask;
    uint32_t maskWidth = 0;
    uint32_t maskHeight = 0;

    // Bytes of the picture data: the compressed size, or width x height x bytes
    // per pixel.
    std::size_t DataSize() const;
    // Copies DataSize() bytes of decodeBuffer into a private pixel block (never
    // more than the buffer holds).
    void CopyFromDecodeBuffer();
    void FreePixels();
    // Frees the pixel block and the mask.
    void Clear();
};

}  // namespace Render
