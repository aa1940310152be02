/*
 * Turns the various rectangle arguments into one position FRect and one UV FRect and sends a
 * single quad to the device. The plain and tiled forms end in SendRect; the oriented ones end in
 * DrawFRectUVOriented, which uses SendRect itself for mode 0. Nothing is stored here between
 * calls: the colour is read from the device at the moment of drawing, so it has to be set before
 * the call.
 */
#include "render/Draw2D.h"

#include "render/RenderDeviceImpl.h"

namespace Render {

namespace {

// The current colour, or 0 when its alpha says nothing is to be drawn.
bool CurrentColor(uint32_t& argb) {
    // The colour is written even when the answer is false; callers must test the result before
    // using it.
    argb = device->GetColorARGB();
    return (argb >> 24) != 0;
}

void SendRect(const FRect& r, const FRect& uv) {
    uint32_t c = 0;
    if (!CurrentColor(c)) return;
    device->DrawQuadRectUV(math::Vector3(r.xStart, r.yStart, 0), math::Vector3(r.xEnd, r.yStart, 0),
                           math::Vector3(r.xStart, r.yEnd, 0), math::Vector3(r.xEnd, r.yEnd, 0), c, c, c, c, uv);
}

// FRect takes both x values first, then both y values: x = 10, w = 5 gives xStart 10 and xEnd 15.
FRect Edges(float x, float y, float w, float h) { return FRect(x, x + w, y, y + h); }

FRect Edges(const IRect& r) { return FRect::FRectFromIRect(r); }

const FRect kWholeUV(0.0f, 1.0f, 0.0f, 1.0f);

}  // namespace

void DrawRect(const IRect& rect) { SendRect(Edges(rect), kWholeUV); }

void DrawFRect(float x, float y, float w, float h) { SendRect(Edges(x, y, w, h), kWholeUV); }

void DrawRectUVxywh(int x, int y, int w, int h, float uStart, float uEnd, float vStart, float vEnd) {
    SendRect(Edges(IRect(x, y, w, h)), FRect(uStart, uEnd, vStart, vEnd));
}

void DrawRectUV(const IRect& rect, FRect uv) { SendRect(Edges(rect), uv); }

void DrawRectUVRef(const IRect& rect, const FRect& uv) { SendRect(Edges(rect), uv); }

void DrawFRectUV(const FRect& rect, const FRect& uv) { SendRect(rect, uv); }

void DrawFRectUVxywh(float x, float y, float w, float h, FRect uv) { SendRect(Edges(x, y, w, h), uv); }

void DrawRectTiled(float x, float y, float w, float h, float rx, float ry) {
    // Size and UVs grow by the same factor, so the picture keeps its scale: w = 32 with rx = 2.5
    // covers 80 units with U running 0..2.5.
    SendRect(Edges(x, y, w * rx, h * ry), FRect(0.0f, rx, 0.0f, ry));
}

void DrawRectTiledXYWH(int x, int y, int w, int h, float rx, float ry) {
    DrawRectTiled(float(x), float(y), float(w), float(h), rx, ry);
}

void DrawIRectTiled(const IRect& rect, float rx, float ry) {
    DrawRectTiled(float(rect.x), float(rect.y), float(rect.width), float(rect.height), rx, ry);
}

void DrawFRectInsetUV(float x, float y, float w, float h, float e) {
    // e = 0.25 shows the middle half of the texture on both axes, 0.25..0.75, stretched over the
    // whole rectangle.
    SendRect(Edges(x, y, w, h), FRect(e, 1.0f - e, e, 1.0f - e));
}

bool DrawFRectUVOriented(const FRect& r, const FRect& uv, int mode) {
    uint32_t c = 0;
    // The mode is checked before it can index the table below, and a zero alpha ends here, so
    // returning true really means that a quad went out.
    if (mode < 0 || mode > 3 || !CurrentColor(c)) return false;
    if (mode == 0) {
        SendRect(r, uv);
        return true;
    }
    const float uS = uv.xStart, uE = uv.xEnd, vS = uv.yStart, vE = uv.yEnd;
    // UV pairs of the corners (xStart, yStart), (xEnd, yStart), (xStart, yEnd),
    // (xEnd, yEnd) for a quarter, half and three-quarter turn.
    const FPoint corners[3][4] = {
        {FPoint(uE, vS), FPoint(uE, vE), FPoint(uS, vS), FPoint(uS, vE)},
        {FPoint(uE, vE), FPoint(uS, vE), FPoint(uE, vS), FPoint(uS, vS)},
        {FPoint(uS, vE), FPoint(uS, vS), FPoint(uE, vE), FPoint(uE, vS)},
    };
    // Mode 1 takes the first row: the corner (xStart, yStart) gets (uE, vS), so the picture's
    // upper right corner appears at the upper left.
    const FPoint* t = corners[mode - 1];
    // A quarter turn makes U change along y, which a UV rectangle cannot express, hence the call
    // that takes a UV pair per corner.
    device->DrawQuadUV(math::Vector3(r.xStart, r.yStart, 0), math::Vector3(r.xEnd, r.yStart, 0),
                       math::Vector3(r.xStart, r.yEnd, 0), math::Vector3(r.xEnd, r.yEnd, 0), c, c, c, c, t[0], t[1],
                       t[2], t[3]);
    return true;
}

void DrawFRectOriented(float x, float y, float w, float h, int mode) {
    DrawFRectUVOriented(Edges(x, y, w, h), kWholeUV, mode);
}

void DrawRectOriented(const IRect& rect, int mode) { DrawFRectUVOriented(Edges(rect), kWholeUV, mode); }

void DrawRectUVOriented(const IRect& rect, float uStart, float uEnd, float vStart, float vEnd, int mode) {
    DrawFRectUVOriented(Edges(rect), FRect(uStart, uEnd, vStart, vEnd), mode);
}

void DrawRectUVOrientedRef(const IRect& rect, const FRect& uv, int mode) {
    DrawRectUVOriented(rect, uv.xStart, uv.xEnd, uv.yStart, uv.yEnd, mode);
}

}  // namespace Render
