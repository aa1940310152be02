#pragma once
// The selection frame: pulsing "#FramePiece" pieces along a line, a
// rectangle, a closed outline or a ring.

#include <vector>

#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/IRect.h"

void DrawFrameLine(float x0, float y0, float x1, float y1, float phase);
void DrawFrameRect(const IRect& rect, float phase);
void DrawFrameOutline(const std::vector<IPoint>& points, float phase);
// Additive, 37 pieces on a circle of radius 23 about the centre.
void DrawFrameRing(const FPoint& centre, float phase);
