/*
 * Turns elapsed time into a progress value for each item and computes alpha, angle or position
 * from it, rather than nudging the previous pose. Lever and RollingStone take their base pose from
 * the descriptor in the constructor, so it must be in place by then.
 */
#include "game/quest/objects/SimpleItems.h"

#include <algorithm>
#include <cmath>

#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "game/faerie/SaveStream.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/objects/ObjectRecords.h"

namespace Quest {

FlickItem::FlickItem(QuestItemDescriptor* d) : QuestItem(d)
{
    // The first and last keys are equal, so the brightness does not jump when the phase wraps.
    for (float key : {0.2f, 0.1f, 0.8f, 0.6f, 0.3f, 0.9f, 0.5f, 0.75f, 0.2f})
        flicker.addKey(key);
    flicker.CalculateGradient(false);
}

void FlickItem::SetVisible(bool visible)
{
    isVisible = visible;
    if (visible)
        phase = 0.0f;
}

void FlickItem::Update(float dt)
{
    phase += 0.2f * dt;
    // Only the fraction counts: a phase of 1.3 reads the curve at 0.3. At 0.2 per unit of time,
    // one round takes 5.
    const float t = phase - std::trunc(phase);
    descriptor->SetAlpha(math::Round(flicker.getGlobalFrame(t) * 255.0f));
}

Lever::Lever(QuestItemDescriptor* d) : QuestItemMessage(d)
{
    pivot = FPoint(static_cast<float>(d->GetIntAttribute("rotationX")), static_cast<float>(d->GetIntAttribute("rotationY")));
    swingAngle = d->GetFloatAttribute("angle");
    swingTime = d->GetFloatAttribute("time");
    baseAngle = d->GetAngle();
    basePosition = d->GetPosition();
}

void Lever::AcceptMessage(std::string text)
{
    if (text == "turn") {
        // A second "turn" during a swing starts again from the base angle.
        turnProgress = 0.0f;
        turning = true;
    }
}

void Lever::Update(float dt)
{
    if (!turning)
        return;
    // A time of 0 or less ends the turn at once instead of dividing by it.
    turnProgress = swingTime > 0.0f ? turnProgress + dt / swingTime : 2.0f;
    if (turnProgress > 1.0f) {
        turning = false;
        return;
    }
    const float a = math::ease(turnProgress, 0.5f, 0.5f) * swingAngle + baseAngle;
    descriptor->SetPosition(pivot + (basePosition - pivot).Rotated(a * math::Pi / 180.0f));
    descriptor->SetAngle(a);
}

bool Lever::SaveState()
{
    if (!QuestItem::SaveState())
        return false;
    bool t = turning;
    float p = turnProgress;
    return SerializeBool(t) && SerializeInt(p);
}

bool Lever::LoadState()
{
    if (!QuestItem::LoadState())
        return false;
    // Read as a byte rather than a bool, so a value other than 0 or 1 can be refused below.
    std::uint8_t t = 0;
    float p = 0.0f;
    if (!TransferByte(t) || !SerializeInt(p))
        return false;
    if (t > 1 || !IsTime(p))
        return RefuseRecord(objectId, "lever turn");
    turning = t == 1;
    turnProgress = p;
    return true;
}

RollingStone::RollingStone(QuestItemDescriptor* d) : QuestItem(d)
{
    rollTime = 0.65f + 0.2f * math::RandFraction();
    // The stone ends where the descriptor had placed it; Update overwrites that position while
    // rolling, so it is kept here.
    rollTo = d->GetPosition();
}

void RollingStone::Update(float dt)
{
    QuestItem::Update(dt);
    if (!isVisible)
        return;
    if (rollState == 0) {
        rollProgress = 0.0f;
        rollState = 1;
    }
    rollProgress = std::min(1.0f, rollProgress + dt / rollTime);
    const float t = math::ease(rollProgress, 0.0f, 1.0f);
    // Zero at progress 0, 1/3, 2/3 and 1, which makes three shrinking hops. Halfway the sine's
    // size is 1, so the offset is 5 * 0.5 = 2.5.
    const float bounce = std::abs(std::sin(3.0f * math::Pi * rollProgress)) * (1.0f - rollProgress);
    descriptor->SetPosition(rollFrom + (rollTo - rollFrom) * t + FPoint(0.0f, 5.0f) * bounce);
}

bool RollingStone::SaveState()
{
    if (!QuestItem::SaveState())
        return false;
    std::int32_t s = rollState;
    float p = rollProgress;
    return SerializeInt(s) && SerializeInt(p);
}

bool RollingStone::LoadState()
{
    if (!QuestItem::LoadState())
        return false;
    std::int32_t s = 0;
    float p = 0.0f;
    if (!SerializeInt(s) || !SerializeInt(p))
        return false;
    if (s < 0 || s > 1 || !IsTime(p) || p > 1.0f)
        return RefuseRecord(objectId, "stone roll");
    rollState = s;
    rollProgress = p;
    return true;
}

void QuestCrystal::MouseMove(const IPoint& p)
{
    if (IsNearPoint(p, *this, 1, false, false)) {
        glowState = 0;
    } else if (glowState == 0) {
        glowState = 1;
        // Above 1, glow serves as the clock of the pulse, not as a brightness. It is replaced by
        // the alpha last shown, between 0.8 and 1, so the fade starts without a jump.
        if (glow > 1.0f)
            glow = 0.9f + 0.1f * std::cos(glow - 1.0f);
    }
}

void QuestCrystal::Update(float dt)
{
    QuestItem::Update(dt);
    // Idle lasts until MouseMove finds the mouse on the crystal and sets the state to rising.
    if (glowState == 2) {
        SetAlpha(0.0f);
        return;
    }
    if (glowState == 0)
        glow += dt / riseTime;
    else
        glow -= dt / fallTime;
    if (glow > 1.0f) {
        SetAlpha(0.9f + 0.1f * std::cos(glow - 1.0f));
    } else if (glow <= 0.0f) {
        glow = 0.0f;
        glowState = 2;
        SetAlpha(0.0f);
    } else {
        SetAlpha(glow);
    }
}

}  // namespace Quest
