#pragma once
// Read-back of what was drawn: the back buffer, or the render target being
// drawn into. Rows run bottom-up like every engine picture.

#include <cstdint>
#include <string>
#include <vector>

namespace Render {

struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // packed ARGB (bytes B, G, R, A), row 0 at the bottom

    // Pixel at column x, row y counted from the bottom.
    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// The rectangle (x, y from the bottom-left) of the surface drawn into; an empty
// image without a bound device or for an empty rectangle.
FrameImage ReadFrame(int x, int y, int width, int height);
// The whole surface: the back buffer, or the target while rendering to one.
FrameImage ReadFrame();
// Writes the image as a PNG file, top row first. False (logged) on failure.
bool SaveFramePng(const FrameImage& image, const std::string& path);

}  // namespace Render
