// The quest screen's hints, shines and idle events.

#include <memory>
#include <string>

#include "app/LuaMessageCall.h"
#include "foundation/Random.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestObject.h"
#include "game/quest/QuestRegion.h"
#include "game/quest/QuestSplitItem.h"
#include "game/questeffects/FindEffectSounds.h"
#include "game/questeffects/FlyingEffect.h"
#include "game/quest/screen/QuestWidget.h"
#include "game/quest/screen/QuestWidgetPlay.h"

namespace {

// Moves quest hints across the screen and times the shine and idle events. StartHintFlight picks a
// target and creates the first flight; UpdateHints advances it and, when it arrives with a second
// leg pending, starts another from that point. Both legs share AdvanceLeg, which leaves an effect
// and a sound on arrival. UpdateShineAndIdle keeps its own timers and reports rising idle levels
// to the scripts.
constexpr float kHintCooldown = 60.0f;
constexpr float kShineEvery = 30.0f;

std::shared_ptr<FlyingEffect> Fly(const QuestWidget& w, const FPoint& from, const FPoint& to)
{
    return std::make_shared<FlyingEffect>("ISpyFly", w.hintFlightTime, 0.0f, from, to);
}

// Advances one leg; true on the update it arrives.
bool AdvanceLeg(QuestWidget& w, FlyingEffect& flight, float dt)
{
    flight.Update(dt);
    // Progress can stay at 1 until the flight counts as finished, so the arrived flag is what
    // keeps the effect, the sound and the second leg from repeating on later updates.
    if (flight.IsArrived() || flight.GetProgress() != 1.0f)
        return false;
    flight.SetArrived(true);
    EffectList_Add(w.hintEffects, "ISpyHint", flight.GetPath().getGlobalFrame(1.0f));
    FindEffectSounds::Play("HintEnd");
    return true;
}

}  // namespace

QuestItem* QuestPlay::PickHintItem(const QuestWidget& w)
{
    if (!w.splitItems)
        return nullptr;
    QuestItem* choice = nullptr;
    int k = 0;
    for (const QuestSplitItemList::Entry& entry : w.splitItems->Entries()) {
        if (!entry.item->HasHintCandidate())
            continue;
        ++k;
        // Candidate k replaces the choice with chance 1/k, which gives equal odds in one pass.
        // With three candidates the third wins 1/3 of the time, and the second survives with 1/2 *
        // 2/3 = 1/3.
        if (1.0f / static_cast<float>(k) >= math::RandFraction())
            choice = entry.item->HintCandidate();
    }
    return choice;
}

void QuestPlay::StartHintFlight(QuestWidget& w)
{
    // Cleared first, or a direct hint could inherit the second leg of an earlier one.
    w.hintHasSecondLeg = false;
    if (QuestItem* piece = PickHintItem(w)) {
        w.hintCooldown = kHintCooldown;
        w.hintFlight = Fly(w, w.hintStart, piece->GetDescriptor()->GetOpaqueCentreOnScreen());
    } else {
        QuestRegion* region = w.regions ? w.regions->PickHintRegion(false) : nullptr;
        if (!region)
            return;
        w.hintCooldown = kHintCooldown;
        const FPoint target = region->GetHintPosition();
        QuestSplitItem* needed = region->GetSplitItem();
        // A region that needs a split item is hinted in two legs: to the item first, then on to
        // the region.
        if (needed && needed->GetDescriptor()) {
            w.hintFlight = Fly(w, w.hintStart, needed->GetDescriptor()->GetPosition());
            w.hintSecondTarget = target;
            w.hintHasSecondLeg = true;
        } else {
            w.hintFlight = Fly(w, w.hintStart, target);
        }
    }
    w.SendToPanel("QuestPanelDown", Message("ResetFillable"));
}

void QuestWidget::UpdateHints(float dt)
{
    EffectList_Update(hintEffects, dt);
    if (hintFlight) {
        if (AdvanceLeg(*this, *hintFlight, dt) && hintHasSecondLeg)
            hintFlight2 = Fly(*this, hintFlight->GetPath().getGlobalFrame(1.0f), hintSecondTarget);
        if (hintFlight->IsFinished())
            hintFlight.reset();
    }
    if (hintFlight2) {
        AdvanceLeg(*this, *hintFlight2, dt);
        if (hintFlight2->IsFinished())
            hintFlight2.reset();
    }
}

void QuestWidget::UpdateShineAndIdle(float dt)
{
    shineTimer += dt;
    if (shineTimer > kShineEvery) {
        shineTimer = 0.0f;
        if (splitItems)
            if (QuestItem* piece = splitItems->RandomHintPiece())
                piece->StartShine();
    }
    if (idleLevel < 0)
        return;
    idleTimer += dt;
    if (idleLevel == 0) {
        if (idleTimer > 3.0f) {
            idleTimer = 0.0f;
            CallLuaFunctionWithMessage("QuestEvent", Message("EventIdle", "0"));
            idleLevel = 1;
        }
        return;
    }
    // The wait grows with the level: 40 at level 1, 50 at level 2. The event carries the level
    // just reached, so the wait of 40 ends with "2".
    if (idleTimer > 10.0f * static_cast<float>(idleLevel) + 30.0f) {
        idleLevel += 1;
        idleTimer = 0.0f;
        CallLuaFunctionWithMessage("QuestEvent", Message("EventIdle", std::to_string(idleLevel)));
    }
}
