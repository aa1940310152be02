#include "foundation/Random.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

std::vector<int> Draws(int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(math::Rand());
    return values;
}

const std::vector<int> seedOneSequence = {41, 18467, 6334, 26500, 19169};

} // namespace

TEST(RandomGenerator, FreshThreadStartsFromSeedOne)
{
    std::vector<int> values;
    std::thread([&] { values = Draws(5); }).join();
    EXPECT_EQ(values, seedOneSequence);
}

TEST(RandomGenerator, ReseedingRestartsTheSequence)
{
    math::SeedRand(1);
    EXPECT_EQ(Draws(5), seedOneSequence);
    math::SeedRand(12345);
    const std::vector<int> first = Draws(100);
    math::SeedRand(12345);
    EXPECT_EQ(Draws(100), first);
}

TEST(RandomGenerator, ValuesStayInFifteenBits)
{
    math::SeedRand(4028364353u); // makes the first draw the maximum
    EXPECT_EQ(math::Rand(), math::RandMax);
    math::SeedRand(2708534849u); // makes the first draw 0
    EXPECT_EQ(math::Rand(), 0);
    for (int value : Draws(10000)) {
        ASSERT_GE(value, 0);
        ASSERT_LE(value, math::RandMax);
    }
    math::SeedRand(4028364353u);
    EXPECT_LT(math::RandFraction(), 1.0f);
}

TEST(RandomGenerator, ThreadsKeepTheirOwnState)
{
    math::SeedRand(999);
    const int mainFirst = math::Rand();
    std::vector<int> other;
    std::thread([&] { other = Draws(5); }).join();
    EXPECT_EQ(other, seedOneSequence); // not disturbed by the main thread's seed
    math::SeedRand(999);
    EXPECT_EQ(math::Rand(), mainFirst);
}

TEST(RandomGenerator, SkippingMovesTheSequenceAsDrawsWould)
{
    for (const std::uint64_t count : {0ull, 1ull, 2ull, 7000ull, 65537ull, (1ull << 33) + 5}) {
        math::SeedRand(777);
        if (count < 100000) {
            Draws(static_cast<int>(count));
        } else {
            // The state has 32 bits: the sequence repeats every 2^32 draws.
            Draws(5);
        }
        const std::vector<int> drawn = Draws(3);
        math::SeedRand(777);
        math::SkipRand(count);
        EXPECT_EQ(Draws(3), drawn) << count;
    }
}
