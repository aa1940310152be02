// The sample's mirror played headless with the mouse from the first screen's
// "Minigames" layer: the sand heap cleared, every shard carried to its slot,
// and the end messages seen.

#include "minigames_play.h"

namespace {

using minigameplay::MinigamesPlay;

TEST_F(MinigamesPlay, TheMirrorIsSolvedShardByShard)
{
    ASSERT_TRUE(game.Start(3)) << game.LogText();
    Open("Mirror");
    auto* mirror = Find<Quest::QuestMirrorMiniGame>("earth_mirror");
    ASSERT_NE(mirror, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return mirror->GetState() == 4; }, 5.0f)) << game.LogText();
    ASSERT_TRUE(questWidget->miniGameActive);
    game.Frames(200);  // every shard has appeared

    // The shards in file order, with the index that shaped their picture.
    std::vector<std::pair<std::shared_ptr<Quest::QuestMirrorPart>, int>> shards;
    int index = 0;
    for (const auto& shard : mirror->GetLoose())
        shards.emplace_back(shard, index++);
    ASSERT_EQ(shards.size(), 5u);
    // The topmost first, so that each press lands on the shard it aims at.
    for (auto it = shards.rbegin(); it != shards.rend(); ++it) {
        const auto& [shard, i] = *it;
        SCOPED_TRACE(i);
        if (shard->IsUnderSend() && mirror->GetSend()->state != 2) {
            game.Click(mirror->GetSend()->position);
            ASSERT_TRUE(game.RunUntil([&] { return mirror->GetSend()->state == 2; }, 3.0f));
        }
        ASSERT_EQ(shard->GetState(), 5);
        game.Click(OnShard(*shard, i));
        ASSERT_EQ(mirror->GetHeld(), shard);
        game.MoveMouse(shard->GetEnd());
        ASSERT_TRUE(game.RunUntil([&] { return shard->GetState() == 6; }, 2.0f));
        game.Click(shard->GetEnd());
        ASSERT_TRUE(game.RunUntil([&] { return shard->GetState() == 4; }, 2.0f));
    }
    ASSERT_TRUE(game.RunUntil([&] { return mirror->GetState() == Quest::QuestMirrorMiniGame::kIdle; }, 6.0f));
    // Closed: the quest screen takes its clicks again.
    EXPECT_FALSE(questWidget->miniGameActive);
    game.Frames(30);
    EXPECT_FALSE(questWidget->miniGameActive);
    const std::string log = game.LogText();
    EXPECT_NE(log.find("QuestEvent: Mirror_end"), std::string::npos) << log;
    EXPECT_NE(log.find("QuestEvent: mirror_done"), std::string::npos) << log;
    minigameplay::ExpectCleanLog(log);
}

}  // namespace
