/*
 * Feeds hand-made platform events to a real main window and checks what it passes on to the input
 * state, the screen, the application and the device. A key or button event goes through
 * WindowProc, then through the input state, and ends as a string in one of the fakes. Mode
 * switches asked for by events are only marked as pending; the tests call SetWindowed themselves
 * to carry one out. The last test checks the window size calculation without a window.
 */
#include "app/Input.h"
#include "app/MainWindow.h"
#include "foundation/LanguageSettings.h"
#include "platform/Events.h"

#include "input_fakes.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using InputTest::FakeApplication;
using InputTest::FakeDevice;
using InputTest::FakeMessages;
using InputTest::FakeScreen;
using Platform::Event;
using Platform::EventType;
using Platform::MouseButton;
using Strings = std::vector<std::string>;

Event Make(EventType type) {
    Event event;
    event.type = type;
    return event;
}

Event Button(EventType type, MouseButton button, int clicks) {
    Event event = Make(type);
    event.button = button;
    event.clicks = clicks;
    // The centre of the back buffer, which converts to 400,299 in the picture.
    event.x = 640;
    event.y = 360;
    return event;
}

Event Key(EventType type, int code, bool alt = false) {
    Event event = Make(type);
    event.virtualKey = code;
    event.alt = alt;
    return event;
}

Event Text(const std::string& utf8) {
    Event event = Make(EventType::Text);
    event.text = utf8;
    return event;
}

// One hidden-driver window per test; the window procedure gets hand-made events.
class WindowProcedure : public ::testing::Test {
protected:
    void SetUp() override {
        // Connected before the window exists, so the input state is ready for the first event.
        input.Connect({&device, &screen, &messages, &application});
        window = std::make_unique<Core::MainWindow>(true, "Vantorel", "VantorelWindowClass", application,
                                                    device, input);
        ASSERT_TRUE(window->IsCreated());
        // Creating the window already bound the device; clearing the list lets each test see its
        // own calls alone.
        device.calls.clear();
    }
    // The code page is global, so a test that sets it would otherwise change how text is converted
    // in the next one.
    void TearDown() override { Core::LanguageSettings::SetCodePage(0); }

    void Send(const Event& event) { window->WindowProc(event); }

    FakeDevice device;
    FakeScreen screen;
    FakeMessages messages;
    FakeApplication application;
    Core::InputState input;
    // Declared last and so destroyed first: the window's destructor still calls ReleaseDevice on
    // the device above.
    std::unique_ptr<Core::MainWindow> window;
};

TEST_F(WindowProcedure, CreationSizesTheWindowForTheTargetAndBindsTheDevice) {
    FakeDevice other;
    Core::InputState otherInput;
    {
        Core::MainWindow created(true, "Vantorel", "VantorelWindowClass", application, other, otherInput);
        ASSERT_TRUE(created.IsCreated());
        EXPECT_TRUE(created.IsWindowed());
        EXPECT_EQ(IRect(0, 0, 800, 600), created.GetClientRect());
    }
    // Read after the inner block, because the release comes from the window's destructor.
    EXPECT_EQ((Strings{"BindWindow 800x600", "ReleaseDevice"}), other.calls);
}

TEST_F(WindowProcedure, SecondPressOfADoubleClickIsTheDoubleClickOnly) {
    Event move = Make(EventType::MouseMove);
    move.x = 640;
    move.y = 360;
    // The button handlers take no coordinates and report the last position, so a move has to set
    // it first.
    Send(move);
    screen.calls.clear();
    Send(Button(EventType::ButtonDown, MouseButton::Left, 1));
    Send(Button(EventType::ButtonUp, MouseButton::Left, 1));
    Send(Button(EventType::ButtonDown, MouseButton::Left, 2));
    Send(Button(EventType::ButtonUp, MouseButton::Left, 2));  // does nothing
    Send(Button(EventType::ButtonDown, MouseButton::Left, 3));  // a new press
    Send(Button(EventType::ButtonUp, MouseButton::Left, 3));
    Send(Button(EventType::ButtonDown, MouseButton::Right, 1));
    Send(Button(EventType::ButtonUp, MouseButton::Right, 1));
    Send(Button(EventType::ButtonDown, MouseButton::Right, 2));  // an even right press: nothing
    Send(Button(EventType::ButtonUp, MouseButton::Right, 2));
    Send(Button(EventType::ButtonDown, MouseButton::Other, 1));
    // The click count decides: an odd left press is a press, an even one a double click. A double
    // click doesn't set the button flag, so the release after it finds nothing down and is
    // dropped. For the right button an even press and its release vanish, and the other button is
    // ignored.
    EXPECT_EQ((Strings{"down 400,299", "up 400,299", "double 400,299", "down 400,299", "up 400,299",
                       "down 400,299", "up 400,299"}),
              screen.calls);
}

TEST_F(WindowProcedure, SystemKeysSwitchModeOrStopAndOtherwiseDoNothing) {
    Send(Key(EventType::KeyDown, 13, true));
    EXPECT_TRUE(window->IsModeSwitchPending());
    // The window only raises the flag here; it is cleared by hand so that the next keys can be
    // seen to leave it alone.
    window->ClearModeSwitchPending();
    // Alt by itself, Alt+X and Alt+Escape. The cast keeps the list to one type, which its
    // deduction requires.
    for (int code : {18, int('X'), 27}) Send(Key(EventType::KeyDown, code, true));
    Send(Key(EventType::KeyDown, 121));  // F10 alone
    EXPECT_FALSE(window->IsModeSwitchPending());
    EXPECT_TRUE(application.calls.empty());
    EXPECT_TRUE(screen.calls.empty());
    // Keys pressed with Alt don't set the key flags either.
    EXPECT_FALSE(input.IsKeyDown('X'));
    // Alt+F4.
    Send(Key(EventType::KeyDown, 115, true));
    EXPECT_EQ((Strings{"stop"}), application.calls);
}

TEST_F(WindowProcedure, KeyDownSetsTheFlagRunsTheScriptAndReachesTheScreenNegated) {
    Send(Key(EventType::KeyDown, 'A'));
    Send(Key(EventType::KeyDown, 'A'));  // auto-repeat is another key down
    EXPECT_TRUE(input.IsKeyDown('A'));
    Send(Key(EventType::KeyUp, 'A'));
    EXPECT_FALSE(input.IsKeyDown('A'));
    Send(Key(EventType::KeyDown, 112));  // F1: above the key scripts' range
    Send(Key(EventType::KeyDown, 0));    // a key without a code
    EXPECT_TRUE(input.IsKeyDown(112));
    // Code 112 sets its flag and reaches the screen but runs no script, and code 0 does none of
    // the three.
    EXPECT_EQ((Strings{"script 65", "script 65"}), application.calls);
    EXPECT_EQ((Strings{"key -65", "key -65", "key -112"}), screen.calls);
}

TEST_F(WindowProcedure, AKeyTheScreenTakesRunsNoScriptButStillReachesTheScreen) {
    screen.taken = {'F', 'Q'};
    for (int code : {int('F'), int('Q'), int('W')}) Send(Key(EventType::KeyDown, code));
    // The window asks the screen before running a script: 'F' and 'Q' are taken, so only 'W', code
    // 87, runs one. Taking a key stops neither its flag nor its key down.
    EXPECT_EQ((Strings{"script 87"}), application.calls);
    EXPECT_EQ((Strings{"key -70", "key -81", "key -87"}), screen.calls);
    EXPECT_TRUE(input.IsKeyDown('F'));
    // Alt+F4 is the system's, whatever the screen takes.
    screen.taken.push_back(115);
    Send(Key(EventType::KeyDown, 115, true));
    EXPECT_EQ((Strings{"script 87", "stop"}), application.calls);
}

TEST_F(WindowProcedure, ControlKeysTypeTheirCharactersAndEscapeAndEnterPostMessages) {
    for (int code : {8, 9, 13, 27}) Send(Key(EventType::KeyDown, code));
    // No Text event is sent here; the window itself follows the key down of these four keys with
    // the positive character. For Enter that is -13, then 13.
    EXPECT_EQ((Strings{"key -8", "key 8", "key -9", "key 9", "key -13", "key 13", "key -27", "key 27"}),
              screen.calls);
    // One message per key, since the negative code posts none.
    EXPECT_EQ((Strings{"Enter", "Escape"}), messages.publishers);
}

TEST_F(WindowProcedure, EscapeWhilePausedRunsOnlyItsKeyScript) {
    application.paused = true;
    Send(Key(EventType::KeyDown, 27));
    // The key script and the key flag don't depend on the pause, while the input state holds back
    // both the key down and the character.
    EXPECT_EQ((Strings{"script 27"}), application.calls);
    EXPECT_TRUE(screen.calls.empty());
    EXPECT_TRUE(messages.publishers.empty());
    EXPECT_TRUE(input.IsKeyDown(27));
}

TEST_F(WindowProcedure, TypedTextReachesTheScreenAsBytesOfTheCodePage) {
    // The literal is split before b because a hex escape would otherwise take the b as another
    // digit. The letter missing from the code page is dropped without a substitute, and the
    // characters after it still arrive.
    Send(Text("a\xC3\xA9\xD0\x96" "b"));  // a, e acute, Cyrillic Zhe (not in 1252), b
    EXPECT_EQ((Strings{"key 97", "key 233", "key 98"}), screen.calls);
    screen.calls.clear();
    Core::LanguageSettings::SetCodePage(1251);
    Send(Text("\xD0\x96"));
    // Text typed with Alt held is ignored, so no code for q follows the 198 that Zhe has in code
    // page 1251.
    Event withAlt = Text("q");
    withAlt.alt = true;
    Send(withAlt);
    EXPECT_EQ((Strings{"key 198"}), screen.calls);
}

TEST_F(WindowProcedure, CodePagesKnownByTheirStandardNamesTypeToo) {
    const struct {
        int codePage, zhe;
    } cases[] = {{20866, 246}, {28595, 182}};  // KOI8-R, ISO-8859-5
    for (const auto& c : cases) {
        screen.calls.clear();
        Core::LanguageSettings::SetCodePage(c.codePage);
        Send(Text("\xD0\x96" "b"));
        // The same letter has a different byte in each page, 246 and 182, while the plain b stays
        // 98.
        EXPECT_EQ((Strings{"key " + std::to_string(c.zhe), "key 98"}), screen.calls) << c.codePage;
    }
}

TEST_F(WindowProcedure, FocusAndMinimisingPauseAndResume) {
    Send(Make(EventType::FocusLost));
    Send(Make(EventType::Exposed));  // paused: one frame is drawn
    Send(Make(EventType::Minimized));
    // Two reasons hold the pause, lost focus and the minimised window; regaining focus removes one
    // of them.
    Send(Make(EventType::FocusGained));  // still minimised: stays paused
    EXPECT_TRUE(application.paused);
    Send(Make(EventType::Restored));
    Send(Make(EventType::Exposed));  // running: the main loop draws
    Send(Make(EventType::FocusLost));
    Send(Make(EventType::FocusGained));
    // Minimising asks for the pause again although it is already on, hence the second "pause"
    // before the first "resume". The Exposed event after the restore adds no "draw".
    EXPECT_EQ((Strings{"pause", "draw", "pause", "resume", "pause", "resume"}), application.calls);
}

// A drag or resize pauses with one frame drawn, and resumes once the moves
// have been quiet for a while; a pause of its own (focus) outlasts it.
TEST_F(WindowProcedure, DraggingOrResizingPausesUntilTheMovesAreQuiet) {
    using Clock = std::chrono::steady_clock;
    Send(Make(EventType::Moved));
    EXPECT_TRUE(application.paused);
    EXPECT_TRUE(window->IsSizeMoving());
    Send(Make(EventType::Moved));
    Send(Make(EventType::Resized));
    // Too soon after the last event, so the pause stays. This relies on the lines above running
    // faster than the quiet time.
    window->EndSizeMoveWhenQuiet(Clock::now());
    EXPECT_TRUE(application.paused);
    // The time is passed in, so the test can hand over a later moment instead of sleeping.
    window->EndSizeMoveWhenQuiet(Clock::now() + Core::MainWindow::kSizeMoveQuiet * 2);
    EXPECT_FALSE(application.paused);
    EXPECT_FALSE(window->IsSizeMoving());
    // Three events, but one pause and one frame: the later ones only extend the move already under
    // way.
    EXPECT_EQ((Strings{"pause", "draw", "resume"}), application.calls);

    // Out of focus first: the drag neither pauses again nor ends that pause.
    application.calls.clear();
    Send(Make(EventType::FocusLost));
    Send(Make(EventType::Resized));
    // This ends the drag, but the focus is still lost and keeps the application paused.
    window->EndSizeMoveWhenQuiet(Clock::now() + Core::MainWindow::kSizeMoveQuiet * 2);
    EXPECT_TRUE(application.paused);
    // Focus back during a drag resumes only when the drag is over.
    Send(Make(EventType::FocusGained));
    application.calls.clear();
    Send(Make(EventType::Moved));
    Send(Make(EventType::FocusLost));
    Send(Make(EventType::FocusGained));
    EXPECT_TRUE(application.paused);
    window->EndSizeMoveWhenQuiet(Clock::now() + Core::MainWindow::kSizeMoveQuiet * 2);
    EXPECT_FALSE(application.paused);
    // The second "pause" comes from losing focus during the drag. Regaining it adds nothing, and
    // the single "resume" comes from the quiet time.
    EXPECT_EQ((Strings{"pause", "draw", "pause", "resume"}), application.calls);
}

TEST_F(WindowProcedure, CloseAndQuitStopAndMaximisingAsksForFullScreen) {
    Send(Make(EventType::Close));
    Send(Make(EventType::Quit));
    EXPECT_EQ((Strings{"stop", "stop"}), application.calls);
    // Maximising raises the same pending flag as Alt+Enter and does not switch at once.
    Send(Make(EventType::Maximized));
    EXPECT_TRUE(window->IsModeSwitchPending());
}

TEST_F(WindowProcedure, ModeSwitchResetsTheDeviceAndTellsTheApplication) {
    window->SetWindowed(true);  // unchanged: nothing
    EXPECT_TRUE(application.calls.empty());
    window->SetWindowed(false);
    EXPECT_FALSE(window->IsWindowed());
    ASSERT_EQ(1u, device.calls.size());
    // Only the beginning is compared, which leaves the full-screen size open.
    EXPECT_EQ(0u, device.calls[0].find("Reset full "));
    // The custom cursor call belongs to the way into full screen; the way back below has none.
    // "mode applied" comes last in both directions.
    EXPECT_EQ((Strings{"full screen field", "custom cursor", "mode applied"}), application.calls);
    device.calls.clear();
    application.calls.clear();
    window->SetWindowed(true);
    // Going back uses the 800 x 600 target size again.
    EXPECT_EQ((Strings{"Reset windowed 800x600"}), device.calls);
    EXPECT_EQ((Strings{"windowed field", "mode applied"}), application.calls);
}

TEST(WindowRect, WindowedSizeFollowsTheDpiScaleAndKeepsItsShapeInsideTheWorkArea) {
    const struct {
        float scale;
        IRect area, expected;
    } cases[] = {
        {1.0f, IRect(0, 0, 1920, 1040), IRect(0, 0, 800, 600)},
        {1.5f, IRect(0, 0, 1920, 1040), IRect(0, 0, 1200, 900)},
        {2.0f, IRect(0, 0, 1920, 1040), IRect(0, 0, 1386, 1040)},  // too high
        {1.5f, IRect(0, 0, 1000, 1000), IRect(0, 0, 1000, 750)},   // too wide
        {1.0f, IRect(0, 0, 800, 600), IRect(0, 0, 800, 600)},      // exactly fits
        {1.0f, IRect(), IRect(0, 0, 800, 600)},                    // no work area known
    };
    for (const auto& c : cases) {
        // The scaled size is shrunk to the area with its 4:3 shape kept. At scale 2 the window
        // wants 1600 x 1200; the height is cut to 1040 and the width follows as 1040 * 800 / 600 =
        // 1386, rounded down. At 1.5 in a 1000 x 1000 area, 1200 x 900 becomes 1000 x 750. An
        // empty area sets no limit.
        const IRect rect = Core::MainWindow::FitToWorkArea(800, 600, c.scale, c.area);
        EXPECT_EQ(c.expected, rect) << c.scale << " " << c.area.width << "x" << c.area.height << " gave "
                                    << rect.width << "x" << rect.height;
    }
}

}  // namespace
