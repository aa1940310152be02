#pragma once
// Sprite effects built from the immediate primitives: a highlight band and a
// diagonal shine over a texture, an untextured glow sweep and fill bars with a
// soft edge. Their coloured quads go through DrawQuadColored, so the colour
// stack tints them. Main thread only.

#include "foundation/Color.h"
#include "foundation/FRect.h"

namespace Render {

class Texture;

// A highlight band over the bound texture, w x h at the origin, in `strips`
// vertical strips; brightest where strip / 24 equals position. Additive; blend
// mode 0 afterwards.
void DrawTextureShineBand(float w, float h, int strips, float position);
// The texture at the origin, then a diagonal shine of the colour sweeping over
// it in columns x rows cells; phase moves it, width spreads it.
void DrawTextureShine(Texture& texture, int columns, int rows, float width, float phase, int alphaMax,
                      const Color& color);
// An untextured additive glow running over the rectangle. Texturing is on and
// blend mode 0 afterwards.
void DrawGlowSweep(const FRect& rect, int rows, int columns, float phase, float threshold, float gain, int alphaMax,
                   const Color& color);

// The texture at (x, y) shown up to the fill fraction 0..1, with a soft edge of
// fadeLength pixels beyond the fill edge. The fill runs from the left, right,
// yStart and yEnd edge respectively.
void DrawTextureFillHorizontal(Texture& texture, float x, float y, float fill, float fadeLength);
void DrawTextureFillHorizontalReversed(Texture& texture, float x, float y, float fill, float fadeLength);
void DrawTextureFillVertical(Texture& texture, float x, float y, float fill, float fadeLength);
void DrawTextureFillVerticalReversed(Texture& texture, float x, float y, float fill, float fadeLength);

// The glow's wave of an angle: a bump rising to 1 at a quarter of the period and
// falling to -1 at three quarters, 0 at the ends and the middle.
float GlowWave(float angle);

}  // namespace Render
