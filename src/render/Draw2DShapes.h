#pragma once
// Immediate 2D drawing beyond the axis-aligned rectangles: a rotated
// rectangle, lines and frames, free quads and multi-texture rectangles. Each
// call builds its vertices and hands them to the device at once. Rectangles
// reach the device as the corners (xStart, yStart), (xEnd, yStart),
// (xStart, yEnd), (xEnd, yEnd). Main thread only.

#include "foundation/Color.h"
#include "foundation/FPoint.h"
#include "foundation/FRect.h"
#include "foundation/IRect.h"
#include "foundation/Vector3.h"

namespace Render {

// The rectangle turned by angle degrees about its top-left corner (x, y).
// Nothing is drawn while the current alpha is 0.
void DrawFRectRotated(float x, float y, float w, float h, float angle);

// A line through pixel centres: both ends moved by (0.5, 0.5). Drawn at any
// alpha.
void DrawLine(const FPoint& a, const FPoint& b);
// Four lines on the rectangle's outermost pixels.
void DrawRectFrame(const IRect& rect);

// Corners in strip order (top-left, top-right, bottom-left, bottom-right) in
// the current colour; nothing while the current alpha is 0.
void DrawQuad(const math::Vector3& c1, const math::Vector3& c2, const math::Vector3& c3, const math::Vector3& c4,
              float uStart, float uEnd, float vStart, float vEnd);
// Each corner in its own colour, tinted by the colour stack's top when the stack
// is not empty. Drawn at any alpha.
void DrawQuadColored(const math::Vector3& c1, const math::Vector3& c2, const math::Vector3& c3,
                     const math::Vector3& c4, const Color& k1, const Color& k2, const Color& k3, const Color& k4,
                     float uStart, float uEnd, float vStart, float vEnd);

// Two and three texture sets over one rectangle in the current colour; nothing
// while the current alpha is 0.
void DrawRectTex2(float x, float y, float w, float h, FRect uv1, FRect uv2);
// The UV pairs per corner: top-left, top-right, bottom-left, bottom-right.
void DrawQuadStatic(float x, float y, float w, float h, const FPoint& a1, const FPoint& b1, const FPoint& c1,
                    const FPoint& d1, const FPoint& a2, const FPoint& b2, const FPoint& c2, const FPoint& d2);
void DrawRectTex3(float x, float y, float w, float h, FRect uv1, FRect uv2, FRect uv3);

}  // namespace Render
