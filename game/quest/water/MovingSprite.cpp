/*
 * Moves a quest picture along a straight line by setting its descriptor's position. AcceptMessage
 * rewinds progress to 0 and sets moving; Update then adds to progress until it passes 1 and clears
 * moving. SaveState and LoadState carry moving and progress in the same order, after the base
 * class's own state.
 */
#include "game/quest/water/MovingSprite.h"

#include <cmath>

#include "game/faerie/SaveStream.h"
#include "foundation/MathUtils.h"
#include "foundation/NumberText.h"
#include "game/quest/QuestItemDescriptor.h"

namespace Quest {

MovingSprite::MovingSprite(QuestItemDescriptor* d) : QuestItemMessage(d)
{
    time = d->GetFloatAttribute("time");
    start = d->GetPosition();
    jitter = d->GetFloatAttribute("jitter");
    const FPoint target(static_cast<float>(StringToInt(d->GetAttribute("toX"))),
                        static_cast<float>(StringToInt(d->GetAttribute("toY"))));
    // Points back from target to start, so Update subtracts it: going from x 100 to 300 the offset
    // is -200, and progress 0.5 gives 100 + 100 = 200.
    offset = start - target;
}

void MovingSprite::Update(float dt)
{
    QuestItemMessage::Update(dt);
    if (!moving)
        return;
    // No time at all: the journey ends at the first update.
    const float b = time > 0.0f ? dt / time : 2.0f;
    progress += b;
    // The phase passes 1 after about a tenth of the journey, so a trip of 5 seconds gets a new
    // random shift roughly every 0.5 seconds.
    jitterPhase += b * 10.0f;
    if (!(progress <= 1.0f)) {
        moving = false;
        return;
    }
    if (jitterPhase > 1.0f) {
        jitterX = math::RandomBetween(jitter, -jitter);
        jitterY = math::RandomBetween(jitter, -jitter);
        jitterPhase = 0.0f;
    }
    descriptor->SetPosition(
        FPoint(jitterX + start.x - offset.x * progress, jitterY + start.y - offset.y * progress));
}

void MovingSprite::AcceptMessage(std::string text)
{
    if (text != "move")
        return;
    progress = 0.0f;
    moving = true;
}

bool MovingSprite::SaveState() { return QuestItemMessage::SaveState() && SerializeBool(moving) && SerializeInt(progress); }

bool MovingSprite::LoadState()
{
    if (!QuestItemMessage::LoadState())
        return false;
    // Read into locals, so a failed load leaves moving and progress as they were.
    bool wasMoving = false;
    float wasAt = 0.0f;
    if (!SerializeBool(wasMoving) || !SerializeInt(wasAt))
        return false;
    if (!std::isfinite(wasAt) || wasAt < 0.0f || wasAt > 1.0f)
        return false;
    moving = wasMoving;
    progress = wasAt;
    return true;
}

}  // namespace Quest
