// Shuffle bags under the game state's lock, drawn from several threads.

#include "game/state/GameInfo.h"
#include "game/state/ShuffleBag.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Four threads draw 1500 numbers each, 6000 in all. From a bag of three that is exactly 2000
// passes, so each number must come up 2000 times whatever the interleaving. A draw count that
// ended inside a pass would make the totals depend on chance.
TEST(ShuffleBags, ThreadsDrawingFromOneBagStillGetWholePasses)
{
    GameInfo info;
    constexpr int kThreads = 4;
    constexpr int kPasses = 500;
    std::mutex mutex;
    std::map<int, int> counts;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            std::map<int, int> mine;
            for (int k = 0; k < kPasses * 3; ++k) ++mine[info.ShuffleBag_Next("shared", 1, 3)];
            std::lock_guard<std::mutex> lock(mutex);
            for (const auto& [number, count] : mine) counts[number] += count;
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(counts, (std::map<int, int>{{1, kThreads * kPasses}, {2, kThreads * kPasses}, {3, kThreads * kPasses}}));
}

TEST(ShuffleBags, ARangeTooWideForMemoryIsCut)
{
    ShuffleBag bag;
    // The lowest int is spelled as a difference because 2147483648 does not fit an int literal.
    bag.Refill(-2147483647 - 1, 2147483647, -1);
    EXPECT_EQ(static_cast<std::int64_t>(bag.Numbers().size()), ShuffleBag::kMaxNumbers);
    const int v = bag.Next(-2147483647 - 1, 2147483647);
    // The sum is done in 64 bits; the cut keeps the numbers at the low end of the range.
    EXPECT_LT(static_cast<std::int64_t>(v), std::int64_t(-2147483647 - 1) + ShuffleBag::kMaxNumbers);
}

}  // namespace
