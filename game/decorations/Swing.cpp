/*
 * Simulates a damped spring that keeps itself moving and takes pushes from the mouse. Update
 * integrates value and velocity and feeds in an impulse along the direction of motion. MouseMove
 * adds to the same velocity, so a push carries on through later updates. Owners read the result
 * through GetOffset and use it as a bend or an angle.
 */
#include "game/decorations/Swing.h"

#include <cmath>

#include <tinyxml.h>

#include "foundation/FPoint.h"
#include "foundation/MathUtils.h"
#include "foundation/NumberText.h"
#include "foundation/Random.h"
#include "game/decorations/Ryushka.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/RenderDeviceImpl.h"

namespace {

constexpr float kPi = 3.14159265358979f;

int Int(const rapidxml::xml_node<char>& e, const char* name) { return Ryushka::ReadInt(&e, name); }

float Float(const rapidxml::xml_node<char>& e, const char* name) { return Ryushka::ReadFloat(&e, name); }

IPoint RoundPoint(const FPoint& p) { return IPoint(Ryushka::RoundToInt(p.x), Ryushka::RoundToInt(p.y)); }

FPoint ToF(const IPoint& p) { return FPoint(static_cast<float>(p.x), static_cast<float>(p.y)); }

}  // namespace

Swing::Swing(const rapidxml::xml_node<char>& element, const Ryushka* owningDecoration, int pushMode)
    : owner(owningDecoration), mode(pushMode)
{
    start = IPoint(Int(element, "xS"), Int(element, "yS"));
    end = IPoint(Int(element, "xE"), Int(element, "yE"));
    ampl = Float(element, "ampl");
    impulse = (math::RandFraction() + 1.0f) * ampl;
    fr = Float(element, "fr");
    m = Float(element, "m");
    c = Float(element, "c");
    w = Float(element, "w");
    pos = IPoint(Int(element, "x"), Int(element, "y"));
    value = math::RandFraction() * 2.0f * ampl - ampl;
    velocity = 0.0f;
    fadeIn = 0.0f;
}

void Swing::Update(float dt)
{
    if (fadeIn < 1.0f)
        fadeIn += dt;
    // The value moves by the old velocity, and the new value then sets the pull. With value 2,
    // velocity 10, dt 0.1, fr 4, c 0.5 and impulse 3, value becomes 3 and velocity 10 - 1.7 + 0.3
    // = 8.6.
    value += velocity * dt;
    const float before = velocity;
    velocity -= dt * (fr * value + c * velocity);
    // A velocity of exactly zero takes the lower branch, so a nonzero impulse sets a resting swing
    // in motion.
    if (velocity > 0.0f)
        velocity += dt * impulse;
    else
        velocity -= dt * impulse;
    if (velocity * before < 0.0f)
        impulse = (math::RandFraction() * 0.8f + 0.2f) * ampl;
    velocity = math::Clamp(-1000.0f, 1000.0f, velocity);
}

float Swing::GetOffset() const
{
    // The cube keeps the start gentle: at fadeIn 0.5 an eighth of the value is shown, while value
    // itself runs at full size.
    return fadeIn < 1.0f ? value * fadeIn * fadeIn * fadeIn : value;
}

void Swing::MouseMove(float ownerScale, const IPoint& point)
{
    const FPoint segment = ToF(end) - ToF(start);
    // Turns the segment upright with end above start (smaller y), so the band test can compare
    // plain x and y. A segment of no length has no direction and gets no turn.
    const float a0 = (end != start) ? math::Atan2(segment.y, segment.x) + kPi / 2.0f : 0.0f;
    const IPoint s = RoundPoint(ToF(start).Rotated(-a0));
    const IPoint e = RoundPoint(ToF(end).Rotated(-a0));
    const IPoint p = RoundPoint(ToF(point).Rotated(-a0));
    const FPoint fs = ToF(s), fe = ToF(e), fp = ToF(p), fl = ToF(lastMouse);

    float force = 0.0f;
    // lastMouse is kept in the turned frame too. A jump of 100 or more since the last call gives
    // no push, so a cursor that reappears elsewhere does not kick the swing.
    const bool inBand = fl.GetDistanceTo(fp) < 100.0f && e.y <= p.y && p.y <= s.y && s.x - w / 2.0f <= p.x &&
                        p.x <= e.x + w / 2.0f;
    // A swing without mass takes no push rather than dividing by zero.
    if (inBand && m != 0.0f) {
        const bool nearEnd = mode == 1 && fp.GetDistanceTo(fe) <= fp.GetDistanceTo(fs);
        // The arm crossed with the mouse step acts like a torque: 100 up from start and 5 sideways
        // give a size of 500, or 10 with m 50 and scale 1. Both arms point up the segment, so a
        // sweep pushes the same way from either end.
        const float cross = nearEnd ? (fe - fp).Cross(fp - fl) : (fp - fs).Cross(fp - fl);
        force = cross / m * ownerScale;
    }
    // A push along a swing already faster than 40 is held to 5; otherwise the limit below is 15.
    if (std::fabs(force) > 5.0f && std::fabs(velocity) > 40.0f && force * velocity > 0.0f)
        force = 5.0f * math::Sign(force);
    if (std::fabs(force) > 15.0f)
        force = 15.0f * math::Sign(force);
    // A swing moving outwards takes less of the push: half of it when value equals ampl.
    if ((value > 0.1f && velocity > 0.1f) || (value < -0.1f && velocity < -0.1f))
        force = force * ampl / (std::fabs(value) + ampl);
    velocity += force;
    lastMouse = p;
}

void Swing::DrawEditorPoints() const
{
    if (!owner || !owner->IsSelected() || !owner->FieldInEditor())
        return;
    Render::RenderDeviceImpl& device = *Render::device;
    device.EnableTexturing(false);
    Render::PushColor(Color(255, 0, 255, 255));
    Render::DrawRect(IRect(start.x + pos.x - 1, start.y + pos.y - 1, 2, 2));
    Render::DrawRect(IRect(end.x + pos.x - 1, end.y + pos.y - 1, 2, 2));
    Render::PopColor();
    device.EnableTexturing(true);
}

void Swing::Save(TiXmlElement& element) const
{
    element.SetAttribute("x", pos.x);
    element.SetAttribute("y", pos.y);
    WriteGeneralFloat(&element, "w", w);
    element.SetAttribute("xS", start.x);
    element.SetAttribute("yS", start.y);
    element.SetAttribute("xE", end.x);
    element.SetAttribute("yE", end.y);
    WriteGeneralFloat(&element, "ampl", ampl);
    WriteGeneralFloat(&element, "fr", fr);
    WriteGeneralFloat(&element, "m", m);
    WriteGeneralFloat(&element, "c", c);
}
