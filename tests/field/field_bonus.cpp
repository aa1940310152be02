// The bonus panel: filling, selecting and cancelling, and the four bonuses.

#include <algorithm>
#include <set>

#include "chain_support.h"
#include "gui/WidgetCursor.h"

namespace {

using playtest::ChainTest;

// Drives the bonus panel with a game info of its own for level 3, where chains from 3 chips on
// count and the four fill factors are 0.1.
class BonusTest : public ChainTest {
protected:
    void SetUp() override
    {
        ChainTest::SetUp();
        info = MakeInfo(3);
        info->SetGlobalInt("MinIncBonusSeqLength", 3);
        for (int k = 0; k < 4; ++k)
            info->SetGlobalFloat("AddBonusK" + std::to_string(k), 0.1f);
        // Called after the globals are set, so that the balance is read with them in place.
        ReloadBalance(*info);
        field->levelNumber = 3;
    }
    void TearDown() override
    {
        // The info goes before the base fixture takes its own state down.
        info.reset();
        ChainTest::TearDown();
    }
    void Show(int upTo)
    {
        // upTo is the highest indicator in use, counted from 0: Show(1) gives two, Show(3) all
        // four. The hint has to be set before the panel is built.
        info->showHint("ShowBonus" + std::to_string(upTo));
        field->BuildBonusPanel();
    }
    GameField::BonusIndicator& Indicator(int i) { return field->bonusIndicators[static_cast<std::size_t>(i)]; }
    IPoint IndicatorPoint(int i) { return Indicator(i).position; }
    // Full and ready, as a finished filling leaves it.
    void Charge(int i) { field->FinishBonusFilling(i, 1.0f); }
    // Hover and press on the indicator.
    void PressIndicator(int i)
    {
        // Hovering comes first because ClickBonus takes no position and works on the indicator
        // under the pointer.
        field->HoverBonusPanel(IndicatorPoint(i));
        Core::Input::State().OnLeftDown();
        field->MouseDown(IndicatorPoint(i));
    }
    void ReleaseIndicator(int i)
    {
        Core::Input::State().OnLeftUp();
        field->MouseUp(IndicatorPoint(i));
        // Moves the pointer off the panel, so that the next click on the field does not find an
        // indicator still hovered.
        field->HoverBonusPanel(IPoint(-1, -1));
    }
    std::set<std::pair<int, int>> Burnt() const
    {
        // A set, so a cell with several removers counts once and the order of removal does not
        // matter.
        std::set<std::pair<int, int>> cells;
        for (const auto& m : made)
            if (m.kind == "ChipRemover:ChipFire" && m.chip != 33)
                cells.insert({m.col, m.row});
        return cells;
    }
    std::unique_ptr<GameInfo> info;
};

TEST_F(BonusTest, IndicatorsInUseAndTheKindsThatFeedThem)
{
    Show(1);
    ASSERT_EQ(field->bonusIndicators.size(), 4u);
    EXPECT_TRUE(Indicator(0).inUse);
    EXPECT_TRUE(Indicator(1).inUse);
    EXPECT_FALSE(Indicator(2).inUse);
    EXPECT_FALSE(Indicator(3).inUse);
    EXPECT_EQ(Indicator(0).position, IPoint(438, 41));
    EXPECT_EQ(Indicator(3).position, IPoint(706, 41));

    // The rows depend on their order: a kind that belongs to no indicator leaves lastFilledBonus
    // as the row before it did. Kinds 3 and 4 do change it, to 2 and 3, although those indicators
    // are not in use and receive nothing.
    const struct {
        int kind;
        int fed;  // the indicator, -1 none
        int last; // lastFilledBonus after it
    } cases[] = {{1, 0, 0},   {6, 0, 0},  {2, 1, 1},   {17, 1, 1}, {3, -1, 2}, {4, -1, 3}, {8, -1, 2},
                 {9, -1, 3},  {5, -1, 3}, {10, -1, 3}, {15, -1, 3}, {0, -1, 3}, {20, -1, 3}, {kDebrisChip, -1, 3}};
    for (const auto& c : cases) {
        // Emptied for each row, so the counts and back() speak of this chain alone.
        made.clear();
        bonusAdds.clear();
        field->AddBonusForChain(c.kind, 5);
        if (c.fed < 0) {
            EXPECT_EQ(MadeCount("IBonusAdding"), 0) << c.kind;
        } else {
            ASSERT_EQ(MadeCount("IBonusAdding"), 1) << c.kind;
            EXPECT_EQ(made.back().chip, c.fed);
            // The amount is the factor of that indicator at level 3 times the chain length of 5.
            EXPECT_FLOAT_EQ(bonusAdds.back().second, info->GetAddBonusK(c.fed, 3) * 5) << c.kind;
            EXPECT_GT(bonusAdds.back().second, 0.0f);
        }
        EXPECT_EQ(field->lastFilledBonus, c.last) << c.kind;
    }
    made.clear();
    field->AddBonusForChain(1, 2);
    EXPECT_EQ(MadeCount("IBonusAdding"), 0) << "shorter than MinIncBonusSeqLength";
    Charge(0);
    field->AddBonusForChain(1, 5);
    EXPECT_EQ(MadeCount("IBonusAdding"), 0) << "a ready indicator takes no more";
}

TEST_F(BonusTest, AFilledIndicatorIsAnnouncedOnce)
{
    Show(3);
    field->FinishBonusFilling(1, 0.4f);
    // A partial filling is stored as it is, without the ready flag or the sound.
    EXPECT_FALSE(Indicator(1).ready);
    EXPECT_FLOAT_EQ(Indicator(1).fill, 0.4f);
    EXPECT_EQ(Played("BonusComplete"), 0);
    // An overfull value is cut to 1.0 and makes the indicator ready.
    field->FinishBonusFilling(0, 1.3f);
    EXPECT_TRUE(Indicator(0).ready);
    EXPECT_FLOAT_EQ(Indicator(0).fill, 1.0f);
    EXPECT_EQ(Played("BonusComplete"), 1);
    EXPECT_TRUE(info->GetLocalBoolOrDef("BonusReady0", false));
    EXPECT_FLOAT_EQ(Indicator(0).firstReadyTime, 4.0f);
    ASSERT_EQ(field->bonusLog.size(), 1u);
    EXPECT_TRUE(field->bonusLog[0].first);
    EXPECT_FALSE(field->bonusLog[0].used);
    field->FinishBonusFilling(2, 1.0f);
    // Indicator 2 becomes ready after indicator 0 and starts with 2 where the first one started
    // with 4.
    EXPECT_FLOAT_EQ(Indicator(2).firstReadyTime, 2.0f);
}

TEST_F(BonusTest, SelectAndCancel)
{
    Lay({"AAA"});
    Show(1);
    Charge(0);
    PressIndicator(0);
    EXPECT_EQ(field->activeBonus, 0);
    // The press itself, not the release, takes the charge.
    EXPECT_FALSE(Indicator(0).ready);
    EXPECT_FLOAT_EQ(Indicator(0).fill, 0.0f);
    EXPECT_EQ(Played("ClickBonus"), 1);
    ReleaseIndicator(0);

    // A second click cancels: ready again, the fill left at 0.
    PressIndicator(0);
    ReleaseIndicator(0);
    EXPECT_EQ(field->activeBonus, -1);
    EXPECT_TRUE(Indicator(0).ready);
    EXPECT_FLOAT_EQ(Indicator(0).fill, 0.0f);
    EXPECT_EQ(Played("CancelBonus"), 1);
    // Cancelling remembers which bonus was active; UpdateBonusPanel clears this once the selection
    // phase has run out.
    EXPECT_EQ(field->previousBonus, 0);

    // The right button restores the fill to 1 and the press goes on.
    PressIndicator(0);
    ReleaseIndicator(0);
    // No new Charge was needed: the cancelled indicator is ready even with its fill at 0, so it
    // can be selected again.
    ASSERT_EQ(field->activeBonus, 0);
    Core::Input::State().OnRightDown();
    EXPECT_FALSE(field->ClickBonus());
    Core::Input::State().OnRightUp();
    EXPECT_EQ(field->activeBonus, -1);
    EXPECT_TRUE(Indicator(0).ready);
    EXPECT_FLOAT_EQ(Indicator(0).fill, 1.0f);
    EXPECT_EQ(Played("CancelBonus"), 2);

    // An empty indicator is only marked pressed.
    field->HoverBonusPanel(IndicatorPoint(1));
    EXPECT_FALSE(field->ClickBonus());
    EXPECT_TRUE(Indicator(1).pressedWhileEmpty);

    // Selecting drops the chain being drawn.
    Down(IPoint(0, 0));
    Up(IPoint(0, 0));
    // Makes sure there is a chain to drop before the press below.
    ASSERT_EQ(field->chain.size(), 1u);
    PressIndicator(0);
    EXPECT_TRUE(field->chain.empty());
}

TEST_F(BonusTest, TheReshuffleRunsOnTheSelectingRelease)
{
    Lay({"ABAB", "BABA", "ABAB", "BABA", "ABAB"});
    Show(3);
    Charge(3);
    PressIndicator(3);
    // The press only selects; the reshuffle needs no target cell, so the release that follows
    // carries it out and ends the bonus.
    EXPECT_EQ(field->activeBonus, 3);
    ReleaseIndicator(3);
    EXPECT_EQ(field->activeBonus, -1);
    EXPECT_EQ(Played("DoBonus4"), 1);
    // The default is true, so reading false proves that the value was written. This name counts
    // bonuses from 0, while the sound DoBonus4 counts from 1.
    EXPECT_FALSE(info->GetLocalBoolOrDef("FirstUseBonus3", true));
    EXPECT_NE(LogText().find("Заблокировали поле при вызове DoReshuffleBonus()"), std::string::npos);
    // One entry comes from the filling and one from the use.
    ASSERT_EQ(field->bonusLog.size(), 2u);
    EXPECT_EQ(field->bonusLog.back().bonus, 3);
}

TEST_F(BonusTest, TheShovelNeedsEarth)
{
    // Rows are listed from the top, so the last string is row 0 and its '2' is the earth at (1,
    // 0).
    Lay({"AAA", "A2A"});
    Show(0);
    Charge(0);
    PressIndicator(0);
    ReleaseIndicator(0);
    Click(IPoint(0, 0));
    EXPECT_EQ(Played("ChipWrongSelect"), 1);
    EXPECT_TRUE(field->bonusInfoShown);
    EXPECT_EQ(field->bonusInfoText, "Bonus1InfoText1");
    EXPECT_EQ(field->bonusInfoCell, IPoint(0, 0));
    // A second wrong click repeats the sound but leaves the text and its cell alone.
    Click(IPoint(2, 1));
    EXPECT_EQ(Played("ChipWrongSelect"), 2);
    EXPECT_EQ(field->bonusInfoCell, IPoint(0, 0)) << "shown once";
    // A refused click costs nothing: the shovel stays selected and no chain is started under it.
    EXPECT_EQ(field->activeBonus, 0);
    EXPECT_TRUE(field->chain.empty());

    Click(IPoint(1, 0));
    EXPECT_EQ(field->activeBonus, -1);
    EXPECT_EQ(Played("DoBonus1"), 1);
    EXPECT_TRUE(At(1, 0).earthBreaking);
    EXPECT_EQ(info->GetLocalIntOrDef("UseBonus1", 0), 1);
    EXPECT_FALSE(info->GetLocalBoolOrDef("FirstUseBonus0", true));

    // Ice and stone get their own texts.
    const struct {
        // With both ice and stone on the cell, the text for stone wins.
        bool ice, stone;
        const char* text;
    } cases[] = {{true, false, "Bonus1InfoText2"}, {false, true, "Bonus1InfoText3"}, {true, true, "Bonus1InfoText3"}};
    for (const auto& c : cases) {
        Lay({"2"});
        At(0, 0).chip = 1;
        At(0, 0).ice = c.ice ? 1 : 0;
        At(0, 0).stone = c.stone;
        // The text is shown once, so the flag is cleared for each case; the bonus is then set
        // directly, without going through the panel.
        field->bonusInfoShown = false;
        field->activeBonus = 0;
        Click(IPoint(0, 0));
        EXPECT_EQ(field->bonusInfoText, c.text);
        EXPECT_EQ(field->activeBonus, 0);
    }
}

TEST_F(BonusTest, TheBombBurnsTheDiamond)
{
    std::vector<std::string> rows(7, "AAAAAAA");
    Lay(rows);
    SetChipSet({1, 2});
    // The ice and the debris chip both lie inside the blast, one cell from the centre at (3, 3).
    At(3, 4).ice = 1;
    At(4, 3).chip = kDebrisChip;
    Show(1);
    Charge(1);
    PressIndicator(1);
    ReleaseIndicator(1);
    Click(IPoint(3, 3));
    EXPECT_EQ(field->activeBonus, -1);
    // The cells whose column and row distances from the centre add up to at most 2, thirteen in
    // all: (5, 3) is in, (5, 4) with 2 + 1 is not.
    const std::set<std::pair<int, int>> expected = {{3, 3}, {2, 3}, {4, 3}, {3, 2}, {3, 4}, {2, 2}, {2, 4},
                                                    {4, 2}, {4, 4}, {1, 3}, {5, 3}, {3, 1}, {3, 5}};
    EXPECT_EQ(Burnt(), expected);
    // Thirteen cells and one more remover for the ice at (3, 4).
    EXPECT_EQ(MadeCount("ChipRemover:ChipFire"), 14) << "the iced chip's ice goes too";
    // The sound is not played by the click but requested through a delayed message.
    EXPECT_EQ(MadeCount("DelaySendMessage:GameLayer/GameField/PlayBonus2Sample"), 1);
    EXPECT_EQ(info->GetLocalIntOrDef("UseBonus2", 0), 1);
    EXPECT_EQ(info->GetLocalIntOrDef("KilledMusor", 0), 1);
    // The five columns fall and refill.
    for (int c = 1; c <= 5; ++c)
        EXPECT_TRUE(At(c, 6).falling) << c;
    // Column 0 is three cells from the centre, so nothing burns there and nothing falls.
    EXPECT_FALSE(At(0, 6).falling);
}

TEST_F(BonusTest, TheSwapRefusesTheSameKindAndReachesFar)
{
    Lay({"AiBxAAB"});
    // Turns the hole laid by 'x' into a stone, giving the row an iced chip, a stone and both kinds
    // of chip.
    At(3, 0).noChip = false;
    At(3, 0).stone = true;
    Show(2);
    Charge(2);
    PressIndicator(2);
    ReleaseIndicator(2);
    Click(IPoint(0, 0));
    EXPECT_EQ(field->swapFirstCell, IPoint(0, 0));
    EXPECT_EQ(Played("ChipSelect"), 1);
    // Cell 5 holds an A like the first cell, so the swap is refused, yet the first choice stays
    // and is used further down.
    Click(IPoint(5, 0));
    EXPECT_EQ(Played("ChipWrongSelect"), 1);
    EXPECT_EQ(field->activeBonus, 2);
    // An iced chip and a stone explain themselves.
    Click(IPoint(1, 0));
    EXPECT_EQ(field->bonusInfoText, "Bonus3InfoText1");
    // Without this the stone's text would not appear, as the ice's text has already been shown.
    field->bonusInfoShown = false;
    Click(IPoint(3, 0));
    EXPECT_EQ(field->bonusInfoText, "Bonus3InfoText2");
    Click(IPoint(6, 0));
    EXPECT_EQ(field->activeBonus, -1);
    ASSERT_EQ(MadeCount("SwapChip"), 1);
    // The first chosen cell comes first. The cells are six columns apart, so they need not be
    // neighbours.
    EXPECT_EQ(made.back().cells, (std::vector<IPoint>{IPoint(0, 0), IPoint(6, 0)}));
    EXPECT_FLOAT_EQ(made.back().delay, 1.5f);
    EXPECT_EQ(Played("DoBonus3"), 1);
    EXPECT_EQ(field->bonusLog.back().bonus, 2);
    EXPECT_EQ(field->bonusLog.back().col2, 6);

    // Pressing the first chip again drops the selection.
    Charge(2);
    PressIndicator(2);
    ReleaseIndicator(2);
    Click(IPoint(0, 0));
    Click(IPoint(0, 0));
    // -1000 marks that no first cell is chosen; the bonus itself remains active.
    EXPECT_EQ(field->swapFirstCell.x, -1000);
    EXPECT_EQ(field->activeBonus, 2);
}

TEST_F(BonusTest, NoBubblesWhileEmpty)
{
    GameField::BubbleList list;
    list.centre = FPoint(100, 100);
    list.fill = 0;
    // 600 steps of 0.05 are 30 seconds, long enough for a stray birth to show.
    for (int i = 0; i < 600; ++i)
        list.Update(0.05f);
    EXPECT_TRUE(list.bubbles.empty());
    list.fill = 0.5f;
    for (int i = 0; i < 60; ++i)
        list.Update(0.05f);
    EXPECT_FALSE(list.bubbles.empty());
    for (const auto& b : list.bubbles) {
        EXPECT_LE(b.size, 0.09f);
        // Smaller y is higher up, so bubbles must not rise more than 24 above the centre at 100;
        // the 0.01 allows for rounding.
        EXPECT_GE(b.y, 100 - 24.0f - 0.01f);
    }
    // Stopped: no births, and the moving ones leave.
    list.stopped = true;
    // Ten seconds let the last moving bubbles leave.
    for (int i = 0; i < 200; ++i)
        list.Update(0.05f);
    EXPECT_TRUE(list.bubbles.empty());
}

TEST_F(BonusTest, AReadyIndicatorUnderThePointerShowsThePressCursor)
{
    struct Cursor : GUI::WidgetCursor {
        void SetNormal() override { calls.push_back("normal"); }
        void SetActive() override { calls.push_back("active"); }
        void SetPressed() override { calls.push_back("pressed"); }
        std::vector<std::string> calls;
    } cursor;
    // The cursor is a local object behind a static setter, so it is taken away again at the end.
    // The checks are all EXPECT, since an ASSERT would return early and leave the pointer behind.
    GUI::Widget::SetCursor(&cursor);
    Show(1);
    field->HoverBonusPanel(IndicatorPoint(1));
    EXPECT_TRUE(cursor.calls.empty()) << "an empty indicator";
    Charge(1);
    field->HoverBonusPanel(IndicatorPoint(1));
    // Exactly one call: hovering the empty indicator before had left the cursor alone.
    EXPECT_EQ(cursor.calls, (std::vector<std::string>{"active"}));
    // The info button beside it, and the pause menu that stops the hover.
    field->HoverBonusPanel(IPoint(IndicatorPoint(0).x - 27 + 5, IndicatorPoint(0).y + 30 + 5));
    EXPECT_TRUE(Indicator(0).overInfoButton);
    // Moving to another spot on the panel clears the earlier hover.
    EXPECT_FALSE(Indicator(1).hovered);
    field->levelMap.shown = true;
    field->HoverBonusPanel(IndicatorPoint(1));
    EXPECT_FALSE(Indicator(1).hovered);
    GUI::Widget::SetCursor(nullptr);
}

TEST_F(BonusTest, UpdateRunsThePulseAndTheSelectionPhase)
{
    Show(0);
    Charge(0);
    field->UpdateBonusPanel(1.0f);
    // The pulse starts at -0.3 and runs at half speed, so one second brings it to 0.2.
    EXPECT_FLOAT_EQ(Indicator(0).pulseTime, -0.3f + 0.5f);
    field->UpdateBonusPanel(1.0f);
    // Now at 0.7, still short of 1; the third second takes it to 1.2 and starts the pulse.
    EXPECT_FALSE(Indicator(0).pulseStarted);
    field->UpdateBonusPanel(1.0f);
    EXPECT_TRUE(Indicator(0).pulseStarted) << "the first pulse runs at half speed up to 1";
    // The time counts down from 4, and three seconds have passed.
    EXPECT_FLOAT_EQ(Indicator(0).firstReadyTime, 1.0f);
    field->activeBonus = 0;
    field->UpdateBonusPanel(0.1f);
    // A tenth of a second raises the phase by 0.8.
    EXPECT_FLOAT_EQ(field->selectionPhase, 0.8f);
    field->activeBonus = -1;
    field->previousBonus = 0;
    // With no bonus active the phase runs back; it stops at 0 and does not go below, and the
    // remembered bonus is then forgotten.
    field->UpdateBonusPanel(0.2f);
    EXPECT_EQ(field->selectionPhase, 0.0f);
    EXPECT_EQ(field->previousBonus, -1);
}

}  // namespace
