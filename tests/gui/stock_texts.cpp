// The label, the edit box and the list driven through their messages and input.

#include "stock_support.h"

#include "foundation/LanguageSettings.h"
#include "gui/SmoothButton.h"
#include "gui/StaticText.h"

namespace {

using stocktest::Lines;

// Loads small layers from strings and drives the widgets through the same messages and clicks they
// get in the program. Time moves only when a test calls Update, so steps and blinks can be checked
// part of the way through.
class TextWidgets : public stocktest::StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        // ASCII, plus e acute and Cyrillic a.
        testsupport::LoadTestFont("box", 20, 10, 5, {0xE9, 0x430});
    }
    void TearDown() override
    {
        // The code page is a global setting and one test below changes it. Without this reset,
        // later tests would decode typed codes above 127 differently.
        Core::LanguageSettings::SetCodePage(0);
        StockTest::TearDown();
    }

    // The limit is a string because it is pasted into the XML attribute. The returned reference
    // lasts until the layers are cleared.
    GUI::EditBox& LoadBox(const std::string& limit = "3")
    {
        LoadControls("<EditBox name=\"e\" limit=\"" + limit + "\"><font name=\"box\"/></EditBox>");
        return Get<GUI::EditBox>("e");
    }

    // Sends each code as decimal text, so 'a' arrives as KeyPress with "97". Taking int and not
    // char lets a test send negative codes and codes above 127.
    static void Type(GUI::EditBox& box, std::initializer_list<int> codes)
    {
        for (int code : codes)
            box.AcceptMessage(Message("KeyPress", IntToString(code)));
    }

    // Items "i0" .. "i<n-1>", three shown at (400, 300), 100 wide, a row of 20, with scroll buttons.
    GUI::TextList& LoadList(int n)
    {
        std::string items;
        for (int i = 0; i < n; ++i)
            items += "<item>i" + IntToString(i) + "</item>";
        // An empty element closes the list in the file, so LoadList(5) writes six elements and the
        // widget must still end up with five items.
        items += "<item/>";
        LoadControls("<Button name=\"up\"><rectangle x=\"0\" y=\"0\" width=\"10\" height=\"10\"/></Button>"
                     "<Button name=\"down\"><rectangle x=\"20\" y=\"0\" width=\"10\" height=\"10\"/></Button>"
                     "<ListBox name=\"l\" width=\"100\" step=\"20\" numOfItems=\"3\"><position x=\"400\" y=\"300\"/>"
                     "<items>" + items + "</items><font normal=\"default\" active=\"tall\"/>"
                     "<buttonScrollUp>up</buttonScrollUp><buttonScrollDown>down</buttonScrollDown></ListBox>");
        return Get<GUI::TextList>("l");
    }

    // Controllers made since the last frame wait in a pending list, so they are attached before
    // time moves. With 0 frames they are attached and not advanced.
    static void RunControllers(int frames)
    {
        Core::kernel.AttachPending();
        for (int i = 0; i < frames; ++i)
            Core::kernel.Update(0.1f);
    }
};

TEST_F(TextWidgets, EditBoxTakesTypedBytesUpToItsLimit)
{
    GUI::EditBox& box = LoadBox();
    // Of what is left, 'a', ' ' and 'b' fill the limit of 3, and 'c' and 'd' are dropped. A space
    // is accepted once something stands before it.
    Type(box, {' ', -65, '!', 'a', ' ', 'b', 'c', 'd'});  // leading space, negative and unknown codes refused
    EXPECT_EQ(box.GetContent(), "a b");
    // The two backspaces take off "b" and the space, then 0xE9 adds two bytes to "a".
    Type(box, {8, 8, 0xE9});  // CP1252 e acute, two bytes in UTF-8
    EXPECT_EQ(box.GetContent(), "a\xC3\xA9");
    // One backspace removes the whole letter, both bytes of it; cutting a single byte would leave
    // broken UTF-8.
    Type(box, {8});
    EXPECT_EQ(box.GetContent(), "a");
    // The second backspace meets an empty box and changes nothing.
    Type(box, {8, 8});
    EXPECT_EQ(box.GetContent(), "");

    // In code page 1251 the code 0xE0 is Cyrillic a, U+0430, which is D0 B0 in UTF-8. It is one of
    // the two extra letters SetUp puts in the font.
    Core::LanguageSettings::SetCodePage(1251);
    Type(box, {0xE0});
    EXPECT_EQ(box.QueryState(Message("Text")).getData(), "\xD0\xB0");

    // The limit holds for typing only: Set stores all 17 characters in a box limited to 3.
    box.AcceptMessage(Message("Set", "longer than three"));
    EXPECT_EQ(box.GetContent(), "longer than three");
    box.AcceptMessage(Message("Clear"));
    EXPECT_EQ(box.GetContent(), "");
    // Typing, Set and Clear have posted nothing so far, so the message read after Enter comes from
    // that key alone.
    EXPECT_TRUE(TakeMessages().empty());
    Type(box, {13});
    EXPECT_EQ(TakeMessages(), (Lines{"Ok press"}));
}

TEST_F(TextWidgets, EditBoxCaretStaysVisibleAfterAKeyThenBlinks)
{
    GUI::EditBox& box = LoadBox();
    Type(box, {'a'});
    // Stops 0.01 s before the hold of 3/7 s ends. The next update uses up that 0.01 and then pi/7
    // s of blinking, which takes alpha from 1 to 0; another pi/7 brings it back.
    box.Update(3.0f / 7.0f - 0.01f);
    EXPECT_FLOAT_EQ(box.GetCaretAlpha(), 1.0f);
    box.Update(0.01f + 3.1416f / 7.0f);  // half a period later: gone
    EXPECT_NEAR(box.GetCaretAlpha(), 0.0f, 1e-3);
    box.Update(3.1416f / 7.0f);
    EXPECT_NEAR(box.GetCaretAlpha(), 1.0f, 1e-3);
}

TEST_F(TextWidgets, ListScrollsOneStepAtATimeAndDrivesItsButtons)
{
    GUI::TextList& list = LoadList(5);
    EXPECT_EQ(list.GetItems().size(), 5u);  // the empty item is skipped
    auto& up = Get<GUI::SmoothButton>("up");
    auto& down = Get<GUI::SmoothButton>("down");

    list.AcceptMessage(Message("ScrollDown"));
    // Were this one queued instead of dropped, GetFirst would go past 1 below.
    list.AcceptMessage(Message("ScrollDown"));  // ignored while the step runs
    RunControllers(1);
    Core::kernel.Update(0.05f);  // half-way: half a row down
    EXPECT_TRUE(list.IsScrolling());
    // Half of the 20 pixel row step set in the layer file. The offset returns to 0 once the step
    // ends, when GetFirst takes over the move.
    EXPECT_EQ(list.GetScrollOffset(), 10);
    Core::kernel.Update(0.1f);
    EXPECT_TRUE(list.IsScrolling());  // the manager asks for the end before each update
    Core::kernel.Update(0.1f);
    EXPECT_FALSE(list.IsScrolling());
    EXPECT_EQ(list.GetScrollOffset(), 0);
    EXPECT_EQ(list.GetFirst(), 1);
    EXPECT_TRUE(up.IsEnabled());
    EXPECT_TRUE(down.IsEnabled());

    list.AcceptMessage(Message("ScrollDown"));
    RunControllers(3);
    EXPECT_EQ(list.GetFirst(), 2);
    // With five items and three rows, the largest first item is 5 - 3 = 2, which shows i2 to i4.
    // At that end the button goes off and a further ScrollDown starts no step.
    EXPECT_FALSE(down.IsEnabled());
    list.AcceptMessage(Message("ScrollDown"));
    EXPECT_FALSE(list.IsScrolling());

    list.AcceptMessage(Message("ScrollUp"));
    RunControllers(3);
    // GetCurrent counts from the first shown row, so it goes negative when the selected item is
    // scrolled out above: here it is -1.
    EXPECT_EQ(list.GetFirst(), 1);
    // Each step down takes one off the current row, so the current item stays i0.
    EXPECT_EQ(list.GetFirst() + list.GetCurrent(), 0);
    EXPECT_TRUE(down.IsEnabled());
}

TEST_F(TextWidgets, ListSelectsByTextAndAnswersQueries)
{
    GUI::TextList& list = LoadList(10);
    EXPECT_EQ(list.QueryState(Message("CurrentIndex")).getIntegerParam(), 0);
    // Set scrolls so that the item lands in the last of the three rows where it can: i4 gives
    // first 4 - 2 = 2 and row 2. For i1 the same sum would be -1, so first stays at 0 and the item
    // is in row 1.
    list.AcceptMessage(Message("Set", "i4"));
    EXPECT_EQ(list.GetFirst(), 2);
    EXPECT_EQ(list.GetCurrent(), 2);
    EXPECT_EQ(list.QueryState(Message("CurrentItem")).getData(), "i4");
    list.AcceptMessage(Message("Set", "i1"));
    EXPECT_EQ(list.GetFirst(), 0);
    EXPECT_EQ(list.GetCurrent(), 1);
    ASSERT_NE(GUI::ActiveTextListItemController::Instance(), nullptr);

    list.AcceptMessage(Message("UpdateCurrentItem", "one"));
    EXPECT_EQ(list.GetItems()[1], "one");
    list.AcceptMessage(Message("DeleteFromIndex", 40));  // beyond the items: nothing
    EXPECT_EQ(list.GetItems().size(), 10u);
    list.AcceptMessage(Message("Delete", "i9"));  // the last: the new last is selected
    EXPECT_EQ(list.QueryState(Message("CurrentItem")).getData(), "i8");
    // Deleting selects the item that moves into the freed place, or the new last one when the end
    // was deleted. So the selection leaves i8 here and goes to "one", which has become item 0.
    list.AcceptMessage(Message("DeleteFromIndex", 0));
    EXPECT_EQ(list.GetItems().front(), "one");
    EXPECT_EQ(list.QueryState(Message("CurrentItem")).getData(), "one");

    list.AcceptMessage(Message("Clear"));
    // An empty list answers -1 and an empty string, so a caller can tell it from a list whose
    // first item is selected.
    EXPECT_EQ(list.QueryState(Message("CurrentIndex")).getIntegerParam(), -1);
    EXPECT_EQ(list.QueryState(Message("CurrentItem")).getData(), "");
    list.AcceptMessage(Message("UpdateCurrentItem", "first"));  // no item there: it goes in front
    list.AcceptMessage(Message("Add", "second"));
    EXPECT_EQ(list.GetItems(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(TextWidgets, ListClicksPickRowsWithItems)
{
    // Two items in three rows leave row 2, at y 260, inside the widget but empty. A click there is
    // refused and the selection stays.
    GUI::TextList& list = LoadList(2);
    // Row r spans y 300 - 20 r .. 300 - 20 r + 19 and x 350 .. 450, both far edges counted.
    EXPECT_TRUE(list.MouseDown(IPoint(350, 280)));
    EXPECT_EQ(list.GetCurrent(), 1);
    EXPECT_FALSE(list.MouseDown(IPoint(400, 260)));  // below the last item
    EXPECT_FALSE(list.MouseDown(IPoint(400, 320)));
    EXPECT_EQ(list.GetCurrent(), 1);
    // Empties the queue of whatever the single clicks posted, so the comparison below sees the
    // double clicks alone.
    TakeMessages();
    list.MouseDoubleClick(IPoint(400, 300));
    // Nothing is posted for the empty row. The one on row 0 also selects it, so the current row
    // goes from 1 to 0.
    list.MouseDoubleClick(IPoint(400, 260));
    EXPECT_EQ(TakeMessages(), (Lines{"l DoubleClick"}));
    EXPECT_EQ(list.GetCurrent(), 0);
}

// A layer that once named 10^8 rows: the clicks walked them all and the rows'
// places overflowed int.
TEST_F(TextWidgets, ListShowsAtMostItsRowLimitWhateverTheFileSays)
{
    // Ten items more than the row limit, so the refused click below is refused by the limit and
    // not for want of an item.
    std::string items;
    for (int i = 0; i < GUI::TextList::kMaxVisibleRows + 10; ++i)
        items += "<item>r</item>";
    LoadControls("<ListBox name=\"l\" t=\"30\" width=\"100\" step=\"20\" numOfItems=\"99999999\">"
                 "<position x=\"400\" y=\"300\"/><items>" + items + "</items></ListBox>"
                 "<ListBox name=\"wide\" width=\"2000000000\" step=\"2000000000\" numOfItems=\"2000000000\"/>");
    GUI::TextList& list = Get<GUI::TextList>("l");
    const int last = GUI::TextList::kMaxVisibleRows - 1;
    EXPECT_TRUE(list.MouseDown(IPoint(400, 300 - 20 * last)));
    EXPECT_EQ(list.GetCurrent(), last);
    EXPECT_FALSE(list.MouseDown(IPoint(400, 300 - 20 * (last + 1)))) << "no row past the limit";
    EXPECT_EQ(list.GetCurrent(), last);
    // There is nothing to compare; drawing only has to get through with the limited number of
    // rows.
    list.Draw();

    GUI::TextList& wide = Get<GUI::TextList>("wide");
    wide.AcceptMessage(Message("Add", "a"));
    // Sizes of two billion and a click at the ends of int push plain int sums out of range:
    // -2147483647 minus half the width is already below the smallest int. The click must miss,
    // while (0, 0) still finds the only item.
    EXPECT_FALSE(wide.MouseDown(IPoint(-2147483647, 2147483647)));
    EXPECT_TRUE(wide.MouseDown(IPoint(0, 0)));
    wide.Draw();
}

TEST_F(TextWidgets, ListAndScrollStepOutliveEachOther)
{
    LoadList(5).AcceptMessage(Message("ScrollDown"));
    RunControllers(1);
    // The running step now has no list to move. It has to notice this, do nothing and finish,
    // which the active count of 0 confirms.
    Core::gui.Clear();  // the list goes while its step runs
    RunControllers(3);
    EXPECT_EQ(Core::kernel.GetActiveCount(), 0u);

    GUI::TextList& list = LoadList(5);
    list.AcceptMessage(Message("ScrollDown"));
    RunControllers(1);
    // The opposite order: the list must see that its step is gone. If it still thought it was
    // scrolling, the next ScrollDown would be ignored.
    Core::kernel.Clear();  // the step goes first
    EXPECT_FALSE(list.IsScrolling());
    list.AcceptMessage(Message("ScrollDown"));
    EXPECT_TRUE(list.IsScrolling());
}

TEST_F(TextWidgets, HighlightPulsesAndNeverFinishes)
{
    GUI::TextList& list = LoadList(3);
    list.AcceptMessage(Message("Set", "i0"));
    list.AcceptMessage(Message("Set", "i1"));
    // Attaches the pulse without moving its phase, which the values below depend on. Two
    // selections have been made by now, and still there is a single controller.
    RunControllers(0);
    EXPECT_EQ(Core::kernel.GetActiveCount(), 1u);  // one for every list
    GUI::ActiveTextListItemController* pulse = GUI::ActiveTextListItemController::Instance();
    pulse->Update(0.25f);  // phase 0.35: t = ease(0.35, 0.3, 0.3)
    EXPECT_EQ(pulse->GetAlpha(), math::LerpInt(0, 255, math::ease(0.35f, 0.3f, 0.3f)));
    pulse->Update(0.7f);  // past 1: falling
    EXPECT_EQ(pulse->GetAlpha(), math::LerpInt(255, 0, math::ease(0.33f, 0.3f, 0.3f)));
    EXPECT_FALSE(pulse->IsFinished());
    // Once the kernel drops the controller, Instance must return null and not a pointer to the
    // destroyed object.
    Core::kernel.Clear();
    EXPECT_EQ(GUI::ActiveTextListItemController::Instance(), nullptr);
}

// The empty cells keep the columns in place: the id is in the first and the English text in the
// fifth. The literal opens directly with the XML declaration, because nothing may stand before it
// in a document.
const char* const kTable = R"(<?xml version="1.0"?>
<Workbook><Worksheet><Table>
 <Row><Cell><Data>Id</Data></Cell><Cell><Data>Style</Data></Cell><Cell/><Cell/><Cell><Data>English</Data></Cell></Row>
 <Row><Cell><Data>Hello</Data></Cell><Cell/><Cell/><Cell/><Cell><Data>Hello there</Data></Cell></Row>
</Table></Worksheet></Workbook>)";

TEST_F(TextWidgets, LabelHoldsItsTableEntryAcrossAClearedTable)
{
    std::ofstream(dir_ / "texts.xml", std::ios::binary) << kTable;
    // The table is loaded before the layer, so the label's id "Hello" has a row to refer to.
    ASSERT_TRUE(Core::resourceManager.LoadTextTableXml(dir_ / "texts.xml"));
    LoadControls("<Text name=\"t\" visible=\"1\"><position x=\"10\" y=\"10\"/><text id=\"Hello\"/></Text>"
                 "<Text name=\"own\"><text>mine</text></Text><Text name=\"none\"/>");
    auto& label = Get<GUI::StaticText>("t");
    ASSERT_NE(label.GetShownText(), nullptr);
    EXPECT_EQ(label.GetShownText()->ToString(), "Hello there");
    // The point is close to the label's corner, and the label still leaves the click unhandled.
    EXPECT_FALSE(label.MouseDown(IPoint(12, 12)));

    Core::resourceManager.ClearTexts();
    EXPECT_EQ(label.GetShownText()->ToString(), "Hello there");
    label.DrawTree();  // still alive

    EXPECT_EQ(Get<GUI::StaticText>("own").GetShownText()->ToString(), "mine");
    // A label without a text element holds a null text, so callers must check for it, and drawing
    // such a label must be harmless.
    EXPECT_EQ(Get<GUI::StaticText>("none").GetShownText(), nullptr);
    Get<GUI::StaticText>("none").DrawTree();
}

TEST_F(TextWidgets, LabelCreateTextKeepsTheLayoutStyle)
{
    LoadControls("<Text name=\"t\"><text font=\"tall\" color=\"FF00FF00\">x</text></Text>");
    auto& label = Get<GUI::StaticText>("t");
    // A copy, not a reference, because CreateText may replace the text object this style belongs
    // to.
    const TStyle saved = label.GetShownText()->GetStyle();
    label.AcceptMessage(Message("CreateText", "made later"));
    EXPECT_EQ(label.GetShownText()->ToString(), "made later");
    EXPECT_EQ(label.GetShownText()->GetStyle().font, saved.font);
    // Comparing with the saved style alone would also pass if the layout's font had never been
    // read; the fixed name rules that out.
    EXPECT_EQ(label.GetShownText()->GetStyle().font, "tall");
}

}  // namespace
