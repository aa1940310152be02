// The sample's "features" level played headless with the game's own
// receiver and bomb fields: its altar and bomb read whole, and the energy
// sets the bomb off on its way to the altar.

#include <gtest/gtest.h>

#include "field/harness/PlayHarness.h"
#include "fieldrings/turn_rings.h"
#include "game/field/GameField.h"
#include "game/field/features/BombFields.h"
#include "game/field/features/EnergyReceiver.h"
#include "game/field/features/TubesPuzzles.h"
#include "game/state/GameInfo.h"
#include "gui/ScreenImpl.h"

namespace {

TEST(SamplePlay, TheFeaturesLevelsBombGoesOffOnTheEnergysWayToTheAltar)
{
    fieldharness::PlayHarness game;
    ASSERT_TRUE(game.Start(7)) << game.LogText();
    // Seen already: the level's presentation and tutorials end at once.
    for (const char* hint : {"ShowBonus0", "M3FirstMatch", "M3SecondMatch"})
        game.Info().showHint(hint);
    const IPoint button = game.WidgetCentre("SampleScreens", "Features");
    ASSERT_NE(button, IPoint(-1, -1));
    game.Click(button);
    ASSERT_TRUE(game.RunUntil([] { return Core::screen.isLayerOnScreen("GameLayer") && GameField::Current(); }, 3))
        << game.LogText();
    GameField* field = game.Field();
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(field->levelName, "features");

    ASSERT_EQ(field->receivers.size(), 1u);
    auto* receiver = dynamic_cast<EnergyReceiver*>(field->receivers.front().get());
    ASSERT_NE(receiver, nullptr) << "the game's own receiver";
    EXPECT_EQ(receiver->cameraSens, 5);
    EXPECT_FLOAT_EQ(receiver->initTime, 400);
    EXPECT_EQ(receiver->CellMask(106, 113), 7) << "walled on top";
    EXPECT_TRUE(receiver->altarEffect.IsPlaying());
    auto* bombs = dynamic_cast<BombFields*>(field->features[GameField::kBombFields].get());
    ASSERT_NE(bombs, nullptr);
    ASSERT_EQ(bombs->bombs.size(), 1u);
    const BombField& bomb = *bombs->bombs.front();
    EXPECT_EQ(bomb.radius, 2);
    EXPECT_EQ(bomb.bangRadius, 2);

    // The shuffled straight before the altar turned across, as a player would:
    // the shuffle depends on every random number the level drew before it.
    auto* tubes = dynamic_cast<TubesPuzzles*>(field->features[GameField::kTubesPuzzles].get());
    ASSERT_NE(tubes, nullptr);
    TubePiece* straight = tubes->PieceOn(*field->GetSquare(105, 112));
    ASSERT_NE(straight, nullptr);
    straight->rotation = 1;

    // The rings puzzle across the way is turned into place first.
    ASSERT_TRUE(ringstest::TurnRingsIntoPlace(game)) << game.LogText();
    ASSERT_TRUE(game.RunUntil([&bomb] { return bomb.state != BombField::kArmed; }, 30)) << game.LogText();
    EXPECT_FALSE(field->won) << "the bomb goes off before the energy reaches the altar";
    ASSERT_TRUE(game.RunUntil([field] { return field->won; }, 60)) << game.LogText();
    const std::string log = game.LogText();
    EXPECT_NE(log.find("level features complete after receiver activating"), std::string::npos);
    EXPECT_EQ(log.find("not found!"), std::string::npos) << log;
    EXPECT_EQ(log.find("already exist"), std::string::npos) << log;
    EXPECT_EQ(log.find("LUA: "), std::string::npos) << log;
}

}  // namespace
