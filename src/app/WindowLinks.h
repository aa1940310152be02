#pragma once
// What the main window and the input state need of the render device, the
// screen, the message queue and the application. Each of those fills its
// interface; tests hand in fakes.

#include "foundation/FRect.h"
#include "foundation/IPoint.h"
#include "foundation/IRect.h"

class Message;

namespace Platform {
class GLWindow;
}

namespace Core {

class WindowDevice {
public:
    virtual ~WindowDevice() = default;
    // The picture inside the window in back-buffer pixels (xStart, xEnd, yStart, yEnd).
    virtual FRect GetContentRect() const = 0;
    virtual int GetTargetWidth() const = 0;
    virtual int GetTargetHeight() const = 0;
    // The full-screen mode for a requested size, as (0, 0, width, height).
    virtual IRect FindDisplayMode(int width, int height) = 0;
    virtual void BindWindow(Platform::GLWindow* window, int width, int height) = 0;
    virtual void Reset(bool windowed, int width, int height) = 0;
    virtual void ReleaseDevice() = 0;
};

class InputScreen {
public:
    virtual ~InputScreen() = default;
    virtual void MouseMove(const IPoint& position) = 0;
    virtual void MouseDown(const IPoint& position) = 0;
    virtual void MouseUp(const IPoint& position) = 0;
    virtual void MouseDoubleClick(const IPoint& position) = 0;
    virtual void MouseWheel(int step) = 0;
    // Negative: the virtual-key code of a key press; positive: a character.
    virtual void KeyPress(int code) = 0;
    // True when a widget that gets the keys takes this key down as its own (a
    // text field typing a letter): no key script runs for it.
    virtual bool TakesKey(int /*code*/) { return false; }
};

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void putMessage(const Message& message) = 0;
};

class WindowApplication {
public:
    virtual ~WindowApplication() = default;
    virtual bool IsPaused() const = 0;
    virtual void SetPause(bool pause) = 0;
    virtual void Stop() = 0;
    virtual void DrawFrame() = 0;
    // The back-buffer size asked for before the render device exists.
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    // The application's full-screen field.
    virtual void SetFullScreen(bool fullScreen) = 0;
    virtual void SetCustomCursorShown(bool shown) = 0;
    virtual void OnWindowModeApplied() = 0;
    // Runs the key script bound to a virtual-key code below 91, if any.
    virtual void RunKeyScript(int code) = 0;
};

}  // namespace Core
