// The square pass, bonus items, explosions, the refill and the shock waves.

#include <algorithm>
#include <set>

#include "chain_support.h"
#include "game/field/FieldWave.h"

namespace {

using playtest::ChainTest;

// Runs the field's square pass, refills, explosions, bonus letters and shock waves on small
// hand-laid boards. A test usually lays rows with Lay, top row first, picks the chips a refill may
// bring with SetChipSet, calls a field method and then reads the squares through At. The
// controllers the field creates are read back from the shared record made, so effects are checked
// by kind, cell and count. Time moves only when a test passes a step to an update, which lets a
// break or a fade be stopped halfway. Because made keeps growing, tests that lay a second board
// clear it first.
class SquaresTest : public ChainTest {
protected:
    // Collects the cells of the chip removers in a set, so a cell reported twice counts once and
    // comparisons don't depend on the order of creation.
    std::set<std::pair<int, int>> Exploded() const
    {
        std::set<std::pair<int, int>> cells;
        for (const auto& m : made)
            if (m.kind == "ChipExplodeRemover")
                cells.insert({m.col, m.row});
        return cells;
    }
    // Covers the whole rectangle with 'A', which is chip 1, so an explosion finds a chip in each
    // cell. The refill set is fixed as well, since explosions refill the columns they empty.
    void Fill(int width, int height)
    {
        Lay(std::vector<std::string>(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), 'A')));
        SetChipSet({1, 2, 3});
    }
};

TEST_F(SquaresTest, RefillLeavesAnAllNoChipColumnAlone)
{
    Lay({"x", "x", "x"});
    SetChipSet({1});
    field->RefillColumn(0, 0);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(At(0, r).chip, kNoChip);
        EXPECT_FALSE(At(0, r).falling);
    }
    // The columns just outside the board on both sides carry no expectation: the calls only have
    // to return.
    field->RefillColumn(-1, 0);
    field->RefillColumn(GameField::kBoardSize, 0);
}

TEST_F(SquaresTest, ChipsFallIntoHolesAndNewOnesComeFromTheTop)
{
    // Column from row 0 up: empty, A, empty, B.
    Lay({"B", "0", "A", "0"});
    // Chip 5 is not on the laid board, so a 5 found later can only have come from the refill.
    SetChipSet({5});
    field->RefillColumn(0, 0.5f);
    // A falls one row, from 1 to 0, and so starts 44 above its new square; B falls from 3 to 1 and
    // starts at 2 * 44 = 88. The chip moves to its new square at once and only the offset shows
    // the fall.
    EXPECT_EQ(At(0, 0).chip, 1);
    EXPECT_FLOAT_EQ(At(0, 0).offset.y, 44.0f);
    EXPECT_FLOAT_EQ(At(0, 0).fallDelay, 0.5f);
    EXPECT_EQ(At(0, 1).chip, 2);
    EXPECT_FLOAT_EQ(At(0, 1).offset.y, 88.0f);
    // The two rows left over get new chips, stacked above the top.
    for (int r = 2; r < 4; ++r) {
        // Row 2 is fed from row 4 and row 3 from row 5, so both new chips start 88 above their
        // squares. They begin transparent with a fade target of 1.
        EXPECT_EQ(At(0, r).chip, 5) << r;
        EXPECT_TRUE(At(0, r).falling) << r;
        EXPECT_FLOAT_EQ(At(0, r).offset.y, 88.0f) << r;
        EXPECT_FLOAT_EQ(At(0, r).fadeTarget, 1.0f);
        EXPECT_FLOAT_EQ(At(0, r).alpha, 0.0f);
    }
}

TEST_F(SquaresTest, AnIcedChipStaysAndNewChipsAppearAtItsRow)
{
    // From row 0 up: two empty squares, an iced chip 1 at row 2 and a free chip 1 at row 3. The
    // ice holds its own chip and also blocks the one above it.
    Lay({"A", "i", "0", "0"});
    SetChipSet({4});
    field->RefillColumn(0, 0);
    EXPECT_EQ(At(0, 2).chip, 1);
    EXPECT_EQ(At(0, 2).ice, 1);
    EXPECT_FALSE(At(0, 2).falling);
    EXPECT_EQ(At(0, 3).chip, 1);
    EXPECT_FALSE(At(0, 3).falling);
    EXPECT_EQ(At(0, 0).chip, 4);
    // Both new chips start at row 2, the iced square's row: 0 + 88 / 44 and 1 + 44 / 44. In an
    // open column they would be stacked above the top instead.
    EXPECT_FLOAT_EQ(At(0, 0).offset.y, 88.0f);
    EXPECT_EQ(At(0, 1).chip, 4);
    EXPECT_FLOAT_EQ(At(0, 1).offset.y, 44.0f);
    EXPECT_TRUE(At(0, 0).falling && At(0, 1).falling);
}

TEST_F(SquaresTest, TwoBrokenIcesInOneColumnAskOneRefillAndCountForTheAchievement)
{
    auto info = MakeInfo(3);
    Lay({"A", "i", "i"});
    for (int r = 0; r < 2; ++r) {
        At(0, r).iceBreaking = true;
        At(0, r).iceBreakTime = 0.45f;
    }
    // The first short step reaches the moment when the pieces fly and the sound plays, once for
    // each square. The ice is not gone yet, so no refill is asked and the field is not at rest.
    field->UpdateSquares(0.05f);
    EXPECT_EQ(MadeCount("ChipPiecesFly:#IcePieces"), 2);
    EXPECT_EQ(Played("IceBreak"), 2);
    EXPECT_TRUE(field->refillColumns.empty());
    EXPECT_FALSE(field->atRest);
    field->UpdateSquares(0.25f);
    // Both squares end their break in the same step. The set merges their requests into one for
    // column 0, while the counter still goes up by two.
    EXPECT_EQ(field->refillColumns, (std::set<int>{0}));
    EXPECT_EQ(At(0, 0).ice, 0);
    EXPECT_EQ(info->GetLocalIntOrDef("KilledIce", 0), 2);
    field->UpdateSquares(0.1f);
    EXPECT_TRUE(field->refillColumns.empty()) << "the set lives for one frame";
    EXPECT_TRUE(field->atRest);
}

TEST_F(SquaresTest, EarthBreaksThrowPiecesThenReopen)
{
    Lay({"0", "2"});
    At(0, 0).earthBreaking = true;
    At(0, 0).earthBreakTime = 0;
    // The steps add up to 0.3, 0.4 and 0.6. Pieces fly in the first, must not fly again in the
    // second, and the last ends the break with one level of earth removed, from 2 to 1.
    field->UpdateSquares(0.3f);
    EXPECT_EQ(MadeCount("PiecesFly:#Pieces11"), 1);
    field->UpdateSquares(0.1f);
    EXPECT_EQ(MadeCount("PiecesFly:#Pieces11"), 1);
    field->UpdateSquares(0.2f);
    EXPECT_FALSE(At(0, 0).earthBreaking);
    EXPECT_EQ(At(0, 0).earth, 1);
}

TEST_F(SquaresTest, TheEnergyHeadIsTheNearestEnergisedSquare)
{
    Lay({"000"});
    // Path lengths 5, 3 and 3: columns 1 and 2 tie for the shortest, and the head stays at the
    // lower column.
    field->SetPathLength(0, 0, 5);
    field->SetPathLength(1, 0, 3);
    field->SetPathLength(2, 0, 3);
    for (int c = 0; c < 3; ++c)
        At(c, 0).energyCount[0] = 1;
    // Switched on just before the pass, so finding it off afterwards shows that the pass itself
    // cleared it.
    field->sourceAccentEnabled = true;
    field->UpdateSquares(0.01f);
    EXPECT_EQ(field->energyHead, IPoint(1, 0));
    EXPECT_FLOAT_EQ(At(0, 0).glow, 0.7f);
    EXPECT_FALSE(field->sourceAccentEnabled);
}

TEST_F(SquaresTest, EachBonusLetterFiresOnceWithItsSweeps)
{
    // Waves are kept only while the post effects are on; without this the wave column of the table
    // could not be checked.
    field->postEffectsOn = true;
    // One row for each letter kind, indexed by bonusItem. A sweep packs its direction as dx * 100
    // + dy, so 101 is (1, 1), 99 is (1, -1) and -99 is (-1, 1). The rows with a sweep along the
    // row (dx not 0) are also those that expect a refill at once, apart from the purely vertical
    // kinds 3, 4 and 7.
    const struct {
        const char* sample;
        int pictureA, pictureB;
        std::vector<IPoint> sweeps;  // (dx * 100 + dy, effect)
        bool refill;
        bool wave;
    } table[8] = {
        {"CrossBonus", 25, 26,
         {{1, 27}, {101, 28}, {100, 29}, {99, 30}, {-1, 31}, {-101, 32}, {-100, 33}, {-99, 34}}, true, true},
        {"LineBonus", 15, 16, {{-100, 9}, {100, 8}}, true, false},
        {"CrossBonus", 5, 6, {{-100, 9}, {100, 8}, {1, 7}, {-1, 10}}, true, true},
        {"LineBonus", 20, 21, {{1, 7}, {-1, 10}}, false, false},
        {"CrossBonus", 20, 21, {{1, 7}}, false, false},
        {"CrossBonus", 15, 16, {{100, 8}}, true, false},
        {"CrossBonus", 15, 16, {{-100, 9}}, true, false},
        {"CrossBonus", 20, 21, {{-1, 10}}, false, false},
    };
    for (int kind = 0; kind < 8; ++kind) {
        made.clear();
        samples.clear();
        field->waves.clear();
        // The letter sits on a no-chip square at row 0 with a chip above it. Firing turns the
        // square into an ordinary one, and only then can the chip drop into it.
        Lay({"A", "x"});
        SetChipSet({2});
        Square& item = At(0, 0);
        item.bonusItem = kind;
        item.bonusPower = 4;
        item.energyCount[0] = 100;
        // The square pass only lists the letter in bonusFiring; firing it is left to the caller.
        // FireEnergyBonus then resets bonusItem to -1, which is why the next pass lists nothing.
        field->UpdateSquares(0.6f);
        ASSERT_EQ(field->bonusFiring.size(), 1u) << kind;
        EXPECT_EQ(field->bonusFiring[0].kind, kind);
        field->FireEnergyBonus(kind, 0, 0);
        EXPECT_EQ(item.bonusItem, -1);
        EXPECT_FALSE(item.noChip);
        EXPECT_TRUE(item.flashing);
        field->UpdateSquares(0.6f);
        EXPECT_TRUE(field->bonusFiring.empty()) << "fired once: " << kind;

        ASSERT_EQ(MadeCount("LineBonus"), 1) << kind;
        // The line controller must be the first one created. Its cell list starts with the picture
        // pair, and the packed sweeps follow from the second entry on.
        const playtest::MadeController& line = made.front();
        EXPECT_EQ(line.chip, 4) << "the bonus power is the range";
        ASSERT_FALSE(line.cells.empty());
        EXPECT_EQ(line.cells[0], IPoint(table[kind].pictureA, table[kind].pictureB)) << kind;
        EXPECT_EQ(std::vector<IPoint>(line.cells.begin() + 1, line.cells.end()), table[kind].sweeps) << kind;
        EXPECT_EQ(SampleNames().front(), table[kind].sample) << kind;
        // A refill drops the chip above into the emptied square.
        EXPECT_EQ(At(0, 0).chip != kNoChip, table[kind].refill) << kind;
        EXPECT_EQ(field->waves.size(), table[kind].wave ? 1u : 0u) << kind;
    }
}

TEST_F(SquaresTest, TheRadiusTwoMaskIsCentredOnTheCorner)
{
    Fill(10, 10);
    // Radius 2 spans columns 4 - 2 = 2 to 4 + 3 = 7, and the same for rows: a 6 by 6 block whose
    // middle is the corner shared by (4, 4) and (5, 5). Of its 36 cells 24 are hit.
    field->ExplodeArea(2, false, "Boom", "BoomEffect", 4, 4);
    const std::set<std::pair<int, int>> cells = Exploded();
    EXPECT_EQ(cells.size(), 24u);
    int minC = 99, maxC = -1, minR = 99, maxR = -1;
    for (const auto& c : cells) {
        minC = std::min(minC, c.first);
        maxC = std::max(maxC, c.first);
        minR = std::min(minR, c.second);
        maxR = std::max(maxR, c.second);
    }
    EXPECT_EQ(minC, 2);
    EXPECT_EQ(maxC, 7);
    EXPECT_EQ(minR, 2);
    EXPECT_EQ(maxR, 7);
    EXPECT_EQ(Played("Boom"), 1);

    // At the corner only the cells that exist: one column and one row further
    // right and up than left and down.
    made.clear();
    Fill(6, 6);
    field->ExplodeArea(2, false, "Boom", "BoomEffect", 0, 0);
    // Of the 4 by 4 part that lies on the board, (2, 3), (3, 2) and (3, 3) are outside the mask,
    // which leaves 13 cells.
    const std::set<std::pair<int, int>> corner = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2},
                                                  {1, 3}, {2, 0}, {2, 1}, {2, 2}, {3, 0}, {3, 1}};
    EXPECT_EQ(Exploded(), corner);
    // Every column with a removed chip refills.
    for (int c = 0; c < 4; ++c)
        EXPECT_TRUE(At(c, 5).falling) << c;
    // Column 4 lost no chip, so its top square must not start to fall.
    EXPECT_FALSE(At(4, 5).falling);
}

TEST_F(SquaresTest, TheMasksListColumnsNotRows)
{
    // The radius 4 mask is not symmetric: its third column reaches a row
    // lower than its third row reaches left.
    EXPECT_TRUE(GameField::ExplosionMaskHits(4, 2, 1));
    EXPECT_FALSE(GameField::ExplosionMaskHits(4, 1, 2));
    EXPECT_TRUE(GameField::ExplosionMaskHits(3, 0, 3));
    EXPECT_FALSE(GameField::ExplosionMaskHits(3, 0, 2));
    EXPECT_TRUE(GameField::ExplosionMaskHits(5, 0, 0)) << "other radii hit the whole block";
    // The block of radius 2 has indices 0 to 5, so 6 lies outside it and reads as no hit.
    EXPECT_FALSE(GameField::ExplosionMaskHits(2, 6, 0));
    Fill(20, 20);
    // Mask indices count from the block's low corner, 10 - 4 = 6. Index (2, 1) is therefore cell
    // (8, 7), which is hit, and (1, 2) is (7, 8), which is not.
    field->ExplodeArea(4, false, "", "", 10, 10);
    const std::set<std::pair<int, int>> cells = Exploded();
    EXPECT_TRUE(cells.count({8, 7}));
    EXPECT_FALSE(cells.count({7, 8}));
}

TEST_F(SquaresTest, AreaExplosionsBreakIceAndDebrisAndHitEarth)
{
    auto info = MakeInfo(3);
    Fill(4, 4);
    At(0, 0).ice = 1;
    At(1, 0).chip = kDebrisChip;
    At(1, 1).earth = 2;
    // Ice and debris are gone as soon as the call returns, with their pieces made and counted.
    // Earth only starts its break here and needs later square passes to lose a level.
    field->ExplodeArea(1, true, "", "", 0, 0);
    EXPECT_EQ(At(0, 0).ice, 0);
    EXPECT_EQ(MadeCount("ChipPiecesFly:#IcePieces"), 1);
    EXPECT_EQ(MadeCount("ChipPiecesFly:#MusorPieces"), 1);
    EXPECT_EQ(info->GetLocalIntOrDef("KilledIce", 0), 1);
    EXPECT_EQ(info->GetLocalIntOrDef("KilledMusor", 0), 1);
    EXPECT_TRUE(At(1, 1).earthBreaking);
    EXPECT_FLOAT_EQ(At(1, 1).earthBreakTime, 0.99f);
}

TEST_F(SquaresTest, TheChainBombCatchesAFallingChip)
{
    Lay({"0", "0", "0", "0", "0", "0", "0"});
    SetChipSet({3});
    // The chip of row 1 is still three rows above it, drawn at row 4.
    At(0, 1).chip = 2;
    At(0, 1).falling = true;
    At(0, 1).fallSpeed = 44;
    At(0, 1).offset.y = 132;
    // The blast is centred on row 3. The chip belongs to row 1 but is drawn at 1 + 132 / 44 = 4,
    // and it is the drawn place that gets hit, while the remover is made for its own square (0,
    // 1).
    field->ExplodeChainBomb("Bomb", "BombEffect", 1, 0, 3);
    EXPECT_EQ(Exploded(), (std::set<std::pair<int, int>>{{0, 1}}));
    EXPECT_EQ(Played("Bomb"), 1);
    // The refilled column's falling chips are thrown up first.
    bool any = false;
    for (int r = 0; r < 7; ++r)
        if (At(0, r).falling) {
            any = true;
            EXPECT_LT(At(0, r).fallSpeed, -99.0f) << r;
            EXPECT_FLOAT_EQ(At(0, r).fallDelay, 0.1f) << r;
        }
    // Without a falling chip the loop above would check nothing and still pass.
    EXPECT_TRUE(any);
    // Far beyond the table: nothing read, nothing hit.
    made.clear();
    field->ExplodeChainBomb("", "", 4, -1, 199);
    field->ExplodeChainBomb("", "", 4, 205, -40);
    EXPECT_TRUE(made.empty() || MadeCount("ChipExplodeRemover") == 0);
}

TEST_F(SquaresTest, ALongChainLightsItsBonusOnce)
{
    auto info = MakeInfo(3);
    info->SetGlobalInt("MinIncBonusSeqLength", 3);
    // The balance value changed in info reaches the field only through this reload.
    ReloadBalance(*info);
    field->BuildBonusPanel();
    Lay({"AAAA"});
    Down(IPoint(0, 0));
    Move(IPoint(1, 0));
    field->UpdateLongChain(0.1f);
    EXPECT_EQ(MadeCount("BonusChipLighter"), 0);
    Move(IPoint(2, 0));
    // The chain now has the required three squares. The second update at the same length, and the
    // later one at four, must not light the bonus again.
    field->UpdateLongChain(0.1f);
    field->UpdateLongChain(0.1f);
    Move(IPoint(3, 0));
    field->UpdateLongChain(0.1f);
    EXPECT_EQ(MadeCount("BonusChipLighter"), 1);
    // A chain square that starts to fall gives the chain up.
    At(1, 0).falling = true;
    field->UpdateLongChain(0.1f);
    EXPECT_TRUE(field->chain.empty());
    EXPECT_FALSE(field->dragging);
    Up(IPoint(3, 0));
}

TEST_F(SquaresTest, TheLongChainLevels)
{
    auto info = MakeInfo(3);
    const struct {
        int length, level;
    } cases[] = {{5, 0}, {6, 1}, {8, 1}, {9, 2}, {11, 2}, {12, 3}, {30, 3}};
    for (const auto& c : cases) {
        // Only the chain's length matters to the level, so the same cell is repeated. The levels
        // begin at 6, 9 and 12 squares, and the last one has no upper end.
        field->chain.assign(static_cast<std::size_t>(c.length), IPoint(0, 0));
        EXPECT_EQ(field->GetLongChainLevel(), c.level) << c.length;
    }
    field->chain.clear();
    EXPECT_TRUE(info->IsHintShowed("GetLongSequence"));
}

TEST(FieldWaveTest, RiseHoldAndFade)
{
    FieldWave wave;
    wave.peak = 0.03f;
    wave.rise = 0;
    wave.hold = 0.2f;
    wave.end = 0.8f;
    wave.speed = 300;
    wave.Update(0);
    EXPECT_FLOAT_EQ(wave.amplitude, 0.03f);
    EXPECT_FLOAT_EQ(wave.radius, 0.0f);
    wave.Update(0.2f);
    EXPECT_FLOAT_EQ(wave.radius, 60.0f);
    EXPECT_FLOAT_EQ(wave.amplitude, 0.03f);
    // At time 0.5 half of the fade from 0.2 to 0.8 is left, and the amplitude follows its square:
    // 0.5 * 0.5 = 0.25 of the peak.
    wave.Update(0.3f);
    EXPECT_NEAR(wave.amplitude, 0.03f * 0.25f, 1e-6f);
    EXPECT_FALSE(wave.IsOver());
    wave.Update(0.31f);
    EXPECT_TRUE(wave.IsOver());
    EXPECT_FLOAT_EQ(wave.amplitude, 0.0f);

    FieldWave rising;
    rising.peak = 1;
    rising.rise = 0.5f;
    rising.hold = 1;
    rising.end = 2;
    rising.speed = 100;
    rising.Update(0.25f);
    EXPECT_FLOAT_EQ(rising.amplitude, 0.5f);
    EXPECT_FLOAT_EQ(rising.radius, 0.0f);
    // The radius grows only after the rise: at time 0.75 it is (0.75 - 0.5) * 100 = 25, whereas at
    // 0.25 it was still 0 with half the amplitude.
    rising.Update(0.5f);
    EXPECT_FLOAT_EQ(rising.radius, 25.0f);
}

TEST_F(SquaresTest, WavesAreKeptOnlyWithThePostEffectsOn)
{
    field->AddWave(IPoint(10, 20), 0.03f, 1000, 300, 0, 0.2f, 0.8f);
    EXPECT_TRUE(field->waves.empty());
    field->postEffectsOn = true;
    field->AddWave(IPoint(10, 20), 0.03f, 1000, 300, 0, 0.2f, 0.8f);
    field->AddWave(IPoint(30, 40), 0.03f, 1000, 300, 0, 0.2f, 2.0f);
    ASSERT_EQ(field->waves.size(), 2u);
    EXPECT_FLOAT_EQ(field->waves[0].x, 10.0f);
    EXPECT_FLOAT_EQ(field->waves[0].parameter, 1000.0f);
    // Nine steps make 0.9, past the first wave's end at 0.8 and well before the second's at 2.0,
    // so only the wave at x 30 remains.
    for (int i = 0; i < 9; ++i)
        field->UpdateWaves(0.1f);
    ASSERT_EQ(field->waves.size(), 1u);
    EXPECT_FLOAT_EQ(field->waves[0].x, 30.0f);
}

TEST_F(SquaresTest, TheVisibleRange)
{
    field->scroll = FPoint(-50, 100);
    const GameField::SquareRange range = field->GetVisibleSquareRange();
    // The left edge at -50 is clamped to column 0, and 100 / 44 gives row 2. The last square comes
    // from the last visible pixel: 749 / 44 = 17 and 699 / 44 = 15.
    EXPECT_EQ(range.first, IPoint(0, 2));
    EXPECT_EQ(range.last, IPoint((800 - 50 - 1) / 44, (600 + 100 - 1) / 44));
    field->scroll = FPoint(9000, 9000);
    EXPECT_EQ(field->GetVisibleSquareRange().last, IPoint(199, 199));
}

}  // namespace

namespace {

using playtest::ChainTest;

class SampleLevelTest : public ChainTest {};

// On the sample's second level: a chain through its iced earth squares breaks
// the ice first and the earth with the next hits; its bonus letter fires once
// the energy fills its square.
TEST_F(SampleLevelTest, IceThenEarthAndABonusLetterOnT02)
{
    std::filesystem::create_directories("Levels");
    // copy_file makes no directories and fails when the target exists, so the directory is created
    // first and the test needs a place without this level.
    std::filesystem::copy_file(std::string(VANTOREL_SAMPLE_DIR) + "/Levels/t02.xml", "Levels/t02.xml");
    auto info = MakeInfo(3);
    ASSERT_TRUE(field->LoadLevel("t02", true));
    SetChipSet({6, 7, 8, 9});
    // The row of iced earth 1, 2 and 3 with a plain iced square before it.
    std::vector<IPoint> iced;
    for (const Square& s : field->squares)
        if (s.ice > 0 && !s.noChip && !s.musor && !s.preinstalled && !s.stone)
            iced.push_back(IPoint(s.col, s.row));
    // The order of the field's squares says nothing about neighbours. Sorting by column, with the
    // check below, makes sure the drag runs along one unbroken row.
    std::sort(iced.begin(), iced.end(), [](const IPoint& a, const IPoint& b) { return a.x < b.x; });
    ASSERT_EQ(iced.size(), 4u);
    for (std::size_t i = 1; i < iced.size(); ++i)
        ASSERT_EQ(iced[i], IPoint(iced[0].x + static_cast<int>(i), iced[0].y));
    for (const IPoint& c : iced)
        At(c.x, c.y).chip = 6;
    std::vector<int> earth;
    for (const IPoint& c : iced)
        earth.push_back(At(c.x, c.y).earth);
    EXPECT_EQ(earth, (std::vector<int>{0, 1, 2, 3}));

    Drag(iced);
    ASSERT_EQ(MadeCount("SequenceDestroyer"), 1);
    // The destroyer hits each square it clears.
    const auto hitAll = [&] {
        for (const IPoint& c : iced)
            field->HitSquareEarth(c.x, c.y, 0, true, true);
    };
    // Twenty steps of 0.05 make one second, longer than an ice or earth break takes.
    const auto settle = [&] {
        for (int i = 0; i < 20; ++i)
            field->UpdateSquares(0.05f);
    };
    hitAll();
    for (const IPoint& c : iced) {
        EXPECT_TRUE(At(c.x, c.y).iceBreaking);
        EXPECT_FALSE(At(c.x, c.y).earthBreaking);
    }
    settle();
    for (std::size_t i = 0; i < iced.size(); ++i) {
        EXPECT_EQ(At(iced[i].x, iced[i].y).ice, 0);
        EXPECT_EQ(At(iced[i].x, iced[i].y).earth, earth[i]) << "the ice went first";
    }
    EXPECT_EQ(info->GetLocalIntOrDef("KilledIce", 0), 4);
    hitAll();
    settle();
    // A hit removes one level and stops at zero: 0, 1, 2, 3 become 0, 0, 1, 2.
    for (std::size_t i = 0; i < iced.size(); ++i)
        EXPECT_EQ(At(iced[i].x, iced[i].y).earth, std::max(0, earth[i] - 1));

    // The first bonus letter, B, with its power from the level's list.
    const Square* letter = nullptr;
    for (const Square& s : field->squares)
        if (s.bonusItem == 0)
            letter = &s;
    ASSERT_NE(letter, nullptr);
    Square& b = At(letter->col, letter->row);
    EXPECT_EQ(b.bonusPower, 3);
    b.energyCount[0] = field->EnergyFillThreshold(b);
    made.clear();
    int fired = 0;
    for (int i = 0; i < 5; ++i) {
        field->UpdateSquares(0.3f);
        // The list holds only the letters of the latest pass, so each one has to be fired before
        // the next update. Over five passes the full square must be listed once.
        for (const GameField::BonusFiring& f : field->bonusFiring) {
            ++fired;
            field->FireEnergyBonus(f.kind, f.col, f.row);
        }
    }
    EXPECT_EQ(fired, 1);
    ASSERT_EQ(MadeCount("LineBonus"), 1);
    EXPECT_EQ(made.front().chip, 3);
    EXPECT_EQ(Played("CrossBonus"), 1);
    EXPECT_EQ(b.bonusItem, -1);
}

}  // namespace
