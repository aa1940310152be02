/*
 * Builds a triangle strip along x and y curves through AppendRibbonPair, then animates it by
 * rewriting vertex colours, not positions. Build must run again after a curve changes, and it
 * rewinds progress to zero. SetProgress paints the travelling band, while SetColor and
 * SetProgressColor overwrite it with one flat colour until the next SetProgress. The progress last
 * set also shifts the texture in Draw.
 */
#include "particles/SplineTrail.h"

#include <algorithm>
#include <cmath>

#include "particles/SplineStrip.h"
#include "render/RenderDeviceImpl.h"

namespace {
constexpr float kLastSample = 0.99f;
} // namespace

void SplineTrail::Build(int count)
{
    x.CalculateGradient(false);
    y.CalculateGradient(false);
    width.CalculateGradient(false);
    std::vector<Render::Vertex>& out = vertices.GetVertices();
    out.clear();
    segments = std::max(count, 0);
    if (segments > 0) {
        out.reserve(std::size_t(2 * segments + 2));
        const float step = 1.0f / float(segments);
        for (int i = 0; i <= segments; ++i) {
            const float ts = std::min(float(i) * step, kLastSample);
            AppendRibbonPair(out, FPoint(x.getGlobalFrame(ts), y.getGlobalFrame(ts)),
                             FPoint(x.getGlobalGradient(ts), y.getGlobalGradient(ts)), width.getGlobalFrame(ts),
                             FPoint(ts, 0.0f), FPoint(ts, 1.0f), 0xFFFFFFFFu);
        }
    }
    vertices.SetVertexCount(int(out.size()));
    vertices.SetPrimitiveCount(2 * segments);
    SetProgress(0.0f);
}

void SplineTrail::SetProgress(float progress)
{
    progress_ = progress;
    std::vector<Render::Vertex>& out = vertices.GetVertices();
    // With bandWidth 0.25, progress 0, 0.5 and 1 put the centre at -0.25, 0.5 and 1.25, so the
    // band is invisible at both ends of its run.
    const float centre = (2.0f * bandWidth + 1.0f) * progress - bandWidth;
    for (std::size_t i = 0; i + 1 < out.size(); i += 2) {
        float alpha = 0.0f;
        // A band of no width shows nothing rather than dividing by zero.
        if (bandWidth > 0.0f) {
            const float d = float(i / 2) / float(segments + 1);
            // Alpha is 255 at the centre and falls evenly to 0 at bandWidth away: a distance of
            // 0.125 with bandWidth 0.25 gives 127 after truncation.
            alpha = std::max(255.0f - std::fabs(centre - d) / bandWidth * 255.0f, 0.0f);
        }
        const std::uint32_t argb = (std::uint32_t(int(alpha)) & 0xFFu) << 24 | 0x00FFFFFFu;
        out[i].color = argb;
        out[i + 1].color = argb;
    }
}

void SplineTrail::SetProgressColor(const Color& colour, float progress)
{
    progress_ = progress;
    SetColor(colour);
}

void SplineTrail::SetColor(const Color& colour) { ColourRibbon(vertices, colour); }

void SplineTrail::Draw()
{
    Render::RenderDeviceImpl& device = *Render::device;
    device.SetMatrixMode(Render::MATRIX_TEXTURE0);
    // With the default scroll of -16, progress 0.5 shifts the texture by +8.
    device.Translate(math::Vector3(-progress_ * textureScroll, 0.0f, 0.0f));
    device.Scale(textureRepeat, 1.0f, 1.0f);
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.DrawStripDepthTested(vertices);
    device.SetMatrixMode(Render::MATRIX_TEXTURE0);
    device.LoadIdentity();
    device.SetMatrixMode(Render::MATRIX_WORLD);
}
