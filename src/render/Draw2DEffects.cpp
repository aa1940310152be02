#include "render/Draw2DEffects.h"

#include <cmath>

#include "foundation/MathUtils.h"
#include "render/Draw2DShapes.h"
#include "render/RenderDeviceImpl.h"

namespace Render {

namespace {

math::Vector3 At(float x, float y) { return math::Vector3(x, y, 0.0f); }

}  // namespace

void DrawTextureShineBand(float w, float h, int strips, float position) {
    device->SetBlendMode(BLEND_ADDITIVE);
    FRect rect(0.0f, w, 0.0f, h);
    FRect uv(0.0f, 1.0f, 0.0f, 1.0f);
    device->MapUVRect(rect, uv);
    const float width = rect.xEnd - rect.xStart;
    if (strips > 0 && width != 0.0f) {
        const float step = width / float(strips);
        Color previous(255, 255, 255, 0);
        for (int i = 0; i < strips; ++i) {
            const float xa = float(i) * step;
            const float xb = float(i + 1) * step;
            const float ua = uv.xStart + (uv.xEnd - uv.xStart) * xa / width;
            const float ub = uv.xStart + (uv.xEnd - uv.xStart) * xb / width;
            // Falls off 700 alpha steps per unit right of the peak, 770 left of it.
            const float d = float(i) / 24.0f - position;
            float a = 255.0f - std::fabs(d * (d >= 0.0f ? 700.0f : 770.0f));
            if (a < 0.0f) a = 0.0f;
            const Color right(255, 255, 255, uint8_t(int(a)));
            for (int twice = 0; twice < 2; ++twice)
                DrawQuadColored(At(rect.xStart + xa, rect.yStart), At(rect.xStart + xb, rect.yStart),
                                At(rect.xStart + xa, rect.yEnd), At(rect.xStart + xb, rect.yEnd), previous, right,
                                previous, right, ua, ub, uv.yStart, uv.yEnd);
            previous = right;
        }
    }
    device->SetBlendMode(BLEND_ALPHA);
}

float GlowWave(float angle) {
    const float q = angle / math::TwoPi;
    float b = (q - std::floor(q)) * 2.0f * math::Pi;
    const float e0 = std::exp(-2.4674013f);
    if (int(std::floor(2.0f * q)) % 2 == 0) {
        b -= 1.5707964f;
        return math::Clamp(0.0f, 1.0f, (std::exp(-b * b) - e0) / (1.0f - e0));
    }
    b -= 4.712389f;
    return math::Clamp(-1.0f, 0.0f, -(std::exp(-b * b) - e0) / (1.0f - e0));
}

void DrawGlowSweep(const FRect& rect, int rows, int columns, float phase, float threshold, float gain, int alphaMax,
                   const Color& color) {
    device->EnableTexturing(false);
    device->SetBlendMode(BLEND_ADDITIVE);
    if (rows > 0 && columns > 0) {
        const float cellW = (rect.xEnd - rect.xStart) / float(columns);
        const float cellH = (rect.yEnd - rect.yStart) / float(rows);
        const float s = 0.5f / float(rows + columns);
        const float f = phase - float(math::Floor(phase));
        const auto corner = [&](float value) {
            const float t = (GlowWave(value * math::TwoPi) - (1.0f - threshold)) * gain;
            return Color(color.r, color.g, color.b, uint8_t(math::Clamp(0, 255, math::LerpInt(0, alphaMax, t))));
        };
        for (int c = 0; c < columns; ++c) {
            for (int r = 0; r < rows; ++r) {
                const float t0 = f - float(c + r) * s;
                const Color middle = corner(t0 - s);
                const float x0 = rect.xStart + float(c) * cellW;
                const float y0 = rect.yStart + float(r) * cellH;
                DrawQuadColored(At(x0, y0), At(x0 + cellW, y0), At(x0, y0 + cellH), At(x0 + cellW, y0 + cellH),
                                corner(t0), middle, middle, corner(t0 - 2.0f * s), 0.0f, 1.0f, 0.0f, 1.0f);
            }
        }
    }
    device->SetBlendMode(BLEND_ALPHA);
    device->EnableTexturing(true);
}

}  // namespace Render
