// The sample's cogs played headless with the mouse from the first screen's
// "Minigames" layer: every cog put on its axle, the motor runs and the
// finish text's region runs.

#include "airwater_play.h"

namespace {

using minigameplay::AirWaterPlay;

TEST_F(AirWaterPlay, TheCogsAreSolvedByPlacingEveryCog)
{
    ASSERT_TRUE(game.Start(3)) << game.LogText();
    OpenIn("Cogs", 0);
    auto* cogs = Find<Quest::QuestMiniGameCog>("air_cogs");
    ASSERT_NE(cogs, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return cogs->GetState() == 2; }, 5.0f)) << game.LogText();

    // Small, big, small onto the three axles in turn; the cogs' hub is open,
    // so each is taken beside it.
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const Quest::CogWheel& cog = cogs->GetCogs()[std::size_t(k)];
        game.Click((cog.position + FPoint(20, 0)).ToIPoint());
        ASSERT_EQ(cog.state, 5);
        const IPoint axle = cogs->GetAxles()[std::size_t(k + 1)].position.ToIPoint();
        game.MoveMouse(axle);
        game.Frames(2);
        game.Click(axle);
        EXPECT_EQ(cog.axle, k + 1);
        game.Frames(2);
    }
    EXPECT_EQ(cogs->GetState(), 3) << "the end cog turns and the motor runs";
    ASSERT_TRUE(game.RunUntil([&] { return cogs->GetState() == Quest::QuestMiniGameCog::kIdle; }, 10.0f));
    // Closed: the quest screen takes its clicks again.
    EXPECT_FALSE(questWidget->miniGameActive);
    game.Frames(30);
    const std::string log = game.LogText();
    EXPECT_NE(log.find("AirQuestEvent: OnClickMiniGameCog"), std::string::npos) << log;
    EXPECT_NE(log.find("QuestEvent: cogs_done"), std::string::npos) << log;
    minigameplay::ExpectCleanLog(log);
}

}  // namespace
