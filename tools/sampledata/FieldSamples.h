#pragma once

#include <cstdint>
#include <string>

#include "PictureWriters.h"

namespace sampledata {

// The match-3 field's pictures: the 128 energy caustics in
// "textures/energy/<element>/", the water style's 32 caustics, the style tiles,
// backgrounds, outline atlas, map pictures and buttons, book frames and
// tooltip pieces in "textures/field/", and five small streamed fish in
// "animations/fish/". Returns the number of files that failed.
int WriteFieldSamples(const std::string& installation);
// The solid colour of chip cell id (0 .. 24) in "chips.png", 0 outside.
uint32_t ChipSampleColour(int id);
// The colour of the disc in cell n of "square_externs.png".
uint32_t ExternSampleColour(int cell);
// Shapes the field's pictures share: a frame of `rim`, `border` pixels wide,
// `inside` within; a disc of the colour on a clear square.
Picture FieldFrame(int w, int h, int border, uint32_t rim, uint32_t inside);
Picture FieldDisc(int size, uint32_t colour);

}  // namespace sampledata
