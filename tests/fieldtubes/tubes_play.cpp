// The sample played headless: the "features" level's two tubes puzzles come
// with the level, their pictures from the field's resource list, and a click
// on a shuffled piece turns it.

#include <gtest/gtest.h>

#include "field/harness/PlayHarness.h"
#include "game/field/GameField.h"
#include "game/field/features/TubeTextures.h"
#include "game/field/features/TubesPuzzles.h"
#include "game/state/GameInfo.h"
#include "gui/ScreenImpl.h"
#include "render/Texture.h"

namespace {

TEST(TubesPlay, TheFeaturesLevelsPuzzlesTurnUnderTheMouse)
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
    ASSERT_TRUE(game.RunUntil([field] { return !field->energyClosed; }, 5)) << game.LogText();
    auto* tubes = dynamic_cast<TubesPuzzles*>(field->features[GameField::kTubesPuzzles].get());
    ASSERT_NE(tubes, nullptr);
    ASSERT_EQ(tubes->Puzzles().size(), 2u);
    EXPECT_TRUE(tubes->Puzzles()[0].glass);
    EXPECT_EQ(tubes->Puzzles()[1].pieces.size(), 4u);
    // The plain puzzle lies near the altar: the view reaches it once the snap
    // gadget by the source takes it over.
    const auto allVisible = [tubes] {
        for (const TubePiece& piece : tubes->Puzzles()[1].pieces)
            if (!piece.visible)
                return false;
        return true;
    };
    ASSERT_TRUE(game.RunUntil(allVisible, 10)) << game.LogText();
    // A click lands where it was aimed only while the view stands still.
    FPoint last = field->scroll;
    int still = 0;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            still = field->scroll == last ? still + 1 : 0;
            last = field->scroll;
            return still >= 10;
        },
        10));
    const TubeTextures::Set& textures = TubeTextures::Get();
    ASSERT_TRUE(textures.solid && textures.glass && textures.substrate && textures.scope);
    EXPECT_EQ(textures.solid->GetRect().width, 256);
    EXPECT_EQ(textures.substrate->addressMode, 0);

    TubePiece& straight = tubes->Puzzles()[1].pieces[1];
    ASSERT_TRUE(straight.shuffle);
    const int before = straight.rotation;
    game.Click(game.SquarePoint(straight.column, straight.row));
    game.Frame();
    EXPECT_EQ(straight.state, TubePiece::kTurning);
    ASSERT_TRUE(game.RunUntil([&straight] { return straight.state != TubePiece::kTurning; }, 2));
    EXPECT_EQ(straight.rotation, (before + 1) % 4);
    EXPECT_EQ(game.LogText().find("LUA: "), std::string::npos) << game.LogText();
}

}  // namespace
