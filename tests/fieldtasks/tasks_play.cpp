// The sample played headless with the game's own queue: "Features" presents
// the first bonus, teaches the first two chains, opens the source through the
// queue, and a third quick chain shows the "Chip" plate.

#include <gtest/gtest.h>

#include <vector>

#include "field/harness/PlayHarness.h"
#include "game/field/GameField.h"
#include "game/field/Square.h"
#include "game/field/tasks/GameTaskAchieve.h"
#include "game/field/tasks/GameTaskQueue.h"
#include "game/field/tasks/GameTaskTutorial.h"
#include "game/field/tasks/TaskShowBonus.h"
#include "game/state/GameInfo.h"
#include "gui/ScreenImpl.h"

namespace {

using fieldharness::PlayHarness;

class TasksPlay : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.Start(7)) << game.LogText(); }

    bool Active(const std::string& name, float seconds)
    {
        return game.RunUntil([&] { return gameFieldTaskQueue.GetActiveTaskName() == name; }, seconds);
    }
    // One colour on the cells, then the chain dragged from the first, or
    // clicked cell by cell and completed by a click on its end.
    void Chain(GameField* field, const std::vector<IPoint>& cells, bool drag)
    {
        const int colour = field->GetSquare(cells[0].x, cells[0].y)->chip;
        for (const IPoint& c : cells)
            field->WritableSquare(c.x, c.y)->chip = colour;
        if (!drag) {
            for (const IPoint& c : cells)
                game.Click(game.SquarePoint(c.x, c.y));
            game.Click(game.SquarePoint(cells.back().x, cells.back().y));
            return;
        }
        game.Press(game.SquarePoint(cells[0].x, cells[0].y));
        for (std::size_t i = 1; i < cells.size(); ++i)
            game.MoveMouse(game.SquarePoint(cells[i].x, cells[i].y));
        game.Release(game.SquarePoint(cells.back().x, cells.back().y));
    }

    PlayHarness game;
};

TEST_F(TasksPlay, FeaturesPresentsABonusTeachesTwoChainsAndShowsAPlate)
{
    // A profile that has seen nothing and reached nothing yet.
    game.Info().ClearHint("");
    game.Click(game.WidgetCentre("SampleScreens", "Features"));
    ASSERT_TRUE(game.RunUntil([] { return Core::screen.isLayerOnScreen("GameLayer") && GameField::Current(); }, 3))
        << game.LogText();
    GameField* field = game.Field();
    ASSERT_EQ(field->levelName, "features");
    ASSERT_EQ(field->taskQueue.get(), &gameFieldTaskQueue);

    // The presentation of the first bonus holds the field, and the source.
    ASSERT_TRUE(Active("ShowBonus0", 3)) << "active \"" << gameFieldTaskQueue.GetActiveTaskName() << "\", "
                                         << gameFieldTaskQueue.GetTaskNames().size() << " tasks, "
                                         << gameFieldTaskQueue.GetEntries().size() << " entries";
    auto* bonus = dynamic_cast<TaskShowBonus*>(gameFieldTaskQueue.GetCurrentTask());
    ASSERT_NE(bonus, nullptr);
    EXPECT_TRUE(field->IsPausedByTask());
    ASSERT_TRUE(game.RunUntil([bonus] { return bonus->state == 2; }, 5));
    EXPECT_FALSE(field->energyStarted);
    game.Click(IPoint(400, 300));
    // It lands, the script ends it, and the queue hands the field its source.
    ASSERT_TRUE(Active("M3FirstMatch", 5)) << game.LogText();
    EXPECT_TRUE(field->energyStarted);
    // The energy waits, so that the level outlasts the lessons.
    field->energyFlowRate = 0;

    auto* first = dynamic_cast<GameTaskTutorial*>(gameFieldTaskQueue.GetCurrentTask());
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(game.RunUntil([first] { return first->state == 2; }, 3)) << game.LogText();
    ASSERT_TRUE(game.RunUntil([field] { return field->atRest; }, 3));
    // Clicked: a dragged chain would count as the second lesson learnt.
    Chain(field, {{90, 116}, {91, 116}, {91, 115}, {92, 115}}, false);
    ASSERT_TRUE(Active("M3SecondMatch", 5)) << game.LogText();
    EXPECT_TRUE(game.Info().IsHintShowed("M3FirstMatch"));

    auto* second = dynamic_cast<GameTaskTutorial2*>(gameFieldTaskQueue.GetCurrentTask());
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(game.RunUntil([second] { return second->state == 2; }, 3)) << game.LogText();
    ASSERT_TRUE(game.RunUntil([field] { return field->atRest; }, 5));
    Chain(field, {{95, 115}, {95, 116}, {96, 116}, {96, 115}}, true);
    ASSERT_TRUE(game.RunUntil([] { return gameFieldTaskQueue.IsIdle(); }, 5)) << game.LogText();
    // The presentation has landed meanwhile: its hint is recorded.
    EXPECT_TRUE(game.Info().IsHintShowed("ShowBonus0"));
    EXPECT_TRUE(game.RunUntil([] { return gameFieldTaskQueue.GetParallel().empty(); }, 5));

    // A third chain within half a minute reaches "Chip" in bronze, and its plate shows.
    ASSERT_TRUE(game.RunUntil([field] { return field->atRest; }, 5));
    Chain(field, {{88, 118}, {89, 118}, {90, 118}}, true);
    ASSERT_TRUE(game.RunUntil([] { return gameFieldTaskQueue.GetActiveTaskName() == "Achieve1"; }, 3))
        << "chains " << field->achievements.chainTimes.size() << ", Chip "
        << game.Info().WithActiveProfile([](PlayerInfo* p) { return p ? p->achievements.GetLevel("Chip") : -1; });
    auto* plate = dynamic_cast<GameTaskAchieve*>(gameFieldTaskQueue.GetCurrentTask());
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->iconFrame, plate->frames[1]);
    EXPECT_NE(game.LogText().find("StartEchoAchieve!"), std::string::npos);
    game.Frames(70);
    EXPECT_FLOAT_EQ(plate->alpha, 1.0f);
    EXPECT_EQ(game.LogText().find("LUA: "), std::string::npos) << game.LogText();
}

}  // namespace
