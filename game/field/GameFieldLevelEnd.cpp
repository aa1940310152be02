// How a level ends: the loss when a receiver's time ran out, the win when
// energy reached one, and the short timed sequence that hands over to the
// scripts.

#include <cmath>

#include "foundation/Log.h"
#include "game/field/FieldServices.h"
#include "game/field/FieldSounds.h"
#include "game/field/GameField.h"
#include "game/state/Achievements.h"
#include "game/state/GameInfo.h"
#include "gui/ControllerManager.h"
#include "gui/MessageManagerImpl.h"
#include "MM/Manager.h"
#include "render/RenderDeviceImpl.h"

// Ends the bonus in use without spending it: its indicator is ready and full again. Does nothing
// when no bonus is active, so both endings can call it freely.
void GameField::HandBackActiveBonus()
{
    if (activeBonus < 0)
        return;
    const int index = activeBonus;
    if (index < static_cast<int>(bonusIndicators.size())) {
        BonusIndicator& b = bonusIndicators[static_cast<std::size_t>(index)];
        b.ready = true;
        b.fill = b.targetFill = 1.0f;
    }
    // activeBonus is cleared before CancelBonus runs, so the index travels as an argument from the
    // local copy.
    previousBonus = index;
    activeBonus = -1;
    CancelBonus(index);
}

// Clears the record to the state of a level not completed. "NumTrys" is not among the values, so
// the count of tries survives.
void GameField::ResetStatisticsRecord()
{
    statistics.SetString("LevelName", levelName);
    for (const char* name : {"LevelTime", "PlayerTime", "PercentTime", "FieldLength", "TotalSquares"})
        statistics.SetInt(name, 0);
    statistics.SetString("Completed", "-");
    for (int n = 3; n <= 12; ++n)
        statistics.SetInt("NumberOfChain" + std::to_string(n), 0);
}

// Has to be called again until it goes through. The steps above the one-second wait run on each
// call, the rest only once energy has stopped arriving for a second.
void GameField::LoseLife()
{
    // 1. - 3.
    KillController("ShowMaybeMove");
    HandBackActiveBonus();
    AcceptMessage(Message("BlockField"));
    // 4. The loss waits for a second without new energy.
    if (timeSinceLastPart < 1.0f)
        return;
    // 5. - 7.
    lost = true;
    // From here on the loss is final. The flag is set before the event goes out, so its receivers
    // already see the field as lost.
    FadeTimeUpSample();
    SendFieldEvent(Message("OnLoseLife"));
    // 8.
    levelPrepared = false;
    GameInfo* info = Info();
    if (info) {
        // A loss counts as 2, beyond the fraction of used time that LevelWon passes for a win
        // within its limit.
        info->AdaptDifficulty(2.0f);
        info->StopEnergySound();
    }
    // 9.
    if (info && info->IsStatisticsEnabled()) {
        // The try is counted before the reset and the write, so the row shows the new count with
        // "-" for completed.
        statistics.SetInt("NumTrys", statistics.GetInt("NumTrys", 0) + 1);
        ResetStatisticsRecord();
        WriteStatisticsRow();
    }
    // 10. Vanish, 0.5 s, the lose text, 4 s, the message.
    levelEnding = true;
    // Each step holds its kind, progress, speed and an awaited message. A step of kind 0 is a
    // pause of 1 / speed seconds: speed 2 gives 0.5 s, speed 0.25 gives 4 s.
    levelEndSteps.clear();
    levelEndSteps.push_back({8, 0, 1, Message()});
    levelEndSteps.push_back({0, 0, 2, Message()});
    levelEndSteps.push_back({9, 0, 1, Message()});
    levelEndSteps.push_back({0, 0, 0.25f, Message()});
    levelEndSteps.push_back({10, 0, 1, Message()});
    // EndLevel counts up before it looks, so -1 makes it start step 0 at once.
    levelEndIndex = -1;
    EndLevel();
}

// Settles difficulty, sound, bonus and statistics first and starts the timed steps last, since
// EndLevel already runs the first of them within this call.
void GameField::LevelWon()
{
    // 1. - 3.
    KillController("ShowMaybeMove");
    FadeTimeUpSample();
    GameInfo* info = Info();
    if (info)
        info->SetLocalBool("GameSaved", false);
    // 4. A level of long chains only raises "Lord".
    restored = false;
    if (achievements.longChainsOnly && Achievements_Update("Lord", 1) >= 1)
        ShowAchievement("Lord");
    // 5. The fraction of the last receiver's time that was used; a limit of
    // 0 or a fraction that is not a number leaves the difficulty alone.
    levelPrepared = false;
    const FieldReceiver* last = receivers.empty() ? nullptr : receivers.back().get();
    if (info && last) {
        // With 60 s given and 15 s left the fraction is 1 - 15 / 60 = 0.75. A limit of 0 becomes
        // NAN instead of a division, and the test below drops it.
        const float fraction = last->initTime > 0.0f ? 1.0f - last->timer / last->initTime : NAN;
        if (std::isfinite(fraction))
            info->AdaptDifficulty(fraction);
    }
    // 6.
    if (info && info->GetEnergySoundChannel() != -1)
        info->StopEnergySound();
    // 7. - 8.
    HandBackActiveBonus();
    ResetChain();
    // 9.
    if (info && info->IsStatisticsEnabled()) {
        // Without a receiver both times are 0 and the row is still written.
        const float t = last ? last->initTime : 0.0f;
        const float r = last ? last->timer : 0.0f;
        statistics.SetInt("Level", info->GetLevel());
        statistics.SetString("LevelName", levelName);
        statistics.SetString("Completed", "+");
        statistics.SetInt("LevelTime", static_cast<int>(t));
        statistics.SetInt("PlayerTime", static_cast<int>(t - r));
        const float percent = t > 0.0f ? (t - r) / t * 100.0f : 0.0f;
        // Converting a float that is not finite to int is undefined, hence the test before the
        // cast.
        statistics.SetInt("PercentTime", std::isfinite(percent) ? static_cast<int>(percent) : 0);
        WriteStatisticsRow();
        WriteLevelLog(levelName);
    }
    // 10. - 12. Into view, the chime, the effects, the message.
    levelEnding = true;
    levelEndSteps.clear();
    // Camera, chime, effects, message. The order matters: the message of kind 5 hands over to the
    // scripts and has to come after the rest has been shown.
    for (int kind : {7, 1, 11, 5})
        levelEndSteps.push_back({kind, 0, 1, Message()});
    if (info)
        info->AdvanceProgress();
    levelEndIndex = -1;
    EndLevel();
}

// Moves on to the next step and does what that step does at its start; UpdateLevelEnd then decides
// when it is over. Called past the last step, it only marks the sequence as finished.
void GameField::EndLevel()
{
    ++levelEndIndex;
    if (levelEndIndex < 0 || levelEndIndex >= static_cast<int>(levelEndSteps.size())) {
        levelEnding = false;
        return;
    }
    FieldReceiver* first = receivers.empty() ? nullptr : receivers.front().get();
    MM::Manager& sound = MM::Manager::Instance();
    GameInfo* info = Info();
    switch (levelEndSteps[static_cast<std::size_t>(levelEndIndex)].kind) {
    case 1:
        FieldSounds::Play("LevelComplete");
        sound.FadeOutTrack(1.0f);
        if (first) {
            first->activated = true;
            first->symbolPhase = 0;
        }
        break;
    case 5: {
        Message message;
        if (info && info->GetMode() == "editor") {
            message = Message("CompleteLevelCrossToEditor");
        } else {
            // The level number is stored before the message is sent, so the script finds it when
            // the message arrives.
            if (info)
                info->SetLocalInt("complete_level", info->GetLevel());
            message = Message("CompleteLevelCrossToBook");
        }
        message.setTargetLayer("GameLayer");
        Core::messageManager.putMessage(message);
        break;
    }
    case 7:
        // Set before the camera calls. The step then lasts until fieldMoving is false.
        headNearReceiver = true;
        UpdateCamera();
        SmoothCameraTarget(0);
        UpdateCamera();
        break;
    case 8:
        StartChipsVanish();
        musicRestoreRamp = -1;
        break;
    case 9:
        FieldSounds::Play("LevelLose");
        musicRestoreRamp = 0;
        if (loseLifeText) {
            // Start and the flag belong together: without loseTextShown the text would neither be
            // updated nor drawn.
            loseLifeText->Start();
            loseTextShown = true;
        }
        break;
    case 10:
        Core::messageManager.putMessage(Message("LoseLife"));
        break;
    case 11: {
        // Without a device the size is 0 and the effect sits in the corner.
        const float w = Render::device ? static_cast<float>(Render::device->GetTargetWidth()) : 0.0f;
        const float h = Render::device ? static_cast<float>(Render::device->GetTargetHeight()) : 0.0f;
        if (ParticleEffect* effect = overlayEffects.AddEffect("LCEffect")) {
            effect->SetPosition(FPoint(w / 2, h / 2));
            effect->Reset();
        }
        if (first)
            first->StartAppearEffect();
        break;
    }
    default:
        break;
    }
}

// Drives the current step. Kinds 1, 5, 8, 9 and 10 did their work in EndLevel and finish at the
// next update, so two steps never start in the same call from here.
void GameField::UpdateLevelEnd(float dt)
{
    if (!levelEnding || levelEndIndex < 0 || levelEndIndex >= static_cast<int>(levelEndSteps.size()))
        return;
    // The reference is used only before EndLevel, which moves the index on.
    LevelEndStep& step = levelEndSteps[static_cast<std::size_t>(levelEndIndex)];
    bool ends = false;
    switch (step.kind) {
    case 0:
        step.progress += dt * step.speed;
        if (step.progress >= 1.0f) {
            step.progress = 0;
            ends = true;
        }
        break;
    case 11:
        step.progress += dt * step.speed;
        // At speed 1 the effects get a little over 3 seconds.
        ends = step.progress > 3.0f;
        break;
    case 7:
        ends = !fieldMoving;
        break;
    case 1:
    case 5:
    case 8:
    case 9:
    case 10:
        ends = true;
        break;
    // A step of another kind does not end by time; only OfferLevelEndMessage can move it on.
    default:
        break;
    }
    if (ends)
        EndLevel();
}

// Ends the current step if it waits for exactly this message, and returns true when it did.
bool GameField::OfferLevelEndMessage(const Message& message)
{
    if (!levelEnding || levelEndIndex < 0 || levelEndIndex >= static_cast<int>(levelEndSteps.size()))
        return false;
    const Message& awaited = levelEndSteps[static_cast<std::size_t>(levelEndIndex)].message;
    // An empty publisher means that the step waits for no message.
    if (awaited.getPublisher().empty() || !message.is(awaited.getPublisher()))
        return false;
    // Awaited data that is empty accepts any data from that publisher.
    if (!awaited.getData().empty() && message.getData() != awaited.getData())
        return false;
    EndLevel();
    return true;
}

bool GameField::IsLastReceiverComplete()
{
    GameField* field = Current();
    // No field, no receiver or an empty last entry also counts as complete, so a true result does
    // not prove that a receiver exists.
    if (!field || field->receivers.empty() || !field->receivers.back())
        return true;
    return field->receivers.back()->IsActivationShown();
}
