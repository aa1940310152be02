/*
 * Pushes hand-made SDL events into SDL's own queue and checks what the event pump turns them into.
 * The fixture first creates a hidden window and empties the queue, so that the next event a test
 * takes is the one it pushed. Most tests go through one helper that pushes and polls; the last one
 * pushes directly, because it expects nothing to come out.
 */
#include "platform/Events.h"
#include "platform/GLWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using Platform::Event;
using Platform::EventType;

// SDL events pushed into the queue come out of the pump translated.
class EventPumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::GLWindowDesc desc;
        desc.hidden = true;
        window = Platform::GLWindow::Create(desc);
        ASSERT_TRUE(window);
        pump = std::make_unique<Platform::EventPump>();
        Event drained;
        // Creating a window can queue events of its own, which would otherwise be taken for the
        // first pushed one.
        while (pump->Poll(drained)) {
        }
    }

    Event PushAndTake(SDL_Event sdl) {
        EXPECT_EQ(1, SDL_PushEvent(&sdl)) << SDL_GetError();
        // SDL ends a batch of polling where its previous pump ended: the event may
        // come with the next batch.
        Event event;
        // The second Poll runs only if the first returned false, so an event that came at once is
        // not overwritten.
        EXPECT_TRUE(pump->Poll(event) || pump->Poll(event));
        return event;
    }

    std::unique_ptr<Platform::GLWindow> window;
    // Declared after the window, so it is destroyed before it.
    std::unique_ptr<Platform::EventPump> pump;
};

TEST_F(EventPumpTest, MouseButtonsKeepTheirClickCountAndPosition) {
    SDL_Event sdl{};
    sdl.type = SDL_MOUSEBUTTONDOWN;
    sdl.button.windowID = window->GetId();
    sdl.button.button = SDL_BUTTON_LEFT;
    sdl.button.clicks = 2;
    sdl.button.x = 30;
    sdl.button.y = 40;
    Event event = PushAndTake(sdl);
    EXPECT_EQ(EventType::ButtonDown, event.type);
    EXPECT_EQ(Platform::MouseButton::Left, event.button);
    EXPECT_EQ(2, event.clicks);
    EXPECT_EQ(30, event.x);
    EXPECT_EQ(40, event.y);

    // The other fields keep their values from the press; only type and button differ.
    sdl.type = SDL_MOUSEBUTTONUP;
    sdl.button.button = SDL_BUTTON_RIGHT;
    event = PushAndTake(sdl);
    EXPECT_EQ(EventType::ButtonUp, event.type);
    EXPECT_EQ(Platform::MouseButton::Right, event.button);
}

TEST_F(EventPumpTest, WheelUsesThePreciseStepsTimes120) {
    SDL_Event sdl{};
    sdl.type = SDL_MOUSEWHEEL;
    // The whole step is 0, so the expected 60 can come only from the precise step: 0.5 times 120.
    sdl.wheel.y = 0;
    sdl.wheel.preciseY = 0.5f;
    EXPECT_EQ(60, PushAndTake(sdl).wheelDelta);
    sdl.wheel.preciseY = 1.0f;
    // A flipped wheel reverses the sign, so a step of 1.0 gives -120.
    sdl.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    EXPECT_EQ(-120, PushAndTake(sdl).wheelDelta);
}

TEST_F(EventPumpTest, KeysCarryVirtualKeyRepeatAndAlt) {
    SDL_Event sdl{};
    sdl.type = SDL_KEYDOWN;
    sdl.key.keysym.sym = SDLK_RETURN;
    sdl.key.keysym.mod = KMOD_LALT;
    sdl.key.repeat = 1;
    Event event = PushAndTake(sdl);
    EXPECT_EQ(EventType::KeyDown, event.type);
    // 13 is the Windows virtual key of Enter, not an SDL value.
    EXPECT_EQ(13, event.virtualKey);
    EXPECT_TRUE(event.alt);
    EXPECT_TRUE(event.repeat);

    // SDL_Event is a union: the text bytes overwrite the key fields, so nothing of the key press
    // may be expected from here on.
    sdl.type = SDL_TEXTINPUT;
    std::snprintf(sdl.text.text, sizeof(sdl.text.text), "%s", "\xC3\xA9");
    event = PushAndTake(sdl);
    EXPECT_EQ(EventType::Text, event.type);
    EXPECT_EQ("\xC3\xA9", event.text);
}

TEST_F(EventPumpTest, WindowEventsBecomeApplicationEvents) {
    const struct {
        SDL_WindowEventID sdl;
        EventType type;
    } cases[] = {
        {SDL_WINDOWEVENT_CLOSE, EventType::Close},         {SDL_WINDOWEVENT_FOCUS_LOST, EventType::FocusLost},
        {SDL_WINDOWEVENT_FOCUS_GAINED, EventType::FocusGained}, {SDL_WINDOWEVENT_MINIMIZED, EventType::Minimized},
        {SDL_WINDOWEVENT_RESTORED, EventType::Restored},   {SDL_WINDOWEVENT_MAXIMIZED, EventType::Maximized},
        {SDL_WINDOWEVENT_EXPOSED, EventType::Exposed},     {SDL_WINDOWEVENT_MOVED, EventType::Moved},
        {SDL_WINDOWEVENT_RESIZED, EventType::Resized},
    };
    for (const auto& c : cases) {
        SDL_Event sdl{};
        sdl.type = SDL_WINDOWEVENT;
        sdl.window.windowID = window->GetId();
        sdl.window.event = static_cast<Uint8>(c.sdl);
        EXPECT_EQ(c.type, PushAndTake(sdl).type) << int(c.sdl);
    }
    // Quit has its own SDL event type and is not a window event, hence its place outside the
    // table.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(EventType::Quit, PushAndTake(quit).type);
}

TEST_F(EventPumpTest, EventsWithoutTranslationAreSkipped) {
    SDL_Event sdl{};
    sdl.type = SDL_WINDOWEVENT;
    // A pushed event without a counterpart must be swallowed: Poll reports an empty queue, and
    // Wait gives up after its timeout instead of returning a blank event.
    sdl.window.event = SDL_WINDOWEVENT_SHOWN;
    SDL_PushEvent(&sdl);
    Event event;
    EXPECT_FALSE(pump->Poll(event));
    EXPECT_FALSE(pump->Wait(event, 10));
}

}  // namespace
