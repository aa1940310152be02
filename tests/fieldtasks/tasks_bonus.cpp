// The bonus presentation on a bare field with its bonus panel.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "fieldtasks/tasks_support.h"
#include "game/field/tasks/TaskShowBonus.h"

namespace {

using taskstest::Lines;

// Loads a ShowBonus task from XML, starts it through the task queue and follows its state number
// frame by frame. States 0 to 4 are pause, appear, stand, flight and landing; 5 waits for the
// EndShowBonusTutorial message, 6 fades the shade and 7 is the end. A press moves the task from 2
// to 3, so a test has to reach state 2 before it clicks. The rest is timed by the XML durations,
// at 0.05 s a frame.
class BonusTest : public taskstest::TaskTest {
protected:
    void SetUp() override
    {
        TaskTest::SetUp();
        MakePlayer();
        field->BuildBonusPanel();
        ASSERT_EQ(field->bonusIndicators.size(), 4u);
    }
    TaskShowBonus& Show(const std::string& attributes, const std::string& children = "<scatter x='5' y='3' scale='1'/>")
    {
        // The attributes go into the tag as they are, so a caller brings its own quotes and
        // spaces.
        Load("<Task type='ShowBonus' name='B' hint_id='HintB' " + attributes + ">" + children + "</Task>");
        queue.QueueTask("", "B");
        queue.AcceptMessage(Message("Start"));
        return Task<TaskShowBonus>("B");
    }
    // Frames until the state is reached; false after the limit.
    bool RunTo(TaskShowBonus& b, int state, int limit = 400)
    {
        // The state is compared before each frame, so no time passes if it is already there. The
        // default limit of 400 frames is 20 seconds.
        for (int i = 0; i < limit && b.state != state; ++i)
            Frames(1);
        return b.state == state;
    }
    // At 0.05 s a frame, a phase of 0.5 s lasts about 10 frames and one of 1 s about 20.
    static constexpr const char* kTimes = "t_pause='0.5' t_appear='1' t_fly='1' t_disappear='0.5' t_hide_shade='0.5'";
};

TEST_F(BonusTest, PhasesRunInOrderWithTheirSoundsTheTrackDipAndTheLanding)
{
    TaskShowBonus& b = Show(std::string("number='2' big_to_small='0.5' fon_alpha='200' ") + kTimes);
    EXPECT_TRUE(field->IsPausedByTask());
    std::vector<int> states{b.state};
    float lowest = 1;
    while (b.state < 2) {
        Frames(1);
        if (states.back() != b.state)
            states.push_back(b.state);
        // Sampled after the frame and only in state 1. With no volume set yet it counts as 1,
        // which leaves the minimum alone.
        if (b.state == 1)
            lowest = std::min(lowest, volumes.empty() ? 1.0f : volumes.back());
    }
    EXPECT_EQ(samples, (Lines{"ShowBonus"}));
    EXPECT_NEAR(lowest, 0.2f, 0.01f) << "the dip in the middle of the appear phase";
    ASSERT_FALSE(volumes.empty());
    EXPECT_FLOAT_EQ(volumes.back(), 1.0f);
    EXPECT_FLOAT_EQ(b.scale, 1.0f);
    // Two seconds, longer than any duration in kTimes, so a timed stand phase would have ended by
    // now.
    Frames(40);
    EXPECT_EQ(b.state, 2) << "the stand phase ends only by a press";

    EXPECT_TRUE(queue.MouseClick(IPoint(10, 10)));
    EXPECT_EQ(b.state, 3);
    EXPECT_EQ(samples.back(), "FlyBonus");
    ASSERT_TRUE(RunTo(b, 4));
    EXPECT_EQ(Events(), (Lines{"OnStandBonus 2"}));
    EXPECT_FLOAT_EQ(b.shade, 0.0f) << "a bonus other than 1 loses its shade in flight";
    // Bonus numbers start at 1 and indicators at 0, so bonus 2 lands on indicator 1.
    const IPoint target = field->bonusIndicators[1].position;
    EXPECT_FLOAT_EQ(b.position.x, float(target.x));
    EXPECT_FLOAT_EQ(b.position.y, float(target.y));
    ASSERT_TRUE(RunTo(b, 5));
    EXPECT_TRUE(info->IsHintShowed("HintB"));
    EXPECT_FALSE(queue.IsIdle()) << "it waits for its message";
    queue.AcceptMessage(Message("EndShowBonusTutorial"));
    // Two frames are far short of the 0.5 s of t_hide_shade: with its shade already gone, bonus 2
    // has nothing left to fade.
    Frames(2);
    EXPECT_EQ(b.state, 7);
    EXPECT_TRUE(queue.IsIdle());
    EXPECT_TRUE(queue.GetParallel().empty());
    EXPECT_EQ(MadeCount("BonusChipLighter"), 0);
}

TEST_F(BonusTest, PressesAreTakenUntilTheShadeGoes)
{
    TaskShowBonus& b = Show(std::string("number='1' ") + kTimes);
    EXPECT_TRUE(b.MouseDown(IPoint(0, 0)));
    EXPECT_EQ(b.state, 0) << "a press before the stand does nothing";
    ASSERT_TRUE(RunTo(b, 2));
    EXPECT_TRUE(b.MouseDown(IPoint(0, 0)));
    ASSERT_EQ(b.state, 3);
    // A second press in flight is still swallowed, but doesn't restart or skip the flight.
    EXPECT_TRUE(b.MouseDown(IPoint(0, 0)));
    EXPECT_EQ(b.state, 3);
    ASSERT_TRUE(RunTo(b, 5));
    EXPECT_TRUE(b.MouseDown(IPoint(0, 0)));
    queue.AcceptMessage(Message("EndShowBonusTutorial"));
    ASSERT_TRUE(RunTo(b, 6));
    EXPECT_FALSE(b.MouseDown(IPoint(0, 0)));
    ASSERT_TRUE(RunTo(b, 7));
    EXPECT_FALSE(b.MouseDown(IPoint(0, 0)));
}

TEST_F(BonusTest, TheFirstBonusGlowsOnIndicatorZeroUntilItsShadeIsGone)
{
    TaskShowBonus& b = Show(std::string("number='1' ") + kTimes);
    ASSERT_TRUE(RunTo(b, 2));
    queue.MouseClick(IPoint(0, 0));
    ASSERT_TRUE(RunTo(b, 4));
    EXPECT_FLOAT_EQ(b.shade, 1.0f) << "the first bonus keeps its shade";
    Frames(1);
    ASSERT_EQ(MadeCount("BonusChipLighter"), 1);
    EXPECT_EQ(made.back().chip, 0) << "the lighter of indicator 0";
    // Each ended lighter is followed by another while the shade stays.
    field->bonusGlowing[0] = false;
    // The flag cleared by hand stands for a lighter that has ended; the next update sees it and
    // makes the second one.
    Frames(1);
    EXPECT_EQ(MadeCount("BonusChipLighter"), 2);
    queue.AcceptMessage(Message("EndShowBonusTutorial"));
    ASSERT_TRUE(RunTo(b, 6));
    // Three frames are 0.15 s of the 0.5 s fade, so the shade is caught part of the way down.
    Frames(3);
    EXPECT_LT(b.shade, 1.0f);
    ASSERT_TRUE(RunTo(b, 7));
    field->bonusGlowing[0] = false;
    Frames(2);
    EXPECT_EQ(MadeCount("BonusChipLighter"), 2);
}

TEST_F(BonusTest, AnEffectsClockStandsStillWhileThePictureWaits)
{
    // Pause and appear take 0.2 s together, less than the effect's 0.5 s, so it can't start before
    // the stand.
    TaskShowBonus& b = Show("number='2' t_pause='0.1' t_appear='0.1' t_fly='1'",
                            "<scatter/><effect name='Sparks' time='0.5' life_time='2'/>");
    ASSERT_TRUE(RunTo(b, 2));
    Frames(60);  // three seconds of standing
    ASSERT_EQ(b.effects.size(), 1u);
    EXPECT_FALSE(b.effects[0]->started);
    const float before = b.effects[0]->elapsed;
    EXPECT_LT(before, 0.5f);
    queue.MouseClick(IPoint(0, 0));
    while (!b.effects[0]->started)
        Frames(1);
    // The start is noticed on a frame, so it may come up to one 0.05 s step late.
    EXPECT_NEAR(b.effects[0]->elapsed, 0.5f, 0.051f);
    EXPECT_GT(b.time, 3.0f) << "the effect starts later by the stand's length";
}

TEST_F(BonusTest, MissingPartsAndZeroDurationsStillRun)
{
    // No durations at all, and frames of no length: each phase ends at its
    // first update.
    TaskShowBonus& b = Show("number='7' big_to_small='0'", "");
    EXPECT_FLOAT_EQ(b.bigToSmall, 1.0f);
    // Two updates end the pause and the appear phase; the third shows that the stand holds without
    // a press.
    for (int i = 0; i < 3; ++i)
        queue.Update(0);
    EXPECT_EQ(b.state, 2);
    EXPECT_FLOAT_EQ(b.scatterOffset.x, 0.0f);
    EXPECT_FLOAT_EQ(b.scatterOffset.y, 0.0f);
    queue.MouseClick(IPoint(0, 0));
    for (int i = 0; i < 3; ++i)
        queue.Update(0);
    EXPECT_EQ(b.state, 5);
    EXPECT_FLOAT_EQ(b.position.x, b.centre.x) << "a number outside 1 to 4 lands on its centre";
    EXPECT_FLOAT_EQ(b.position.y, b.centre.y);
    EXPECT_TRUE(std::isfinite(b.angle));
    EXPECT_EQ(MadeCount("BonusChipLighter"), 0);
    for (const char* line : {"\"big_to_small\"", "\"scatter\"", "\"number\" 7"})
        EXPECT_NE(LogText().find(line), std::string::npos) << line;
}

}  // namespace
