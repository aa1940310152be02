// The sample played headless: the first screen's "Features" starts the level
// "features" with the game's own controller kinds, and its source opens.

#include <gtest/gtest.h>

#include "field/harness/PlayHarness.h"
#include "game/field/FieldServices.h"
#include "game/field/GameField.h"
#include "game/field/controllers/ChipRemovers.h"
#include "game/field/controllers/SequenceDestroyer.h"
#include "game/state/GameInfo.h"
#include "gui/ScreenImpl.h"

namespace {

TEST(FeaturesPlay, FeaturesStartsLevelThreeAndTheRealOpenerOpensItsSource)
{
    fieldharness::PlayHarness game;
    ASSERT_TRUE(game.Start(7)) << game.LogText();
    // The game installs the real kinds; the harness's doubles stand in only for empty slots.
    const FieldControllerCreators& make = FieldServices::Get().controllers;
    ASSERT_TRUE(make.SequenceDestroyer && make.DelayDestroySquare);
    EXPECT_NE(dynamic_cast<SequenceDestroyer*>(make.SequenceDestroyer({}, nullptr).get()), nullptr);
    EXPECT_NE(dynamic_cast<DelayDestroySquare*>(make.DelayDestroySquare(1, nullptr, false, 0, 0).get()), nullptr);

    // Seen already: the level's presentation and tutorials end at once, and
    // the queue hands the field its source.
    for (const char* hint : {"ShowBonus0", "M3FirstMatch", "M3SecondMatch"})
        game.Info().showHint(hint);
    const IPoint button = game.WidgetCentre("SampleScreens", "Features");
    ASSERT_NE(button, IPoint(-1, -1));
    game.Click(button);
    ASSERT_TRUE(game.RunUntil([] { return Core::screen.isLayerOnScreen("GameLayer") && GameField::Current(); }, 3))
        << game.LogText();
    GameField* field = game.Field();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(game.Info().GetLevel(), 3);
    EXPECT_EQ(field->levelName, "features");
    ASSERT_TRUE(game.RunUntil([field] { return !field->energyClosed; }, 3)) << game.LogText();
    EXPECT_EQ(game.LogText().find("LUA: "), std::string::npos) << game.LogText();
}

}  // namespace
