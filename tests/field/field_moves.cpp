// The chains the player could draw, the move hint's timing and the reshuffle.

#include <algorithm>

#include "game/field/FieldView.h"
#include "play_support.h"

namespace {

using playtest::PlayTest;

// With the scroll at (0, 0) the search covers rows 2 .. 12: the boards below
// leave rows 0 and 1 empty.
std::vector<std::string> Board(std::vector<std::string> top)
{
    // Rows are written from the top down, so the last string is row 0. The two rows of dots added
    // here lift the given ones: the single row "AAA" ends up in row 2. The list must not be empty,
    // since the first row sets the width.
    top.push_back(std::string(top.front().size(), '.'));
    top.push_back(std::string(top.front().size(), '.'));
    return top;
}

class MovesTest : public PlayTest {};

TEST_F(MovesTest, CandidatesOfSmallShapes)
{
    // A candidate needs three touching chips of one colour, and a bare 2 x 2 block does not count.
    // In "two colours" the three A's give one and the five B's the other. In the ice case each "i"
    // is an iced chip of the first colour, so the two of them and the A at the top right make the
    // three.
    const struct {
        const char* name;
        std::vector<std::string> rows;
        std::size_t candidates;
    } cases[] = {
        {"row of three", {"AAA"}, 1},
        {"row of two", {"AA."}, 0},
        {"L", {"A.", "AA"}, 1},
        {"2 x 2", {"AA", "AA"}, 0},
        {"two colours", {"AAAB", "BBBB"}, 2},
        {"ice does not matter", {"ABiA", "ABix"}, 1},
    };
    for (const auto& c : cases) {
        Lay(Board(c.rows));
        field->FindPossibleChains();
        EXPECT_EQ(field->possibleChains.size(), c.candidates) << c.name;
    }
    Lay(Board({"AAA"}));
    field->FindPossibleChains();
    ASSERT_EQ(field->possibleChains.size(), 1u);
    EXPECT_EQ(field->possibleChains[0].size(), 3u);
    // The middle chip of the three is in motion, which leaves only two single chips at rest and so
    // no candidate.
    At(1, 2).falling = true;
    field->FindPossibleChains();
    EXPECT_TRUE(field->possibleChains.empty());
}

TEST_F(MovesTest, TheLastColumnOfTheAreaIsLeftOut)
{
    // The area spans 17 columns, 0 to 16. Three chips stacked in column 15 are found, while the
    // same stack in column 16, the last one, is not.
    for (int column : {15, 16}) {
        std::vector<std::string> rows(3, std::string(21, '.'));
        for (std::string& row : rows)
            row[static_cast<std::size_t>(column)] = 'A';
        // Puts a square in column 20, so the board reaches beyond the searched area and the limit
        // comes from the area, not from the board's edge.
        rows[0][20] = 'x';
        Lay(Board(rows));
        ASSERT_EQ(field->GetSearchArea().columns, 17);
        field->FindPossibleChains();
        EXPECT_EQ(field->possibleChains.size(), column == 15 ? 1u : 0u) << column;
    }
}

TEST_F(MovesTest, SearchAreaStaysInsideTheAnalysisGrid)
{
    std::vector<std::string> rows(60, std::string(60, 'x'));
    Lay(rows);
    // At 44 pixels a square this view would span about 90 squares, well over the 48 the search can
    // hold. The rectangle is global, so it is set back before the checks, and a failing one cannot
    // leave it changed.
    FieldViewRect = IRect(0, 0, 4000, 4000);
    const GameField::SearchArea a = field->GetSearchArea();
    FieldViewRect = IRect(0, 0, 800, 600);
    EXPECT_EQ(a.columns, 48);
    EXPECT_EQ(a.rows, 48);
}

// The camera centred on a source in the last column and row puts the view's
// area past the board; the reshuffle's colours stop at the board's edge
// (AddressSanitizer shows a read past them).
TEST_F(MovesTest, ReshuffleAtTheBoardsCornerStaysOnTheBoard)
{
    RecordCreators();
    field->squares.clear();
    Square corner(199, 199);
    corner.noChip = true;
    field->squares.push_back(corner);
    for (int c : {195, 196}) {
        Square square(c, 197);
        // Columns 195 and 196 get chips 1 and 2. Two chips of different colours can never form a
        // chain, so the reshuffle has to fail, but only after it has gone through the area.
        square.chip = c - 194;
        field->squares.push_back(square);
    }
    // The squares were changed by hand, so the board has to be rebuilt from them before anything
    // looks them up.
    field->RebuildBoard();
    field->scroll = FPoint(199 * 44 - 400, 199 * 44 - 300);
    const GameField::SearchArea a = field->GetSearchArea();
    // Makes sure the area really runs past the board; without that the test would pass without
    // touching the edge at all.
    ASSERT_GT(a.firstColumn + a.columns, GameField::kBoardSize);
    ASSERT_GT(a.firstRow + a.rows, GameField::kBoardSize);
    EXPECT_FALSE(field->DoReshuffle(0.37f));
    EXPECT_TRUE(made.empty());
}

TEST_F(MovesTest, LargeRegionOfOneColourEndsWithinTheProbeBudget)
{
    // Eleven rows of sixteen give 176 chips of one colour, and the tail adds one. The number of
    // paths through such a block is far too large to try them all, so coming to an end at all is
    // the main thing tested.
    std::vector<std::string> rows(11, std::string(16, 'A'));
    rows.push_back(std::string(16, '.'));
    rows.back()[0] = 'A';  // a tail: the one start
    Lay(Board(rows));
    field->FindPossibleChains();
    EXPECT_FALSE(field->possibleChains.empty());
}

TEST_F(MovesTest, HintWaitsByLevelAndNeverDuringPlay)
{
    RecordCreators();
    Lay(Board({"AAA"}));
    field->FindPossibleChains();
    const struct {
        int level;
        int halfSeconds;
    } cases[] = {{0, 8}, {1, 14}, {2, 20}};
    // The wait is counted in half seconds: 8, 14 and 20 steps are 4, 7 and 10 seconds for levels
    // 0, 1 and 2. The cap of 100 steps ends the loop if no hint ever comes.
    for (const auto& c : cases) {
        made.clear();
        field->levelNumber = c.level;
        field->hintIdleTime = 0;
        int steps = 0;
        while (MadeCount("ShowMaybeMove") == 0 && steps < 100) {
            field->UpdateMoveHint(0.5f);
            ++steps;
        }
        EXPECT_EQ(steps, c.halfSeconds) << c.level;
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0].cells.size(), 3u);
        EXPECT_TRUE(made[0].flag);
    }

    // Sixty half-second steps are three times the longest wait above, so a hint that was merely
    // delayed would still be caught.
    auto noHintFor30s = [this](const char* what) {
        made.clear();
        field->hintIdleTime = 0;
        for (int i = 0; i < 60; ++i)
            field->UpdateMoveHint(0.5f);
        EXPECT_EQ(MadeCount("ShowMaybeMove"), 0) << what;
    };
    field->chain.push_back(IPoint(0, 2));
    noHintFor30s("chain");
    // Each blocker is undone before the next is set, so every round tests one cause alone.
    field->chain.clear();
    field->activeBonus = 1;
    noHintFor30s("bonus");
    field->activeBonus = -1;
    tasks->activeTask = "Tutorial";
    noHintFor30s("task");
    tasks->activeTask = "";
    field->fieldMoving = true;
    noHintFor30s("scroll");
}

TEST_F(MovesTest, OnlyTwoByTwoMatchesAreReshuffledAfterASecondAtRest)
{
    RecordCreators();
    // Two 2 x 2 blocks side by side: there are plenty of matching neighbours but no chain to draw,
    // which is the state the reshuffle exists for.
    Lay(Board({"AABB", "AABB"}));
    field->FindPossibleChains();
    ASSERT_TRUE(field->possibleChains.empty());
    field->energyStarted = true;
    field->firstPressDone = true;
    field->UpdateNoMovesTrigger(0.5f);
    EXPECT_EQ(MadeCount("ReshuffleChipNew"), 0);
    // The two half seconds add up to the full second at rest; the first one alone must not start
    // anything.
    field->UpdateNoMovesTrigger(0.5f);
    EXPECT_EQ(MadeCount("ReshuffleChipNew"), 8);
    EXPECT_EQ(MadeCount("ShowNoMovesReshuffle"), 1);
    EXPECT_EQ(field->stillnessTime, 0.0f);
    // The reshuffle deals the same chips out again.
    std::vector<int> chips;
    for (const playtest::MadeController& m : made)
        if (m.kind == "ReshuffleChipNew") {
            chips.push_back(m.chip);
            EXPECT_FLOAT_EQ(m.delay, 0.37f);
        }
    std::sort(chips.begin(), chips.end());
    // Four chips of each colour, as on the board before: the reshuffle moves colours around but
    // neither adds nor loses any.
    EXPECT_EQ(chips, (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 2}));
    // Blocked around the reshuffle: the field handles both itself.
    EXPECT_EQ(field->blockCount, 0);
    EXPECT_NE(LogText().find("Разблокировали поле"), std::string::npos);
    EXPECT_EQ(std::count(tasks->accepted.begin(), tasks->accepted.end(), "BlockField"), 0);

    // Before the first press, or with a chain left, nothing happens.
    made.clear();
    // The chips are still without a chain and two seconds is long enough, so only the missing
    // first press holds the reshuffle back.
    field->firstPressDone = false;
    field->UpdateNoMovesTrigger(2.0f);
    EXPECT_TRUE(made.empty());
}

TEST_F(MovesTest, ReshuffleMovesOnlyFreeChipsWithoutIce)
{
    RecordCreators();
    Lay(Board({"ABCDAB", "CDiABx", "ABCDAB", "CDABCD"}));
    // Each square of the top row, row 5, gets a different reason to stay put, so a missed check
    // shows up as a controller for that square.
    At(0, 5).falling = true;
    At(1, 5).moving = true;
    At(2, 5).iceBreaking = true;
    At(3, 5).earthBreaking = true;
    At(4, 5).stone = true;
    At(5, 5).musor = true;
    At(5, 5).chip = kDebrisChip;
    // Row 4 loses this chip to its bonus item, the "i" to its ice and the "x" for having no chip,
    // which leaves the D, A and B.
    At(0, 4).bonusItem = 2;
    ASSERT_TRUE(field->DoReshuffle(0.5f));
    for (const playtest::MadeController& m : made) {
        ASSERT_EQ(m.kind, "ReshuffleChipNew");
        const Square& square = At(m.col, m.row);
        EXPECT_TRUE(square.IsIdle()) << m.col << "," << m.row;
        EXPECT_EQ(square.ice, 0);
        EXPECT_FALSE(square.stone);
        EXPECT_FALSE(square.noChip);
        EXPECT_NE(square.chip, kDebrisChip);
        EXPECT_LT(square.bonusItem, 0);
        EXPECT_GE(m.chip, 1);
    }
    // Rows 2 and 3 hold 12 movable chips, row 4 three; row 5 none.
    EXPECT_EQ(made.size(), 15u);
}

TEST_F(MovesTest, ReshuffleWithoutAnyPossibleMoveFailsWithTheLogLine)
{
    RecordCreators();
    field->levelName = "lonely";
    // Two A's and one each of B, C and D: no colour has the three chips a chain needs, so no way
    // of dealing them out can help.
    Lay(Board({"A.B", ".C.", "D.A"}));
    EXPECT_FALSE(field->DoReshuffle(0.37f));
    EXPECT_TRUE(made.empty());
    // The log escapes markup, so the tags around the level's name are looked for in their escaped
    // form.
    EXPECT_NE(LogText().find("Can not make reshuffle &lt;b&gt;'lonely'&lt;/b&gt;"), std::string::npos);
}

}  // namespace
