#pragma once
// Small coordinate and drawing routines of the field and its map.

#include <array>

#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/IRect.h"

// The point at fraction f (0..1) of a walk around the rectangle's border,
// 2 x (width + height - 2) long, from the lower-left corner right, up, left
// and down.
FPoint PointOnRectPerimeter(const IRect& rect, float f);

// A rectangle of the size whose position is the square's centre moved by the
// offset turned by quarter turns (0 (a, b), 1 (b, -a), 2 (-a, -b), 3 (-b, a));
// any other turn leaves the position at (0, 0).
IRect SquareRect(int column, int row, const IPoint& offset, int turn, int width, int height);

// One quad with the corners (x, y), (x + w, y), (x, y + h), (x + w, y + h) and
// their texture points, in the current colour and texture.
void DrawTexturedQuad(float x, float y, float width, float height, const std::array<FPoint, 4>& uv);

// The current texture on a 32 x 32 rectangle at (x, y).
void DrawCell32(int x, int y);
