// The swimming fish: its paths, depth, speed-up and respawn.

#include "field_support.h"

#include <cmath>

#include "foundation/Random.h"
#include "game/field/SwimmingFish.h"
#include "render/StreamingAnimation.h"

namespace {

using fieldtest::FolderTest;

// Checks how a fish draws its random path and depth, moves along them, answers clicks and starts
// anew. The paths are curves over a progress from 0 to 1. Update advances the progress by speed
// and depth, and at the end a respawn replaces the curves and resets progress and speed together.
// The tests set the fish's public fields directly to reach a state without waiting for it.
class Fish : public FolderTest {
protected:
    static std::unique_ptr<SwimmingFish> Make()
    {
        // The animation is empty but not null. A null one would make the fish inert, and no update
        // or click would have an effect.
        return std::make_unique<SwimmingFish>(std::make_shared<Render::StreamingAnimation>(), "test");
    }
};

TEST_F(Fish, APathCrossesTheAreaFromAThousandPixelsOutside)
{
    auto fish = Make();
    fish->originX = 100.0f;
    fish->originY = 50.0f;
    int leftToRight = 0, rightToLeft = 0;
    // The direction is random, so many seeds are tried, and both counts must be above zero at the
    // end. Otherwise one branch below could go unchecked.
    for (int seed = 1; seed <= 40; ++seed) {
        math::SeedRand(static_cast<std::uint32_t>(seed));
        fish->Respawn();
        const auto& keys = fish->pathX.keys();
        ASSERT_EQ(keys.size(), 10u);
        ASSERT_EQ(fish->pathY.keys().size(), 10u);
        ASSERT_EQ(fish->depth.keys().size(), 8u);
        const float first = keys.front().value, last = keys.back().value;
        if (last > first) {
            ++leftToRight;
            EXPECT_NEAR(first, 100.0f - 1000.0f, 30.0f);
            EXPECT_NEAR(last - first, 2520.0f, 60.0f);
        } else {
            ++rightToLeft;
            // From the right the path starts 1000 pixels beyond the far edge of an area 800 wide:
            // 100 + 800 + 1000 = 1900. The tolerances leave room for the random shifts of the
            // keys.
            EXPECT_NEAR(first, 100.0f + 800.0f + 1000.0f, 30.0f);
            EXPECT_NEAR(first - last, 2520.0f, 60.0f);
        }
        const float y = fish->pathY.keys().front().value;
        EXPECT_GE(y, 50.0f - 400.0f);
        EXPECT_LT(y, 50.0f + 1000.0f);
        for (const auto& key : fish->depth.keys()) {
            EXPECT_GE(key.value, 0.0f - 1e-6f);
            EXPECT_LE(key.value, 0.8f + 1e-6f);
        }
        EXPECT_GE(fish->speed, 0.02f);
        EXPECT_LT(fish->speed, 0.04f);
        EXPECT_EQ(fish->progress, 0.0f);
    }
    EXPECT_GT(leftToRight, 0);
    EXPECT_GT(rightToLeft, 0);
    // Seen only after about two fifths of the path: 1000 of 2520 pixels.
    math::SeedRand(3);
    fish->Respawn();
    const bool rightwards = fish->pathX.keys().back().value > fish->pathX.keys().front().value;
    const float edge = rightwards ? 100.0f : 900.0f;
    // Walks the curve in steps of 0.001 to the first point inside the area. The sign factor turns
    // the comparison round for fish swimming left, so one test serves both directions. If nothing
    // is found, reach stays 0 and the check fails.
    float reach = 0.0f;
    for (float t = 0.0f; t <= 1.0f; t += 0.001f)
        if ((fish->pathX.getGlobalFrame(t) - edge) * (rightwards ? 1.0f : -1.0f) >= 0.0f) {
            reach = t;
            break;
        }
    EXPECT_NEAR(reach, 1000.0f / 2520.0f, 0.05f);
}

TEST_F(Fish, DeepFishAreSmallSlowAndTakeTheDeepColour)
{
    auto fish = Make();
    // Eight equal keys make the depth 1 along the whole path, so the speed checked below does not
    // depend on the progress. The gradient is calculated after the last key is in.
    fish->depth.Clear();
    for (int i = 0; i < 8; ++i)
        fish->depth.addKey(1.0f);
    fish->depth.CalculateGradient(false);
    fish->progress = 0.2f;
    fish->speed = 0.03f;
    fish->Update(0.5f);
    // At depth 1 the fish swims at half speed: 0.2 + 0.5 * 0.03 * 0.5 = 0.2075.
    EXPECT_NEAR(fish->progress, 0.2f + 0.5f * 0.03f * 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(SwimmingFish::ScaleAtDepth(1.0f), 0.1f);
    EXPECT_FLOAT_EQ(SwimmingFish::ScaleAtDepth(2.0f), 0.1f);
    EXPECT_FLOAT_EQ(SwimmingFish::ScaleAtDepth(0.0f), 1.0f);
    // The scale falls in a straight line from 1 to 0.1, so halfway it is 1 - 0.9 * 0.5 = 0.55.
    // Depths beyond 1 count as 1.
    EXPECT_FLOAT_EQ(SwimmingFish::ScaleAtDepth(0.5f), 0.55f);
    // The first colour comes at depth 1, the second at the surface.
    EXPECT_EQ(SwimmingFish::ColorAtDepth(1.0f), Color(6, 91, 145, 0));
    EXPECT_EQ(SwimmingFish::ColorAtDepth(3.0f), Color(6, 91, 145, 0));
    EXPECT_EQ(SwimmingFish::ColorAtDepth(0.0f), Color(230, 230, 230, 255));
    // Halfway between the two colours, with halves rounded up: green is (91 + 230) / 2 = 160.5,
    // which gives 161, and alpha 127.5 gives 128.
    EXPECT_EQ(SwimmingFish::ColorAtDepth(0.5f), Color(118, 161, 188, 128));
    EXPECT_FLOAT_EQ(fish->GetDepth(), 1.0f);
    fish->progress = 1.5f;
    // Past the end of the path the depth is 0, not the last key's 1.
    EXPECT_FLOAT_EQ(fish->GetDepth(), 0.0f);
}

TEST_F(Fish, ClicksSpeedItUpUntilTheNextPath)
{
    auto fish = Make();
    fish->halfWidth = 20;
    fish->halfHeight = 10;
    fish->speed = 0.03f;
    const IPoint at(static_cast<int>(fish->pathX.getGlobalFrame(fish->progress)),
                    static_cast<int>(fish->pathY.getGlobalFrame(fish->progress)));
    // A hit adds 0.02, and hits add up without waiting for one another: 0.03 + 10 * 0.02 = 0.23.
    // The two misses that follow must not change it.
    for (int i = 0; i < 10; ++i)
        fish->OnClick(at);
    fish->OnClick(at + IPoint(20, 0));  // the right edge is outside
    fish->OnClick(at + IPoint(0, -11));
    EXPECT_NEAR(fish->speed, 0.23f, 1e-5f);
    // The left and top edges belong to the fish, unlike the right one, so this click counts.
    fish->OnClick(at + IPoint(-20, -10));
    EXPECT_NEAR(fish->speed, 0.25f, 1e-5f);
    // Reaching the end brings a new path at the old speeds.
    fish->progress = 0.9999f;
    fish->Update(1.0f);
    EXPECT_EQ(fish->progress, 0.0f);
    EXPECT_GE(fish->speed, 0.02f);
    EXPECT_LT(fish->speed, 0.04f);
}

TEST_F(Fish, AFishWithoutItsAnimationStaysStill)
{
    SwimmingFish fish(nullptr, "nemo");
    EXPECT_TRUE(fish.IsInert());
    fish.Update(10.0f);
    fish.OnClick(IPoint(0, 0));
    // Neither ten seconds of updates nor a click moves it: progress and speed keep their first
    // values.
    EXPECT_EQ(fish.progress, 0.0f);
    EXPECT_EQ(fish.speed, 1.0f);
    EXPECT_EQ(LogCount("Fish \"nemo\" has no streamed animation"), 1);
}

}  // namespace
