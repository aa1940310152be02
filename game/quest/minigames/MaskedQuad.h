#pragma once
// A picture turned in place under a mask: one quad of the picture's size,
// the picture on stage 0 and the mask on stage 1 (combine 0x0700: the mask's
// colour over the picture by the mask's alpha, the picture's alpha), each
// with its texture coordinates turned about the picture's centre. Turning the
// coordinates rather than the quad keeps the quad, and so an unturned mask,
// still while the picture turns under it.
#include "foundation/FPoint.h"

namespace Render {
class Texture;
}

namespace Quest {

constexpr unsigned kMaskCombine = 0x0700;

// Angles in degrees; a positive angle shows the picture turned clockwise, as
// a device rotation by minus the angle would. Nothing without a picture; the
// picture alone without a mask.
void DrawMaskedQuad(Render::Texture* picture, Render::Texture* mask, const FPoint& centre, float pictureAngle,
                    float maskAngle);

}  // namespace Quest
