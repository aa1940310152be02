/*
 * Draws the picture behind the board in one of three ways, chosen from the style's name. Draw asks
 * KindOf for the kind and, for water, its speed and parallax, then runs the matching routine.
 * These turn scroll, zoom and time into texture coordinates, where 1.0 is one repeat of the
 * picture, and paint from back to front. Nothing is kept between calls: the scene passed in holds
 * all the input, and pushed alpha and matrices are popped again before returning.
 */
#include "game/field/FieldBackground.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "foundation/Vector3.h"
#include "game/field/SwimmingFish.h"
#include "particles/effects/EffectsContainer.h"
#include "render/ColorStack.h"
#include "render/Draw2DShapes.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

namespace FieldBackground {

namespace {

void DrawPicture(Render::Texture* texture, const IRect& view, const BackgroundUV& uv)
{
    if (texture)
        texture->DrawInRectUV(view, uv.uStart, uv.uEnd, uv.vStart, uv.vEnd);
}

BackgroundUV Shifted(const BackgroundUV& uv, float du, float dv)
{
    return BackgroundUV{uv.uStart + du, uv.uEnd + du, uv.vStart + dv, uv.vEnd + dv};
}

// An opaque picture drawn over the whole window leaves nothing of what lies
// under it, so that need not be drawn.
bool HidesWhatIsUnder(const Render::Texture* picture, const BackgroundScene& scene)
{
    // Each test rules out a way for the gradient to show through: no picture, one with alpha or
    // still to be uploaded, or one whose rectangle differs from its allocated one.
    if (!picture || picture->image.hasAlpha || picture->NeedsUpload() ||
        picture->GetRect() != picture->GetAllocatedRect())
        return false;
    const Render::RenderDeviceImpl& device = *Render::device;
    // The device's current colour counts too: under a caller's half-transparent fade even an
    // opaque picture lets the gradient through, so it has to be drawn.
    if ((device.GetColorARGB() >> 24) != 0xFFu || device.GetBlendMode() != Render::BLEND_ALPHA)
        return false;
    const IRect& v = scene.view;
    return v.x <= 0 && v.y <= 0 && v.x + v.width >= scene.windowWidth && v.y + v.height >= scene.windowHeight;
}

void DrawClouds(const BackgroundScene& scene)
{
    if (!HidesWhatIsUnder(scene.picture, scene))
        DrawStyleGradient(scene, 1.0f);
    const BackgroundUV uv = GetBackgroundUV(scene, 1.0f, 1.0f, 256.0f);
    const float t = scene.time;
    const float w = static_cast<float>(scene.view.width);
    const float h = static_cast<float>(scene.view.height);
    // The sine makes the drift swell and slacken but never turn back: its rate stays between 0.015
    // and 0.045 per unit of time.
    const float drift = (std::sin(t) * 0.5f + t) * 0.03f;
    // The scroll share wraps every 0.8 of the view's width. With a width of 800 the period is 640,
    // so a scroll of 960 leaves 320 and takes off 0.5. At the wrap the value jumps by 1.0, a whole
    // repeat, which a tiled picture does not show.
    const float u = drift - std::fmod(scene.scroll.x, 0.8f * w) / (0.8f * w) + 1.0f;
    const float v = 1.0f - std::fmod(scene.scroll.y, 0.8f * h) / (0.8f * h);
    DrawPicture(scene.picture, scene.view, Shifted(uv, u, v));
    Render::PushAlpha(128.0f / 255.0f);
    // Other drift rates and a shorter scroll period (0.5 of the view) than the first layer, so the
    // two slide against each other.
    const float u2 = t * 0.02467f - std::fmod(scene.scroll.x, 0.5f * w) / (0.5f * w) + 1.0f;
    const float v2 = t * 0.0112f - std::fmod(scene.scroll.y, 0.5f * h) / (0.5f * h) + 1.0f;
    DrawPicture(scene.clouds, scene.view, Shifted(uv, u2, v2 + 0.6f));
    Render::PopAlpha();
}

void DrawWater(const BackgroundScene& scene, float frameSpeed, float parallax)
{
    int first = 0;
    int second = 1;
    float alpha = 0.0f;
    WaterFrames(scene.time, frameSpeed, first, second, alpha);
    const BackgroundUV uv = GetBackgroundUV(scene, parallax, 2.0f, 256.0f);
    DrawPicture(scene.water[static_cast<std::size_t>(first)], scene.view, uv);
    // The first frame is drawn at full strength and the second over it by its share, which gives
    // the cross-fade. The gradient then goes over both.
    Render::PushAlpha(alpha);
    DrawPicture(scene.water[static_cast<std::size_t>(second)], scene.view, uv);
    Render::PopAlpha();
    DrawStyleGradient(scene, 1.0f);

    std::vector<float> depths;
    depths.reserve(scene.fish.size());
    // A null fish still takes a place, with depth 0, so that the indices from WaterDrawOrder fit
    // scene.fish.
    for (const SwimmingFish* fish : scene.fish)
        depths.push_back(fish ? fish->GetDepth() : 0.0f);
    Render::RenderDeviceImpl& device = *Render::device;
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PushMatrix();
    if (scene.zoom != 1.0f)
        device.ScaleUniform(scene.zoom);
    device.Translate(math::Vector3(-scene.scroll.x, -scene.scroll.y, 0.0f));
    for (const int i : WaterDrawOrder(depths)) {
        if (i < 0) {
            if (scene.effects)
                scene.effects->Draw();
        } else if (SwimmingFish* fish = scene.fish[static_cast<std::size_t>(i)]) {
            fish->Draw();
        }
    }
    // Selected again so that the pop meets the push above, whatever matrix mode the fish or
    // effects left behind.
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PopMatrix();
}

}  // namespace

Kind KindOf(const std::string& name, float* frameSpeed, float* parallax)
{
    struct WaterStyle {
        const char* name;
        float k;
        float a;
    };
    static const WaterStyle kWater[] = {
        {"WaterNeptune", 0.35f, 1.0f}, {"WaterCaptain", 0.25f, 1.0f}, {"WaterMermaid", 0.1f, 0.5f}, {"WaterTurtle", 0.1f, 0.5f}};
    // The two outputs are written for a water style only; for other names the caller's values
    // stay, so Draw sets its defaults first.
    for (const WaterStyle& style : kWater)
        if (name == style.name) {
            if (frameSpeed)
                *frameSpeed = style.k;
            if (parallax)
                *parallax = style.a;
            return Water;
        }
    if (name == "AirSorceress" || name == "AirPegasus" || name == "FireIfrit")
        return Clouds;
    return Plain;
}

// The range starts at the scroll times a, less the mover offset, and spans the view's size in
// unzoomed pixels; dividing by b * c turns pixels into repeats. A view 800 wide at zoom 2 spans
// 400 pixels: with scroll 512, no offset, a = 1 and a repeat of 256, u runs from 2.0 to 3.5625.
// The zoom must not be 0.
BackgroundUV GetBackgroundUV(const BackgroundScene& scene, float a, float b, float c)
{
    const float zoom = scene.zoom;
    const float w = std::round(static_cast<float>(scene.view.width) / zoom);
    const float h = std::round(static_cast<float>(scene.view.height) / zoom);
    const float ox = scene.moverOffset.x / zoom;
    const float oy = scene.moverOffset.y / zoom;
    const float d = b * c;
    BackgroundUV uv;
    uv.uStart = (scene.scroll.x * a - ox) / d;
    uv.uEnd = (scene.scroll.x * a + w - ox) / d;
    uv.vStart = (scene.scroll.y * a - oy) / d;
    uv.vEnd = (scene.scroll.y * a + h - oy) / d;
    return uv;
}

BackgroundUV PlainUV(const BackgroundScene& scene)
{
    BackgroundUV uv = GetBackgroundUV(scene, 1.0f, 1.0f, 256.0f);
    const float z = scene.zoomPreviewFactor;
    // Below 1 the preview shows more of the picture, so the range grows equally on both sides. For
    // a view 1024 wide and a factor of 0.5, the margin is 0.5 * 1024 * 0.5 / 256 = 1 repeat.
    if (scene.zoomPreview && z < 1.0f) {
        const float mx = (1.0f - z) * static_cast<float>(scene.view.width) * 0.5f / 256.0f;
        const float my = (1.0f - z) * static_cast<float>(scene.view.height) * 0.5f / 256.0f;
        uv.uStart -= mx;
        uv.uEnd += mx;
        uv.vStart -= my;
        uv.vEnd += my;
        // Whole steps of the repeat, so a broken picture ends the loop too.
        if (uv.uStart < 0.0f) {
            // Both ends move by the same whole number, so the picture looks the same: a start of
            // -0.75 moves by 1 to 0.25.
            const float shift = std::ceil(-uv.uStart);
            uv.uStart += shift;
            uv.uEnd += shift;
        }
        if (uv.vStart < 0.0f) {
            const float shift = std::ceil(-uv.vStart);
            uv.vStart += shift;
            uv.vEnd += shift;
        }
    }
    return uv;
}

// The fraction of time * frameSpeed is the place within a loop of 32 frames. At time 1.0625 and
// speed 0.25 it is 0.265625, times 32 is 8.5: frame 8 with frame 9 over it at alpha 0.5. Frame 31
// fades into frame 0, which closes the loop.
void WaterFrames(float time, float frameSpeed, int& first, int& second, float& alpha)
{
    const float phase = time * frameSpeed;
    const float f = (phase - std::trunc(phase)) * 32.0f;
    first = std::clamp(static_cast<int>(f), 0, 31);
    second = (first + 1) % 32;
    alpha = f - static_cast<float>(first);
}

std::vector<int> WaterDrawOrder(const std::vector<float>& depths)
{
    std::vector<int> fish(depths.size());
    std::iota(fish.begin(), fish.end(), 0);
    // Stable, so fish of equal depth keep their order from frame to frame and do not flicker over
    // each other.
    std::stable_sort(fish.begin(), fish.end(),
                     [&depths](int a, int b) { return depths[static_cast<std::size_t>(a)] > depths[static_cast<std::size_t>(b)]; });
    std::vector<int> order;
    order.reserve(fish.size() + 1);
    // Depths {1, 3, 2} sort to fish 1, 2, 0; the middle is 1, so the result is 1, 2, -1, 0.
    const std::size_t middle = fish.size() / 2;
    for (std::size_t i = 0; i < fish.size(); ++i) {
        order.push_back(fish[i]);
        if (i == middle)
            order.push_back(-1);
    }
    // Without fish the loop adds no marker, and the effects would not be drawn.
    if (fish.empty())
        order.push_back(-1);
    return order;
}

// Covers the whole window, not just the view. Texturing is off so that the corner colours alone
// show, and is switched on again for the pictures that follow.
void DrawStyleGradient(const BackgroundScene& scene, float alpha)
{
    Render::PushAlpha(alpha);
    Render::device->EnableTexturing(false);
    const float w = static_cast<float>(scene.windowWidth);
    const float h = static_cast<float>(scene.windowHeight);
    // Strip order: upper left, upper right, lower left, lower right (y up).
    Render::DrawQuadColored(math::Vector3(0.0f, h, 0.0f), math::Vector3(w, h, 0.0f), math::Vector3(0.0f, 0.0f, 0.0f),
                            math::Vector3(w, 0.0f, 0.0f), scene.color1, scene.color1, scene.color0, scene.color0,
                            0.0f, 1.0f, 0.0f, 1.0f);
    Render::device->EnableTexturing(true);
    Render::PopAlpha();
}

void Draw(const BackgroundScene& scene)
{
    if (scene.editMode && !scene.showInEditor)
        return;
    float frameSpeed = 0.0f;
    float parallax = 1.0f;
    switch (KindOf(scene.styleName, &frameSpeed, &parallax)) {
    case Plain: DrawPicture(scene.picture, scene.view, PlainUV(scene)); break;
    case Clouds: DrawClouds(scene); break;
    case Water: DrawWater(scene, frameSpeed, parallax); break;
    }
}

}  // namespace FieldBackground
