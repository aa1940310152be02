/*
 * Carries a game from start-up through its main loop to exit. Start builds the interpreter, the
 * input links and the window, then runs the splash and loading hooks, the latter on a detached
 * thread if asked. Run is BeginLoop, then RunPass until it returns false, then EndLoop; a pass
 * either takes one event or works one frame. The atomic flags for running, loading and paused
 * steer these stages and are shared with the loader thread. Frame timing is split between RunPass,
 * which plans a sleep, and LimitFrame, which carries it out and measures it.
 */
#include "app/Application.h"

#include "app/AppIdentity.h"
#include "app/Cursor.h"
#include "app/DeviceLifeHooks.h"
#include "app/FrameServices.h"
#include "app/Input.h"
#include "app/LuaRuntime.h"
#include "app/LuaThreadManager.h"
#include "app/MainThread.h"
#include "app/MainWindow.h"
#include "app/RenderDeviceWindowLink.h"
#include "app/ScriptRegistration.h"
#include "app/SoundOutput.h"
#include "app/SystemInfo.h"
#include "app/TimeFactor.h"
#include "app/TimeMachine.h"
#include "app/TypeRegistration.h"
#include "foundation/Log.h"
#include "platform/Events.h"
#include "platform/GLWindow.h"
#include "platform/MessageBox.h"
#include "platform/SystemCursor.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/ImageInfoCache.h"
#include "render/LoadScreen.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"

#include <chrono>
#include <thread>
#include <unistd.h>

namespace Core {
namespace {

Application* theApplication = nullptr;

// Frame time above this is cut: a long frame (a drag, a load) moves the game
// on by this much only.
constexpr float kMaxFrameTime = 0.1f;

// Stands in when no services are set, so services_ is never null and its users need no test.
FrameServices& NoServices()
{
    static FrameServices none;
    return none;
}

}  // namespace

Application* Application::Get() { return theApplication; }

Application::Application(bool fullScreen, LoadScreen* loadScreen)
    : fullScreen_(fullScreen), loadScreen_(loadScreen), cursor_(std::make_unique<Cursor>()),
      services_(&NoServices())
{
    theApplication = this;
    MarkMainThread();
    FillEngineScriptRegistrars();
    SeedRandomFromTimer();
    Render::LoadImageInfoCache();
    // The timer is a member of this object, which is why the destructor sets this pointer back to
    // null.
    Core::resourceManager.SetFrameTimer(&timer_);
}

Application::~Application()
{
    cursor_.reset();
    if (saveTextureInfo_) {
        if (!Render::SaveImageInfoCache()) LogError("Cannot write GfxFileInfo.xml");
        if (!Core::resourceManager.WriteParticleGroups()) LogError("Cannot write ParticleGroups.xml");
    }
    Core::resourceManager.SetFrameTimer(nullptr);
    // Empty links replace the pointers to this object and its device link before both are
    // destroyed.
    Input::State().Connect(InputLinks());
    loaderContexts_.clear();
    // A later instance may have published itself already; its pointer must stay.
    if (theApplication == this) theApplication = nullptr;
}

void Application::SetSize(int width, int height)
{
    width_ = width;
    height_ = height;
}

void Application::SetFrameServices(FrameServices* services) { services_ = services ? services : &NoServices(); }

void Application::SetCursor(std::unique_ptr<Cursor> cursor) { cursor_ = std::move(cursor); }

void Application::ReseedRandom() { SeedRandomFromTimer(); }

void Application::RegisterScriptApi()
{
    if (Lua_MainState) RegisterEngineScriptApi(Lua_MainState);
}

void Application::RegisterTypes() { RegisterEngineTypes(widgetFactory, EngineWidgetOffers()); }

namespace {
LayerObjectMaker engineLayerObjectMaker = nullptr;
}  // namespace

void SetEngineLayerObjectMaker(LayerObjectMaker maker) { engineLayerObjectMaker = maker; }

LayerObject* Application::CreateLayerObject(const TiXmlElement& element)
{
    return engineLayerObjectMaker ? engineLayerObjectMaker(element) : nullptr;
}

void Application::AdvanceLoadScreen()
{
    loadSteps_.fetch_add(1);
    // Loader threads only count: the screen draws on the main thread.
    if (loadScreen_ && IsMainThread()) loadScreen_->Step();
}

void Application::Start(bool threaded)
{
    Log::Instance().WriteColored("Application start!", "Green");
    loadSteps_.store(0);

    RegisterTypes();
    // The interpreter is never closed: one of an earlier start (tests start
    // more than once) stays open, in a list that is never destroyed either.
    static std::vector<lua_State*>& earlierStates = *new std::vector<lua_State*>();
    if (Lua_MainState) earlierStates.push_back(Lua_MainState);
    Lua_CreateState();
    RegisterScriptApi();

    // Render::device is dereferenced here, so the device object has to exist before Start.
    deviceLink_ = std::make_unique<RenderDeviceWindowLink>(*Render::device);
    InputLinks links;
    links.device = deviceLink_.get();
    // Screen and message sink are read from the services once, here. SetFrameServices does not
    // connect them again, so the game's services belong in place before Start.
    links.screen = services_->GetInputScreen();
    links.messages = services_->GetMessageSink();
    links.application = this;
    Input::State().Connect(links);
    mainWindow_ = std::make_unique<MainWindow>(!fullScreen_, applicationName, windowClass, *this, *deviceLink_,
                                               Input::State());
    // On failure running_ stays false, so a following Run returns from BeginLoop without a pass.
    if (!mainWindow_->IsCreated()) {
        ErrorMessage("DirectX Version:", "Required DirectX 9.0 or latest");
        mainWindow_.reset();
        running_.store(false);
        return;
    }
    Platform::InstallMessageBoxSink(mainWindow_->GetWindow());
    // Counterpart of RunDeviceReleasingHooks in DestroyMainWindow.
    RunDeviceBoundHooks();
    eventPump_ = std::make_unique<Platform::EventPump>();

    Log::Instance().WriteColored("System information", "Blue");
    Log::Instance().WritePlain(OperatingSystemLine());
    Log::Instance().WritePlain(MemoryLine());
    Render::device->LogAdapterInfo();

    keyMap_.Load();

    customCursorShown_ = customCursorEnabled_;
    cursor_->Load();
    Platform::SetSystemCursor(Platform::SystemCursorShape::Arrow);
    UpdateCursorMode();

    // Set before the splash stage, because a quit during it clears the flag again and the test
    // after the stage relies on that.
    running_.store(true);
    inSplash_.store(true);
    ShowSplashesAndPreload();
    inSplash_.store(false);
    if (!running_.load()) return;

    AfterSplashes();

    // With a loader thread Start returns while loading_ is still true; FinishLoading clears it
    // later from that thread. The thread holds a plain pointer to this object, which must outlive
    // it.
    if (threaded) {
        RunOnLoaderThread([this] { ThreadResourceLoader(this); });
    } else {
        RunStartScript();
        FinishLoading();
    }

    // A paused pass of the loop returns before it draws, so the window gets its one picture here.
    if (paused_.load() && !loading_.load()) DrawFrame();
}

// The context is created on the calling thread and made current on the new one. loaderContexts_
// owns it, and the plain pointer stays valid when the vector grows because only the unique_ptr
// moves. Without a window the work runs with no context. The thread is detached, so nothing waits
// for its end.
void Application::RunOnLoaderThread(std::function<void()> work)
{
    Platform::LoaderContext* context = nullptr;
    if (mainWindow_ && mainWindow_->GetWindow()) {
        loaderContexts_.push_back(mainWindow_->GetWindow()->CreateLoaderContext());
        context = loaderContexts_.back().get();
    }
    std::thread([context, work = std::move(work)] {
        if (context) context->MakeCurrent();
        SeedRandomFromTimer();
        work();
        if (context) context->Release();
    }).detach();
}

void Application::ThreadResourceLoader(Application* application)
{
    application->RunStartScript();
    application->FinishLoading();
}

void Application::SetPause(bool pause)
{
    paused_.store(pause);
    GetSoundOutput()->SetPause(pause);
    // Restarts the measurement, so that the time spent paused does not count as part of the next
    // frame.
    if (!pause) timer_.Start();
}

void Application::Stop()
{
    // The loader threads cannot be left cleanly: end here, no destructor runs.
    if (loading_.load()) _exit(0);
    running_.store(false);
    inSplash_.store(false);
}

void Application::PollRaiseRequest()
{
    if (raiseRequest_ && raiseRequest_() && mainWindow_) mainWindow_->BringToFront();
}

bool Application::TakeEvent(bool forSplash)
{
    if (!eventPump_) return false;
    Platform::Event event;
    if (!eventPump_->Poll(event)) return false;
    // Reset before the window handles the event, so a cursor state set during the handling
    // remains.
    cursor_->SetNormal();
    if (forSplash && event.type == Platform::EventType::Quit) {
        // The quit message itself: no stop, the start-up ends after the stage.
        running_.store(false);
        inSplash_.store(false);
        return true;
    }
    if (mainWindow_) mainWindow_->WindowProc(event);
    return true;
}

void Application::TakeWaitingEvents()
{
    while (TakeEvent(false)) {
    }
}

void Application::PresentLayers()
{
    if (!mainWindow_) return;
    Render::RenderDeviceImpl& device = *Render::device;
    device.BeginScene();
    device.ResetViewportToTarget();
    device.Begin2D();
    if (device.IsTargetNarrowerThanWindow()) {
        const FRect content = device.GetContentRectInTargetUnits();
        // With equal margins on both sides, start plus end is the full width: content from 170 to
        // 1194 gives 1364 units, and the translation then moves the drawing in by 170.
        device.SetOrthoProjection(content.xStart + content.xEnd, content.yStart + content.yEnd, -1000.0f, 1000.0f);
        device.Translate(math::Vector3(content.xStart, content.yStart, 0.0f));
        device.ResetViewport();
    }
    services_->DrawScreen();
    device.End2D();
    device.EndScene();
    device.Present();
}

bool Application::RunSplashPass()
{
    PollRaiseRequest();
    // An event uses up the whole pass. Once running_ is false no more events are taken and passes
    // go straight on to drawing.
    if (running_.load() && TakeEvent(true)) return false;
    if (Render::device->CheckDeviceLost()) return false;
    ApplyPendingModeSwitch();
    AttachPendingControllers();
    float dt = timer_.GetElapsedTime();
    if (dt > kMaxFrameTime) dt = kMaxFrameTime;
    // Restarted before the update, so the cost of updating and drawing falls into the next pass's
    // time.
    timer_.Start();
    services_->UpdateScreen(dt);
    PresentLayers();
    AttachPendingControllers();
    return true;
}

void Application::ApplyPendingModeSwitch()
{
    if (!mainWindow_ || !mainWindow_->IsModeSwitchPending()) return;
    // The parameter means full screen, and the switch has not happened yet: a window that is
    // windowed now is about to become full screen, so IsWindowed gives the right value only before
    // SetWindowed.
    OnWindowModeChanged(mainWindow_->IsWindowed());
    mainWindow_->SetWindowed(!mainWindow_->IsWindowed());
    mainWindow_->ClearModeSwitchPending();
}

void Application::AttachPendingControllers()
{
    if (services_->HasPendingControllers()) services_->AttachPendingControllers();
}

void Application::BeginLoop()
{
    // The loop has its own flag, which RunPass can only lower: setting running_ again later does
    // not revive a loop that has ended.
    loopRunning_ = running_.load();
    if (!loopRunning_) return;
    GetSoundOutput()->StartUpdateThread();
    // Leaves start-up time out of the first frame.
    timer_.Start();
    services_->AttachPendingControllers();
    if (effectObserver_) services_->AddUnownedController(effectObserver_);
    secondsAccumulator_ = 0.0f;
    fps_ = 0;
    frameCounter_ = 0;
}

bool Application::RunPass()
{
    if (closeRequested_) {
        // As the window's destruction stops the application: at once while loading.
        closeRequested_ = false;
        // While loading, Stop ends the process and the next line is not reached. Otherwise
        // running_ is now false and this pass ends the loop; EndLoop then finds no window and does
        // nothing more.
        Stop();
        DestroyMainWindow();
    }
    loopRunning_ = loopRunning_ && running_.load();
    if (!loopRunning_) return false;

    // 1. Events: only a pass without one goes on to the frame.
    PollRaiseRequest();
    if (eventPump_) {
        Platform::Event event;
        bool got;
        if (paused_.load() && !loading_.load())
            got = eventPump_->Wait(event, 100);  // short, so the raise request is still read
        else
            got = eventPump_->Poll(event);
        if (got) {
            cursor_->SetNormal();
            if (mainWindow_) mainWindow_->WindowProc(event);
            // A quit ends the loop even if the window's handler did not stop the application.
            if (event.type == Platform::EventType::Quit) loopRunning_ = false;
            return loopRunning_;
        }
        if (mainWindow_) mainWindow_->EndSizeMoveWhenQuiet(std::chrono::steady_clock::now());
        if (paused_.load() && !loading_.load()) return true;
    } else if (paused_.load() && !loading_.load()) {
        // Without an event pump a paused pass returns at once instead of waiting.
        return true;
    }

    // 2. Device, 3. window mode.
    if (Render::device->CheckDeviceLost()) return true;
    ApplyPendingModeSwitch();

    // 4. Queued messages.
    services_->DispatchMessages();
    AttachPendingControllers();

    // 5. Frame time.
    float total = timer_.GetElapsedTime() + carryTime_;
    carryTime_ = total;
    // sleepTime_ is still the measured length of the last sleep, so the difference is pure work.
    // At a limit of 100, a total of 0.012 with 0.008 slept means 0.004 of work and a new sleep of
    // 0.006. A limit of 0 or less turns this off.
    if (frameLimit_ > 0 && total - sleepTime_ < 1.0f / frameLimit_)
        sleepTime_ = 1.0f / frameLimit_ - (total - sleepTime_);
    else
        sleepTime_ = 0.0f;
    // Kept apart because LimitFrame overwrites sleepTime_ with the measured value.
    plannedSleep_ = sleepTime_;
    if (total > kMaxFrameTime) carryTime_ = kMaxFrameTime;
    // Counts real time, cut but not scaled by the game speed.
    secondsAccumulator_ += carryTime_;
    if (secondsAccumulator_ >= 1.0f) {
        fps_ = frameCounter_;
        frameCounter_ = 0;
        // Subtracting keeps the remainder: 1.03 leaves 0.03 for the next second.
        secondsAccumulator_ -= 1.0f;
    }

    // 6. Game speed.
    float dt = carryTime_ * timeFactor.GetFactor();
    // A negative speed factor halts time; the updates never receive a negative step.
    if (dt < 0.0f) dt = 0.0f;
    carryTime_ = 0.0f;
    // Restarted before the updates, so that their duration is measured as part of the next frame.
    timer_.Start();

    // 7. Updates.
    timeMachine.Update(dt);
    Update(dt);
    services_->UpdateScreen(dt);
    services_->UpdateControllers(dt);
    luaThreadManager.Update(dt);
    cursor_->Update(dt);
    AttachPendingControllers();

    // 8. Draw.
    if (++passesSinceDraw_ >= drawInterval_) {
        passesSinceDraw_ = 0;
        DrawFrame();
    } else {
        LimitFrame();
    }
    // Passes without drawing count too, so the reported rate is that of updates.
    ++frameCounter_;
    AttachPendingControllers();

    // 9. Posted messages.
    services_->FlushPosted();
    return true;
}

void Application::EndLoop() { DestroyMainWindow(); }

void Application::Run()
{
    BeginLoop();
    if (!loopRunning_) return;
    while (RunPass()) {
    }
    EndLoop();
}

// Can be called repeatedly, as a missing window ends it at once. The hooks run first, while the
// window still exists.
void Application::DestroyMainWindow()
{
    if (!mainWindow_) return;
    RunDeviceReleasingHooks();
    Platform::InstallMessageBoxSink(nullptr);
    eventPump_.reset();
    // The loader contexts share the main context: they go before it.
    loaderContexts_.clear();
    mainWindow_.reset();
    Input::State().Connect(InputLinks());
}

// The order decides what covers what: the cursor lies above the pause overlay. DrawLetterBox comes
// after both because it can change projection and viewport without restoring them, which also
// affects DrawDebugInfo.
void Application::DrawFrame()
{
    if (!mainWindow_) return;
    Render::RenderDeviceImpl& device = *Render::device;
    device.ResetViewport();
    device.BeginScene();
    device.ResetViewportToTarget();
    device.Begin2D();
    DrawBeforeScreen();
    services_->DrawScreen();
    DrawAfterScreen();
    if (paused_.load() && !loading_.load()) DrawPauseOverlay();
    DrawCursor();
    DrawLetterBox();
    if (debugInfo_) DrawDebugInfo();
    device.End2D();
    device.EndScene();
    device.Present();
    LimitFrame();
}

void Application::DrawLetterBox()
{
    Render::RenderDeviceImpl& device = *Render::device;
    // When the target fits the window there are no bars, and the Draw2D hook is not called.
    if (!device.IsTargetWiderThanWindow() && !device.IsTargetNarrowerThanWindow()) return;
    const FRect content = device.GetContentRectInTargetUnits();
    device.SetOrthoProjection(content.xStart + content.xEnd, content.yStart + content.yEnd, -1000.0f, 1000.0f);
    device.Translate(math::Vector3(content.xStart, content.yStart, 0.0f));
    device.ResetViewport();
    Draw2D();
}

void Application::LimitFrame()
{
    if (sleepTime_ > 0.0f) {
        // Saves the work time before the timer restarts to measure the sleep alone.
        carryTime_ += timer_.GetElapsedTime();
        timer_.Start();
        // Rounds down to whole milliseconds: 0.0065 sleeps 6 ms, and less than 0.001 does not
        // sleep.
        const int ms = static_cast<int>(sleepTime_ * 1000.0f);
        if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        // The real length, since sleep_for may take longer than asked; the next pass subtracts it
        // from the total.
        sleepTime_ = timer_.GetElapsedTime();
    } else {
        sleepTime_ = 0.0f;
    }
}

void Application::DrawPauseOverlay()
{
    Render::RenderDeviceImpl& device = *Render::device;
    device.EnableTexturing(false);
    Render::PushColor(Color(0, 0, 0, 175));
    Render::DrawRect(IRect(0, 0, device.GetTargetWidth(), device.GetTargetHeight()));
    Render::PopColor();
    device.EnableTexturing(true);
}

void Application::UpdateCursorMode()
{
    bool useCustom;
    if (fullScreen_)
        useCustom = customCursorEnabled_;
    else
        useCustom = customCursorEnabled_ && mainWindow_ && mainWindow_->IsMouseInClient();
    customCursorShown_ = useCustom;
    if (useCustom)
        Platform::HideSystemCursor();
    else
        Platform::ShowSystemCursor();
}

void Application::DrawCursor()
{
    const IPoint mouse = Input::GetMousePos();
    if (Input::IsLeftButtonDown() && cursor_->IsActive()) cursor_->SetPressed();
    Render::device->EnableAlphaBlending(true);
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
    // Repeated for each drawn frame, because the mouse can leave or enter the client area between
    // frames.
    UpdateCursorMode();
    if (customCursorShown_)
        cursor_->Draw(mouse);
    else
        Platform::SetSystemCursor(cursor_->IsActiveOrPressed() ? Platform::SystemCursorShape::Hand
                                                               : Platform::SystemCursorShape::Arrow);
}

// Still calls the frame services, which this class does not own, so they must live until this
// returns.
void Application::Shutdown()
{
    Core::resourceManager.ReleaseAllTextures();
    Log::Instance().WriteColored("Application shutdown!", "DarkBlue");
    Platform::ShowSystemCursor();
    Platform::FreeSystemCursors();
    services_->ClearControllers();
    services_->DeleteLayers();
}

}  // namespace Core
