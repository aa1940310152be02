/*
 * Draws dust motes drifting in a beam of light, and sends a particle effect along random stretches
 * between two splines. The dust keeps a fixed set of motes: loading fills it, updating ages them
 * and passes the finished ones to Respawn, and drawing derives sway, tint and alpha from the
 * item's time and the mote's life. The path effect is driven by progress, which is below 0 during
 * a pause and climbs towards 1 during a run. Restart picks the values of a run, Update advances
 * it, and Place turns progress into a position and a fade.
 */
#include "game/frontend/MenuDustItems.h"

#include <cmath>

#include <tinyxml.h>

#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "foundation/Vector3.h"
#include "foundation/XmlAttributes.h"
#include "game/frontend/MenuSceneDrawing.h"
#include "particles/EffectLibrary.h"
#include "particles/ParticleEffect.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace Menu {

namespace {

constexpr float kPi = 3.14159265358979f;

// The names of the attributes the element lacks, for one log line.
std::string Missing(const TiXmlElement* element, std::initializer_list<const char*> names)
{
    std::string missing;
    for (const char* name : names)
        if (!Xml::HasAttr(element, name))
            missing += (missing.empty() ? "\"" : ", \"") + std::string(name) + "\"";
    return missing;
}

FPoint LerpPoint(const FPoint& a, const FPoint& b, float t)
{
    return FPoint(math::Lerp(a.x, b.x, t), math::Lerp(a.y, b.y, t));
}

}  // namespace

void DustItem::Load(const TiXmlElement* element)
{
    Item::Load(element);
    // The key is spelled "lenght" both in this check and in the read below; the two must agree
    // with each other and with the item list files.
    const std::string missing =
        Missing(element, {"lenght", "scatterAngle", "angle", "scale", "count", "radius", "idDot"});
    if (!missing.empty())
        LogError("Menu item \"" + id_ + "\": the dust lacks " + missing + ", read as 0");
    length = ReadItemFloat(element, "lenght");
    scatter = ReadItemFloat(element, "scatterAngle") * kPi / 180.0f;
    direction = ReadItemFloat(element, "angle") * kPi / 180.0f;
    moteScale = ReadItemFloat(element, "scale");
    moteCount = LimitCount(ReadItemInt(element, "count"), id_);
    sourceDistance = ReadItemFloat(element, "radius");
    // The source lies sourceDistance behind the local origin, so that motes appear from the origin
    // onwards. With radius 100, lenght 50, angle 0 and no scatter the source is (-100, 0), Respawn
    // picks distances from 100 to 150, and x ends up between 0 and 50.
    source = FPoint(-sourceDistance, 0.0f).Rotated(direction);
    const std::string dot = ReadItemString(element, "idDot");
    texture = dot.empty() ? nullptr : Core::resourceManager.GetTexture(PictureId(dot));
    time = 0.0f;
    motes.clear();
    motes.reserve(std::size_t(moteCount));
    for (int i = 0; i < moteCount; ++i) {
        Mote mote;
        Respawn(mote);
        // Must follow Respawn, which sets life to 0. Without the random life all motes would begin
        // fading in at the same moment.
        mote.life = math::RandFraction();
        motes.push_back(mote);
    }
}

void DustItem::Respawn(Mote& mote) const
{
    const float d = sourceDistance + math::RandFraction() * length;
    // Spread evenly from direction - scatter to direction + scatter, so scatterAngle is half the
    // opening of the beam.
    const float a = direction - scatter + math::RandFraction() * 2.0f * scatter;
    const FPoint at = FPoint(d, 0.0f).Rotated(a);
    mote.position = FPoint(at.x + source.x, at.y + source.y);
    mote.life = 0.0f;
    const float r1 = math::RandFraction();
    const float r2 = math::RandFraction();
    mote.lifeRate = r1 * (0.87f + 0.05f * r2);
    mote.size = (0.8f + math::RandFraction() * 0.45f) * moteScale;
    mote.brightness = 70 + int(math::RandFraction() * 30.0f);
    mote.startAngle = math::RandFraction() * 360.0f;
    // Up to 30 either way from the start angle; Draw interpolates between the two by life.
    mote.endAngle = mote.startAngle + math::RandFraction() * 60.0f - 30.0f;
}

void DustItem::Update(float dt)
{
    time += dt;
    for (Mote& mote : motes) {
        mote.life += dt * mote.lifeRate;
        if (mote.life >= 1.0f)
            Respawn(mote);
    }
}

// The cosine is 0 at life 0 and 1 and reaches 1 at life 0.5, so a mote fades in and out and a
// respawn does not show as a jump. The sine adds a flicker of about 5 percent, shifted by the
// index. With brightness 90, life 0.5 and a sine of 0, m is 0.95 and the result is int(85.5) + 16
// = 101.
int DustItem::AlphaByte(const Mote& mote, int index) const
{
    const float e = float(index);
    const float t = mote.life;
    const float f = 0.5f - 0.5f * std::cos(2.0f * kPi * t);
    const float m = (std::sin(time + e + 1000.0f * t) * 0.049f + 0.95f) * f;
    // The negated comparison also catches a NaN, which must not reach the cast to int.
    if (!(m > 0.0f))
        return 16;
    if (m >= 1.0f)
        return mote.brightness + 16;
    return int(m * float(mote.brightness)) + 16;
}

void DustItem::Draw()
{
    if (motes.empty())
        return;
    Render::RenderDeviceImpl& device = *Render::device;
    AdditiveBegin();
    PushWorld();
    // Half the picture's size up and left, so that the scaling and turning below act about its
    // middle.
    const IPoint centre = texture ? IPoint(-texture->width / 2, -texture->height / 2) : IPoint(0, 0);
    for (std::size_t i = 0; i < motes.size(); ++i) {
        const Mote& mote = motes[i];
        const float e = float(i);
        const float t = mote.life;
        PushWorld();
        // The sway of up to 3 units is added only for drawing and never stored, so it cannot build
        // up. The index shifts its phase to keep the motes out of step.
        device.Translate(math::Vector3(mote.position.x + 3.0f * std::sin(0.4f * time + e + t),
                                       mote.position.y + 3.0f * std::cos(0.7f * time + e + t), 0.0f));
        device.ScaleUniform(mote.size * 137.0f / 800.0f * 4.0f);
        device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), math::Lerp(mote.startAngle, mote.endAngle, t));
        const int red = WaveChannel(std::sin(time - 3.0f * e + 3.0f), 160, 176);
        const int green = WaveChannel(std::sin(1.1f * time - 4.0f * e + 5.0f), 160, 176);
        const int blue = WaveChannel(std::sin(1.2f * time - 5.0f * e + 9.0f), 128, 176);
        const int alphaByte = AlphaByte(mote, int(i));
        Render::PushColor(Color(red, green, blue, alphaByte > 255 ? 255 : alphaByte));
        if (texture)
            texture->Draw(centre);
        Render::PopColor();
        PopWorld();
    }
    PopWorld();
    AdditiveEnd();
}

EffectManager::EffectManager() : Item(0) {}

// Defined here because the header only forward-declares ParticleEffect, and the unique_ptr needs
// the complete type to delete it.
EffectManager::~EffectManager() = default;

void EffectManager::Load(const TiXmlElement* element)
{
    // Item::Load is not called: of the common attributes only z is read, and id_ and position_
    // stay as they were.
    z_ = ReadItemInt(element, "z");
    const char* const paths[] = {"spline_up", "spline_down"};
    SplinePath<FPoint>* const targets[] = {&upperPath, &lowerPath};
    for (int k = 0; k < 2; ++k) {
        SplinePath<FPoint>& path = *targets[k];
        path.Clear();
        const TiXmlElement* spline = element ? element->FirstChildElement(paths[k]) : nullptr;
        if (!spline) {
            LogError(std::string("Effect manager: no \"") + paths[k] + "\"; the path stays empty");
            continue;
        }
        for (const TiXmlElement* key = spline->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
            const IPoint p = ReadItemPoint(key);
            path.addKey(FPoint(float(p.x), float(p.y)));
        }
        path.CalculateGradient(false);
    }
    const std::string missing = Missing(element, {"pause_up", "pause_down", "time_scale", "effect_name"});
    if (!missing.empty())
        LogError("Effect manager: lacks " + missing + ", read as 0");
    pauseUp = ReadItemFloat(element, "pause_up");
    pauseDown = ReadItemFloat(element, "pause_down");
    timeScale = ReadItemFloat(element, "time_scale");
    effectName = ReadItemString(element, "effect_name");
    missingLogged_ = false;
    Restart();
}

void EffectManager::Restart()
{
    // Minus the pause, picked between pauseDown and pauseUp: with 2, 5 and a fraction of 0.5
    // progress starts at -3.5.
    progress = -(pauseDown + math::RandFraction() * (pauseUp - pauseDown));
    startFraction = math::RandFraction() * 0.4f;
    endFraction = 0.6f + math::RandFraction() * 0.4f;
    blend = math::RandFraction();
    speed = timeScale * ClampFloat(1.0f - startFraction - endFraction, 0.2f, 1.0f);
    EffectLibrary& library = EffectLibrary::Instance();
    // Copy logs a missing name; once is enough for a manager that asks every run.
    if (!missingLogged_ || library.Find(effectName)) {
        missingLogged_ = !library.Find(effectName);
        effect = library.Copy(effectName);
    } else {
        effect = std::make_unique<ParticleEffect>();
    }
    // Keeps the new copy at alpha 0 through the pause, during which Update already advances it.
    alpha = 0.0f;
    awaitingStart_ = true;
}

void EffectManager::Place()
{
    // Both splines are sampled at the same s. The blend stays fixed for a run, so the effect keeps
    // its share of the gap between them.
    const float s = math::Lerp(startFraction, endFraction, progress);
    const FPoint a = upperPath.getGlobalFrame(s);
    const FPoint b = lowerPath.getGlobalFrame(s);
    if (effect)
        effect->SetPosition(LerpPoint(a, b, blend));
    // Fades in over the first tenth of the run and out over the last fifth: progress 0.05 and 0.9
    // both give 0.5.
    float fade = 1.0f;
    if (progress < 0.1f)
        fade = 10.0f * progress;
    else if (progress > 0.8f)
        fade = 1.0f - (progress - 0.8f) / 0.2f;
    alpha = ClampFloat01(fade);
}

void EffectManager::Update(float dt)
{
    if (effect)
        effect->Update(dt);
    // Below 0 progress counts pause time in units of dt; from 0 on it is the share of the run done
    // and grows by speed * dt. Whatever the last pause step overshoots stays in it.
    if (progress < 0.0f) {
        progress += dt;
        if (!(progress > 0.0f))
            return;
    }
    if (awaitingStart_) {
        // A pause of 0 ends at once: the copy starts on the run's first step.
        awaitingStart_ = false;
        // The position is set before the reset, so the effect starts again from this run's own
        // place on the path.
        Place();
        if (effect)
            effect->Reset();
        return;
    }
    progress += speed * dt;
    if (progress >= 1.0f) {
        Restart();
        return;
    }
    Place();
}

void EffectManager::Draw()
{
    if (!effect)
        return;
    Render::PushAlpha(alpha);
    effect->Draw();
    Render::PopAlpha();
}

}  // namespace Menu
