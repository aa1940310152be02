// The sample's book assembly played headless with the mouse from the first
// screen's "Minigames" layer: every node dragged to its hole of the known
// untangled ring, the book flown to the found items, the finish text's
// region run.

#include "minigames_play.h"

namespace {

using minigameplay::MinigamesPlay;

TEST_F(MinigamesPlay, TheBookAssemblyIsUntangledNodeByNode)
{
    ASSERT_TRUE(game.Start(3)) << game.LogText();
    Open("BookAssembly", 1);
    auto* board = Find<Quest::QuestBookMiniGame>("fire_book_game");
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return board->GetState() == 2 || board->GetState() == 3; }, 3.0f))
        << game.LogText();
    ASSERT_TRUE(questWidget->miniGameActive);

    const auto& nodes = board->GetNodes();
    const auto& holes = board->GetHoles();
    ASSERT_EQ(nodes.size(), 4u);
    ASSERT_EQ(holes.size(), 6u);
    const auto occupant = [&](const Quest::QuestBookHole* hole) -> std::shared_ptr<Quest::QuestBookPart> {
        for (const auto& node : nodes)
            if (node->position == hole->position)
                return node;
        return nullptr;
    };
    const auto drag = [&](const std::shared_ptr<Quest::QuestBookPart>& node, const Quest::QuestBookHole* hole) {
        game.Press(node->position);
        ASSERT_EQ(board->GetHeld(), node);
        game.MoveMouse(hole->position);
        game.Frames(3);
        game.Release(hole->position);
        ASSERT_TRUE(game.RunUntil([&] { return node->nodeState == 3; }, 2.0f));
        ASSERT_EQ(node->position, hole->position);
    };
    // Node i goes to hole i; a node in its way first moves to a free hole,
    // the spare ones (4 and 5) first.
    for (std::size_t i = 0; i < 4 && board->GetState() == 2; ++i) {
        SCOPED_TRACE(i);
        const Quest::QuestBookHole* target = holes[i].get();
        if (nodes[i]->position == target->position)
            continue;
        if (auto other = occupant(target)) {
            const Quest::QuestBookHole* spare = nullptr;
            for (std::size_t h : {4u, 5u, 3u, 2u, 1u, 0u})
                if (!spare && h != i && holes[h]->free)
                    spare = holes[h].get();
            ASSERT_NE(spare, nullptr);
            drag(other, spare);
        }
        drag(nodes[i], target);
    }
    ASSERT_TRUE(game.RunUntil([&] { return board->GetState() == 4; }, 3.0f)) << game.LogText();
    for (const auto& rope : board->GetRopes())
        EXPECT_FALSE(rope->crossed);
    ASSERT_TRUE(game.RunUntil([&] { return board->GetState() == Quest::QuestBookMiniGame::kIdle; }, 8.0f));
    game.Frames(60);
    EXPECT_FALSE(questWidget->miniGameActive);
    // The book reached the found items.
    bool found = false;
    for (QuestItem* item : questWidget->foundItems)
        found = found || item->GetObjectId() == "book_2";
    EXPECT_TRUE(found);
    const std::string log = game.LogText();
    EXPECT_NE(log.find("QuestEvent: Game_end"), std::string::npos) << log;
    EXPECT_NE(log.find("QuestEvent: book_done"), std::string::npos) << log;
    minigameplay::ExpectCleanLog(log);
}

}  // namespace
