/*
 * Drives a slider through mouse, wheel and value calls and checks where its handle ends up on the
 * track. The position is kept in whole units from the start of the track, and the value is that
 * position divided by the length. Presses are tested against the track widened by half a handle on
 * each side. The remaining tests cover rounding, a track of length zero, the vertical direction
 * and the text shown beside the bar.
 */
#include "game/state/SliderBar.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <string>

namespace {

TEST(SliderBar, InputMovesTheHandleAlongTheTrack)
{
    struct Case {
        const char* what;
        std::function<void(SliderBar&)> act;
        int position;
        bool held;
    };
    // A horizontal bar at (100, 300), length 200, handle 10 x 20.
    const Case cases[] = {
        {"press left of the handle's reach", [](SliderBar& b) { EXPECT_FALSE(b.MouseDown({50, 300})); }, 0, false},
        {"press on the track", [](SliderBar& b) { EXPECT_TRUE(b.MouseDown({150, 300})); }, 50, true},
        {"press within half a handle of the start",
         [](SliderBar& b) { EXPECT_TRUE(b.MouseDown({95, 309})); }, 0, true},
        {"press half a handle below", [](SliderBar& b) { EXPECT_FALSE(b.MouseDown({150, 310})); }, 0, false},
        {"drag past the end",
         [](SliderBar& b) {
             b.MouseDown({150, 300});
             b.MouseMove({900, 300});
         },
         200, true},
        {"drag before the start",
         [](SliderBar& b) {
             b.MouseDown({150, 300});
             b.MouseMove({-40, 300});
         },
         0, true},
        {"release then move",
         [](SliderBar& b) {
             b.MouseDown({150, 300});
             b.MouseUp();
             b.MouseMove({250, 300});
         },
         50, false},
        {"wheel", [](SliderBar& b) { b.MouseWheel(3); }, 60, false},
        {"wheel past both ends",
         [](SliderBar& b) {
             b.MouseWheel(50);
             b.MouseWheel(-1);
             b.MouseWheel(-50);
         },
         0, false},
        {"wheel while held",
         [](SliderBar& b) {
             b.MouseDown({150, 300});
             b.MouseWheel(2);
         },
         50, true},
        {"set value 0.25", [](SliderBar& b) { b.SetValue(0.25f); }, 50, false},
        {"halve the length",
         [](SliderBar& b) {
             b.SetValue(0.35f);
             b.SetLength(100);
         },
         35, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SliderBar bar(false, 100, 300, 200, 10, 20);
        c.act(bar);
        EXPECT_EQ(bar.GetPositionOnTrack(), c.position);
        EXPECT_EQ(bar.IsHeld(), c.held);
    }
}

TEST(SliderBar, ValuesRoundAndEmptyTracksStayAtZero)
{
    SliderBar odd(false, 0, 0, 7, 4, 4);
    odd.SetValue(0.5f);
    EXPECT_EQ(odd.GetPositionOnTrack(), 4) << "halves away from zero";
    // 0.5 of 7 is 3.5 and is stored as 4, so reading the value back gives 4/7 and not the 0.5 that
    // was set.
    EXPECT_FLOAT_EQ(odd.GetValue(), 4.0f / 7.0f);

    SliderBar empty(true, 0, 0, 0, 4, 4);
    EXPECT_EQ(empty.GetValue(), 0.0f);
    empty.SetValue(0.7f);
    empty.MouseWheel(3);
    EXPECT_EQ(empty.GetPositionOnTrack(), 0);
    // The 0.7 set on the empty track was not remembered, so giving the track a length does not
    // bring it back.
    empty.SetLength(80);
    EXPECT_EQ(empty.GetPositionOnTrack(), 0);
    EXPECT_EQ(empty.GetLength(), 80.0f);
}

TEST(SliderBar, VerticalBarsRunDownward)
{
    // Handle width 20 (x reach 10), height 8 (y reach 4).
    SliderBar bar(true, 50, 100, 300, 20, 8);
    // The near edges count and the far ones do not: x runs from 40 to 59 and y from 96 to 403, the
    // track's 100 to 400 widened by 4.
    EXPECT_FALSE(bar.HitTest({60, 150}));
    EXPECT_TRUE(bar.HitTest({40, 96}));
    EXPECT_TRUE(bar.HitTest({59, 403}));
    EXPECT_FALSE(bar.HitTest({50, 404}));
    EXPECT_TRUE(bar.MouseDown({55, 220}));
    EXPECT_EQ(bar.GetHandleOffset(), IPoint(0, 120));
    // Without the release the next move would drag the handle; now it only updates the hover
    // state.
    bar.MouseUp();
    bar.MouseMove({55, 250});
    EXPECT_TRUE(bar.IsHot());
    bar.MouseMove({0, 0});
    EXPECT_FALSE(bar.IsHot());
}

TEST(SliderBar, TextIsTheCaptionOrTheLabelAndValueInTheCLocale)
{
    // The returned pointer may be overwritten by a later setlocale call, so the name is copied
    // into a string.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    SliderBar bar(false, 0, 0, 3, 4, 4);
    bar.SetLabel("Speed: ");
    // A third of a track of length 3 is exactly position 1, so rounding to whole units does not
    // alter the value shown.
    bar.SetValue(1.0f / 3.0f);
    EXPECT_EQ(bar.GetText(), "Speed: 0.33");
    bar.SetCaption("Off");
    EXPECT_EQ(bar.GetText(), "Off");
    // The locale belongs to the whole process and GTEST_SKIP returns from the test, so it is
    // restored first. The checks above run even without the German locale, but then a decimal
    // comma was not put to the test.
    std::setlocale(LC_ALL, previous.c_str());
    if (!comma)
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
}

}  // namespace
