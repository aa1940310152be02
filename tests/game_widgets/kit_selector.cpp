// The scrollable selector: its messages, queries and clicks as one table of
// cases, overlapping scroll steps in the controller manager, a selector
// destroyed while it scrolls, the one pulse, and its scroll bar read back.

#include "kit_support.h"

#include "foundation/MathUtils.h"
#include "game/widgets/ScrollableSelectorWidget.h"
#include "gui/ControllerManager.h"

namespace {

using Window = ScrollableSelectorWidget::VisibleWindow;

// Builds selectors from layout text, drives them with messages, mouse calls and timed controller
// passes, and compares the resulting state with exact numbers. A message changes the top line and
// current row at once; the scroll it causes is a step in Core::kernel that moves with
// RunControllers and brings an offset back to 0. Core::gui and Core::kernel are shared, so a test
// that loads a second selector clears the first one before it.
std::string Items(int count)
{
    std::string items = "<items>";
    for (int i = 0; i < count; ++i)
        items += "<item>i" + std::to_string(i) + "</item>";
    return items + "</items>";
}

// At (400, 300), 200 wide, lines 20 high, 4 of them: the list area is
// (300, 240, 200, 80) and line i covers y 300 - 20 i .. 318 - 20 i.
std::string Selector(int count)
{
    // No scrollTime is given, so a scroll takes the default 0.2 s; the times in the tests below
    // count on it.
    return "<ScrollableSelectorWidget name=\"sel\" step=\"20\" numOfItems=\"4\">"
           "<position x=\"400\" y=\"300\" width=\"200\"/><font normal=\"default\"/>" +
           Items(count) + "</ScrollableSelectorWidget>";
}

class Selector : public kittest::KitTest {
protected:
    ScrollableSelectorWidget& Load(int count)
    {
        // The leading :: is needed: inside the fixture the plain name Selector means the class,
        // not the function that builds the layout text.
        LoadControls(::Selector(count));
        return Get<ScrollableSelectorWidget>("sel");
    }

    static void RunControllers(float dt)
    {
        // Attaching comes first so that a step posted by the last message gets this dt too: one
        // pass of 0.1 s after ScrollDown has to move the offset from -1 to -0.5.
        Core::kernel.AttachPending();
        Core::kernel.Update(dt);
    }

    static std::string CurrentItem(ScrollableSelectorWidget& s)
    {
        return s.QueryState(Message("CurrentItem")).getData();
    }
    static int CurrentIndex(ScrollableSelectorWidget& s)
    {
        return s.QueryState(Message("CurrentIndex")).getIntegerParam();
    }
};

TEST_F(Selector, MessagesQueriesAndClicks)
{
    // row is the current index minus top, so it leaves 0 to 3 when the view scrolls away from the
    // current item: page down from i0 gives top 3 and row -3.
    struct Case {
        const char* what;
        int items;
        std::function<void(ScrollableSelectorWidget&)> act;
        int top;
        int row;
        std::size_t count;
        std::string current;
    };
    const auto send = [](std::vector<Message> messages) {
        return [messages](ScrollableSelectorWidget& s) {
            for (const Message& m : messages)
                s.AcceptMessage(m);
        };
    };
    // With 10 items and 4 lines, top can reach 10 - 4 = 6. Set scrolls just far enough to show its
    // item: i7 needs top 7 - 3 = 4. Deleting i9 at top 6 leaves 9 items, so top drops to 5 and i8
    // takes row 3. The page keys move by 3, one less than the lines in view, and leave the current
    // item alone.
    const Case cases[] = {
        {"down at the end does nothing", 10, send({Message("Set", "i9"), Message("ScrollDown")}), 6, 3, 10, "i9"},
        {"up at the start does nothing", 10, send({Message("ScrollUp")}), 0, 0, 10, "i0"},
        {"set an item that fits", 10, send({Message("Set", "i2")}), 0, 2, 10, "i2"},
        {"set an item further down", 10, send({Message("Set", "i7")}), 4, 3, 10, "i7"},
        {"set an unknown text", 10, send({Message("Set", "i7"), Message("Set", "zz")}), 4, 3, 10, "i7"},
        {"down keeps the current item", 10, send({Message("Set", "i2"), Message("ScrollDown")}), 1, 1, 10, "i2"},
        {"up keeps the current item", 10, send({Message("Set", "i7"), Message("ScrollUp")}), 3, 4, 10, "i7"},
        {"deleting the last selects the new last", 10, send({Message("Set", "i9"), Message("Delete", "i9")}), 5,
         3, 9, "i8"},
        {"deleting selects the next", 10, send({Message("Set", "i2"), Message("DeleteFromIndex", 2)}), 0, 2, 9,
         "i3"},
        {"delete of an unknown text", 10, send({Message("Delete", "zz")}), 0, 0, 10, "i0"},
        {"delete outside the list", 10, send({Message("DeleteFromIndex", 10), Message("DeleteFromIndex", -1)}), 0,
         0, 10, "i0"},
        {"add keeps the current place", 3, send({Message("Set", "i1"), Message("Add", "new")}), 0, 1, 4, "i1"},
        {"clear", 10, send({Message("Set", "i7"), Message("Clear")}), 0, 0, 0, ""},
        {"down arrow", 10, send({Message("KeyPress", "-40")}), 1, -1, 10, "i0"},
        {"up arrow", 10, send({Message("Set", "i7"), Message("KeyPress", "-38")}), 3, 4, 10, "i7"},
        {"page down", 10, send({Message("KeyPress", "-34")}), 3, -3, 10, "i0"},
        {"page up", 10, send({Message("Set", "i9"), Message("KeyPress", "-33")}), 3, 6, 10, "i9"},
        {"other keys and no number", 10, send({Message("KeyPress", "-37"), Message("KeyPress", "x")}), 0, 0, 10,
         "i0"},
        {"wheel down, then up", 10,
         [](ScrollableSelectorWidget& s) {
             // The sign of the delta counts, not its size: -120 and -1 go one line down each and
             // 120 goes one up, which leaves top at 0 + 1 + 1 - 1 = 1.
             s.MouseWheel(-120);
             s.MouseWheel(-1);
             s.MouseWheel(120);
         },
         1, -1, 10, "i0"},
        {"a click picks the line", 10, [](ScrollableSelectorWidget& s) { EXPECT_TRUE(s.MouseDown({310, 285})); }, 0,
         1, 10, "i1"},
        {"a click on a line's last row misses", 10,
         [](ScrollableSelectorWidget& s) { EXPECT_FALSE(s.MouseDown({310, 299})); }, 0, 0, 10, "i0"},
        {"a click below the last item", 2,
         [](ScrollableSelectorWidget& s) {
             s.AcceptMessage(Message("Set", "i1"));
             EXPECT_FALSE(s.MouseDown({310, 265}));
         },
         0, 1, 2, "i1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Core::gui.Clear();
        // No controller pass runs in this test, so steps posted by the last case are still waiting
        // here and would be carried into the next.
        Core::kernel.Clear();
        ScrollableSelectorWidget& s = Load(c.items);
        c.act(s);
        EXPECT_EQ(s.GetTop(), c.top);
        EXPECT_EQ(s.GetCurrentRow(), c.row);
        EXPECT_EQ(s.GetItems().size(), c.count);
        EXPECT_EQ(CurrentItem(s), c.current);
        EXPECT_EQ(s.QueryState(Message("CurrentItem")).getPublisher(), "sel");
        EXPECT_EQ(CurrentIndex(s), c.count == 0 ? -1 : c.top + c.row);
        EXPECT_EQ(s.QueryState(Message("Other")).getPublisher(), "");
    }
}

TEST_F(Selector, DoubleClickSelectsThenPosts)
{
    ScrollableSelectorWidget& s = Load(10);
    TakeMessages();
    s.MouseDoubleClick({310, 265});
    EXPECT_EQ(CurrentItem(s), "i2");
    EXPECT_EQ(TakeMessages(), stocktest::Lines{"sel DoubleClick"});
    s.MouseDoubleClick({310, 100});
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(Selector, OverlappingScrollStepsAddUpAndEndAtZero)
{
    ScrollableSelectorWidget& s = Load(10);
    s.AcceptMessage(Message("ScrollDown"));
    EXPECT_FLOAT_EQ(s.GetScrollOffset(), -1.0f);
    EXPECT_EQ(s.GetRunningScrolls(), 1);
    RunControllers(0.1f);
    EXPECT_NEAR(s.GetScrollOffset(), -0.5f, 1e-5f);
    s.AcceptMessage(Message("ScrollDown"));
    EXPECT_NEAR(s.GetScrollOffset(), -1.5f, 1e-5f);
    EXPECT_EQ(s.GetRunningScrolls(), 2);
    RunControllers(0.1f);  // the first step's last share
    EXPECT_NEAR(s.GetScrollOffset(), -0.5f, 1e-5f);
    RunControllers(0.1f);  // the first is gone, the second's last share
    // A step that has used its whole time stays counted until the next pass: the first used its up
    // in the pass before and leaves in this one, the second leaves in the next.
    EXPECT_EQ(s.GetRunningScrolls(), 1);
    EXPECT_NEAR(s.GetScrollOffset(), 0.0f, 1e-5f);
    RunControllers(0.1f);
    EXPECT_EQ(s.GetRunningScrolls(), 0);
    EXPECT_EQ(s.GetScrollOffset(), 0.0f) << "exactly 0 once the last step ends";
    EXPECT_EQ(s.GetTop(), 2);

    // A step of no duration ends at once.
    Core::gui.Clear();
    LoadControls("<ScrollableSelectorWidget name=\"quick\" step=\"20\" numOfItems=\"2\" scrollTime=\"0\">" + Items(5) +
                 "</ScrollableSelectorWidget>");
    auto& quick = Get<ScrollableSelectorWidget>("quick");
    quick.AcceptMessage(Message("ScrollDown"));
    RunControllers(0.1f);
    RunControllers(0.1f);
    EXPECT_EQ(quick.GetRunningScrolls(), 0);
    EXPECT_EQ(quick.GetScrollOffset(), 0.0f);
}

TEST_F(Selector, VisibleWindowFollowsTheScroll)
{
    ScrollableSelectorWidget& s = Load(10);
    // The cases run in order on one selector, each starting from the scroll state the last one
    // left. The window follows top plus offset: after ScrollDown that is 1 - 1 = 0, and half way 1
    // - 0.5 = 0.5, so first is 0 and the shift is half the step, 10 pixels. A fifth line is listed
    // while a step runs, since two lines can then be partly in view.
    struct Case {
        const char* what;
        std::function<void()> act;
        Window want;
    } cases[] = {
        {"idle", [] {}, {0, 0, 4}},
        {"down, at its start: the old view", [&] { s.AcceptMessage(Message("ScrollDown")); }, {0, 0, 5}},
        {"down, half way", [] { RunControllers(0.1f); }, {0, 10, 5}},
        {"down, done",
         [] {
             RunControllers(0.2f);
             RunControllers(0.2f);
         },
         {1, 0, 4}},
        {"up, at its start: the old view", [&] { s.AcceptMessage(Message("ScrollUp")); }, {1, 0, 5}},
        {"up, half way", [] { RunControllers(0.1f); }, {0, 10, 5}},
        {"two downs overlapping",
         [&] {
             RunControllers(0.2f);
             RunControllers(0.2f);
             s.AcceptMessage(Message("ScrollDown"));
             s.AcceptMessage(Message("ScrollDown"));
             // Top is 2 and the two offsets began at -2 together; after half their time -1 is
             // left, so the window starts at 2 - 1 = 1 with no shift.
             RunControllers(0.1f);
         },
         {1, 0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        const Window w = s.GetVisibleWindow();
        EXPECT_EQ(w.first, c.want.first);
        EXPECT_EQ(w.shift, c.want.shift);
        EXPECT_EQ(w.lines, c.want.lines);
    }
    s.DrawTree();
}

TEST_F(Selector, DestroyedWhileItScrolls)
{
    ScrollableSelectorWidget& s = Load(10);
    s.AcceptMessage(Message("ScrollDown"));
    RunControllers(0.05f);
    // This second step is not attached yet when the widget goes, while the first is already
    // running, so both states are covered.
    s.AcceptMessage(Message("ScrollDown"));
    Core::gui.Clear();  // the widget goes; its steps must not touch it
    RunControllers(0.05f);
    RunControllers(0.05f);
    EXPECT_EQ(Core::kernel.GetActiveCount(), 0u);
}

TEST_F(Selector, OnePulseForTheProgram)
{
    ScrollableSelectorWidget& s = Load(10);
    s.AcceptMessage(Message("Set", "i1"));
    EXPECT_TRUE(ActiveSelectorItemController::WasStarted());
    EXPECT_FALSE(ActiveSelectorItemController::StartOnce());
    RunControllers(0.0f);
    Core::kernel.KillController("ActiveSelectorItemController");
    RunControllers(0.0f);
    // i1 and i2 both fit in the view, so no scroll step is posted that would make HasPending true
    // by itself.
    s.AcceptMessage(Message("Set", "i2"));
    EXPECT_FALSE(Core::kernel.HasPending()) << "a killed pulse is not started again";

    ActiveSelectorItemController pulse;
    // The phase begins at 0.1, so 0.25 gives 0.35. The next update reaches 1.05, and the phase
    // then restarts at 0.33 instead of carrying 0.05 over, with the two ends of the range swapped.
    pulse.Update(0.25f);  // phase 0.35, rising
    EXPECT_EQ(pulse.GetValue(), math::LerpInt(0, 255, math::ease(0.35f, 0.3f, 0.3f)));
    pulse.Update(0.7f);  // past 1: falling from 0.33
    EXPECT_EQ(pulse.GetValue(), math::LerpInt(255, 0, math::ease(0.33f, 0.3f, 0.3f)));
    EXPECT_FALSE(pulse.IsFinished());
}

TEST_F(Selector, ScrollBarThumb)
{
    // The track is 78 high, the list area's 80 less one pixel at either end. The ratio is lines by
    // items, held to 1, and no items also give 1. For 10 items 0.4 x 78 = 31.2 becomes 31, and at
    // top 0 the thumb begins at 241 + 78 - 31 = 288.
    struct Case {
        int items;
        float ratio;
        IRect thumb;
    } cases[] = {
        {0, 1.0f, {494, 241, 5, 78}},
        {3, 1.0f, {494, 241, 5, 78}},
        {4, 1.0f, {494, 241, 5, 78}},
        {10, 0.4f, {494, 288, 5, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        Core::gui.Clear();
        ScrollableSelectorWidget& s = Load(c.items);
        EXPECT_FLOAT_EQ(s.GetThumbRatio(), c.ratio);
        EXPECT_EQ(s.GetThumb(), c.thumb);
    }
    ScrollableSelectorWidget& s = Load(10);
    s.AcceptMessage(Message("Set", "i9"));
    // At top 6 the thumb rests on y 241, the low end of the track, since y grows upward here.
    EXPECT_EQ(s.GetThumb(), IRect(494, 241, 5, 31)) << "at the end the thumb is at the top";

    Core::gui.Clear();
    LoadControls("<ScrollableSelectorWidget name=\"flat\" numOfItems=\"4\">" + Items(3) + "</ScrollableSelectorWidget>");
    EXPECT_FLOAT_EQ(Get<ScrollableSelectorWidget>("flat").GetThumbRatio(), 1.0f) << "a step of 0";
}

TEST_F(Selector, GreyThumbOverTheWholeTrackWhenAllFit)
{
    Render::device->EnableAlphaBlending(true);
    Load(3).DrawTree();
    ExpectColor(Pixel(496, 280), 76, 76, 76);
    ExpectColor(Pixel(494, 280), 51, 51, 51);   // outline
    ExpectColor(Pixel(496, 241), 51, 51, 51);   // its lower end
    ExpectColor(Pixel(496, 318), 51, 51, 51);   // its upper end
    ExpectColor(Pixel(299, 260), 0, 191, 0);    // the list's outline
    ExpectColor(Pixel(400, 250), 0, 0, 0);      // no item on the last line

    Core::gui.Clear();
    Load(10).DrawTree();
    ExpectColor(Pixel(496, 300), 0, 191, 0);  // green once the list overflows
}

}  // namespace

namespace {

TEST_F(Selector, OutOfRangeLayoutValuesStayUsable)
{
    LoadControls("<ScrollableSelectorWidget name=\"wild\" step=\"2000000000\" numOfItems=\"2000000000\" "
                 "scrollTime=\"nan\">" + Items(6) + "</ScrollableSelectorWidget>");
    auto& wild = Get<ScrollableSelectorWidget>("wild");
    EXPECT_EQ(wild.GetRows(), 4096);
    EXPECT_EQ(wild.GetStep(), GUI::Widget::kLayoutLimit);
    EXPECT_FALSE(wild.MouseDown({0, -20000}));
    wild.AcceptMessage(Message("KeyPress", "-34"));  // ends at once: every item is in view
    EXPECT_EQ(wild.GetTop(), 0);

    Core::gui.Clear();
    LoadControls("<ScrollableSelectorWidget name=\"slow\" step=\"20\" numOfItems=\"2\" scrollTime=\"nan\">" +
                 Items(6) + "</ScrollableSelectorWidget>");
    auto& slow = Get<ScrollableSelectorWidget>("slow");
    slow.AcceptMessage(Message("ScrollDown"));
    // Four passes leave room to spare: the step uses up its 0.2 s in the second and leaves the
    // count in the third.
    for (int i = 0; i < 4; ++i)
        RunControllers(0.1f);
    EXPECT_EQ(slow.GetRunningScrolls(), 0) << "a time that is no number scrolls in the default 0.2 s";
}

}  // namespace
