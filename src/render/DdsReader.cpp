// DDS pictures of DXT1, DXT3 or DXT5 blocks, kept compressed as the file has
// them (the device turns the blocks upside down on upload).

#include <algorithm>
#include <cstdint>

#include "foundation/FileStream.h"
#include "foundation/Log.h"
#include "render/Image.h"
#include "render/ImageDecoding.h"

namespace Render {

namespace {

constexpr std::size_t kDdsHeaderSize = 128;  // magic and surface description

// Builds a little-endian value byte by byte, independent of the host's byte order and alignment:
// bytes 00 02 00 00 give 512.
uint32_t At(const unsigned char* header, std::size_t offset) {
    return uint32_t(header[offset]) | uint32_t(header[offset + 1]) << 8 | uint32_t(header[offset + 2]) << 16 |
           uint32_t(header[offset + 3]) << 24;
}

}  // namespace

// A file that can't be opened or is shorter than the header returns silently, with image and info
// untouched. When info is given, only the header is used and image is ignored.
void ReadDds(Image* image, const std::string& path, ImageInfo* info) {
    FileStream file;
    file.Open(path);
    if (!file.IsOpen()) return;
    unsigned char header[kDdsHeaderSize];
    if (file.Read(header, sizeof header) != sizeof header) return;
    const uint32_t height = At(header, 12);
    const uint32_t width = At(header, 16);
    const uint32_t linearSize = At(header, 20);
    // Capped so that a huge header value can't turn negative in the int.
    const int mipCount = int(std::min<uint32_t>(At(header, 28), INT32_MAX));
    const uint32_t fourCC = At(header, 84);
    const bool alpha = At(header, 104) != 0;
    if (info) {
        info->width = int(std::min<uint32_t>(width, INT32_MAX));
        info->height = int(std::min<uint32_t>(height, INT32_MAX));
        info->hasAlpha = alpha;
        return;
    }
    if (!image) return;
    if (fourCC != kFourCCDxt1 && fourCC != kFourCCDxt3 && fourCC != kFourCCDxt5) {
        LogError("Can't load texture " + path + ". Unsupported DDS format.");
        return;
    }
    if (!FitsDecodeBuffers(path, width, height, 0)) return;
    // 64 bits keep the multiplied size from wrapping. With several mip levels, a linearSize of
    // 8192 asks for 16384 bytes in DXT1 and 32768 in the other formats, capped at the decode
    // buffer.
    uint64_t size = linearSize;
    if (mipCount > 1) size *= fourCC == kFourCCDxt1 ? 2 : 4;
    size = std::min<uint64_t>(size, kDecodeBufferSize);
    image->compressedFormat = fourCC;
    image->mipCount = mipCount;
    image->width = width;
    image->height = height;
    image->pixelFormat = PIXEL_COMPRESSED;
    image->bytesPerPixel = 0;
    image->hasAlpha = alpha;
    // The blocks stay in decodeBuffer; image records the byte count actually read, which is
    // smaller than asked when the file ends early.
    image->compressedSize = int(file.Read(decodeBuffer, std::size_t(size)));
}

}  // namespace Render
