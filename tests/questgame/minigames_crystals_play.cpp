// The sample's crystals played headless with the mouse from the first
// screen's "Minigames" layer: three melodies repeated by following the lit
// crystals, then the finale and the finish text's region.

#include "airwater_play.h"

namespace {

using minigameplay::AirWaterPlay;

TEST_F(AirWaterPlay, TheMelodiesAreRepeatedThreeTimes)
{
    ASSERT_TRUE(game.Start(3)) << game.LogText();
    OpenIn("Crystals", 0);
    auto* crystals = Find<Quest::QuestKristalMinigame>("air_crystals");
    ASSERT_NE(crystals, nullptr);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(game.RunUntil([&] { return crystals->GetState() == 3; }, 8.0f)) << game.LogText();
        const std::vector<int> notes(crystals->GetExpected().begin(), crystals->GetExpected().end());
        ASSERT_FALSE(notes.empty());
        for (int note : notes) {
            const Quest::KristalCrystal& crystal = crystals->GetCrystals()[std::size_t(note)];
            ASSERT_TRUE(game.RunUntil([&] { return crystal.state == 2; }, 2.0f));
            const FPoint at = crystals->GetFlyIn().position + crystal.position + FPoint(30, 60);
            game.MoveMouse(at.ToIPoint());
            game.Frames(1);
            game.Click(at.ToIPoint());
        }
        if (round < 2) {
            EXPECT_EQ(crystals->GetSolvedCount(), round + 1);
        }
    }
    EXPECT_EQ(crystals->GetState(), 7);
    ASSERT_TRUE(game.RunUntil([&] { return crystals->GetState() == Quest::QuestKristalMinigame::kIdle; }, 10.0f));
    // Closed: the quest screen takes its clicks again.
    EXPECT_FALSE(questWidget->miniGameActive);
    game.Frames(30);
    const std::string log = game.LogText();
    EXPECT_NE(log.find("QuestEvent: crystals_done"), std::string::npos) << log;
    minigameplay::ExpectCleanLog(log);
}

}  // namespace
