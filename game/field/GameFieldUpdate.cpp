// The field's frame: the steps that move everything on it, in their order.

#include <algorithm>
#include <cmath>

#include "app/LuaMessageCall.h"
#include "foundation/Log.h"
#include "game/field/FieldServices.h"
#include "game/field/GameField.h"
#include "game/state/GameInfo.h"
#include "MM/Manager.h"

namespace {

// The pointer is borrowed and null when the field holds no collection of that kind, so every
// caller tests it before use.
FieldFeatureCollection* FeatureOf(GameField& field, GameField::Feature kind) { return field.features[kind].get(); }

}  // namespace

// A channel of -1 means that no warning sample is held. UpdateReceiverTimerSounds calls this in
// each frame after a win or a loss, so it has to be harmless when repeated.
void GameField::FadeTimeUpSample()
{
    MM::Manager& sound = MM::Manager::Instance();
    if (timeUpChannel != -1 && sound.IsSamplePlaying(timeUpChannel))
        sound.FadeSample(timeUpChannel, 0.5f, 0.0f);
    // The channel is forgotten as soon as the fade begins; otherwise the next frame would start
    // the fade again.
    timeUpChannel = -1;
}

void GameField::Update(float dt)
{
    FieldServices& services = FieldServices::Get();
    // 1. The book's level title.
    if (services.book)
        if (FieldBook* book = services.book())
            if (!book->IsTitleHidden())
                book->UpdateTitle(dt);
    UpdateLetterTexts(dt);
    // 2. The faerie widget, then the task queue.
    if (services.faerieWidget)
        if (FieldFaerieWidget* faerie = services.faerieWidget())
            faerie->Update(dt);
    if (taskQueue)
        taskQueue->Update(dt);
    // Read after the task queue has moved, so a task that began or ended in this frame already
    // counts. The running flag below is then fixed for the rest of the frame, even if a later step
    // changes the pause state.
    held = IsPausedByTask();
    const bool running = !PausedOrHeld();
    // 3. Clocks; the editor rebuilds its index once it has settled.
    if (firstPressDone)
        levelClock += dt;
    // The rebuild happens once: the timer must pass two seconds, and editorSettled then shuts this
    // branch.
    if (editMode && !editorSettled) {
        editorSettleTimer += dt;
        if (editorSettleTimer > 2.0f) {
            RebuildBoard();
            editorSettleTimer = 0;
            editorSettled = true;
        }
    }
    timeSinceStart += dt;
    // 4.
    if (!editMode)
        UpdateReceiverTimerSounds(dt);
    // 5.
    UpdateEnergyLevel(dt, !running);
    // 6.
    if (running) {
        UpdateSourceAccent(dt);
        UpdateMoveHint(dt);
        UpdateNoMovesTrigger(dt);
    }
    // 7.
    UpdateTooltips(dt);
    // 8. Clocks, the developer's level title, the achievements' clock and the level end.
    fieldClock += dt;
    // fieldClock above also advances in a paused frame, while fieldTime and playTime stand still.
    // The achievements' clock is stricter still and needs the first press and an undecided level.
    if (running) {
        fieldTime += dt;
        if (levelCompleteTitleActive && levelCompleteTitle)
            levelCompleteTitle->Update(dt);
        playTime += dt;
        if (firstPressDone && !won && !lost)
            achievements.clock += dt;
        UpdateLevelEnd(dt);
    }
    // 9. The two button lists, and between them the time bar's bubbles.
    for (auto& button : mapButtons)
        button->Update(dt);
    if (running)
        UpdateBubbles(dt);
    for (auto& button : closeMapButtons)
        button->Update(dt);
    // 10. The map's fade; a controller waiting on the map ends once it is hidden.
    if (levelMap.shown) {
        // Progress changes by 2 per second: with fadeDirection 1 and dt 0.1 it grows by 0.2, so a
        // full fade takes half a second. The upper end is capped here, the lower end by the test
        // that follows.
        levelMap.progress = std::min(levelMap.progress + static_cast<float>(levelMap.fadeDirection) * dt * 2.0f, 1.0f);
        if (levelMap.progress <= 0.0f) {
            levelMap.progress = 0.0f;
            levelMap.shown = false;
            // The pointer is cleared along with the notice, so the controller is told once and not
            // touched again from here.
            if (mapWaitingController) {
                mapWaitingController->finished = true;
                mapWaitingController = nullptr;
            }
        }
    }
    // 11.
    if (!editMode)
        UpdateBonusPanel(dt);
    // 12.
    UpdateReceiverArrow(dt);
    // 13. The fish swim in the water styles.
    if (running && styleName.rfind("Water", 0) == 0)
        for (auto& one : fish) {
            one->originX = scroll.x;
            one->originY = scroll.y;
            one->Update(dt);
        }
    // 14.
    if (editMode) {
        editorMessageTimer -= dt;
        // The editor tooltip's timer, its alpha while it is drawn.
        helpFade -= dt;
    }
    // 15. Decorations; those of the first level also move before it is ready.
    if (running || (!energyStarted && levelNumber == 0))
        for (const auto& decoration : decorations) {
            if (!decoration)
                continue;
            // Visibility is refreshed before it is asked for, so a decoration that scrolls into
            // view moves in the same frame.
            decoration->UpdateVisibility(scroll.x, scroll.y);
            if (decoration->IsVisible())
                decoration->Update(dt);
        }
    // 16. The energy's half-speed clock.
    if (running)
        energyPhase += dt * 0.5f;
    // 17.
    UpdateEnergyFlow(running ? dt : 0.0f);
    // 18. The squares' clock.
    ChipKnockGate() += dt;
    // 19.
    if (!editMode && energyStarted) {
        UpdateCamera();
        SmoothCameraTarget(dt);
    }
    // 20.
    if (!running) {
        // A stopped frame ends here: the post effects still run, with a step of zero, while
        // squares, features, receivers, refills and bonus shots are all left out.
        RunPostEffectFrame(0.0f);
        return;
    }
    UpdateSquares(dt);
    if (!editMode && !receivers.empty() && receivers.front()) {
        const FieldReceiver& receiver = *receivers.front();
        // The distance is taken from the cell one right of and one below the receiver's corner,
        // and compared squared. With the receiver at (10, 10), cameraSens 4 and the head at (14,
        // 11), dx is 3 and dy 0, and 9 <= 16 sets the flag. Nothing here clears it again.
        const int dx = energyHead.x - receiver.x - 1, dy = energyHead.y - receiver.y - 1;
        if (dx * dx + dy * dy <= receiver.cameraSens * receiver.cameraSens)
            headNearReceiver = true;
    }
    UpdateFieldFeatures(dt);
    if (!editMode) {
        if (activeBonus >= 0)
            UpdateBonusAim();
        UpdateLongChain(dt);
        NoteBoardRest(atRest);
    }
    // Receivers come after squares and features, so the search for energy inside them sees what
    // those steps left in this frame.
    UpdateReceivers(dt);
    if (!editMode)
        RefillAndFire();
    // 21.
    RunPostEffectFrame(dt);
}

// Follows the first receiver's timer. The flags timeUpStarted and timeOutPlayed let each warning
// begin once, although the thresholds stay crossed. In the last two seconds the music volume is
// half the remaining time: 1 at two seconds, 0.5 at one.
void GameField::UpdateReceiverTimerSounds(float dt)
{
    MM::Manager& sound = MM::Manager::Instance();
    if (won || lost) {
        FadeTimeUpSample();
        // The ramp doubles as its own switch: outside 0 to 1 it is idle. A step from 0.98 to 1.03
        // sets full volume through the clamp and ends the ramp.
        if (musicRestoreRamp >= 0.0f && musicRestoreRamp <= 1.0f) {
            musicRestoreRamp += dt;
            sound.SetTrackVolume(std::clamp(musicRestoreRamp, 0.0f, 1.0f));
        }
        return;
    }
    // A level without a receiver has no timer to warn of.
    if (receivers.empty() || !receivers.front())
        return;
    const FieldReceiver& receiver = *receivers.front();
    const float t = receiver.timer;
    GameInfo* info = Info();
    const bool relax = info && info->isRelaxModeEnabled();
    FieldServices& services = FieldServices::Get();
    FieldFaerieWidget* faerie = services.faerieWidget ? services.faerieWidget() : nullptr;
    // 1.
    if (firstPressDone && !receiverVisible && !fieldMoving && info && !info->IsHintShowed("TimerHalf") &&
        receiver.initTime > 0.0f && t / receiver.initTime < 0.5f && !(faerie && faerie->IsPaused())) {
        // The positive initTime is tested before the division. Exactly half, such as 60 of 120,
        // does not yet give the hint.
        info->showHint("TimerHalf");
        CallLuaFunctionWithMessage("Match3Event", Message("TimerHalf"));
    }
    // 2.
    if (t < 30.0f && !timeUpStarted && !relax) {
        // The sample's volume is set from TimeUpVolume just below, in this frame and each later
        // one while it plays.
        timeUpStarted = true;
        timeUpChannel = sound.Play("TimeUp", true, 0.0f, false, 1.0f);
        CreateController(services.controllers.ShowTimeUp, this);
    }
    if (timeUpStarted && timeUpChannel != -1 && sound.IsSamplePlaying(timeUpChannel))
        sound.SetSampleVolume(timeUpChannel, TimeUpVolume(t));
    // 3.
    if (t < 30.0f && !timeOutPlayed) {
        timeOutPlayed = true;
        sound.Play("TimeOut", false, 1.0f, false, 1.0f);
        timerHandSpeed = 6.28f;
    }
    // 4.
    if (t < 2.0f)
        sound.SetTrackVolume(t * 0.5f);
}

// A linear rise over ten seconds: 0 at 30 seconds left, 0.5 at 25, and 1 from 20 down.
float GameField::TimeUpVolume(float secondsLeft)
{
    if (secondsLeft <= 20.0f)
        return 1.0f;
    return std::clamp(1.0f - (secondsLeft - 20.0f) / 10.0f, 0.0f, 1.0f);
}

void GameField::UpdateSourceAccent(float dt)
{
    if (!energyStarted || !sourceAccentEnabled || startSequenceRunning || editMode)
        return;
    FieldServices& services = FieldServices::Get();
    FieldCurrentFaerie* faerie = services.currentFaerie ? services.currentFaerie() : nullptr;
    if (!(faerie && faerie->IsShown()) && !firstPressDone)
        return;
    sourceAccentTimer += dt;
    if (sourceAccentTimer <= 4.0f)
        return;
    // Cleared before the source is looked for, so a field without one is asked again after four
    // more seconds rather than in every frame.
    sourceAccentTimer = 0;
    if (!HasEnergySource())
        return;
    ParticleEffect* effect = overBoardEffects.AddEffect("ESourceAccent");
    if (!effect)
        return;
    // Cells are 44 wide and the effect sits at the middle of one: cell (3, 2) gives (154, 110).
    effect->SetPosition(FPoint(static_cast<float>(energySource.x * 44 + 22), static_cast<float>(energySource.y * 44 + 22)));
    effect->Reset();
}

void GameField::UpdateFieldFeatures(float dt)
{
    if (FieldFeatureCollection* rings = FeatureOf(*this, kRingsPuzzles))
        rings->Update(dt);
    if (FieldFeatureCollection* tubes = FeatureOf(*this, kTubesPuzzles)) {
        tubes->Update(dt);
        // Check follows Update, so allTubesSolved describes the tubes as they stand after this
        // frame's movement.
        tubes->Check();
        allTubesSolved = tubes->AllSolved();
    }
    if (FieldFeatureCollection* blocks = FeatureOf(*this, kBlocksPuzzles)) {
        blocks->Update(dt);
        blocks->Check();
    }
    if (FieldFeatureCollection* barriers = FeatureOf(*this, kBarriers))
        barriers->Update(dt);
    if (FieldFeatureCollection* snaps = FeatureOf(*this, kSnapGadgets)) {
        FieldSnapTarget target;
        if (snaps->GetActiveSnapGadget(target))
            snaps->UpdateActive(dt);
        snaps->Update(dt);
        snapDragActive = snaps->IsDragActive();
        if (snapDragActive)
            snapTimer += dt;
    }
    for (Feature kind : {kEnergySpeedFields, kLuaFields, kBombFields})
        if (FieldFeatureCollection* feature = FeatureOf(*this, kind))
            feature->Update(dt);
}

void GameField::UpdateReceivers(float dt)
{
    GameInfo* info = Info();
    const bool relax = info && info->isRelaxModeEnabled();
    const SquareRange visible = GetVisibleSquareRange();
    for (const auto& owned : receivers) {
        if (!owned)
            continue;
        FieldReceiver& receiver = *owned;
        // 1. Only a receiver with a corner in view moves.
        const int x0 = receiver.x, y0 = receiver.y;
        // These are the cells just past the receiver: x 5 with width 3 gives 8.
        const int x1 = receiver.x + receiver.width, y1 = receiver.y + receiver.height;
        if (visible.Contains(IPoint(x0, y0)) || visible.Contains(IPoint(x1, y0)) || visible.Contains(IPoint(x0, y1)) ||
            visible.Contains(IPoint(x1, y1)))
            receiver.Update(dt);
        // 2. The timer; only a negative value loses.
        if (!editMode && !won && firstPressDone && receiver.timerRunning && !relax) {
            // Zero itself does not lose: 0.01 less 0.016 gives -0.006, which does, and the timer
            // is put back to 0. The next frame goes below zero again, so the test of lost is what
            // stops further calls of LoseLife.
            receiver.timer -= dt * timerRate;
            if (receiver.timer < 0.0f) {
                timeSinceLastPart += dt;
                receiver.timer = 0;
                if (!lost)
                    LoseLife();
            }
        }
        // 3. Energy inside the receiver wins the level.
        if (editMode || won)
            continue;
        bool reached = false;
        for (int c = receiver.x; c < receiver.x + receiver.width && !reached; ++c)
            for (int r = receiver.y; r < receiver.y + receiver.height && !reached; ++r) {
                const Square* square = GetSquare(c, r);
                // The sentinel is told apart by its address, and its energy count is ignored.
                reached = square != &sentinel && square->energyCount[0] > 0;
            }
        if (reached) {
            Log::Instance().Write("level " + levelName + " complete after receiver activating");
            // LevelWon runs while won is still false. Setting won afterwards stops the timers and
            // the search for the receivers left in this loop.
            LevelWon();
            won = true;
        }
    }
}

// Both lists are moved out before they are walked, so a call that adds to them cannot disturb the
// loop. A column added by RefillColumn waits for the next call, while a bonus it adds is still
// fired in this one. The clear is needed because a moved-from container has no guaranteed content.
void GameField::RefillAndFire()
{
    const std::set<int> columns = std::move(refillColumns);
    refillColumns.clear();
    for (int col : columns)
        RefillColumn(col, 0.0f);
    const std::vector<BonusFiring> firing = std::move(bonusFiring);
    bonusFiring.clear();
    for (const BonusFiring& bonus : firing)
        FireEnergyBonus(bonus.kind, bonus.col, bonus.row);
}
