#pragma once
// The selection frame: pulsing "#FramePiece" pieces along a line, a
// rectangle, a closed outline or a ring. The piece is the caller's, looked up
// once (bilinear) by whoever owns it, so no copy here outlives the resource
// manager's textures; a null piece draws nothing.

#include <vector>

#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/IRect.h"

namespace Render {
class Texture;
}

void DrawFrameLine(Render::Texture* piece, float x0, float y0, float x1, float y1, float phase);
void DrawFrameRect(Render::Texture* piece, const IRect& rect, float phase);
void DrawFrameOutline(Render::Texture* piece, const std::vector<IPoint>& points, float phase);
// Additive, 37 pieces on a circle of radius 23 about the centre.
void DrawFrameRing(Render::Texture* piece, const FPoint& centre, float phase);
