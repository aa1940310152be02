/*
 * Draws simple shapes pixel by pixel and sets a colour's alpha; Disc is a Ring with no hole.
 */
#include "ShapePainters.h"

#include <algorithm>

namespace sampledata {

uint32_t WithAlpha(uint32_t rgb, int alpha) { return uint32_t(std::clamp(alpha, 0, 255)) << 24 | (rgb & 0xFFFFFFu); }

Picture Disc(int size, uint32_t argb) { return Ring(size, 0, argb); }

Picture Ring(int size, int inner, uint32_t argb)
{
    Picture picture(size, size, 0);
    const int r = size / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Comparing squares avoids a root. With size 24 the centre is pixel 12 and a distance
            // of 12 is excluded, so the disc covers columns 1 to 23 and column 0 stays clear.
            const int dx = x - r, dy = y - r, d = dx * dx + dy * dy;
            if (d < r * r && d >= inner * inner)
                picture.At(x, y) = argb;
        }
    return picture;
}

Picture Frame(int width, int height, int border, uint32_t argb)
{
    Picture picture(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (x < border || y < border || x >= width - border || y >= height - border)
                picture.At(x, y) = argb;
    return picture;
}

void FillRect(Picture& picture, int x0, int y0, int x1, int y1, uint32_t argb)
{
    // Clipping first keeps At inside the picture; a rectangle wholly outside leaves an empty range
    // and paints nothing.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, picture.width);
    y1 = std::min(y1, picture.height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            picture.At(x, y) = argb;
}

}  // namespace sampledata
