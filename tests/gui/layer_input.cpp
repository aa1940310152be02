/*
 * Drives a layer built in code with presses, moves, wheel steps and updates, and checks in which
 * order and at which coordinates its probe widgets report them to Events(). Further tests cover
 * focus, removal, centring and the mapping of screen points. The fixture's layer owns the widgets
 * a, c and b, registered in that order with c as a child of a, and the expected sequences follow
 * from that order. Take empties the event list, so each expectation sees what happened since the
 * last one.
 */
#include "widget_support.h"

using guitest::Events;
using guitest::Probe;
using ::testing::ElementsAre;

namespace {

class LayerInput : public guitest::LayerFileTest {
protected:
    // Top-level a (5,5) and b (50,0), each 100 x 100; a holds a child c (10,10) 20 x 20.
    void SetUp() override
    {
        LayerFileTest::SetUp();
        a = Add("a", IRect(5, 5, 100, 100));
        c = Add("c", IRect(10, 10, 20, 20));
        a->AddChild(c);
        // Registered last, so b is asked first where the trees overlap, from x 50 to 105 and y 5
        // to 100.
        b = Add("b", IRect(50, 0, 100, 100));
    }

    GUI::Widget* Add(const std::string& name, const IRect& rect)
    {
        return layer.AddWidget(std::make_unique<Probe>(name, rect));
    }

    // Owns the widgets that Add makes; the pointers below do not, and must not be used once their
    // widget has been removed. The layer has no name and is not registered with Core::gui.
    Layer layer;
    GUI::Widget* a = nullptr;
    GUI::Widget* b = nullptr;
    GUI::Widget* c = nullptr;
};

TEST_F(LayerInput, PressGoesToTheLastRegisteredTopLevelWidgetFirstAndSetsTheFocus)
{
    EXPECT_TRUE(layer.MouseDown(IPoint(60, 60)));
    EXPECT_THAT(Events().Take(), ElementsAre("b took 60,60"));
    EXPECT_EQ(layer.GetFocus(), b);

    // The point misses b, which starts at x 50, but b is still asked first. The child c is asked
    // before its parent, in the parent's coordinates: 20 - 5 gives 15,15. As c takes the press, a
    // gets no event, though the focus goes to it.
    EXPECT_TRUE(layer.MouseDown(IPoint(20, 20)));
    EXPECT_THAT(Events().Take(), ElementsAre("b down 20,20", "c took 15,15"));
    EXPECT_EQ(layer.GetFocus(), a);  // the top-level widget of the tree

    // A press that no widget takes leaves the focus where it was.
    EXPECT_FALSE(layer.MouseDown(IPoint(500, 500)));
    EXPECT_EQ(layer.GetFocus(), a);
}

TEST_F(LayerInput, OrderOfTheOtherEventsOverTheTopLevelTrees)
{
    layer.position = math::Vector3(5, 0, 0);
    // The layer's x of 5 comes off first, so 205,5 becomes 200,5, and c gets 195,0 after the 5,5
    // of its parent. The point lies outside all three rectangles, and they are told all the same.
    layer.MouseMove(IPoint(205, 5));
    EXPECT_THAT(Events().Take(), ElementsAre("b move 200,5", "c move 195,0", "a move 200,5"));
    layer.MouseUp(IPoint(205, 5));
    EXPECT_THAT(Events().Take(), ElementsAre("b up 200,5", "b move 200,5", "c up 195,0", "c move 195,0",
                                             "a up 200,5", "a move 200,5"));
    // Double clicks start at the first tree, where moves and releases start at the last; in both a
    // child comes before its parent. Update also starts at the first tree but takes the parent
    // first.
    layer.MouseDoubleClick(IPoint(205, 5));
    EXPECT_THAT(Events().Take(), ElementsAre("c double 195,0", "a double 200,5", "b double 200,5"));
    layer.MouseWheel(1);
    EXPECT_THAT(Events().Take(), ElementsAre("b wheel 1", "c wheel 1", "a wheel 1"));
    layer.Update(0.5f);
    EXPECT_THAT(Events().Take(), ElementsAre("a update", "c update", "b update"));
}

// Adds a widget to its layer whenever a wheel step reaches it.
class WheelAdder : public Probe {
public:
    WheelAdder(const std::string& name, Layer& layer) : Probe(name, IRect(0, 0, 10, 10)), layer_(layer) {}
    void MouseWheel(int delta) override
    {
        Probe::MouseWheel(delta);
        // Makes the layer's widget list grow while the layer is still in the walk that led here;
        // iterators into that list might not survive it.
        layer_.AddWidget(std::make_unique<Probe>("added", IRect(0, 0, 1, 1)));
    }

private:
    Layer& layer_;
};

TEST_F(LayerInput, WidgetsAddedDuringAWalkLeaveItsOrderAlone)
{
    layer.AddWidget(std::make_unique<WheelAdder>("adder", layer));
    layer.MouseWheel(1);
    // The adder is registered last and so comes first, yet the widget it adds gets no wheel step
    // in the walk under way.
    EXPECT_THAT(Events().Take(), ElementsAre("adder wheel 1", "b wheel 1", "c wheel 1", "a wheel 1"));
}

TEST_F(LayerInput, ToLayerPointUndoesRotationAndTranslationButNotScale)
{
    const math::Vector3 centre = layer.centre;
    layer.position = math::Vector3(7, 3, 0);
    layer.angle = 90.0f;
    layer.scale = 2.0f;
    // Turning back by 90 degrees takes the offset (10, 0) from the centre to (0, -10), and the
    // position (7, 3) is then subtracted. If the scale of 2 were undone as well, the 10 would have
    // become 5.
    const IPoint got = layer.ToLayerPoint(IPoint(int(centre.x) + 10, int(centre.y)));
    EXPECT_EQ(got, IPoint(int(centre.x) - 7, int(centre.y) - 10 - 3));
    layer.angle = 0.0f;
    EXPECT_EQ(layer.ToLayerPoint(IPoint(10, 10)), IPoint(3, 7));
}

TEST_F(LayerInput, RemoveWidgetDetachesDestroysItsSubtreeAndClearsTheFocus)
{
    GUI::Widget* twin = Add("c", IRect(0, 0, 1, 1));  // same name, not indexed
    Probe outsider("o", IRect(0, 0, 1, 1));           // attached by code, not owned
    c->AddChild(&outsider);
    ASSERT_TRUE(layer.MouseDown(IPoint(20, 20)));
    ASSERT_EQ(layer.GetFocus(), a);

    // The twin shares its name with c but was registered later, so its removal must leave the name
    // pointing at c.
    layer.RemoveWidget(twin);
    EXPECT_EQ(layer.getWidget("c"), c);

    // Takes c along as part of the subtree. The outsider lives on the stack, so the layer may only
    // detach it, and the focus on a has to be cleared or it would point at a destroyed widget.
    layer.RemoveWidgetByName("a");
    EXPECT_EQ(layer.GetFocus(), nullptr);
    EXPECT_EQ(layer.getWidget("a"), nullptr);
    EXPECT_EQ(layer.getWidget("c"), nullptr);
    EXPECT_EQ(outsider.GetParent(), nullptr);
    ASSERT_EQ(layer.GetWidgets().size(), 1u);
    EXPECT_EQ(layer.GetWidgets()[0].get(), b);

    layer.RemoveWidgetByName("a");
    EXPECT_EQ(LogCount("no widget a to remove"), 1);
}

TEST_F(LayerInput, RemovingAChildTakesItOutOfItsParent)
{
    layer.RemoveWidget(c);
    // The parent must not keep a pointer to the removed child; a and b are the two widgets left.
    EXPECT_TRUE(a->GetChildren().empty());
    EXPECT_EQ(layer.GetWidgets().size(), 2u);
}

TEST_F(LayerInput, ALayerGoesWhateverOrderItsTreesWereMadeIn)
{
    auto own = std::make_unique<Layer>();
    GUI::Widget* early = own->AddWidget(std::make_unique<Probe>("early", IRect(0, 0, 5, 5)));
    GUI::Widget* late = own->AddWidget(std::make_unique<Probe>("late", IRect(0, 0, 50, 50)));
    Probe outsider("outsider", IRect(0, 0, 5, 5));
    // The child was registered before its parent, so destruction in either direction of the list
    // has to cope with a link to a widget that may already be gone.
    late->AddChild(early);
    late->AddChild(&outsider);
    own.reset();
    EXPECT_EQ(outsider.GetParent(), nullptr);
}

TEST_F(LayerInput, CentreOnAWidgetAndResetPositions)
{
    c->setPosition(IPoint(20, 30));
    layer.SetCenterOnWidget("c");
    // Middle of c in its parent is (20 + 10, 30 + 10), and the parent's (5, 5) makes it (35, 45).
    EXPECT_EQ(layer.centre, math::Vector3(35, 45, 0));
    layer.SetCenterOnWidget("none");
    EXPECT_EQ(layer.centre, math::Vector3(35, 45, 0));
    EXPECT_EQ(LogCount("no widget none to centre on"), 1);
    layer.ResetWidgetPositions();
    // Back to the place from the rectangle it was made with, not to the one set above.
    EXPECT_EQ(c->GetPosition(), IPoint(10, 10));
}

TEST_F(LayerInput, SetFocusFindsTheLayerByName)
{
    WriteFile("layers.xml", "<root><Layer name='Main'><Controls><Probe name='w'/><Probe name='v'/></Controls>"
                            "</Layer></root>");
    Core::gui.LoadLayers("layers.xml");
    Layer* main = Core::gui.getLayer("Main");
    ASSERT_NE(main, nullptr);
    main->getWidget("v")->SetFocus();
    EXPECT_EQ(main->GetFocus(), main->getWidget("v"));

    a->SetFocus();  // in a layer the registry does not know
    EXPECT_EQ(layer.GetFocus(), nullptr);
    // The lookup goes by the layer's name, which is empty here, hence the two spaces in the
    // message.
    EXPECT_EQ(LogCount("Слой  не найден!"), 1);
}

}  // namespace

namespace {

using WidgetText = guitest::LayerFileTest;

TEST_F(WidgetText, SetTextLooksTheIdUpWithoutItsHash)
{
    GUI::Widget widget("t");
    widget.SetText("#NoSuchGreeting");
    EXPECT_EQ(LogCount("Not found text: NoSuchGreeting"), 1);
    // The message itself must carry the id without the hash too.
    EXPECT_EQ(LogCount("#NoSuchGreeting"), 0);
}

}  // namespace
