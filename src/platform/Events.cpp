/*
 * Turns SDL's events into the engine's Event values. Poll and Wait take raw events from SDL and
 * hand them to Translate, which passes window events on to TranslateWindowEvent and mouse
 * positions through ScaleMouse. A false result from Translate means the event is dropped and the
 * pump looks at the next one. The pump holds no data of its own: the queue, the modifier state and
 * the text input switch all belong to SDL.
 */
#include "platform/Events.h"

#include "platform/KeyCodes.h"

#include <SDL.h>

#include <cmath>

namespace Platform {

// Multiplies before dividing, in 64 bits, so the ratio is not truncated early and the product does
// not overflow an int: 100 in a window 800 wide with a 1600 pixel drawable gives 100 * 1600 / 800
// = 200. A window extent of zero or less returns the coordinate as it is, which also avoids
// dividing by zero.
int ScaleToDrawable(int windowCoordinate, int windowExtent, int drawableExtent) {
    if (windowExtent <= 0 || windowExtent == drawableExtent) return windowCoordinate;
    return static_cast<int>(static_cast<long long>(windowCoordinate) * drawableExtent / windowExtent);
}

int WheelDelta(float preciseSteps, bool flipped) {
    // Rounds to the nearest unit: a quarter step gives 30, while 0.004 steps (0.48 units) give 0.
    const int delta = static_cast<int>(std::lround(preciseSteps * 120.0f));
    return flipped ? -delta : delta;
}

namespace {

void ScaleMouse(Uint32 windowId, int x, int y, Event& out) {
    // The unscaled position is stored first, so an event whose window no longer exists still
    // carries coordinates.
    out.x = x;
    out.y = y;
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (!window) return;
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    out.x = ScaleToDrawable(x, ww, dw);
    out.y = ScaleToDrawable(y, wh, dh);
}

MouseButton ButtonOf(Uint8 button) {
    if (button == SDL_BUTTON_LEFT) return MouseButton::Left;
    if (button == SDL_BUTTON_RIGHT) return MouseButton::Right;
    return MouseButton::Other;
}

bool TranslateWindowEvent(const SDL_WindowEvent& window, Event& out) {
    switch (window.event) {
    case SDL_WINDOWEVENT_CLOSE: out.type = EventType::Close; return true;
    case SDL_WINDOWEVENT_FOCUS_LOST: out.type = EventType::FocusLost; return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED: out.type = EventType::FocusGained; return true;
    case SDL_WINDOWEVENT_MINIMIZED: out.type = EventType::Minimized; return true;
    case SDL_WINDOWEVENT_RESTORED: out.type = EventType::Restored; return true;
    case SDL_WINDOWEVENT_MAXIMIZED: out.type = EventType::Maximized; return true;
    case SDL_WINDOWEVENT_EXPOSED: out.type = EventType::Exposed; return true;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: out.type = EventType::DisplayChanged; return true;
    case SDL_WINDOWEVENT_MOVED: out.type = EventType::Moved; return true;
    case SDL_WINDOWEVENT_RESIZED: out.type = EventType::Resized; return true;
    default: return false;
    }
}

bool Translate(const SDL_Event& in, Event& out) {
    // Callers may reuse one Event, so fields of the previous event must not survive into this one.
    out = Event();
    switch (in.type) {
    case SDL_QUIT: out.type = EventType::Quit; return true;
    case SDL_WINDOWEVENT: return TranslateWindowEvent(in.window, out);
    case SDL_DISPLAYEVENT: out.type = EventType::DisplayChanged; return true;
    case SDL_MOUSEMOTION:
        out.type = EventType::MouseMove;
        ScaleMouse(in.motion.windowID, in.motion.x, in.motion.y, out);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        out.type = in.type == SDL_MOUSEBUTTONDOWN ? EventType::ButtonDown : EventType::ButtonUp;
        out.button = ButtonOf(in.button.button);
        out.clicks = in.button.clicks;
        ScaleMouse(in.button.windowID, in.button.x, in.button.y, out);
        return true;
    case SDL_MOUSEWHEEL:
        out.type = EventType::Wheel;
        out.wheelDelta = WheelDelta(in.wheel.preciseY, in.wheel.direction == SDL_MOUSEWHEEL_FLIPPED);
        // Purely horizontal scrolling and steps that round to 0 are dropped here.
        return out.wheelDelta != 0;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        out.type = in.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp;
        out.virtualKey = VirtualKeyFromSdl(in.key.keysym.sym);
        out.repeat = in.key.repeat != 0;
        out.alt = (in.key.keysym.mod & KMOD_ALT) != 0;
        return true;
    case SDL_TEXTINPUT:
        out.type = EventType::Text;
        // SDL's text event carries no modifiers, so Alt is read from the current state below.
        out.text = in.text.text;
        // Right Alt may be AltGr, which types characters; left Alt makes system keys.
        out.alt = (SDL_GetModState() & KMOD_LALT) != 0;
        return true;
    default: return false;
    }
}

}  // namespace

EventPump::EventPump() { SDL_StartTextInput(); }

EventPump::~EventPump() { SDL_StopTextInput(); }

// Translate resets the output even for events it rejects, so the contents of event count only
// after a true result.
bool EventPump::Poll(Event& event) {
    SDL_Event sdl;
    while (SDL_PollEvent(&sdl))
        if (Translate(sdl, event)) return true;
    return false;
}

bool EventPump::Wait(Event& event, int timeoutMs) {
    SDL_Event sdl;
    if (!SDL_WaitEventTimeout(&sdl, timeoutMs)) return false;
    // If the event that ended the wait has no translation, Poll searches what is already queued
    // without blocking again, so false can come back before the timeout is up.
    return Translate(sdl, event) || Poll(event);
}

}  // namespace Platform
