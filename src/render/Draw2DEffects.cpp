/*
 * Draws highlights and fill bars as strips or grids of quads whose corner alphas form a gradient.
 * The shine and glow functions compute alpha from a corner's position in the grid, so neighbouring
 * cells agree on their shared corners and no seams show. The four fill functions differ in axis
 * and direction alone and share DrawFillBar. Blend mode and texturing are device state: the
 * additive effects switch them and set them to fixed values at the end, not to what the caller
 * had.
 */
#include "render/Draw2DEffects.h"

#include <algorithm>
#include <cmath>

#include "foundation/IPoint.h"
#include "foundation/MathUtils.h"
#include "render/Draw2D.h"
#include "render/Draw2DShapes.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

namespace Render {

namespace {

math::Vector3 At(float x, float y) { return math::Vector3(x, y, 0.0f); }

}  // namespace

void DrawTextureShineBand(float w, float h, int strips, float position) {
    device->SetBlendMode(BLEND_ADDITIVE);
    FRect rect(0.0f, w, 0.0f, h);
    FRect uv(0.0f, 1.0f, 0.0f, 1.0f);
    // Strip positions and UVs are both taken from rect and uv as they stand after this call, so
    // they stay matched.
    device->MapUVRect(rect, uv);
    const float width = rect.xEnd - rect.xStart;
    // Guards the divisions by strips and width; the blend mode is set back outside this block, so
    // that happens even when nothing is drawn.
    if (strips > 0 && width != 0.0f) {
        const float step = width / float(strips);
        // Starts clear, so the left edge of the first strip is transparent wherever the peak lies.
        Color previous(255, 255, 255, 0);
        for (int i = 0; i < strips; ++i) {
            const float xa = float(i) * step;
            const float xb = float(i + 1) * step;
            const float ua = uv.xStart + (uv.xEnd - uv.xStart) * xa / width;
            const float ub = uv.xStart + (uv.xEnd - uv.xStart) * xb / width;
            // Falls off 700 alpha steps per unit right of the peak, 770 left of it.
            const float d = float(i) / 24.0f - position;
            // With position 0.5 the peak is strip 12 at 255. Strip 13 has d = 1/24 and gets 225,
            // strip 11 gets 222; the band is gone 9 strips to the right and 8 to the left.
            float a = 255.0f - std::fabs(d * (d >= 0.0f ? 700.0f : 770.0f));
            if (a < 0.0f) a = 0.0f;
            const Color right(255, 255, 255, uint8_t(int(a)));
            // Under additive blending the second pass adds the same light again, so the band can
            // get brighter than one quad at alpha 255 allows.
            for (int twice = 0; twice < 2; ++twice)
                DrawQuadColored(At(rect.xStart + xa, rect.yStart), At(rect.xStart + xb, rect.yStart),
                                At(rect.xStart + xa, rect.yEnd), At(rect.xStart + xb, rect.yEnd), previous, right,
                                previous, right, ua, ub, uv.yStart, uv.yEnd);
            // The right edge's alpha becomes the next strip's left edge, which keeps the gradient
            // continuous.
            previous = right;
        }
    }
    device->SetBlendMode(BLEND_ALPHA);
}

// Builds both humps from exp(-b * b), with b centred on the middle of its half period. Subtracting
// e0 and dividing by 1 - e0 stretches the curve to reach exactly 0 where the halves meet and 1 at
// the peak: a quarter period gives b = 0 and (1 - e0) / (1 - e0) = 1.
float GlowWave(float angle) {
    const float q = angle / math::TwoPi;
    // Wraps the angle into one period; floor rounds down, so negative angles work too: q = -0.25
    // becomes 0.75 of a period.
    float b = (q - std::floor(q)) * 2.0f * math::Pi;
    const float e0 = std::exp(-2.4674013f);
    // For q = -0.25 the floor is -1 and the remainder -1, not 0, which rightly selects the falling
    // half.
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
        // A step along either axis moves back by s, so the far corner of the last cell lies (rows
        // + columns) * s = 0.5 behind the first corner: the rectangle spans half a wave.
        const float s = 0.5f / float(rows + columns);
        // Just the fraction of the phase counts, so 3.25 looks like 0.25 and a steadily growing
        // phase loops without a jump.
        const float f = phase - float(math::Floor(phase));
        const auto corner = [&](float value) {
            // The threshold sets how much of the wave shows and the gain how steeply it rises:
            // with threshold 0.5 and gain 2 a wave of 0.5 gives t = 0 and the peak gives t = 1,
            // thus alphaMax. The clamp keeps negative and too large results inside a byte.
            const float t = (GlowWave(value * math::TwoPi) - (1.0f - threshold)) * gain;
            return Color(color.r, color.g, color.b, uint8_t(math::Clamp(0, 255, math::LerpInt(0, alphaMax, t))));
        };
        for (int c = 0; c < columns; ++c) {
            for (int r = 0; r < rows; ++r) {
                const float t0 = f - float(c + r) * s;
                // The second and third corners are both one step from the first, so they share one
                // value.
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

// Draws the plain texture first and then the shine as a second, additive layer. With no columns or
// no rows the loops do not run and the plain texture alone appears.
void DrawTextureShine(Texture& texture, int columns, int rows, float width, float phase, int alphaMax,
                      const Color& color) {
    texture.Bind(0, 0);
    texture.Draw(IPoint(0, 0));
    // Colour and alpha both the product of texture and vertex.
    texture.Bind(0, 0x0202);
    device->SetBlendMode(BLEND_ADDITIVE);
    const IRect logical = texture.GetRect();
    FRect rect(0.0f, float(logical.width), 0.0f, float(logical.height));
    FRect uv(0.0f, 1.0f, 0.0f, 1.0f);
    texture.ScaleUVRect(rect, uv);
    const float half = width * 0.5f;
    const float peak = width * phase;
    const auto corner = [&](int c, int r, int k) {
        // With width 2 and phase 0.5, t falls from 1 at the first corner to 0 at the last, and the
        // sine peaks halfway between. Phase 0 gives t = 0 everywhere and phase 1 gives t = 1
        // everywhere, both without shine. The clamp to 0..1 keeps the sine to a single hump.
        const float t = math::Clamp(0.0f, 1.0f, peak - float(c + r + k) / float(columns + rows) * half);
        return Color(color.r, color.g, color.b,
                     uint8_t(math::Clamp(0, 255, math::LerpInt(0, alphaMax, math::Sin(math::Pi * t)))));
    };
    for (int c = 0; c < columns; ++c) {
        const float f0 = float(c) / float(columns);
        const float f1 = float(c + 1) / float(columns);
        const float x0 = math::Lerp(rect.xStart, rect.xEnd, f0);
        const float x1 = math::Lerp(rect.xStart, rect.xEnd, f1);
        const float u0 = math::Lerp(uv.xStart, uv.xEnd, f0);
        const float u1 = math::Lerp(uv.xStart, uv.xEnd, f1);
        for (int r = 0; r < rows; ++r) {
            const float g0 = float(r) / float(rows);
            const float g1 = float(r + 1) / float(rows);
            const float y0 = math::Lerp(rect.yStart, rect.yEnd, g0);
            const float y1 = math::Lerp(rect.yStart, rect.yEnd, g1);
            const Color middle = corner(c, r, 1);
            DrawQuadColored(At(x0, y0), At(x1, y0), At(x0, y1), At(x1, y1), corner(c, r, 0), middle, middle,
                            corner(c, r, 2), u0, u1, math::Lerp(uv.yStart, uv.yEnd, g0),
                            math::Lerp(uv.yStart, uv.yEnd, g1));
        }
    }
    device->SetBlendMode(BLEND_ALPHA);
}

namespace {

// One fill bar along x (horizontal) or y (vertical); reversed bars fill from
// the far edge. "Along" values run on the fill's axis, "across" on the other.
void DrawFillBar(Texture& texture, float x, float y, float fill, float fadeLength, bool vertical, bool reversed) {
    // The texture stays bound for both quads below, and also after the return.
    texture.Bind(0, 0);
    const IRect logical = texture.GetRect();
    FRect rect(0.0f, float(logical.width), 0.0f, float(logical.height));
    FRect uv(0.0f, 1.0f, 0.0f, 1.0f);
    texture.ScaleUVRect(rect, uv);
    const float full = vertical ? float(logical.height) : float(logical.width);
    const float start = vertical ? rect.yStart : rect.xStart;
    const float end = vertical ? rect.yEnd : rect.xEnd;
    const float uS = vertical ? uv.yStart : uv.xStart;
    const float uE = vertical ? uv.yEnd : uv.xEnd;
    const float length = end - start;
    // An empty picture or drawn part ends here, before full and b - a become divisors.
    if (full <= 0.0f || length <= 0.0f) return;

    // The fill fraction mapped onto the drawn part of the picture.
    const float a = start / full;
    const float b = end / full;
    // The fill counts over the whole logical picture, not the drawn part. With a picture 100 wide
    // drawn from 10 to 90, a fill of 0.5 gives p = (0.5 - 0.1) / 0.8 = 0.5 and 40 filled pixels; a
    // fill of 0.05 still shows nothing. Reversed, a fill of 0.25 gives p = (0.9 - 0.75) / 0.8 =
    // 0.1875, the last 15 pixels.
    const float f = reversed ? 1.0f - fill : fill;
    float p;
    if (reversed)
        p = f > b ? 0.0f : (f < a ? 1.0f : (b - f) / (b - a));
    else
        p = f < a ? 0.0f : (f > b ? 1.0f : (f - a) / (b - a));
    const float filled = length * p;

    // Along-axis spans: the filled part, then the soft edge beyond it.
    float fillFrom, fillTo, uvFrom, uvTo;
    // UVs are cut by the same fraction p as the pixels, so the picture is uncovered rather than
    // squeezed.
    if (reversed) {
        fillFrom = start + length - filled, fillTo = end;
        uvFrom = uS + (uE - uS) * (1.0f - p), uvTo = uE;
    } else {
        fillFrom = start, fillTo = start + filled;
        uvFrom = uS, uvTo = uS + (uE - uS) * p;
    }
    const auto rectAlong = [&](float from, float to, float from2, float to2) {
        if (vertical)
            DrawFRectUVxywh(x + rect.xStart, y + from, rect.xEnd - rect.xStart, to - from,
                            FRect(uv.xStart, uv.xEnd, from2, to2));
        else
            DrawFRectUVxywh(x + from, y + rect.yStart, to - from, rect.yEnd - rect.yStart,
                            FRect(from2, to2, uv.yStart, uv.yEnd));
    };
    // This part takes the device's current colour, while the soft edge below starts from white and
    // takes its tint from the colour stack.
    rectAlong(fillFrom, fillTo, uvFrom, uvTo);

    // The edge never reaches past the drawn part: a fadeLength of 10 with 4 pixels left gives 4. A
    // full bar has no edge, nor has an empty one.
    const float e = std::min(fadeLength, length - filled);
    if (!(e > 0.0f && p > 0.0f)) return;
    // Opaque on the fill edge, clear on the far side.
    const Color opaque(255, 255, 255, 255);
    const Color clear(255, 255, 255, 0);
    float edgeFrom, edgeTo, edgeUvFrom, edgeUvTo;
    Color cFrom, cTo;
    if (reversed) {
        edgeFrom = fillFrom - e, edgeTo = fillFrom;
        // Carries the texture on at the same scale beyond the fill; the limits here and in the
        // other branch keep rounding from leaving 0..1.
        edgeUvFrom = std::max(uS + (uE - uS) * (1.0f - p - e / length), 0.0f), edgeUvTo = uvFrom;
        cFrom = clear, cTo = opaque;
    } else {
        edgeFrom = fillTo, edgeTo = fillTo + e;
        edgeUvFrom = uvTo, edgeUvTo = std::min(uS + (uE - uS) * (p + e / length), 1.0f);
        cFrom = opaque, cTo = clear;
    }
    // Corners go out row by row, so a vertical fade pairs the colours by row and a horizontal one
    // by column.
    if (vertical) {
        const float x0 = x + rect.xStart, x1 = x + rect.xEnd;
        DrawQuadColored(At(x0, y + edgeFrom), At(x1, y + edgeFrom), At(x0, y + edgeTo), At(x1, y + edgeTo), cFrom,
                        cFrom, cTo, cTo, uv.xStart, uv.xEnd, edgeUvFrom, edgeUvTo);
    } else {
        const float y0 = y + rect.yStart, y1 = y + rect.yEnd;
        DrawQuadColored(At(x + edgeFrom, y0), At(x + edgeTo, y0), At(x + edgeFrom, y1), At(x + edgeTo, y1), cFrom,
                        cTo, cFrom, cTo, edgeUvFrom, edgeUvTo, uv.yStart, uv.yEnd);
    }
}

}  // namespace

void DrawTextureFillHorizontal(Texture& texture, float x, float y, float fill, float fadeLength) {
    DrawFillBar(texture, x, y, fill, fadeLength, false, false);
}

void DrawTextureFillHorizontalReversed(Texture& texture, float x, float y, float fill, float fadeLength) {
    DrawFillBar(texture, x, y, fill, fadeLength, false, true);
}

void DrawTextureFillVertical(Texture& texture, float x, float y, float fill, float fadeLength) {
    DrawFillBar(texture, x, y, fill, fadeLength, true, false);
}

void DrawTextureFillVerticalReversed(Texture& texture, float x, float y, float fill, float fadeLength) {
    DrawFillBar(texture, x, y, fill, fadeLength, true, true);
}

}  // namespace Render
