// The book's messages, the developer keys and the mouse.

#include "game/book/BookWidget.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "MM/Manager.h"
#include "app/Input.h"
#include "app/LuaMessageCall.h"
#include "app/LuaRuntime.h"
#include "foundation/Log.h"
#include "foundation/Message.h"
#include "game/book/BookIntro.h"
#include "game/book/BookPosition.h"
#include "game/book/Card.h"
#include "game/book/CardStage.h"
#include "game/book/LaminatingPage.h"
#include "game/book/LevelStartTitle.h"
#include "game/book/TitleAnimatedPage.h"
#include "game/book/TrackVolumeController.h"
#include "game/faerie/Faerie.h"
#include "game/faerie/MyFaerieWidget.h"
#include "game/field/tasks/GameTaskQueue.h"
#include "game/cardgames/HoScene.h"
#include "game/cardgames/MosaicGrid.h"
#include "game/cardgames/StdScene.h"
#include "game/quest/screen/QuestWidget.h"
#include "game/state/AchievementItem.h"
#include "game/state/AchievementList.h"
#include "game/state/Achievements.h"
#include "game/state/GameInfo.h"
#include "game/widgets/ChildrenListWidget.h"
#include "game/widgets/TransitionHooks.h"
#include "gui/ControllerManager.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/MessageManagerImpl.h"
#include "particles/effects/EffectsContainer.h"

namespace {

// Turns messages, developer keys and mouse events into changes of the book's state. Named messages
// go through one chain of comparisons, which switches states, moves panels, starts turns or passes
// work to the tasks, the intro and the stage games. Developer keys arrive as a message too, and
// can solve a stage or move the saved progress a step either way. A left press is offered in turn
// to the hint, the tasks, the faerie and the panels, and the first to take it ends the matter;
// what remains goes to the extras list, the stage or the bookmarks. tutorialLock_ keeps the mouse
// from the panels, and activeTurns_ blocks choices while pages move.
GameInfo* Info() { return dynamic_cast<GameInfo*>(IGameInfo::Instance()); }

// Asks the saved game, not state_, so it can be true while the book is in a state other than 7.
bool InExtras()
{
    GameInfo* info = Info();
    return info && info->IsExtras();
}

// The quest screen may hold the faerie paused while the book is under it.
bool FaerieFree() { return !questHoldsFaeriePaused; }

// Does nothing when no faerie of that element exists. Position and visibility are set before the
// animation is added.
void ShowFaerieForDeveloper(const char* element, const char* animation)
{
    Faerie* faerie = Faerie::Find(element);
    if (!faerie)
        return;
    faerie->SetPosition(400.0f, 300.0f);
    faerie->ShowFaerie(true, false);
    faerie->AddAnimAction(animation, 1.0f, 1);
}

}  // namespace

// Has to run before the book is drawn or gets intro messages, because intro_ is used there without
// a null test.
void BookWidget::BuildStateParts()
{
    intro_ = std::make_unique<BookIntro>();
    bookEffects_ = std::make_unique<EffectsContainer>();
}

// The publisher names the command and the data carries its argument, such as a panel's name or
// "press". The result is true for a command known here, even when its conditions kept it from
// doing anything.
bool BookWidget::AcceptStateMessage(const Message& message)
{
    const std::string& what = message.getPublisher();
    const std::string& data = message.getData();
    GameInfo* info = Info();
    if (what == "KeyPress") {
        int key = 0;
        const char* end = data.data() + data.size();
        // The whole text must be a number: "97" is the key 'a', while "97x" and an empty text are
        // refused by the tests on parsed.
        const auto parsed = std::from_chars(data.data(), end, key);
        if (info && info->IsDeveloperMode() && parsed.ec == std::errc() && parsed.ptr == end)
            OnDeveloperKey(key);
    } else if (what == "StartTask") {
        tasks_->AcceptMessage(Message("Start"));
    } else if (what == "StartClickToContinue") {
        // The hint is not offered during a quest. Its time starts from zero because OnLeftDown
        // measures the wait for a click by it.
        if (!(info && info->IsQuest())) {
            clickToContinue_ = true;
            hintTime_ = hintAlpha_ = 0.0f;
        }
    } else if (what == "StartFinishState") {
    } else if (what == "DebugSetLevelAndRun") {
        tutorialLock_ = false;
        if (info)
            info->SetLevel(message.getIntegerParam());
        SetState(0);
        PrepareCardResources();
        SendPanel("BookCardsPanel", "reset out");
        SendPanel("BookBottomPanel", "move to in");
        SendPanel("BookQuestPanel", "reset out");
        SendPanel("BookQuestPanel", "move to out");
        SendPanel("BookTopPanel", "reset out");
        // Making both states equal puts the book at rest at once, so DrawBook shows one state on
        // both pages and the keys that need a resting book work.
        state_ = targetState_;
    } else if (what == "reset out" || what == "move to in" || what == "reset in" || what == "move to out") {
        if (layer_)
            if (GUI::Widget* widget = layer_->getWidget(data))
                widget->AcceptMessage(Message(what, message.getIntegerParam()));
    } else if (what == "LockForTutorial") {
        if (layer_) {
            // The mouse is moved away and the layer updated before the lock is set. Afterwards
            // MouseMove no longer reaches the layer, and a button under the mouse would stay
            // highlighted for the whole tutorial.
            layer_->MouseMove(IPoint(-1, -1));
            layer_->Update(0.001f);
        }
        tutorialLock_ = true;
    } else if (what == "UnlockForTutorial") {
        tutorialLock_ = false;
    } else if (what == "InitState") {
        SetState(0);
    } else if (what == "InitStateCards") {
        SetState(InExtras() ? 7 : 2);
        // A step of zero runs the update once without letting any time pass, so the new state has
        // been through Update before the next frame.
        Update(0.0f);
    } else if (what == "StartPauseTrack") {
        musicRestart_ = InExtras() ? 0.5f : 5.0f;
    } else if (what == "InitStateQuest") {
        SetState(1);
        Update(0.0f);
    } else if (what == "Menu" && data == "press") {
        menuExit_ = true;
        menuExitTimer_ = 0.0f;
        MM::Manager::Instance().FadeOutAllSample(0.8f);
        // The script call is skipped while the quest screen holds the faerie paused; the rest of
        // the way to the menu goes ahead.
        if (!questHoldsFaeriePaused)
            CallLuaFunction("OnClickStartButton");
        // The main menu may not be loaded, so the layer and the widget are both tested before its
        // task is stopped.
        if (Core::gui.IsLayerLoaded("MainMenu"))
            if (Layer* menu = Core::gui.getLayer("MainMenu"))
                if (GUI::Widget* widget = menu->getWidget("MainMenuWidget"))
                    widget->AcceptMessage(Message("StopTask"));
        tasks_->AcceptMessage(Message("Stop"));
    } else if (what == "TitlePageForward") {
        RenderTitlePages();
        titlePage_->StartForward();
        tasks_->AcceptMessage(Message("Stop"));
    } else if (what == "OnCrossToBook") {
        tasks_->AcceptMessage(Message("Stop"));
    } else if (what == "TitlePageBackward") {
        RenderTitlePages();
        titlePage_->StartBackward();
    } else if (what == "Start" && data == "press") {
        if (!questHoldsFaeriePaused)
            CallLuaFunction("OnClickStartButton");
        OnStart();
        intro_->Stop();
    } else if (what == "IntroNextScene") {
        intro_->Skip();
    } else if (what == "Extras" && data == "press") {
        if (info)
            info->SetExtras(true);
        SetState(7);
    } else if (what == "InitIntro") {
        intro_->Start();
        SendPanel("BookQuestPanel", "reset out");
        SendPanel("BookTopPanel", "reset out");
        SendPanel("BookExtrasPanel", "reset out");
    } else if (what == "StopIntro") {
        intro_->Stop();
    } else if (what == "UpdateCard") {
        Card* card = CardAt(GetCurrentCardIndex());
        // Acts when the stage shown on the card differs from the level's slot. A repeated message
        // that finds them equal plays no sound and starts no fade.
        if (!InExtras() && card && card->GetStageIndex() != GetLevelSlot()) {
            card->NextStage();
            levelReturn_ = levelReturnEffect_ = true;
            indicatorFade_ = 1.0f;
            MM::Manager::Instance().PlaySample("AddNewLayer", false);
            Core::kernel.addController(std::make_unique<TrackVolumeController>(0.5f, 0.8f, 5.5f, 0.8f));
            SendPanel("BookCardsPanel", "reset in");
            LoadHiddenObjectStage(GetCurrentCardIndex());
            PrepareCardResources();
        }
    } else if (what == "PageAnimationEnd") {
        OnPageAnimationEnd();
    } else if (what == "StopTask") {
        tasks_->AcceptMessage(Message("ClearQueue"));
        tasks_->AcceptMessage(Message("HideTask"));
    } else if (what == "StartMatch3") {
        CallLuaFunction("GameFieldStartLevel");
        CallLuaFunction("FromBookToMatch3Cross");
    } else if (what == "LevelChanged") {
        // Both states are set to 2 first, so SetState starts from a book at rest on the cards. The
        // state and card are also stored, for a later reading of the saved game.
        state_ = targetState_ = 2;
        if (info) {
            info->SetLocalInt("BookState", 2);
            ::SetBookCard(*info, GetCurrentCardIndex());
        }
        SetState(2);
    } else if (what == "HintMosaic" && data == "press") {
        mosaic_->ShowHint();
    } else if (what == "HintStd" && data == "press") {
        stdScene_->ShowHint();
    } else if (what == "HintIspy" && data == "press") {
        hoScene_->ShowHint();
    } else if (what == "Pushed") {
        Update(0.0f);
    } else {
        // The mosaic gets a look at an unknown message, but the result stays false whatever it
        // does, so the caller still sees the message as not handled.
        mosaic_->AcceptMessage(message);
        return false;
    }
    return true;
}

// The caller has already checked for developer mode. Digits and 'f' are passed to the script as a
// one-character text, so code 53 arrives as "5". Keys that reload scripts, change progress or
// touch the music need atRest, so they do nothing during a change of state.
void BookWidget::OnDeveloperKey(int key)
{
    const bool atRest = state_ == targetState_;
    MM::Manager& sound = MM::Manager::Instance();
    if (key >= '0' && key <= '9') {
        CallLuaFunctionWithMessage("BookKeyPress", Message(std::string(1, static_cast<char>(key))));
        return;
    }
    switch (key) {
    case 'a':
        ShowFaerieForDeveloper("fire", "FireBook1_2");
        break;
    case 's':
        ShowFaerieForDeveloper("earth", "EarthBook1_2");
        break;
    case 'q':
        ShowFaerieForDeveloper("water", "QBWater4_2");
        break;
    case 'i':
        for (const char* panel : {"BookIspyPanel", "BookMosaicPanel", "BookStdPanel"})
            if (layer_)
                if (GUI::Widget* widget = layer_->getWidget(panel))
                    widget->AcceptMessage(Message("HotFillButton"));
        break;
    case 'f':
    case 'F':
        CallLuaFunctionWithMessage("BookKeyPress", Message(std::string(1, static_cast<char>(key))));
        break;
    case 'l':
        // Solving makes sense with a stage open, which is state 4; stageKind_ then tells which of
        // the three games holds it.
        if (state_ != 4)
            break;
        if (stageKind_ == CardStage::MOSAIC)
            mosaic_->Solve();
        else if (stageKind_ == CardStage::HIDDEN_OBJECT || stageKind_ == CardStage::RIDDLES)
            hoScene_->Complete();
        else if (stageKind_ == CardStage::SPOT_THE_DIFFERENCE)
            stdScene_->Complete();
        break;
    case 'k':
        if (atRest)
            for (const char* file : {"faerieBookLogic.lua", "faerieJobs.lua", "Book.lua"})
                Lua_RunFile(file);
        break;
    case '+':
        if (atRest)
            CompleteStepForDeveloper();
        break;
    case '-':
        if (atRest)
            StepBackForDeveloper();
        break;
    case 'o':
        if (atRest)
            sound.ChangeTrack(state_ == 4 ? "MiniGame" : "MainMenu", 1.0f);
        break;
    case 'p':
        if (atRest)
            sound.Fade(0.0f, 1.0f);
        break;
    case 'n':
        if (atRest)
            RaiseAchievementUnderMouse();
        break;
    default:
        break;
    }
}

void BookWidget::RaiseAchievementUnderMouse()
{
    const std::vector<std::string> names = AchievementList::GetDisplayOrder();
    if (names.empty() || !tasks_)
        return;
    const IPoint mouse = Core::Input::GetMousePos();
    const int count = static_cast<int>(names.size());
    // The same arithmetic as in DrawDeveloperLines, which shows the choice on screen. If one
    // changes alone, the line names a different achievement from the one raised.
    const int index = std::clamp(count * mouse.x / 800, 0, count - 1);
    const int level = std::clamp(mouse.y / 150, 1, 3);
    const std::string& name = names[static_cast<std::size_t>(index)];
    AchievementItem* item = Achievements_Find(name);
    if (!item)
        return;
    const int threshold = item->GetThreshold(level);
    // The counter is set directly, past the rule that holds counters back
    // below an item's book level.
    const bool gate = AchievementItem::IsLevelGateOn();
    // The old setting is kept in gate and put back right after the update, so normal play goes on
    // under the rule it had before.
    AchievementItem::SetLevelGate(false);
    // One above the threshold is enough to pass it: 50 gives 51. A negative threshold counts as 0,
    // so the counter becomes 1.
    Achievements_Update(name, std::max(threshold, 0) + 1);
    AchievementItem::SetLevelGate(gate);
    QueueAchievementPlate(*tasks_, name);
}

void BookWidget::CompleteStepForDeveloper()
{
    GameInfo* info = Info();
    if (!info)
        return;
    if (MyFaerieWidget* faerie = MyFaerieWidget::GetRegistered())
        faerie->AcceptMessage(Message("Reset"));
    info->SetLocalBool("QuestSaved", false);
    info->SetLocalBool("GameSaved", false);
    tutorialLock_ = false;
    // The card and the quest state are noted before AdvanceProgress and the later writes to state_
    // change them; both are needed below to choose between a new card and a new stage.
    const int before = GetCurrentCardIndex();
    const bool fromQuest = state_ == 1;
    // This stores the level just completed, so it has to come before AdvanceProgress.
    // StepBackForDeveloper stores its level after the step.
    info->SetLocalInt("complete_level", info->GetLevel());
    info->AdvanceProgress();
    const int current = GetCurrentCardIndex();
    // The end needs all four conditions together: the player and the open page on card 15, level
    // 64, and no minigame. It then shows state 5, saves and returns, skipping the stage and panel
    // work below.
    const bool gameEnded = current == 15 && ::GetBookCard() == 15 && info->GetLevel() == 64 && !info->IsMinigame();
    if (gameEnded) {
        CallLuaFunctionWithMessage("BookEvent", Message("OnEndMiniGame", info->GetLocalIntOrDef("LastPlayedCard", 1)));
        SetState(5);
        info->SetLocalBool("CountTotalTime", false);
        FeedAchievement("Savior", info->GetLevel() - 63);
        info->Save();
        return;
    }
    // Levels 16, 32 and 48 are such borders between elements; 64 is left out by the last test.
    if (info->IsMinigame() && info->GetLevel() % 16 == 0 && info->GetLevel() < 64)
        StartElementQuest();
    state_ = targetState_ = 2;
    ::SetBookCard(*info, current);
    CallLuaFunction("BookHideAllPanels");
    // The panel is first put outside and later told to move in, so it slides in again even if it
    // was already on screen.
    SendPanel("BookCardsPanel", "reset out");
    SendPanel("BookTopPanel", "move to in");
    info->SetLocalInt("BookState", 2);
    // A new card is handled by SetState(0). On the same card just the stage changes: back to the
    // first after a quest, otherwise to the next, or to the last when the slot is 4 and no
    // minigame is due.
    if (current != before) {
        SetState(0);
    } else if (Card* card = CardAt(current)) {
        if (fromQuest)
            card->SetStage(0);
        else if (GetCardLevelSlot() != 4 || info->IsMinigame())
            card->NextStage();
        else
            card->LastStage();
        LoadHiddenObjectStage(current);
    }
    MM::Manager::Instance().PlaySample("AddNewLayer", false);
    Core::kernel.addController(std::make_unique<TrackVolumeController>(0.5f, 0.8f, 5.5f, 0.8f));
    SendPanel("BookCardsPanel", "move to in");
    SendPanel("BookBottomPanel", "move to in");
    PrepareCardResources();
    // Saved last, so that the progress and all the local values written above go into the same
    // save.
    info->Save();
}

void BookWidget::StepBackForDeveloper()
{
    GameInfo* info = Info();
    if (!info)
        return;
    if (MyFaerieWidget* faerie = MyFaerieWidget::GetRegistered())
        faerie->AcceptMessage(Message("Reset"));
    info->SetLocalBool("GameSaved", false);
    info->SetLocalBool("QuestSaved", false);
    tutorialLock_ = false;
    // The step is taken before any level is read, so the quest test and complete_level below both
    // see the level after going back.
    StepBackOneCard(*info);
    if (info->IsMinigame() && info->GetLevel() % 16 == 0 && info->GetLevel() < 64)
        StartElementQuest();
    info->SetLocalInt("complete_level", info->GetLevel());
    state_ = targetState_ = 0;
    ::SetBookCard(*info, GetCurrentCardIndex());
    CallLuaFunction("BookHideAllPanels");
    SendPanel("BookCardsPanel", "reset out");
    SendPanel("BookTopPanel", "move to in");
    // The saved state is 1, the quest page, just for level 0 in a quest when the mode is not
    // "book"; all other cases are stored as 2.
    const bool questPage = info->GetLevel() == 0 && info->IsQuest() && info->GetMode() != "book";
    info->SetLocalInt("BookState", questPage ? 1 : 2);
    SetState(0);
    PrepareCardResources();
    info->Save();
}

// --- the mouse ---

void BookWidget::OnLeftDown(const IPoint& p)
{
    if (clickToContinue_) {
        // While an unpaused faerie is showing, a click in the first 3 units of hintTime_ is
        // swallowed, so that her talk is not cut off by accident. Without her the first click
        // counts.
        if (IsFaerieShowing() && !IsFaeriePaused() && hintTime_ < 3.0f)
            return;
        Faerie::HideAllHints();
        clickToContinue_ = false;
        TurnToCard(GetCurrentCardIndex(), false);
        return;
    }
    // The order settles who gets a click where things overlap: tasks before the faerie, the faerie
    // before the panels, and the panels before the book itself.
    if (tasks_ && tasks_->MouseClick(p))
        return;
    if (FaerieFree() && FaerieMouseDown(p))
        return;
    if (layer_)
        NameInnerLayerWidgets(*layer_, GetLayerName());
    if (layer_ && !tutorialLock_ && layer_->MouseDown(p))
        return;
    if (state_ == 1)
        return;
    GameInfo* info = Info();
    if (state_ == 7) {
        if (activeTurns_ == 0)
            for (int i = 0; i < 8; ++i)
                if (HitExtrasItem(i) && info && info->HasBonusLevelFlag(Element(extrasElement_), i)) {
                    SelectBonusLevel(Element(extrasElement_), i);
                    break;
                }
        return;
    }
    const int shown = ::GetBookCard();
    if (ShowsCardText() && shown != kFinishCard)
        if (Card* card = CardAt(shown))
            card->TextMouseMove(p - RIGHT_TEXT_POS);
    // Clicks wait while the scripts introduce the stage.
    const bool waiting = tutorialLock_ && stageCountdown_ < 0.0f;
    // A click that comes while waiting reaches neither the stage nor the bookmarks, since the last
    // test leaves out state 4.
    if (state_ == 4 && !waiting) {
        switch (stageKind_) {
        case CardStage::HIDDEN_OBJECT:
        case CardStage::RIDDLES:
            hoScene_->Click(FPoint(p - LEFT_CARD_POS));
            return;
        case CardStage::MOSAIC:
            mosaic_->Click(p - LEFT_CARD_POS);
            return;
        case CardStage::SPOT_THE_DIFFERENCE:
            // Clicks on this stage count once the laminating page lies idle; during its turn they
            // are dropped.
            if (laminatingPage_ && laminatingPage_->GetState() == LaminatingPage::Idle) {
                stdScene_->Click(p - GetLayerOffset());
                return;
            }
            break;
        default:
            break;
        }
    }
    if (state_ != 4)
        ClickBookmark(p);
}

void BookWidget::OnRightDown(const IPoint& p)
{
    // Turns the mosaic's piece under the same waiting rule as the left button, so the scripts'
    // introduction can't be disturbed by either.
    if (state_ != 1 && state_ == 4 && stageKind_ == CardStage::MOSAIC && !(tutorialLock_ && stageCountdown_ < 0.0f))
        mosaic_->Turn();
    (void)p;
}

void BookWidget::OnRightUp(const IPoint& p) { (void)p; }

// Unlike a press, a release goes to everyone, so whoever took the press also learns of its end.
void BookWidget::OnLeftUp(const IPoint& p)
{
    if (tasks_)
        tasks_->MouseUp(p);
    if (FaerieFree())
        FaerieMouseUp(p);
    if (layer_ && !tutorialLock_)
        layer_->MouseUp(p);
}

// The faerie, the tasks and the panels each get the move, with no one able to stop it for the
// others. After that a stage takes it, or the bookmarks are tested on a resting book.
void BookWidget::MouseMove(const IPoint& p)
{
    if (FaerieFree())
        FaerieMouseMove(p);
    if (tasks_)
        tasks_->MouseMove(p);
    if (layer_ && !tutorialLock_)
        layer_->MouseMove(p);
    if (state_ == 1)
        return;
    if (state_ == 7) {
        // The hover alphas follow the mouse in UpdateExtrasHover.
        return;
    }
    if (state_ == 4 && stageKind_ == CardStage::MOSAIC) {
        mosaic_->MouseMove(p - LEFT_CARD_POS);
        return;
    }
    if (state_ == 4 && stageKind_ == CardStage::SPOT_THE_DIFFERENCE && laminatingPage_ &&
        laminatingPage_->GetState() == LaminatingPage::Idle) {
        stdScene_->MouseMove(p - GetLayerOffset());
        return;
    }
    const bool rest = (state_ == 2 || state_ == 6) && (targetState_ == 2 || targetState_ == 6);
    if (rest && activeTurns_ == 0) {
        const int hovered = HoverBookmark(p) ? 1 : -1;
        // The sound plays on entering a bookmark from outside. Sliding straight from one to
        // another keeps the value at 1 and stays silent.
        if (hovered >= 0 && hoveredBookmark_ < 0)
            MM::Manager::Instance().PlaySample("MouseOnBook", false);
        hoveredBookmark_ = hovered;
    }
}

bool BookWidget::HoverBookmark(const IPoint& p) const
{
    const IPoint local = p - GetLayerOffset();
    const int shown = std::min(::GetBookCard(), 15);
    const int shownElement = ElementOfCard(::GetBookCard());
    const int currentElement = ElementOfCard(GetCurrentCardIndex());
    for (int i = 0; i < 4; ++i) {
        // The shown element's own left bookmark counts once its first card is behind. Card 6 gives
        // a limit of 1 + 1 = 2, so bookmarks 0 and 1 respond; card 4 gives 1, so just bookmark 0
        // does.
        const int leftLimit = shownElement + (shown % 4 != 0 && ::GetBookCard() != kFinishCard ? 1 : 0);
        if (leftBmkPolys_[static_cast<std::size_t>(i)].Contains(local) && i < leftLimit)
            return true;
        if (rightBmkPolys_[static_cast<std::size_t>(i)].Contains(local) && i > shownElement && i <= currentElement)
            return true;
    }
    return false;
}

// Does nothing while pages turn or in the extras. A bookmark leads to its element's first card, 4
// * i: from card 6, left bookmark 1 goes to card 4, and right bookmark 2 goes to card 8 if the
// player has reached element 2.
void BookWidget::ClickBookmark(const IPoint& p)
{
    if (activeTurns_ > 0 || InExtras())
        return;
    const IPoint local = p - GetLayerOffset();
    const int bookCard = ::GetBookCard();
    const int shownElement = ElementOfCard(bookCard);
    const int currentElement = ElementOfCard(GetCurrentCardIndex());
    for (int i = 0; i < 4; ++i) {
        // The left bookmarks lead back, the right ones forward up to the player's element.
        const int leftLimit = shownElement + (bookCard % 4 != 0 ? 1 : 0);
        if (leftBmkPolys_[static_cast<std::size_t>(i)].Contains(local) && i < leftLimit) {
            TurnToCard(4 * i, false);
            return;
        }
        if (rightBmkPolys_[static_cast<std::size_t>(i)].Contains(local) && i > shownElement && i <= currentElement) {
            TurnToCard(4 * i, false);
            return;
        }
    }
}
