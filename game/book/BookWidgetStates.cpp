// The book's states: which page it shows, how it gets from one to another,
// its per-frame work, the "Start" button and the card-stage games it starts
// and ends.

#include "game/book/BookWidget.h"

#include <algorithm>
#include <cmath>

#include "MM/Manager.h"
#include "app/LuaMessageCall.h"
#include "app/LuaRuntime.h"
#include "foundation/Log.h"
#include "foundation/Message.h"
#include "game/book/AnimatedPage.h"
#include "game/book/BookIntro.h"
#include "game/book/BookPosition.h"
#include "game/book/Card.h"
#include "game/book/CardStage.h"
#include "game/book/CardText.h"
#include "game/book/CardEditorSettings.h"
#include "game/book/ChapterTitle.h"
#include "game/book/LaminatingPage.h"
#include "game/book/LevelStartTitle.h"
#include "game/book/Pseudocard.h"
#include "game/book/TrackVolumeController.h"
#include "game/faerie/MyFaerieWidget.h"
#include "game/field/tasks/GameTaskQueue.h"
#include "game/cardgames/HoScene.h"
#include "game/cardgames/MosaicGrid.h"
#include "game/cardgames/MosaicTexture.h"
#include "game/cardgames/StdScene.h"
#include "game/quest/screen/QuestWidget.h"
#include "game/state/Achievements.h"
#include "game/state/GameInfo.h"
#include "game/widgets/ChildrenListWidget.h"
#include "gui/ControllerManager.h"
#include "gui/Layer.h"
#include "gui/MessageManagerImpl.h"
#include "particles/ParticleEffect.h"
#include "particles/effects/EffectsContainer.h"
#include "render/RenderDeviceImpl.h"
#include "render/RenderTargetHolder.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace {

GameInfo* Info() { return dynamic_cast<GameInfo*>(IGameInfo::Instance()); }

bool InExtras()
{
    GameInfo* info = Info();
    return info && info->IsExtras();
}

bool IsMinigame()
{
    GameInfo* info = Info();
    return info && info->IsMinigame();
}

bool IsQuest()
{
    GameInfo* info = Info();
    return info && info->IsQuest();
}

// Without game info the level reads as 0, which the arithmetic below treats as the first element.
int Level()
{
    GameInfo* info = Info();
    return info ? info->GetLevel() : 0;
}

bool BookRunMode()
{
    GameInfo* info = Info();
    return info && info->GetMode() == "book";
}

bool IsHiddenObjectKind(int kind) { return kind == CardStage::HIDDEN_OBJECT || kind == CardStage::RIDDLES; }

// A quest is due with the stage game at the end of each element's sixteen levels.
bool QuestFollowsStage()
{
    // Levels 16, 32 and 48 give 1, 2 and 3 and pass; level 64 gives 4 and fails, as there is no
    // fifth element. Level 0 passes as well.
    const int level = Level();
    return level % 16 == 0 && level / 16 < 4;
}

}  // namespace

// Turns the jingle's envelope into a music volume along a cosine: 0 gives cos(90°) + 1 = 1, full
// volume; 0.5 gives about 0.29; 1 gives cos(180°) + 1 = 0, silence. The clamp absorbs rounding at
// the ends.
float BookWidget::DuckedMusicVolume(float envelope)
{
    return std::clamp(std::cos((envelope + 1.0f) * static_cast<float>(M_PI) / 2.0f) + 1.0f, 0.0f, 1.0f);
}

// Does nothing while the book has no layer or the layer has no such panel, so callers need not
// check which panels exist.
void BookWidget::SendPanel(const char* panel, const char* move, int delay)
{
    if (!layer_)
        return;
    if (GUI::Widget* widget = layer_->getWidget(panel))
        widget->AcceptMessage(Message(move, delay));
}

// Level 16 gives element 1; level 64 would give 4 and is held at 3.
void BookWidget::StartElementQuest()
{
    // The quest starts inside the screen's update; a loader thread may upload
    // another group meanwhile, under the resource manager's lock only.
    const int element = std::clamp(Level() / 16, 0, 3);
    if (questWidget)
        questWidget->StartQuest(element);
    Core::resourceManager.UploadGroup("QuestLayer");
}

// Takes its destination from extrasElement_, so callers set that first. The turn uses turner 0 and
// adds one to expectedTurnEnds_, which OnPageAnimationEnd takes off again; without that pairing
// the state change would come too early or not at all.
void BookWidget::StartExtrasTurn()
{
    AnimatedPage& turner = BeginSingleTurn(::GetBookCard(), extrasElement_, true);
    turner.PlayFirstHalf(0.0f, pagingDuration_);
    RenderTurningPage(0, true);
    activeTurns_ = 1;
    expectedTurnEnds_ += 1;
}

// A positive value asks for a state; zero or less restores the saved one. Usually only
// targetState_ changes here, and state_ follows in OnPageAnimationEnd once the last page has
// landed, so that both pages stay alive during the turn. Branches that start no turn set state_
// themselves.
void BookWidget::SetState(int value)
{
    GameInfo* info = Info();
    // Kept because the branches below overwrite state_ yet still need to know whether a stage game
    // was just left.
    previousState_ = state_;
    const bool restoring = value <= 0;
    const bool extras = InExtras();
    if (!restoring) {
        targetState_ = std::clamp(value, 1, 7);
    } else {
        int s = info ? info->GetLocalIntOrDef("BookState", 0) : 0;
        // A damaged or edited value restores as the progress says.
        if (s < 0 || s > 7) {
            LogError("BookWidget: saved \"BookState\" " + std::to_string(s) + " is not a state; restored from the progress");
            s = IsQuest() ? 1 : 2;
        }
        // A profile that never opened the book opens on the quest page only
        // while its quest is due; the book's own run mode shows no quest page.
        if (s == 0 && !IsQuest())
            s = 2;
        // In this mode a saved quest or extras page falls back to the cards.
        if (BookRunMode() && (s == 0 || s == 1 || s == 7))
            s = 2;
        if (s == 0) {
            state_ = targetState_ = 1;
        } else {
            // A saved stage game is resumed only while the progress still stands at a minigame;
            // otherwise the cards open.
            if (s == 4 && !IsMinigame())
                s = 2;
            if (extras) {
                extrasElement_ = extrasLeftElement_ = extrasRightElement_ = 0;
                SelectLastBonusLevels();
                state_ = targetState_ = 7;
            } else {
                if (s == 7)
                    s = 1;
                state_ = targetState_ = s;
            }
        }
    }
    frontAlpha_ = extras ? 0.0f : 1.0f;
    // The field page is saved as the cards page, so a book reopened after a level shows the card.
    // Extras leave the saved value alone.
    if (!extras && info)
        info->SetLocalInt("BookState", targetState_ == 3 ? 2 : targetState_);

    // The book's run mode shows the cards and their games; the field page
    // goes on too, so that "Start" plays the card's level.
    if (BookRunMode() && targetState_ != 2 && targetState_ != 3 && targetState_ != 4) {
        SendPanel("BookBottomPanel", "move to in");
        SendPanel("BookTopPanel", "move to in");
        if (state_ == 0)
            state_ = targetState_;
        return;
    }
    // The extras panel is left as it is for the field page too, since a bonus level is started
    // from the extras.
    if (targetState_ != 7 && targetState_ != 3)
        SendPanel("BookExtrasPanel", "reset out");

    const int current = GetCurrentCardIndex();
    switch (targetState_) {
    case 1:
        // Only a restored quest page has to start its quest here; on other ways in, the quest was
        // started when the card state was entered.
        if (restoring)
            StartElementQuest();
        // Coming from the cards, the book first leafs to the current card. The bookmarks are taken
        // off every turn just begun.
        if (state_ == 2 && TurnToCard(current, false))
            for (int i = 0; i < activeTurns_; ++i) {
                turns_[static_cast<std::size_t>(i)].bookmark = -1;
                turners_[static_cast<std::size_t>(i)]->SetBookmark(-1, false);
            }
        RenderQuestPreview(true);
        SendPanel("BookQuestPanel", "move to in");
        SendPanel("BookTopPanel", "move to in");
        break;
    case 2: {
        // Leaving the quest page is a single turn whose two sides are the same card. The record
        // and the turner hold the same sides and bookmark and must agree, since both describe this
        // one turn.
        if (state_ == 1) {
            leftCard_ = rightCard_ = current;
            // Bookmarks exist for cards 0 to 15, so an index past the last card, such as 16, keeps
            // the last card's bookmark.
            leftBmkCard_ = rightBmkCard_ = std::min(current, 15);
            ::SetBookCard(current);
            if (Card* card = CardAt(current))
                card->SetStage(0);
            // The page turns onto itself, with the player's bookmark.
            TurnRecord& record = turns_[0];
            record.from = record.to = current;
            record.forward = true;
            record.bookmark = ElementOfCard(current);
            record.delay = 0.0f;
            record.running = true;
            turningForward_ = true;
            turnFade_ = 1.0f;
            AnimatedPage& turner = *turners_[0];
            turner.SetPendingMessage(Message());
            turner.SetSideValue(0, current);
            turner.SetSideValue(1, current);
            turner.SetBookmark(record.bookmark, false);
            turner.PlayFirstHalf(0.0f, pagingDuration_);
            RenderTurningPage(0, true);
            activeTurns_ = 1;
            expectedTurnEnds_ += 1;
            SendPanel("BookCardsPanel", "reset in");
        } else if (state_ == 3) {
            // Returning from the field involves no page turn, so the state changes at once instead
            // of waiting for OnPageAnimationEnd.
            state_ = 2;
            if (Card* card = CardAt(::GetBookCard()))
                card->SetStage(card->GetStageIndex());
            SendPanel("BookCardsPanel", "reset in");
            // The level just won may have brought the progress to the end of an element, so the
            // quest is started now, before the player asks for its page.
            if (IsMinigame() && QuestFollowsStage())
                StartElementQuest();
        } else {
            const int shown = ::GetBookCard();
            Card* card = CardAt(shown);
            // Slot 4 is the stage game's. If that game is still to be played on the shown card,
            // the card stands at stage 4, and a hidden-object scene is loaded so that its picture
            // can be seen on the card. Other kinds make the load return false, which is harmless
            // here.
            if (GetCardLevelSlot() == 4) {
                if (shown == current && IsMinigame()) {
                    if (card) {
                        card->SetStage(4);
                        LoadHiddenObjectStage(shown);
                    }
                } else if (previousState_ != 4 && card) {
                    // After a stage game this is skipped, because FinishStageGame has already set
                    // the card's stage.
                    card->LastStage();
                }
                if (restoring && QuestFollowsStage())
                    StartElementQuest();
            } else if (card) {
                card->SetStage(GetCardLevelSlot());
            }
            // Leaving a stage game has no turn either. Clearing stageKind_ ends the game's own
            // drawing and updating.
            if (state_ == 4) {
                state_ = 2;
                stageKind_ = 0;
            }
            // The reset comes before the move so that the panel slides in from outside wherever it
            // stood.
            SendPanel("BookCardsPanel", "reset out");
            SendPanel("BookCardsPanel", "move to in");
        }
        levelReturn_ = levelReturnEffect_ = false;
        // FinishStageGame has already prepared the resources when the book comes from a stage
        // game.
        if (previousState_ != 4)
            PrepareCardResources();
        Card* card = CardAt(current);
        // While the card still trails the progress these panels are not called in here;
        // UpdateCardsState brings them in after a level return, once the card's text has come to
        // rest.
        if (card && card->GetStageIndex() >= GetLevelSlot()) {
            SendPanel("BookTopPanel", "reset out");
            SendPanel("BookTopPanel", "move to in");
            SendPanel("BookBottomPanel", "reset out");
            SendPanel("BookBottomPanel", "move to in");
        }
        break;
    }
    case 3: {
        // The script prepares the level before the forced drawing, so the page's picture shows the
        // level about to be played.
        CallLuaFunction("GameFieldPrepareLevel");
        RenderFieldPreview(true);
        const int card = extras ? extrasElement_ : current;
        if (activeTurns_ == 0 || extras) {
            leftCard_ = rightCard_ = card;
            leftBmkCard_ = rightBmkCard_ = std::min(card, 15);
        }
        // The field page's turn joins behind turns already running: with two active it takes
        // turner 2 and waits two paging intervals. When all turners are busy no turn is added, and
        // the running ones carry the book to state 3 as they end.
        const int r = std::min(activeTurns_, kTurners - 1);
        if (activeTurns_ > 0 && activeTurns_ >= kTurners)
            break;
        TurnRecord& record = turns_[static_cast<std::size_t>(r)];
        record.from = record.to = activeTurns_ == 0 || extras ? card : current;
        record.forward = true;
        record.bookmark = -1;
        record.delay = activeTurns_ == 0 || extras ? 0.0f : pagingInterval_ * static_cast<float>(activeTurns_);
        record.running = true;
        turningForward_ = true;
        AnimatedPage& turner = *turners_[static_cast<std::size_t>(r)];
        turner.SetPendingMessage(Message());
        turner.SetSideValue(0, record.from);
        turner.SetSideValue(1, record.to);
        turner.SetBookmark(-1, false);
        turner.PlayFirstHalf(record.delay, pagingDuration_);
        RenderTurningPage(r, true);
        activeTurns_ = r + 1;
        expectedTurnEnds_ += 1;
        break;
    }
    case 4:
        StartCardStage(current);
        // The stage game opens on the spot with no turning page, so both states are set together.
        state_ = targetState_ = 4;
        if (restoring && QuestFollowsStage())
            StartElementQuest();
        break;
    case 5:
        // The first entry turns to the finish card. When the state is already 5, as after
        // restoring a saved 5, there is no turn to wait for and the book goes straight on to state
        // 6.
        if (state_ != 5) {
            if (finish_) {
                finish_->FillTotals();
                finish_->Reset();
            }
            leftCard_ = rightCard_ = current;
            leftBmkCard_ = rightBmkCard_ = std::min(current, 15);
            TurnToCard(kFinishCard, false);
            PrepareCardResources();
        } else {
            // Set before the nested call so that it does not see state 5, and therefore fills and
            // resets the totals itself. The return keeps the rest of this call from running after
            // it.
            state_ = 6;
            SetState(6);
            return;
        }
        break;
    case 6:
        // From state 5 the totals are already filled and their text has been shown, so resetting
        // them would play it again.
        if (state_ != 5 && finish_) {
            finish_->FillTotals();
            finish_->Reset();
        }
        leftCard_ = rightCard_ = 15;
        leftBmkCard_ = rightBmkCard_ = 15;
        SendPanel("BookTopPanel", "move to in");
        SendPanel("BookCardsPanel", "move to in");
        SendPanel("BookBottomPanel", "move to in");
        state_ = targetState_ = 6;
        ::SetBookCard(kFinishCard);
        PrepareCardResources();
        break;
    case 7:
        if (state_ != 6) {
            // Back from a bonus level the extras page is shown at once; with state_ at 7 the turn
            // further down is skipped.
            if (state_ == 3)
                state_ = 7;
            SelectLastBonusLevels();
            SendPanel("BookCardsPanel", "reset out");
            SendPanel("BookTopPanel", "move to in");
            SendPanel("BookExtrasPanel", "move to in");
            SendPanel("BookBottomPanel", "move to in");
            // Checked only while the achievement stands at level 0. All 4 × 8 = 32 bonus levels
            // must be done, and missing game info counts as not done.
            if (extras && Achievements_GetLevel("Egg") == 0) {
                bool all = info != nullptr;
                for (int e = 0; all && e < 4; ++e)
                    for (int i = 0; all && i < 8; ++i)
                        all = info->IsBonusLevelDone(e, i);
                if (all)
                    FeedAchievement("Egg", 10);
            }
            // From a card or the quest page the whole page turns to the
            // extras, so that the left half leaves the page shown before.
            if (state_ != 7 && state_ != 0 && activeTurns_ == 0) {
                extrasElement_ = extrasLeftElement_ = extrasRightElement_ = 0;
                StartExtrasTurn();
            }
        } else {
            // The element goes back to 0 before StartExtrasTurn reads it as the page to turn to.
            extrasElement_ = extrasLeftElement_ = extrasRightElement_ = 0;
            SelectLastBonusLevels();
            if (::GetBookCard() == kFinishCard)
                state_ = 5;
            StartExtrasTurn();
            // The bottom panel leaves for the length of the turn; OnPageAnimationEnd calls it back
            // in together with the extras panel.
            SendPanel("BookCardsPanel", "move to out");
            SendPanel("BookBottomPanel", "move to out");
        }
        break;
    default:
        break;
    }
    // On first opening there is no earlier page to keep alive, so the target becomes the state
    // immediately.
    if (state_ == 0)
        state_ = targetState_;
}

// Returns false, with no plate queued, when the update is refused by a negative result.
// UpdateStageGame relies on this answer to choose which achievement to feed.
bool BookWidget::FeedAchievement(const std::string& name, int value)
{
    if (Achievements_Update(name, value) < 0)
        return false;
    // The plate goes on the book's own queue, never the field's.
    if (tasks_)
        QueueAchievementPlate(*tasks_, name);
    return true;
}

// Acts on the page now shown. It is also called by OnPageAnimationEnd when the quest page has
// landed, which is how one press on the cards leads through the turn and on to the quest.
void BookWidget::OnStart()
{
    if (BookRunMode() && state_ != 2 && state_ != 4)
        return;
    GameInfo* info = Info();
    const int current = GetCurrentCardIndex();
    const bool shownIsCurrent = ::GetBookCard() == current;
    // The state changes first, so the level is prepared and its page is turning before the script
    // starts the crossing to the field.
    auto toField = [this]() {
        SetState(3);
        CallLuaFunction("FromBookToMatch3");
    };
    switch (state_) {
    case 1:
        CallLuaFunction("FromBookToQuestCross");
        break;
    case 2:
        // The stage game starts only from its own card; from any other the press turns to the
        // current card instead.
        if (IsMinigame()) {
            if (shownIsCurrent)
                SetState(4);
            else
                TurnToCard(current, true);
        } else if (!IsQuest()) {
            // Level 64 closes the fourth element, so there is no further level to play.
            if (Level() == 64)
                return;
            tutorialLock_ = false;
            // No waiting is needed between the two steps: SetState(3) queues the field page behind
            // the turns started here.
            if (!shownIsCurrent)
                TurnToCard(current, false);
            toField();
        } else {
            tutorialLock_ = false;
            if (shownIsCurrent) {
                // SetState(1) calls the top and quest panels in, so the moves out must follow it
                // to have the last word. The quest itself is entered when the turn ends.
                SetState(1);
                for (const char* panel : {"BookTopPanel", "BookCardsPanel", "BookBottomPanel", "BookQuestPanel"})
                    SendPanel(panel, "move to out");
            } else {
                TurnToCard(current, true);
            }
        }
        break;
    case 6:
        CallLuaFunction("PushStartNewGameConfirm");
        break;
    case 7: {
        const int element = Element(extrasElement_);
        const int selected = selectedBonus_[static_cast<std::size_t>(element)];
        // Nothing selected for the element shown: nothing to play.
        if (selected < 0 || !info)
            return;
        tutorialLock_ = false;
        // Bonus levels run on through the elements, eight to each: choice 3 of element 2 is level
        // 19.
        info->SetLevel(selected + element * 8);
        toField();
        break;
    }
    default:
        break;
    }
}

// Sets up the game but does not begin it: the start message is held in pendingStart_ and Update
// sends it after the countdown. The panels move out first, then the game's own panel comes in.
void BookWidget::StartCardStage(int index)
{
    SendPanel("BookCardsPanel", "move to out");
    SendPanel("BookBottomPanel", "move to out");
    SendPanel("BookTopPanel", "move to out");
    Card* card = CardAt(index);
    if (!card) {
        stageKind_ = 0;
        return;
    }
    card->SetStage(4);
    stageKind_ = card->GetCurrentStageKind();
    // The game is looked for on stage 4 and, if that has none, on stage 5.
    if (stageKind_ == 0) {
        card->SetStage(5);
        stageKind_ = card->GetCurrentStageKind();
    }
    // Read back when the game ends, to tell the script which card was played.
    if (GameInfo* info = Info())
        info->SetLocalInt("LastPlayedCard", index);
    stageClock_ = 0.0f;
    stageEndDelay_ = 0.0f;
    const char* word = CardStage::GameWord(stageKind_);
    switch (stageKind_) {
    case CardStage::HIDDEN_OBJECT:
    case CardStage::RIDDLES:
        LoadHiddenObjectStage(index);
        hoScene_->SetPanel(ispyPanel_);
        SendPanel("BookIspyPanel", "move to in");
        break;
    case CardStage::MOSAIC: {
        // The mosaic is cut from the card's own picture, so the card must be drawn into the
        // texture before StartGame receives it.
        if (Render::device) {
            mosaicTexture_->BeginRender(Color(0xFF, 0x00, 0x00, 0xFF));
            card->Draw(IPoint(0, 0));
            mosaicTexture_->EndRender();
        }
        mosaic_->StartGame(mosaicTexture_.get(), index < 4);
        mosaic_->SetSliders(editorSettings_.GetLight(index), editorSettings_.GetDark(index));
        mosaic_->SetProgressReceiver(mosaicPanel_);
        SendPanel("BookMosaicPanel", "move to in");
        break;
    }
    case CardStage::SPOT_THE_DIFFERENCE:
        if (index > 0)
            if (Card* previous = CardAt(index - 1))
                previous->LastStage();
        stdScene_->Load(card->GetCurrentStageFileName());
        stdScene_->SetPanel(stdPanel_);
        StartLaminatingPage();
        // UpdateStageGame raises this to 1 over the laminating page's duration.
        laminatingFade_ = 0.0f;
        SendPanel("BookStdPanel", "move to in");
        break;
    default:
        break;
    }
    if (stageKind_ != 0) {
        // The script returns a waiting time, stored negated: an answer of 2 starts the countdown
        // at -2, and Update adds time until it passes zero.
        stageCountdown_ = -CallLuaOnInitMiniGame(MakeInitMiniGameMessage(stageKind_, index));
        pendingStart_ = Message("OnStartMiniGame", word, index);
    } else {
        // A damaged card with no game on either stage: its stage counts as
        // done at once, so the book goes on.
        LogError("BookWidget: card " + std::to_string(index) + " has no game on its stages 4 and 5; the stage counts as done");
        stageCountdown_ = 0.0f;
        pendingStart_ = Message();
    }
    // Invisible but finished means that no title has been started yet. UpdateStageGame reads that
    // pair as the cue to call FinishStageGame once the game is done.
    completeLetters_->visible = false;
    completeLetters_->finished = true;
    PrepareCardResources();
}

// An unknown kind, or none, counts as done, which is what lets a card without a game move on.
bool BookWidget::IsStageGameDone() const
{
    switch (stageKind_) {
    case CardStage::HIDDEN_OBJECT:
    case CardStage::RIDDLES:
        return hoScene_->IsFinished();
    case CardStage::MOSAIC:
        return mosaic_->IsFinished();
    case CardStage::SPOT_THE_DIFFERENCE:
        return stdScene_->IsFinished();
    default:
        return true;
    }
}

// The title is the card's own text, or "Complete" when that is missing, centred on the left card.
// Making it visible and unfinished moves UpdateStageGame from waiting for the game to running the
// title.
void BookWidget::StartStageCompleteTitle()
{
    completeLetters_->Clear();
    std::string text;
    if (Card* card = CardAt(GetCurrentCardIndex()))
        text = Core::resourceManager.GetText(card->GetLevelCompleteTextId()).ToString();
    completeLetters_->AddLine(text.empty() ? std::string("Complete") : text, completeLetters_->fontName);
    completeLetters_->SetPosition(LEFT_CARD_POS + IPoint(kCardWidth / 2, kCardHeight / 2));
    completeLetters_->SetupLetters();
    completeLetters_->visible = true;
    completeLetters_->finished = false;
}

// Runs when the game is solved and no title is up yet. It starts the title, settles the cards,
// plays the jingle and advances the progress; the book itself leaves state 4 later, when the title
// and the card's text have ended.
void BookWidget::FinishStageGame()
{
    // Taken before AdvanceProgress, so that every step here works on the card just played.
    const int current = GetCurrentCardIndex();
    StartStageCompleteTitle();
    if (Card* card = CardAt(current)) {
        card->SetStage(card->GetStageIndex());
        card->StopTextTimer();
        // The title list rests too: a game solved at once leaves titles unstruck.
        card->GetText().PutWordListAtRest();
    }
    // The next card is made ready at its first stage; card 15 is the last and has none after it.
    if (current < 15)
        if (Card* next = CardAt(current + 1))
            next->SetStage(0);
    jingleChannel_ = MM::Manager::Instance().PlaySample("MiniLevelComplete", false);
    jingleDuck_ = 0.0f;
    // Seconds during which the card's own update is held back, so the title is seen first. Spot
    // the difference waits 2 instead, and then for its page to turn back as well.
    stageEndDelay_ = 3.0f;
    if (IsHiddenObjectKind(stageKind_)) {
        // The card must let go of the target before it is released, or its morphers would go on
        // drawing from a picture that is gone.
        if (Card* card = CardAt(current))
            card->SetMutableMorphersTarget(nullptr);
        cardTarget_->Release();
    } else if (stageKind_ == CardStage::SPOT_THE_DIFFERENCE) {
        TurnBackLaminatingPage();
        stageEndDelay_ = 2.0f;
    }
    if (GameInfo* info = Info())
        info->AdvanceProgress();
    SendPanel("BookIspyPanel", "move to out");
    SendPanel("BookStdPanel", "move to out");
    SendPanel("BookMosaicPanel", "move to out");
    PrepareCardResources();
    stageCountdown_ = 0.0f;
    tutorialLock_ = false;
    levelReturn_ = levelReturnEffect_ = true;
    indicatorFade_ = 1.0f;
}

// Updates the running game, then the card under it, and, once the game is done, goes through
// finish, title and exit over several frames.
void BookWidget::UpdateStageGame(float dt)
{
    // Read before the title is updated, so a title ending in this frame still holds the laminating
    // page until the next.
    const bool lettersRunning = completeLetters_->visible && !completeLetters_->finished;
    switch (stageKind_) {
    case CardStage::HIDDEN_OBJECT:
    case CardStage::RIDDLES:
        hoScene_->Update(dt);
        // With a time limit the scene fades in over the card on the stage
        // clock, and back out once it is solved.
        if (Card* card = CardAt(::GetBookCard()); card && card->GetSimpleFadeInTime() > 0.0f) {
            const float limit = card->GetSimpleFadeInTime();
            // With a limit of 2 the clock climbs to 2 and stays there during play, then falls back
            // to 0 after the solution. DrawStageLeftPage divides it by the limit to get the
            // scene's alpha.
            stageClock_ += hoScene_->IsCompleted() ? -dt : dt;
            stageClock_ = std::clamp(stageClock_, 0.0f, limit);
        }
        break;
    case CardStage::MOSAIC:
        mosaic_->Update(dt);
        break;
    case CardStage::SPOT_THE_DIFFERENCE:
        stdScene_->Update(dt);
        if (laminatingFade_ < 1.0f) {
            // Without a page, or with no duration, the fade is complete at once and nothing is
            // divided by zero.
            const float time = laminatingPage_ ? laminatingPage_->GetDuration() : 0.0f;
            laminatingFade_ = time > 0.0f ? std::min(1.0f, laminatingFade_ + dt / time) : 1.0f;
        }
        // A step of zero freezes the page while the title runs or the end delay lasts, so it turns
        // back only afterwards.
        UpdateLaminatingPage(lettersRunning || stageEndDelay_ > 0.0f ? 0.0f : dt);
        break;
    default:
        break;
    }
    stageEndDelay_ = std::max(0.0f, stageEndDelay_ - dt);
    const bool laminatingTurns = stageKind_ == CardStage::SPOT_THE_DIFFERENCE && laminatingPage_ &&
                                 laminatingPage_->GetState() == LaminatingPage::Turning;
    if (stageEndDelay_ <= 0.0f && !laminatingTurns)
        if (Card* card = CardAt(::GetBookCard()))
            card->Update(dt);
    if (!IsStageGameDone())
        return;
    if (completeLetters_->visible) {
        completeLetters_->Update(dt);
        Card* card = CardAt(::GetBookCard());
        const bool idle = !card || card->IsTextIdle();
        // Leaving needs the title over, the card's text at rest and the target still at 4. The
        // last condition keeps the exit from running again once another state has been asked for.
        if (completeLetters_->finished && idle && targetState_ == 4) {
            completeLetters_->visible = false;
            const int element = ElementOfCard(GetCurrentCardIndex());
            if (ParticleEffect* effect = bookEffects_->AddEffect("book_indicator"))
                effect->SetPosition(FPoint(GetIndicatorPosition(element, 0) + IPoint(15, 15)));
            const bool lastCard = GetCurrentCardIndex() == 15 && ::GetBookCard() == 15;
            GameInfo* info = Info();
            if (!lastCard) {
                // The script hears of the end while the book is still in state 4; only then does
                // SetState(2) bring the cards back.
                CallLuaFunctionWithMessage("BookEvent",
                                           Message("OnEndMiniGame", info ? info->GetLocalIntOrDef("LastPlayedCard", 1) : 1));
                SetState(2);
                mosaicTexture_->Release();
                // The hint to click is shown only when no quest is due; its time and alpha start
                // from zero so that it fades in.
                if (!IsQuest()) {
                    clickToContinue_ = true;
                    hintTime_ = hintAlpha_ = 0.0f;
                }
            } else if (CallLuaOnFinishEndCard()) {
                SetState(5);
                if (info)
                    info->SetLocalBool("CountTotalTime", false);
                FeedAchievement("Savior", 1);
                for (const char* name : {"Air", "Fire", "Earth", "Water"}) {
                    // The loop stops at the first achievement that accepts the value, so one
                    // finished game feeds at most one of the four. Water comes last and is reached
                    // only when the other three have refused.
                    if (FeedAchievement(name, Level() / 16)) {
                        if (std::string(name) == "Water" && info)
                            info->SetLocalInt("NeedShowEndGameAchieve", 1);
                        break;
                    }
                }
            }
        }
        indicatorAlpha_ = std::max(0.0f, indicatorAlpha_ - dt);
    } else if (completeLetters_->finished) {
        FinishStageGame();
    }
}

// The card moves only when no page is turning. After a level the panels and the script's event
// wait until the card's text is idle, and each flag is cleared as it is served so that this
// happens once.
void BookWidget::UpdateCardsState(float dt)
{
    Card* card = CardAt(::GetBookCard());
    if (activeTurns_ == 0 && card)
        card->Update(dt);
    const bool idle = !card || card->IsTextIdle();
    if (levelReturn_ && idle) {
        SendPanel("BookBottomPanel", "move to in", 40);
        SendPanel("BookTopPanel", "move to in", 40);
        // Two seconds pass before the indicator lights up.
        indicatorFade_ = 2.0f;
        levelReturn_ = false;
    }
    if (levelReturnEffect_ && idle) {
        CallLuaFunctionWithMessage("BookEvent", Message("OnFromMatch3ToBookEnd"));
        levelReturnEffect_ = false;
    }
    // A countdown, then a flash: on crossing zero the alpha jumps to 1 and the effect appears at
    // the shown card's slot, and from the next frame the alpha fades out over one second.
    if (indicatorFade_ > 0.0f) {
        indicatorFade_ -= dt;
        if (indicatorFade_ <= 0.0f) {
            indicatorAlpha_ = 1.0f;
            const int shown = ::GetBookCard();
            if (ParticleEffect* effect = bookEffects_->AddEffect("book_indicator"))
                effect->SetPosition(
                    FPoint(GetIndicatorPosition(ElementOfCard(shown), std::clamp(GetCardLevelSlot(), 0, 4)) + IPoint(15, 15)));
        }
    } else {
        indicatorAlpha_ = std::clamp(indicatorAlpha_ - dt, 0.0f, 1.0f);
    }
}

// May run twice in a frame, for the page being left and the page being reached, so each case must
// touch only its own page's work.
void BookWidget::UpdateState(int state, float dt)
{
    switch (state) {
    case 1:
        RenderQuestPreview(false);
        break;
    case 2:
        UpdateCardsState(dt);
        break;
    case 3:
        RenderFieldPreview(false);
        break;
    case 4:
        UpdateStageGame(dt);
        break;
    case 5:
        if (finish_)
            finish_->Update(dt);
        // Moves on by itself once the finish text is shown and no page is turning; in the extras
        // it stays.
        if (activeTurns_ == 0 && finish_ && finish_->IsTextShown() && !InExtras())
            SetState(6);
        break;
    case 6:
        // In this state the player may be on the finish card or on an ordinary one, and only the
        // one shown is updated.
        if (::GetBookCard() == kFinishCard) {
            if (finish_)
                finish_->Update(dt);
        } else if (activeTurns_ == 0) {
            if (Card* card = CardAt(::GetBookCard()))
                card->Update(dt);
        }
        break;
    case 7:
        UpdateExtrasHover(dt);
        break;
    default:
        break;
    }
}

// Lowers the music while the jingle plays. At 1.35 per second the envelope is full after about
// 0.74 seconds, and it takes one second to fall back after the sample ends.
void BookWidget::UpdateJingle(float dt)
{
    if (jingleChannel_ < 0)
        return;
    MM::Manager& sound = MM::Manager::Instance();
    if (sound.IsSamplePlaying(jingleChannel_))
        jingleDuck_ = std::min(1.0f, jingleDuck_ + 1.35f * dt);
    else
        jingleDuck_ = std::max(0.0f, jingleDuck_ - dt);
    // Set before the channel is dropped, so the last pass, with the envelope at 0, returns the
    // music to full volume.
    sound.SetTrackVolume(DuckedMusicVolume(jingleDuck_));
    if (jingleDuck_ <= 0.0f)
        jingleChannel_ = -1;
}

void BookWidget::Update(float dt)
{
    if (musicRestart_ > 0.0f) {
        musicRestart_ -= dt;
        if (musicRestart_ <= 0.0f)
            MM::Manager::Instance().FadeInTrack("MainMenu", 2.0f, true);
    }
    if (tasks_)
        tasks_->Update(dt);
    UpdateFaerie(dt);
    if (layer_) {
        NameInnerLayerWidgets(*layer_, GetLayerName());
        layer_->Update(dt);
    }
    // The countdown runs only while the tutorial lock is on and a start message is waiting; an
    // empty publisher marks that there is none.
    if (tutorialLock_ && !pendingStart_.getPublisher().empty()) {
        stageCountdown_ += dt;
        if (stageCountdown_ > 0.0f) {
            // Copied and cleared before the script is called, so the start is sent once and a
            // message set during the call is not wiped.
            const Message start = pendingStart_;
            pendingStart_ = Message();
            stageCountdown_ = 1.0f;
            CallLuaFunctionWithMessage("BookEvent", start);
        }
    }
    // While the book goes back to the menu, the tasks, faerie and panels above still move but the
    // pages stand still. After half a second the message goes out, once.
    if (menuExit_) {
        menuExitTimer_ += dt;
        if (menuExitTimer_ > 0.5f) {
            menuExit_ = false;
            Core::messageManager.putMessage(Message("BookIconsHided"));
        }
        return;
    }
    UpdatePageTurns(dt);
    UpdateBookmarkHighlights(dt);
    for (auto& effect : bmkEffects_)
        if (effect) {
            effect->Update(dt);
            if (effect->finished)
                effect->Reset();
        }
    // During a turn both pages are in view, so both states are updated: in a turn from the cards
    // to the field the card page and the field picture each get their step.
    UpdateState(state_, dt);
    if (targetState_ != state_)
        UpdateState(targetState_, dt);
    if (!levelTitle_->IsFinished())
        levelTitle_->Update(dt);
    // The hint's alpha takes one second to rise and one to fall; hintTime_ advances only while the
    // book waits for the click.
    if (clickToContinue_) {
        hintTime_ += dt;
        hintAlpha_ += dt;
    } else {
        hintAlpha_ -= dt;
    }
    hintAlpha_ = std::clamp(hintAlpha_, 0.0f, 1.0f);
    intro_->Update(dt);
    UpdateJingle(dt);
    // While pages turn the book is drawn from its own picture.
    const bool turning = activeTurns_ > 0 || (laminatingPage_ && laminatingPage_->GetState() == LaminatingPage::Turning);
    if (turning)
        RenderBookIntoTarget(true);
}

// Each finished turn takes one off the count, and only the last completes the state change. With
// three cards leafed in a row, the first two calls end at the return below.
void BookWidget::OnPageAnimationEnd()
{
    expectedTurnEnds_ = std::max(0, expectedTurnEnds_ - 1);
    if (expectedTurnEnds_ > 0)
        return;
    if (BookRunMode() && state_ != 2 && state_ != 4) {
        state_ = 2;
        return;
    }
    state_ = targetState_;
    switch (targetState_) {
    case 3:
        levelTitle_->Build();
        state_ = targetState_ = 3;
        // A step of zero time brings the field page and its new title up to date in the same
        // frame, without moving any animation on.
        Update(0.0f);
        break;
    case 1:
        // state_ is now 1, so this takes the quest branch of OnStart.
        OnStart();
        break;
    case 5:
        if (finish_)
            finish_->Restart();
        break;
    case 7:
        SendPanel("BookBottomPanel", "move to in");
        SendPanel("BookExtrasPanel", "move to in");
        // Both halves now show the element turned to; until here the left and right could still
        // differ.
        extrasLeftElement_ = extrasRightElement_ = extrasElement_;
        break;
    default:
        break;
    }
}

// FinishStageGame calls this after setting the card's stage, and the faces must be drawn before
// the turn starts, since they are what is seen while it runs.
void BookWidget::TurnBackLaminatingPage()
{
    if (!laminatingPage_)
        return;
    // The faces are drawn again: the card under them has moved on.
    RenderLaminatingFaces(true);
    laminatingPage_->Start(true);
}
