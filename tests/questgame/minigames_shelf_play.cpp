// The sample's book shelf played headless with the mouse from the first
// screen's "Minigames" layer: sorted by swaps, slot by slot, then the win
// and the finish text's region.

#include "minigames_play.h"

namespace {

using minigameplay::MinigamesPlay;

// Works as a selection sort: slots before i already match the expected order, so one swap settles
// slot i, and 15 books need at most 14 swaps.
TEST_F(MinigamesPlay, TheBookShelfIsSortedBySwaps)
{
    ASSERT_TRUE(game.Start(3)) << game.LogText();
    Open("BookShelf", 1);
    auto* shelf = Find<Quest::QuestBooksMiniGame>("fire_books_game");
    ASSERT_NE(shelf, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return shelf->GetState() == 3; }, 4.0f)) << game.LogText();

    const auto& books = shelf->GetBooks();
    const auto& expected = shelf->GetExpected();
    ASSERT_EQ(books.size(), 15u);
    ASSERT_EQ(expected.size(), 15u);
    int swaps = 0;
    // The state is checked on each pass because the swap that completes the order can end play
    // before i reaches the last slot.
    for (std::size_t i = 0; i < books.size() && shelf->GetState() == 3; ++i) {
        SCOPED_TRACE(i);
        if (books[i]->value == expected[i])
            continue;
        // The search starts past i so that a settled slot is not disturbed, even if values repeat.
        // If slot 0 expects a value first found in slot 4, j stops at 4.
        std::size_t j = i + 1;
        while (j < books.size() && books[j]->value != expected[i])
            ++j;
        ASSERT_LT(j, books.size());
        game.Click(books[i]->position);
        ASSERT_NE(shelf->GetFirst(), nullptr);
        game.Click(books[j]->position);
        ASSERT_NE(shelf->GetSecond(), nullptr);
        ++swaps;
        // The first pick being cleared marks the swap as over; only then is slot i checked and the
        // next pair clicked.
        ASSERT_TRUE(game.RunUntil([&] { return !shelf->GetFirst(); }, 2.0f));
        EXPECT_TRUE(books[i]->correct);
    }
    // A shelf that opened already sorted would skip every click, so at least one swap is required.
    EXPECT_GT(swaps, 0);
    ASSERT_TRUE(game.RunUntil([&] { return shelf->GetState() == 4; }, 2.0f)) << game.LogText();
    ASSERT_TRUE(game.RunUntil([&] { return shelf->GetState() == Quest::QuestBooksMiniGame::kIdle; }, 8.0f));
    game.Frames(30);
    EXPECT_FALSE(questWidget->miniGameActive);
    const std::string log = game.LogText();
    EXPECT_NE(log.find("QuestEvent: books_done"), std::string::npos) << log;
    minigameplay::ExpectCleanLog(log);
}

}  // namespace
