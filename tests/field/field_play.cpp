// The sample played headless with the mouse: "Play" on the first screen starts
// "t01", a chain over the wall column opens it, the energy reaches the receiver
// and the level ends back on the first screen one level on.

#include <gtest/gtest.h>

#include <algorithm>

#include "field/harness/FieldDoubles.h"
#include "field/harness/PlayHarness.h"
#include "game/field/GameField.h"
#include "game/state/GameInfo.h"
#include "gui/ScreenImpl.h"

namespace {

using fieldharness::PlayHarness;

class FieldPlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game.Start(7)) << game.LogText();
    }
    // Presses "Play" on the first screen and waits for the field's level.
    void PressPlay()
    {
        const IPoint play = game.WidgetCentre("MainMenu", "Play");
        ASSERT_NE(play, IPoint(-1, -1));
        game.Click(play);
        ASSERT_TRUE(game.RunUntil([] { return Core::screen.isLayerOnScreen("GameLayer") && GameField::Current(); }, 3))
            << game.LogText();
        game.Frames(2);
    }
    PlayHarness game;
};

TEST_F(FieldPlay, PlayStartsT01AndAChainOverTheWallColumnWinsIt)
{
    // The sample's player stands on a level the sample has no file for: "Play"
    // takes level 0.
    PressPlay();
    EXPECT_EQ(game.Info().GetLevel(), 0);
    GameField* field = game.Field();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->levelName, "t01");
    EXPECT_EQ(field->levelNumber, 0);
    ASSERT_EQ(field->receivers.size(), 1u);
    // The level lies from (1, 1); its wall is column 5, earth over every row.
    for (int row = 1; row <= 6; ++row)
        ASSERT_GT(field->GetSquare(5, row)->earth, 0) << row;
    ASSERT_TRUE(game.RunUntil([field] { return field->energyStarted && !field->paused; }, 2));

    // A chain of one colour down the wall column: the seeded board is dealt
    // again in one colour there, as a player would find it after a few moves.
    const int colour = field->GetSquare(5, 1)->chip;
    ASSERT_GE(colour, 0);
    for (int row = 1; row <= 6; ++row)
        field->WritableSquare(5, row)->chip = colour;
    const std::vector<IPoint> cells = {{5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5}, {5, 6}};
    game.Press(game.SquarePoint(5, 1));
    for (std::size_t i = 1; i < cells.size(); ++i)
        game.MoveMouse(game.SquarePoint(cells[i].x, cells[i].y));
    EXPECT_EQ(field->chain.size(), cells.size());
    game.Release(game.SquarePoint(5, 6));
    EXPECT_TRUE(field->chain.empty());

    // The chips go and the column refills with falling chips.
    bool fell = false;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            for (int row = 1; row <= 6; ++row)
                fell = fell || field->GetSquare(5, row)->falling;
            return fell;
        },
        2));
    // The wall opens and the energy reaches the receiver.
    ASSERT_TRUE(game.RunUntil([field] { return field->GetSquare(5, 4)->earth == 0; }, 5)) << game.LogText();
    ASSERT_TRUE(game.RunUntil([field] { return field->won; }, 60)) << game.LogText();
    EXPECT_NE(game.LogText().find("level t01 complete after receiver activating"), std::string::npos);

    // The level ends: the layer's script cross-fades with the emblem back to
    // the first screen, and the player stands on level 1.
    ASSERT_TRUE(game.RunUntil([] { return Core::screen.isLayerOnScreen("MainMenu") && !Core::screen.isLayerOnScreen("GameLayer"); },
                              20))
        << game.LogText();
    EXPECT_EQ(game.Info().GetLevel(), 1);
    // The first screen's line shows the new level.
    EXPECT_TRUE(game.RunUntil([this] { return game.Info().getProperty("MenuPlayerLevel", "") == "1"; }, 3));
    EXPECT_EQ(game.LogText().find("LUA: "), std::string::npos) << game.LogText();
}

TEST_F(FieldPlay, T02OpensItsSourceOnStartThroughTheTaskQueue)
{
    game.Info().SetLevel(1);
    PressPlay();
    GameField* field = game.Field();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->levelName, "t02");
    auto* queue = dynamic_cast<fieldharness::TaskQueueDouble*>(field->taskQueue.get());
    ASSERT_NE(queue, nullptr);
    EXPECT_NE(std::find(queue->accepted.begin(), queue->accepted.end(), "Start"), queue->accepted.end());
    EXPECT_TRUE(field->energyStarted);
    ASSERT_TRUE(game.RunUntil([field] { return !field->energyClosed; }, 3));
}

}  // namespace
