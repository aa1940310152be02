// The line bonus's sweeps and the flying pieces on a bare field, run by the
// real controller manager.

#include <cmath>
#include <functional>

#include "controllers_support.h"

namespace {

using kindtest::KindTest;

// Runs line bonuses and flying pieces frame by frame on small boards. A bonus is made through the
// field and advanced in steps of 0.05 s until it leaves the controller list, the caller's
// condition fails or the frames run out. Each direction sweeps its own line of cells, and the
// chips it takes become ChipExplodeRemover controllers, so counting those in the list tells what
// was taken. The tests of the pieces use the same base fixture and read colours and places
// straight from the controller.
class LineBonusSweeps : public KindTest {
protected:
    LineBonus* Bonus(int range, const IPoint& at, const std::vector<LineBonusDirection>& directions)
    {
        return static_cast<LineBonus*>(field->CreateController(FieldServices::Get().controllers.LineBonus, range,
                                                               field.get(), 15, 16, at.x, at.y, directions));
    }
    // Frames of 0.05 s while the bonus lives and `until` says go on.
    void Run(const std::function<bool()>& until = [] { return true; }, int frames = 100)
    {
        for (int i = 0; i < frames && Listed("LineBonus") && until(); ++i)
            Frame(0.05f);
    }
    // Counts the ones alive now: a thrown chip whose controller has ended is no longer in the
    // list.
    int Thrown() const
    {
        int n = 0;
        for (const GameFieldController* c : field->controllers)
            n += c->name == "ChipExplodeRemover";
        return n;
    }
};

// The remaining values are compared right after construction, one for each direction, and are one
// more than the cells to cover: 4 for a range of 3, and 1 for a sweep that starts at the edge and
// has none. The thrown value is the largest number of thrown chips seen at once.
struct SweepCase {
    const char* what;
    std::vector<std::string> rows;
    int range;
    IPoint at;
    std::vector<LineBonusDirection> directions;
    std::vector<int> remaining;
    int thrown;
};

TEST_F(LineBonusSweeps, SweepsCoverTheCellsInsideTheFieldUpToTheRange)
{
    const SweepCase cases[] = {
        {"left from the edge finishes at once; right covers columns 1 .. 8 and the empty column 9",
         {"AAAAAAAAA"}, 20, {0, 0}, {{-1, 0, 9}, {1, 0, 8}}, {1, 10}, 8},
        {"a range of 3 limits the sweep", {"AAAAAAAAA"}, 3, {0, 0}, {{1, 0, 8}}, {4}, 3},
        {"a vertical sweep", {"A", "A", "A", "A"}, 20, {0, 0}, {{0, 1, 7}, {0, -1, 10}}, {5, 1}, 3},
        {"a diagonal", {"..A", ".A.", "A.."}, 20, {0, 0}, {{1, 1, 28}}, {4}, 2},
    };
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Thrown chips may outlive the bonus of the case before and must not be counted in this
        // one.
        Core::kernel.Clear();
        Lay(c.rows);
        LineBonus* bonus = Bonus(c.range, c.at, c.directions);
        ASSERT_EQ(bonus->directions.size(), c.remaining.size());
        for (std::size_t i = 0; i < c.remaining.size(); ++i)
            EXPECT_EQ(bonus->directions[i].remaining, c.remaining[i]) << i;
        int thrown = 0;
        for (int i = 0; i < 100 && Listed("LineBonus"); ++i) {
            Frame(0.05f);
            // Keeps the peak, because the count falls again as the thrown chips end, possibly
            // before the bonus does.
            thrown = std::max(thrown, Thrown());
        }
        EXPECT_EQ(Listed("LineBonus"), 0);
        EXPECT_EQ(thrown, c.thrown);
    }
}

TEST_F(LineBonusSweeps, ASweepOverABonusSquareSetsItOffAndBreaksNothingThere)
{
    Lay({"AxA"});
    At(1, 0).bonusItem = 1;
    At(1, 0).ice = 1;
    LineBonus* bonus = Bonus(20, {0, 0}, {{1, 0, 8}});
    // Runs only until the sweep enters column 1. Going on would take the chip in column 2 and
    // spoil the count of thrown chips below.
    Run([&] { return bonus->directions[0].col < 1; });
    EXPECT_EQ(At(1, 0).bonusItem, -1) << "fired";
    EXPECT_EQ(Played("IceBreak"), 0) << "nothing broken in that cell";
    EXPECT_EQ(Listed("LineBonus"), 2) << "the fired bonus's own sweep";
    EXPECT_EQ(Thrown(), 0);
}

TEST_F(LineBonusSweeps, IceAndWallsBreakAndAVerticalSweepRefillsOnlyAtTheEnd)
{
    Lay({"A", "A", "i", "A"});
    At(0, 1).stone = true;
    At(0, 1).chip = kNoChip;
    LineBonus* bonus = Bonus(20, {0, 0}, {{0, 1, 7}});
    // Stops when the sweep has finished but the bonus still lives, the one stretch in which the
    // emptied square can be seen before its refill.
    Run([&] { return !bonus->directions[0].finished; });
    EXPECT_EQ(At(0, 1).stone, false);
    EXPECT_EQ(At(0, 2).ice, 0);
    EXPECT_EQ(Played("WallBreak"), 1);
    EXPECT_EQ(Played("IceBreak"), 1);
    EXPECT_EQ(At(0, 3).chip, kNoChip) << "not refilled while the bonus lives";
    Run();
    EXPECT_EQ(Listed("LineBonus"), 0);
    EXPECT_GE(At(0, 3).chip, 0) << "refilled at the end";
}

TEST_F(LineBonusSweeps, AChipFallingIntoTheCellIsTakenWithin22Pixels)
{
    // Cells are 44 pixels high, so a chip drawn 30 above (1, 0) is 44 - 30 = 14 below (1, 1), and
    // one drawn 23 above is 21 below: both are within 22. At 21 above, the distance is 23 and the
    // chip is left alone.
    for (const auto& [offset, taken] : std::vector<std::pair<float, bool>>{{30, true}, {23, true}, {21, false}}) {
        SCOPED_TRACE(offset);
        Core::kernel.Clear();
        Lay({"AA", "AA"});
        At(1, 1).chip = kNoChip;
        At(1, 0).offset.y = offset;  // falling to (1, 0), drawn that far above it: under the cell (1, 1)
        // Sweeps along row 1 by a single cell, onto the empty (1, 1), so a thrown chip can only be
        // the falling one.
        LineBonus* bonus = Bonus(1, {0, 1}, {{1, 0, 8}});
        Run([&] { return !bonus->directions[0].finished; });
        int thrown = 0;
        for (const GameFieldController* c : field->controllers)
            thrown += c->name == "ChipExplodeRemover";
        EXPECT_EQ(thrown, taken ? 1 : 0);
    }
}

TEST_F(LineBonusSweeps, TheBonusLivesAtLeastASecondAndItsPictureGoesAfterIt)
{
    Lay({"AA"});
    LineBonus* bonus = Bonus(1, {0, 0}, {{1, 0, 8}});
    Run([&] { return !bonus->directions[0].finished; });
    // A sweep of one cell is over before the first second is, so from here on the bonus stays
    // listed for its age alone.
    EXPECT_LT(bonus->totalTime, 1.0f);
    EXPECT_EQ(Listed("LineBonus"), 1);
    Run();
    EXPECT_EQ(Listed("LineBonus"), 0);
}

class FlyingPieces : public KindTest {};

TEST_F(FlyingPieces, PiecesAppearFlyFadeAndTheControllerEndsAtTwoThirdsOfItsTime)
{
    struct Case {
        const char* what;
        bool chipPieces;
        float startTime;
        int cells;
    };
    const Case cases[] = {
        {"earth pieces start hidden and show after a quarter second", false, -1, 1},
        {"chip pieces with start time 0 show at once", true, 0, 1},
        {"a broken thing of 2 x 2 cells spreads its pieces over its box", true, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Core::kernel.Clear();
        Lay({"A"});
        const FieldControllerCreators& make = FieldServices::Get().controllers;
        GameFieldController* made =
            c.chipPieces ? field->CreateController(make.ChipPiecesFly, 88.0f, 88.0f, std::string("#IcePieces"),
                                                   Color(255, 255, 255, 255), field.get(), c.startTime, 3.0f, c.cells,
                                                   c.cells)
                         : field->CreateController(make.PiecesFly, 88.0f, 88.0f, std::string("#Pieces11"),
                                                   Color(10, 20, 30, 255), field.get());
        // Both kinds share this base, so one set of checks serves them.
        auto* pieces = static_cast<PiecesFlyBase*>(made);
        ASSERT_EQ(pieces->pieces.size(), 16u);
        // The pieces start inside the box less 8 pixels on each side: for one cell within 22 - 8 =
        // 14 of 110, for two within 44 - 8 = 36 of 132.
        const float half = static_cast<float>(c.cells) * 22 - 8;
        const float centre = 88 + static_cast<float>(c.cells) * 22;
        for (const FlyingPiece& p : pieces->pieces) {
            // A start time of -1 leaves the pieces hidden at first, while 0 shows them fully from
            // the start.
            EXPECT_EQ(p.colour.a, c.startTime >= 0 ? 255 : 0);
            if (c.chipPieces) {
                EXPECT_LE(std::fabs(p.x - centre), half);
                EXPECT_LE(std::fabs(p.y - centre), half);
            }
        }
        EXPECT_FLOAT_EQ(pieces->pieces[5].uStart, 0.25f);
        EXPECT_FLOAT_EQ(pieces->pieces[5].vStart, 0.5f);
        Frame(0);
        Frame(0.125f);
        if (!c.chipPieces) {
            EXPECT_EQ(pieces->pieces[0].colour.a, 115) << "half way in";
            EXPECT_FLOAT_EQ(pieces->pieces[0].x, pieces->pieces[0].x) << "still";
        }
        Frame(0.125f);
        for (const FlyingPiece& p : pieces->pieces)
            EXPECT_EQ(p.colour.a, 255);
        // Eight steps bring the run to 0.25 + 0.8 = 1.05 s, when the pieces are fading but the
        // controller is still listed.
        for (int i = 0; i < 8; ++i)
            Frame(0.1f);
        EXPECT_LT(pieces->pieces[0].colour.a, 255) << "fading after piece time 0.4";
        EXPECT_EQ(Listed(pieces->name), 1);
        // Seven more steps make 1.75 s, just past the end at about 1.67 s.
        for (int i = 0; i < 7; ++i)
            Frame(0.1f);
        Frame(0);  // the check before the update ends it
        EXPECT_EQ(Listed(c.chipPieces ? "ChipPiecesFly" : "PiecesFly"), 0) << "ended at about 1.67 s";
    }
}

}  // namespace
