/*
 * Runs the start-up screen as a phase machine. Update advances the clocks and the gauge, the
 * "Loading Done" message opens the click phase, and MouseDown then chooses between the zoom and
 * the fade. Both of these hand over through SendStart, which the phase change or startSent_ keeps
 * to one call. During the zoom Update renders the scene into picture_, and Draw only puts that
 * picture on the screen, through the blur shader when it is on. The layout uses the back buffer
 * size read at construction.
 */
#include "game/widgets/LoadScreenWidget.h"

#include "app/Application.h"
#include "app/MainThread.h"
#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/Message.h"
#include "game/state/GameInfo.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/MessageManagerImpl.h"
#include "gui/ScreenImpl.h"
#include "gui/WidgetEffects.h"
#include "particles/ParticleEffect.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/FontTable.h"
#include "render/PerformanceTest.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/ShaderProgram.h"
#include "render/TextPrint.h"
#include "render/Texture.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

// Without an application the render device's target size stands in, so Render::device must already
// be set in that case.
IPoint BackBufferSize()
{
    if (const Core::Application* application = Core::Application::Get())
        return IPoint(application->GetWidth(), application->GetHeight());
    return IPoint(Render::device->GetTargetWidth(), Render::device->GetTargetHeight());
}

int LoadedCount()
{
    const Core::Application* application = Core::Application::Get();
    return application ? application->GetLoadSteps() : 0;
}

// Null both when there is no game info and when the instance is of another type, so callers test
// the result.
GameInfo* Game() { return dynamic_cast<GameInfo*>(IGameInfo::Instance()); }

// Without a game this is false, and a click then leads to the zoom instead of the fade.
bool NoProfileYet()
{
    GameInfo* game = Game();
    return game && game->NoPlayers();
}

// std::to_chars writes the shortest text that reads back as the same double, whatever the locale.
// It adds no terminating zero, so the string's end has to come from result.ptr.
std::string SecondsText(double seconds)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, seconds);
    return std::string(text, result.ptr);
}

}  // namespace

// Members are initialised in the order of their declaration, so screenWidth_ and screenHeight_
// must stay declared before picture_, which is sized from them.
LoadScreenWidget::LoadScreenWidget(const std::string& name, const TiXmlElement* xml)
    : GUI::Widget(name, xml), endEffects_(GUI::MakeWidgetEffects()), screenWidth_(BackBufferSize().x),
      screenHeight_(BackBufferSize().y), picture_(screenWidth_, screenHeight_, false, false)
{
    // 2. The pictures.
    background_ = Core::resourceManager.GetTexture("#loadBackground");
    faeries_ = Core::resourceManager.GetTexture("#loadFaeries");
    gauge_ = Core::resourceManager.GetTexture("#LoadProgressEmpty", true);
    logo_ = Core::resourceManager.GetTexture("#LoadLogo");
    // Centres the logo on the point (17, 71), counted from the window's middle, where DrawGauge's
    // callers put the origin. A logo of 100 x 40 gets the offset (-33, 51).
    if (logo_) logoOffset_ = IPoint(17 - logo_->width / 2, 71 - logo_->height / 2);

    // 3. The post effect. Off the main thread (threaded loading builds this
    // layer on a loader thread) the speed test would draw into a target while
    // the splash loop draws: it waits for the first update.
    Render::RenderDeviceImpl& device = *Render::device;
    // Without these shader versions postEffect_ keeps its false and blurShader_ its null, and the
    // zoom is drawn unblurred.
    if (device.SupportsVertexShader(2, 0) && device.SupportsPixelShader(2, 0)) {
        if (Core::IsMainThread())
            CheckPostEffect();
        else
            speedTestPending_ = true;
        GameInfo* game = Game();
        // Read only after CheckPostEffect, which may just have set "ShowPostEffect" to false.
        postEffect_ = game ? game->GetGlobalBoolOrDef("ShowPostEffect", true) : true;
        if (Core::resourceManager.HasShader("RadialBlur"))
            blurShader_ = Core::resourceManager.GetShader("RadialBlur");
        else
            postEffect_ = false;
    }

    // 4. The counts.
    loadedNow_ = 0;
    // The step count may already be above zero here; the log line at the end of loading subtracts
    // this start value.
    loadedAtStart_ = LoadedCount();
    const IGameInfo* info = IGameInfo::Instance();
    expected_ = info ? info->GetGlobalInt("amountResources", kDefaultExpected) : kDefaultExpected;
    // Update divides by this count, so zero and negative values are replaced.
    if (expected_ <= 0) expected_ = kDefaultExpected;

    // 5.
    CheckDecorationLists();
}

LoadScreenWidget::~LoadScreenWidget() = default;

void LoadScreenWidget::CheckDecorationLists()
{
    decorations_.ReadTextures("RyushkiResource.xml");
    decorations_.CheckSets("SpisokRyushek.xml");
}

// Measures only while "FirstStart" is true or unset, and clears it before measuring, so a later
// call returns at once unless something sets it again. The outcome goes into the global
// "ShowPostEffect"; the constructor and Update read it back into postEffect_ themselves.
void LoadScreenWidget::CheckPostEffect()
{
    GameInfo* game = Game();
    if (!game || !game->GetGlobalBoolOrDef("FirstStart", true)) return;
    game->SetGlobalBool("FirstStart", false);
    Render::PerformanceTest test;
    test.Average(1000, 2);  // warm-up
    const double seconds = test.Average(3000, 4);
    LogMessage("PerformanceTest time = " + SecondsText(seconds));
    // The test can only switch the effect off. With the default limit of 0.01, an average of 0.012
    // seconds disables it, while 0.008 leaves the setting as it was.
    if (game->GetGlobalFloatOrDef("FpsNeed", 0.01f) < seconds) game->SetGlobalBool("ShowPostEffect", false);
}

void LoadScreenWidget::AcceptMessage(const Message& message)
{
    if (message.is("Loading Done")) {
        // loadedNow_ dates from the last Update in the loading phase, so steps made after that are
        // not in the count.
        const int count = loadedNow_ - loadedAtStart_;
        Log::Instance().WriteCaptioned("End load", "Blue", "Count load res: " + std::to_string(count));
        // Leaving kLoading also stops the polling of the load count; from here Update fills the
        // rest of the gauge by time.
        phase_ = kWaitingForClick;
        clickText_ = Core::resourceManager.GetText("ClickToStart").ToString();
        GameInfo* game = Game();
        if (game && game->IsDeveloperMode()) Core::screen.setDebugLayer("DebugLayer");
    } else if (message.is("ShutDown")) {
        if (Core::Application* application = Core::Application::Get()) {
            application->FinishLoading();
            application->Stop();
        }
    } else if (message.is("CheckPostEffect")) {
        CheckPostEffect();
    } else if (message.is("Release")) {
        picture_.Release();
        // A finished effect is retired and freed by the observer.
        if (endEffect_ && endEffects_ && endEffects_->IsAlive(endEffect_)) endEffect_->ReleaseResources();
    }
}

bool LoadScreenWidget::MouseDown(const IPoint& /*p*/)
{
    // Presses count only in the click phase, so a second click cannot restart an exit that is
    // already running.
    if (phase_ != kWaitingForClick) return false;
    if (Core::Application* application = Core::Application::Get()) application->FinishLoading();
    GameInfo* game = Game();
    if (NoProfileYet()) {
        phase_ = kFadingToBlack;
    } else if (game && game->IsDeveloperMode() && game->GetMode() == "fastload") {
        endClock_ = 0.0f;
    } else {
        endClock_ = 0.0f;
        phase_ = kZooming;
    }
    return false;
}

// Tells the main menu in two ways: a posted message, which carries "First run" when there are no
// players, and a direct call to the menu's widget, skipped when the layer or the widget does not
// exist.
void LoadScreenWidget::SendStart()
{
    Core::messageManager.putMessage(Message("Start", NoProfileYet() ? "First run" : ""));
    if (Layer* menu = Core::gui.getLayer("MainMenu"))
        if (GUI::Widget* widget = menu->getWidget("MainMenuWidget")) widget->AcceptMessage(Message("Start"));
}

void LoadScreenWidget::Update(float dt)
{
    if (speedTestPending_ && Core::IsMainThread()) {
        speedTestPending_ = false;
        CheckPostEffect();
        // A null shader means the constructor has already turned the effect off, and the stored
        // setting must not turn it on again.
        if (blurShader_) {
            GameInfo* game = Game();
            postEffect_ = game ? game->GetGlobalBoolOrDef("ShowPostEffect", true) : true;
        }
    }
    switch (phase_) {
    case kLoading: {
        loadedNow_ = LoadedCount();
        // With 3650 of 7300 steps done the target is 0.5 x 0.97 = 0.485; with all 7300 done it is
        // 0.97.
        const float target = static_cast<float>(loadedNow_) / static_cast<float>(expected_) * kLoadingShare;
        // Each update covers 0.7 x dt of the remaining gap: from 0 towards 0.485 with dt = 0.1 the
        // gauge moves by about 0.034. It never runs backwards, as a target below the present value
        // is ignored.
        if (progress_ < target) progress_ += dt * (target - progress_) * 0.7f;
        progress_ = std::min(progress_, 1.0f);
        break;
    }
    case kWaitingForClick:
        // The rest fills at one whole gauge per second, so a gauge at 0.4 needs another 0.6
        // seconds.
        if (progress_ < 1.0f) progress_ = std::min(progress_ + dt, 1.0f);
        textClock_ += dt;
        // Tried again on each update until the effect exists, then left alone, so it is placed and
        // reset once.
        if (!endEffect_ && endEffects_) {
            endEffect_ = endEffects_->AddEffect("loader_end");
            if (endEffect_) {
                endEffect_->UploadResources();
                endEffect_->SetPosition(FPoint(screenWidth_ / 2.0f - 214.5f, 519.0f));
                endEffect_->Reset();
            }
        }
        break;
    case kZooming:
        endClock_ += 0.75f * dt;
        // At 0.75 per second the clock passes 0.2 after roughly 0.27 seconds, so the menu is
        // started while the zoom is still running.
        if (endClock_ > 0.2f && !startSent_) {
            startSent_ = true;
            SendStart();
        }
        // Makes a Draw that arrives during this call do nothing; it would otherwise sample
        // picture_ while that is the render target.
        renderingPicture_ = true;
        RenderPicture();
        renderingPicture_ = false;
        break;
    case kFadingToBlack:
        // The fade takes a third of a second to reach full black.
        endClock_ += 3.0f * dt;
        if (endClock_ > 1.0f) {
            endClock_ = 1.0f;
            // kEnded has no case in Update or Draw, so "Start" is not sent again and this widget
            // draws nothing more.
            phase_ = kEnded;
            startSent_ = true;
            SendStart();
        }
        break;
    default:
        break;
    }
}

void LoadScreenWidget::DrawCentred(Render::Texture* texture) const
{
    // A texture wider than the window gets a negative x and loses about the same amount on both
    // sides.
    if (texture) texture->Draw(IPoint((screenWidth_ - texture->allocatedWidth) / 2, 0));
}

void LoadScreenWidget::DrawEndEffect() const
{
    if (!endEffects_) return;
    // The shimmer spreads past the picture's sides: in a window wider than the
    // picture it stays on the picture instead of spilling into the margins.
    Render::RenderDeviceImpl& device = *Render::device;
    // Kept in one constant so that the push and the pop of the clip rectangle always pair up. A
    // 1024 wide picture in a 1280 wide window is clipped; in a 1024 wide window it is not.
    const bool clip = background_ && background_->width < screenWidth_;
    if (clip)
        device.PushClipRect(IRect((screenWidth_ - background_->allocatedWidth) / 2, 0, background_->width, screenHeight_),
                            true, false, true, false);
    endEffects_->Draw();
    if (clip) device.PopClipRect();
}

void LoadScreenWidget::DrawGauge(float progress) const
{
    Render::RenderDeviceImpl& device = *Render::device;
    device.PushMatrix();
    device.Translate(math::Vector3(static_cast<float>(gaugeOffset_.x), static_cast<float>(gaugeOffset_.y), 0.0f));
    if (gauge_) {
        gauge_->BindDefault();
        const float w = static_cast<float>(gauge_->width);
        const float h = static_cast<float>(gauge_->height);
        // The path runs from one end of the pivot's edge round to the other in four legs. Each leg
        // stands for a quarter of the progress, whatever its length.
        const FPoint outline[5] = {{0.0f, 0.0f}, {0.0f, h}, {w / 2.0f, h}, {w, h}, {w, 0.0f}};
        const FPoint pivot(w / 2.0f, 0.0f);
        const auto uv = [&](const FPoint& p) {
            FPoint result(p.x / w, p.y / h);
            gauge_->ScaleUV(result);
            return result;
        };
        const float q = 4.0f * std::clamp(progress, 0.0f, 1.0f);
        // Draws one triangle for each leg begun, all meeting at the pivot. Progress 0.6 gives q =
        // 2.4: legs 0 and 1 are whole, leg 2 gets part 0.4 and ends at x = 0.7w, and leg 3 is not
        // reached. Progress 0 draws nothing.
        for (int quarter = 0; quarter < 4 && q > static_cast<float>(quarter); ++quarter) {
            const float part = std::min(q - static_cast<float>(quarter), 1.0f);
            const FPoint& from = outline[quarter];
            const FPoint& to = outline[quarter + 1];
            const FPoint end(math::Lerp(from.x, to.x, part), math::Lerp(from.y, to.y, part));
            device.DrawTriangle(from.x, from.y, pivot.x, pivot.y, end.x, end.y, uv(from), uv(pivot), uv(end));
        }
    }
    device.PopMatrix();
    // The gauge's matrix is popped first because logoOffset_ counts from the caller's origin, not
    // from gaugeOffset_.
    if (logo_) {
        device.PushMatrix();
        device.Translate(math::Vector3(static_cast<float>(logoOffset_.x), static_cast<float>(logoOffset_.y), 0.0f));
        logo_->Draw(IPoint(0, 0));
        device.PopMatrix();
    }
}

void LoadScreenWidget::DrawText() const
{
    // The text stays empty until "Loading Done" fills it.
    if (clickText_.empty()) return;
    Render::RenderDeviceImpl& device = *Render::device;
    Render::BindFont("MultText");
    const float x = screenWidth_ / 2.0f;
    const float y = 26.0f;
    const float m = textClock_;
    // textClock_ starts at -1, which gives a one-second entrance. Halfway, at u = 0.5, the scale
    // is 0.7 + 0.4 = 1.1, so the text overshoots its size. At u = 1 the scale is 1 and the overlay
    // has faded out, which is just where the pulse below begins.
    if (m < 0.0f) {
        const float u = m + 1.0f;
        const float scale = math::Lerp(0.4f, 1.0f, u) + 0.4f * std::sin(kPi * u);
        Render::PushAlpha(std::min(1.0f, 2.0f * u));
        Render::PrintText(x, y, clickText_, scale, 2, true);
        Render::PopAlpha();
        device.SetBlendMode(2);
        Render::PushAlpha(std::sin(kPi * u));
        Render::PrintText(x, y, clickText_, scale, 2, true);
        Render::PopAlpha();
    } else {
        // The absolute sine gives a beat about every 0.79 seconds. At its peak the text is at
        // scale 1.03, under an overlay at 1.05 with about half alpha.
        const float pulse = std::fabs(std::sin(4.0f * m));
        Render::PrintText(x, y, clickText_, 1.0f + 0.03f * pulse, 2, true);
        device.SetBlendMode(2);
        Render::PushAlpha(math::LerpInt(0, 128, pulse) / 255.0f);
        Render::PrintText(x, y, clickText_, 1.01f + 0.04f * pulse, 2, true);
        Render::PopAlpha();
    }
    // Both branches leave blend mode 2 set, which would otherwise carry over into later drawing.
    device.SetBlendMode(0);
}

void LoadScreenWidget::RenderPicture()
{
    Render::RenderDeviceImpl& device = *Render::device;
    const float w = static_cast<float>(screenWidth_);
    const float h = static_cast<float>(screenHeight_);
    const float e = endClock_;
    // The cosine easing is applied repeatedly, so the zoom starts very slowly and ends fast. The
    // front layer works from the doubled value and runs ahead: at e = 0.5 the background is scaled
    // by about 1.11 and the faeries by about 1.63, and at e = 1 by 9 and 13.
    const float a1 = 1.0f - std::cos(e * kPi / 2.0f);
    const float a2 = 1.0f - std::cos(a1 * kPi / 2.0f);
    const float f = std::min(1.0f, 2.0f * a2);
    const float zoomBack = std::max(0.0f, 1.0f - std::cos(a2 * kPi / 2.0f));
    const float zoomFront = std::max(0.0f, 1.0f - std::cos(f * kPi / 2.0f));

    // The picture replaces the screen: where the background leaves the window
    // bare (the margins of a wide window) it shows black, as the other phases do.
    picture_.BeginRender(Color(0, 0, 0, 255));
    device.PushMatrix();
    device.Translate(math::Vector3(w / 2.0f, h / 2.0f, 0.0f));
    device.PushMatrix();
    // Shifting by 50, scaling and shifting back keeps the point 50 units off the window's middle
    // fixed while the picture grows around it.
    device.Translate(math::Vector3(0.0f, 50.0f, 0.0f));
    device.ScaleUniform(8.0f * zoomBack + 1.0f);
    device.Translate(math::Vector3(0.0f, -50.0f, 0.0f));
    device.PushMatrix();
    // The background is placed in window coordinates, so the move to the middle is undone for it
    // alone. The gauge counts from the middle and is drawn after this matrix is popped.
    device.Translate(math::Vector3(-w / 2.0f, -h / 2.0f, 0.0f));
    device.SetBlendMode(3);
    DrawCentred(background_);
    device.SetBlendMode(0);
    device.PopMatrix();
    DrawGauge(1.0f);
    device.PopMatrix();
    device.PopMatrix();

    device.PushMatrix();
    // The faeries grow about their own fixed point, 81 units off the middle, independently of the
    // background.
    device.Translate(math::Vector3(w / 2.0f, h / 2.0f + 81.0f, 0.0f));
    device.ScaleUniform(12.0f * zoomFront + 1.0f);
    device.Translate(math::Vector3(-w / 2.0f, -(h / 2.0f + 81.0f), 0.0f));
    DrawCentred(faeries_);
    device.PopMatrix();

    if (endEffects_) {
        // The effect is gone once the clock reaches a third; at e = 0.2 its alpha is 0.4.
        Render::PushAlpha(std::clamp(1.0f - 3.0f * e, 0.0f, 1.0f));
        DrawEndEffect();
        Render::PopAlpha();
    }
    picture_.EndRender();
}

void LoadScreenWidget::Draw()
{
    Render::RenderDeviceImpl& device = *Render::device;
    const float w = static_cast<float>(screenWidth_);
    const float h = static_cast<float>(screenHeight_);
    switch (phase_) {
    case kLoading:
        DrawCentred(background_);
        Render::PushColor(Color(255, 255, 255, 255));
        device.PushMatrix();
        device.Translate(math::Vector3(w / 2.0f, h / 2.0f, 0.0f));
        DrawGauge(progress_);
        device.PopMatrix();
        Render::PopColor();
        // Drawn after the gauge, so the faeries lie over it.
        DrawCentred(faeries_);
        break;
    case kWaitingForClick:
    case kFadingToBlack:
        DrawCentred(background_);
        device.PushMatrix();
        device.Translate(math::Vector3(w / 2.0f, h / 2.0f, 0.0f));
        device.SetBlendMode(0);
        DrawGauge(progress_);
        device.PopMatrix();
        DrawCentred(faeries_);
        DrawEndEffect();
        DrawText();
        if (phase_ == kFadingToBlack) {
            // The black cover is a plain coloured rectangle, so texturing is off just for it. At
            // endClock_ = 0.5 its alpha is 127.
            device.EnableTexturing(false);
            Render::PushColor(Color(0, 0, 0, static_cast<std::uint8_t>(std::clamp(endClock_ * 255.0f, 0.0f, 255.0f))));
            Render::DrawRect(IRect(0, 0, screenWidth_, screenHeight_));
            Render::PopColor();
            device.EnableTexturing(true);
        }
        break;
    case kZooming:
        if (renderingPicture_) break;
        if (postEffect_ && blurShader_) {
            // The blur rises faster than the zoom and reaches kMaxBlur when the clock is at about
            // 0.54.
            const float s = std::min(1.0f, 3.0f * (1.0f - std::cos(endClock_ * kPi / 2.0f)));
            blurSettings_[0] = math::Lerp(0.0f, kMaxBlur, s);
            blurSettings_[1] = 0.5f;
            blurSettings_[2] = blurSettings_[3] = 0.0f;
            const math::Matrix matrix = device.GetWorldViewProjectionMatrix();
            blurShader_->SetVertexConstant("mModelViewProj", &matrix.m[0][0], 16);
            blurShader_->SetPixelConstant("settings", blurSettings_, 4);
            device.BindShader(blurShader_);
        }
        device.SetBlendMode(3);
        picture_.Bind(0);
        picture_.DrawAt(0, 0, screenWidth_, screenHeight_);
        device.SetBlendMode(0);
        // Takes the shader off again under the same condition that bound it, so that later drawing
        // does not run through the blur.
        if (postEffect_ && blurShader_) device.BindShader(nullptr);
        break;
    default:
        break;
    }
}
