// The sample played headless with the mouse: "Match3" on the first screen starts
// "t01", a chain over the wall column opens it, the energy reaches the receiver
// and the level ends back on the first screen, the player's own level kept.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "field/harness/PlayHarness.h"
#include "game/field/GameField.h"
#include "game/field/tasks/GameTaskQueue.h"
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
    // Presses "Match3" on the sample screens' page and waits for the field's level.
    void PressPlay()
    {
        const IPoint play = game.WidgetCentre("SampleScreens", "Match3");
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
    // The sample's player stands on a level the sample has no file for: "Match3"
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
    // the first screen, and the player stands on the level held before it.
    ASSERT_TRUE(game.RunUntil([] { return Core::screen.isLayerOnScreen("MainMenu") && !Core::screen.isLayerOnScreen("GameLayer"); },
                              20))
        << game.LogText();
    EXPECT_EQ(game.Info().GetLevel(), 12);
    EXPECT_FALSE(game.Info().IsProgressHeld());
    // The first screen's line shows the player's level.
    EXPECT_TRUE(game.RunUntil([this] { return game.Info().getProperty("MenuPlayerLevel", "") == "12"; }, 3));
    EXPECT_EQ(game.LogText().find("LUA: "), std::string::npos) << game.LogText();
}

TEST_F(FieldPlay, T02OpensItsSourceOnStartThroughTheTaskQueue)
{
    game.Info().SetLevel(1);
    PressPlay();
    GameField* field = game.Field();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->levelName, "t02");
    // The game's own queue, with nothing queued at this level: "Start" handed
    // the field its "OpenEnergySource" at once.
    ASSERT_EQ(field->taskQueue.get(), &gameFieldTaskQueue);
    EXPECT_EQ(gameFieldTaskQueue.GetOwner(), field);
    EXPECT_TRUE(gameFieldTaskQueue.IsIdle());
    EXPECT_TRUE(field->energyStarted);
    ASSERT_TRUE(game.RunUntil([field] { return !field->energyClosed; }, 3));
}

TEST_F(FieldPlay, T01LeftInPlayIsSavedByBackAndRestoredByPlay)
{
    PressPlay();
    GameField* field = game.Field();
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(game.RunUntil([field] { return field->energyStarted && !field->paused; }, 2));
    // A first press: a chain of one colour up column 3.
    const int colour = field->GetSquare(3, 1)->chip;
    for (int row = 1; row <= 3; ++row)
        field->WritableSquare(3, row)->chip = colour;
    game.Press(game.SquarePoint(3, 1));
    game.MoveMouse(game.SquarePoint(3, 2));
    game.MoveMouse(game.SquarePoint(3, 3));
    game.Release(game.SquarePoint(3, 3));
    ASSERT_TRUE(field->firstPressDone);
    ASSERT_TRUE(game.RunUntil([field] { return field->atRest && field->energyParts.liveCount > 1; }, 5))
        << game.LogText();
    game.Frames(30);
    std::vector<std::pair<IPoint, int>> chips;
    for (const Square& square : field->squares)
        chips.emplace_back(IPoint(square.col, square.row), square.chip);

    game.Click(game.WidgetCentre("GameLayer", "Back"));
    ASSERT_TRUE(game.RunUntil([] { return Core::screen.isLayerOnScreen("MainMenu") && !Core::screen.isLayerOnScreen("GameLayer"); },
                              5))
        << game.LogText();
    EXPECT_TRUE(game.Info().GetLocalBoolOrDef("GameSaved", false)) << game.LogText();
    EXPECT_EQ(game.Info().GetLocalString("SaveLevel"), "t01");
    // The pool's live count as the file holds it, after "Control point 8_1".
    std::ifstream file(game.Info().GetSaveFolder() + "/" + game.Info().GetUniqueName() + "_state.bin", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t at = bytes.find("Control point 8_1");
    ASSERT_NE(at, std::string::npos);
    std::uint32_t savedParts = 0;
    std::memcpy(&savedParts, bytes.data() + at + 17, 4);
    ASSERT_GT(savedParts, 1u);

    // Back on the main menu; the sample screens' page, one step from it, takes
    // presses once its fade-in is over.
    game.Frames(60);
    Core::screen.pushLayer("SampleScreens");
    game.Frames(2);
    PressPlay();
    field = game.Field();
    ASSERT_NE(field, nullptr);
    EXPECT_NE(game.LogText().find("Restoing game!"), std::string::npos);
    EXPECT_EQ(game.LogText().find("is refused"), std::string::npos) << game.LogText();
    EXPECT_TRUE(field->restored);
    EXPECT_EQ(field->levelName, "t01");
    std::vector<std::pair<IPoint, int>> restoredChips;
    for (const Square& square : field->squares)
        restoredChips.emplace_back(IPoint(square.col, square.row), square.chip);
    EXPECT_EQ(restoredChips, chips);
    // The energy flows on from where it stood.
    // A frame or two of flow may have passed since.
    EXPECT_NEAR(field->energyParts.liveCount, static_cast<int>(savedParts), static_cast<int>(savedParts) / 4 + 2);
    EXPECT_EQ(game.LogText().find("LUA: "), std::string::npos) << game.LogText();
}

}  // namespace
