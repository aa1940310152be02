/*
 * Exercises widget trees: layout read from XML, routing of presses, moves, releases and wheel
 * turns between parents and children, hit testing, dragging, and destruction in the middle of use.
 * Most tests build Probe widgets, call a dispatcher or handler and compare the lines left in the
 * shared event log, in order, with the expected ones. Events().Take() also empties that log, so it
 * serves both to check results and to drop what preparation wrote. The tree links widgets by raw
 * pointer while the test owns them, so the order of destruction matters in the last tests.
 */
#include "widget_support.h"

#include <tinyxml.h>

#include <functional>

#include "gui/WidgetCursor.h"
#include "render/Texture.h"

using guitest::Events;
using guitest::Probe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Resets the global state the tests lean on, the device size and the event log, so that no result
// depends on the test that ran before.
class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The limits expected in the drag cases follow from this size.
        Render::device->SetScreenSize(800, 600);
        Events().Take();
    }
    // The cursor belongs to the Widget class as a whole, while a test's cursor lives on its stack.
    // Left set, it would be a dangling pointer for the next test.
    void TearDown() override { GUI::Widget::SetCursor(nullptr); }

    // Uses the rectangle constructor, which logs no "made" line, so building a tree leaves the
    // event log empty.
    static std::unique_ptr<Probe> Make(const std::string& name, int x, int y, int w, int h)
    {
        return std::make_unique<Probe>(name, IRect(x, y, w, h));
    }
};

// Returns a clone of the root, owned by the caller on its own; the document keeps and frees its
// own copy.
std::unique_ptr<TiXmlElement> Parse(const std::string& xml, TiXmlDocument& document)
{
    document.Parse(xml.c_str());
    EXPECT_FALSE(document.Error()) << xml;
    return std::unique_ptr<TiXmlElement>(document.RootElement()->Clone()->ToElement());
}

// One element and what a widget must read from it. The x and y of rect are also the expected
// position.
struct LayoutCase {
    const char* xml;
    bool freeze, isStatic, visible;
    IRect rect;
};

class WidgetLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(WidgetLayout, ReadsFlagsOnlyWhenPresentAndThePositionElements)
{
    const LayoutCase& c = GetParam();
    TiXmlDocument document;
    const auto element = Parse(c.xml, document);
    Probe widget("w", element.get());
    EXPECT_EQ(widget.Frozen(), c.freeze);
    EXPECT_EQ(widget.IsStatic(), c.isStatic);
    EXPECT_EQ(widget.isVisible(), c.visible);
    EXPECT_EQ(widget.GetRect(), c.rect);
    EXPECT_EQ(widget.GetPosition(), IPoint(c.rect.x, c.rect.y));
}

// Only "true" and "1" switch a flag on here: "yes" and "TRUE" read as false, so visible='yes'
// hides a widget that would be visible without the attribute. In the last case the third element
// gives a width alone: x and y drop from 9 and 8 to 0, the width becomes 12 and the height stays
// 30.
INSTANTIATE_TEST_SUITE_P(
    Elements, WidgetLayout,
    ::testing::Values(LayoutCase{"<Probe/>", false, false, true, IRect()},
                      LayoutCase{"<Probe freeze='true' static='1' visible='0'/>", true, true, false, IRect()},
                      LayoutCase{"<Probe visible='yes' static='TRUE'/>", false, false, false, IRect()},
                      LayoutCase{"<Probe><position x='5' y='-7' width='40' height='30'/></Probe>", false, false, true,
                                 IRect(5, -7, 40, 30)},
                      // A later "position" with x and y only keeps the size read so far.
                      LayoutCase{"<Probe><position x='1' y='2' width='40' height='30'/><position x='9' y='8'/>"
                                 "<position width='12'/></Probe>",
                                 false, false, true, IRect(0, 0, 12, 30)}));

TEST(WidgetRapidLayout, ReadsTheSameAsTheTinyForm)
{
    std::string xml = "<Probe freeze='1' visible='false'><position x='3' y='4' width='20'/></Probe>";
    rapidxml::xml_document<char> document;
    // RapidXML parses in place: it writes into the text and its nodes point there. The string must
    // therefore be writable and outlive the document.
    document.parse<0>(xml.data());
    GUI::Widget widget("w", document.first_node());
    EXPECT_TRUE(widget.IsFrozen());
    EXPECT_FALSE(widget.isVisible());
    EXPECT_EQ(widget.GetRect(), IRect(3, 4, 20, 0));
}

// Children a and b overlap from 30 to 60 in the parent's system, so the first press, at local (40,
// 40), is over both and shows the order of asking.
TEST_F(WidgetTest, PressGoesToTheLastAddedChildFirstWithTheParentsLocalPoint)
{
    auto parent = Make("parent", 100, 100, 200, 200);
    auto a = Make("a", 10, 10, 50, 50);
    auto b = Make("b", 30, 30, 50, 50);
    parent->AddChild(a.get());
    parent->AddChild(b.get());

    EXPECT_TRUE(parent->DispatchMouseDown(IPoint(140, 140)));
    EXPECT_THAT(Events().Take(), ElementsAre("b took 40,40"));
    EXPECT_TRUE(b->IsPressed());

    // Only a is under the point; b declines first.
    EXPECT_TRUE(parent->DispatchMouseDown(IPoint(115, 115)));
    // Local 15 is inside a, which spans 10 to 60, but short of b, which starts at 30. A probe logs
    // after the base handler has decided, hence "down" or "took".
    EXPECT_THAT(Events().Take(), ElementsAre("b down 15,15", "a took 15,15"));

    // No child takes it: the parent's own handler gets the point in its parent's system.
    EXPECT_TRUE(parent->DispatchMouseDown(IPoint(250, 250)));
    EXPECT_THAT(Events().Take(), ElementsAre("b down 150,150", "a down 150,150", "parent took 250,250"));

    // Outside the parent's 100 to 300 and outside both children, so the press is reported as not
    // taken.
    EXPECT_FALSE(parent->DispatchMouseDown(IPoint(10, 10)));
}

// One dispatcher call and the full log it must produce. The lambdas capture nothing, which lets
// them convert to a plain function pointer.
struct RouteCase {
    const char* name;
    void (*dispatch)(GUI::Widget&);
    std::vector<std::string> expected;
};

class WidgetRoutes : public WidgetTest, public ::testing::WithParamInterface<RouteCase> {};

// The tree: root (10,10) with children a (5,5) and hidden h (0,0), a holding
// a1 (1,1); a1 took the press, root is not under the point.
TEST_P(WidgetRoutes, ReachEveryVisibleWidgetWhateverTookThePress)
{
    auto root = Make("root", 10, 10, 5, 5);
    auto a = Make("a", 5, 5, 50, 50);
    auto hidden = Make("h", 0, 0, 100, 100);
    auto hiddenChild = Make("hc", 0, 0, 100, 100);
    auto a1 = Make("a1", 1, 1, 10, 10);
    root->AddChild(a.get());
    root->AddChild(hidden.get());
    hidden->AddChild(hiddenChild.get());
    a->AddChild(a1.get());
    hidden->setVisible(false);
    // Presses a1 directly, with a point in a's system, so that a widget deep in the tree holds the
    // press. Its log line is then dropped, leaving only what the dispatcher causes.
    ASSERT_TRUE(a1->MouseDown(IPoint(5, 5)));
    Events().Take();

    GetParam().dispatch(*root);
    EXPECT_EQ(Events().Take(), GetParam().expected);
}

// Positions are subtracted on the way down: (100, 100) less root's (10, 10) gives 90,90 for a, and
// less a's (5, 5) gives 85,85 for a1. Children are reached before their parent, and a release is
// followed by a move at the same point on the same widget before the parent hears of it. Neither h
// nor hc may appear.
INSTANTIATE_TEST_SUITE_P(
    Dispatch, WidgetRoutes,
    ::testing::Values(
        RouteCase{"Move", [](GUI::Widget& w) { w.DispatchMouseMove(IPoint(100, 100)); },
                  {"a1 move 85,85", "a move 90,90", "root move 100,100"}},
        RouteCase{"Up", [](GUI::Widget& w) { w.DispatchMouseUp(IPoint(100, 100)); },
                  {"a1 up 85,85", "a1 move 85,85", "a up 90,90", "a move 90,90", "root up 100,100",
                   "root move 100,100"}},
        RouteCase{"DoubleClick", [](GUI::Widget& w) { w.DispatchMouseDoubleClick(IPoint(20, 20)); },
                  {"a1 double 5,5", "a double 10,10", "root double 20,20"}},
        RouteCase{"Wheel", [](GUI::Widget& w) { w.DispatchMouseWheel(-1); },
                  {"a1 wheel -1", "a wheel -1", "root wheel -1"}}),
    [](const ::testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

TEST_F(WidgetTest, HiddenParentDisablesItsSubtreeButStillUpdatesIt)
{
    auto parent = Make("p", 0, 0, 100, 100);
    auto child = Make("c", 0, 0, 100, 100);
    parent->AddChild(child.get());
    // The child's own flag stays on, so its silence below comes from the walk stopping at the
    // hidden parent.
    parent->setVisible(false);
    EXPECT_FALSE(parent->DispatchMouseDown(IPoint(50, 50)));
    parent->DispatchMouseMove(IPoint(50, 50));
    EXPECT_THAT(Events().Take(), IsEmpty());
    // Updates ignore visibility and run parent first, the reverse of the input order.
    parent->UpdateTree(0.1f);
    EXPECT_THAT(Events().Take(), ElementsAre("p update", "c update"));
}

TEST_F(WidgetTest, StaticWidgetTakesNoPressButReportsMouseOver)
{
    auto widget = Make("s", 0, 0, 100, 100);
    widget->SetStatic(true);
    EXPECT_FALSE(widget->MouseDown(IPoint(50, 50)));
    // No press was taken, so the move drags nothing and only changes the mouse-over state; x 160
    // is past the right edge at 100.
    widget->MouseMove(IPoint(60, 60));
    EXPECT_EQ(widget->GetPosition(), IPoint(0, 0));
    EXPECT_TRUE(widget->IsMouseOver());
    widget->MouseMove(IPoint(160, 60));
    EXPECT_FALSE(widget->IsMouseOver());
}

TEST_F(WidgetTest, HitMarginShrinksTheRectangleOnEverySide)
{
    GUI::Widget widget("m", IRect(100, 100, 100, 100));
    EXPECT_TRUE(widget.HitTest(IPoint(100, 100)));
    EXPECT_TRUE(widget.HitTest(IPoint(200, 200)));  // far edges count
    // Leaves 116 to 184 on both axes, limits included: x 110 and y 190 fail, (116, 184) passes.
    widget.SetHitMargin(16);
    EXPECT_FALSE(widget.HitTest(IPoint(110, 150)));
    EXPECT_FALSE(widget.HitTest(IPoint(150, 190)));
    EXPECT_TRUE(widget.HitTest(IPoint(116, 184)));
    EXPECT_TRUE(widget.HitTest(IPoint(120, 150)));
}

TEST_F(WidgetTest, InputMaskDecidesInsideTheRectangle)
{
    // 8 x 8, opaque in its left half only.
    Render::Texture mask;
    mask.width = mask.height = 8;
    mask.biteMask = true;
    mask.image.maskValid = true;
    mask.image.maskWidth = mask.image.maskHeight = 8;
    // One byte per row of eight pixels, lowest bit leftmost: 0x0F makes columns 0 to 3 opaque.
    mask.image.mask.assign(8, 0x0F);

    GUI::Widget widget("masked", IRect(10, 20, 8, 8));
    widget.SetHitMargin(3);  // the mask replaces the margin
    widget.SetInputMask(&mask);
    // Picture column is x - 10: 10 gives column 0, which a margin of 3 would refuse, 13 gives
    // column 3, the last opaque one, and 14 gives column 4, the first transparent one.
    EXPECT_TRUE(widget.HitTest(IPoint(10, 20)));
    EXPECT_TRUE(widget.HitTest(IPoint(13, 27)));
    EXPECT_FALSE(widget.HitTest(IPoint(14, 22)));
    EXPECT_FALSE(widget.HitTest(IPoint(9, 22)));
    EXPECT_FALSE(widget.HitTest(IPoint(18, 28)));  // inside the rectangle, outside the picture
    EXPECT_FALSE(widget.MouseDown(IPoint(15, 24)));
    EXPECT_TRUE(widget.MouseDown(IPoint(11, 24)));
}

struct DragCase {
    const char* name;
    IPoint to;           // mouse after the press at (150, 125)
    IPoint clamped;      // widget position there
    IPoint back;         // the next mouse point
    IPoint afterBack;    // the widget follows from the clamped place
};

class WidgetDrag : public WidgetTest, public ::testing::WithParamInterface<DragCase> {};

// A 100 x 50 widget at (100, 100) on 800 x 600: its centre stays on the target.
TEST_P(WidgetDrag, StopsWithTheCentreOnTheEdgeAndContinuesFromThere)
{
    const DragCase& c = GetParam();
    auto widget = Make("d", 100, 100, 100, 50);
    ASSERT_TRUE(widget->MouseDown(IPoint(150, 125)));
    widget->MouseMove(c.to);
    EXPECT_EQ(widget->GetPosition(), c.clamped);
    widget->MouseMove(c.back);
    EXPECT_EQ(widget->GetPosition(), c.afterBack);
    EXPECT_EQ(widget->GetRect(), IRect(c.afterBack, 100, 50));
    // The release ends the drag, so the far move after it must leave the position alone.
    widget->MouseUp(c.back);
    widget->MouseMove(IPoint(400, 300));
    EXPECT_EQ(widget->GetPosition(), c.afterBack);
}

// In "Right" the press grabs the widget 50 from its left edge, so x 1000 asks for 950; the centre
// may not pass 800, which stops the position at 750. The next point is 10 to the left and gives
// 740 at once: movement counts from the last mouse point, not from the original grab. "Top" is the
// large y, 600 - 25 = 575.
INSTANTIATE_TEST_SUITE_P(
    Edges, WidgetDrag,
    ::testing::Values(DragCase{"Right", {1000, 125}, {750, 100}, {990, 125}, {740, 100}},
                      DragCase{"Top", {150, 900}, {100, 575}, {150, 880}, {100, 555}},
                      DragCase{"Left", {-500, 125}, {-50, 100}, {-490, 125}, {-40, 100}},
                      DragCase{"Bottom", {150, -500}, {100, -25}, {150, -480}, {100, -5}},
                      DragCase{"Inside", {200, 175}, {150, 150}, {190, 165}, {140, 140}}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST_F(WidgetTest, FrozenWidgetIsNotDragged)
{
    TiXmlDocument document;
    const auto element = Parse("<Probe freeze='true'><position x='0' y='0' width='50' height='50'/></Probe>", document);
    Probe widget("f", element.get());
    // A frozen widget still takes the press, unlike a static one; only the dragging is off.
    ASSERT_TRUE(widget.MouseDown(IPoint(10, 10)));
    widget.MouseMove(IPoint(30, 30));
    EXPECT_EQ(widget.GetPosition(), IPoint(0, 0));
    EXPECT_TRUE(widget.IsMouseOver());
}

class RecordingCursor : public GUI::WidgetCursor {
public:
    void SetNormal() override { calls.push_back("normal"); }
    void SetActive() override { calls.push_back("active"); }
    void SetPressed() override { calls.push_back("pressed"); }
    std::vector<std::string> calls;
};

// The first move is outside and calls nothing, the second enters and gives "active", the press
// gives "pressed". Once the widget is static, a move over it calls nothing more.
TEST_F(WidgetTest, CursorShowsPressedOnAPressAndActiveOverAWidgetThatTakesPresses)
{
    RecordingCursor cursor;
    GUI::Widget::SetCursor(&cursor);
    GUI::Widget widget("c", IRect(0, 0, 50, 50));
    widget.MouseMove(IPoint(100, 100));
    widget.MouseMove(IPoint(10, 10));
    widget.MouseDown(IPoint(10, 10));
    widget.SetStatic(true);
    widget.MouseMove(IPoint(20, 20));
    EXPECT_THAT(cursor.calls, ElementsAre("active", "pressed"));
}

TEST_F(WidgetTest, NoCursorNoEffectsNothingHappens)
{
    GUI::Widget widget("n", IRect(0, 0, 50, 50));
    EXPECT_TRUE(widget.MouseDown(IPoint(1, 1)));
    // AddEffect can return null, so its result needs a check before use.
    EXPECT_EQ(widget.AddEffect("Sparks"), nullptr);
}

TEST_F(WidgetTest, TreeOffsetsChildrenAndReset)
{
    auto a = Make("a", 10, 20, 5, 5);
    auto b = Make("b", 1, 2, 5, 5);
    auto c = Make("c", 100, 200, 5, 5);
    a->AddChild(b.get());
    b->AddChild(c.get());
    // The sum of a's (10, 20) and b's (1, 2); c's own position is not part of it.
    EXPECT_EQ(c->GetAncestorsOffset(), IPoint(11, 22));
    EXPECT_EQ(a->GetAncestorsOffset(), IPoint(0, 0));
    EXPECT_EQ(a->getChild("b"), b.get());
    // The lookup covers direct children only, and c is a grandchild.
    EXPECT_EQ(a->getChild("c"), nullptr);
    EXPECT_EQ(c->GetParent(), b.get());

    c->setPosition(IPoint(7, 8));
    EXPECT_EQ(c->GetRect(), IRect(7, 8, 5, 5));
    // Goes back to the position given at construction, undoing setPosition.
    c->ResetPosition();
    EXPECT_EQ(c->GetRect(), IRect(100, 200, 5, 5));
}

}  // namespace

namespace {

// Runs an action of the test's when a press reaches it, and declines the press.
class PressAction : public GUI::Widget {
public:
    PressAction(const std::string& name, const IRect& rect, std::function<void()> action)
        : Widget(name, rect), action_(std::move(action))
    {
    }
    bool MouseDown(const IPoint&) override
    {
        action_();
        // Declining makes the walk go on to the next sibling, which the action may just have
        // destroyed.
        return false;
    }

private:
    std::function<void()> action_;
};

TEST_F(WidgetTest, AChildDestroyedByItsOwnerLeavesTheTree)
{
    auto parent = Make("parent", 0, 0, 200, 200);
    auto kept = Make("kept", 0, 0, 50, 50);
    auto gone = Make("gone", 0, 0, 50, 50);
    parent->AddChild(kept.get());
    parent->AddChild(gone.get());
    // Destruction alone removes the widget from its parent's list; nothing is called on the
    // parent.
    gone.reset();
    EXPECT_THAT(parent->GetChildren(), ElementsAre(kept.get()));
    parent->DispatchMouseMove(IPoint(10, 10));
    EXPECT_THAT(Events().Take(), ElementsAre("kept move 10,10", "parent move 10,10"));

    // A parent destroyed first leaves no child pointing at it.
    parent.reset();
    EXPECT_EQ(kept->GetParent(), nullptr);
    EXPECT_EQ(kept->GetAncestorsOffset(), IPoint(0, 0));
}

TEST_F(WidgetTest, APressHandlerDestroyingSiblingsEndsTheWalkSafely)
{
    auto parent = Make("parent", 0, 0, 200, 200);
    auto a = Make("a", 0, 0, 50, 50);
    auto b = Make("b", 0, 0, 50, 50);
    PressAction last("last", IRect(0, 0, 50, 50), [&] {
        a.reset();
        b.reset();
    });
    parent->AddChild(a.get());
    parent->AddChild(b.get());
    // Added last and therefore asked first, while a and b still wait for their turn. After they
    // are gone the walk may touch neither, and the press falls to the parent.
    parent->AddChild(&last);

    EXPECT_TRUE(parent->DispatchMouseDown(IPoint(10, 10)));
    EXPECT_THAT(Events().Take(), ElementsAre("parent took 10,10"));
}

}  // namespace
