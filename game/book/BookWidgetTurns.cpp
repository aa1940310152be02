// The book's page turns: the planner's row of turns handed to the turners,
// the shown cards following them, the shadow under the turning page and the
// bookmark alphas riding on it.

#include "game/book/BookWidget.h"

#include <algorithm>
#include <cmath>

#include "app/Input.h"
#include "foundation/Log.h"
#include "foundation/Message.h"
#include "foundation/Vector3.h"
#include "game/book/AnimatedPage.h"
#include "game/book/BookPosition.h"
#include "game/book/Card.h"
#include "game/book/LaminatingPage.h"
#include "game/book/PageTurnPlan.h"
#include "game/book/Pseudocard.h"
#include "game/book/TitleAnimatedPage.h"
#include "game/cardgames/StdScene.h"
#include "game/state/GameInfo.h"
#include "game/widgets/TransitionHooks.h"
#include "gui/MessageManagerImpl.h"
#include "particles/EffectLibrary.h"
#include "particles/ParticleEffect.h"
#include "render/RenderDeviceImpl.h"
#include "render/RenderTargetHolder.h"
#include "render/Texture.h"

namespace {

// Gives null when there is no game info or it is of another type, so the result needs a test
// before use.
GameInfo* Info() { return dynamic_cast<GameInfo*>(IGameInfo::Instance()); }

// Counts the waiting halves as turning, so a turner still sitting out its delay keeps its turn
// alive.
bool IsTurning(int state)
{
    return state == AnimatedPage::FirstHalfPlaying || state == AnimatedPage::FirstHalfWaiting ||
           state == AnimatedPage::SecondHalfPlaying || state == AnimatedPage::SecondHalfWaiting;
}

// Leaves the waiting halves out. AdvancePageTurns compares this before and after an update to find
// the moment a delayed page really starts to lift.
bool IsMoving(int state) { return state == AnimatedPage::FirstHalfPlaying || state == AnimatedPage::SecondHalfPlaying; }

}  // namespace

// Gives false for a target out of range, while turns are still running, or, outside developer
// mode, for a card past the current one. Being there already counts as success, but no turn starts
// and no "Start" message is sent.
bool BookWidget::TurnToCard(int target, bool startAfterTurn)
{
    if (target < 0 || target > static_cast<int>(cards_.size()) || activeTurns_ > 0)
        return false;
    const int from = ::GetBookCard();
    if (target == from)
        return true;
    GameInfo* info = Info();
    const bool developer = info && info->IsDeveloperMode();
    if (!developer && target > GetCurrentCardIndex())
        return false;

    // The direction is taken before the book position changes. The position moves to the target at
    // once, while the pages are still to turn; AdvancePageTurns reads it back at the end to settle
    // both sides.
    const bool forward = from < target;
    ::SetBookCard(target);
    turnFade_ = 1.0f;
    iconCursor_ = -1;
    turningForward_ = forward;
    const int current = GetCurrentCardIndex();

    const std::vector<PageTurn> plan = PlanPageTurns(from, target);
    int r = 0;
    for (const PageTurn& turn : plan) {
        if (r >= kTurners)
            break;
        // The card reached shows its own stages again; the ones passed their last.
        if (forward) {
            // The card left behind goes to its last stage. A reached card below the current one
            // does too, one above it starts from stage 0, and the current card keeps the stage it
            // is in.
            if (Card* left = CardAt(turn.from))
                left->LastStage();
            if (Card* reached = CardAt(turn.to)) {
                if (turn.to < current)
                    reached->LastStage();
                else if (turn.to > current)
                    reached->SetStage(0);
            }
            if (turn.to == target)
                LoadHiddenObjectStage(target);
        } else {
            // One turn may span several cards, so the whole range is set, both ends included: a
            // turn from 8 back to 4 puts cards 4, 5, 6, 7 and 8 at their last stage.
            for (int c = turn.to; c <= turn.from; ++c)
                if (Card* passed = CardAt(c))
                    passed->LastStage();
        }
        TurnRecord& record = turns_[static_cast<std::size_t>(r)];
        record.from = turn.from;
        record.to = turn.to;
        record.forward = forward;
        record.bookmark = turn.bookmark;
        // Staggers the row: with an interval of 0.2 the turners start after 0, 0.2 and 0.4, so
        // several pages can be in the air together.
        record.delay = pagingInterval_ * static_cast<float>(r);
        record.running = true;
        AnimatedPage& turner = *turners_[static_cast<std::size_t>(r)];
        // Clears what an earlier turn may have left on this turner; otherwise an old "Start" could
        // go out again with this turn.
        turner.SetPendingMessage(Message());
        turner.SetSideValue(0, turn.from);
        turner.SetSideValue(1, turn.to);
        turner.SetBookmark(turn.bookmark, false);
        if (forward)
            turner.PlayFirstHalf(record.delay, pagingDuration_);
        else
            turner.PlaySecondHalf(record.delay, pagingDuration_);
        // Both faces are drawn by force here, before the turner gets its first update.
        RenderTurningPage(r, true);
        ++r;
    }
    activeTurns_ = r;
    expectedTurnEnds_ += r;
    // The last turner has the longest delay and the same duration as the others, so the message
    // hangs on the turn that finishes last.
    if (startAfterTurn && r > 0)
        turners_[static_cast<std::size_t>(r - 1)]->SetPendingMessage(Message("Start", "press"));
    // Both sides still show the card being left. AdvancePageTurns moves them on one at a time as
    // each page lifts and lands. Bookmark cards stop at 15.
    leftCard_ = rightCard_ = from;
    leftBmkCard_ = rightBmkCard_ = std::min(from, 15);
    turnFrom_ = from;
    return true;
}

// Prepares record and turner 0 for a turn without delay or bookmark (-1 means none). The caller
// still has to start the playing, render the faces and raise activeTurns_, as TurnToExtrasElement
// does.
AnimatedPage& BookWidget::BeginSingleTurn(int from, int to, bool forward)
{
    TurnRecord& record = turns_[0];
    record.from = from;
    record.to = to;
    record.forward = forward;
    record.bookmark = -1;
    record.delay = 0.0f;
    record.running = true;
    AnimatedPage& turner = *turners_[0];
    turner.SetPendingMessage(Message());
    turner.SetBookmark(-1, false);
    return turner;
}

// Clamps the element to 0..3 and does nothing if it is shown already or a turn is running.
void BookWidget::TurnToExtrasElement(int element)
{
    element = std::clamp(element, 0, 3);
    if (element == extrasElement_ || activeTurns_ > 0)
        return;
    const bool forward = element >= extrasElement_;
    turningForward_ = forward;
    AnimatedPage& turner = BeginSingleTurn(extrasElement_, element, forward);
    // Only the side uncovered by the lifting page changes now: the right one going forward, the
    // left one going backward. The other keeps its old element under the moving page.
    if (forward) {
        extrasRightElement_ = element;
        turner.PlayFirstHalf(0.0f, pagingDuration_);
    } else {
        extrasLeftElement_ = element;
        turner.PlaySecondHalf(0.0f, pagingDuration_);
    }
    extrasElement_ = element;
    RenderTurningPage(0, true);
    activeTurns_ = 1;
    expectedTurnEnds_ += 1;
}

// Redraws the two faces of one turner into its page targets. Each face is drawn only if its Begin
// call agrees, and then has to be closed by the matching Finish call.
void BookWidget::RenderTurningPage(int index, bool force)
{
    AnimatedPage& turner = *turners_[static_cast<std::size_t>(index)];
    const TurnRecord& record = turns_[static_cast<std::size_t>(index)];
    if (force)
        PrepareCardResources();
    const int frontState = state_ == 7 ? 7 : targetState_;
    // The turning page's front is the right page it lifts, its back the left
    // page it lays down.
    const int frontCard = record.forward ? record.from : record.to;
    // The lower card is on the front in both directions: a turn from 3 to 4 and one from 4 to 3
    // both carry card 3 on the front and card 4 on the back.
    const int backCard = record.forward ? record.to : record.from;
    if (turner.BeginRightPage(force)) {
        turner.PushRightSideOffset();
        DrawRightPage(frontState, state_ == 7 ? frontCard : frontCard);
        turner.PopOffset();
        turner.FinishRightPage();
    }
    if (turner.BeginLeftPage(force)) {
        DrawLeftPage(targetState_, backCard);
        turner.FinishLeftPage();
    }
}

// Moves the running turners one step, lets the shown cards follow them, and settles the book once
// the last turn has ended.
void BookWidget::AdvancePageTurns(float dt)
{
    // The turners stand still until the fade is full. At 1.5 per unit of time a fade from 0 takes
    // about 0.67, and the call that completes it still returns here. TurnToCard sets the fade to
    // 1, so its turns skip this wait.
    if (turnFade_ < 1.0f) {
        turnFade_ = std::min(1.0f, turnFade_ + 1.5f * dt);
        return;
    }
    bool anyRunning = false;
    for (int i = 0; i < activeTurns_; ++i) {
        TurnRecord& record = turns_[static_cast<std::size_t>(i)];
        if (!record.running)
            continue;
        AnimatedPage& turner = *turners_[static_cast<std::size_t>(i)];
        const int before = turner.GetState();
        turner.Update(dt);
        const int after = turner.GetState();
        if (IsTurning(after))
            RenderTurningPage(i, false);
        if (state_ != 7) {
            // The delay has just run out and the page lifts, so the side beneath it must show the
            // new card from now on: the right side going forward, the left one going backward.
            if (!IsMoving(before) && IsMoving(after)) {
                if (record.forward) {
                    rightCard_ = record.to;
                    rightBmkCard_ = std::min(record.to, 15);
                } else {
                    leftCard_ = record.to;
                    leftBmkCard_ = std::min(record.to, 15);
                }
            }
        }
        // A turner without its page model never moves: its turn ends at once.
        if (!IsTurning(after)) {
            record.running = false;
            if (after == AnimatedPage::NotLoaded) {
                // As a turner that ran tells its end.
                Core::messageManager.putMessage(Message("PageAnimationEnd"));
                // The message is copied and cleared before it is delivered, so it goes out once
                // and anything AcceptMessage sets on this turner is not wiped afterwards. An empty
                // publisher means there is nothing to deliver.
                const Message pending = turner.GetPendingMessage();
                turner.SetPendingMessage(Message());
                if (!pending.getPublisher().empty())
                    AcceptMessage(pending);
            }
            if (state_ != 7) {
                // The page has landed and covers the other side, so that side takes the new card
                // as well.
                if (record.forward) {
                    leftCard_ = record.to;
                    leftBmkCard_ = std::min(record.to, 15);
                    // A bookmark turn rounds down to the first card of its group of four: landing
                    // on 6 gives 6 - 2 = 4. This holds only while other turns run, since the end
                    // of the row sets both sides anew.
                    if (record.bookmark >= 0)
                        leftBmkCard_ = std::min(record.to - record.to % 4, 15);
                    // A later turn may already have uncovered a higher card, and an earlier one
                    // landing must not pull it back: with 8 shown, landing on 4 leaves 8. It also
                    // covers a turn that ended without being seen moving.
                    rightCard_ = std::max(rightCard_, record.to);
                } else {
                    rightCard_ = record.to;
                    rightBmkCard_ = std::min(record.to, 15);
                    // Leaving the first card of a group backward shows the last bookmark card of
                    // the group reached: from 8 to 4 gives 4 + 3 = 7, never more than 15.
                    if (record.bookmark >= 0 && record.from % 4 == 0)
                        rightBmkCard_ = std::min(rightBmkCard_ + 3, 15);
                    leftCard_ = std::min(leftCard_, record.to);
                }
            }
        } else {
            anyRunning = true;
        }
    }
    // All turns are over. Clearing the count lets new turns start, and both sides take the card of
    // the book position, whatever the single turns left there.
    if (activeTurns_ > 0 && !anyRunning) {
        activeTurns_ = 0;
        const int shown = ::GetBookCard();
        leftCard_ = rightCard_ = shown;
        leftBmkCard_ = rightBmkCard_ = std::min(shown, 15);
        // Hiding comes first, then the shown card gets its turn-page layer, and only then are the
        // resources prepared, so they are worked out from the final visibility.
        for (int i = 0; i < static_cast<int>(cards_.size()); ++i)
            if (i != shown)
                cards_[static_cast<std::size_t>(i)]->HideAllLayers();
        if (Card* card = CardAt(shown))
            card->ShowTurnPageLayer();
        PrepareCardResources();
    }
}

// Works out the shadow, bookmark alphas and darkening afresh on each call. They start from zero,
// so nothing lingers once no turn is running.
void BookWidget::UpdatePageTurns(float dt)
{
    turnAlpha_.fill(0.0f);
    leftDarkening_ = 0.0f;
    rightDarkening_ = 0.0f;
    shadowWidth_ = 0.0f;
    if (activeTurns_ > 0)
        AdvancePageTurns(dt);
    // Tested again because AdvancePageTurns may just have ended the last turn.
    if (activeTurns_ <= 0)
        return;
    // The turn in front: the last going forward, the first going backward.
    const int front = turningForward_ ? activeTurns_ - 1 : 0;
    AnimatedPage& frontTurner = *turners_[static_cast<std::size_t>(front)];
    const TurnRecord& frontRecord = turns_[static_cast<std::size_t>(front)];
    const float progress = frontTurner.GetProgress();
    // The shadow width comes from a curve read at the front page's progress, with one curve for
    // each direction; negative values count as no shadow.
    shadowWidth_ = std::max(0.0f, (turningForward_ ? shadowForward_ : shadowBackward_).getGlobalFrame(progress));
    if (shadowWidth_ > 0.0f) {
        if (shadowTarget_->EnsureTarget()) {
            shadowTarget_->BeginRender(Color(0, 0, 0, 0));
            if (rightPageShadowSimple_)
                rightPageShadowSimple_->Draw(IPoint(0, 0));
            if (frontRecord.bookmark >= 0 && rightBmkShadows_) {
                const int e = frontRecord.bookmark;
                // The offset is rounded as a whole, so a fractional height does not add up from
                // row to row: at height 40.5, bookmark 2 starts at 218 + 81 = 299.
                const IRect rect(300, 218 + static_cast<int>(std::lround(e * bmkHeight_)), static_cast<int>(bmkWidth_),
                                 static_cast<int>(bmkHeight_));
                // The texture holds the four bookmark shadows in reverse order: bookmark 0 takes
                // 0.75 to 1 of bmkV_, bookmark 3 takes 0 to 0.25.
                const float v0 = (3 - e) * 0.25f * bmkV_;
                rightBmkShadows_->DrawInRectUV(rect, 0.0f, bmkU_, v0, v0 + 0.25f * bmkV_);
            }
            shadowTarget_->EndRender();
        }
    } else {
        shadowTarget_->Release();
    }
    for (int i = 0; i < activeTurns_; ++i) {
        const TurnRecord& record = turns_[static_cast<std::size_t>(i)];
        if (record.bookmark < 0 || !record.running)
            continue;
        const float p = turners_[static_cast<std::size_t>(i)]->GetProgress();
        const float ramp =
            std::clamp(std::min(1.0f - p * bmkAlphaSpeed_, 1.0f + (p - 1.0f) * bmkAlphaSpeed_), 0.0f, 1.0f);
        // The bookmark rides from one side to the other.
        const std::size_t slot = static_cast<std::size_t>((record.forward ? 4 : 0) + record.bookmark);
        turnAlpha_[slot] = std::max(turnAlpha_[slot], ramp);
        // Darkening grows with progress and stays at 1 once full: at speed 2, progress 0.25 gives
        // 0.5 and anything from 0.5 on gives 1.
        const float dark = std::clamp(p * darkeningSpeed_, 0.0f, 1.0f);
        if (record.forward)
            rightDarkening_ = std::max(rightDarkening_, dark);
        else
            leftDarkening_ = std::max(leftDarkening_, dark);
    }
}

void BookWidget::UpdateLaminatingPage(float dt)
{
    if (!laminatingPage_)
        return;
    if (laminatingEffect_)
        laminatingEffect_->Update(dt);
    RenderLaminatingFaces(false);
    // Remembered before the update, so the end of the turn is noticed exactly in the call where
    // the state changes.
    const bool turning = laminatingPage_->GetState() == LaminatingPage::Turning;
    laminatingPage_->Update(dt);
    // The effect was paused by StartLaminatingPage and is let go once the page has turned far
    // enough.
    if (turning && laminatingEffect_ && laminatingEffect_->paused &&
        laminatingPage_->GetProgress() >= laminatingEffectStart_)
        laminatingEffect_->Unpause();
    if (turning && laminatingPage_->GetState() != LaminatingPage::Turning) {
        // What lies under the mouse now is the scene's.
        stdScene_->MouseMove(Core::Input::GetMousePos() - GetLayerOffset());
        laminatingFade_ = 0.0f;
    }
}

// Redraws both faces for each of the two sides: progress marks and text of the shown card on the
// right, the scene's first picture with its frame on the left.
void BookWidget::RenderLaminatingFaces(bool force)
{
    const int shown = ::GetBookCard();
    for (int side = 0; side < 2; ++side) {
        if (laminatingPage_->BeginRightSide(side, force)) {
            laminatingPage_->PushRightContentTransform();
            if (ShowsCardText()) {
                DrawProgressIndicators(shown, ElementOfCard(shown));
                DrawCardText(shown);
            }
            // Closes the matrix opened by PushRightContentTransform; it has to come before the
            // side is finished.
            Render::device->PopMatrix();
            laminatingPage_->FinishRightSide(side);
        }
        if (laminatingPage_->BeginLeftSide(side, force)) {
            laminatingPage_->TranslateToLeftContent();
            // The first picture in the frame's place, where the second one lies on the page.
            Render::device->PushMatrix();
            // Shifts by the distance between the two picture places: with x at 100 and 400 the
            // first picture moves 300 to the right.
            Render::device->Translate(math::Vector3(
                static_cast<float>(StdScene::kSecondPicture.x - StdScene::kFirstPicture.x), 0.0f, 0.0f));
            stdScene_->DrawFirstPicture();
            Render::device->PopMatrix();
            if (Render::Texture* frame = rightStdFrames_[static_cast<std::size_t>(ElementOfCard(shown))])
                frame->Draw(rightStdFramePos_);
            laminatingPage_->ResetBlendMode();
            laminatingPage_->FinishLeftSide(side);
        }
    }
}

// The effect is placed and paused first, and the card is brought to its last stage before the
// faces are drawn by force. The page starts only after that, with its faces ready.
void BookWidget::StartLaminatingPage()
{
    if (!laminatingPage_)
        return;
    laminatingEffect_ = EffectLibrary::Instance().Copy("laminating_page");
    if (laminatingEffect_) {
        laminatingEffect_->SetPosition(
            FPoint(static_cast<float>(laminatingEffectPos_.x), static_cast<float>(laminatingEffectPos_.y)));
        laminatingEffect_->Reset();
        laminatingEffect_->Pause();
    }
    if (Card* previous = CardAt(::GetBookCard()))
        previous->LastStage();
    RenderLaminatingFaces(true);
    laminatingPage_->Start(false);
}

// Fills the title page's back with the left page of the present state, and the side under it with
// the right page of the target state.
void BookWidget::RenderTitlePages()
{
    if (!titlePage_)
        return;
    const int shown = ::GetBookCard();
    if (titlePage_->BeginBackSide(true)) {
        DrawBookBack();
        titlePage_->TranslateToLeftContent();
        DrawLeftPage(state_, shown);
        titlePage_->FinishBackSide();
    }
    if (titlePage_->BeginUnderSide(true)) {
        titlePage_->PushRightContentTransform();
        DrawRightPage(targetState_, shown);
        titlePage_->PopContentTransform();
        titlePage_->FinishUnderSide();
    }
    titlePage_->RenderMenuSide(true);
}

// Redraws only on the title page's request, so calling it often costs little.
void BookWidget::RenderPageTargets()
{
    if (!titlePage_ || !titlePage_->NeedsRedraw())
        return;
    RenderTitlePages();
}
