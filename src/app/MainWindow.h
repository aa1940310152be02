#pragma once
// The program's one window: created windowed or full screen, sized for the back
// buffer and the work area, switched between the two modes, and its event
// procedure, which turns window events into application events and input.

#include "foundation/IRect.h"

#include <chrono>
#include <memory>
#include <string>

namespace Platform {
class GLWindow;
struct Event;
}  // namespace Platform

namespace Core {

class InputState;
class WindowApplication;
class WindowDevice;

class MainWindow {
public:
    // Creates and shows the window and binds the render device to it. The window
    // class name has no meaning here; it is kept for the identity texts.
    MainWindow(bool windowed, const std::string& title, const std::string& className,
               WindowApplication& application, WindowDevice& device, InputState& input);
    // Releases the render device, then the window.
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // False when the window or its GL context could not be created (logged).
    bool IsCreated() const { return window_ != nullptr; }

    // (0, 0, width, height) of the window for the render target's size.
    IRect ComputeWindowRect(bool windowed);
    // The windowed rule: the size times the DPI scale, shrunk to the work area
    // keeping its shape when it does not fit.
    static IRect FitToWorkArea(int width, int height, float dpiScale, const IRect& workArea);
    void SetWindowed(bool windowed);
    bool IsWindowed() const { return windowed_; }
    bool IsMouseInClient() const;
    IRect GetClientRect() const;

    // Set by Alt+Enter and by maximising; the main loop takes it.
    bool IsModeSwitchPending() const { return modeSwitchPending_; }
    void ClearModeSwitchPending() { modeSwitchPending_ = false; }

    // The window procedure: one translated event.
    void WindowProc(const Platform::Event& event);
    // A drag or resize of the window pauses the game while it lasts. The
    // window reports moves and resizes only as they happen, with no start or
    // end (and the loop goes on meanwhile), so a run of them is one drag, over
    // once none has come for kSizeMoveQuiet: the main loop asks every pass.
    static constexpr std::chrono::milliseconds kSizeMoveQuiet{300};
    void EndSizeMoveWhenQuiet(std::chrono::steady_clock::time_point now);
    bool IsSizeMoving() const { return sizeMoving_; }
    // Best effort: another start asked for this window.
    void BringToFront();

    Platform::GLWindow* GetWindow() const { return window_.get(); }
    const std::string& GetClassName() const { return className_; }

private:
    void TakeWorkArea();
    void OnKeyDown(const Platform::Event& event);
    // After a full-screen request: whether the window really left the size it
    // had (`before`); false when nothing resized it.
    bool FullScreenTook(const IRect& before);
    void OnText(const std::string& utf8);
    void OnButton(const Platform::Event& event);
    void OnSizeMove();
    // Resumes unless the window is minimised, out of focus or being dragged.
    void ResumeWhenFree();

    WindowApplication& application_;
    WindowDevice& device_;
    InputState& input_;
    std::unique_ptr<Platform::GLWindow> window_;
    IRect workArea_;
    std::string className_;
    bool windowed_ = true;
    bool modeSwitchPending_ = false;
    bool minimized_ = false;
    bool focused_ = true;
    bool sizeMoving_ = false;
    bool pausedBySizeMove_ = false;
    std::chrono::steady_clock::time_point lastSizeMove_;
};

}  // namespace Core
