/*
 * Drives the animation timeline with presses, moves, double clicks and wheel turns, and checks its
 * markers and pin together with the messages its owner receives. A press selects a marker or takes
 * hold of the pin, and later moves drag whatever was taken. The fixture puts button states into
 * the shared Core::Input before it calls the strip, and resets them around each test. Separate
 * tests build the strip from faulty or extreme elements, and the last one checks drawn pixels.
 */
#include <gtest/gtest.h>

#include <limits>

#include "editors/developer_support.h"
#include "foundation/files_fixture.h"
#include "render/device_fixture.h"
#include "tools/editors/AnimationControl.h"

using devtest::RecordingOwner;
using devtest::SetMousePos;
using Events = std::vector<std::string>;

namespace {

// Five clearly different colours, so that a pixel read back tells which part was drawn there.
const char* const kColours =
    "<ScaleColor r='0' g='0' b='255'/><InactiveMarkerColor r='0' g='255' b='0'/>"
    "<ActiveMarkerColor r='255' g='255' b='0'/><MarkerOutlineColor r='255' g='0' b='255'/>"
    "<PlaybackPinColor r='255' g='0' b='0'/>";

// A 500-pixel strip from x 100 with 10-pixel markers: time t stands at 100 + 500 t.
class TimelineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Core::Input is shared by the whole program, so buttons, modifiers and mouse are reset
        // both before and after each test.
        devtest::ResetInput();
        timeline_ = std::make_unique<AnimationControl>(elements_.Parse(
            std::string("<AnimationControl x='100' y='100' width='500' height='20' marker_width='10' "
                        "step_count='4'>") +
            kColours + "</AnimationControl>"));
        timeline_->SetOwner(&owner_);
    }
    void TearDown() override { devtest::ResetInput(); }

    // The shared button state is set before the event, so that both tell the same story.
    void LeftPress(int x)
    {
        Core::Input::State().OnLeftDown();
        timeline_->MouseDown(IPoint(x, 110));
    }
    void LeftRelease(int x)
    {
        Core::Input::State().OnLeftUp();
        timeline_->MouseUp(IPoint(x, 110));
    }

    // Members are destroyed in reverse order, so the timeline goes before its owner and the parsed
    // elements.
    devtest::Elements elements_;
    RecordingOwner owner_;
    std::unique_ptr<AnimationControl> timeline_;
};

TEST_F(TimelineTest, PressFarFromThePinMovesItThereAndOnlyChangesTheMarker)
{
    // The pin starts at 0, far from x 350, so it jumps to (350 - 100) / 500 = 0.5. No marker is
    // there, which leaves the selection at -1, and the jump is not reported as a pin change.
    LeftPress(350);
    EXPECT_FLOAT_EQ(timeline_->GetPin(), 0.5f);
    EXPECT_EQ(timeline_->GetSelected(), -1);
    EXPECT_EQ(owner_.Events(), Events({"ChangeCurrentMarker"}));
    EXPECT_EQ(owner_.messages[0].getPublisher(), "AnimationControl");
}

TEST_F(TimelineTest, PressNearThePinGrabsItAndDraggingFollowsTheMouse)
{
    timeline_->SetPin(0.5f);
    LeftPress(355);  // 5 pixels right of the pin
    EXPECT_FLOAT_EQ(timeline_->GetPin(), 0.5f);
    EXPECT_EQ(owner_.Events(), Events({"ChangeCurrentMarker", "ChangePlaybackPin"}));
    // The 5 pixels between press and pin are kept: (380 - 5 - 100) / 500 = 0.55.
    timeline_->MouseMove(IPoint(380, 110));
    EXPECT_FLOAT_EQ(timeline_->GetPin(), 0.55f);
    EXPECT_EQ(owner_.Events().back(), "ChangePlaybackPin");
}

TEST_F(TimelineTest, EndMarkersSelectAndMoveOnlyThePin)
{
    LeftPress(600);
    EXPECT_EQ(timeline_->GetSelected(), 1);
    EXPECT_FLOAT_EQ(timeline_->GetPin(), 1.0f);
    // The markers at 0 and 1 can be selected but stay where they are; the move carries only the
    // pin.
    timeline_->MouseMove(IPoint(350, 110));
    EXPECT_EQ(timeline_->GetMarkers(), std::vector<float>({0.0f, 1.0f}));
    EXPECT_FLOAT_EQ(timeline_->GetPin(), 0.5f);
    LeftRelease(350);

    owner_.messages.clear();
    // One pixel beside the marker, yet the pin takes the marker's exact time, 0, and not 0.002.
    LeftPress(101);
    EXPECT_EQ(timeline_->GetSelected(), 0);
    EXPECT_FLOAT_EQ(timeline_->GetPin(), 0.0f);
    timeline_->MouseMove(IPoint(200, 110));
    EXPECT_FLOAT_EQ(timeline_->GetMarkers()[0], 0.0f);
    // The press sends the first two messages and the move the third; no DragMarker is among them.
    EXPECT_EQ(owner_.Events(), Events({"ChangeCurrentMarker", "ChangePlaybackPin", "ChangePlaybackPin"}));
}

TEST_F(TimelineTest, DraggedMarkerStopsOneMarkerWidthShortOfItsNeighbours)
{
    timeline_->AddMarker(0.3f, true);
    timeline_->AddMarker(0.5f, true);
    EXPECT_TRUE(owner_.messages.empty());  // silent additions
    EXPECT_EQ(timeline_->GetSelected(), -1);
    LeftPress(350);
    ASSERT_EQ(timeline_->GetSelected(), 2);
    // The mouse asks for 0.1, but the neighbour at 0.3 stops the marker one width away: 10 / 500 =
    // 0.02, so 0.32. On the other side it stops at 1 - 0.02 = 0.98.
    timeline_->MouseMove(IPoint(150, 110));
    EXPECT_FLOAT_EQ(timeline_->GetMarkers()[2], 0.32f);
    // A pin message follows the drag message, so the drag is the last but one. The reference
    // points into the owner's vector and has to be read before the next move, which may add
    // messages and reallocate it.
    const Message& drag = owner_.messages[owner_.messages.size() - 2];
    EXPECT_EQ(drag.getData(), "DragMarker");
    EXPECT_EQ(drag.getVariables().getInt("index"), 2);
    EXPECT_FLOAT_EQ(drag.getVariables().getFloat("time"), 0.32f);
    timeline_->MouseMove(IPoint(900, 110));
    EXPECT_FLOAT_EQ(timeline_->GetMarkers()[2], 0.98f);
    EXPECT_FLOAT_EQ(timeline_->MinGap(), 0.02f);
}

TEST_F(TimelineTest, RightClickDeletesAnInnerMarkerOnly)
{
    // Added without the silent flag, the marker is selected and reported, so the messages are
    // cleared before the clicks.
    timeline_->AddMarker(0.5f, false);
    ASSERT_EQ(timeline_->GetSelected(), 1);
    owner_.messages.clear();
    // The two end markers are clicked first and must survive. Only the click at 350 deletes, and
    // its message gives the index the marker had before it was removed.
    for (int x : {100, 600, 350}) {
        Core::Input::State().OnRightDown();
        timeline_->MouseDown(IPoint(x, 110));
        Core::Input::State().OnRightUp();
        timeline_->MouseUp(IPoint(x, 110));
    }
    EXPECT_EQ(timeline_->GetMarkers(), std::vector<float>({0.0f, 1.0f}));
    EXPECT_EQ(timeline_->GetSelected(), -1);
    ASSERT_EQ(owner_.Events(), Events({"DeleteMarker"}));
    EXPECT_EQ(owner_.messages[0].getVariables().getInt("index"), 1);
}

TEST_F(TimelineTest, DoubleClickAddsExceptNearTheEnds)
{
    // Points 8 and 10 pixels from either end. A distance of exactly one marker width is still too
    // near.
    for (int x : {108, 110, 590, 592})
        timeline_->MouseDoubleClick(IPoint(x, 110));
    EXPECT_EQ(timeline_->GetMarkers().size(), 2u);
    EXPECT_TRUE(owner_.messages.empty());

    timeline_->MouseDoubleClick(IPoint(300, 110));
    ASSERT_EQ(timeline_->GetMarkers().size(), 3u);
    EXPECT_FLOAT_EQ(timeline_->GetMarkers()[1], 0.4f);
    EXPECT_EQ(timeline_->GetSelected(), 1);
    ASSERT_EQ(owner_.Events(), Events({"AddMarker"}));
    EXPECT_EQ(owner_.messages[0].getVariables().getInt("index"), 1);
    EXPECT_FLOAT_EQ(owner_.messages[0].getVariables().getFloat("time"), 0.4f);

    // On a marker: nothing.
    timeline_->MouseDoubleClick(IPoint(300, 110));
    EXPECT_EQ(timeline_->GetMarkers().size(), 3u);
}

TEST_F(TimelineTest, AdditionAtAnExistingTimeGoesBeforeIt)
{
    timeline_->AddMarker(0.5f, true);
    timeline_->AddMarker(0.7f, true);
    // Another marker is selected first, so the change to 1 below shows that a reported addition
    // selects the new marker.
    timeline_->SetSelected(2);
    // The times are now 0, 0.5, 0.5, 0.7, 1: equal times are allowed, and the newcomer takes the
    // lower index.
    timeline_->AddMarker(0.5f, false);
    EXPECT_EQ(owner_.messages.back().getVariables().getInt("index"), 1);
    EXPECT_EQ(timeline_->GetSelected(), 1);

    timeline_->SetSelected(3);
    // Marker 3, at 0.7, is selected. Deleting one before it lowers its index to 2, so the
    // selection stays with the same marker.
    timeline_->DeleteMarker(1);
    EXPECT_EQ(timeline_->GetSelected(), 2);
    timeline_->DeleteMarker(9);  // out of range: nothing
    EXPECT_EQ(timeline_->GetMarkers().size(), 4u);
    // Clearing removes the inner markers; the ends at 0 and 1 remain, and nothing is selected.
    timeline_->ClearMarkers();
    EXPECT_EQ(timeline_->GetMarkers(), std::vector<float>({0.0f, 1.0f}));
    EXPECT_EQ(timeline_->GetSelected(), -1);
}

TEST_F(TimelineTest, CanScaleComparesEveryInnerGapWithTheMarkerWidth)
{
    // With only the end markers there is no inner gap to compare, so even a tiny scale passes.
    // With a marker at 0.5, the gap is 250 pixels times the scale, and it must be larger than the
    // marker width: exactly 10 pixels fails.
    EXPECT_TRUE(timeline_->CanScale(0.001f));  // two markers
    timeline_->AddMarker(0.5f, true);
    EXPECT_TRUE(timeline_->CanScale(0.05f));   // 12.5 pixels
    EXPECT_FALSE(timeline_->CanScale(0.04f));  // 10 pixels
}

TEST_F(TimelineTest, ScaleLabelsRunToTheLabelLength)
{
    // Four steps need five labels, both ends included. The label length stretches the numbers
    // only: the last one becomes 2.500.
    EXPECT_EQ(timeline_->ScaleLabels(), Events({"0.000", "0.250", "0.500", "0.750", "1.000"}));
    timeline_->SetLabelLength(2.5f);
    EXPECT_EQ(timeline_->ScaleLabels().back(), "2.500");
}

TEST_F(TimelineTest, WheelOverTheStripAsksForAnEaseChangeOfTheSelectedMarker)
{
    // The wheel call has no point, so the mouse position has to be set in Core::Input. At y 200
    // the mouse is below or above the strip's 100 .. 120, and that turn sends nothing.
    SetMousePos(IPoint(300, 110));
    timeline_->MouseWheel(2);  // nothing selected
    EXPECT_TRUE(owner_.messages.empty());
    timeline_->SetSelected(0);
    timeline_->MouseWheel(2);
    SDL_SetModState(KMOD_LSHIFT);
    timeline_->MouseWheel(-1);
    SDL_SetModState(KMOD_NONE);
    SetMousePos(IPoint(300, 200));
    timeline_->MouseWheel(1);
    // Of four turns only two are reported: one with nothing selected and one off the strip are
    // dropped. The modifier chooses the kind of ease, and the turn's amount and sign pass through
    // unchanged.
    ASSERT_EQ(owner_.Events(), Events({"ChangeRightEaseA", "ChangeLeftEaseB"}));
    EXPECT_EQ(owner_.messages[0].getIntegerParam(), 2);
    EXPECT_EQ(owner_.messages[1].getIntegerParam(), -1);
}

TEST(TimelineElement, BadValuesAreTakenAsOneAndMissingColoursAsWhite)
{
    files_test::LogCapture log;
    devtest::Elements elements;
    AnimationControl timeline(elements.Parse("<AnimationControl x='0' y='0' width='0' height='10' "
                                             "marker_width='4'><ScaleColor r='1'/></AnimationControl>"));
    // The missing step count and the zero width both become 1, which keeps them usable as
    // divisors. Times stay within 0 .. 1, so x 50 on a strip one pixel wide gives 1.
    EXPECT_EQ(timeline.GetStepCount(), 1);
    EXPECT_EQ(timeline.GetStrip().width, 1);
    EXPECT_FLOAT_EQ(timeline.TimeAt(50), 1.0f);
    EXPECT_EQ(timeline.ScaleLabels(), Events({"0.000", "1.000"}));
    // One of five colours is given, even if only in part, so four are logged.
    EXPECT_EQ(log.Count("drawn white"), 4);

    // A null element is logged once and leaves a strip that contains no point.
    AnimationControl empty(nullptr);
    EXPECT_FALSE(empty.InStripArea(IPoint(0, 0)));
    EXPECT_EQ(log.Count("no element"), 1);
}

// Far layout numbers are held to the layout range, so the sums a press or a
// draw makes stay in an int, and the scale stays a few steps long.
TEST(TimelineElement, FarLayoutNumbersAreHeldToTheLayoutRange)
{
    const int limit = GUI::Widget::kLayoutLimit;
    struct Case {
        const char* attributes;
        IRect strip;
        int markerWidth;
        int steps;
        int tooManyLogs;
    };
    // The first row exceeds every upper bound and the second goes below the lower ones: there
    // width becomes 1, height and marker width 0, and steps 1. In the third, the marker width is
    // held to the strip's own width, 100. Only a step count cut down from above is logged as too
    // many.
    const Case cases[] = {
        {"x='2000000000' y='-2147483648' width='2000000000' height='2147483647' marker_width='2147483647' "
         "step_count='2147483647'",
         IRect(limit, -limit, limit, limit), limit, AnimationControl::kMaxStepCount, 1},
        {"x='-2147483648' y='0' width='-5' height='-5' marker_width='-2147483648' step_count='-2147483648'",
         IRect(-limit, 0, 1, 0), 0, 1, 0},
        {"x='10' y='10' width='100' height='10' marker_width='500' step_count='100000000'",
         IRect(10, 10, 100, 10), 100, AnimationControl::kMaxStepCount, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        // A new capture for each case keeps the counts from adding up.
        files_test::LogCapture log;
        devtest::Elements elements;
        AnimationControl timeline(elements.Parse(std::string("<AnimationControl ") + c.attributes + ">" + kColours +
                                                 "</AnimationControl>"));
        EXPECT_EQ(timeline.GetStrip(), c.strip);
        EXPECT_EQ(timeline.GetStepCount(), c.steps);
        EXPECT_EQ(log.Count("too many"), c.tooManyLogs);
        EXPECT_EQ(timeline.ScaleLabels().size(), static_cast<size_t>(c.steps) + 1);
        EXPECT_EQ(timeline.MarkerBox(1).width, c.markerWidth);
        // The largest and smallest mouse positions must still give times within the strip's range.
        EXPECT_GE(timeline.TimeAt(std::numeric_limits<int>::max()), 0.0f);
        EXPECT_LE(timeline.TimeAt(std::numeric_limits<int>::min()), 1.0f);
        // The answer is not checked; the call only has to get through its sums with the largest x.
        timeline.InStripArea(IPoint(std::numeric_limits<int>::max(), 0));
    }
}

class TimelineDrawTest : public DeviceTest {};

TEST_F(TimelineDrawTest, MarkersAndPinInTheirColours)
{
    devtest::Elements elements;
    AnimationControl timeline(elements.Parse(
        std::string("<AnimationControl x='100' y='100' width='500' height='40' marker_width='10' step_count='4'>") +
        kColours + "</AnimationControl>"));
    timeline.AddMarker(0.5f, true);
    // The silent addition selected nothing, so the marker is selected here to get the active
    // colour.
    timeline.SetSelected(1);
    timeline.SetPin(0.3f);
    timeline.Draw();
    const uint32_t green = 0xFF00FF00u, yellow = 0xFFFFFF00u, magenta = 0xFFFF00FFu, red = 0xFFFF0000u;
    EXPECT_EQ(Pixel(101, 110), green);    // first marker, inactive
    EXPECT_EQ(Pixel(350, 110), yellow);   // selected marker
    // The marker is 10 pixels wide around 350, so 345 is its left edge.
    EXPECT_EQ(Pixel(345, 110), magenta);  // its outline
    EXPECT_EQ(Pixel(252, 120), red);      // pin triangle, x 250 ± 5
    EXPECT_EQ(Pixel(249, 110), 0xFF000000u);  // below the triangle's lower slant
    // Column 225 lies between the first marker and the pin at 100 + 0.3 * 500 = 250, so nothing
    // covers the line there. The strip is 40 high, which puts its middle at 120.
    EXPECT_EQ(Pixel(225, 120), 0xFF0000FFu);  // the scale line at mid height
}

}  // namespace
