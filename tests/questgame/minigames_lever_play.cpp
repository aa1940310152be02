// The sample's lever played headless with the mouse from the first screen's
// "Minigames" layer: the closed bolt opened, the branch cleared and the
// start button pressed, then the finish text's region.

#include "airwater_play.h"

namespace {

using minigameplay::AirWaterPlay;

TEST_F(AirWaterPlay, TheLeverIsSolvedByItsBoltsTheBranchAndTheButton)
{
    ASSERT_TRUE(game.Start(3)) << game.LogText();
    OpenIn("Lever", 3);
    auto* lever = Find<Quest::QuestRichagMinigame>("water_lever");
    ASSERT_NE(lever, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return lever->GetState() == 2; }, 3.0f)) << game.LogText();
    const FPoint origin(190, 50);

    // The button before the bolt is open: a shudder.
    const IPoint button = (origin + FPoint(378, 296)).ToIPoint();
    game.MoveMouse(button);
    game.Frames(2);
    game.Click(button);
    EXPECT_TRUE(lever->IsShuddering());
    game.Frames(70);

    const Quest::RichagLock& bolt = lever->GetLocks()[0];
    const IPoint boltPoint = (origin + bolt.position + FPoint(15, 35)).ToIPoint();
    game.MoveMouse(boltPoint);
    game.Frames(2);
    game.Click(boltPoint);
    ASSERT_TRUE(bolt.open);
    const IPoint branch = (lever->GetFlyIn().position + FPoint(25 + 80, 195 + 12)).ToIPoint();
    game.MoveMouse(branch);
    game.Frames(2);
    game.Click(branch);
    EXPECT_TRUE(lever->IsBranchLeaving());
    game.MoveMouse(button);
    game.Frames(2);
    game.Click(button);
    EXPECT_EQ(lever->GetState(), 3);
    ASSERT_TRUE(game.RunUntil([&] { return lever->GetState() == Quest::QuestRichagMinigame::kIdle; }, 5.0f));
    // Closed: the quest screen takes its clicks again.
    EXPECT_FALSE(questWidget->miniGameActive);
    game.Frames(30);
    const std::string log = game.LogText();
    EXPECT_NE(log.find("QuestEvent: lever_done"), std::string::npos) << log;
    minigameplay::ExpectCleanLog(log);
}

}  // namespace
