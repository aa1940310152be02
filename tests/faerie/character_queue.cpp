// The faerie's action queue: how actions start, advance, deliver their
// messages and end.

#include "character_support.h"

#include "gui/GUIManager.h"
#include "gui/widget_support.h"

namespace {

using faerietest::FaerieTest;

// Checks the faerie's action queue by stepping frames of chosen length and looking at what was
// delivered and when. Tests queue waits, animations, flights, shows and hides, and attach messages
// to the last one for its start, its end or a time within it. Most of these messages are samples
// with a name. The call recorder logs each one played, and Samples() picks the names out again in
// order, so one list shows both delivery and sequence. The fixture shows the faerie before each
// test.
Message Sample(const std::string& name) { return Message("play sample", name); }

class QueueTest : public FaerieTest {
protected:
    void SetUp() override
    {
        FaerieTest::SetUp();
        ShowNow();
    }
    // Keeps only the lines that begin with "sample " and cuts off those 7 characters, so "sample
    // done" gives "done". Other recorded calls are left out.
    std::vector<std::string> Samples() const
    {
        std::vector<std::string> samples;
        for (const std::string& line : calls_.lines)
            if (line.rfind("sample ", 0) == 0)
                samples.push_back(line.substr(7));
        return samples;
    }
};

TEST_F(QueueTest, RepeatCountsPlayTheAnimationThatManyTimesAndRefillTheMimics)
{
    struct Case {
        int repeat;
        int plays;
    };
    // A repeat of 0 still plays once, the same as 1.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{3, 3}}) {
        faerie_->ClearQueue();
        faerie_->AddAnimAction("Blinks", 1.0f, c.repeat);  // 2 s a play
        faerie_->AddEndMessageToLastAction(Sample("done"));
        // The recorder is emptied for each case, since the loop below takes any sample as the sign
        // that this animation has ended.
        calls_.Clear();
        FaerieBone* head = faerie_->skeleton.FindBone("Head");
        ASSERT_NE(head, nullptr);
        Frame(0.05f);  // the start
        int restarts = 0;
        int frames = 1;
        // The limit of 400 frames is 20 s, against 6 s for the longest case. An animation that
        // never ends then fails the checks instead of hanging the test.
        while (Samples().empty() && frames < 400) {
            const float before = faerie_->animationTime;
            Frame(0.05f);
            ++frames;
            // The loop leaves before the times are compared, so that a reset of the animation time
            // at the end is not counted as another restart.
            if (!Samples().empty())
                break;
            // Time only runs backwards when the animation begins again, so each drop marks one
            // restart, and the plays are the restarts plus one.
            if (faerie_->animationTime < before) {
                ++restarts;
                EXPECT_EQ(head->mimicsQueue.size(), head->savedMimicsQueue.size()) << "refilled at each restart";
            }
        }
        EXPECT_EQ(restarts + 1, c.plays) << "repeat " << c.repeat;
        // Three plays of 2 s are 6 s, or 120 frames. The margin of 0.06 s allows about one frame,
        // such as the one spent on the start.
        EXPECT_NEAR(frames * 0.05f, 2.0f * c.plays, 0.06f) << "repeat " << c.repeat;
    }
}

TEST_F(QueueTest, ANegativeRepeatPlaysForEver)
{
    faerie_->AddAnimAction("Blinks", 4.0f, -1);
    // 20 s of frames, ten times the 2 s that one play takes at speed 1.
    Frames(200, 0.1f);
    ASSERT_EQ(faerie_->queue.size(), 1u);
    EXPECT_EQ(faerie_->queue.front().kind, FaerieAction::Animation);
}

TEST_F(QueueTest, ATimedMessageAtZeroComesInTheFirstAdvancingFrameAfterTheStartMessages)
{
    faerie_->AddWait(0.05f);
    faerie_->AddAnimAction("Blinks", 1.0f, 1);
    faerie_->AddStartMessageToLastAction(Sample("start"));
    faerie_->AddMessageToLastAction(Sample("at zero"), 0.0f);
    faerie_->AddMessageToLastAction(Sample("at one"), 1.0f);
    Frame(0.1f);  // the wait ends and the animation starts in the same frame
    EXPECT_EQ(Samples(), (std::vector<std::string>{"start"}));
    // The frame that starts an animation does not advance it, so the message at time 0 arrives
    // only now.
    Frame(0.1f);
    EXPECT_EQ(Samples(), (std::vector<std::string>{"start", "at zero"}));
    // Nine advancing frames make 0.9 s, short of the message's one second. The frame of 0.15 s
    // that follows takes it past.
    Frames(8, 0.1f);
    EXPECT_EQ(Samples().size(), 2u) << "due after one second of its own";
    Frame(0.15f);
    EXPECT_EQ(Samples(), (std::vector<std::string>{"start", "at zero", "at one"}));
}

TEST_F(QueueTest, AShowActionEndsInItsFrameAndDeliversItsMessagesThen)
{
    faerie_->Hide(true, true);
    faerie_->AddShowInPoint(false, true, IPoint(300, 200));
    faerie_->AddMessageToLastAction(Sample("timed"), 5.0f);
    faerie_->AddEndMessageToLastAction(Sample("end"));
    faerie_->AddWait(10.0f);
    faerie_->AddStartMessageToLastAction(Sample("next"));
    // The show ends within this single frame, so its message set for 5 s cannot wait for its time.
    // It is delivered at the end, before the end message, and the next action then starts in the
    // same frame.
    Frame(0.1f);
    EXPECT_EQ(Samples(), (std::vector<std::string>{"timed", "end", "next"}));
    EXPECT_EQ(faerie_->state, Faerie::Appearing) << "the next action starts while she appears";
    EXPECT_FLOAT_EQ(faerie_->position.x, 300.0f);
    EXPECT_TRUE(faerie_->queue.front().started);
}

TEST_F(QueueTest, AWaitDeliversATimedMessageOnceItHasRunForItsTime)
{
    // The attach methods put a one-second wait before an empty queue.
    faerie_->AddMessageToLastAction(Sample("half"), 0.5f);
    ASSERT_EQ(faerie_->queue.size(), 1u);
    EXPECT_FLOAT_EQ(faerie_->queue.front().duration, 1.0f);
    // A wait advances from its first frame, so this is 0.4 s, under the message's 0.5 s. Two more
    // frames make 0.6 s.
    Frames(4, 0.1f);
    EXPECT_TRUE(Samples().empty());
    Frames(2, 0.1f);
    EXPECT_EQ(Samples(), (std::vector<std::string>{"half"}));
}

TEST_F(QueueTest, FlightsEaseToTheirPointOrFollowTheirSpline)
{
    faerie_->SetPosition(100, 100);
    faerie_->FlyTo("", IPoint(300, 100), 2.0f);
    // The flight runs from x 100 to 300 in 2 s. The easing is even on both sides, so half the time
    // gives the middle, 200.
    Frame(1.0f);
    EXPECT_NEAR(faerie_->position.x, 200.0f, 0.5f) << "half way at half time";
    // 2.1 s in all. The extra 0.1 s must not carry her beyond 300.
    Frame(1.1f);
    EXPECT_FLOAT_EQ(faerie_->position.x, 300.0f);
    EXPECT_TRUE(faerie_->queue.empty());

    faerie_->FlyBySpline("Path", "Path");
    faerie_->AddMessageToLastAction(Sample("mid"), 1.0f);
    Frame(1.0f);
    EXPECT_NEAR(faerie_->position.x, 350.0f, 0.5f);
    EXPECT_NEAR(faerie_->position.y, 120.0f, 0.5f);
    // At exactly 1.0 s the message is not yet due, because its time must be exceeded and not just
    // reached.
    EXPECT_TRUE(Samples().empty()) << "due once past its time";
    Frame(0.5f);
    EXPECT_EQ(Samples(), (std::vector<std::string>{"mid"}));
    Frame(0.6f);
    EXPECT_NEAR(faerie_->position.x, 400.0f, 1e-3f);
    EXPECT_NEAR(faerie_->position.y, 100.0f, 1e-3f);
}

TEST_F(QueueTest, AFlightOfNoDurationEndsAtItsTargetWithAllItsMessages)
{
    MessageBoxRecorder boxes;
    faerie_->FlyTo("", IPoint(50, 60), 0.0f);
    faerie_->AddMessageToLastAction(Sample("a"), 0.0f);
    faerie_->AddMessageToLastAction(Sample("b"), 3.0f);
    // A frame of no length ends a flight of no length. Both messages come with it, even the one
    // set for 3 s, which the flight could never reach.
    Frame(0.0f);
    EXPECT_EQ(Samples(), (std::vector<std::string>{"a", "b"}));
    EXPECT_FLOAT_EQ(faerie_->position.x, 50.0f);
    EXPECT_FLOAT_EQ(faerie_->position.y, 60.0f);
    // Progress taken as time over duration would be 0 / 0 here and leave her position not a
    // number.
    EXPECT_TRUE(std::isfinite(faerie_->position.x));

    // A missing spline has length 0: reported, and the faerie stays put.
    faerie_->FlyBySpline("Nope", "Nowhere");
    Frame(0.1f);
    EXPECT_TRUE(faerie_->queue.empty());
    EXPECT_FLOAT_EQ(faerie_->position.x, 50.0f);
    EXPECT_EQ(boxes.Shown().size(), 2u);
}

TEST_F(QueueTest, FastFinishFliesAtFiftyPixelsASecondToWhereTheAnimationWouldEnd)
{
    faerie_->SetPosition(100, 50);
    faerie_->AddAnimAction("Hop", 1.0f, 1);
    Frames(5, 0.1f);
    // Copied first, because FastFinishAction sets the skeleton's offset back to 0.
    const float offset = faerie_->skeleton.xOffset;
    ASSERT_GT(offset, 5.0f);
    faerie_->FastFinishAction();
    ASSERT_EQ(faerie_->queue.size(), 1u);
    // This reference points into the queue and is valid only until ClearQueue below.
    const FaerieAction& flight = faerie_->queue.front();
    EXPECT_EQ(flight.kind, FaerieAction::FlyToPoint);
    EXPECT_TRUE(flight.animation.empty());
    // The distance left is flown at 50 pixels a second: with an offset of 20 out of Hop's 40, 20
    // pixels remain and take 0.4 s.
    EXPECT_NEAR(flight.duration, (40.0f - offset) / 50.0f, 1e-4f);
    EXPECT_FLOAT_EQ(flight.target.x, 140.0f);
    // The offset moves from the skeleton into her position, so she does not jump on the screen.
    // The target is 100 + 40 = 140, where the animation would have left her.
    EXPECT_NEAR(faerie_->position.x, 100.0f + offset, 1e-4f);
    EXPECT_FLOAT_EQ(faerie_->skeleton.xOffset, 0.0f);

    // During a flight or a wait it only empties the queue.
    faerie_->ClearQueue();
    faerie_->AddWait(1.0f);
    // Dropping an action does not count as ending it, so its end message is not sent.
    faerie_->AddEndMessageToLastAction(Sample("never"));
    faerie_->FastFinishAction();
    EXPECT_TRUE(faerie_->queue.empty());
    EXPECT_TRUE(Samples().empty());
}

TEST_F(QueueTest, WithTheEditorLayerUpAFinishedActionDoesNotStartTheNext)
{
    guitest::RegisterProbe();
    Write("editor.xml", "<Layers><Layer name='FaerieEditor'><Controls><Probe name='Test'/></Controls></Layer></Layers>");
    Core::gui.LoadLayers("editor.xml");
    Core::screen.pushLayer("FaerieEditor");
    // Events from loading and pushing the layer are thrown away, so that what is taken later comes
    // from the frame under test.
    guitest::Events().Take();
    faerie_->AddWait(0.1f);
    faerie_->AddWait(0.1f);
    // 0.2 s would be enough for both waits. Only the first is removed, and the second stays in the
    // queue unstarted.
    Frame(0.2f);
    ASSERT_EQ(faerie_->queue.size(), 1u);
    EXPECT_FALSE(faerie_->queue.front().started);
    const auto events = guitest::Events().Take();
    EXPECT_NE(std::find(events.begin(), events.end(), "Test got Faerie animation done "), events.end());
    // The screen and the gui are shared by all tests, so the layer has to be removed here or later
    // tests would run with it up.
    Core::screen.Clear();
    Core::gui.Clear();
}

TEST_F(QueueTest, AnEmptyQueueAsksTheScreensScriptEveryFrameWhileSheIsShown)
{
    Write("book.xml", "<Layers><Layer name='BookLayer'><Controls/></Layer></Layers>");
    Core::gui.LoadLayers("book.xml");
    Core::screen.pushLayer("BookLayer");
    Frames(3, 0.1f);
    // The call is made in each of the three frames and not just once when the queue runs empty.
    // BookLayer is the layer on the screen and BookLogic the script function asked.
    EXPECT_EQ(calls_.Count("BookLogic(air)"), 3);
    faerie_->Hide(false, true);
    calls_.Clear();
    Frames(3, 0.1f);
    EXPECT_EQ(calls_.Count("BookLogic(air)"), 0);
    Core::screen.Clear();
    Core::gui.Clear();
}

TEST_F(QueueTest, AMessageThatHidesHerAtOnceEndsTheQueueSafely)
{
    faerie_->FlyTo("", IPoint(10, 10), 1.0f);
    faerie_->AddMessageToLastAction(Message("Reset"), 0.0f);
    faerie_->AddMessageToLastAction(Sample("after"), 0.0f);
    faerie_->AddWait(1.0f);
    faerie_->AddStartMessageToLastAction(Message("Reset"));
    // Reset empties the queue while the flight's messages are still being delivered. Delivery must
    // stop there: neither "after", due at the same time, nor the next action may follow, and the
    // removed action must not be touched again.
    Frame(0.1f);
    EXPECT_TRUE(faerie_->queue.empty());
    EXPECT_EQ(faerie_->state, Faerie::Hidden);
    EXPECT_TRUE(Samples().empty());

    faerie_->FakeShow(true, true);
    faerie_->AddWait(0.1f);
    // The same danger at an action's end: the Reset removes the queued hide too, so the hide's end
    // message is not sent.
    faerie_->AddEndMessageToLastAction(Message("Reset"));
    faerie_->AddHide(true, true);
    faerie_->AddEndMessageToLastAction(Sample("never"));
    Frame(0.2f);
    EXPECT_TRUE(faerie_->queue.empty());
    EXPECT_TRUE(Samples().empty());
}

TEST_F(QueueTest, AnimationsOfNoLengthPlayAtTheSpeedOfOneSecond)
{
    MessageBoxRecorder boxes;
    faerie_->AddAnimAction("Missing", 1.0f, 1);
    EXPECT_FLOAT_EQ(faerie_->queue.back().speed, 1.0f);
    faerie_->FlyTo("Missing", IPoint(0, 0), 1.0f);
    // A missing animation has no length to work a speed from, so the flight gets speed 1, like the
    // plain animation above.
    EXPECT_FLOAT_EQ(faerie_->queue.back().speed, 1.0f);
    Frames(25, 0.1f);
    EXPECT_TRUE(faerie_->queue.empty());
    // The missing name is used twice but reported once.
    EXPECT_EQ(boxes.Shown().size(), 1u);
}

}  // namespace

namespace {

// Once a fuzz finding: an animation whose offset lies far beyond any screen,
// finished early, turned that offset into an int.
TEST_F(QueueTest, FastFinishingAFarOffsetHoldsTheFlightsTargetInRange)
{
    // Replaces the 12 characters of xOffset="40" with a huge value. The text must be present, or
    // replace throws std::out_of_range. The animations are then reloaded so that the queue uses
    // the new file.
    Write("anims.xml", std::string(faerietest::kAnimations).replace(
                           std::string(faerietest::kAnimations).find("xOffset=\"40\""), 12, "xOffset=\"1e30\""));
    faerie_->ReloadAnimations();
    faerie_->AddAnimAction("Hop", 1.0f, 1);
    Frames(5, 0.1f);
    faerie_->FastFinishAction();
    ASSERT_EQ(faerie_->queue.size(), 1u);
    // 1e30 does not fit in an int, and converting it would be undefined behaviour. The target is
    // held to 1e7, with 1 added as a margin for float rounding.
    EXPECT_LE(faerie_->queue.front().target.x, 1.0e7f + 1.0f);
    // Hit testing has to cope with her far position as well, and finds no hit.
    EXPECT_EQ(faerie_->HitTest(IPoint(0, 0)), 0);
}

}  // namespace
