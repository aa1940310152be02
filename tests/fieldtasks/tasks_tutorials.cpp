// The tutorials' darkness, messages and press filter, and the wait for the
// energy, on a bare field.

#include <gtest/gtest.h>

#include "fieldtasks/tasks_support.h"
#include "game/field/tasks/GameTaskDark.h"
#include "game/field/tasks/GameTaskTutorial.h"

namespace {

using taskstest::Lines;

// Fixture for both tutorials and the energy wait. Tutorial states met here are 1 while waiting for
// the sequence, 2 while the chain is awaited, 3 once it is made and 4 when closed.
class TutorialTest : public taskstest::TaskTest {
protected:
    void SetUp() override
    {
        TaskTest::SetUp();
        MakePlayer();
        // The first tutorial gets no cells from the list and uses a chain of its own around column
        // 90. The second takes its three cells, window offset and pointer from here.
        Load("<Task type='Tutorial' name='M3FirstMatch' alpha_dark='255'/>"
             "<Task type='Tutorial2' name='M3SecondMatch' alpha_dark='128'>"
             "<cell x='2' y='1'/><cell x='3' y='1'/><cell x='4' y='1'/>"
             "<dark_offset x='-4' y='-8'/><mask x='2' y='1' mode='2'/><effect name='Pointer' x='10' y='20'/></Task>"
             "<Task type='WaitStopEnergy' name='WaitStopEnergy'/>");
    }
    GameTaskTutorial& Run(const std::string& name)
    {
        queue.QueueTask("", name);
        queue.AcceptMessage(Message("Start"));
        // Tutorial2 derives from GameTaskTutorial, so this serves both, and a test casts down
        // where it needs the second kind.
        return Task<GameTaskTutorial>(name);
    }
    // The screen point of a cell's centre at scroll 0 in an 800 x 600 view.
    static IPoint At(int col, int row) { return IPoint(col * 44 + 22, row * 44 + 22); }
    // The message for a chip joining the chain: its cell, and whether it was reached by dragging
    // or by a click.
    static Message Added(const IPoint& cell, bool dragging)
    {
        Message m("OnAddChipInChain");
        m.getVariables().setPoint("cell", cell);
        m.getVariables().setBool("dragging", dragging);
        return m;
    }
};

TEST_F(TutorialTest, AShownTutorialEndsAtOnce)
{
    // With the hint recorded beforehand, the start goes straight to state 4. No event is sent, and
    // no fading window is left among the parallel tasks.
    info->showHint("M3FirstMatch");
    GameTaskTutorial& t = Run("M3FirstMatch");
    EXPECT_EQ(t.state, 4);
    EXPECT_TRUE(Events().empty());
    Frames(1);
    EXPECT_TRUE(queue.IsIdle());
    EXPECT_TRUE(queue.GetParallel().empty());
}

TEST_F(TutorialTest, TheFirstTutorialShowsItsChainAndLetsOnlyItsNextCellThrough)
{
    // This scroll puts the corner of cell (90, 115) at (100, 100) on the screen. The window point
    // (96, 92) below is that corner moved by -4 and -8.
    field->scroll = FPoint(90 * 44 - 100, 115 * 44 - 100);
    GameTaskTutorial& t = Run("M3FirstMatch");
    EXPECT_EQ(Events(), (Lines{"OnStopEnergyTM M3FirstMatch"}));
    EXPECT_FALSE(field->IsPausedByTask());
    EXPECT_EQ(t.WindowPoint(), IPoint(96, 92));
    const auto screen = [&](int col, int row) {
        // Cell centre less scroll: (90, 116) is at (3982, 5126), which less (3860, 4960) gives
        // (122, 166).
        return IPoint(col * 44 + 22 - int(field->scroll.x), row * 44 + 22 - int(field->scroll.y));
    };
    // True means that the tutorial keeps the press to itself, false that the field may have it.
    EXPECT_TRUE(t.MouseDown(screen(90, 116))) << "presses wait for the sequence";
    t.AcceptMessage(Message("OnDestroySequence", "true"));
    EXPECT_EQ(t.state, 1) << "ignored outside state 2";

    queue.AcceptMessage(Message("ShowSequence"));
    ASSERT_EQ(t.state, 2);
    ASSERT_EQ(MadeCount("ShowMaybeMove"), 1);
    EXPECT_EQ(made.back().cells, t.cells);
    EXPECT_FALSE(made.back().flag) << "the hint does not end by itself";

    // A chain can begin at either end, so a middle cell is held back while nothing has been
    // picked.
    EXPECT_TRUE(t.MouseDown(screen(91, 116)));
    EXPECT_FALSE(t.MouseDown(screen(92, 115))) << "the last cell starts backwards";
    EXPECT_FALSE(t.forward);
    // No chip has been added yet, so a press on the other end may still turn the direction round.
    EXPECT_FALSE(t.MouseDown(screen(90, 116)));
    EXPECT_TRUE(t.forward);
    queue.AcceptMessage(Added(IPoint(90, 116), false));
    // After (90, 116) the next cell forward is (91, 116). The one behind it, (91, 115), has to
    // wait its turn.
    EXPECT_FALSE(t.MouseDown(screen(91, 116)));
    EXPECT_TRUE(t.MouseDown(screen(91, 115)));
    EXPECT_TRUE(t.MouseDown(IPoint(900, 10))) << "outside the field's area";

    // A wrong chain forgets the last cell and shows the hint again. Only "true" moves the tutorial
    // on, and only that one reports to the script, hence the single event below.
    queue.AcceptMessage(Message("OnDestroySequence", "false"));
    EXPECT_EQ(t.lastCell, IPoint(-1, -1));
    EXPECT_EQ(MadeCount("ShowMaybeMove"), 2);
    queue.AcceptMessage(Message("OnDestroySequence", "true"));
    EXPECT_EQ(t.state, 3);
    EXPECT_EQ(Events(), (Lines{"OnDestroySequence M3FirstMatch"}));
    queue.AcceptMessage(Message("CloseTask", "M3SecondMatch"));
    EXPECT_EQ(t.state, 3) << "another task's name";
    queue.AcceptMessage(Message("CloseTask", "M3FirstMatch"));
    EXPECT_EQ(t.state, 4);
    EXPECT_TRUE(info->IsHintShowed("M3FirstMatch"));
    Frames(20);
    EXPECT_TRUE(queue.IsIdle());
}

TEST_F(TutorialTest, TheSecondTutorialsModesRestartAChainBuiltTheForbiddenWay)
{
    struct Case {
        // Mode 0 takes both ways, mode 1 refuses dragging and mode 2 refuses clicks. The way is
        // judged from the second cell on: in mode 2 a clicked first cell is accepted.
        int mode;
        bool firstDragged, secondDragged;
        bool restarts;
    } cases[] = {{0, false, false, false}, {0, true, true, false}, {1, false, false, false},
                 {1, false, true, true},   {2, false, true, false}, {2, false, false, true}};
    for (const Case& c : cases) {
        // Ends the run of the previous case, so that the same task can be queued and started
        // afresh.
        queue.AcceptMessage(Message("Stop"));
        auto& t = static_cast<GameTaskTutorial2&>(Run("M3SecondMatch"));
        t.mode = c.mode;
        queue.AcceptMessage(Message("ShowSequence"));
        // Counted after the first hint is shown, so any increase later can come only from a
        // restart.
        const int hints = MadeCount("ShowMaybeMove");
        queue.AcceptMessage(Added(IPoint(2, 1), c.firstDragged));
        EXPECT_EQ(t.lastCell, IPoint(2, 1));
        queue.AcceptMessage(Added(IPoint(3, 1), c.secondDragged));
        EXPECT_EQ(MadeCount("ShowMaybeMove") > hints, c.restarts) << c.mode << c.firstDragged << c.secondDragged;
        EXPECT_EQ(t.lastCell, c.restarts ? IPoint(-1, -1) : IPoint(3, 1)) << c.mode;
    }
}

TEST_F(TutorialTest, TheSecondTutorialClearsTheChainInputAndItsReleaseInModeTwo)
{
    // Both flags are raised by hand, as if a press were under way when the tutorial starts.
    field->dragging = true;
    field->releaseCompletes = true;
    auto& t = static_cast<GameTaskTutorial2&>(Run("M3SecondMatch"));
    EXPECT_FALSE(field->dragging);
    EXPECT_FALSE(field->releaseCompletes);
    EXPECT_EQ(Events(), (Lines{"OnInitTaskTut M3SecondMatch"}));
    // The first cell (2, 1) has its corner at (88, 44). The list's offsets put the window at (84,
    // 36) and the pointer at (98, 64).
    EXPECT_EQ(t.WindowPoint(), IPoint(2 * 44 - 4, 44 - 8));
    EXPECT_EQ(t.EffectPoint(), FPoint(2 * 44 + 10, 44 + 20));
    ASSERT_NE(t.effect, nullptr);
    queue.AcceptMessage(Message("ShowSequence"));
    Frames(10);
    EXPECT_FLOAT_EQ(t.effectAlpha, 1.0f) << "the pointer shows while the chain waits";
    queue.AcceptMessage(Added(IPoint(2, 1), false));
    field->releaseCompletes = true;
    field->dragging = true;
    // The release goes through to the field, but the tutorial drops the cell it had, so the chain
    // has to begin again.
    EXPECT_FALSE(t.MouseUp(At(2, 1)));
    EXPECT_EQ(t.lastCell, IPoint(-1, -1));
    queue.AcceptMessage(Message("ResetMaybeMove"));
    EXPECT_FALSE(field->dragging);
    EXPECT_TRUE(field->releaseCompletes) << "the reset clears only the press flag";
    // "CloseTask" only closes: the second tutorial is never recorded by itself.
    queue.AcceptMessage(Message("CloseTask", "M3SecondMatch"));
    EXPECT_EQ(t.state, 4);
    EXPECT_FALSE(info->IsHintShowed("M3SecondMatch"));
    // One second lets the window fade. Until then the closed tutorial still holds its pointer.
    Frames(20);
    EXPECT_EQ(t.effect, nullptr) << "the pointer goes with the window";
    EXPECT_TRUE(queue.IsIdle());
}

TEST_F(TutorialTest, AStopBeforeTheWaitStartsDoesNotLast)
{
    auto& wait = Task<GameTaskWaitStopEnergy>("WaitStopEnergy");
    // Sent straight to the task before it is queued. The start must clear this stop, or the wait
    // would end in its first frame.
    wait.AcceptMessage(Message("StopWaitTask"));
    queue.QueueTask("", "WaitStopEnergy");
    queue.AcceptMessage(Message("Start"));
    Frames(3);
    EXPECT_EQ(CurrentName(), "WaitStopEnergy");
    // Unlike the tutorials, the wait leaves presses to the field.
    EXPECT_FALSE(wait.MouseDown(IPoint(1, 1)));
    queue.AcceptMessage(Message("StopWaitTask"));
    Frames(1);
    EXPECT_TRUE(queue.IsIdle());
    // A wait that ends normally is not recorded as shown, whereas "ClearQueue" records the tasks
    // it cancels.
    EXPECT_TRUE(info->IsHintShowed("WaitStopEnergy") == false);
}

}  // namespace
