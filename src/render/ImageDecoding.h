#pragma once
// Shared steps of the picture readers (not part of the public interface).

#include <cstdint>
#include <string>

#include "render/Image.h"

namespace Render {

// True when a width x height picture fits the decode buffers: padded to the
// device's sizes at 4 bytes per pixel, and raw at rawChannels bytes per
// pixel. Otherwise logs "Can't load texture <path>. Picture too large.".
bool FitsDecodeBuffers(const std::string& path, uint32_t width, uint32_t height, int rawChannels);

// The image becomes an uncompressed width x height picture of 4-byte B, G,
// R, A pixels with alpha.
void BecomeBgraPicture(Image& image, uint32_t width, uint32_t height);

// For a picture whose header was read but whose pixels were not: the image
// takes the header's size as 4-byte B, G, R, A with alpha, and decodeBuffer
// is zero for its allocated size, so an upload shows it fully transparent.
void ShowAsTransparent(Image& image, uint32_t width, uint32_t height);

// The JPEG core with what the public LoadJpeg hides: how far it got and the
// raw output's shape.
enum class JpegResult { Decoded, NotRead, FailedAfterHeader };
struct JpegShape {
    uint32_t width = 0;
    uint32_t height = 0;
    int components = 0;
    // A colour picture asked for as B, G, R, A went straight to decodeBuffer
    // (alpha 255) instead of decodeScratch.
    bool bgraInDecodeBuffer = false;
};
JpegResult DecodeJpeg(Image* image, const std::string& path, ImageInfo* info, JpegShape& shape,
                      bool colourAsBgra = false);

}  // namespace Render
