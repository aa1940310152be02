// The round button: its ball test, press and bounce, hover, messages and
// drawing on the headless device.

#include "stock_support.h"

#include "gui/RoundButton.h"

namespace {

using stocktest::Lines;

// Painters give the colour of one pixel as alpha, red, green, blue from the top byte down. Plain
// opaque colours let a test tell from one pixel which picture was drawn there.
uint32_t Red(int, int) { return 0xFFFF0000u; }
uint32_t Green(int, int) { return 0xFF00FF00u; }
uint32_t Blue(int, int) { return 0xFF0000FFu; }
// Red left half, blue right half.
uint32_t RedBlue(int x, int) { return x < 20 ? 0xFFFF0000u : 0xFF0000FFu; }

// Tests load a button from markup, feed it mouse calls and messages, step it with Update, then
// read its state, the posted messages, the sounds or the pixels. In these coordinates y grows
// upwards, so a negative press offset sinks the ball.
class RoundButtons : public stocktest::StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        AddPicture("rbCore", 40, 40, Red);
        AddPicture("rbHalves", 40, 40, RedBlue);
        AddPicture("rbGauge", 40, 40, Green);
        AddPicture("rbShadow", 40, 40, Green);
        AddPicture("rbPressedShadow", 40, 40, Blue);
    }

    // At (100, 100): the ball is 40 x 40, its centre (120, 120).
    GUI::RoundButton& Load(const std::string& ball, const std::string& extra = std::string())
    {
        // The ball text goes in as attributes of the ball element and extra as further child
        // elements. The returned button belongs to the loaded layer and is gone once the GUI is
        // cleared.
        LoadControls("<RoundButton name='rb'><position x='100' y='100'/><pressOffset x='0' y='-10'/>"
                     "<ball " + ball + "/>" + extra + "</RoundButton>");
        return Get<GUI::RoundButton>("rb");
    }

    const IPoint centre{120, 120};
    const IPoint corner{102, 102};  // inside the square, outside the circle
};

TEST_F(RoundButtons, TheBallIsTheCircleNotItsSquare)
{
    GUI::RoundButton& b = Load("core='rbCore'");
    EXPECT_EQ(b.GetRect(), IRect(100, 100, 40, 40));
    EXPECT_EQ(b.GetRadius(), 20);
    EXPECT_EQ(b.GetCentre(), centre);
    EXPECT_TRUE(b.IsFrozen());

    b.MouseMove(corner);
    EXPECT_FALSE(b.IsMouseOver());
    EXPECT_TRUE(b.MouseDown(corner));  // the base still takes the square
    // Long enough for a hover or press to show, so the zeros below mean that neither had started.
    b.Update(0.3f);
    EXPECT_FLOAT_EQ(b.GetHover(), 0.0f);
    EXPECT_FLOAT_EQ(b.GetPressShiftY(), 0.0f);
    b.MouseUp(corner);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_TRUE(sounds_->played.empty());

    // The edge belongs to the ball: (140, 120) is exactly 20 from the centre. (134, 134) gives 14²
    // + 14² = 392, within 20² = 400, but (135, 135) gives 450.
    for (const IPoint& p : {IPoint(140, 120), IPoint(120, 100), IPoint(134, 134)})
        EXPECT_TRUE(b.IsOverBall(p)) << p.x << "," << p.y;
    for (const IPoint& p : {IPoint(141, 120), IPoint(135, 135)})
        EXPECT_FALSE(b.IsOverBall(p)) << p.x << "," << p.y;
}

TEST_F(RoundButtons, AClickPostsDownThenPressAndThePicturesComeBackInPointFourSeconds)
{
    GUI::RoundButton& b = Load("core='rbCore'");
    b.MouseMove(centre);
    EXPECT_TRUE(b.IsMouseOver());
    EXPECT_TRUE(b.MouseDown(centre));
    // Messages are taken after each mouse call, to show that "down" belongs to the press and
    // "press" to the release.
    EXPECT_EQ(TakeMessages(), (Lines{"rb down"}));
    b.MouseUp(centre);
    EXPECT_EQ(TakeMessages(), (Lines{"rb press"}));
    EXPECT_EQ(sounds_->played, (Lines{"RoundButtonOnMouse", "RoundButtonClick"}));
    EXPECT_EQ(cursor_.calls, (Lines{"active", "normal", "pressed", "active"}));

    // The button is already released, yet the bounce runs in full: 0.2 seconds down and 0.2 back.
    b.Update(0.1f);
    b.Update(0.1f);  // the bounce at its deepest
    EXPECT_NEAR(b.GetPressShiftY(), -10.0f, 0.01f);
    EXPECT_EQ(b.GetPressAlpha(), 255);
    b.Update(0.1f);
    EXPECT_LT(b.GetPressShiftY(), -1.0f);
    b.Update(0.1f);
    EXPECT_NEAR(b.GetPressShiftY(), 0.0f, 0.01f);
    EXPECT_EQ(b.GetPressAlpha(), 0);
    // One more step than the bounce needs, so that rounding in the four steps of 0.1 cannot leave
    // a remainder.
    b.Update(0.1f);
    EXPECT_FLOAT_EQ(b.GetPressAmount(), 0.0f);
}

TEST_F(RoundButtons, HeldPressSinksAndHoverGrows)
{
    GUI::RoundButton& b = Load("core='rbCore'");
    b.MouseMove(centre);
    b.MouseDown(centre);
    b.Update(0.1f);
    EXPECT_NEAR(b.GetPressShiftY(), -5.0f, 0.01f);  // ease is symmetric about one half
    EXPECT_NEAR(b.GetHover(), 0.5f, 1e-5f);
    // Far more than the remaining 0.1 seconds; the amount stops at 1 and stays there while the
    // button is held.
    b.Update(0.5f);
    EXPECT_FLOAT_EQ(b.GetPressAmount(), 1.0f);
    b.MouseMove(IPoint(300, 300));  // off while held: no press at release
    b.MouseUp(IPoint(300, 300));
    TakeMessages();
    b.Update(0.1f);
    EXPECT_FLOAT_EQ(b.GetPressAmount(), 0.5f);
    // Hover rises by 0.5 in 0.1 seconds but falls by only 0.25, so it fades out at half the speed.
    EXPECT_NEAR(b.GetHover(), 0.75f, 1e-5f);
}

TEST_F(RoundButtons, MessagesActiveAndBlendFactor)
{
    // Centred on the mouse, which stays at (0, 0) here.
    LoadControls("<RoundButton name='rb'><position x='-20' y='-20'/><ball core='rbCore'/></RoundButton>");
    auto& b = Get<GUI::RoundButton>("rb");
    const IPoint mouse = Core::Input::GetMousePos();
    ASSERT_TRUE(b.IsOverBall(mouse));
    b.AcceptMessage(Message("Active", 0));
    b.MouseMove(mouse);
    EXPECT_FALSE(b.IsMouseOver());
    // An inactive button still takes the press, but posts nothing and plays no sound.
    EXPECT_TRUE(b.MouseDown(mouse));
    b.MouseUp(mouse);
    EXPECT_TRUE(TakeMessages().empty());

    // No MouseMove follows, so the hover and its sound can only come from this message.
    b.AcceptMessage(Message("Active", 1));  // looks at the mouse at once
    EXPECT_TRUE(b.IsMouseOver());
    EXPECT_EQ(sounds_->played, (Lines{"RoundButtonOnMouse"}));
    b.AcceptMessage(Message("BlendFactor", 128));
    EXPECT_FLOAT_EQ(b.GetBlendFactor(), 128.0f / 255.0f);
}

TEST_F(RoundButtons, WithoutABallTheButtonIsInert)
{
    LoadControls("<RoundButton name='rb'><position x='100' y='100'/></RoundButton>");
    auto& b = Get<GUI::RoundButton>("rb");
    EXPECT_FALSE(b.HasBall());
    b.MouseMove(centre);
    // Unlike an inactive button, one without a ball lets the press through.
    EXPECT_FALSE(b.MouseDown(centre));
    b.MouseUp(centre);
    b.DrawTree();
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_TRUE(sounds_->played.empty());
    EXPECT_EQ(Pixel(120, 120) & 0xFFFFFFu, 0u);
}

TEST_F(RoundButtons, HalfPressedShadowsCrossFadeAndThePicturesSinkHalfWay)
{
    GUI::RoundButton& b = Load("core='rbCore'", "<shadow normal='rbShadow'/><shadow pressed='rbPressedShadow'/>");
    b.MouseMove(centre);
    b.MouseDown(centre);
    b.Update(0.1f);
    // Half a press is 127.5 of 255, hence the tolerance of 1.
    ASSERT_NEAR(b.GetPressAlpha(), 128, 1);
    // Red under half green gives about (128, 128, 0), and half blue over that gives (64, 64, 128).
    // Swapping the two shadows would change the result.
    b.DrawTree();
    // Red, half green over it, then half blue.
    ExpectColor(Pixel(120, 120), 64, 64, 128, 6);
    // Sunk by 5 of the 10 pixels of the press offset.
    EXPECT_EQ(Pixel(120, 137) & 0xFFFFFFu, 0u);
    // At rest the picture spans y 100 to 140; sunk by 5 it spans 95 to 135, so 137 is bare and 97
    // is covered.
    EXPECT_NE(Pixel(120, 97) & 0xFFFFFFu, 0u);
}

TEST_F(RoundButtons, TheGaugeFillsFromTheBottomByTheBlendFactor)
{
    GUI::RoundButton& b = Load("core='rbCore' core2='rbGauge'");
    b.DrawTree();
    ExpectColor(Pixel(120, 105), 255, 0, 0);  // factor 0: no gauge
    // 128 / 255 of 40 is about 20.1 pixels, so the gauge reaches from y 100 to just above 120: 119
    // is green and 122 still red.
    b.AcceptMessage(Message("BlendFactor", 128));
    b.DrawTree();
    ExpectColor(Pixel(120, 102), 0, 255, 0);
    ExpectColor(Pixel(120, 119), 0, 255, 0);  // a little more than half of 40
    ExpectColor(Pixel(120, 122), 255, 0, 0);
}

TEST_F(RoundButtons, AnAngleOfOneOrLessDrawsUnrotated)
{
    const struct {
        const char* angle;
        bool rotated;
        // The point lies in the left half, red when unrotated. A quarter turn brings the blue half
        // to the top, where y is above 120.
        uint32_t upperLeft;  // the colour at (105, 130)
    } cases[] = {{"1", false, 0xFF0000u}, {"0.5", false, 0xFF0000u}, {"90", true, 0x0000FFu}};
    for (const auto& c : cases) {
        // Each case loads a button with the same name, so the previous one is removed first.
        Core::gui.Clear();
        GUI::RoundButton& b = Load(std::string("core='rbHalves' angle='") + c.angle + "'");
        EXPECT_EQ(b.IsRotated(), c.rotated) << c.angle;
        b.DrawTree();
        ExpectColor(Pixel(105, 130), int(c.upperLeft >> 16 & 0xFF), int(c.upperLeft >> 8 & 0xFF),
                    int(c.upperLeft & 0xFF));
    }
}

}  // namespace
