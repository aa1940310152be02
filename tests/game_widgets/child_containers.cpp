// The child-list container's routing and the sliding container's moves,
// commands and queries.

#include "kit_support.h"

#include "game/widgets/ChildrenListWidget.h"
#include "foundation/files_fixture.h"

namespace {

using kittest::Lines;

class ContainerTest : public kittest::KitTest {};

const char* const kTwoProbes =
    "<List name='list'><position x='100' y='50'/><children>"
    "<Probe name='a'><position x='0' y='0' width='20' height='20'/></Probe>"
    "<Probe name='b'><position x='10' y='10' width='20' height='20'/></Probe>"
    "</children></List>";

TEST_F(ContainerTest, EventsReachEveryChildInTheirOrderRelativeToTheContainer)
{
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
    EXPECT_EQ(TakeProbeCalls().size(), 2u);

    list->SendToChild("b", Message("Only"));
    list->SendToChild("nobody", Message("Lost"));
    EXPECT_EQ(TakeProbeCalls(), (Lines{"b message Only"}));
}

TEST_F(ContainerTest, HiddenAndStaticChildrenAreStillCalled)
{
    auto list = Make<ChildrenListWidget>(
        "<List><children><Probe name='h' visible='false' static='true'>"
        "<position x='0' y='0' width='5' height='5'/></Probe></children></List>");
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
    EXPECT_EQ(layer.getWidget("a"), nullptr);
    EXPECT_TRUE(list->GetChildren().empty());
}

TEST_F(ContainerTest, StickMovesAChildByTheLayerOffset)
{
    SetLayerOffsetSource([] { return IPoint(80, 0); });
    auto list = Make<ChildrenListWidget>(
        "<List><children>"
        "<Probe name='l' stick='left'><position x='10' y='5' width='4' height='4'/></Probe>"
        "<Probe name='r' stick='right'><position x='10' y='5' width='4' height='4'/></Probe>"
        "<Probe name='n' stick='top'><position x='10' y='5' width='4' height='4'/></Probe>"
        "</children></List>");
    const auto& children = list->GetListChildren();
    ASSERT_EQ(children.size(), 3u);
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
    EXPECT_EQ(list->GetListChildren()[1]->GetName(), "b");
    EXPECT_EQ(log.Count("Unknown widget type: Gizmo"), 1);
}

}  // namespace
