// The sample's "features" level played headless with the game's own
// barriers: its gate stands across the energy's way, the energy fills both
// sensors, and the gate breaks open before the energy reaches the altar (the
// level's win is the sample play test's).

#include <gtest/gtest.h>

#include "field/harness/PlayHarness.h"
#include "game/field/GameField.h"
#include "game/field/features/Barriers.h"
#include "game/state/GameInfo.h"
#include "gui/ScreenImpl.h"

namespace {

TEST(BarriersSample, TheFeaturesLevelsGateOpensOnTheEnergysWayToTheAltar)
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
    auto* barriers = dynamic_cast<Barriers*>(field->features[GameField::kBarriers].get());
    ASSERT_NE(barriers, nullptr) << "the game's own barriers";
    ASSERT_EQ(barriers->Items().size(), 1u);
    const Barrier& barrier = *barriers->Items().front();
    ASSERT_TRUE(barrier.IsComplete());
    EXPECT_EQ(field->GetSquare(95, 113)->barrierGate, 0);

    ASSERT_TRUE(game.RunUntil([&barrier] { return barrier.opened; }, 40)) << game.LogText();
    EXPECT_FALSE(field->won) << "the altar lies behind the gate";
    EXPECT_EQ(barrier.charged, 2);
    EXPECT_EQ(field->GetSquare(95, 113)->barrierGate, -1);
    EXPECT_EQ(field->GetSquare(95, 113)->earth, 0);
    const std::string log = game.LogText();
    EXPECT_EQ(log.find("not found!"), std::string::npos) << log;
    EXPECT_EQ(log.find("Barriers: "), std::string::npos) << log;
}

}  // namespace
