/*
 * Checks the scalar helpers: rounding, clamping, interpolation, easing and seeded random draws.
 * Much of it fixes details that callers can depend on, such as argument order, which end of a
 * range is excluded, where truncation happens and how many random numbers a call consumes. The
 * random tests share one global generator, so each reseeds it before drawing whenever the exact
 * value matters.
 */
#include "foundation/Color.h"
#include "foundation/FPoint.h"
#include "foundation/MathUtils.h"
#include "foundation/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

// Seeds under which the first draw is the largest or the smallest value.
constexpr std::uint32_t firstDrawMax = 4028364353u;
constexpr std::uint32_t firstDrawZero = 2708534849u;

} // namespace

TEST(MathScalar, RoundingHalvesAwayFromZero)
{
    const struct
    {
        float x;
        int round, floor;
    } cases[] = {{2.5f, 3, 2}, {-2.5f, -3, -3}, {-0.4f, 0, -1}, {0.49f, 0, 0}, {1.5f, 2, 1}, {-1.5f, -2, -2}};
    // Round and Floor part ways on negative input: -0.4 rounds to 0 but floors to -1, and -1.5
    // gives -2 from both.
    for (const auto& c : cases) {
        EXPECT_EQ(math::Round(c.x), c.round) << c.x;
        EXPECT_EQ(math::Floor(c.x), c.floor) << c.x;
    }
    // The second argument is a power of ten. With 2, 1234.5 becomes 12.345, rounds to 12 and
    // scales back to 1200; with -2 the rounding is to hundredths.
    EXPECT_FLOAT_EQ(Math::RoundTo(1234.5f, 2), 1200.0f);
    EXPECT_FLOAT_EQ(Math::RoundTo(-1250.0f, 2), -1300.0f);
    EXPECT_FLOAT_EQ(Math::RoundTo(0.126f, -2), 0.13f);
}

TEST(MathScalar, ClampsTestTheLowBoundFirst)
{
    // The arguments are low, high, value: here 2 is the value and is held to 1. In the next line
    // the bounds are crossed (low 5, high 1) and the value 3 is below the low bound, which is
    // tested first and wins.
    EXPECT_EQ(math::Clamp(0.0f, 1.0f, 2.0f), 1.0f);
    EXPECT_EQ(math::Clamp(5.0f, 1.0f, 3.0f), 5.0f);
    EXPECT_EQ(math::Clamp(5, 1, 3), 5);
    EXPECT_EQ(math::Clamp(0, 10, -4), 0);
    // ClampFloat takes the value first, unlike math::Clamp. The bounds are crossed again and the
    // low one wins.
    EXPECT_EQ(ClampFloat(3.0f, 5.0f, 1.0f), 5.0f);
    EXPECT_EQ(ClampFloat255(300.0f), 255.0f);
    EXPECT_EQ(ClampFloat01(-0.5f), 0.0f);
    // Comparisons with NaN are false, so it passes both bounds and comes out unchanged.
    EXPECT_TRUE(std::isnan(ClampFloat01(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_EQ(MaxFloat(1.0f, 2.0f), 2.0f);
}

TEST(MathScalar, SignsAndPowersOfTwo)
{
    EXPECT_EQ(math::Sign(-3), -1);
    EXPECT_EQ(math::Sign(0), 0);
    EXPECT_EQ(math::Sign(2.5f), 1.0f);
    EXPECT_EQ(Math::SignValue(-0.0f), 0.0f);
    EXPECT_EQ(Math::SignValue(-2.0f), -1.0f);
    const struct
    {
        int n, next;
    } powers[] = {{0, 1}, {1, 1}, {5, 8}, {64, 64}, {65, 128}, {-3, 1}};
    for (const auto& c : powers)
        EXPECT_EQ(math::NextPowerOfTwo(c.n), c.next) << c.n;
    // Zero passes the test, so code that needs a nonzero size has to check for that itself.
    EXPECT_TRUE(math::IsPowerOfTwo(0));
    EXPECT_TRUE(math::IsPowerOfTwo(64));
    EXPECT_FALSE(math::IsPowerOfTwo(6));
}

TEST(MathScalar, HermiteMeetsItsEndsAndTangents)
{
    const float p0 = 2, p1 = -1, m0 = 3, m1 = 0.5f;
    EXPECT_FLOAT_EQ(math::Hermite(p0, p1, m0, m1, 0), p0);
    EXPECT_FLOAT_EQ(math::Hermite(p0, p1, m0, m1, 1), p1);
    EXPECT_FLOAT_EQ(math::HermiteGradient(p0, p1, m0, m1, 0), m0);
    EXPECT_FLOAT_EQ(math::HermiteGradient(p0, p1, m0, m1, 1), m1);
    // Derivative against a central difference inside the segment.
    const float t = 0.3f, h = 1e-3f;
    EXPECT_NEAR(math::HermiteGradient(p0, p1, m0, m1, t),
                (math::Hermite(p0, p1, m0, m1, t + h) - math::Hermite(p0, p1, m0, m1, t - h)) / (2 * h), 1e-2);
}

TEST(MathScalar, EaseAndPairOrder)
{
    const struct
    {
        // Below one half the curve is 2t², so 0.25 gives 0.125; above it is mirrored, so 0.75
        // gives 1 - 0.125.
        float t, value;
    } ease[] = {{0, 0}, {0.25f, 0.125f}, {0.5f, 0.5f}, {0.75f, 0.875f}, {1, 1}};
    for (const auto& c : ease)
        EXPECT_FLOAT_EQ(EaseInOutQuad(c.t), c.value) << c.t;

    using Pair = std::pair<std::uint32_t, std::uint32_t>;
    // The first member decides and the second breaks ties.
    EXPECT_TRUE(SortKeyLess(Pair(1, 9), Pair(2, 0)));
    EXPECT_TRUE(SortKeyLess(Pair(2, 0), Pair(2, 1)));
    // The keys compare as unsigned: read as signed, 0x80000000 would be negative and sort before
    // 1.
    EXPECT_TRUE(SortKeyLess(Pair(1, 0), Pair(0x80000000u, 0)));
    // Equal keys must not be less than each other, or sorting with this function would be
    // undefined.
    EXPECT_FALSE(SortKeyLess(Pair(2, 1), Pair(2, 1)));
}

TEST(MathScalar, InterpolationsClampAndKeepTheirOperandOrder)
{
    EXPECT_EQ(Math::Lerp(2.0f, 6.0f, 0.25f), 3.0f);
    EXPECT_EQ(Math::Lerp(2.0f, 6.0f, -1.0f), 2.0f);
    EXPECT_EQ(Math::Lerp(2.0f, 6.0f, 7.0f), 6.0f);
    // Compared exactly: at a factor of 1 the end value itself must come back, with no rounding
    // left over from start + (end - start).
    EXPECT_EQ(Math::Lerp(0.1f, 0.7f, 1.0f), 0.7f);

    EXPECT_EQ(Math::LerpInt(0, 255, 0.999f), 254);
    // Truncation applies to the offset, not to the result: 255 - 127 is 128, whereas cutting 127.5
    // itself would give 127.
    EXPECT_EQ(Math::LerpInt(255, 0, 0.5f), 128);
    EXPECT_EQ(Math::LerpInt(3, 9, 0.0f), 3);
    EXPECT_EQ(Math::LerpInt(3, 9, 1.0f), 9);
    // The span of 4294967295 does not fit an int. As a float it rounds to 4294967296, half of
    // which added to INT_MIN is 0.
    EXPECT_EQ(Math::LerpInt(INT_MIN, INT_MAX, 0.5f), 0);
    EXPECT_EQ(LerpByte(0, 255, 0.5f), 127);
    EXPECT_EQ(LerpByte(200, 10, 2.0f), 10);

    const Color red(255, 0, 0, 128), green(0, 255, 0, 128);
    // The factor is the weight of the first colour, the reverse of Lerp. Starting from green, red
    // rises by 127 and green falls by 127.
    EXPECT_EQ(Math::LerpColor(red, green, 0.5f), Color(127, 128, 0, 128));
    EXPECT_EQ(Math::LerpColor(red, green, 0.0f), green);
    EXPECT_EQ(Math::LerpColor(red, green, 1.0f), red);

    const FPoint a(0, 10), b(4, 20);
    EXPECT_EQ(Math::LerpPoint(a, b, -1.0f), a);
    EXPECT_EQ(Math::LerpPoint(a, b, 0.5f), FPoint(2, 15));
    EXPECT_EQ(Math::LerpPoint(a, b, 3.0f), b);

    float value = 10.0f;
    // Moves the variable in place by a quarter of the remaining distance: 10 + 0.25 * 10.
    Math::Approach(value, 20.0f, 0.25f);
    EXPECT_EQ(value, 12.5f);
}

TEST(MathScalar, RandomIntegersStayBelowTheirBound)
{
    const struct
    {
        std::uint32_t seed;
        int n, expected;
    } counts[] = {{firstDrawMax, 3, 2}, {firstDrawMax, 1, 0}, {firstDrawMax, 0, 0}, {firstDrawMax, -3, -2},
                  {firstDrawZero, 3, 0}, {firstDrawMax, INT_MAX, INT_MAX - 65536}};
    for (const auto& c : counts) {
        // Reseeding for each case makes the call use the first draw of that seed.
        math::SeedRand(c.seed);
        EXPECT_EQ(Math::RandomInt(c.n), c.expected) << c.n;
    }

    const struct
    {
        std::uint32_t seed;
        int low, high, expected;
    } ranges[] = {{firstDrawMax, 0, 10, 9}, {firstDrawMax, 0, 1, 0}, {firstDrawMax, 5, 5, 5},
                  {firstDrawMax, 10, 0, 1}, {firstDrawZero, 10, 0, 10}, {firstDrawMax, INT_MIN, INT_MAX, INT_MAX - 131072}};
    // The low argument can be returned and the high one cannot, even when they are reversed: from
    // 10 down to 0 the results run from 10 to 1. The full int range checks that the span is not
    // computed in an int.
    for (const auto& c : ranges) {
        math::SeedRand(c.seed);
        EXPECT_EQ(Math::RandomIntBetween(c.low, c.high), c.expected) << c.low << ".." << c.high;
    }
}

TEST(MathScalar, RandomFloatsNeverReachTheFarEnd)
{
    math::SeedRand(firstDrawMax);
    EXPECT_LT(Math::RandomBetween(0.0f, 1.0f), 1.0f);
    math::SeedRand(firstDrawMax);
    // With reversed bounds the excluded end is 0, the second argument, and 10 can be reached.
    const float down = Math::RandomBetween(10.0f, 0.0f);
    EXPECT_GT(down, 0.0f);
    EXPECT_LE(down, 10.0f);
    math::SeedRand(firstDrawZero);
    EXPECT_EQ(Math::RandomBetween(10.0f, 0.0f), 10.0f);
    EXPECT_EQ(Math::RandomBetween(5.0f, 5.0f), 5.0f);
    math::SeedRand(firstDrawMax);
    EXPECT_LT(Math::RandomUpTo(4.0f), 4.0f);
}

TEST(MathScalar, RandomPointsAndColoursDrawInOrder)
{
    math::SeedRand(77);
    // The declarators are evaluated from left to right, so the names follow the order of the
    // draws.
    const float r1 = math::RandFraction(), r2 = math::RandFraction(), next = math::RandFraction();
    math::SeedRand(77);
    const FPoint p = Math::RandomPointBetween(FPoint(0, 0), FPoint(100, 200));
    // The first draw goes to y and the second to x. Swapping them would change every point
    // produced from a given seed.
    EXPECT_FLOAT_EQ(p.x, 100 * r2);
    EXPECT_FLOAT_EQ(p.y, 200 * r1);
    EXPECT_EQ(math::RandFraction(), next);

    math::SeedRand(77);
    EXPECT_EQ(Math::RandomPointBetween(FPoint(3, 4), FPoint(3, 4)), FPoint(3, 4));
    EXPECT_EQ(math::RandFraction(), next); // two draws even when the points are equal

    const Color olive(120, 130, 0, 77);
    EXPECT_EQ(Math::RandomColorBetween(olive, olive), olive);
    math::SeedRand(5);
    // Draws stay below 1 and the product is truncated, so a channel reaches 254 at most; alpha is
    // the same at both ends and stays 255.
    for (int i = 0; i < 200; ++i) {
        const Color c = Math::RandomColorBetween(Color(0, 0, 0, 255), Color(255, 255, 255, 255));
        ASSERT_EQ(c.a, 255);
        ASSERT_LE(c.r, 254);
        ASSERT_LE(c.g, 254);
        ASSERT_LE(c.b, 254);
    }
    math::SeedRand(5);
    // A braced list is evaluated in order, so the entries are the draws for red, green and blue.
    const float channelDraws[] = {math::RandFraction(), math::RandFraction(), math::RandFraction()};
    math::SeedRand(5);
    const Color c = Math::RandomColorBetween(Color(0, 0, 0, 255), Color(255, 255, 255, 255));
    EXPECT_EQ(c.r, static_cast<int>(channelDraws[0] * 255));
    EXPECT_EQ(c.g, static_cast<int>(channelDraws[1] * 255));
    EXPECT_EQ(c.b, static_cast<int>(channelDraws[2] * 255));
}

TEST(MathScalar, EaseRoundsEveryStepToAFloatAndTheBoundaryTakesTheMiddlePiece)
{
    for (const float in : {0.3f, 0.1f, 0.45f}) {
        // Each step is stored in a named float because the comparison is exact; folding the steps
        // into one expression could round differently.
        const float g = 1.0f / (2.0f - in - 0.2f);
        const float twice = 2.0f * in - in;
        // At t == in both the first and the middle piece apply mathematically, but they can round
        // differently. The middle piece, g * (2t - in), has to be the one used.
        EXPECT_EQ(math::ease(in, in, 0.2f), g * twice) << in;
        const float t = in / 2.0f;
        const float gt = g * t;
        const float gtt = gt * t;
        EXPECT_EQ(math::ease(t, in, 0.2f), gtt / in) << in;
    }
    const float g = 1.0f / 1.4f;
    // 0.9 lies past 1 - 0.3, so the closing piece applies, which is the opening one mirrored from
    // the far end.
    const float u = 1.0f - 0.9f;
    const float gu = g * u;
    const float guu = gu * u;
    EXPECT_EQ(math::ease(0.9f, 0.3f, 0.3f), 1.0f - guu / 0.3f);
    EXPECT_EQ(math::ease(0.0f, 0.3f, 0.3f), 0.0f);
    EXPECT_EQ(math::ease(1.0f, 0.3f, 0.3f), 1.0f);
}
