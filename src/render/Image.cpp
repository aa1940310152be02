#include "render/Image.h"

#include <algorithm>
#include <cstring>

namespace Render {

unsigned char decodeBuffer[kDecodeBufferSize];
unsigned char decodeScratch[kDecodeBufferSize];

std::size_t Image::DataSize() const {
    if (compressedFormat != 0 || pixelFormat == PIXEL_COMPRESSED) return std::size_t(std::max(compressedSize, 0));
    return std::size_t(width) * height * std::size_t(std::max(bytesPerPixel, 0));
}

void Image::CopyFromDecodeBuffer() {
    const std::size_t size = std::min(DataSize(), kDecodeBufferSize);
    pixels.reset(new unsigned char[size]);
    std::memcpy(pixels.get(), decodeBuffer, size);
}

void Image::FreePixels() { pixels.reset(); }

void Image::Clear() {
    pixels.reset();
    mask.clear();
    mask.shrink_to_fit();
    maskValid = false;
    maskWidth = 0;
    maskHeight = 0;
}

}  // namespace Render

namespace Render {

std::recursive_mutex& DecodeBufferLock() {
    static std::recursive_mutex lock;
    return lock;
}

Image::Image(const std::string& path) { Load(path); }

void Image::Load(const std::string&) {}
void Image::ReadInfo(const std::string&) {}
void Image::ConvertPixelFormat(int) {}
void Image::PadToPowerOfTwo() {}
void Image::BuildMaskFromAlpha(int, int, int, float, float) {}
void Image::LoadMaskFile(const std::string&, int, int, float, float) {}
bool Image::IsMaskTransparent(int, int) const { return false; }

int ResolveImageFile(std::string&, std::string& alphaPath) {
    alphaPath.clear();
    return IMAGE_FILE_NONE;
}

}  // namespace Render
