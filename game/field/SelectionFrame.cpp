/*
 * Sets copies of one small texture along straight lines or round a circle, sizing each by a sine
 * of the phase and its place, so that a changing phase sends waves along the frame. Rectangles and
 * outlines are split into lines, and lines and the ring both end in one helper that draws a single
 * piece. The helper uses whatever texture is bound, so its callers bind first.
 */
#include "game/field/SelectionFrame.h"

#include <cmath>

#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

namespace {

constexpr float kPi = 3.14159f;

// One piece centred on the point, scaled.
void DrawPiece(Render::Texture* piece, float x, float y, float scale)
{
    const IRect r = piece->GetRect();
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(x, y, 0.0f));
    Render::device->ScaleUniform(scale);
    // The picture may fill only part of its allocated texture, so the UVs stop at its edge: 24
    // pixels of 32 would give 0.75.
    const IRect a = piece->GetAllocatedRect();
    const float w = static_cast<float>(r.width), h = static_cast<float>(r.height);
    Render::DrawFRectUVxywh(-w / 2.0f, -h / 2.0f, w, h,
                            FRect(0.0f, w / static_cast<float>(a.width), 0.0f, h / static_cast<float>(a.height)));
    Render::device->PopMatrix();
}

}  // namespace

void DrawFrameLine(Render::Texture* piece, float x0, float y0, float x1, float y1, float phase)
{
    if (!piece)
        return;
    piece->Bind(0, 0);
    const float dx = x1 - x0, dy = y1 - y0;
    const int length = static_cast<int>(std::lround(std::sqrt(dx * dx + dy * dy)));
    // Length 10 gives n = 2 and pieces at 0, 5 and 10. Below 4 pixels n is 0 and one piece lands
    // on the start, with t fixed at 0 to avoid dividing by zero.
    const int n = length / 4;
    for (int i = 0; i <= n; ++i) {
        const float t = n > 0 ? static_cast<float>(i) / static_cast<float>(n) : 0.0f;
        const float x = x0 + static_cast<float>(static_cast<int>(dx * t));
        const float y = y0 + static_cast<float>(static_cast<int>(dy * t));
        // The scale swings between 0.3 and 0.5, one wave every 128 pixels.
        DrawPiece(piece, x, y, 0.4f + 0.1f * std::sin(2.0f * kPi * (phase + t * static_cast<float>(length) / 128.0f)));
    }
}

void DrawFrameRect(Render::Texture* piece, const IRect& rect, float phase)
{
    const float x = static_cast<float>(rect.x), y = static_cast<float>(rect.y);
    const float w = static_cast<float>(rect.width), h = static_cast<float>(rect.height);
    // x + w and y + h already lie just past the last pixel, so only the left and top need the
    // extra 1.
    DrawFrameLine(piece, x - 1, y - 1, x + w, y - 1, phase);
    DrawFrameLine(piece, x + w, y - 1, x + w, y + h, phase);
    DrawFrameLine(piece, x + w, y + h, x - 1, y + h, phase);
    DrawFrameLine(piece, x, y + h, x - 1, y - 1, phase);
}

void DrawFrameOutline(Render::Texture* piece, const std::vector<IPoint>& points, float phase)
{
    for (std::size_t i = 0; i < points.size(); ++i) {
        const IPoint& a = points[i];
        // The modulo joins the last point to the first. A single point becomes a zero-length line
        // of one piece.
        const IPoint& b = points[(i + 1) % points.size()];
        DrawFrameLine(piece, static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(b.x), static_cast<float>(b.y),
                      phase);
    }
}

void DrawFrameRing(Render::Texture* piece, const FPoint& centre, float phase)
{
    if (!piece)
        return;
    piece->Bind(0, 0);
    Render::device->SetBlendMode(Render::BLEND_ADDITIVE);
    for (int i = 0; i <= 36; ++i) {
        const float t = static_cast<float>(i) / 36.0f;
        const float a = 2.0f * kPi * t + phase / 4.0f;
        // s stays within 0..1, so alpha runs from 16 to 192 and the scale from 0.25 to 0.4.
        const float s = 0.5f + 0.5f * std::sin(2.0f * kPi * (phase + 1.125f * t));
        Render::PushColor(Color(255, 255, 128, static_cast<std::uint8_t>(static_cast<int>(16.0f + 176.0f * s))));
        DrawPiece(piece, centre.x + 23.0f * std::cos(a), centre.y + 23.0f * std::sin(a), 0.25f + 0.15f * s);
        Render::PopColor();
    }
    // Alpha blending is left set, whatever mode was active before the call.
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
}
