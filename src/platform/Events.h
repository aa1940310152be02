#pragma once
// SDL's events in the terms of the engine: mouse positions in back-buffer
// pixels of the window (origin top-left), wheel deltas in Windows units of 120
// per step, keys as virtual-key codes, typed text as UTF-8.

#include <string>

namespace Platform {

enum class EventType {
    Quit,          // the application was asked to end (signal, session end)
    Close,         // the window's close button
    FocusLost,
    FocusGained,
    Minimized,
    Restored,
    Maximized,
    Exposed,       // the window needs a repaint
    DisplayChanged,  // the work area may have changed
    Moved,         // the window was moved (each step of a drag)
    Resized,       // the window was resized by the user or the window manager
    MouseMove,
    ButtonDown,
    ButtonUp,
    Wheel,
    KeyDown,
    KeyUp,
    Text,
};

enum class MouseButton { Left, Right, Other };

struct Event {
    EventType type = EventType::Quit;
    int x = 0, y = 0;             // mouse events: back-buffer pixels
    MouseButton button = MouseButton::Other;
    int clicks = 1;               // ButtonDown: 2, 4 ... is a double click
    int wheelDelta = 0;           // 120 per wheel step, upwards positive
    int virtualKey = 0;           // KeyDown/KeyUp; 0 for keys without a code
    bool repeat = false;          // KeyDown from auto-repeat
    bool alt = false;             // KeyDown: Alt was held; Text: left Alt was held
    std::string text;             // Text: UTF-8
};

// Window coordinates scaled by drawable size over window size (HiDPI screens).
int ScaleToDrawable(int windowCoordinate, int windowExtent, int drawableExtent);
// SDL's wheel steps (fractional on touchpads) as Windows wheel units.
int WheelDelta(float preciseSteps, bool flipped);

// Takes SDL's events one by one; events SDL has no translation for are skipped.
// Typed text is switched on for as long as a pump lives.
class EventPump {
public:
    EventPump();
    ~EventPump();
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    // Without blocking: false when no event is waiting, or at the end of one
    // batch (events that came in while polling wait for the next batch).
    bool Poll(Event& event);
    // Blocks up to timeoutMs for an event: false when none came.
    bool Wait(Event& event, int timeoutMs);
};

}  // namespace Platform
