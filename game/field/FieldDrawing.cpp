/*
 * Turns field terms into pixel positions and hands quads to the render device; the routines keep
 * no state of their own and draw with whatever colour and texture are current.
 */
#include "game/field/FieldDrawing.h"

#include <algorithm>

#include "render/Draw2D.h"
#include "render/RenderDeviceImpl.h"
#include "render/Vertex.h"

FPoint PointOnRectPerimeter(const IRect& rect, float f)
{
    const float w = static_cast<float>(std::max(rect.width - 1, 0));
    const float h = static_cast<float>(std::max(rect.height - 1, 0));
    const float x = static_cast<float>(rect.x), y = static_cast<float>(rect.y);
    // With a 45 x 23 rectangle w is 44 and h is 22, so f = 0.5 gives d = 66; the bottom edge takes
    // 44 and the remaining 22 end at the upper right corner.
    float d = std::clamp(f, 0.0f, 1.0f) * 2.0f * (w + h);
    if (d <= w)
        return FPoint(x + d, y);
    d -= w;
    if (d <= h)
        return FPoint(x + w, y + d);
    d -= h;
    if (d <= w)
        return FPoint(x + w - d, y + h);
    d -= w;
    // The cap keeps float rounding near f = 1 from stepping below the starting corner.
    return FPoint(x, y + h - std::min(d, h));
}

IRect SquareRect(int column, int row, const IPoint& offset, int turn, int width, int height)
{
    const int a = offset.x, b = offset.y;
    IPoint turned;
    switch (turn) {
    case 0: turned = IPoint(a, b); break;
    case 1: turned = IPoint(b, -a); break;
    case 2: turned = IPoint(-a, -b); break;
    case 3: turned = IPoint(-b, a); break;
    default: return IRect(0, 0, width, height);
    }
    // Column 2, row 1, offset (10, 0) and turn 1 give the turned offset (0, -10), hence the
    // position (110, 56).
    return IRect(column * 44 + 22 + turned.x, row * 44 + 22 + turned.y, width, height);
}

void DrawTexturedQuad(float x, float y, float width, float height, const std::array<FPoint, 4>& uv)
{
    const uint32_t colour = Render::device->GetColorARGB();
    // Strip order: upper left, upper right, lower left, lower right (y up).
    const Render::Vertex corners[4] = {{x, y + height, 0.0f, colour, uv[2].x, uv[2].y},
                                       {x + width, y + height, 0.0f, colour, uv[3].x, uv[3].y},
                                       {x, y, 0.0f, colour, uv[0].x, uv[0].y},
                                       {x + width, y, 0.0f, colour, uv[1].x, uv[1].y}};
    Render::device->DrawQuadVertices(corners);
}

void DrawCell32(int x, int y) { Render::DrawRect(IRect(x, y, 32, 32)); }
