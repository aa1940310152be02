/*
 * Drives the input state's handlers directly, without a window, and compares what arrives at the
 * fakes. Mouse positions are converted from back buffer pixels to picture coordinates and stored,
 * and the later button calls report that stored position. The pause flag of the fake application
 * decides which handlers still act.
 */
#include "app/Input.h"
#include "platform/Events.h"

#include "input_fakes.h"

#include <gtest/gtest.h>

namespace {

using InputTest::FakeApplication;
using InputTest::FakeDevice;
using InputTest::FakeMessages;
using InputTest::FakeScreen;
using Strings = std::vector<std::string>;

class InputConversions : public ::testing::Test {
protected:
    // The handlers use these pointers long after Connect returns. Members are destroyed in reverse
    // order, so input, declared last, goes before the fakes it points to.
    void SetUp() override { input.Connect({&device, &screen, &messages, &application}); }
    FakeDevice device;
    FakeScreen screen;
    FakeMessages messages;
    FakeApplication application;
    Core::InputState input;
};

TEST_F(InputConversions, MouseGoesThroughTheLetterBoxWithOriginBottomLeft) {
    const struct {
        int wx, wy, x, y;
    } cases[] = {
        {160, 0, 0, 599},      // top-left corner of the picture
        {1119, 719, 799, 0},   // bottom-right corner
        {640, 360, 400, 299},  // centre
        {100, 360, -50, 299},  // left border: negative x
        {1200, 0, 866, 599},   // right border: beyond the target
    };
    // The picture spans x 160 to 1120 and is scaled by 800/960, so x 640 gives 480 * 800 / 960 =
    // 400. For y, 360 * 600 / 720 = 300, turned over as 599 - 300 = 299. Results outside the
    // picture are not clamped: x 100 gives -50.
    for (const auto& c : cases) {
        input.OnMouseMove(c.wx, c.wy);
        EXPECT_EQ(IPoint(c.x, c.y), input.GetMousePos()) << c.wx << "," << c.wy;
    }
    EXPECT_EQ("move 0,599", screen.calls.front());
    EXPECT_EQ(5u, screen.calls.size());
}

TEST_F(InputConversions, HiDpiWindowCoordinatesAreScaledToTheBackBufferFirst) {
    // A 640 x 360 window whose drawable is 1280 x 720.
    const int x = Platform::ScaleToDrawable(320, 640, 1280);
    const int y = Platform::ScaleToDrawable(180, 360, 720);
    EXPECT_EQ(640, x);
    EXPECT_EQ(360, y);
    // The handler expects back buffer pixels, so the scaling has to come first: 320 of 640 becomes
    // 640 of 1280, the centre.
    input.OnMouseMove(x, y);
    EXPECT_EQ(IPoint(400, 299), input.GetMousePos());
    EXPECT_EQ(77, Platform::ScaleToDrawable(77, 800, 800));
}

TEST_F(InputConversions, ButtonsReachTheScreenOncePerPressAndRelease) {
    input.OnMouseMove(640, 360);
    input.OnLeftUp();  // not down: nothing
    input.OnLeftDown();
    input.OnLeftDown();
    EXPECT_TRUE(input.IsLeftButtonDown());
    input.OnRightDown();
    input.OnLeftUp();
    input.OnRightUp();
    input.OnDoubleClick();
    EXPECT_FALSE(input.IsLeftButtonDown());
    EXPECT_FALSE(input.IsRightButtonDown());
    // The second left press is dropped because the button is already down, so the two downs are
    // left and right. The calls don't tell which button it was, and the double click leaves both
    // button flags clear.
    EXPECT_EQ((Strings{"move 400,299", "down 400,299", "down 400,299", "up 400,299", "up 400,299",
                       "double 400,299"}),
              screen.calls);
}

TEST_F(InputConversions, WheelAccumulatesWindowsUnitsIntoSteps) {
    input.OnWheel(60);
    EXPECT_TRUE(screen.calls.empty());
    input.OnWheel(60);
    // One step is 120 units, and a large turn is split into single steps: -360 arrives as three
    // calls of -1.
    input.OnWheel(-360);
    input.OnWheel(-100);  // the remainder waits
    input.OnWheel(-20);
    EXPECT_EQ((Strings{"wheel 1", "wheel -1", "wheel -1", "wheel -1", "wheel -1"}), screen.calls);

    EXPECT_EQ(120, Platform::WheelDelta(1.0f, false));
    // The second argument reverses the direction: 2.0 * 120 becomes -240.
    EXPECT_EQ(-240, Platform::WheelDelta(2.0f, true));
    EXPECT_EQ(30, Platform::WheelDelta(0.25f, false));  // touchpad
}

TEST_F(InputConversions, CharactersReachTheScreenAndEscapeAndEnterPostMessages) {
    // Negative codes are key downs and positive ones typed characters. Both reach the screen, but
    // messages are posted for 27 and 13 and not for -27 and -13.
    for (int code : {-27, 27, -13, 13, 65}) input.OnChar(code);
    EXPECT_EQ((Strings{"key -27", "key 27", "key -13", "key 13", "key 65"}), screen.calls);
    EXPECT_EQ((Strings{"Escape", "Enter"}), messages.publishers);
}

TEST_F(InputConversions, WhilePausedOnlyTheWheelAndTheKeyFlagsWork) {
    input.OnMouseMove(640, 360);
    screen.calls.clear();
    application.paused = true;
    input.OnMouseMove(160, 0);
    input.OnLeftDown();
    input.OnRightDown();
    input.OnDoubleClick();
    input.OnChar(27);
    EXPECT_EQ(IPoint(400, 299), input.GetMousePos());
    EXPECT_FALSE(input.IsLeftButtonDown());
    EXPECT_TRUE(messages.publishers.empty());
    input.OnWheel(120);
    input.SetKeyDown(65, true);
    EXPECT_TRUE(input.IsKeyDown(65));
    EXPECT_EQ((Strings{"wheel 1"}), screen.calls);
}

TEST_F(InputConversions, KeyFlagsCoverCodesBelow255Only) {
    // 254 is the last code with a flag; 255 and -1 are ignored on writing and read as not down.
    input.SetKeyDown(254, true);
    input.SetKeyDown(255, true);
    input.SetKeyDown(-1, true);
    EXPECT_TRUE(input.IsKeyDown(254));
    EXPECT_FALSE(input.IsKeyDown(255));
    EXPECT_FALSE(input.IsKeyDown(-1));
    input.SetKeyDown(254, false);
    EXPECT_FALSE(input.IsKeyDown(254));
}

TEST(InputWithoutLinks, HandlersDoNotNeedTheScreenOrTheDevice) {
    Core::InputState input;
    // Nothing was connected: the move can't be converted, so the position stays at 0,0, yet the
    // button flag is still kept.
    input.OnMouseMove(10, 10);
    input.OnLeftDown();
    input.OnWheel(240);
    input.OnChar(27);
    EXPECT_TRUE(input.IsLeftButtonDown());
    EXPECT_EQ(IPoint(0, 0), input.GetMousePos());
}

}  // namespace
