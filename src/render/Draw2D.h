#pragma once
// Immediate 2D drawing: free functions that build a quad and hand it to the
// device at once. They assume the caller bound the texture (or switched
// texturing off), set the transform and chose the blend mode, and draw in the
// device's current colour; nothing is drawn while its alpha is 0.
//
// Rectangles reach the device as the corners (xStart, yStart), (xEnd, yStart),
// (xStart, yEnd), (xEnd, yEnd) in this order, z = 0. A UV rectangle is an FRect
// read as (uStart, uEnd, vStart, vEnd); UVs beyond 1 repeat a wrapping texture.

#include "foundation/FRect.h"
#include "foundation/IRect.h"

namespace Render {

// Rectangles in the current colour.
void DrawRect(const IRect& rect);  // UV 0..1
void DrawFRect(float x, float y, float w, float h);
void DrawRectUVxywh(int x, int y, int w, int h, float uStart, float uEnd, float vStart, float vEnd);
void DrawRectUV(const IRect& rect, FRect uv);
void DrawRectUVRef(const IRect& rect, const FRect& uv);
void DrawFRectUV(const FRect& rect, const FRect& uv);
void DrawFRectUVxywh(float x, float y, float w, float h, FRect uv);
// w x h repeated rx x ry times: the rectangle x..x+w*rx, y..y+h*ry with UVs
// 0..rx, 0..ry.
void DrawRectTiled(float x, float y, float w, float h, float rx, float ry);
void DrawRectTiledXYWH(int x, int y, int w, int h, float rx, float ry);
void DrawIRectTiled(const IRect& rect, float rx, float ry);
// UV e..1-e on both axes.
void DrawFRectInsetUV(float x, float y, float w, float h, float e);

// Oriented rectangles: mode 0..3 turns the texture on the rectangle by that
// many quarter turns; any other mode draws nothing.
void DrawFRectOriented(float x, float y, float w, float h, int mode);  // UV 0..1
void DrawRectOriented(const IRect& rect, int mode);
void DrawRectUVOriented(const IRect& rect, float uStart, float uEnd, float vStart, float vEnd, int mode);
void DrawRectUVOrientedRef(const IRect& rect, const FRect& uv, int mode);
// The float form all the oriented ones share; true when a quad was sent.
bool DrawFRectUVOriented(const FRect& rect, const FRect& uv, int mode);

}  // namespace Render
