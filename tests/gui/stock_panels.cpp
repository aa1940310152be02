// The panel, the slider, the solid rectangle and the progress bar driven
// through their input and messages.

#include "stock_support.h"

#include "gui/Panel.h"

namespace {

using stocktest::Lines;

// 40 x 20 whose left half is clear.
uint32_t RightHalf(int x, int) { return x < 20 ? 0x00000000u : 0xFFFFFFFFu; }

// Loads panels, sliders, progress bars and a solid rectangle from control text, then calls their
// input and message methods directly and checks positions, values and posted messages. The
// pictures added in SetUp give the controls their sizes and hit areas, so the numbers in the tests
// depend on them: a track 200 wide makes each percent of the slider 2 pixels. Progress moves only
// when a test calls Update.
class Panels : public stocktest::StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        AddPicture("half", 40, 20, RightHalf);
        AddPicture("track", 200, 10);
        AddPicture("knob", 10, 10);
        AddPicture("knobActive", 10, 10);
        AddPicture("knobPressed", 10, 10);
    }

    // Track from x 100, knob at the track's start; value messages with their integer.
    GUI::Slider& LoadSlider(const std::string& extra = std::string())
    {
        LoadControls("<Slider name=\"s\"><position x=\"100\" y=\"100\"/><state inactive=\"track\" active=\"track\" "
                     "manipulator=\"knob\" manipulator_active=\"knobActive\" manipulator_pressed=\"knobPressed\"/>"
                     "<samples mouseDown=\"grab\" mouseUp=\"drop\"/>" + extra + "</Slider>");
        return Get<GUI::Slider>("s");
    }
};

TEST_F(Panels, FlippedPanelKeepsTheUnmirroredHitArea)
{
    LoadControls("<Panel name=\"p\"><position x=\"10\" y=\"10\"/><texture name=\"half\" flippedHor=\"true\"/></Panel>"
                 "<Panel name=\"bare\"/>");
    auto& panel = Get<GUI::Panel>("p");
    EXPECT_TRUE(panel.IsFlipped());
    EXPECT_EQ(panel.GetRect(), IRect(10, 10, 40, 20));
    // This is column 5 of the picture, in its clear left half. Mirrored, the same spot shows
    // column 34, which is opaque. The point at 45 is column 35 and takes the press.
    EXPECT_FALSE(panel.MouseDown(IPoint(15, 15)));  // clear in the picture, though drawn opaque
    EXPECT_TRUE(panel.MouseDown(IPoint(45, 15)));
    // The refused press left the cursor alone.
    EXPECT_EQ(cursor_.calls, (Lines{"pressed"}));

    panel.AcceptMessage(Message("SetTextureFlippedHor", 0));
    EXPECT_FALSE(panel.IsFlipped());
    auto& bare = Get<GUI::Panel>("bare");
    // Without a texture the panel has no area to hit. SetTexture then gives it the picture's size,
    // 10 x 10.
    EXPECT_FALSE(bare.MouseDown(IPoint(0, 0)));
    bare.AcceptMessage(Message("SetTexture", "knob"));
    EXPECT_EQ(bare.GetRect(), IRect(0, 0, 10, 10));
    EXPECT_TRUE(bare.MouseDown(IPoint(5, 5)));
}

TEST_F(Panels, SliderDragsWithinItsTrack)
{
    GUI::Slider& s = LoadSlider();
    EXPECT_EQ(s.GetLength(), 200);
    // The knob covers 100 to 110 both ways, so this press grabs it and does not count as a click
    // on the track.
    EXPECT_TRUE(s.MouseDown(IPoint(105, 105)));
    // The knob moves 50 pixels of 200, which is reported as 25. The y far off the track does not
    // matter during a drag.
    s.MouseMove(IPoint(155, 300));
    s.MouseMove(IPoint(400, 105));  // past the end
    s.MouseUp(IPoint(400, 105));
    EXPECT_EQ(TakeMessages(true), (Lines{"s  25", "s  100", "s up 100"}));
    EXPECT_EQ(sounds_->played, (Lines{"grab", "drop"}));

    s.AcceptMessage(Message("SetPos", "150"));
    // The message takes a percentage and GetPos gives pixels: 150% of 200 is 300, beyond the
    // track. A drag, in contrast, stops at 200.
    EXPECT_EQ(s.GetPos(), 300);  // not clamped
    s.AcceptMessage(Message("SetPos", "33"));
    // 33% is stored as 66 pixels and read back as 66 * 100 / 200 = 33.
    EXPECT_EQ(s.QueryState(Message("GetPos")).getData(), "33");
}

TEST_F(Panels, SliderTrackClickJumpsWithoutUp)
{
    GUI::Slider& s = LoadSlider("<limitOffsets min=\"0\" max=\"200\"/>");
    EXPECT_TRUE(s.MouseDown(IPoint(150, 103)));
    s.MouseUp(IPoint(150, 103));
    // The click is 50 pixels along the track, away from the knob, so the knob jumps there and the
    // value is 25. No up follows, since nothing was dragged.
    EXPECT_EQ(TakeMessages(true), (Lines{"s  25"}));
    EXPECT_EQ(s.GetPos(), 50);
    EXPECT_FALSE(s.MouseDown(IPoint(150, 120)));  // beside the track
}

TEST_F(Panels, SliderWithoutLengthReportsZero)
{
    // With no pictures the track has length 0. A percentage of it would mean dividing by zero, so
    // the value must come out as 0.
    LoadControls("<Slider name=\"s\" vertical=\"1\"><manipulatorOffset/></Slider>");
    auto& s = Get<GUI::Slider>("s");
    s.AcceptMessage(Message("SetPos", "50"));
    EXPECT_EQ(s.GetValue(), 0);
    EXPECT_EQ(s.QueryState(Message("GetPos")).getData(), "0");
    // Nothing is compared here: drawing without pictures only has to return.
    s.DrawTree();
}

TEST_F(Panels, ProgressBarAnimatesTowardsItsTarget)
{
    LoadControls("<ProgressBar name=\"b\"><scale from=\"4\" to=\"36\" speed=\"0.5\"/></ProgressBar>"
                 "<ProgressBar name=\"still\"><scale from=\"0\" to=\"10\" position=\"30\"/></ProgressBar>"
                 "<ProgressBar name=\"bare\"/>");
    auto& b = Get<GUI::ProgressBar>("b");
    b.AcceptMessage(Message("SetProgress", "100"));
    // At speed 0.5 the whole way takes 2 seconds, or 20 steps of 0.1. After 19 the bar is near
    // 0.95. The two steps that follow leave room for rounding, as 0.1f added 20 times may fall
    // just short.
    for (int i = 0; i < 19; ++i)
        b.Update(0.1f);
    EXPECT_LT(b.GetProgress(), 1.0f);
    b.Update(0.1f);
    b.Update(0.1f);
    EXPECT_FLOAT_EQ(b.GetProgress(), 1.0f);

    b.AcceptMessage(Message("SetProgress", "0"));
    b.Update(0.5f);
    // Half a second at this speed brings the bar only to about 0.75, yet it reads 0 right after
    // the message, with 0.5 as the new target.
    b.AcceptMessage(Message("SetProgress", "50"));  // the running change completes first
    EXPECT_FLOAT_EQ(b.GetProgress(), 0.0f);
    EXPECT_FLOAT_EQ(b.GetTarget(), 0.5f);

    auto& still = Get<GUI::ProgressBar>("still");
    EXPECT_FLOAT_EQ(still.GetProgress(), 0.3f);
    still.AcceptMessage(Message("SetProgress", "150"));
    // No speed is given, so the change shows without an Update, and 150 is held to the full bar.
    EXPECT_FLOAT_EQ(still.GetProgress(), 1.0f);

    auto& bare = Get<GUI::ProgressBar>("bare");
    EXPECT_EQ(bare.GetFrom(), 0);
    EXPECT_EQ(bare.GetTo(), 0);
}

TEST_F(Panels, ProgressBarTakesPressesUnlessFrozen)
{
    // The two bars differ only in the static attribute, so it alone accounts for the refused
    // press. They overlap, which is harmless as each is called directly.
    LoadControls("<ProgressBar name=\"b\"><position x=\"0\" y=\"0\" width=\"50\" height=\"10\"/></ProgressBar>"
                 "<ProgressBar name=\"f\" static=\"true\"><position x=\"0\" y=\"0\" width=\"50\" height=\"10\"/>"
                 "</ProgressBar>"
                 "<SolidRect name=\"r\"><rectangle x=\"0\" y=\"0\" width=\"50\" height=\"50\"/></SolidRect>");
    auto& b = Get<GUI::ProgressBar>("b");
    EXPECT_FALSE(b.IsFrozen());
    EXPECT_TRUE(b.MouseDown(IPoint(5, 5)));
    EXPECT_FALSE(Get<GUI::ProgressBar>("f").MouseDown(IPoint(5, 5)));
    auto& r = Get<GUI::SolidRect>("r");
    // The point lies inside the rectangle, but a solid rectangle takes no press.
    EXPECT_FALSE(r.MouseDown(IPoint(5, 5)));
    EXPECT_EQ(r.GetRect(), IRect(0, 0, 50, 50));
}

}  // namespace
