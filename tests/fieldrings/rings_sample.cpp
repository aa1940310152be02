// The sample's "features" level played headless: its rings puzzle comes with
// the level and its pictures from the field's resource list, stops the energy
// at its centre, and turned into place under the mouse lets it through.

#include <gtest/gtest.h>

#include "fieldrings/turn_rings.h"
#include "game/state/GameInfo.h"
#include "gui/ScreenImpl.h"
#include "render/Texture.h"

namespace {

TEST(RingsSample, TheFeaturesLevelsRingsPuzzleLetsTheEnergyThroughOnceTurned)
{
    fieldharness::PlayHarness game;
    ASSERT_TRUE(game.Start(7)) << game.LogText();
    // Seen already: the level's presentation and tutorials end at once.
    for (const char* hint : {"ShowBonus0", "M3FirstMatch", "M3SecondMatch"})
        game.Info().showHint(hint);
    game.Click(game.WidgetCentre("SampleScreens", "Features"));
    ASSERT_TRUE(game.RunUntil([] { return Core::screen.isLayerOnScreen("GameLayer") && GameField::Current(); }, 3))
        << game.LogText();
    GameField* field = game.Field();
    RingsPuzzles* rings = ringstest::Rings(*field);
    ASSERT_NE(rings, nullptr);
    ASSERT_EQ(rings->Puzzles().size(), 1u);
    const RingsPuzzle& puzzle = *rings->Puzzles().front();
    ASSERT_EQ(puzzle.rings.size(), 3u);
    EXPECT_FALSE(puzzle.IsArranged()) << "turned off its solution";
    const RingsPuzzles::Textures& t = rings->GetTextures();
    ASSERT_TRUE(t.stoneDown && t.stone && t.stoneUp && t.solid && t.volume && t.tube && t.underTube && t.glass &&
                t.glassStart && t.centreGlint);
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(t.pieces[k] && t.underPieces[k]);
    EXPECT_EQ(t.solid->GetRect().width, 512);
    EXPECT_EQ(t.stoneDown->GetRect().width, 256);
    EXPECT_EQ(field->GetSquare(puzzle.x, puzzle.y)->earth, 1);

    // The energy comes to the puzzle's western exit and stops at its centre.
    const Square* west = field->GetSquare(puzzle.x - 1, puzzle.y);
    const Square* centre = field->GetSquare(puzzle.x, puzzle.y);
    const Square* east = field->GetSquare(puzzle.x + 1, puzzle.y);
    ASSERT_TRUE(game.RunUntil([&] { return west->energyCount[0] > 0; }, 30)) << game.LogText();
    game.Frames(30);
    EXPECT_EQ(centre->energyCount[0], 0);
    EXPECT_EQ(east->energyCount[0], 0);
    EXPECT_FALSE(puzzle.solved);

    ASSERT_TRUE(ringstest::TurnRingsIntoPlace(game)) << "angle " << puzzle.rings[2].angle;
    EXPECT_EQ(centre->earth, 0);
    for (const RingsPuzzle::Ring& ring : puzzle.rings)
        EXPECT_TRUE(ring.index == 0 || ring.locked);
    // The way goes on through the centre to the eastern exit.
    ASSERT_TRUE(game.RunUntil([&] { return east->energyCount[0] > 0; }, 30)) << game.LogText();
    const std::string log = game.LogText();
    EXPECT_EQ(log.find("not found!"), std::string::npos) << log;
    EXPECT_EQ(log.find("LUA: "), std::string::npos) << log;
}

}  // namespace
