/*
 * Builds lines, rotated and free quads, and rectangles with several UV sets, in one device call
 * per shape except for the frame's four lines. Single-texture quads pass corners and UVs as
 * arguments; the multi-texture ones fill a vertex array through PlaceCorners and hand over its
 * address. Those arrays are static and reused by the next call of the same function, which is why
 * calls must not overlap.
 */
#include "render/Draw2DShapes.h"

#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"

namespace Render {

namespace {

bool CurrentAlphaIsZero() { return (device->GetColorARGB() >> 24) == 0; }

// Sets the positions of a strip-order quad over x..x+w, y..y+h, z = 0.
template <class V>
void PlaceCorners(V* v, float x, float y, float w, float h, uint32_t color) {
    // The index is the corner in strip order: bit 0 selects the right edge, bit 1 the bottom one.
    // CornerUV reads the same bits, so positions and UVs must keep this order together.
    const float xs[4] = {x, x + w, x, x + w};
    const float ys[4] = {y, y, y + h, y + h};
    for (int i = 0; i < 4; ++i) {
        v[i].x = xs[i];
        v[i].y = ys[i];
        v[i].z = 0.0f;
        v[i].color = color;
    }
}

// Mode-0 mapping of a UV rectangle onto the corners.
FPoint CornerUV(const FRect& uv, int corner) {
    return FPoint((corner & 1) ? uv.xEnd : uv.xStart, (corner & 2) ? uv.yEnd : uv.yStart);
}

}  // namespace

void DrawFRectRotated(float x, float y, float w, float h, float angle) {
    const uint32_t color = device->GetColorARGB();
    // Leaves before PushMatrix, so that push and pop stay paired.
    if ((color >> 24) == 0) return;
    device->PushMatrix();
    // Moving to (x, y) first and drawing the rectangle from the origin makes that corner the
    // pivot; swapping the two steps would swing the rectangle around the old origin.
    device->Translate(math::Vector3(x, y, 0.0f));
    device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
    device->DrawQuadRectUV(math::Vector3(0.0f, 0.0f, 0.0f), math::Vector3(w, 0.0f, 0.0f), math::Vector3(0.0f, h, 0.0f),
                           math::Vector3(w, h, 0.0f), color, color, color, color, FRect(0.0f, 1.0f, 0.0f, 1.0f));
    device->PopMatrix();
}

void DrawLine(const FPoint& a, const FPoint& b) {
    device->DrawLine(math::Vector3(a.x + 0.5f, a.y + 0.5f, 0.0f), math::Vector3(b.x + 0.5f, b.y + 0.5f, 0.0f));
}

void DrawRectFrame(const IRect& r) {
    const FPoint p0(float(r.x), float(r.y));
    // The last pixel lies at x + width - 1: x = 5 and width = 10 end at 14. DrawLine adds the half
    // pixel itself.
    const FPoint p1(float(r.x + r.width - 1), float(r.y));
    const FPoint p2(float(r.x + r.width - 1), float(r.y + r.height - 1));
    const FPoint p3(float(r.x), float(r.y + r.height - 1));
    DrawLine(p0, p1);
    DrawLine(p1, p2);
    DrawLine(p2, p3);
    DrawLine(p3, p0);
}

void DrawQuad(const math::Vector3& c1, const math::Vector3& c2, const math::Vector3& c3, const math::Vector3& c4,
              float uStart, float uEnd, float vStart, float vEnd) {
    const uint32_t color = device->GetColorARGB();
    if ((color >> 24) == 0) return;
    device->DrawQuadUV(c1, c2, c3, c4, color, color, color, color, FPoint(uStart, vStart), FPoint(uEnd, vStart),
                       FPoint(uStart, vEnd), FPoint(uEnd, vEnd));
}

void DrawQuadColored(const math::Vector3& c1, const math::Vector3& c2, const math::Vector3& c3,
                     const math::Vector3& c4, const Color& k1, const Color& k2, const Color& k3, const Color& k4,
                     float uStart, float uEnd, float vStart, float vEnd) {
    // Copied because the parameters are const and the tint multiplies in place.
    Color k[4] = {k1, k2, k3, k4};
    // An empty stack has no top to read, so the colours then go out as given.
    if (GetColorStackDepth() > 0) {
        const Color top = GetColorStackTop();
        for (Color& c : k) c *= top;
    }
    device->DrawQuadUV(c1, c2, c3, c4, k[0].ToArgb(), k[1].ToArgb(), k[2].ToArgb(), k[3].ToArgb(),
                       FPoint(uStart, vStart), FPoint(uEnd, vStart), FPoint(uStart, vEnd), FPoint(uEnd, vEnd));
}

void DrawRectTex2(float x, float y, float w, float h, FRect uv1, FRect uv2) {
    if (CurrentAlphaIsZero()) return;
    // Position, colour and both UV sets are rewritten in all four vertices before the array is
    // sent, so no such value carries over from the previous call.
    static VertexTex2 v[4];
    PlaceCorners(v, x, y, w, h, device->GetColorARGB());
    for (int i = 0; i < 4; ++i) {
        const FPoint a = CornerUV(uv1, i);
        const FPoint b = CornerUV(uv2, i);
        v[i].u = a.x, v[i].v = a.y;
        v[i].u2 = b.x, v[i].v2 = b.y;
    }
    device->DrawQuadTex2(v);
}

void DrawQuadStatic(float x, float y, float w, float h, const FPoint& a1, const FPoint& b1, const FPoint& c1,
                    const FPoint& d1, const FPoint& a2, const FPoint& b2, const FPoint& c2, const FPoint& d2) {
    if (CurrentAlphaIsZero()) return;
    static VertexTex2 v[4];
    PlaceCorners(v, x, y, w, h, device->GetColorARGB());
    // Tables in PlaceCorners' order, so that index i means the same corner in positions and in
    // both UV sets.
    const FPoint* set1[4] = {&a1, &b1, &c1, &d1};
    const FPoint* set2[4] = {&a2, &b2, &c2, &d2};
    for (int i = 0; i < 4; ++i) {
        v[i].u = set1[i]->x, v[i].v = set1[i]->y;
        v[i].u2 = set2[i]->x, v[i].v2 = set2[i]->y;
    }
    device->DrawQuadTex2(v);
}

void DrawRectTex3(float x, float y, float w, float h, FRect uv1, FRect uv2, FRect uv3) {
    if (CurrentAlphaIsZero()) return;
    // Filled as in DrawRectTex2, with a third UV set.
    static VertexTex3 v[4];
    PlaceCorners(v, x, y, w, h, device->GetColorARGB());
    for (int i = 0; i < 4; ++i) {
        const FPoint a = CornerUV(uv1, i);
        const FPoint b = CornerUV(uv2, i);
        const FPoint c = CornerUV(uv3, i);
        v[i].u = a.x, v[i].v = a.y;
        v[i].u2 = b.x, v[i].v2 = b.y;
        v[i].u3 = c.x, v[i].v3 = c.y;
    }
    device->DrawQuadTex3(v);
}

}  // namespace Render
