#pragma once
// What the glowing find dots and the difference sparks share: their picture,
// their three colours and their two-pass drawing.

#include "foundation/Color.h"
#include "foundation/FPoint.h"

namespace Render {
class Texture;
}

namespace FindParticles {

// The dot picture "Adot"; never null, of width 0 when the picture is missing.
Render::Texture* DotTexture();
// The picture's drawn width, 0 when there is none.
float DotWidth(const Render::Texture* texture);

// One of the three dot colours, by one draw.
Color RandomDotColor();

// Where and how a particle shows this frame.
struct Pose {
    FPoint position;
    float alpha = 0.0f;
    float scale = 0.0f;
};

// The picture centred on the pose, tinted by the colour: at half alpha with
// normal blending, then again additively; the blend mode is 0 afterwards.
void DrawTwoPass(Render::Texture* texture, const Pose& pose, const Color& color);

}  // namespace FindParticles
