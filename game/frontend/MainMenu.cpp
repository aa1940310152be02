/*
 * Runs the main menu: a scene wider or narrower than the window and centred on it, with items,
 * logo, buttons and a book that flies in and out. Update advances the parts and then reacts to
 * what has finished: a landed fly-in starts the cross-fade, whose end posts "BookEndFlyIn" or,
 * when reversed, has the book close and fly. Draw shifts everything into scene coordinates and
 * wraps layer-space pieces to undo that shift; mouse points for the items are converted by
 * ToScenePoint. interfaceAlpha_ fades the buttons around the flights, and dimState_ decides what
 * the first run's darkness covers.
 */
#include "game/frontend/MainMenu.h"
#include "game/frontend/WizardItem.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Application.h"
#include "app/Input.h"
#include "app/SystemInfo.h"
#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "foundation/XmlDocument.h"
#include "game/book/BookWidget.h"
#include "game/book/TitleAnimatedPage.h"
#include "game/field/tasks/GameTaskQueue.h"
#include "game/state/GameInfo.h"
#include "game/state/IGameInfo.h"
#include "game/widgets/TransitionHooks.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/MessageManagerImpl.h"
#include "gui/ScreenImpl.h"
#include "particles/EffectLibrary.h"
#include "particles/ParticleEffect.h"
#include "particles/effects/EffectsContainer.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/Draw2DEffects.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/RenderTargetHolder.h"
#include "render/ResourceManagerImpl.h"
#include "render/TextPrint.h"
#include "render/Texture.h"

MainMenu* MainMenu::Instance = nullptr;

namespace {

constexpr float kPi = 3.1415927f;

AmbientSoundOutput& SoundSystem()
{
    // Built on first use and shared by the menus made through the XML constructor, which keep a
    // pointer to it.
    static AmbientSoundOutput output;
    return output;
}

GameInfo* Info() { return dynamic_cast<GameInfo*>(IGameInfo::Instance()); }

bool DeveloperMode()
{
    GameInfo* info = Info();
    return info && info->IsDeveloperMode();
}

bool Advertisement()
{
    GameInfo* info = Info();
    // Without a GameInfo, or without the setting, advertisement counts as on.
    return !info || info->GetGlobalBoolOrDef("advertisement", true);
}

int WindowWidth()
{
    Core::Application* app = Core::Application::Get();
    return app ? app->GetWidth() : 800;
}

int WindowHeight()
{
    Core::Application* app = Core::Application::Get();
    return app ? app->GetHeight() : 600;
}

void Translate(float x, float y) { Render::device->Translate(math::Vector3(x, y, 0.0f)); }

// Time over length of an animation that is not stopped; -1 while stopped.
float Progress(const MeshAnimation& animation)
{
    // The -1 fails the "in" and "intro" thresholds in DrawScene, and the length test also prevents
    // a division by zero.
    if (animation.GetState() == MeshAnimation::Idle || animation.GetLength() <= 0.0f)
        return -1.0f;
    return animation.GetTime() / animation.GetLength();
}

bool Playing(const MeshAnimation& animation) { return animation.GetState() == MeshAnimation::Running; }

std::string PointText(const IPoint& p) { return std::to_string(p.x) + ", " + std::to_string(p.y); }

}  // namespace

MainMenu::MainMenu(const std::string& name, const TiXmlElement*) : MainMenu(name, SoundSystem()) {}

// The menu keeps a pointer to the output, so the caller's object has to outlive it.
MainMenu::MainMenu(const std::string& name, AmbientSoundOutput& sounds)
    : GUI::Widget(name), sounds_(&sounds), ambientSounds_(sounds)
{
    Construct();
}

MainMenu::~MainMenu()
{
    // A newer menu may have taken over Instance; destroying the older one must not clear it.
    if (Instance == this)
        Instance = nullptr;
}

void MainMenu::Construct()
{
    crossFade_.Reset(0.0f, 1.0f);
    // A random start gives the shine's sine wave in DrawLogo a different phase for each menu.
    logoTime_ = math::RandFraction() * 1000.0f;
    windPictures_.LoadFromFile(kWindFile);
    Instance = this;
    ambientSounds_.Load(kSoundsFile);
    const IPoint offset = GetLayerOffset();
    sceneOffset_ = FPoint(offset);
    // Hands this menu to the wizard item while construction is still under way, so SetMainMenu
    // must not use the book or the logo, which are made further down.
    LoadItems();
    background_ = Core::resourceManager.GetTexture("#MainMenuBackground");
    shadeUnderWelcome_ = Core::resourceManager.GetTexture("#MainMenuShadeUnderWelcome");
    bookBase_ = Core::resourceManager.GetTexture("#MainMenuBookBase");
    welcomeText_ = &Core::resourceManager.GetText("WelcomeText");
    welcomeText_->Rebuild();
    welcomeBackText_ = &Core::resourceManager.GetText("WelcomeBackText");
    welcomeBackText_->Rebuild();
    if (GameInfo* info = Info()) {
        if (!info->IsIntroShown())
            info->IntroSetShown();
        introPending_ = info->HasActiveProfile() && !info->IsIntroShown();
    }
    CopyFlyEffect();
    LoadFlyPaths();
    if (flyEffect_) {
        // Parks the effect on the first key of the way in, which is why the paths are loaded
        // before this.
        flyEffect_->SetPosition(flyInPath_.getGlobalFrame(0.0f));
        SetEmitterAngle(flyInAngle_.getGlobalFrame(0.0f));
    }
    book_ = std::make_unique<MainMenuBook>();
    // Uses book_ without a null check, so the book has to exist by now.
    HandBookTitlePage();
    logoBack_ = Core::resourceManager.GetTexture("MainMenuLogoBack");
    logoElements_ = Core::resourceManager.GetTexture("ZezoRuzuZoviDuraveve");
    logoNumber_ = Core::resourceManager.GetTexture("MainMenuLogoNumber");
    logoShine_ = Core::resourceManager.GetTexture("MainMenuLogoShine");
    // Update brings this just under 3 in its first frame, so the first logo blink starts at once
    // and not seven seconds into a ten-second cycle.
    blinkTimer_ = 3.0f;
    blinkSoundPlayed_ = false;
    logoEffects_ = std::make_unique<EffectsContainer>();
    if (ParticleEffect* light = logoEffects_->AddEffect("4_light")) {
        light->SetPosition(FPoint(790.0f, 515.0f));
        light->Reset();
    }
    TaskQueue().LoadTasks(kTasksFile);
}

GameTaskQueue& MainMenu::TaskQueue() const { return mainMenuTaskQueue; }

void MainMenu::LogMissing(const std::string& what)
{
    // Each missing thing is logged once per menu, since some look-ups, such as FirstPlane, repeat
    // every frame while they fail.
    if (std::find(reportedMissing_.begin(), reportedMissing_.end(), what) != reportedMissing_.end())
        return;
    reportedMissing_.push_back(what);
    LogError("MainMenu: no " + what);
}

void MainMenu::LoadItems()
{
    items_.LoadFromFile(kItemsFile);
    wizard_ = items_.Find("wizard");
    if (!wizard_)
        LogMissing("item \"wizard\"");
    else if (auto* wizard = dynamic_cast<Menu::WizardItem*>(wizard_))
        wizard->SetMainMenu(this);
}

void MainMenu::CopyFlyEffect()
{
    flyEffect_.reset();
    // Looked up before copying, so a missing effect is reported by name. flyEffect_ then stays
    // null, which its users test for.
    if (!EffectLibrary::Instance().Find(kFlyEffect)) {
        LogMissing(std::string("effect \"") + kFlyEffect + "\"");
        return;
    }
    flyEffect_ = EffectLibrary::Instance().Copy(kFlyEffect);
    if (!flyEffect_)
        return;
    flyEffect_->Reset();
    // DrawScene skips a paused effect, so nothing shows until it is resumed.
    flyEffect_->Pause();
}

void MainMenu::LoadFlyPaths()
{
    Xml::TiXmlDocument document;
    if (!document.LoadFile(kFlyPathFile)) {
        // A file that cannot be read still goes through the reader, which empties the four curves
        // so no old keys remain.
        ReadFlyPaths(nullptr);
        return;
    }
    ReadFlyPaths(document.RootElement());
}

void MainMenu::ReadFlyPaths(const TiXmlElement* root)
{
    flyInPath_.Clear();
    flyOutPath_.Clear();
    flyInAngle_.Clear();
    flyOutAngle_.Clear();
    for (const TiXmlElement* key = root ? root->FirstChildElement() : nullptr; key; key = key->NextSiblingElement()) {
        // Other elements are skipped, and a missing attribute counts as 0. Each key adds one point
        // and one angle, so a path and its angle curve have equally many keys and the same
        // fraction of the flight addresses both.
        const bool in = key->ValueStr() == "key_in";
        if (!in && key->ValueStr() != "key_out")
            continue;
        int x = 0;
        int y = 0;
        float angle = 0.0f;
        key->QueryIntAttribute("x", &x);
        key->QueryIntAttribute("y", &y);
        key->QueryFloatAttribute("angle", &angle);
        (in ? flyInPath_ : flyOutPath_).addKey(FPoint(IPoint(x, y)));
        (in ? flyInAngle_ : flyOutAngle_).addKey(angle);
    }
    // The gradients depend on neighbouring keys, so they are calculated once all keys are in.
    flyInPath_.CalculateGradient(false);
    flyOutPath_.CalculateGradient(false);
    flyInAngle_.CalculateGradient(false);
    flyOutAngle_.CalculateGradient(false);
}

void MainMenu::SetEmitterAngle(float degrees)
{
    if (!flyEffect_)
        return;
    const float radians = degrees * kPi / 180.0f;
    for (const auto& emitter : flyEffect_->Emitters())
        emitter->SetOrientation(radians);
}

int MainMenu::SceneShift() { return (kSceneWidth - WindowWidth()) / 2; }

// Keeps the half that the integer version drops: a surplus of 5 gives 2.5 here and 2 there.
// Drawing uses this one, ToScenePoint the integer one. Both are negative when the window is wider
// than the scene.
float MainMenu::SceneShiftF() { return static_cast<float>(kSceneWidth - WindowWidth()) * 0.5f; }

IPoint MainMenu::ToScenePoint(const IPoint& layerPoint) const
{
    // Reverses the translation in Draw. With a shift of 100 and an offset of 20, a click at x 300
    // becomes scene x 420, which Draw puts back at 300. There is no vertical shift beyond the
    // offset.
    return IPoint(layerPoint.x + SceneShift() + static_cast<int>(std::lround(sceneOffset_.x)),
                  layerPoint.y + static_cast<int>(std::lround(sceneOffset_.y)));
}

BookWidget* MainMenu::FindBookWidget() const
{
    if (!Core::gui.IsLayerLoaded(kBookLayer))
        return nullptr;
    Layer* layer = Core::gui.getLayer(kBookLayer);
    return layer ? dynamic_cast<BookWidget*>(layer->getWidget(kBookWidget)) : nullptr;
}

void MainMenu::HandBookTitlePage()
{
    BookWidget* bookWidget = FindBookWidget();
    // Called every frame from Update, so the book picks up the title page when the book layer gets
    // loaded and drops it, through null, when the layer is gone.
    book_->SetTitlePage(bookWidget ? bookWidget->GetTitlePage() : nullptr);
}

GUI::Widget* MainMenu::LayerWidget(const std::string& name, bool logMissing)
{
    Layer* layer = Core::gui.IsLayerLoaded(kLayerName) ? Core::gui.getLayer(kLayerName) : nullptr;
    GUI::Widget* widget = layer ? layer->getWidget(name) : nullptr;
    if (!widget && logMissing)
        LogMissing("widget \"" + name + "\"");
    return widget;
}

GUI::Widget* MainMenu::FirstPlane()
{
    // A failed look-up is tried again on the next call; a found widget is kept.
    if (!firstPlane_)
        firstPlane_ = LayerWidget("MainMenuFirstPlane");
    return firstPlane_;
}

void MainMenu::SendToFirstPlane(const std::string& publisher)
{
    if (GUI::Widget* plane = FirstPlane())
        plane->AcceptMessage(Message(publisher));
}

int MainMenu::PlaySample(const std::string& name, bool loop) { return sounds_->PlaySample(name, loop); }

void MainMenu::SendSelf(const std::string& publisher) { AcceptMessage(Message(publisher)); }

// DrawScene leaves the link invisible between frames, so the alpha of its colour, not its
// visibility, tells whether it takes the mouse.
bool MainMenu::IsLogoLinkActive() const { return logoLink_ && logoLink_->GetColor().a != 0; }

// --- update ---

void MainMenu::Update(float dt)
{
    // 1. The button chosen in edit mode blinks.
    blinkPhase_ += dt * 10.0f;
    if (editMode_ && selectedButton_ >= 0 && selectedButton_ < static_cast<int>(buttons_.size()) &&
        buttons_[selectedButton_]) {
        // The sine moves the alpha between 0 and 244, which fits the byte it is cast to. At 10
        // radians per second one blink takes about 0.63 seconds.
        const int a = static_cast<int>((std::sin(blinkPhase_) + 1.0f) * 122.0f);
        buttons_[selectedButton_]->setColor(Color(255, 255, 255, static_cast<std::uint8_t>(a)));
    }
    ambientSounds_.Update(dt);
    logoTime_ += dt;
    TaskQueue().Update(dt);
    items_.Update(dt);
    crossFade_.Update(dt);
    HandBookTitlePage();
    book_->Update(dt);
    LogoBlink(dt);
    windPictures_.Update(dt);

    MeshAnimation& flyIn = book_->GetAnimation(MainMenuBook::BookFlyIn);
    MeshAnimation& flyOut = book_->GetAnimation(MainMenuBook::BookFlyOut);
    MeshAnimation& introFlyIn = book_->GetAnimation(MainMenuBook::BookIntroFlyIn);
    BookWidget* bookWidget = FindBookWidget();
    // The intro's fly-in is left out, so by itself it neither fades the interface nor has the
    // title page redrawn.
    const bool flying = Playing(flyIn) || Playing(flyOut);

    // 10. The title page's pictures redrawn when they lost their contents.
    if (bookWidget && (flying || crossFade_.state == CustomAnimator::kRunning))
        bookWidget->RenderPageTargets();

    // 11. The interface fades while the book flies.
    interfaceAlpha_ = ClampFloat01(interfaceAlpha_ + (flying ? -dt * 5.0f : dt * 5.0f));
    // At 5 per second the fade takes 0.2 seconds. The clamp makes it end on exactly 1, which this
    // comparison needs.
    if (!editMode_ && buttonsBackground_)
        buttonsBackground_->setVisible(interfaceAlpha_ == 1.0f && !introPending_);

    // 12. The book widget's picture, redrawn when stale, while it fades.
    if (crossFade_.state == CustomAnimator::kRunning) {
        // Overrides the step just added above, so the interface stays hidden for the whole
        // cross-fade.
        interfaceAlpha_ = 0.0f;
        if (bookWidget)
            bookWidget->RenderBookIntoTarget(false);
    }

    // 13, 14. A finished fly-in starts the cross-fade into the book.
    const bool introLanded = introFlyIn.IsFinished();
    // Both results are taken before the loop rewinds the animations, because this one is needed
    // again after it.
    const bool landed = flyIn.IsFinished();
    for (MeshAnimation* finished : {introLanded ? &introFlyIn : nullptr, landed ? &flyIn : nullptr}) {
        if (!finished)
            continue;
        // Rewound so that one landing starts one cross-fade and not another in the next frame.
        finished->Rewind();
        crossFade_.delay = 0.0f;
        crossFade_.Start(0.0f, 0.5f);
        if (flyEffect_)
            flyEffect_->Finish();
    }
    // In the landing frame the book no longer counts as flying, so the fade above has already
    // raised the alpha a little. Zeroing it keeps the buttons from flashing up before the
    // cross-fade; the same is done when the cross-fade ends.
    if (landed)
        interfaceAlpha_ = 0.0f;

    // 15. The way back to the menu.
    if (flyOut.IsFinished())
        FinishBookFlyOut();

    // 16. The fly effect follows the book.
    UpdateFlyEffect(dt);

    // 17. The cross-fade's end.
    if (crossFade_.state == CustomAnimator::kFinished) {
        const bool back = crossFade_.reverse;
        crossFade_.current = crossFade_.from;
        crossFade_.delayElapsed = 0.0f;
        // Set back to idle by hand, so this block runs once per fade.
        crossFade_.state = CustomAnimator::kIdle;
        interfaceAlpha_ = 0.0f;
        if (back) {
            book_->CloseAndFly();
        } else {
            Core::messageManager.putMessage(Message("BookEndFlyIn"));
            if (bookWidget && bookWidget->GetTitlePage())
                bookWidget->GetTitlePage()->ReleaseRenderTargets();
        }
    }

    // 18. The interface fade; its end takes off the layer "ShowInterface" pushed,
    // by name, so that a dialog pushed over it meanwhile stays.
    interfaceFade_ += interfaceFadeSpeed_ * dt;
    // The speed drops to zero at either end, so the branch that removes the blocking layer runs
    // once per fade.
    if (interfaceFade_ < 0.0f) {
        interfaceFade_ = 0.0f;
        interfaceFadeSpeed_ = 0.0f;
    } else if (interfaceFade_ > 1.0f) {
        interfaceFade_ = 1.0f;
        interfaceFadeSpeed_ = 0.0f;
        if (Core::screen.isLayerOnScreen("FaerieBlockFade"))
            Core::screen.RemoveLayer("FaerieBlockFade");
    }

    UpdateDimState(dt);

    // 20. The buttons follow the interface; written only when the first differs.
    if (!editMode_ && !buttons_.empty()) {
        // At alpha 0 the buttons are made invisible as well, not just transparent.
        const bool wanted = interfaceAlpha_ > 0.0f && !introPending_;
        if (buttons_.front() && buttons_.front()->isVisible() != wanted)
            ShowButtons(wanted);
    }

    SendToFirstPlane(introPending_ ? "CollectorsHide" : "CollectorsShow");
}

void MainMenu::LogoBlink(float dt)
{
    // The timer counts down from 10 to 0. The sound plays as it passes 3, when DrawLogo begins its
    // sweep. While the intro is pending the flag is set all the same, so the sound is dropped for
    // that cycle and not played late.
    blinkTimer_ -= dt;
    if (blinkTimer_ < 0.0f) {
        blinkTimer_ = 10.0f;
        blinkSoundPlayed_ = false;
    }
    if (blinkTimer_ < 3.0f && !blinkSoundPlayed_) {
        blinkSoundPlayed_ = true;
        if (!introPending_)
            PlaySample("MainMenuLogoBlick", false);
    }
}

void MainMenu::UpdateFlyEffect(float dt)
{
    if (!flyEffect_)
        return;
    flyEffect_->Update(dt);
    const struct {
        const MeshAnimation& animation;
        const SplinePath<FPoint>& path;
        const SplinePath<float>& angle;
    } tracks[] = {
        {book_->GetAnimation(MainMenuBook::BookFlyIn), flyInPath_, flyInAngle_},
        {book_->GetAnimation(MainMenuBook::BookFlyOut), flyOutPath_, flyOutAngle_},
    };
    for (const auto& track : tracks) {
        if (track.animation.GetLength() <= 0.0f)
            continue;
        const float p = track.animation.GetTime() / track.animation.GetLength();
        // Both ends are excluded, so an animation standing at its start or end does not move the
        // effect, and the idle track cannot override the one in flight.
        if (p > 0.0f && p < 1.0f) {
            flyEffect_->SetPosition(track.path.getGlobalFrame(p));
            SetEmitterAngle(track.angle.getGlobalFrame(p));
        }
    }
    // Once the effect has run out after Finish, it is reset and paused again, ready for the next
    // flight.
    if (flyEffect_->finished) {
        flyEffect_->Reset();
        flyEffect_->Pause();
    }
}

void MainMenu::UpdateDimState(float dt)
{
    // The first run's darkness: state 0 holds it for 8 seconds, state 1 takes 2 seconds to shift
    // it behind the book, and state 2 just keeps time for the pulsing light mask. dimTime_
    // restarts with each state. Other values, such as the 10 set by LeaveFirstRun, stand still.
    switch (dimState_) {
    case 0:
        dimTime_ += dt;
        if (dimTime_ > 8.0f) {
            dimState_ = 1;
            dimTime_ = 0.0f;
        }
        break;
    case 1:
        dimTime_ += dt * 0.5f;
        if (dimTime_ > 1.0f) {
            dimState_ = 2;
            dimTime_ = 0.0f;
        }
        break;
    case 2:
        dimTime_ += dt;
        break;
    default:
        break;
    }
}

// --- draw ---

void MainMenu::DrawWindowRect(int alpha)
{
    Render::device->EnableTexturing(false);
    // Clamped before narrowing, as 300 would otherwise wrap round to 44.
    Render::PushColor(Color(0, 0, 0, static_cast<std::uint8_t>(std::clamp(alpha, 0, 255))));
    // Callers draw in layer coordinates, so starting at minus the layer's offset brings the
    // rectangle back to the window's corner.
    Render::DrawRect(IRect(-static_cast<int>(sceneOffset_.x), -static_cast<int>(sceneOffset_.y), WindowWidth(),
                           WindowHeight()));
    Render::PopColor();
    Render::device->EnableTexturing(true);
}

void MainMenu::Draw()
{
    const float shift = SceneShiftF();
    Render::device->PushMatrix();
    Translate(-(sceneOffset_.x + shift), -sceneOffset_.y);
    DrawScene();
    if (DeveloperMode()) {
        Render::BindFont("arial");
        Render::PrintText(50.0f, 540.0f, PointText(Core::Input::GetMousePos()));
    }
    Render::device->PopMatrix();
    // Drawn after the matrix is popped, so these lines do not move with the scene.
    if (DeveloperMode())
        DrawDeveloperLines();
}

void MainMenu::DrawDeveloperLines()
{
    Render::BindFont("arial");
    Render::PrintText(20.0f, 100.0f, Core::UsedMemoryText(Core::RecentWorkingSetBytes()));
    const IPoint mouse = Core::Input::GetMousePos();
    Render::PrintText(20.0f, 520.0f,
                      PointText(IPoint(mouse.x + static_cast<int>(std::trunc(SceneShiftF())), mouse.y)));
    if (editMode_ && selectedButton_ >= 0 && selectedButton_ < static_cast<int>(buttons_.size()) &&
        buttons_[selectedButton_]) {
        GUI::Widget* button = buttons_[selectedButton_];
        Render::PrintText(20.0f, 480.0f, "Button pos(name:\"" + button->GetName() + "\"):");
        Render::PrintText(20.0f, 468.0f, PointText(button->GetPosition()));
    }
}

void MainMenu::DrawScene()
{
    const float shift = SceneShiftF();
    // Back into layer coordinates from the scene.
    auto inLayer = [&](auto&& draw) {
        Render::device->PushMatrix();
        Translate(sceneOffset_.x + shift, sceneOffset_.y);
        draw();
        Render::device->PopMatrix();
    };

    if (background_)
        background_->Draw(IPoint(0, 0));
    items_.Draw();
    if (logoLink_) {
        inLayer([&] {
            // The link is visible just for this call, so that it is drawn at this depth, above the
            // items and below the darkness.
            logoLink_->setVisible(true);
            logoLink_->Draw();
            logoLink_->setVisible(false);
        });
    }
    // One of two dark rectangles. In state 1 this lower one gains alpha while the one near the end
    // of this function loses it: at dimTime_ 0.25 they have 25 and 75. The logo and the book lie
    // between them and so come out of the dark, while the background stays dim.
    if (dimState_ == 1 || dimState_ == 2 || dimState_ == 3) {
        const int alpha = dimState_ == 1 ? static_cast<int>(dimTime_ * 100.0f) : 100;
        inLayer([&] { DrawWindowRect(alpha); });
    }
    if (dimState_ == 2 || dimState_ == 3 || dimState_ == 10)
        items_.Draw(true);
    if (!introPending_)
        DrawLogo();
    if (flyEffect_ && !flyEffect_->paused)
        inLayer([&] { flyEffect_->Draw(); });

    // 7. While the book flies the first plane lies under it.
    const float in = Progress(book_->GetAnimation(MainMenuBook::BookFlyIn));
    const float out = Progress(book_->GetAnimation(MainMenuBook::BookFlyOut));
    const float intro = Progress(book_->GetAnimation(MainMenuBook::BookIntroFlyIn));
    // The outward flight needs its lower bound because a stopped animation gives -1, which would
    // pass the 0.5 test.
    if (in > 0.4f || (out >= 0.0f && out < 0.5f) || intro > 0.4f || crossFade_.state == CustomAnimator::kRunning)
        SendToFirstPlane("Draw");

    if (bookShown_) {
        Render::device->PushMatrix();
        Render::device->ScaleUniform(1.165f);
        // Applied after the scale, so the offsets are scaled too: 200 moves the book by 233 scene
        // units.
        Render::device->Translate(math::Vector3(200.0f, -100.0f, 0.0f));
        book_->Draw(drawBookPage_);
        Render::device->PopMatrix();
        if (dimState_ == 2 && bookLightMask_) {
            // Pulses between 0.3 and 1. The sum is cut at 1, so the light stays full while the
            // sine's magnitude is above 0.7.
            const float alpha = ClampFloat01(std::fabs(std::sin(dimTime_ * 1.3f)) + 0.3f);
            Render::device->PushMatrix();
            Translate(640.0f, -4.0f);
            Render::PushAlpha(alpha);
            bookLightMask_->Draw(IPoint(-60, 1));
            Render::PopAlpha();
            Render::device->PopMatrix();
        }
        if (DeveloperMode() && showBookTransform_)
            book_->DrawTransformText(editCamera_);
    }

    if (interfaceShown_) {
        const auto alpha = static_cast<std::uint8_t>(std::lround(interfaceAlpha_ * 255.0f));
        // In edit mode the colours are left alone, because there the blinking in Update sets the
        // chosen button's alpha.
        if (!editMode_) {
            for (GUI::Widget* button : buttons_)
                if (button)
                    button->setColor(Color(255, 255, 255, alpha));
            if (profileButton_)
                profileButton_->setColor(Color(255, 255, 255, alpha));
        }
        if (bookBase_) {
            bookBasePosition_ = IPoint(565, 0);
            Render::PushAlpha(interfaceAlpha_);
            bookBase_->Draw(bookBasePosition_);
            Render::PopAlpha();
        }
    }

    if (crossFade_.state == CustomAnimator::kRunning) {
        if (BookWidget* bookWidget = FindBookWidget()) {
            // Opacity of the book's picture as a share of the fade. Running from 0 to 1, a current
            // value of 0.25 gives 0.25, or 0.75 when reversed. A fade without a span counts as
            // complete, which prevents a division by zero.
            const float span = crossFade_.to - crossFade_.from;
            float f = span != 0.0f ? std::fabs((crossFade_.current - crossFade_.from) / span) : 1.0f;
            if (crossFade_.reverse)
                f = 1.0f - f;
            Render::RenderTargetHolder& target = bookWidget->GetScreenTarget();
            if (target.HasTarget()) {
                inLayer([&] {
                    Render::PushAlpha(f);
                    target.DrawRegion(target.GetRequestedRect(),
                                      IPoint(-static_cast<int>(sceneOffset_.x), -static_cast<int>(sceneOffset_.y)));
                    Render::PopAlpha();
                });
            }
        }
    }

    if (dimState_ == 0 || dimState_ == 1) {
        // The upper darkness, over the logo and the book. The items' second pass follows it, so
        // whatever they draw there stays bright.
        const int alpha = dimState_ == 0 ? 100 : static_cast<int>((1.0f - dimTime_) * 100.0f);
        inLayer([&] { DrawWindowRect(alpha); });
        items_.Draw(true);
    }

    inLayer([&] {
        Render::device->PushMatrix();
        // Together with inLayer this leaves a shift of minus the layer's offset, so the tasks'
        // debug drawing starts from the window's corner.
        Translate(-sceneOffset_.x, -sceneOffset_.y);
        TaskQueue().DrawDebug();
        Render::device->PopMatrix();
    });
}

void MainMenu::DrawLogo()
{
    const IPoint origin(640, 330);
    if (logoBack_)
        logoBack_->Draw(origin);
    if (logoShine_) {
        // The sum swings between 0.7 and 1.3 and is cut at 1, so the shine holds full strength for
        // half of each cycle and dips to 0.7 in the other half.
        Render::PushAlpha(ClampFloat01(1.0f - std::sin(logoTime_) * 0.3f));
        logoShine_->Draw(origin);
        Render::PopAlpha();
    }
    if (logoEffects_)
        logoEffects_->Draw();
    const Color white(255, 255, 255, 255);
    if (logoElements_) {
        Render::device->PushMatrix();
        Translate(640.0f, 330.0f);
        // The sweep runs while the blink timer falls from 3 to 1: at 2 it is halfway. Outside that
        // span the plain picture is drawn.
        if (blinkTimer_ > 3.0f || blinkTimer_ < 1.0f)
            logoElements_->Draw(IPoint(0, 0));
        else
            Render::DrawTextureShine(*logoElements_, 10, 3, 10.0f, (3.0f - blinkTimer_) * 0.5f, 255, white);
        Render::device->PopMatrix();
    }
    if (logoNumber_) {
        Render::device->PushMatrix();
        Translate(640.0f, 330.0f);
        // The number's sweep starts one second after the one above and runs until the timer
        // reaches 0, so the two overlap for a second; at 1.5 this one is a quarter through.
        if (blinkTimer_ >= 2.0f)
            logoNumber_->Draw(IPoint(0, 0));
        else
            Render::DrawTextureShine(*logoNumber_, 10, 10, 20.0f, (2.0f - blinkTimer_) * 0.5f, 255, white);
        Render::device->PopMatrix();
    }
}

void MainMenu::DrawWelcome()
{
    GameInfo* info = Info();
    if (!interfaceShown_ || !info || info->getNumberOfPlayers() == 0)
        return;
    // The greeting borrows the profile button's alpha, so both fade together.
    const float a = profileButton_ ? profileButton_->GetColor().a / 255.0f : 1.0f;
    Render::PushAlpha(a);
    Render::device->PushMatrix();
    Translate(sceneOffset_.x, sceneOffset_.y);
    if (shadeUnderWelcome_)
        shadeUnderWelcome_->Draw(IPoint(316 - shadeUnderWelcome_->width / 2, 0));
    // The profile's own flag is read just when a profile is active; otherwise the first-time
    // greeting is used.
    TText* text = info->HasActiveProfile() && info->GetLocalBoolOrDef("WelcomeBack", false) ? welcomeBackText_
                                                                                          : welcomeText_;
    if (text)
        text->Draw(316.0f, 67.0f);
    // Popped before the button is drawn, because its colour already carries this alpha. Applied
    // twice, one half would become a quarter.
    Render::PopAlpha();
    if (profileButton_) {
        profileButton_->setVisible(true);
        profileButton_->Draw();
        profileButton_->setVisible(false);
    }
    Render::device->PopMatrix();
}

// --- mouse ---

bool MainMenu::MouseDown(const IPoint& p)
{
    // Tasks come first, and a click they take reaches nothing else.
    if (TaskQueue().MouseClick(p))
        return true;
    // A fully transparent button takes no press. A press on it or on the logo link does not end
    // the handling: the items are still asked, and the result is theirs alone.
    if (profileButton_ && profileButton_->GetColor().a != 0 && profileButton_->MouseDown(p))
        SendSelf("WizardHideText");
    if (IsLogoLinkActive() && logoLink_->MouseDown(p))
        if (Core::Application* app = Core::Application::Get())
            app->OpenExternalFile(kLogoLink);
    return items_.MouseDown(ToScenePoint(p));
}

void MainMenu::MouseUp(const IPoint& p)
{
    if (profileButton_ && profileButton_->GetColor().a != 0)
        profileButton_->MouseUp(p);
    if (IsLogoLinkActive())
        logoLink_->MouseUp(p);
    items_.MouseUp(ToScenePoint(p));
}

void MainMenu::MouseMove(const IPoint& p)
{
    if (IsLogoLinkActive())
        logoLink_->MouseMove(p);
    if (profileButton_ && profileButton_->GetColor().a != 0)
        profileButton_->MouseMove(p);
    items_.MouseMove(ToScenePoint(p));
}

// --- state ---

bool MainMenu::IsIdle() const
{
    if (introPending_ || crossFade_.state == CustomAnimator::kRunning)
        return false;
    // A dialog or any other layer on top means the menu is not idle.
    Layer* top = Core::screen.GetTopLayer();
    return top && top->GetName() == kLayerName;
}

void MainMenu::EnterFirstRun()
{
    bookLightMask_ = Core::resourceManager.GetTexture("MainMenuBookLightMask");
    book_->SetClosed();
    // Also stops DrawScene from writing interfaceAlpha_ into the buttons' colours, which would
    // undo the profile button's zero alpha set below.
    interfaceShown_ = false;
    ShowButtons(false);
    SetButtonsStatic(false);
    if (profileButton_) {
        Color c = profileButton_->GetColor();
        // Hidden through alpha and not visibility: the mouse handlers test the alpha, and
        // DrawWelcome switches the visibility itself. The colour's other channels are kept.
        c.a = 0;
        profileButton_->setColor(c);
    }
    if (closedBookButton_)
        closedBookButton_->setVisible(true);
    dimTime_ = 0.0f;
    dimState_ = 0;
}

void MainMenu::LeaveFirstRun()
{
    book_->SetOpen();
    book_->SetPagesShown(true);
    bookShown_ = false;
    interfaceShown_ = true;
    ShowButtons(true);
    SetButtonsStatic(false);
    if (profileButton_)
        profileButton_->setColor(Color(255, 255, 255, 255));
    if (closedBookButton_)
        closedBookButton_->setVisible(false);
    dimTime_ = 0.0f;
    // In this state DrawScene leaves out both dark rectangles but still makes the items' second
    // pass.
    dimState_ = 10;
}

void MainMenu::ShowButtons(bool shown)
{
    for (GUI::Widget* button : buttons_)
        if (button)
            button->setVisible(shown);
    // Has to follow the loop, because the two promotion widgets are in buttons_ as well and may
    // just have been shown by it.
    if (!Advertisement()) {
        if (crossPromotionButton_)
            crossPromotionButton_->setVisible(false);
        if (crossPromotionBackground_)
            crossPromotionBackground_->setVisible(false);
    }
}

void MainMenu::SetButtonsStatic(bool on)
{
    for (GUI::Widget* button : buttons_)
        if (button)
            button->SetStatic(on);
}

void MainMenu::FlipWidgetVisibility(const std::string& name)
{
    if (GUI::Widget* widget = LayerWidget(name))
        widget->setVisible(!widget->isVisible());
}

void MainMenu::FindLayerWidgets()
{
    GameInfo* info = Info();
    buttons_.clear();
    // The order matters: Update compares the visibility of the first widget found to decide
    // whether the whole row needs changing. The optional buttons, when unlocked, come before
    // "StartGame".
    std::vector<std::string> names;
    if (info && info->IsChallenges())
        names.push_back("BonusChallenges");
    if (info && info->IsPremium())
        names.push_back("Extras");
    for (const char* name : {"StartGame", "Achievements", "Options", "Exit", "ButtonsBackground", "MKG",
                             "MKGBackground"})
        names.push_back(name);
    // Cleared first, so a widget that is no longer found does not leave a pointer from an earlier
    // call.
    buttonsBackground_ = crossPromotionButton_ = crossPromotionBackground_ = nullptr;
    for (const std::string& name : names) {
        GUI::Widget* widget = LayerWidget(name);
        if (!widget)
            continue;
        buttons_.push_back(widget);
        if (name == "ButtonsBackground")
            buttonsBackground_ = widget;
        else if (name == "MKG")
            crossPromotionButton_ = widget;
        else if (name == "MKGBackground")
            crossPromotionBackground_ = widget;
    }
    logoLink_ = LayerWidget("DozirevoLogo");
    if (logoLink_ && info)
        logoLink_->setPosition(IPoint(info->GetGlobalInt("logoX"), info->GetGlobalInt("logoY")));
    profileButton_ = LayerWidget("ProfileButton");
    closedBookButton_ = LayerWidget("ClosedBookButton");
}
