// Chains drawn with the mouse, their completion, and the earth and ice hits.

#include <cmath>

#include "chain_support.h"
#include "game/state/AchievementList.h"
#include "game/state/Achievements.h"
#include "game/state/AchievementItem.h"

namespace {

using playtest::ChainTest;

// Lays small boards as text, plays presses, moves and releases on them and checks the chain, the
// flags on the squares, and the sounds and controllers the field asks for. The first string given
// to Lay is the top row, so row 0 is the last string; in these boards A squares hold chip 1 and B
// squares chip 2. A finished chain only shows up as a recorded "SequenceDestroyer", so the chips
// stay on the board and the same cells can be drawn again. Later tests cover the swap counter, the
// achievement plate and the long-chain text, and the last ones hit earth and ice directly and look
// into the energy grid.
class FieldChainTest : public ChainTest {};

// Turns (column, row) pairs into cells in the order given. The order matters twice: it is the path
// that is drawn, and comparisons with the field's chain are element by element.
std::vector<IPoint> Cells(std::initializer_list<std::pair<int, int>> list)
{
    std::vector<IPoint> cells;
    for (const auto& p : list)
        cells.push_back(IPoint(p.first, p.second));
    return cells;
}

TEST_F(FieldChainTest, TwoDropSilentlyThreeCompleteAndTheTutorialWantsFour)
{
    Lay({"AAAAB", "BBBBB"});
    Drag(Cells({{0, 1}, {1, 1}}));
    EXPECT_TRUE(field->chain.empty());
    EXPECT_EQ(MadeCount("SequenceDestroyer"), 0);
    EXPECT_EQ(Played("ClearChain"), 0);

    Drag(Cells({{0, 1}, {1, 1}, {2, 1}}));
    EXPECT_TRUE(field->chain.empty());
    ASSERT_EQ(MadeCount("SequenceDestroyer"), 1);
    EXPECT_EQ(made.back().cells, Cells({{0, 1}, {1, 1}, {2, 1}}));
    EXPECT_EQ(Played("ClearChain"), 1);

    // While either of these tasks is active the same three chips no longer complete, and a fourth
    // is needed. Both records are cleared on each pass, so the counts belong to one task only.
    for (const char* task : {"M3FirstMatch", "M3SecondMatch"}) {
        made.clear();
        tasks->accepted.clear();
        tasks->activeTask = task;
        Drag(Cells({{0, 1}, {1, 1}, {2, 1}}));
        EXPECT_EQ(MadeCount("SequenceDestroyer"), 0) << task;
        Drag(Cells({{0, 1}, {1, 1}, {2, 1}, {3, 1}}));
        EXPECT_EQ(MadeCount("SequenceDestroyer"), 1) << task;
        // Every added chip is reported, then the two releases.
        std::vector<std::string> ends;
        // A release reports "OnDestroySequence" whether or not the chain was long enough, so the
        // refused drag of three and the accepted drag of four give two entries.
        for (const std::string& m : tasks->accepted)
            if (m == "OnDestroySequence")
                ends.push_back(m);
        EXPECT_EQ(ends.size(), 2u) << task;
    }
}

TEST_F(FieldChainTest, TheTutorialHearsTheLengthAsTrueOrFalse)
{
    // Replaces the recording of the base queue, which is not called from here, and keeps what the
    // messages carry rather than just their names: the data of each release and the "dragging"
    // flag of each added chip.
    struct Queue : playtest::RecordingQueue {
        void AcceptMessage(const Message& m) override
        {
            if (m.getPublisher() == "OnDestroySequence")
                data.push_back(m.getData());
            if (m.getPublisher() == "OnAddChipInChain") {
                Message copy = m;
                added.push_back(copy.getVariables().getBool("dragging"));
            }
        }
        std::vector<std::string> data;
        std::vector<bool> added;
    };
    auto queue = std::make_unique<Queue>();
    // The field takes ownership of the queue below, so this raw pointer is the way to read the
    // results and is good only while the field keeps that queue.
    Queue* q = queue.get();
    q->activeTask = "M3FirstMatch";
    field->taskQueue = std::move(queue);
    Lay({"AAAA"});
    Drag(Cells({{0, 0}, {1, 0}, {2, 0}}));
    Drag(Cells({{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    // Three chips are refused under this task and four accepted, in that order. The two drags add
    // 3 + 4 = 7 chips, which is the count checked next.
    EXPECT_EQ(q->data, (std::vector<std::string>{"false", "true"}));
    // The press adds the first chip, the moves the others while dragging.
    ASSERT_EQ(q->added.size(), 7u);
    EXPECT_FALSE(q->added[0]);
    EXPECT_TRUE(q->added[1]);
}

TEST_F(FieldChainTest, ClickByClickChainsAndAPressOnTheLastChip)
{
    Lay({"AAAB"});
    // A single chip survives the release, which is what makes building a chain click by click
    // possible. A lone first chip glints in a loop until a second one joins it.
    Click(IPoint(0, 0));
    ASSERT_EQ(field->chain.size(), 1u);
    EXPECT_TRUE(At(0, 0).glintLoop);
    EXPECT_TRUE(At(0, 0).inChain);
    Click(IPoint(1, 0));
    ASSERT_EQ(field->chain.size(), 2u);
    EXPECT_FALSE(At(0, 0).glintLoop);
    // Two chips: the press on the last one and the release drop them.
    Click(IPoint(1, 0));
    EXPECT_TRUE(field->chain.empty());
    EXPECT_FALSE(At(0, 0).inChain);
    EXPECT_EQ(MadeCount("SequenceDestroyer"), 0);

    Click(IPoint(0, 0));
    Click(IPoint(1, 0));
    Click(IPoint(2, 0));
    EXPECT_EQ(field->chain.size(), 3u);
    EXPECT_EQ(MadeCount("SequenceDestroyer"), 0);
    // Three chips stay waiting after their clicks; it takes another press on the last one to
    // complete them. The same press on a chain of two, above, drops it instead.
    Click(IPoint(2, 0));
    EXPECT_EQ(MadeCount("SequenceDestroyer"), 1);
    EXPECT_TRUE(field->chain.empty());

    // A press on a chip of another colour starts a new chain.
    Click(IPoint(0, 0));
    Click(IPoint(3, 0));
    ASSERT_EQ(field->chain.size(), 1u);
    EXPECT_EQ(field->chain[0], IPoint(3, 0));
    // The old chain is not extended or completed by the other colour: its one chip gives way to
    // (3, 0), and the chain's colour becomes that of B, 2.
    EXPECT_EQ(field->chainColour, 2);
}

TEST_F(FieldChainTest, DraggingBackShortensSilently)
{
    Lay({"AAAA"});
    Down(IPoint(0, 0));
    Move(IPoint(1, 0));
    Move(IPoint(2, 0));
    Move(IPoint(3, 0));
    const std::size_t before = samples.size();
    // The pointer jumps from the fourth chip to the second without touching the third. Reaching a
    // cell already in the chain cuts off everything after it, so both (2, 0) and (3, 0) must lose
    // their inChain flag.
    Move(IPoint(1, 0));
    EXPECT_EQ(field->chain, Cells({{0, 0}, {1, 0}}));
    EXPECT_EQ(samples.size(), before);
    EXPECT_FALSE(At(2, 0).inChain);
    EXPECT_FALSE(At(3, 0).inChain);
    Move(IPoint(0, 0));
    EXPECT_EQ(field->chain.size(), 1u);
    // Back to one chip, the chain glints in a loop again, as it does right after the first press.
    EXPECT_TRUE(At(0, 0).glintLoop);
}

TEST_F(FieldChainTest, TheCornerSlideSwapsTheEnd)
{
    // Row 1: A A ; row 0: B A. Chain (0,1) -> (1,1); diagonal to (0,0)? No:
    // the slide takes a cell diagonal to the end that touches the chip before it.
    Lay({"AA", "AB"});
    Down(IPoint(0, 1));
    Move(IPoint(1, 1));
    ASSERT_EQ(field->chain.size(), 2u);
    // (0, 0) lies diagonal to the end (1, 1) and directly below (0, 1), the chip before the end.
    // It therefore takes the place of the end, and the length stays 2.
    Move(IPoint(0, 0));
    EXPECT_EQ(field->chain, Cells({{0, 1}, {0, 0}}));
    EXPECT_FALSE(At(1, 1).inChain);
    EXPECT_TRUE(At(0, 0).inChain);
}

TEST_F(FieldChainTest, FastDragsFollowTheShortestPathOrTakeChipsOff)
{
    // A fast drag from (0,0) to (3,0) over a row of one colour.
    Lay({"BBBBB", "AAAAB"});
    Down(IPoint(0, 0));
    const std::size_t before = samples.size();
    Move(IPoint(3, 0));
    EXPECT_EQ(field->chain, Cells({{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    ASSERT_EQ(samples.size(), before + 1) << "one sound for the whole path";
    // The speed depends on the length after the whole path is added: four chips give 0.5 + 0.05 *
    // 4 = 0.7.
    EXPECT_FLOAT_EQ(samples.back().speed, 0.5f + 0.05f * 4);
    Up(IPoint(3, 0));

    // A cell that cannot be chained next to the end changes nothing.
    Lay({"AAxA"});
    Down(IPoint(0, 0));
    Move(IPoint(1, 0));
    Move(IPoint(2, 0));
    EXPECT_EQ(field->chain.size(), 2u);
    Up(IPoint(2, 0));

    // The end cannot reach (2, 1) but the chain's first chip can.
    //  row 1: A . A
    //  row 0: A A B
    Lay({"AAA", "AAB"});
    At(1, 1).chip = 3;
    Down(IPoint(0, 0));
    Move(IPoint(1, 0));
    EXPECT_EQ(field->chain.size(), 2u);
    // From (1,0) the way to (2,1) is closed ((2,0) and (1,1) are other
    // colours); from (0,0) it is closed as well: the chain stays.
    Move(IPoint(2, 1));
    EXPECT_EQ(field->chain, Cells({{0, 0}, {1, 0}}));
    Up(IPoint(2, 1));

    //  row 2: A A A
    //  row 1: A B A
    //  row 0: A A B   chain (0,0) (1,0); a jump to (2,1) goes round by the left.
    Lay({"AAA", "ABA", "AAB"});
    // From the end (1, 0) both ways on are B squares, (2, 0) and (1, 1), so (2, 1) cannot be
    // reached. The search falls back to (0, 0), takes (1, 0) off and adds the five cells of the
    // way round, which makes six in all.
    Down(IPoint(0, 0));
    Move(IPoint(1, 0));
    Move(IPoint(2, 1));
    EXPECT_EQ(field->chain, Cells({{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}}));
    EXPECT_FALSE(At(1, 0).inChain);
}

TEST_F(FieldChainTest, WhatCannotBeChainedAndIceCan)
{
    Lay({"AiAAAAAA"});
    // Each square from column 3 to 7 gets just one reason to be refused, so that a failure points
    // at one rule.
    At(3, 0).chip = kDebrisChip;
    At(4, 0).stone = true;
    At(5, 0).noChip = true;
    At(6, 0).bonusItem = 2;
    At(7, 0).falling = true;
    Down(IPoint(0, 0));
    Move(IPoint(1, 0));
    Move(IPoint(2, 0));
    EXPECT_EQ(field->chain.size(), 3u) << "the iced chip is chained";
    for (int c = 3; c <= 7; ++c) {
        Move(IPoint(c, 0));
        EXPECT_EQ(field->chain.size(), 3u) << c;
    }
    Up(IPoint(2, 0));
    // Each square is also pressed alone, because on the drag (3, 0) already bars the way to those
    // behind it.
    for (int c = 3; c <= 7; ++c) {
        Click(IPoint(c, 0));
        EXPECT_TRUE(field->chain.empty()) << c;
    }
    // Column 2 was chained a moment ago, so the flag set here is the only thing that can refuse
    // it. It is cleared again before the next flag is tried.
    At(2, 0).earthBreaking = true;
    EXPECT_FALSE(field->IsChainable(IPoint(2, 0)));
    At(2, 0).earthBreaking = false;
    At(2, 0).moving = true;
    EXPECT_FALSE(field->IsChainable(IPoint(2, 0)));
}

TEST_F(FieldChainTest, ADoubleClickIsTwoClicksAndTheSoundRises)
{
    Lay({"AAAAAAAAAA"});
    Click(IPoint(0, 0));
    Click(IPoint(1, 0));
    // The button state is set by hand around the call, so the double click reaches the field
    // without a separate press event. The handler alone has to do the work of both clicks.
    Core::Input::State().OnLeftDown();
    field->MouseDoubleClick(Point(IPoint(2, 0)));
    Core::Input::State().OnLeftUp();
    EXPECT_EQ(field->chain.size(), 3u) << "the first click of the pair appended, the second is on the end";
    EXPECT_EQ(MadeCount("SequenceDestroyer"), 0);
    // Now the chain already holds three and (2, 0) is its end, so the pair completes it, and only
    // once.
    field->MouseDoubleClick(Point(IPoint(2, 0)));
    EXPECT_EQ(MadeCount("SequenceDestroyer"), 1);

    // Drops the sounds of the clicks above, so that ten added chips give exactly ten speeds. Chip
    // n plays at 0.5 + 0.05 * n: 0.55 for the first, 1.0 for the tenth.
    samples.clear();
    Down(IPoint(0, 0));
    for (int c = 1; c < 10; ++c)
        Move(IPoint(c, 0));
    std::vector<float> speeds;
    for (const auto& s : samples)
        if (s.name == "AddChipInChain")
            speeds.push_back(s.speed);
    ASSERT_EQ(speeds.size(), 10u);
    for (std::size_t i = 0; i < speeds.size(); ++i)
        EXPECT_NEAR(speeds[i], 0.55f + 0.05f * static_cast<float>(i), 1e-5f);
    EXPECT_NEAR(speeds.back(), 1.0f, 1e-5f);
}

TEST_F(FieldChainTest, APressOutsideTheTableReadsNothing)
{
    Lay({"AAA"});
    // A negative scroll puts the press far left of and below the board.
    for (const FPoint scroll : {FPoint(-60, -60), FPoint(-100, -100), FPoint(-4000, -9000), FPoint(9000, 9000)}) {
        field->scroll = scroll;
        Click(IPoint(0, 0));
        Down(IPoint(0, 0));
        Move(IPoint(1, 1));
        Up(IPoint(1, 1));
        EXPECT_TRUE(field->chain.empty());
    }
    // With cells of 44 px, -60 px is about -1.36 cells and gives column -1, and -100 px is about
    // -2.27 cells and gives -2. Both stay negative, so a press left of the board is not taken for
    // column 0.
    field->scroll = FPoint(-60, 0);
    EXPECT_EQ(field->ScreenToCell(IPoint(0, 0)).x, -1);
    field->scroll = FPoint(-100, 0);
    EXPECT_EQ(field->ScreenToCell(IPoint(0, 0)).x, -2);
}

TEST_F(FieldChainTest, RightButtonAndBlockedInputDropTheChain)
{
    Lay({"AAAA"});
    Down(IPoint(0, 0));
    Move(IPoint(1, 0));
    // This changes the input state only; the chain is checked after the next move, which finds the
    // right button down and ends the drag.
    Core::Input::State().OnRightDown();
    Move(IPoint(2, 0));
    EXPECT_TRUE(field->chain.empty());
    EXPECT_FALSE(field->dragging);
    Core::Input::State().OnRightUp();
    Up(IPoint(2, 0));

    // The two blocks are tried one at a time, each lifted before the next. The last click shows
    // that input works again once both are gone.
    field->levelEnding = true;
    Click(IPoint(0, 0));
    EXPECT_TRUE(field->chain.empty());
    field->levelEnding = false;
    field->blockCount = 1;
    Click(IPoint(0, 0));
    EXPECT_TRUE(field->chain.empty());
    field->blockCount = 0;
    Click(IPoint(0, 0));
    EXPECT_EQ(field->chain.size(), 1u);
    EXPECT_TRUE(field->firstPressDone);
}

// --- completion ---

class CompletionTest : public ChainTest {
protected:
    // The base goes first because the settings are copied into its work folder. The copy throws if
    // the file is already there, so each test needs a fresh folder. The list is pointed at the
    // file only once it exists.
    void SetUp() override
    {
        ChainTest::SetUp();
        std::filesystem::copy_file(std::string(VANTOREL_SAMPLE_DIR) + "/Achievements_settings.xml",
                                   work_ / "Achievements_settings.xml");
        AchievementList::SetSettingsFile("Achievements_settings.xml");
        info = MakeInfo(3);
    }
    void TearDown() override
    {
        // The settings file name is static state that outlives the test, so it is set back here,
        // after info is released and before the base cleans up.
        info.reset();
        AchievementList::SetSettingsFile("");
        ChainTest::TearDown();
    }
    // Both limits are written before the reload, which passes them on together. A chain of text1
    // chips or more shows a text, and from text2 on a text of the other kind.
    void Balance(int text1, int text2)
    {
        info->SetGlobalInt("LongChainForText1", text1);
        info->SetGlobalInt("LongChainForText2", text2);
        ReloadBalance(*info);
    }
    std::unique_ptr<GameInfo> info;
};

TEST_F(CompletionTest, TheFirstTwoSwapsAndTheAchievements)
{
    Lay({"AAAAAA"});
    ASSERT_EQ(info->GetLocalIntOrDef("CountSwap", 0), 0);
    Drag(Cells({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}));
    EXPECT_EQ(info->GetLocalIntOrDef("CountSwap", 0), 1);
    ASSERT_EQ(MadeCount("DelaySendMessage:GameLayer/GameField/TwentyMinetsAfterFirstSwap"), 1);
    // Other controllers are recorded for the same chain, so the delayed message is picked out by
    // the start of its kind.
    for (const auto& m : made) {
        if (m.kind.rfind("DelaySendMessage", 0) == 0) {
            EXPECT_FLOAT_EQ(m.delay, 20.0f);
        }
    }
    // Six chips: "LongChain" holds 6 and the field's record one chain.
    const AchievementItem* longChain = Achievements_Find("LongChain");
    ASSERT_NE(longChain, nullptr);
    EXPECT_EQ(longChain->GetCounter(), 6);
    EXPECT_EQ(field->achievements.chainTimes.size(), 1u);
    // No plate is queued on this queue's level: nothing failed either way.
    Drag(Cells({{0, 0}, {1, 0}, {2, 0}}));
    // The counter stops at two: the third chain below leaves it there. The delayed message belongs
    // to the first swap alone, so its count is still 1 after the second.
    EXPECT_EQ(info->GetLocalIntOrDef("CountSwap", 0), 2);
    EXPECT_EQ(MadeCount("DelaySendMessage:GameLayer/GameField/TwentyMinetsAfterFirstSwap"), 1);
    Drag(Cells({{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(info->GetLocalIntOrDef("CountSwap", 0), 2);
    EXPECT_EQ(field->hintIdleTime, 0.0f);
}

TEST_F(CompletionTest, ANewLongChainLevelQueuesThePlateOrNothing)
{
    Lay({"AAAAAAAAAAA"});
    std::vector<IPoint> all;
    for (int c = 0; c < 11; ++c)
        all.push_back(IPoint(c, 0));
    Drag(all);
    EXPECT_EQ(tasks->queued, (std::vector<std::string>{"Achieve"}));
    EXPECT_EQ(std::count(tasks->accepted.begin(), tasks->accepted.end(), "Init"), 1);
    EXPECT_EQ(tasks->accepted.back(), "Start");

    // Without a queue a new level queues nothing and nothing fails.
    field->taskQueue.reset();
    Lay({"BBBBBBBBBBBBBBBBBBBBB"});
    std::vector<IPoint> longer;
    for (int c = 0; c < 21; ++c)
        longer.push_back(IPoint(c, 0));
    Drag(longer);
    // The record is not cleared between the two drags, so the chain of 11 and the chain of 21 both
    // count.
    EXPECT_EQ(MadeCount("SequenceDestroyer"), 2);
}

TEST_F(CompletionTest, LongChainTextKindsAndClamp)
{
    Balance(5, 8);
    const struct {
        int length;
        int texts;
        // With limits 5 and 8, a chain of 4 shows nothing, 5 and 7 give kind 2, and 8 and 10 give
        // kind 1. Both limits are inclusive.
        int kind;
    } cases[] = {{4, 0, 0}, {5, 1, 2}, {7, 1, 2}, {8, 1, 1}, {10, 1, 1}};
    for (const auto& c : cases) {
        made.clear();
        Lay({std::string(static_cast<std::size_t>(c.length), 'A')});
        std::vector<IPoint> cells;
        for (int i = 0; i < c.length; ++i)
            cells.push_back(IPoint(i, 0));
        Drag(cells);
        ASSERT_EQ(MadeCount("ShowLongChainText"), c.texts) << c.length;
        if (c.texts) {
            // The text is the last controller made for a chain, after the destroyer, so it is at
            // the back; its kind is recorded in the chip field.
            EXPECT_EQ(made.back().chip, c.kind) << c.length;
            EXPECT_FLOAT_EQ(made.back().delay, -0.3f);
        }
    }
    // Ending at the lower-left corner of the screen: (128, 32); the upper
    // right: (672, 568).
    const struct {
        std::vector<std::string> rows;
        std::vector<IPoint> cells;
        IPoint at;
    } corners[] = {
        {{"AAAAA"}, Cells({{4, 0}, {3, 0}, {2, 0}, {1, 0}, {0, 0}}), IPoint(128, 32)},
    };
    for (const auto& c : corners) {
        made.clear();
        Lay(c.rows);
        Drag(c.cells);
        ASSERT_EQ(MadeCount("ShowLongChainText"), 1);
        // For this controller the recorded col and row are a screen position in pixels, not a
        // cell.
        EXPECT_EQ(IPoint(made.back().col, made.back().row), c.at);
    }
    made.clear();
    std::vector<std::string> rows(14, std::string(19, '.'));
    // The first string is the top row, so the five chips lie in row 13, columns 13 to 17.
    // Unscrolled, the last cell starts at 17 * 44 = 748 and 13 * 44 = 572 px, past both limits,
    // and the text is held at (672, 568).
    rows[0] = std::string(13, '.') + "AAAAA.";
    Lay(rows);
    Drag(Cells({{13, 13}, {14, 13}, {15, 13}, {16, 13}, {17, 13}}));
    ASSERT_EQ(MadeCount("ShowLongChainText"), 1);
    EXPECT_EQ(IPoint(made.back().col, made.back().row), IPoint(672, 568));
}

// --- earth and ice ---

TEST_F(FieldChainTest, IceBreaksBeforeEarthAndEarthTwoTakesTwoHits)
{
    Lay({"2"});
    At(0, 0).ice = 1;
    At(0, 0).chip = 1;
    field->HitSquareEarth(0, 0, 0, true, true);
    EXPECT_TRUE(At(0, 0).iceBreaking);
    EXPECT_FALSE(At(0, 0).earthBreaking);
    // With the ice break running, the next hit reaches the earth.
    field->HitSquareEarth(0, 0, 0, true, true);
    EXPECT_TRUE(At(0, 0).earthBreaking);
    // Starting the break does not lower the earth yet. The level falls when the break ends, or at
    // once when another hit arrives first.
    EXPECT_EQ(At(0, 0).earth, 2);
    field->HitSquareEarth(0, 0, 0.25f, true, false);
    EXPECT_EQ(At(0, 0).earth, 1) << "a second hit while breaking lowers it at once";
    EXPECT_FLOAT_EQ(At(0, 0).earthBreakTime, 0.25f);
    EXPECT_TRUE(At(0, 0).earthPiecesSent);
    // The end of the break takes the last level.
    At(0, 0).iceBreaking = false;
    At(0, 0).ice = 0;
    // Ten steps of 0.1 s make one second, enough for the break restarted at 0.25 to run out and
    // take earth from 1 to 0.
    for (int i = 0; i < 10; ++i)
        field->UpdateSquares(0.1f);
    EXPECT_EQ(At(0, 0).earth, 0);
    EXPECT_FALSE(At(0, 0).earthBreaking);

    // A stone or a gate stone takes no hit.
    Lay({"2"});
    At(0, 0).stone = true;
    field->HitSquareEarth(0, 0, 0, true, true);
    EXPECT_FALSE(At(0, 0).earthBreaking);
    At(0, 0).stone = false;
    // Gate number 0 already counts as a gate, so "no gate" has to be some other value.
    At(0, 0).barrierGate = 0;
    field->HitSquareEarth(0, 0, 0, true, true);
    EXPECT_FALSE(At(0, 0).earthBreaking);
    // Off the board: nothing.
    field->HitSquareEarth(-5, 900, 0, true, true);
}

TEST_F(FieldChainTest, ClearEarthAtMostOncePerTenthOfASecond)
{
    Lay({"3333"});
    // Starts well past the tenth of a second, so the first hit sounds and sets the time back to
    // zero. The other three come at the same instant and stay silent.
    field->earthSoundTime = 1;
    for (int c = 0; c < 4; ++c)
        field->HitSquareEarth(c, 0, 0, true, true);
    EXPECT_EQ(Played("ClearEarth"), 1);
    field->earthSoundTime = 0.11f;
    field->HitSquareEarth(0, 0, 0, false, true);
    EXPECT_EQ(Played("ClearEarth"), 1) << "a silent hit restarts the gate too";
    EXPECT_EQ(field->earthSoundTime, 0.0f);
    field->earthSoundTime = 0.11f;
    field->HitSquareEarth(1, 0, 0, true, true);
    EXPECT_EQ(Played("ClearEarth"), 2);
}

TEST_F(FieldChainTest, AReopenedSquareTakesEnergyOnlyAboveTheThreshold)
{
    // Square (1, 0) with earth between two plain squares.
    Lay({"010"});
    field->WallEnergyGrid();
    field->ResetEnergyPool();
    At(0, 0).quadrantCount[0][1] = 13;  // right of (0,0): its lower-right quarter
    At(2, 0).quadrantCount[0][0] = 12;  // at the threshold: nothing
    field->ReopenSquareEnergy(1, 0);
    EXPECT_EQ(At(1, 0).earth, 0);
    // Each square covers 10 x 10 grid cells, so square (1, 0) has columns 10 to 19. One quarter of
    // the left neighbour above the threshold of 12 fills the whole edge beside it, ten parts; the
    // right neighbour, at exactly 12, adds none.
    EXPECT_EQ(field->energyParts.liveCount, 10);
    for (int j = 0; j < 10; ++j) {
        EXPECT_NE(field->energyGrid.Part(10, j, 0), EnergyGrid::kNone) << "the left edge column " << j;
        EXPECT_EQ(field->energyGrid.Part(19, j, 0), EnergyGrid::kNone) << "the right edge column " << j;
        EXPECT_EQ(field->energyGrid.Part(15, j, 1), EnergyGrid::kWall);
    }
    // Earth above 1 lowers without opening.
    Lay({"3"});
    field->WallEnergyGrid();
    field->ReopenSquareEnergy(0, 0);
    EXPECT_EQ(At(0, 0).earth, 2);
    EXPECT_EQ(field->energyGrid.Part(5, 5, 0), EnergyGrid::kWall);
}

TEST_F(FieldChainTest, TheSourceSeedLivesOnThroughTheReopening)
{
    Lay({"1"});
    field->energySource = IPoint(0, 0);
    field->WallEnergyGrid();
    field->ResetEnergyPool();
    // Spawned after the pool reset, which would otherwise clear it. The part sits inside the
    // closed source square, and opening that square must neither remove it nor add another.
    EnergyPart* seed = field->SpawnEnergyPart(0, 5, 5, 200);
    ASSERT_NE(seed, nullptr);
    field->ReopenSquareEnergy(0, 0);
    EXPECT_TRUE(seed->alive);
    EXPECT_EQ(field->energyParts.liveCount, 1);
}

}  // namespace
