// Without the dot picture (no resource list names "Adot"), the find dots and
// sparks still run through their states, so the scene still strikes the
// title when they land and drops the flame, but nothing is drawn.

#include <gtest/gtest.h>

#include "foundation/Random.h"
#include "foundation/files_fixture.h"
#include "game/questeffects/HoDot.h"
#include "game/questeffects/StdFlame2.h"
#include "render/device_fixture.h"

namespace {

using MissingPictures = DeviceTest;

TEST_F(MissingPictures, DotsAndSparksRunButAreNeverDrawn)
{
    files_test::LogCapture log;
    math::SeedRand(5);
    ASSERT_EQ(FindParticles::DotWidth(FindParticles::DotTexture()), 0.0f);
    Ho::Dot dot(true, FPoint(0, 0), FPoint(300, 300), FPoint(100, 100), FPoint(0, 0));
    dot.SetAppearTime(0.1f);
    StdFlame2 flame({{0, 0}, {10, 0}}, true, IPoint(90, 100), IPoint(400, 50), FPoint(0, 0));
    FindParticles::Pose pose;
    for (int i = 0; i < 500; ++i) {
        dot.Update(0.01f);
        flame.Update(0.01f);
        EXPECT_FALSE(dot.GetPose(pose));
        dot.Draw();
        flame.Draw();
    }
    EXPECT_EQ(dot.GetState(), Ho::Dot::Arrived);
    EXPECT_TRUE(flame.IsDone());
    EXPECT_EQ(Pixel(100, 100), 0xFF000000u);
}

}  // namespace
