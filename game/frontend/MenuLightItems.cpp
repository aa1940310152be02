/*
 * Load reads each light's settings from XML, Update moves its time values on, and Draw turns them
 * into opacity, colour and matrix changes around a texture draw. The pulsing items share
 * PulsingLight, whose alpha is worked out in Pulse, so Load calls it once with no time passed to
 * have a value ready before the first Draw. Blend mode, alpha, colour and world matrix are shared
 * render state, so a Draw pops what it pushes and leaves additive blending by setting mode 0.
 */
#include "game/frontend/MenuLightItems.h"

#include <cmath>

#include <tinyxml.h>

#include "app/Input.h"
#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "foundation/Vector3.h"
#include "foundation/XmlAttributes.h"
#include "game/frontend/MenuSceneDrawing.h"
#include "game/state/GameInfo.h"
#include "render/ColorStack.h"
#include "render/Draw2DShapes.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace Menu {

namespace {

constexpr int kShiftKey = 16;

bool ShowsOutline()
{
    GameInfo* info = dynamic_cast<GameInfo*>(IGameInfo::Instance());
    return info && info->IsDeveloperMode() && Core::Input::IsKeyDown(kShiftKey);
}

const math::Vector3 kZAxis(0.0f, 0.0f, 1.0f);

}  // namespace

void LampLight::Load(const TiXmlElement* element)
{
    Item::Load(element);
    texture = Core::resourceManager.GetTexture("#" + ReadItemString(element, "texture"));
    const TiXmlElement* light = element ? element->FirstChildElement("Light") : nullptr;
    minBrightness = ReadItemFloat(light, "min");
    maxBrightness = ReadItemFloat(light, "max");
    speed = ReadItemFloat(light, "scale");
    // Emptying the curve makes NewCurve start at 128 again on a reload. The limits must be read by
    // now, as the new keys lie between them.
    curve.Clear();
    NewCurve();
}

// The curve gets one start key and n random ones: a fraction of 0.5 gives n = 5 + int(1.5) = 6.
// With limits 100 and 200, a fraction of 0.25 gives the key 125, which Brightness turns into 125 /
// 255 = 0.49.
void LampLight::NewCurve()
{
    phase = 0.0f;
    const int n = 5 + int(math::RandFraction() * 3.0f);
    // The old end value has to be taken before Clear, or the brightness would jump at the change
    // of curves.
    const float start = curve.keys().empty() ? 128.0f : curve.getGlobalFrame(1.0f);
    curve.Clear();
    curve.addKey(start);
    for (int i = 0; i < n; ++i)
        curve.addKey(minBrightness + math::RandFraction() * (maxBrightness - minBrightness));
    curve.CalculateGradient(false);
}

void LampLight::Update(float dt)
{
    // speed is curves per second: 0.25 replaces the curve every 4 seconds. Time beyond 1 is
    // dropped, as NewCurve sets phase to 0.
    phase += speed * dt;
    if (phase >= 1.0f)
        NewCurve();
}

float LampLight::Brightness() const { return ClampFloat01(curve.getGlobalFrame(phase) / 255.0f); }

void LampLight::Draw()
{
    AdditiveBegin();
    Render::PushAlpha(Brightness());
    if (texture)
        texture->Draw(IPoint(0, 0));
    Render::PopAlpha();
    AdditiveEnd();
}

// Two waves of different rates swing around 0.5. Strengths 0.4 and 0.2 let t run from -0.1 to 1.1,
// while 0.35 and 0.15 keep it within 0 to 1. The clamp keeps alpha a valid opacity even when t or
// the file's limits go too far.
void PulsingLight::Pulse(float dt, float a, float b)
{
    phase += timeScale * dt;
    const float s = std::sin(phase * 0.3f + 0.345f) * a + 0.5f;
    const float t = std::cos(phase * 1.23f + 3.423f) * b + s;
    alpha = ClampFloat01(math::Lerp(minAlpha, maxAlpha, t));
}

namespace {

// The picture at the light's opacity, additive when the light is.
void DrawPulse(const PulsingLight& light)
{
    if (light.additive)
        AdditiveBegin();
    Render::PushAlpha(light.alpha);
    if (light.texture)
        light.texture->Draw(IPoint(0, 0));
    Render::PopAlpha();
    AdditiveEnd();
}

PulsingLight ReadLight(const TiXmlElement* element, const char* timeName)
{
    PulsingLight light;
    light.texture = Core::resourceManager.GetTexture("#" + ReadItemString(element, "id"));
    // The file gives opacity on a 0 to 255 scale: 51 becomes 0.2.
    light.minAlpha = ReadItemFloat(element, "min") / 255.0f;
    light.maxAlpha = ReadItemFloat(element, "max") / 255.0f;
    light.timeScale = ReadItemFloat(element, timeName);
    // A random start keeps lights with equal settings from pulsing in step.
    light.phase = math::RandFraction() * 100.0f;
    light.additive = ReadItemInt(element, "add") == 1;
    return light;
}

}  // namespace

void LightTexture::Load(const TiXmlElement* element)
{
    Item::Load(element);
    light = ReadLight(element ? element->FirstChildElement("attributes") : nullptr, "time_scale");
    Update(0.0f);
}

void LightTexture::Update(float dt) { light.Pulse(dt, 0.4f, 0.2f); }

void LightTexture::Draw()
{
    PushWorld();
    DrawPulse(light);
    if (light.texture && ShowsOutline()) {
        // The frame is flat green, so texturing is off for it and must be on again for later
        // pictures.
        Render::device->EnableTexturing(false);
        Render::PushColor(Color(0, 255, 0, 255));
        Render::DrawRectFrame(light.texture->GetAllocatedRect());
        Render::PopColor();
        Render::device->EnableTexturing(true);
    }
    PopWorld();
}

void PuslingItems::Load(const TiXmlElement* element)
{
    lights.clear();
    Item::Load(element);
    if (!element)
        return;
    for (const TiXmlElement* child = element->FirstChildElement("light"); child;
         child = child->NextSiblingElement("light")) {
        PulsingLight light = ReadLight(child, "t");
        light.position = ReadItemPoint(child);
        light.Pulse(0.0f, 0.35f, 0.15f);
        lights.push_back(light);
    }
}

void PuslingItems::Update(float dt)
{
    for (PulsingLight& light : lights)
        light.Pulse(dt, 0.35f, 0.15f);
}

void PuslingItems::Draw()
{
    for (const PulsingLight& light : lights) {
        PushWorld();
        Render::device->Translate(math::Vector3(float(light.position.x), float(light.position.y), 0.0f));
        if (light.additive) {
            // The plain picture first; the pulse glows on top of it.
            if (light.texture)
                light.texture->Draw(IPoint(0, 0));
        }
        DrawPulse(light);
        PopWorld();
    }
}

void LightRays::Load(const TiXmlElement* element)
{
    Item::Load(element);
    scaleUp = ReadItemFloat(element, "scaleUp", 1.0f);
    scaleDown = ReadItemFloat(element, "scaleDown", 1.0f);
    timeScale = ReadItemFloat(element, "time_scale", 1.0f);
    angle = ReadItemFloat(element, "angle", 0.0f);
    // The limit must come before reserve: a negative count cast to size_t would ask for a huge
    // allocation. With a count of 0 the loop, and its division by count, never runs.
    count = LimitCount(Xml::ReadIntOr(element, "count", 40), id_);
    radius = ReadItemFloat(element, "radius", 1000.0f);
    alpha = ReadItemFloat(element, "alpha", 1.0f);
    texture = Core::resourceManager.GetTexture(PictureId(ReadItemString(element, "texture")));
    const float h = Xml::HasAttr(element, "scatterAngle") ? 0.5f * ReadItemFloat(element, "scatterAngle") : 20.0f;
    rays.clear();
    rays.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        // Each ray sits in the middle of its share of the fan: with h = 20 and 4 rays, t is 0.125,
        // 0.375, 0.625 and 0.875, giving -15, -5, 5 and 15.
        const float t = (float(i) + 0.5f) / float(count);
        Ray ray;
        ray.rayAngle = math::Lerp(-h, h, t);
        ray.phase = math::RandFraction();
        rays.push_back(ray);
    }
}

// elapsed ignores timeScale and drives the green channel alone, so with timeScale 0 the rays stop
// moving while their green still shimmers.
void LightRays::Update(float dt)
{
    elapsed += 2.0f * dt;
    for (Ray& ray : rays)
        ray.phase += 2.0f * dt * timeScale;
}

void LightRays::Draw()
{
    Render::RenderDeviceImpl& device = *Render::device;
    AdditiveBegin();
    PushWorld();
    Render::PushAlpha(alpha);
    const int halfHeight = texture ? texture->height / 2 : 0;
    for (std::size_t i = 0; i < rays.size(); ++i) {
        const float e = float(i);
        const float p = rays[i].phase;
        PushWorld();
        const float dx = std::sin(0.3f * p + e) * 5.0f;
        const float dy = std::cos(0.4f * p + e) * 4.0f;
        const float wobble = std::cos(3.0f * e + 0.35f * p);
        const float sy = std::cos(5.0f * e + 0.5f * p) * 0.4f + 0.95f;
        const float u = std::cos(0.7f * p + 5.0f * e) * 0.49f + 0.5f;
        const float sx = math::Lerp(scaleDown, scaleUp, u);
        device.Translate(math::Vector3(dx, dy, 0.0f));
        device.Rotate(kZAxis, angle);
        // The moves by -radius and radius on both sides of the turn put the pivot radius away from
        // the picture's origin, so the rays fan out instead of spinning in place.
        device.Translate(math::Vector3(-radius, 0.0f, 0.0f));
        device.Rotate(kZAxis, rays[i].rayAngle + wobble);
        device.Translate(math::Vector3(radius, 0.0f, 0.0f));
        device.Scale(sx, sy, 1.0f);
        // The whole negative half of the sine gives the low value, so tints rest there and flare
        // up: a sine of 0.5 gives red 232 + int(11.5) = 243.
        const int red = WaveChannel(std::sin(1.2f * p - 3.0f * e + 3.0f), 232, 255);
        const int green = WaveChannel(std::sin(0.9f * elapsed - 4.0f * e + 5.0f), 232, 255);
        const int blue = WaveChannel(std::sin(1.1f * p - 5.0f * e + 9.0f), 224, 255);
        Render::PushColor(Color(red, green, blue, 255));
        if (texture)
            texture->Draw(IPoint(0, -halfHeight));
        Render::PopColor();
        PopWorld();
    }
    Render::PopAlpha();
    PopWorld();
    AdditiveEnd();
}

}  // namespace Menu
