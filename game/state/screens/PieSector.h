#pragma once

#include "foundation/FPoint.h"

namespace Render {
class Texture;
}

// Where a ray from the centre of the unit square at the angle (degrees,
// counter-clockwise from +x) leaves it, in texture points (0 .. 1).
FPoint SquareBorderPoint(float angle);

// Draws the part of the texture's square between the two angles (degrees,
// counter-clockwise from +x, start below end) as triangles around its centre,
// in the current colour, with the lower-left corner at the origin.
void DrawPieSector(Render::Texture& fill, float start, float end);
