// The book's icon strips against a fake book: locked and open icons, clicks
// answered one frame later, stepping, the glow, hover kept while no panel
// rests in, the extras icons, and what they draw headless; and once on the
// real book.

#include <gtest/gtest.h>

#include "book/strip_support.h"
#include "game/book/BonusIconsListWidget.h"
#include "game/book/BookOffers.h"
#include "game/book/BookWidget.h"
#include "game/book/CardIconsListWidget.h"
#include "game/state/GameInfo.h"
#include "gui/Layer.h"

using namespace striptest;

namespace {

// Drives the card strip and the extras strip through mouse events, messages, Update and Draw, then
// checks their state, the pixels drawn and the logs of book requests, sounds and cursor changes. A
// pick in the card strip changes its selection at once, but the request reaches the book only in
// an Update that follows a Draw, so the order of these calls matters throughout. Mouse input also
// needs a book panel resting at "in", which is why many tests move one there first. The fixtures
// build on StripTest; CardStrip starts settled on card 5, BonusStrip with extras page 1 shown.
class CardStrip : public StripTest {
protected:
    void SetUp() override
    {
        StripTest::SetUp();
        LoadBook();
        // Settled on the book's card: selected, drawn, and the book asked once.
        Frame();
        // The first frame selects and draws, the second sends the request that waited for that
        // draw. Clearing the log afterwards lets each test start from an empty one.
        Frame();
        Book().calls.clear();
    }
    CardIconsListWidget& Strip() { return Widget<CardIconsListWidget>("Cards"); }
    // One frame: update, then draw.
    void Frame(float dt = 0.0f)
    {
        // With the default dt of 0 the state settles but fades, glow and tooltip times do not
        // advance.
        Strip().Update(dt);
        Strip().Draw();
    }
    void Click(const IPoint& p)
    {
        Strip().MouseMove(p);
        Strip().OnLeftDown(p);
    }
};

TEST_F(CardStrip, FollowsTheBookCardAndLocksCardsBeyondTheCurrentOne)
{
    EXPECT_EQ(Strip().GetIconCount(), 16);
    EXPECT_EQ(Strip().GetSelectedIndex(), 5) << "the strip follows the book's card";
    EXPECT_TRUE(Strip().GetIcon(5).IsSelected());
    EXPECT_FALSE(Strip().GetIcon(0).IsSelected());
    EXPECT_EQ(Strip().GetIcon(3).GetPosition(), IPoint(10 + 48 * 3, 10));

    // Icon 7 is locked: a click plays the locked sample and changes nothing.
    Panel("BookBottomPanel", "move to in");
    // Icon 7 lies beyond the current card 5. The panel must be in, or the click would be ignored
    // without even the locked sample.
    Click(CardIconAt(7));
    EXPECT_EQ(sounds_->played, Lines({"MouseOnLockedBook"}));
    EXPECT_EQ(Strip().GetSelectedIndex(), 5);
    // Two frames, since a wrongly accepted pick would reach the book only in the second.
    Frame();
    Frame();
    EXPECT_TRUE(Book().calls.empty());

    // Hovering it names it closed; an open one by its level name.
    Frame();
    // The mouse still rests on icon 7 from the click, and no time has passed, so the tooltip has
    // its text but is only waiting.
    EXPECT_EQ(Strip().GetTooltip().GetTextId(), "LevelClosed");
    EXPECT_EQ(Strip().GetTooltip().GetState(), Tooltip::Waiting);
    Strip().MouseMove(CardIconAt(3));
    Frame();
    EXPECT_EQ(Strip().GetTooltip().GetTextId(), "LevelName3");
    // The log covers the whole test, so a single entry also shows that the frames over locked icon
    // 7 set no cursor.
    EXPECT_TRUE(cursor_.calls == Lines({"active"})) << "only the open, unselected icon shows the active cursor";

    // Not at rest, the tooltip is withdrawn.
    Book().atRest = false;
    Frame();
    EXPECT_EQ(Strip().GetTooltip().GetState(), Tooltip::Hidden);
}

TEST_F(CardStrip, ClickOnAnOpenIconAsksTheBookOneFrameLater)
{
    Panel("BookFinishPanel", "move to in");
    Click(CardIconAt(5));
    EXPECT_TRUE(sounds_->played.empty()) << "the selected icon takes no click";
    Click(CardIconAt(2));
    EXPECT_EQ(sounds_->played, Lines({"MouseOnBook"}));
    EXPECT_EQ(Strip().GetSelectedIndex(), 2) << "selected at once";
    EXPECT_TRUE(Strip().GetIcon(2).IsSelected());
    EXPECT_FALSE(Strip().GetIcon(5).IsSelected());
    // Update, Draw, Update is the sequence under test: the first Update finds the pick not yet
    // drawn and must hold it back, the second sends it.
    Strip().Update(0.0f);
    EXPECT_TRUE(Book().calls.empty()) << "not before the strip has drawn it";
    Strip().Draw();
    Strip().Update(0.0f);
    EXPECT_EQ(Book().calls, Lines({"GoToCard 2"}));

    // The clear left quarter of the plug: outside its pixels but inside its rectangle.
    sounds_->played.clear();
    Click(CardIconAt(1) - IPoint(20, 0));
    // The same point selects the icon without hovering it: a click goes by the rectangle, hover by
    // the picture's pixels.
    EXPECT_EQ(Strip().GetSelectedIndex(), 1);
    EXPECT_FALSE(Strip().GetIcon(1).IsHovered());

    // While pages turn, clicks do nothing.
    Book().turns = 1;
    sounds_->played.clear();
    Click(CardIconAt(3));
    EXPECT_TRUE(sounds_->played.empty());
    EXPECT_EQ(Strip().GetSelectedIndex(), 1);
}

TEST_F(CardStrip, PrevAndNextStepTheSelectionOrStretchATurn)
{
    struct Case {
        int bookCard;
        int turns;
        // Matters only in the rows where turns is not 0.
        bool forward;
        const char* message;
        int selected;
        // Whether the message must reach the book as StepTurnTarget.
        bool steps;
    };
    // Without a turn the message moves the selection, stopping at 0 and 15; from 16, where no icon
    // is selected, Prev gives 15. During a turn the selection stays put, and only a message in the
    // turn's own direction is passed on: Next while going forward, Prev while going back. At card
    // 15 a forward turn cannot be stretched further.
    const Case cases[] = {
        {5, 0, true, "Next", 6, false},     {5, 0, true, "Prev", 4, false},
        {15, 0, true, "Next", 15, false},   {16, 0, true, "Next", 16, false},
        {16, 0, true, "Prev", 15, false},   {0, 0, true, "Prev", 0, false},
        {5, 1, true, "Next", 5, true},      {5, 1, false, "Next", 5, false},
        {5, 1, false, "Prev", 5, true},     {5, 1, true, "Prev", 5, false},
        {15, 1, true, "Next", 15, false},
    };
    for (const Case& c : cases) {
        Book().bookCard = c.bookCard;
        // Each case settles with no turn running before its own turn is set, so it starts from
        // bookCard whatever the previous case left.
        Book().turns = 0;
        Strip().Update(0.0f);
        ASSERT_EQ(Strip().GetSelectedIndex(), c.bookCard);
        Book().turns = c.turns;
        Book().forward = c.forward;
        Book().calls.clear();
        Strip().AcceptMessage(Message(c.message));
        EXPECT_EQ(Strip().GetSelectedIndex(), c.selected) << c.message << " from " << c.bookCard;
        // True demands exactly one StepTurnTarget in the log; false only demands that the log is
        // not that.
        EXPECT_EQ(Book().calls == Lines({"StepTurnTarget"}), c.steps) << c.message << " from " << c.bookCard;
        // Settle: back to the book's card.
        Strip().Draw();
        // After the Draw this Update sends any waiting pick, so none is carried into the next
        // case.
        Strip().Update(0.0f);
    }
}

TEST_F(CardStrip, SelectIconOutsideTheIconsChangesNothing)
{
    EXPECT_FALSE(Strip().SelectIcon(17));
    EXPECT_FALSE(Strip().SelectIcon(-1));
    EXPECT_EQ(Strip().GetSelectedIndex(), 5);
    // A refused index must leave no request waiting for the book.
    EXPECT_EQ(Strip().GetNotifyState(), 0);
    // 16 is one past the last icon but valid: it means that no icon is selected.
    EXPECT_TRUE(Strip().SelectIcon(16));
    EXPECT_EQ(Strip().GetSelectedIndex(), 16);
    EXPECT_FALSE(Strip().GetIcon(5).IsSelected());
}

TEST_F(CardStrip, TheCurrentCardGlowsOnATwoSecondCycle)
{
    // Selecting card 2 leaves icon 5 current but unselected, the state in which the glow is drawn.
    // The frames pass no time, so the phase is still 0.
    Book().bookCard = 2;
    Frame();
    Frame();
    const CardIcon& icon = Strip().GetIcon(5);
    EXPECT_FLOAT_EQ(icon.GlowAlpha(), 0.0f);
    for (int i = 0; i < 10; ++i)
        Strip().Update(0.1f);
    // One second is half the cycle, where the glow peaks at 0.2.
    EXPECT_NEAR(icon.GlowAlpha(), 0.2f, 1e-4f);
    for (int i = 0; i < 10; ++i)
        Strip().Update(0.1f);
    EXPECT_NEAR(icon.GlowAlpha(), 0.0f, 1e-3f);
    for (int i = 0; i < 5; ++i)
        Strip().Update(0.1f);
    // 2.5 seconds in all are 1.25 cycles, so the phase reads 0.25 after wrapping.
    EXPECT_NEAR(icon.GetPhase(), 0.25f, 1e-4f) << "the phase wraps, it does not stop";
    // Only the current card's phase runs.
    EXPECT_FLOAT_EQ(Strip().GetIcon(4).GetPhase(), 0.0f);

    // Half-way, the unselected current icon adds a fifth of its green; not once the game is over.
    for (int i = 0; i < 5; ++i)
        Strip().Update(0.1f);
    // Another half second takes the phase from 0.25 to 0.5, back at the peak.
    const IPoint at = CardIconAt(5);
    Clear();
    Strip().Draw();
    // Green sits in bits 8 to 15 of the pixel; 0.2 of 255 is 51.
    EXPECT_NEAR(int(Pixel(at.x, at.y) >> 8 & 0xFF), 51, 4);
    info_->SetLocalBool("GameOver", true);
    Clear();
    Strip().Draw();
    ExpectColor(Pixel(at.x, at.y), 0, 0, 255);
}

TEST_F(CardStrip, HoverStaysWhileNoPanelRestsIn)
{
    Panel("BookBottomPanel", "move to in");
    Strip().MouseMove(CardIconAt(3));
    EXPECT_TRUE(Strip().GetIcon(3).IsHovered());
    Strip().Update(0.05f);
    // Hover fades in at 10 per second, so 0.05 s gives 0.5 and 0.1 s the full value.
    EXPECT_NEAR(Strip().GetIcon(3).GetHoverAlpha(), 0.5f, 1e-5f);

    // A panel on its way out answers "IsIn" 0 at once.
    Widget<GUI::Widget>("BookBottomPanel").AcceptMessage(Message("move to out"));
    // With no panel in, a move neither clears the old hover nor sets a new one.
    Strip().MouseMove(CardIconAt(9));
    EXPECT_TRUE(Strip().GetIcon(3).IsHovered());
    EXPECT_FALSE(Strip().GetIcon(9).IsHovered());
    Strip().Update(0.05f);
    // The fade runs on in Update without a panel: 0.5 plus another 0.5.
    EXPECT_NEAR(Strip().GetIcon(3).GetHoverAlpha(), 1.0f, 1e-5f);

    // A different panel serves as well; the hover then changes at the next move, not by itself.
    Panel("BookFinishPanel", "move to in");
    Strip().MouseMove(CardIconAt(9));
    EXPECT_FALSE(Strip().GetIcon(3).IsHovered());
    EXPECT_TRUE(Strip().GetIcon(9).IsHovered());
}

TEST_F(CardStrip, ExtrasModeOpensEveryIcon)
{
    // Card 15 is the last of sixteen, so no icon lies beyond the current one. Draw alone picks up
    // the change, without an Update.
    Book().current = 15;
    Clear();
    Strip().Draw();
    for (int i : {0, 7, 15})
        ExpectColor(Pixel(CardIconAt(i).x, CardIconAt(i).y), 0, 0, 255);
    ExpectColor(Pixel(CardIconAt(5).x, CardIconAt(5).y), 0, 255, 0);
}

TEST_F(CardStrip, DrawsLockedPicturesAndTheSelectedFrame)
{
    // The test pictures are told apart by colour: blue for open, red for locked, green for
    // selected and yellow for the frame.
    Clear();
    Strip().Draw();
    for (int i : {0, 4})
        ExpectColor(Pixel(CardIconAt(i).x, CardIconAt(i).y), 0, 0, 255);
    for (int i : {6, 7, 15})
        ExpectColor(Pixel(CardIconAt(i).x, CardIconAt(i).y), 255, 0, 0);
    const IPoint selected = CardIconAt(5);
    ExpectColor(Pixel(selected.x, selected.y), 0, 255, 0);
    // The ring's bottom edge and, through the plug's clear quarter, its left edge.
    ExpectColor(Pixel(selected.x, 111), 255, 255, 0);
    // Icon 5 starts at x 250, so 251 is one pixel inside its left edge.
    ExpectColor(Pixel(10 + 48 * 5 + 1, selected.y), 255, 255, 0);
}

TEST_F(StripTest, MoreThanSixteenCardsRepeatThePicturesLocked)
{
    // The cards have to be written before LoadBook, which builds the strip from them.
    WriteCards(20);
    LoadBook();
    auto& strip = Widget<CardIconsListWidget>("Cards");
    EXPECT_EQ(strip.GetIconCount(), 20);
    Book().bookCard = 16;
    strip.Update(0.0f);
    // Index 16 is also a real icon here, yet as the book's card it still means no selection. That
    // is why Prev goes to 19 and not to 15.
    EXPECT_EQ(strip.GetSelectedIndex(), 16) << "the finish page selects nothing";
    strip.AcceptMessage(Message("Prev"));
    EXPECT_EQ(strip.GetSelectedIndex(), 19) << "from no selection to the last icon";
    // Pages hold sixteen icons, so 19 lies on the page that starts at 16.
    EXPECT_EQ(strip.GetPageStart(), 16);
    EXPECT_TRUE(strip.IsPageFading());
    // Positions count from the page start: icon 17 is in slot 1, at x 10 + 48.
    EXPECT_EQ(strip.GetIcon(17).GetPosition(), IPoint(10 + 48, 10));
    strip.Update(0.31f);
    EXPECT_FALSE(strip.IsPageFading());
    Clear();
    strip.Draw();
    // Slot 1 now shows icon 17, which is locked.
    ExpectColor(Pixel(CardIconAt(1).x, CardIconAt(1).y), 255, 0, 0);
}

TEST_F(StripTest, FewerCardsAndNoBook)
{
    WriteCards(3);
    LoadBook("");
    auto& strip = Widget<CardIconsListWidget>("Cards");
    EXPECT_EQ(strip.GetIconCount(), 3);
    EXPECT_EQ(strip.GetSelectedIndex(), 0);
    // 16 keeps its meaning of no selection even with three cards, so Prev lands on 2, not on 15.
    EXPECT_TRUE(strip.SelectIcon(16));
    strip.AcceptMessage(Message("Prev"));
    EXPECT_EQ(strip.GetSelectedIndex(), 2) << "the last of three";
    // The pick just made has no book to go to; Update and Draw must cope with that.
    strip.Update(0.1f);
    strip.Draw();
    // Without a book the strips take no mouse input.
    strip.MouseMove(CardIconAt(1));
    strip.OnLeftDown(CardIconAt(1));
    auto& bonus = Widget<BonusIconsListWidget>("Bonus");
    // The extras strip goes by the global mouse position, so it is set as well as passed.
    SetMousePos(IPoint(120, 420));
    bonus.MouseMove(IPoint(120, 420));
    bonus.OnLeftDown(IPoint(120, 420));
    EXPECT_FALSE(strip.GetIcon(1).IsHovered());
    EXPECT_TRUE(sounds_->played.empty());
    EXPECT_TRUE(cursor_.calls.empty());
}

TEST_F(StripTest, NoPanelsInTheAnswerTakesNoInput)
{
    LoadBook();
    // The panel does come to rest at "in", but the strip learns of panels only through the book's
    // answer.
    Book().answersPanels = false;
    Panel("BookBottomPanel", "move to in");
    auto& strip = Widget<CardIconsListWidget>("Cards");
    strip.MouseMove(CardIconAt(3));
    strip.OnLeftDown(CardIconAt(3));
    EXPECT_FALSE(strip.GetIcon(3).IsHovered());
    EXPECT_TRUE(sounds_->played.empty());
    // Once the book names them, the strip finds them.
    Book().answersPanels = true;
    // The same strip without a reload: a failed lookup must not be remembered.
    strip.MouseMove(CardIconAt(3));
    EXPECT_TRUE(strip.GetIcon(3).IsHovered());
}

TEST_F(StripTest, OnTheRealBookAnOpenIconTurnsItAndNextDuringTheTurnChangesNoTurn)
{
    info_->SetQuest(false);
    info_->DebugSetMinigame(false);
    info_->SetLevel(24);  // card 6
    // The real widget types must be registered before LoadBook creates them by name from the XML.
    for (const auto& offer : BookWidgetOffers())
        Core::widgetFactory.Register(offer.first, offer.second);
    // The shared tail of the three panel elements, from the time attribute on; each starts at
    // "out" until told to move.
    const std::string panel = " time='0.5'><namedPositions><p name='in' x='0' y='0'/>"
                              "<p name='out' x='0' y='-200' default='true'/></namedPositions></InOutMovingWidget>";
    LoadBook("<BookWidget name='BookWidget'><MosaicSettings/><TitleAnimatedPage/><AnimatedPage/><LaminatingPage/>"
             "<PagingTimings interval='0.25' duration='1'/><Layer name='BookPanels'><Controls>"
             "<InOutMovingWidget name='BookBottomPanel'" + panel +
             "<InOutMovingWidget name='BookFinishPanel'" + panel +
             "<InOutMovingWidget name='BookExtrasPanel'" + panel + "</Controls></Layer></BookWidget>");
    auto* book = dynamic_cast<BookWidget*>(Core::gui.getLayer("BookLayer")->getWidget("BookWidget"));
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book, bookWidget);
    book->SetStateFields(2, 2);
    GUI::Widget* bottom = book->GetBookLayer()->getWidget("BookBottomPanel");
    bottom->AcceptMessage(Message("move to in"));
    // One second exceeds the 0.5 s move, so the panel is at rest and the strip takes the mouse.
    bottom->Update(1.0f);

    auto& strip = Widget<CardIconsListWidget>("Cards");
    strip.Update(0.0f);
    strip.Draw();
    ASSERT_EQ(strip.GetSelectedIndex(), 6);
    strip.MouseMove(CardIconAt(7));
    strip.OnLeftDown(CardIconAt(7));
    // Draw before Update again, so that a request, if there were one, would reach the book here.
    strip.Draw();
    strip.Update(0.0f);
    EXPECT_EQ(book->GetPageTurnsInProgress(), 0) << "a locked card turns nothing";
    strip.MouseMove(CardIconAt(2));
    strip.OnLeftDown(CardIconAt(2));
    strip.Draw();
    strip.Update(0.0f);
    // Must stop the test on failure: turns - 1 is used as an index below.
    ASSERT_GT(book->GetPageTurnsInProgress(), 0);
    EXPECT_EQ(book->GetBookCard(), 2);
    // From card 6 to card 2 is a backward turn.
    EXPECT_FALSE(book->IsTurningForward());

    const int turns = book->GetPageTurnsInProgress();
    // A copy, so it still holds the old target after the messages.
    const BookWidget::TurnRecord last = book->GetTurnRecords()[static_cast<std::size_t>(turns - 1)];
    // The turn runs backward, so Next goes against it and Prev along with it; neither may add a
    // turn or move the last one's target.
    strip.AcceptMessage(Message("Next"));
    strip.AcceptMessage(Message("Prev"));
    EXPECT_EQ(book->GetPageTurnsInProgress(), turns);
    EXPECT_EQ(book->GetTurnRecords()[static_cast<std::size_t>(turns - 1)].to, last.to);
    EXPECT_EQ(book->GetBookCard(), 2) << "the strips' steps move only the cursor";
    book->Update(0.0f);  // turners without a page model end at once
    EXPECT_EQ(book->GetPageTurnsInProgress(), 0);
    EXPECT_EQ(book->GetShownLeftCard(), 2);
}

TEST_F(StripTest, AFixedTooltipStandsAboveTheHoveredIcon)
{
    LoadTexts({{"LevelName3", "Wind"}});
    // Zero appear and delay times let the tooltip show within the few updates below.
    LoadBook("<FakeBook name='BookWidget'/>", "<Tooltip><explicitPos x='0' y='0'/><times appear='0' delay='0'/></Tooltip>");
    Panel("BookBottomPanel", "move to in");
    auto& strip = Widget<CardIconsListWidget>("Cards");
    strip.Update(0.0f);
    strip.MouseMove(CardIconAt(3));
    for (int i = 0; i < 3; ++i)
        strip.Update(0.1f);
    strip.Draw();
    ASSERT_TRUE(strip.GetTooltip().IsVisible());
    const IRect& box = strip.GetTooltip().GetBox();
    // Centred over the plug, 40 above the icon, in the strip's parent's coordinates.
    EXPECT_EQ(box.x + box.width / 2, 10 + 48 * 3 + 20);
    // Here y grows upward: the icon's lower edge is at 110 and the box starts at 150.
    EXPECT_EQ(box.y, 100 + 10 + 40);
}

class BonusStrip : public StripTest {
protected:
    void SetUp() override
    {
        StripTest::SetUp();
        LoadBook();
        // Makes icon 1 the page already shown, which a click must ignore.
        Book().extrasPage = 1;
        Panel("BookBottomPanel", "move to in");
    }
    BonusIconsListWidget& Strip() { return Widget<BonusIconsListWidget>("Bonus"); }
    // The mouse on icon i, at a play-area origin of (20, 10).
    void PointAt(int i)
    {
        SetLayerOffsetSource([] { return IPoint(20, 10); });
        // Icons are 50 apart from (100, 400), and (25, 20) is the middle of one. With the origin
        // added, icon 3 gives (295, 430), and the strip has to take the origin off again.
        SetMousePos(IPoint(100 + 50 * i + 20 + 25, 400 + 10 + 20));
        // The point passed hits no icon, so any hover must come from the global mouse position.
        Strip().MouseMove(IPoint(0, 0));
    }
};

TEST_F(BonusStrip, ClickShowsAnotherExtrasPage)
{
    PointAt(1);
    Strip().OnLeftDown(IPoint(0, 0));
    EXPECT_TRUE(Book().calls.empty()) << "the page already shown";
    EXPECT_TRUE(cursor_.calls.empty());

    PointAt(3);
    EXPECT_TRUE(Strip().IsIconHovered(3));
    EXPECT_FALSE(Strip().IsIconHovered(2));
    EXPECT_EQ(cursor_.calls, Lines({"active"}));
    Strip().Update(0.05f);
    EXPECT_NEAR(Strip().GetHoverAlpha(3), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(Strip().GetHoverAlpha(2), 0.0f);

    // A running turn blocks the click and both messages alike.
    Book().turns = 2;
    Strip().OnLeftDown(IPoint(0, 0));
    Strip().AcceptMessage(Message("Next"));
    Strip().AcceptMessage(Message("Prev"));
    EXPECT_TRUE(Book().calls.empty()) << "nothing while the book turns";
    Book().turns = 0;
    Strip().OnLeftDown(IPoint(0, 0));
    // Unlike in the card strip, the request goes out within the click, with no Draw or Update
    // needed.
    EXPECT_EQ(Book().calls, Lines({"ShowExtrasPage 3"}));
    // One sample in all: neither the click on the shown page nor the one during the turn made a
    // sound.
    EXPECT_EQ(sounds_->played, Lines({"MouseOnBook"}));

    // With the panel out, nothing.
    Book().calls.clear();
    // The mouse has not left icon 3, so only the panel can stop this click.
    Panel("BookBottomPanel", "move to out");
    Strip().OnLeftDown(IPoint(0, 0));
    EXPECT_TRUE(Book().calls.empty());
}

TEST_F(BonusStrip, DrawsAtScreenPositions)
{
    Clear();
    Strip().Draw();
    // The middle of icon 0, at 100 + 25; icon 1 is 50 further right, and its frame is read one
    // pixel inside its left edge at 150.
    ExpectColor(Pixel(125, 420), 0, 0, 255);
    ExpectColor(Pixel(175, 420), 0, 255, 0);  // the shown page
    ExpectColor(Pixel(151, 420), 255, 255, 0);  // its frame
}

}  // namespace
