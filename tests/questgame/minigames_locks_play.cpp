// The sample's locks played headless with the mouse from the first screen's
// "Minigames" layer: a save taken while they are open reopens them, then
// each key is taken to its lock and the finish text's region runs.

#include "minigames_play.h"

namespace {

using minigameplay::MinigamesPlay;

TEST_F(MinigamesPlay, TheLocksAreSolvedKeyByKeyAndReopenFromASave)
{
    ASSERT_TRUE(game.Start(3)) << game.LogText();
    Open("Locks");
    auto* locks = Find<Quest::QuestZamkiMinigame>("earth_locks");
    ASSERT_NE(locks, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return locks->GetState() == 1; }, 3.0f)) << game.LogText();

    const auto ringPoint = [&](int k) {
        const Quest::LockKey& key = locks->GetKeys()[std::size_t(k)];
        return (key.position + FPoint(10, 25)).ToIPoint();
    };
    const auto lockPoint = [&](int k) {
        const Quest::LockItem& lock = locks->GetLocks()[std::size_t(k)];
        return (lock.body.position + FPoint(30, 35)).ToIPoint();
    };

    // A key taken; saved while open, the locks come back open.
    game.Click(ringPoint(0));
    ASSERT_EQ(locks->GetKeys()[0].state, 2);
    questWidget->AcceptMessage(Message("SaveQuest"));
    ASSERT_TRUE(game.Info().GetLocalBoolOrDef("QuestSaved", false)) << game.LogText();
    questWidget->AcceptMessage(Message("Clear"));
    questWidget->AcceptMessage(Message("Init", 2));
    game.Frames(2);
    locks = Find<Quest::QuestZamkiMinigame>("earth_locks");
    ASSERT_NE(locks, nullptr);
    EXPECT_NE(locks->GetState(), Quest::QuestZamkiMinigame::kIdle);
    ASSERT_TRUE(game.RunUntil([&] { return locks->GetState() == 1; }, 3.0f)) << game.LogText();

    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        game.Click(ringPoint(k));
        ASSERT_EQ(locks->GetKeys()[std::size_t(k)].state, 2);
        game.MoveMouse(lockPoint(k));
        game.Frames(2);
        game.Click(lockPoint(k));
        EXPECT_EQ(locks->GetLocks()[std::size_t(k)].state, 1);
    }
    ASSERT_TRUE(game.RunUntil([&] { return locks->GetState() == Quest::QuestZamkiMinigame::kIdle; }, 6.0f));
    // Closed: the quest screen takes its clicks again.
    EXPECT_FALSE(questWidget->miniGameActive);
    game.Frames(30);
    const std::string log = game.LogText();
    EXPECT_NE(log.find("QuestEvent: locks_done"), std::string::npos) << log;
    minigameplay::ExpectCleanLog(log);
}

}  // namespace
