// The starting chips, the pre-installed squares and the opening of the source.

#include "particles/EffectLibrary.h"
#include "play_support.h"

namespace {

using playtest::PlayTest;

// Checks how the board gets its starting chips and how the energy source opens and switches.
// Pre-installed squares are first collected in a map and then take the chip kind that would form
// the largest connected region; the other squares are filled from the level's chip set. The source
// tests record the controllers the field creates and look at the live parts and effects. The last
// test runs the same start-up on a board without a source.
class ColouringTest : public PlayTest {};

TEST_F(ColouringTest, PreinstalledTiesGoToTheFirstKind)
{
    // B B P A A: two regions of two on either side.
    Lay({"BBxAA"});
    SetChipSet({1, 2});
    // The x square is laid without a chip; here it is turned into a pre-installed one by hand.
    // That has to happen before the map is built, since the map is what the colouring works
    // through.
    At(2, 0).noChip = false;
    At(2, 0).preinstalled = true;
    field->BuildPreinstalledMap();
    field->ColourPreinstalledSquares();
    EXPECT_EQ(At(2, 0).chip, 1);
    // Either colour would make a region of three, so only the order of the set decides. The second
    // run also shows that a chip given earlier is chosen anew.
    SetChipSet({2, 1});
    field->ColourPreinstalledSquares();
    EXPECT_EQ(At(2, 0).chip, 2);
}

TEST_F(ColouringTest, PreinstalledNeighboursCountEachOther)
{
    // A above the first; P P B B in the row: through its neighbour the first
    // joins the group of B (4 against 3).
    Lay({"A...", "xxBB"});
    SetChipSet({1, 2});
    for (int c = 0; c < 2; ++c) {
        At(c, 0).noChip = false;
        At(c, 0).preinstalled = true;
    }
    field->BuildPreinstalledMap();
    EXPECT_EQ(field->preinstalledSquares.size(), 2u);
    // For kind 2 the region is both pre-installed squares and the two B, 4 in all. For kind 1 it
    // is both pre-installed squares and the A above, 3.
    EXPECT_EQ(field->FloodRegion(IPoint(0, 0), 2).size(), 4u);
    EXPECT_EQ(field->FloodRegion(IPoint(0, 0), 1).size(), 3u);
    field->ColourPreinstalledSquares();
    EXPECT_EQ(At(0, 0).chip, 2);
    EXPECT_EQ(At(1, 0).chip, 2);
    // A square no longer pre-installed leaves the map.
    At(1, 0).preinstalled = false;
    field->ColourPreinstalledSquares();
    EXPECT_EQ(field->preinstalledSquares.size(), 1u);
    // The neighbour now counts as an ordinary chip of kind 2, so B still wins for (0, 0) with 4
    // squares against 2. With an empty chip set there is nothing to choose and the answer is -1.
    EXPECT_EQ(field->BestRegionChip(IPoint(0, 0)), 2);
    SetChipSet({});
    EXPECT_EQ(field->BestRegionChip(IPoint(0, 0)), -1);
}

TEST_F(ColouringTest, FillGivesEveryKindOfSquareItsChip)
{
    Lay({"00000", "0000e"});
    SetChipSet({1, 6, 11, 16});
    At(0, 0).musor = true;
    At(1, 0).stone = true;
    At(2, 0).noChip = true;
    At(3, 0).preinstalled = true;
    At(3, 0).chip = 7;
    // Stale energy that the fill has to clear.
    At(2, 1).energyCount[0] = 5;
    field->FillBoardColours();
    EXPECT_EQ(At(0, 0).chip, kDebrisChip);
    EXPECT_TRUE(At(0, 0).debrisCell == 2 || At(0, 0).debrisCell == 3);
    EXPECT_EQ(At(1, 0).chip, kNoChip);
    EXPECT_GE(At(1, 0).stoneCell, 1);
    EXPECT_LE(At(1, 0).stoneCell, 4);
    EXPECT_EQ(At(2, 0).chip, kNoChip);
    EXPECT_EQ(At(2, 1).energyCount[0], 0);
    for (int c = 0; c < 5; ++c) {
        const int chip = At(c, 1).chip;
        EXPECT_TRUE(chip == 1 || chip == 6 || chip == 11 || chip == 16) << chip;
    }
    // The source starts closed.
    EXPECT_EQ(At(4, 0).earth, 1);
}

TEST_F(ColouringTest, IcedChipsDoNotRepeatTheirUpperOrRightNeighbour)
{
    std::vector<std::string> rows(8, "iiiiiiii");
    Lay(rows);
    SetChipSet({1, 2, 3});
    field->FillBoardColours();
    // Stops one short of the last column and row, so that the right and upper neighbours exist.
    for (int c = 0; c + 1 < 8; ++c)
        for (int r = 0; r + 1 < 8; ++r) {
            EXPECT_NE(At(c, r).chip, At(c, r + 1).chip) << c << "," << r;
            EXPECT_NE(At(c, r).chip, At(c + 1, r).chip) << c << "," << r;
        }
    // One kind only: the re-drawing ends and keeps it.
    SetChipSet({4});
    field->FillBoardColours();
    EXPECT_EQ(At(0, 0).chip, 4);
}

TEST_F(ColouringTest, SourceOpenerAndEnergyBeginFollowTheLevel)
{
    RecordCreators();
    auto info = MakeInfo(0);
    Lay({"e00"});
    // In the opening quest the book is -1: no chime and no effect.
    const struct {
        // The pieces flag depends on the level alone, while the effect also needs the quest to be
        // off. The case with an effect comes last because the effects are not cleared between
        // passes.
        int level;
        bool quest;
        bool pieces;
        bool effect;
    } cases[] = {{0, false, false, false}, {3, true, true, false}, {3, false, true, true}};
    for (const auto& c : cases) {
        made.clear();
        info->SetQuest(c.quest);
        field->levelNumber = c.level;
        field->paused = true;
        field->OpenEnergySource();
        EXPECT_TRUE(field->energyStarted);
        EXPECT_FALSE(field->paused);
        ASSERT_EQ(MadeCount("DelayDestroySquare"), 1);
        EXPECT_FLOAT_EQ(made[0].delay, 0.75f);
        EXPECT_EQ(made[0].flag, c.pieces);
        EXPECT_EQ(made[0].col, 0);
        EXPECT_EQ(made[0].row, 0);
        EXPECT_EQ(field->overBoardEffects.HasEffects(), c.effect) << c.level << " " << c.quest;
    }
}

TEST_F(ColouringTest, SampleEffectsHoldTheFourSourceOpenings)
{
    const std::string sample = VANTOREL_SAMPLE_DIR;
    std::filesystem::copy_file(sample + "/Match3Effects.xml", "Match3Effects.xml");
    ASSERT_TRUE(EffectLibrary::Instance().Load("Match3Effects.xml", "Match3Test"));
    for (int e = 0; e < 4; ++e) {
        ParticleEffect* effect = EffectLibrary::Instance().Find("EnergyBegin" + std::to_string(e));
        ASSERT_NE(effect, nullptr) << e;
        // An endless effect would never finish by itself after the source has opened.
        EXPECT_FALSE(effect->IsEndless()) << e;
    }
    // The library is shared by the whole process, so the loaded effects are removed for the tests
    // that follow.
    EffectLibrary::Instance().Clear();
}

TEST_F(ColouringTest, EnergyOnAndOffSwitchOnceInARow)
{
    Lay({"e00"});
    SetChipSet({1, 2});
    field->EnergyOn();
    EXPECT_TRUE(field->energyLive);
    EXPECT_EQ(field->energyParts.liveCount, 1);
    // A second call while the energy is live must not seed another part.
    field->EnergyOn();
    EXPECT_EQ(field->energyParts.liveCount, 1);
    field->EnergyOff();
    EXPECT_FALSE(field->energyLive);
    EXPECT_EQ(field->energyParts.liveCount, 0);
}

TEST_F(ColouringTest, LevelWithoutSourceStartsAndResetsWithTheSentinelUnchanged)
{
    RecordCreators();
    Lay({"000", "000"});
    SetChipSet({1, 2});
    // A copy taken before the start-up, while "after" below refers to the live square. With no
    // source to work on, none of these calls may write into the sentinel.
    const Square before = field->sentinel;
    field->FillBoardColours();
    field->ResetEnergy(false);
    field->Reset();
    field->OpenEnergySource();
    EXPECT_EQ(field->energyParts.liveCount, 0);
    EXPECT_EQ(MadeCount("DelayDestroySquare"), 0);
    EXPECT_FALSE(field->overBoardEffects.HasEffects());
    EXPECT_EQ(field->scroll.x, 0.0f);
    EXPECT_EQ(field->scroll.y, 0.0f);
    const Square& after = field->sentinel;
    EXPECT_EQ(after.earth, before.earth);
    EXPECT_EQ(after.chip, before.chip);
    EXPECT_EQ(after.noChip, before.noChip);
    EXPECT_EQ(after.energyCount[0], 0);
    for (int d = 0; d < 4; ++d)
        EXPECT_EQ(after.openSide[d], before.openSide[d]);
}

}  // namespace
