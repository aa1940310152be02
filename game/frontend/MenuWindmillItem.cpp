/*
 * Simulates a windmill whose speed is driven by a timed impulse and braked once that impulse ends.
 * Impulses come from StartGust after a spell of rest, or from MouseMove when the mouse brushes the
 * blades. MouseDown on the middle multiplies the acceleration, which strengthens the brake, and
 * MouseUp takes that back. The held flag ties the two together: whatever replaces or clears the
 * acceleration in Update or MouseMove also clears held, so a later release does not divide a new
 * value.
 */
#include "game/frontend/MenuWindmillItem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/Color.h"
#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "foundation/Vector3.h"
#include "render/ColorStack.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/TextPrint.h"
#include "render/Texture.h"

namespace Menu {

namespace {

constexpr float kPi = 3.14159265358979f;
// A radius of 40 around the item's position. It bounds both the press and the brushing of the
// blades.
constexpr float kHubRadiusSquared = 1600.0f;

IPoint CentredOffset(const Render::Texture* texture)
{
    return texture ? IPoint(-(texture->width / 2), -(texture->height / 2)) : IPoint(0, 0);
}

std::string TwoDecimals(float value)
{
    // Large enough for any finite float: the longest takes a sign, 39 digits, a point and two
    // decimals.
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", double(value));
    return text;
}

}  // namespace

WindmillItem::WindmillItem()
    : Item(4), angle(math::RandomBetween(0.0f, 360.0f)), calmInterval(math::RandomBetween(0.0f, 12.0f) + 8.0f)
{
}

void WindmillItem::Load(const TiXmlElement* element)
{
    Item::Load(element);
    fan = Core::resourceManager.GetTexture("#MainMenuWindmillFan");
    hub = Core::resourceManager.GetTexture("#MainMenuWindmillFanNut");
    fanOffset = CentredOffset(fan);
    hubOffset = CentredOffset(hub);
}

// Picks the next rest of 8 to 20 seconds, an acceleration of 40 to 80, either direction with equal
// chance, and an impulse range ending between 0.4 and 0.8.
void WindmillItem::StartGust()
{
    calmInterval = math::RandomBetween(0.0f, 12.0f) + 8.0f;
    acceleration = math::RandomBetween(0.0f, 40.0f) + 40.0f;
    direction = math::RandomInt(2) == 0 ? 1.0f : -1.0f;
    impulse.delay = 0.0f;
    impulse.Start(0.0f, math::RandomBetween(0.0f, 0.4f) + 0.4f);
}

void WindmillItem::Update(float dt)
{
    // Advanced first, so that the choice between pushing and braking uses this frame's state.
    impulse.Update(dt);
    const bool pushing = ImpulseRunning();
    // Pushed while the impulse runs, else braked at a quarter against the motion.
    const float term = pushing ? acceleration * direction : -math::Sign(speed) * acceleration * 0.25f;
    const float dv = dt * term;
    speed = ClampFloat(speed + dv, -maxSpeed, maxSpeed);
    // Braking past zero shows as a change of sign: speed 1 with acceleration 80 and dt 0.1 becomes
    // 1 - 2 = -1, and the mill stops instead of rocking back and forth. At rest the product is 0,
    // so this branch keeps clearing the state, including held.
    if (!pushing && speed * lastSpeed <= 0.0f) {
        acceleration = 0.0f;
        speed = 0.0f;
        lastSpeed = 0.0f;
        held = false;
    } else {
        lastSpeed = speed;
    }
    angle = angle + dt * dv * 0.5f + dt * speed;
    // Exactly 360 stays for a frame.
    if (angle > 360.0f)
        angle -= 360.0f;
    else if (angle < 0.0f)
        angle += 360.0f;
    // The exact comparison works because the stop above stores a true zero. Rest time adds up only
    // across consecutive still frames.
    if (speed == 0.0f) {
        calmTime += dt;
        if (calmTime > calmInterval) {
            StartGust();
            calmTime = 0.0f;
        }
    } else {
        calmTime = 0.0f;
    }
}

void WindmillItem::Draw()
{
    Render::RenderDeviceImpl& device = *Render::device;
    device.SetMatrixMode(Render::MATRIX_WORLD);
    // A dark copy shifted by 1 goes first as the shadow, then the fan over it. The hub comes last,
    // neither tilted nor turned, and covers the centre.
    if (fan) {
        device.PushMatrix();
        device.Translate(math::Vector3(1.0f, 0.0f, 0.0f));
        device.Rotate(math::Vector3(0.0f, 1.0f, 0.0f), tilt);
        device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
        Render::PushColor(Color(91, 91, 91, 191));
        fan->Draw(fanOffset);
        Render::PopColor();
        device.SetMatrixMode(Render::MATRIX_WORLD);
        device.PopMatrix();

        device.PushMatrix();
        device.Rotate(math::Vector3(0.0f, 1.0f, 0.0f), tilt);
        device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
        fan->Draw(fanOffset);
        device.SetMatrixMode(Render::MATRIX_WORLD);
        device.PopMatrix();
    }
    if (hub)
        hub->Draw(hubOffset);
}

bool WindmillItem::MouseDown(const IPoint& point)
{
    const float x = float(point.x - position_.x);
    const float y = float(point.y - position_.y);
    if (x * x + y * y < kHubRadiusSquared) {
        held = true;
        impulse.Reset(impulse.from, impulse.to);
        // The brake uses a quarter of the acceleration, so 60 normally slows the mill by 15
        // degrees per second each second, and by 300 while held. It acts only when no impulse
        // runs, hence the reset before it.
        acceleration *= 20.0f;
        return true;
    }
    held = false;
    return false;
}

void WindmillItem::MouseUp(const IPoint&)
{
    if (!held)
        return;
    held = false;
    acceleration /= 20.0f;
}

bool WindmillItem::HitBlades(const FPoint& local) const
{
    if (!fan)
        return false;
    FPoint p = local.Rotated(-angle * kPi / 180.0f);
    p.x /= std::cos(tilt * kPi / 180.0f);
    // Half the picture moves the origin from the centre to the corner, matching fanOffset.
    const int x = int(std::lround(p.x)) + fan->width / 2;
    const int y = int(std::lround(p.y)) + fan->height / 2;
    return fan->HitTestPoint(IPoint(x, y));
}

void WindmillItem::MouseMove(const IPoint& point)
{
    const FPoint p(float(point.x - position_.x), float(point.y - position_.y));
    if (p.x * p.x + p.y * p.y > kHubRadiusSquared)
        return;
    FPoint u = p;
    u.Normalize();
    if (HitBlades(p)) {
        const FPoint& l = lastMouseDirection;
        // The clamp keeps rounding from pushing the dot product outside the range of acos, which
        // would give NaN.
        const float turn = std::fabs(std::acos(ClampFloat(l.Dot(u), -1.0f, 1.0f))) * 180.0f / kPi;
        const float sense = math::Sign(u.x * l.y - u.y * l.x);
        if (turn != 0.0f) {
            // Ends a hold, since the raised acceleration is about to be overwritten.
            held = false;
            acceleration = 200.0f;
            // With the initial zero vector as the last direction the sense is 0, so the very first
            // brush adds no speed.
            direction = -sense;
            impulse.delay = 0.0f;
            // The turn is in degrees; from 0.4 degrees up the impulse has its full range.
            impulse.Start(0.0f, std::min(turn, 0.4f));
        }
    }
    // Updated on a miss as well, so the next turn is measured from the latest position within the
    // radius.
    lastMouseDirection = u;
}

void WindmillItem::DrawReadout() const
{
    Render::BindFont("arial");
    Render::PrintText(-120.0f, -35.0f, "speed " + TwoDecimals(speed), 1.0f);
    Render::PrintText(-120.0f, -20.0f, "acceleration " + TwoDecimals(acceleration), 1.0f);
    Render::PrintText(-120.0f, -5.0f, "impulse " + TwoDecimals(impulse.GetProgress()), 1.0f);
}

}  // namespace Menu
