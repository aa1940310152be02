// The child-list container's routing and the sliding container's moves,
// commands and queries.

#include "kit_support.h"

#include "game/widgets/ChildrenListWidget.h"
#include "game/widgets/InOutMovingWidget.h"
#include "foundation/MathUtils.h"
#include "foundation/files_fixture.h"

namespace {

using kittest::Lines;

// Builds widgets from XML strings, sends them pointer, update, message and draw calls, and
// compares what their Probe children recorded with expected lines. TakeProbeCalls empties the
// record as it reads it, so an expectation covers just the calls since the previous read. Pointer
// calls go through the children from last to first, while updates, messages and draws go from
// first to last. The sliding panel adds states to this: a command first waits out its delay, later
// updates carry the move, and presses get through again once the panel is in.
class ContainerTest : public kittest::KitTest {};

const char* const kTwoProbes =
    "<List name='list'><position x='100' y='50'/><children>"
    "<Probe name='a'><position x='0' y='0' width='20' height='20'/></Probe>"
    "<Probe name='b'><position x='10' y='10' width='20' height='20'/></Probe>"
    "</children></List>";

TEST_F(ContainerTest, EventsReachEveryChildInTheirOrderRelativeToTheContainer)
{
    // The container stands at (100, 50), so a press at (115, 65) arrives as (15, 15). That lies in
    // a, which spans 0 to 20, and in b, which spans 10 to 30.
    auto list = Make<ChildrenListWidget>(kTwoProbes);
    ASSERT_EQ(list->GetListChildren().size(), 2u);

    // Both probes contain (15, 15): b takes the press and a is still asked.
    EXPECT_TRUE(list->MouseDown(IPoint(115, 65)));
    list->MouseMove(IPoint(101, 51));
    list->MouseUp(IPoint(100, 50));
    list->MouseWheel(-3);
    list->Update(0.1f);
    list->AcceptMessage(Message("Hello"));
    list->Draw();
    EXPECT_EQ(TakeProbeCalls(), (Lines{"b down 15,15", "a down 15,15", "b move 1,1", "a move 1,1", "b up 0,0",
                                       "a up 0,0", "b wheel -3", "a wheel -3", "a update", "b update",
                                       "a message Hello", "b message Hello", "a draw", "b draw"}));

    // A press that no child takes; the children are asked all the same.
    EXPECT_FALSE(list->MouseDown(IPoint(0, 0)));
    // A refused press still leaves one record per probe, so the size of 2 shows that neither was
    // skipped by a hit test in the container.
    EXPECT_EQ(TakeProbeCalls().size(), 2u);

    list->SendToChild("b", Message("Only"));
    // A name that matches no child drops the message quietly; it does not fall back to the other
    // children.
    list->SendToChild("nobody", Message("Lost"));
    EXPECT_EQ(TakeProbeCalls(), (Lines{"b message Only"}));
}

TEST_F(ContainerTest, HiddenAndStaticChildrenAreStillCalled)
{
    auto list = Make<ChildrenListWidget>(
        "<List><children><Probe name='h' visible='false' static='true'>"
        "<position x='0' y='0' width='5' height='5'/></Probe></children></List>");
    // The press is also taken, so the container's answer comes from the child's own reply and not
    // from its visible or static flags.
    EXPECT_TRUE(list->MouseDown(IPoint(1, 1)));
    list->Draw();
    EXPECT_EQ(TakeProbeCalls(), (Lines{"h down 1,1", "h draw"}));
}

TEST_F(ContainerTest, ChildrenAreNotInTheLayerIndexNorTheBaseChildren)
{
    // A layer holds the container through a registered type of the kit.
    Core::widgetFactory.Register<ChildrenListWidget>("List");
    Layer& layer = LoadControls(kTwoProbes);
    GUI::Widget* list = layer.getWidget("list");
    ASSERT_NE(list, nullptr);
    // The probes are reachable through GetListChildren alone. Code that looks up a list's child by
    // name in the layer gets null.
    EXPECT_EQ(layer.getWidget("a"), nullptr);
    EXPECT_TRUE(list->GetChildren().empty());
}

TEST_F(ContainerTest, StickMovesAChildByTheLayerOffset)
{
    // The source is set before the list is made, so the offset of 80 is already in force when the
    // children are placed.
    SetLayerOffsetSource([] { return IPoint(80, 0); });
    auto list = Make<ChildrenListWidget>(
        "<List><children>"
        "<Probe name='l' stick='left'><position x='10' y='5' width='4' height='4'/></Probe>"
        "<Probe name='r' stick='right'><position x='10' y='5' width='4' height='4'/></Probe>"
        "<Probe name='n' stick='top'><position x='10' y='5' width='4' height='4'/></Probe>"
        "</children></List>");
    const auto& children = list->GetListChildren();
    ASSERT_EQ(children.size(), 3u);
    // Left subtracts the offset, 10 - 80 = -70, and right adds it, 10 + 80 = 90. The value 'top'
    // leaves x at 10, and y stays 5 in all three.
    EXPECT_EQ(children[0]->GetRect(), IRect(-70, 5, 4, 4));
    EXPECT_EQ(children[1]->GetRect(), IRect(90, 5, 4, 4));
    EXPECT_EQ(children[2]->GetRect(), IRect(10, 5, 4, 4));

    // A 4:3 window has no margin: nothing moves.
    SetLayerOffsetSource([] { return IPoint(0, 0); });
    auto still = Make<ChildrenListWidget>(
        "<List><children><Probe name='l' stick='left'><position x='10' y='5'/></Probe></children></List>");
    EXPECT_EQ(still->GetListChildren()[0]->GetPosition(), IPoint(10, 5));
}

TEST_F(ContainerTest, AnUnknownChildTypeIsSkippedWithItsLine)
{
    files_test::LogCapture log;
    auto list = Make<ChildrenListWidget>(
        "<List><children><Probe name='a'/><Gizmo name='g'/><Probe name='b'/></children></List>");
    ASSERT_EQ(list->GetListChildren().size(), 2u);
    // The skipped entry leaves no gap: b is third in the XML but has index 1.
    EXPECT_EQ(list->GetListChildren()[1]->GetName(), "b");
    EXPECT_EQ(log.Count("Unknown widget type: Gizmo"), 1);
}

// A panel at (10, 0) that slides from (0, 0) to (0, -100) in 1 s.
std::string Sliding(const std::string& attributes = "time='1'", const std::string& positions =
                        "<position name='out' x='0' y='-100'/><position name='in' x='0' y='0'/>")
{
    // With the panel in, Left covers x 10 to 60 on the screen and Right 70 to 120, both y 0 to 50.
    // The tests press at (20, 10), which is inside Left and outside Right.
    return "<InOutMovingWidget name='panel' " + attributes + "><position x='10' y='0'/><children>"
           "<Probe name='Left'><position x='0' y='0' width='50' height='50'/></Probe>"
           "<Probe name='Right'><position x='60' y='0' width='50' height='50'/></Probe>"
           "</children><namedPositions>" + positions + "</namedPositions></InOutMovingWidget>";
}

TEST_F(ContainerTest, MoveToOutWaitsItsDelayThenFollowsTheEasedCurve)
{
    auto panel = Make<InOutMovingWidget>(Sliding());
    EXPECT_TRUE(panel->IsIn());
    // The number is a delay in tenths of a second: 15 means 1.5 s, which the updates of 1.0 and
    // 0.5 below use up exactly.
    panel->AcceptMessage(Message("move to out", 15));
    // The panel stops counting as in when the command arrives, before it has moved at all.
    EXPECT_FALSE(panel->IsIn());
    panel->Update(1.0f);
    panel->Update(0.5f);
    // The update that completes the delay does not move the panel; progress starts with the next
    // one.
    EXPECT_EQ(panel->GetProgress(), 0.0f);
    EXPECT_TRUE(TakeProbeCalls().empty());  // the children wait too

    float previousY = 0.0f;
    std::vector<float> steps;
    for (int frame = 1; frame <= 10; ++frame) {
        panel->Update(0.1f);
        const float p = panel->GetProgress();
        EXPECT_NEAR(p, frame * 0.1f, 1e-4f);
        // Progress itself is linear in time and the easing is applied to the offset only, so y is
        // the eased share of the way from 0 to -100.
        EXPECT_NEAR(panel->GetOffset().y, -100.0f * math::ease(p, 0.3f, 0.3f), 1e-3f);
        // y falls towards -100, so previous minus current gives a positive step length. Index 5 is
        // the frame from progress 0.5 to 0.6.
        steps.push_back(previousY - panel->GetOffset().y);
        previousY = panel->GetOffset().y;
    }
    // Slow at both ends, fastest in the middle.
    EXPECT_LT(steps.front(), steps[5]);
    EXPECT_LT(steps.back(), steps[5]);
    EXPECT_EQ(panel->GetDirection(), 0);
    EXPECT_EQ(panel->GetOffset(), FPoint(0.0f, -100.0f));
    // Drops the calls recorded during the move, so that the check below sees only the update made
    // at rest.
    TakeProbeCalls();
    panel->Update(0.1f);  // fully out: the children rest
    EXPECT_TRUE(TakeProbeCalls().empty());
    EXPECT_FALSE(panel->IsIn());
}

TEST_F(ContainerTest, ResetInPutsTheChildrenInAtOnceAndTakesInputAfterTheDelay)
{
    // The default mark on 'out' makes the panel start at that end with progress 1, without any
    // command.
    auto panel = Make<InOutMovingWidget>(Sliding("time='1'",
        "<position name='in' x='0' y='0'/><position name='out' x='0' y='-100' default='true'/>"));
    EXPECT_EQ(panel->GetProgress(), 1.0f);
    EXPECT_EQ(panel->GetOffset(), FPoint(0.0f, -100.0f));
    panel->AcceptMessage(Message("reset in", 2));
    // No update has run yet: the jump happens inside AcceptMessage, and the delay holds back
    // input, not the position.
    EXPECT_EQ(panel->GetOffset(), FPoint(0.0f, 0.0f));
    EXPECT_EQ(panel->GetProgress(), 0.0f);
    EXPECT_FALSE(panel->MouseDown(IPoint(20, 10)));
    // This uses up the delay of 2 tenths, yet the panel is not in until one more update, which may
    // be 0 s long.
    panel->Update(0.2f);
    EXPECT_FALSE(panel->IsIn());
    panel->Update(0.0f);
    EXPECT_TRUE(panel->IsIn());
    TakeProbeCalls();
    // Points reach the children relative to the offset and the position.
    EXPECT_TRUE(panel->MouseDown(IPoint(20, 10)));
    // Right is asked first with 20 - 10 = 10 for x and does not contain it; Left then takes the
    // press.
    EXPECT_EQ(TakeProbeCalls(), (Lines{"Right down 10,10", "Left down 10,10"}));
}

TEST_F(ContainerTest, DuringAMoveThePressIsRefusedAndNoChildGetsThePointer)
{
    auto panel = Make<InOutMovingWidget>(Sliding());
    panel->AcceptMessage(Message("move to out"));
    // Without a number the delay is 0, but it still takes an update to run out. This one spends no
    // time, so the whole 0.5 s below goes to the move.
    panel->Update(0.0f);
    panel->Update(0.5f);
    TakeProbeCalls();
    EXPECT_FALSE(panel->MouseDown(IPoint(20, 10)));
    panel->MouseMove(IPoint(20, 10));
    panel->MouseUp(IPoint(20, 10));
    EXPECT_TRUE(TakeProbeCalls().empty());
    panel->MouseWheel(1);  // the wheel goes through in every state
    EXPECT_EQ(TakeProbeCalls().size(), 2u);

    // A command during a move turns it round from where it is.
    const float at = panel->GetProgress();
    panel->AcceptMessage(Message("move to in"));
    panel->Update(0.0f);
    panel->Update(0.1f);
    // The way back runs at the same rate from the point reached: with a time of 1 s, 0.5 becomes
    // 0.4 after 0.1 s.
    EXPECT_NEAR(panel->GetProgress(), at - 0.1f, 1e-4f);
}

TEST_F(ContainerTest, CommandsStayWithThePanelAndOtherMessagesReachEveryChild)
{
    auto panel = Make<InOutMovingWidget>(Sliding());
    // No update runs between the commands, so each arrives while the one before is still pending;
    // none of the four may show up in the probes' record.
    for (const char* command : {"move to in", "move to out", "reset in", "reset out"})
        panel->AcceptMessage(Message(command));
    // The second word picks the child, and 'left' finds the child named 'Left'. That child
    // receives the bare 'Enable' and its neighbour receives nothing.
    panel->AcceptMessage(Message("Enable left"));
    panel->AcceptMessage(Message("Disable right"));
    panel->AcceptMessage(Message("Other"));
    EXPECT_EQ(TakeProbeCalls(),
              (Lines{"Left message Enable", "Right message Disable", "Left message Other", "Right message Other"}));
}

TEST_F(ContainerTest, QueriesAnswerTheProgressAndWhetherItIsIn)
{
    auto panel = Make<InOutMovingWidget>(Sliding("time='2'"));
    // The reply keeps the name of the question and carries the answer as its integer, 1 for in and
    // 0 for not in.
    Message isIn = panel->QueryState(Message("IsIn"));
    EXPECT_TRUE(isIn.is("IsIn"));
    EXPECT_EQ(isIn.getIntegerParam(), 1);
    panel->AcceptMessage(Message("move to out"));
    panel->Update(0.0f);
    panel->Update(0.5f);
    EXPECT_EQ(panel->QueryState(Message("IsIn")).getIntegerParam(), 0);
    Message offset = panel->QueryState(Message("GetOffset", "keep"));
    EXPECT_EQ(offset.getData(), "keep");
    // The variable 'Offset' holds the linear progress, 0.5 s of 2 s = 0.25, and not the eased
    // position. The data sent with the question stays in the reply.
    EXPECT_FLOAT_EQ(offset.getVariables().getFloat("Offset"), 0.25f);
    // An unknown question comes back with its data intact, so a caller cannot take the reply
    // itself as a sign that it was understood.
    EXPECT_EQ(panel->QueryState(Message("Else", "x")).getData(), "x");
}

TEST_F(ContainerTest, NamedPositionsAndTimeEdges)
{
    files_test::LogCapture log;
    // No "time": logged once; every move ends in its first frame, a frame of 0 s too.
    auto untimed = Make<InOutMovingWidget>(Sliding(""));
    EXPECT_EQ(log.Count("InOutMovingWidget panel"), 1);
    untimed->AcceptMessage(Message("move to out"));
    untimed->Update(0.0f);
    EXPECT_EQ(untimed->GetProgress(), 1.0f);
    EXPECT_EQ(untimed->GetOffset(), FPoint(0.0f, -100.0f));
    untimed->AcceptMessage(Message("move to in"));
    untimed->Update(0.0f);
    EXPECT_TRUE(untimed->IsIn());

    // The first and last names in byte order are the ends; a default between them starts as in.
    auto named = Make<InOutMovingWidget>(Sliding("time='x'",
        "<position name='b' x='5' y='5' default='true'/><position name='a' x='1' y='1'/>"
        "<position name='c' x='9' y='9'/><position name='a' x='2' y='2'/>"));
    // 'a' is listed twice and the later entry replaces the earlier, giving (2, 2). The order in
    // the XML does not matter otherwise, as b comes first there.
    EXPECT_EQ(named->GetInPosition(), FPoint(2.0f, 2.0f));
    EXPECT_EQ(named->GetOutPosition(), FPoint(9.0f, 9.0f));
    EXPECT_EQ(named->GetOffset(), FPoint(5.0f, 5.0f));
    // A default that is neither end sets only the offset. Progress stays 0, so here offset and
    // progress do not match until a move or reset.
    EXPECT_EQ(named->GetProgress(), 0.0f);

    // With no named positions both ends fall back to the zero point, and building the panel still
    // succeeds.
    auto empty = Make<InOutMovingWidget>(Sliding("time='1'", ""));
    EXPECT_EQ(empty->GetOffset(), FPoint());
    EXPECT_EQ(empty->GetOutPosition(), FPoint());
}

TEST_F(ContainerTest, ThePanelComesFromTheFactoryAndDrawsItsChildren)
{
    Layer& layer = LoadControls(Sliding());
    // Unlike the 'List' type above, this one is not registered by the test; the cast shows that
    // the layer's loader already knew the element name.
    auto* panel = dynamic_cast<InOutMovingWidget*>(layer.getWidget("panel"));
    ASSERT_NE(panel, nullptr);
    panel->DrawTree();
    EXPECT_EQ(TakeProbeCalls(), (Lines{"Left draw", "Right draw"}));
}

}  // namespace
