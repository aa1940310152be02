#pragma once
// The engine's application: owns the main window, the frame timer, the cursor
// and the key scripts, runs the start-up every game shares and the main loop
// that takes window events, measures and limits frame time, updates every
// per-frame service and draws the frame. A game derives from it and fills its
// hooks. One instance; its constructor publishes it.

#include "app/KeyMap.h"
#include "app/WindowLinks.h"
#include "foundation/IPoint.h"
#include "foundation/Timer.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IController;
class LayerObject;
class TiXmlElement;

namespace Platform {
class EventPump;
class LoaderContext;
struct Event;
}  // namespace Platform

namespace Core {

class Cursor;
class FrameServices;
class LoadScreen;
class MainWindow;
class RenderDeviceWindowLink;

// The engine's layered-animation objects by element name, set at start-up by
// the library that builds them; none makes nothing.
using LayerObjectMaker = LayerObject* (*)(const TiXmlElement& element);
void SetEngineLayerObjectMaker(LayerObjectMaker maker);

class Application : public WindowApplication {
public:
    Application(bool fullScreen, LoadScreen* loadScreen);
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one application, or null.
    static Application* Get();

    // Window, script API, splash stage and start script; returns when the
    // start script has run or was handed to its loader thread.
    void Start(bool threaded);
    // The main loop, until Stop; then the main window goes.
    void Run();
    // Release at exit, after Run.
    void Shutdown();

    // Run's parts: what comes before the loop, and one pass of it (false once
    // the loop ends). Tests drive the loop pass by pass.
    void BeginLoop();
    bool RunPass();
    void EndLoop();

    // --- hooks of the game ---
    virtual void Update(float /*dt*/) {}
    virtual void RegisterScriptApi();
    virtual void AdvanceLoadScreen();
    virtual void RegisterTypes();
    // A layered-animation object by element name: the engine's kinds through
    // the maker the layered animations set; null for other kinds. The caller
    // takes it into its own unique_ptr (the type is known only to the layered
    // animations).
    virtual LayerObject* CreateLayerObject(const TiXmlElement& element);
    virtual void OnWindowModeChanged(bool /*fullScreen*/) {}
    virtual void ShowSplashesAndPreload() {}
    virtual void AfterSplashes() {}
    virtual void RunStartScript() {}
    virtual void DrawBeforeScreen() {}
    void DrawFrame() override;
    virtual void DrawAfterScreen() {}
    virtual void DrawPauseOverlay();
    virtual void Draw2D() {}
    virtual void DrawDebugInfo() {}
    void SetPause(bool pause) override;
    void Stop() override;
    virtual void FinishLoading() { loading_.store(false); }
    // The game hears the mode the window really took, whoever asked for it.
    void OnWindowModeApplied() override { OnWindowModeChanged(fullScreen_); }
    virtual void OpenExternalFile(const std::string& /*path*/) {}
    // A web page in the desktop's browser.
    virtual void OpenWebAddress(const std::string& /*address*/) {}

    // --- the window's view of the application ---
    bool IsPaused() const override { return paused_.load(); }
    int GetWidth() const override { return width_; }
    int GetHeight() const override { return height_; }
    void SetFullScreen(bool fullScreen) override { fullScreen_ = fullScreen; }
    void SetCustomCursorShown(bool shown) override { customCursorShown_ = shown; }
    void RunKeyScript(int code) override { keyMap_.Run(code); }

    // --- state ---
    MainWindow* GetMainWindow() const { return mainWindow_.get(); }
    int GetFps() const { return fps_; }
    bool IsLoading() const { return loading_.load(); }
    bool IsRunning() const { return running_.load(); }
    bool IsInSplash() const { return inSplash_.load(); }
    void SetInSplash(bool inSplash) { inSplash_.store(inSplash); }
    bool IsFullScreen() const { return fullScreen_; }
    void SetSize(int width, int height);
    int GetLoadSteps() const { return loadSteps_.load(); }
    // Replaces the pointer; the old screen is not deleted.
    void SetLoadScreen(LoadScreen* loadScreen) { loadScreen_ = loadScreen; }
    LoadScreen* GetLoadScreen() const { return loadScreen_; }
    void SetSaveTextureInfo(bool save) { saveTextureInfo_ = save; }
    bool GetSaveTextureInfo() const { return saveTextureInfo_; }
    void SetMaxFps(int fps) { frameLimit_ = fps; }
    int GetMaxFps() const { return frameLimit_; }
    void SetCustomCursorEnabled(bool enabled) { customCursorEnabled_ = enabled; }
    bool IsCustomCursorEnabled() const { return customCursorEnabled_; }
    bool IsCustomCursorShown() const { return customCursorShown_; }
    void SetDebugInfo(bool on) { debugInfo_ = on; }
    // One pass in `passes` draws (1, the default: every pass); the updates run
    // every pass. Headless runs that never look at the picture draw less.
    void SetDrawInterval(int passes) { drawInterval_ = passes < 1 ? 1 : passes; }
    // The controller added before the first frame (the effects' observer).
    void SetEffectObserver(IController* observer) { effectObserver_ = observer; }
    Timer& GetTimer() { return timer_; }
    Cursor* GetCursor() const { return cursor_.get(); }
    // Takes the cursor; the old one goes.
    void SetCursor(std::unique_ptr<Cursor> cursor);
    const KeyMap& GetKeyMap() const { return keyMap_; }
    void ReseedRandom();

    // The frame's services (screen, controllers, messages); not owned.
    void SetFrameServices(FrameServices* services);
    FrameServices& Services() const { return *services_; }
    // Asked once a pass (main loop, splash loop, paused wait): a second start
    // asked for the window to come to the front.
    void SetRaiseRequestQuery(std::function<bool()> query) { raiseRequest_ = std::move(query); }

    // Destroys the main window at the top of the next pass and ends the loop.
    void RequestCloseWindow() { closeRequested_ = true; }
    void DestroyMainWindow();

    void UpdateCursorMode();
    void DrawCursor();

    // Takes every waiting event; a quit stops the application as closing the
    // window does (at once while loading).
    void TakeWaitingEvents();
    // One picture of the screen's layers, letter-boxed, without the cursor
    // and the overlays (the splash stage and the load screens).
    void PresentLayers();
    // Runs one pass of the splash stage's reduced loop: false when nothing
    // was drawn (an event was taken or the device is lost).
    bool RunSplashPass();
    // Tells the game the mode and switches, when the window asked for it.
    void ApplyPendingModeSwitch();
    // The window's events; null until Start made the window.
    Platform::EventPump* GetEventPump() const { return eventPump_.get(); }

    // The settings' "numOfSplashes": how many start-up pictures to show.
    void SetNumOfSplashes(int count) { numOfSplashes_.store(count); }
    int GetNumOfSplashes() const { return numOfSplashes_.load(); }

    // The limiter's plan for the frame being worked, in seconds (tests).
    float GetPlannedSleep() const { return plannedSleep_; }

    // Window identity, replaced by the game before Start.
    std::string registryKey = "Please change setting reg key";
    std::string applicationName = "Please change application name";
    std::string windowClass = "Please change window name";

protected:
    // Takes one waiting event without blocking; false when none. The event
    // goes to the window; a quit clears running and the splash flag.
    bool TakeEvent(bool forSplash);
    void PollRaiseRequest();
    void AttachPendingControllers();
    // The loader thread body: makes the loader context current, seeds its
    // generator, runs the work, lets the context go.
    void RunOnLoaderThread(std::function<void()> work);

private:
    void DrawLetterBox();
    void LimitFrame();
    static void ThreadResourceLoader(Application* application);

    float carryTime_ = 0.0f;
    float sleepTime_ = 0.0f;
    float plannedSleep_ = 0.0f;
    std::atomic<bool> loading_{true};
    std::unique_ptr<RenderDeviceWindowLink> deviceLink_;
    std::unique_ptr<MainWindow> mainWindow_;
    std::unique_ptr<Platform::EventPump> eventPump_;
    std::vector<std::unique_ptr<Platform::LoaderContext>> loaderContexts_;
    bool fullScreen_;
    bool customCursorShown_ = false;
    int fps_ = 0;
    std::atomic<int> loadSteps_{0};
    std::atomic<int> numOfSplashes_{0};
    std::atomic<bool> running_{false};
    KeyMap keyMap_;
    LoadScreen* loadScreen_;
    bool saveTextureInfo_ = true;
    std::unique_ptr<Cursor> cursor_;
    bool customCursorEnabled_ = false;
    bool debugInfo_ = false;
    std::atomic<bool> paused_{false};
    std::atomic<bool> inSplash_{false};
    int frameLimit_ = 100;
    Timer timer_;
    int width_ = 1024;
    int height_ = 768;
    FrameServices* services_;
    IController* effectObserver_ = nullptr;
    std::function<bool()> raiseRequest_;
    bool closeRequested_ = false;
    bool loopRunning_ = false;
    float secondsAccumulator_ = 0.0f;
    int frameCounter_ = 0;
    int drawInterval_ = 1;
    int passesSinceDraw_ = 0;
};

}  // namespace Core
