// The main menu's messages and its flow into the book and back.

#include "game/frontend/MainMenu.h"

#include "app/LuaMessageCall.h"
#include "foundation/Log.h"
#include "foundation/TextConversion.h"
#include "game/book/BookWidget.h"
#include "game/book/TitleAnimatedPage.h"
#include "game/field/tasks/GameTask.h"
#include "game/field/tasks/GameTaskQueue.h"
#include "game/state/Achievements.h"
#include "game/state/GameInfo.h"
#include "game/state/IGameInfo.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/MessageManagerImpl.h"
#include "gui/ScreenImpl.h"
#include "MM/Manager.h"
#include "particles/ParticleEffect.h"
#include "render/ResourceManagerImpl.h"

namespace {

GameInfo* Info() { return dynamic_cast<GameInfo*>(IGameInfo::Instance()); }

// Without a profile there is no intro to show, nor a flag to set.
bool IntroDue()
{
    // All three must hold: a GameInfo, an active profile, and an intro not yet marked as shown.
    // The result is kept in introPending_, since StartMenu marks the intro long before it ends.
    GameInfo* info = Info();
    return info && info->HasActiveProfile() && !info->IsIntroShown();
}

// Changes the alpha alone and keeps the widget's colour; a null widget is skipped, so callers need
// not check their pointers.
void SetAlpha(GUI::Widget* widget, std::uint8_t alpha)
{
    if (!widget)
        return;
    Color c = widget->GetColor();
    c.a = alpha;
    widget->setColor(c);
}

void Hide(GUI::Widget* widget)
{
    if (widget)
        widget->setVisible(false);
}

void ChangeMusic(float seconds) { MM::Manager::Instance().ChangeTrack("MainMenu", seconds); }

}  // namespace

// Dispatches on the publisher name, and the first match ends the chain; an unknown name does
// nothing. Several branches send further messages to the menu itself instead of repeating what
// another branch does.
void MainMenu::AcceptMessage(const Message& message)
{
    const std::string name = message.getPublisher();
    if (name == "DebugLua") {
        // The data is read and dropped.
    } else if (name == "StopTask") {
        TaskQueue().AcceptMessage(Message("ClearQueue"));
    } else if (name == "InitForMatch3") {
        // Brings the menu straight to its resting state with no intro: book open and shown, title
        // pages hidden, buttons live. The handler of "Init" clears bookShown_ and works out
        // introPending_ again, so the order of the steps around that message matters.
        SendSelf("StopTask");
        LeaveFirstRun();
        ambientSounds_.StartAll();
        SendSelf("WizardHideText");
        SetAlpha(profileButton_, 255);
        Hide(closedBookButton_);
        introPending_ = false;
        SendSelf("Init");
        interfaceShown_ = true;
        bookShown_ = true;
        book_->SetOpen();
        book_->SetPagesShown(false);
        SetPageMesh("InsidePagesMat");
        ReleaseTitlePageTargets();
        ShowButtons(true);
        SetButtonsStatic(false);
        ChangeMusic(2.0f);
    } else if (name == "AddAchieveMKG") {
        // The plate waits on the menu's queue until the queue is started.
        if (Achievements_Update("Korvane", 1) >= 1)
            QueueAchieve("Korvane", false);
    } else if (name == "StartTaskContriller") {
        TaskQueue().AcceptMessage(Message("Start"));
    } else if (name == "Init") {
        InitForLayer();
    } else if (name == "WizardResetTimer" || name == "WizardClearStack" || name == "WizardHideText" ||
               name == "SoundIntro") {
        SendToWizard(message);
    } else if (name == "WizardShowText") {
        SendToWizard(message);
        SendSelf("WizardResetTimer");
    } else if (name == "ResetIntro") {
        // Asks the profile again, because the answer may differ from the one kept when the layer
        // was set up.
        introPending_ = IntroDue();
        LeaveFirstRun();
        SendSelf("WizardHideText");
    } else if (name == "Show") {
        // The first plane answers "Show" by restarting its iris and making a new candle; the later
        // "Start" from StartMenu restarts the iris alone.
        if (GUI::Widget* plane = FirstPlane())
            plane->AcceptMessage(message);
        SendSelf("WizardHideText");
    } else if (name == "Start") {
        StartMenu();
    } else if (name == "Closed book press") {
        OnClosedBookPress();
    } else if (name == "StopFonSounds" || name == "FromMainMenuToBook") {
        ambientSounds_.StopAll();
    } else if (name == "StartBookFlyIn") {
        StartBookFlyIn();
    } else if (name == "FirstTimeInMainMenu") {
        // Only remembered: nothing in the menu fades the jingle.
        startJingleChannel_ = PlaySample("StartMainMenu", false);
    } else if (name == "ResetMainMenu") {
        ambientSounds_.StartAll();
        SendSelf("WizardHideText");
        // Only a pending intro is wound up here. Otherwise this message just restarts the sounds
        // and hides the wizard's text.
        if (introPending_) {
            dimState_ = 10;
            introPending_ = false;
            interfaceShown_ = true;
            bookShown_ = false;
            ShowButtons(true);
            SetButtonsStatic(false);
            SetAlpha(profileButton_, 255);
            Hide(closedBookButton_);
        }
    } else if (name == "StartBookFlyOut") {
        StartBookFlyOut();
    } else if (name == "StartGame") {
        SendSelf("WizardHideText");
        Core::messageManager.putMessage(Message("Start"));
        ChangeMusic(0.5f);
    } else if (name == "OnStartPress") {
        TaskQueue().AcceptMessage(Message("HideTask"));
    } else if (name == "StopStarting" || name == "ShowingFaerie") {
        // Nothing to do.
    } else if (name == "UpdateBackground") {
        // Runs an ordinary update on request, with the time step carried in the message's
        // variables.
        Update(message.getVariables().getFloat("dt"));
    } else if (name == "HideInterface") {
        interfaceFadeSpeed_ = -0.5f;
    } else if (name == "ShowInterface") {
        // A missing layer only skips the push; the interface fade is set going all the same.
        if (Layer* layer = Core::gui.getLayer("FaerieBlockFade"))
            Core::screen.pushLayer(layer);
        interfaceFadeSpeed_ = 1.5f;
    } else if (name == "KeyPress") {
        GameInfo* info = Info();
        // The data is the key as decimal text, "98" for 'b' or "-115" for F4.
        if (info && info->IsDeveloperMode())
            HandleKey(ParseInt(message.getData()));
    }
}

// The layer's widgets are looked up before the first-run setup and the hiding below. The book
// stays hidden until StartMenu turns it on.
void MainMenu::InitForLayer()
{
    SendSelf("WizardHideText");
    FindLayerWidgets();
    introPending_ = IntroDue();
    if (introPending_)
        EnterFirstRun();
    bookShown_ = false;
    GameInfo* info = Info();
    // The flag defaults to true, so the promotion is hidden only where it is stored as false;
    // without a GameInfo it is left alone.
    if (info && !info->GetGlobalBoolOrDef("advertisement", true)) {
        Hide(crossPromotionButton_);
        Hide(crossPromotionBackground_);
    }
}

// Opens the iris, shows the book and either begins the intro or hides the closed book's button.
// The ambient sounds start in both cases.
void MainMenu::StartMenu()
{
    SendSelf("WizardHideText");
    if (GUI::Widget* plane = FirstPlane())
        plane->AcceptMessage(Message("Start"));
    bookShown_ = true;
    introPending_ = IntroDue();
    PlaySample("MainMenuStart", false);
    if (introPending_) {
        // Info() needs no check here: introPending_ is true only if IntroDue() has just found a
        // GameInfo. The intro is marked when it begins, so from now on introPending_, and not the
        // profile, tells the other handlers that it is running.
        Info()->IntroSetShown();
        SendToWizard(Message("StartIntro"));
        SendToTextWidget(Message("Start Scene", "room"));
        dimTime_ = 0.0f;
        dimState_ = 0;
        SetPageMesh("InsidePagesClosed");
    } else {
        Hide(closedBookButton_);
    }
    ambientSounds_.StartAll();
}

void MainMenu::OnClosedBookPress()
{
    SendSelf("WizardHideText");
    SendToTextWidget(Message("FadeSound"));
    Hide(closedBookButton_);
    // State 10, which the handlers that wind up the intro set, is final here; from any other state
    // the press moves on to 3.
    if (dimState_ != 10)
        dimState_ = 3;
    SendToTextWidget(Message("Clear"));
}

// Sets the book flying towards the camera. The pages are switched on before the flight begins, the
// book's picture is rendered at once, and the buttons are made static for the flight.
void MainMenu::StartBookFlyIn()
{
    ambientSounds_.StopAll();
    SendSelf("WizardHideText");
    book_->SetPagesShown(true);
    book_->FlyAndOpen();
    Hide(closedBookButton_);
    if (flyEffect_) {
        // The effect begins again at time 0 of the fly-in path, with both its place and its
        // emitter angle taken from there.
        flyEffect_->Reset();
        flyEffect_->Unpause();
        flyEffect_->SetPosition(flyInPath_.getGlobalFrame(0.0f));
        SetEmitterAngle(flyInAngle_.getGlobalFrame(0.0f));
    }
    SendToTableShadow("hide");
    RenderBookNow();
    SetButtonsStatic(true);
    Hide(buttonsBackground_);
}

void MainMenu::StartBookFlyOut()
{
    ambientSounds_.StartAll();
    SendSelf("WizardHideText");
    // Normally the closed book's press leads here during the intro. The clean-up is done once, as
    // introPending_ is cleared with it.
    if (introPending_) {
        // The first run ended by entering the book.
        dimState_ = 10;
        introPending_ = false;
        interfaceShown_ = true;
        book_->SetPagesShown(true);
        SetAlpha(profileButton_, 255);
        Hide(closedBookButton_);
        SetPageMesh("InsidePagesMat");
        SendToWizard(Message("StopIntro"));
    }
    FrameMeshModel& model = book_->Model();
    // Frames count from 0, so a model of 33 frames is set to 32. An empty model is skipped, as its
    // last frame would be -1.
    if (model.GetFrameCount() > 0)
        model.SetFrame(model.GetFrameCount() - 1);
    crossFade_.Start(0.5f, 0.0f);
    if (flyEffect_) {
        flyEffect_->Reset();
        flyEffect_->Unpause();
        flyEffect_->SetPosition(flyOutPath_.getGlobalFrame(0.0f));
    }
    SendToTableShadow("show");
    RenderBookNow();
}

// Puts the menu back in order once the book has landed: rewinds the flight, ends its effect, drops
// the title page's render targets and hands the buttons back to the player. It also tells the
// wizard how the player returned.
void MainMenu::FinishBookFlyOut()
{
    GameInfo* info = Info();
    if (info && info->GetLocalIntOrDef("NeedShowEndGameAchieve", 0) == 1) {
        QueueAchieve("Savior", true);
        // Moving the value from 1 to 2 keeps the plate from being queued again at the next return;
        // a missing value reads as 0 and queues nothing.
        info->SetLocalInt("NeedShowEndGameAchieve", 2);
    }
    book_->GetAnimation(MainMenuBook::BookFlyOut).Rewind();
    if (flyEffect_)
        flyEffect_->Finish();
    book_->SetPagesShown(false);
    ReleaseTitlePageTargets();
    // A profile without the flag counts its time, as the game state does.
    if (info && !info->GetLocalBoolOrDef("CountTotalTime", true) && !info->IsHintShowed("OnFinishProgress")) {
        CallLuaFunctionWithMessage("WizardEvent", Message("OnFinishProgress"));
        info->showHint("OnFinishProgress");
    } else {
        CallLuaFunctionWithMessage("WizardEvent", Message("OnEntryFromBook"));
    }
    ShowButtons(true);
    SetButtonsStatic(false);
}

// Swaps only the texture on the book's inside pages; the mesh itself stays the same.
void MainMenu::SetPageMesh(const std::string& textureId)
{
    book_->Model().SetMeshTexture(MainMenuBook::kPageMesh, Core::resourceManager.GetTexture(textureId));
}

void MainMenu::SendToWizard(const Message& message)
{
    // No wizard yet: its messages are skipped (its absence was logged at load).
    if (wizard_)
        wizard_->AcceptMessage(message);
}

void MainMenu::SendToTextWidget(const Message& message)
{
    if (GUI::Widget* text = LayerWidget("MainMenuTextWidget"))
        text->AcceptMessage(message);
}

// Unlike the wizard and text widget helpers, this one reports a missing target.
void MainMenu::SendToTableShadow(const std::string& publisher)
{
    if (Menu::Item* shadow = items_.Find("MainMenuBookTableShadow"))
        shadow->AcceptMessage(Message(publisher));
    else
        LogMissing("item \"MainMenuBookTableShadow\"");
}

void MainMenu::RenderBookNow()
{
    BookWidget* bookWidget = FindBookWidget();
    if (!bookWidget) {
        LogMissing(std::string("book widget \"") + kBookWidget + "\" of \"" + kBookLayer + "\"");
        return;
    }
    // A zero step brings the widget up to date without advancing its time, so the picture rendered
    // next shows its present state.
    bookWidget->Update(0.0f);
    bookWidget->RenderBookIntoTarget(true);
}

void MainMenu::ReleaseTitlePageTargets()
{
    BookWidget* bookWidget = FindBookWidget();
    if (TitleAnimatedPage* page = bookWidget ? bookWidget->GetTitlePage() : nullptr)
        page->ReleaseRenderTargets();
}

// The plate is told its achievement before the queue may start, so it never runs without one. With
// start false it waits for a later "Start" to the queue, such as the one "StartTaskContriller"
// sends. If no task is made, the queue is not started either.
void MainMenu::QueueAchieve(const std::string& achievement, bool start)
{
    GameTaskQueue& queue = TaskQueue();
    GameTask* plate = queue.QueueTask("", "Achieve");
    if (!plate)
        return;
    queue.SendToTask(plate, Message("Init", achievement));
    if (start)
        queue.AcceptMessage(Message("Start"));
}
