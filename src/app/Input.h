#pragma once
// The input state: mouse position in back-buffer pixels (origin bottom-left,
// y growing upwards), the two buttons, 255 key flags by virtual-key code and
// the wheel; it hands mouse and key events on to the screen.

#include "foundation/IPoint.h"

#include <array>

namespace Core {

class WindowDevice;
class InputScreen;
class MessageSink;
class WindowApplication;

struct InputLinks {
    WindowDevice* device = nullptr;
    InputScreen* screen = nullptr;
    MessageSink* messages = nullptr;
    const WindowApplication* application = nullptr;
};

class InputState {
public:
    static constexpr int kKeyCount = 255;

    void Connect(const InputLinks& links) { links_ = links; }

    IPoint GetMousePos() const { return mouse_; }
    bool IsLeftButtonDown() const { return leftDown_; }
    bool IsRightButtonDown() const { return rightDown_; }
    bool IsKeyDown(int code) const { return code >= 0 && code < kKeyCount && keys_[code]; }

    // Window pixels of the back buffer, origin top-left.
    void OnMouseMove(int x, int y);
    void OnLeftDown();
    void OnLeftUp();
    void OnRightDown();
    void OnRightUp();
    void OnDoubleClick();
    void OnWheel(int delta);
    void SetKeyDown(int code, bool down);
    void OnChar(int code);
    // Whether the screen takes the key down as its own (see InputScreen).
    bool ScreenTakesKey(int code) const;

private:
    bool IsPaused() const;

    InputLinks links_;
    IPoint mouse_;
    bool leftDown_ = false;
    bool rightDown_ = false;
    std::array<bool, kKeyCount> keys_{};
    int wheel_ = 0;
};

// The one input state of the program and its queries.
namespace Input {
InputState& State();
inline IPoint GetMousePos() { return State().GetMousePos(); }
inline bool IsLeftButtonDown() { return State().IsLeftButtonDown(); }
inline bool IsRightButtonDown() { return State().IsRightButtonDown(); }
inline bool IsKeyDown(int code) { return State().IsKeyDown(code); }
}  // namespace Input

}  // namespace Core

// The key's state now: 0xFF01 while it is held, else 0.
int GetKeyStateWord(int virtualKey);
bool IsShiftDown();
bool IsControlDown();
