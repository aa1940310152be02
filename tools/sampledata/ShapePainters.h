#pragma once
// Small shapes the sample pictures are built from, on a transparent ground.
// Every painter sets whole pixels to the colour given (no blending), so
// the pictures stay the same byte for byte whoever draws them.

#include <cstdint>

#include "PictureWriters.h"

namespace sampledata {

// The colour's RGB with the alpha, held to 0..255.
uint32_t WithAlpha(uint32_t rgb, int alpha);

// A disc of the colour in a square of the size, centred on pixel size / 2:
// the pixels closer to it than size / 2, measured from their corners.
Picture Disc(int size, uint32_t argb);
// The same disc without the pixels closer to the centre than `inner`.
Picture Ring(int size, int inner, uint32_t argb);
// A frame of the border's width round a transparent middle.
Picture Frame(int width, int height, int border, uint32_t argb);

// Sets the pixels of [x0, x1) x [y0, y1) that lie inside the picture.
void FillRect(Picture& picture, int x0, int y0, int x1, int y1, uint32_t argb);

}  // namespace sampledata
