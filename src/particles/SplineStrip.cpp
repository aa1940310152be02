/*
 * Samples a spline and its half-width curve at even parameter steps and turns each sample into two
 * vertices of a triangle strip. Build does this work and Draw submits the stored vertices, so
 * changed curves need another Build to show. Build also writes the alpha ramp, so a SetColor made
 * earlier is lost and a later one replaces the ramp.
 */
#include "particles/SplineStrip.h"

#include <algorithm>
#include <cmath>

#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

namespace {
// At the end of the ribbon t is 1, yet the curves are read at 0.99.
constexpr float kLastSample = 0.99f;
constexpr float kTinyLength = 1.1920929e-7f;
} // namespace

void AppendRibbonPair(std::vector<Render::Vertex>& vertices, const FPoint& centre, const FPoint& tangent,
                      float halfWidth, FPoint uvTop, FPoint uvBottom, std::uint32_t argb)
{
    FPoint normal(tangent.y, -tangent.x);
    const float length = std::sqrt(normal.x * normal.x + normal.y * normal.y);
    // A zero tangent skips the division and leaves a zero normal, so both vertices fall on the
    // centre and the ribbon pinches there.
    if (length > kTinyLength)
        normal = FPoint(normal.x / length, normal.y / length);
    normal = FPoint(normal.x * halfWidth, normal.y * halfWidth);
    vertices.push_back(Render::Vertex{centre.x + normal.x, centre.y + normal.y, 0.0f, argb, uvTop.x, uvTop.y});
    vertices.push_back(Render::Vertex{centre.x - normal.x, centre.y - normal.y, 0.0f, argb, uvBottom.x, uvBottom.y});
}

void ColourRibbon(VertexBuffer& vertices, const Color& colour)
{
    const std::uint32_t argb = colour.ToArgb();
    for (Render::Vertex& v : vertices.GetVertices())
        v.color = argb;
}

void SplineStrip::Clear()
{
    path.Clear();
    width.Clear();
    vertices.GetVertices().clear();
    vertices.SetVertexCount(0);
    vertices.SetPrimitiveCount(0);
    segments = 0;
}

void SplineStrip::Build(int count)
{
    path.CalculateGradient(false);
    width.CalculateGradient(false);
    std::vector<Render::Vertex>& out = vertices.GetVertices();
    out.clear();
    segments = std::max(count, 0);
    if (segments > 0) {
        out.reserve(std::size_t(2 * segments + 2));
        const float step = 1.0f / float(segments);
        for (int i = 0; i <= segments; ++i) {
            const float t = float(i) * step;
            const float ts = std::min(t, kLastSample);
            FPoint top(ts, 0.0f), bottom(ts, 1.0f);
            if (texture) {
                texture->ScaleUV(top);
                texture->ScaleUV(bottom);
            }
            // The ramp uses the unclamped t and ends at alpha 100, not 255: four segments give 0,
            // 25, 50, 75 and 100.
            const std::uint32_t alpha = std::uint32_t(int(t * 100.0f) % 256);
            AppendRibbonPair(out, path.getGlobalFrame(ts), path.getGlobalGradient(ts), width.getGlobalFrame(ts), top,
                             bottom, alpha << 24 | 0x00FFFFFFu);
        }
    }
    vertices.SetVertexCount(int(out.size()));
    // Four segments make five pairs, so ten vertices and eight triangles.
    vertices.SetPrimitiveCount(2 * segments);
}

void SplineStrip::Draw()
{
    Render::RenderDeviceImpl& device = *Render::device;
    device.SetMatrixMode(Render::MATRIX_TEXTURE0);
    // Only the left half of the picture spreads along the ribbon.
    device.Scale(0.5f, 1.0f, 1.0f);
    device.SetMatrixMode(Render::MATRIX_WORLD);
    if (texture)
        texture->Bind(0, 0);
    device.DrawStripDepthTested(vertices);
    device.SetMatrixMode(Render::MATRIX_TEXTURE0);
    // The texture scale set above would otherwise carry over into later draws.
    device.LoadIdentity();
    device.SetMatrixMode(Render::MATRIX_WORLD);
}
