// The windmill's gusts, hub holding and blade brushing, and its drawing.

#include "menu_support.h"

#include <cmath>

#include "game/frontend/MenuWindmillItem.h"

namespace {

using Menu::WindmillItem;

class Windmill : public menutest::MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        AddPicture("MainMenuWindmillFan", 64, 64, menutest::Bar);
        AddPicture("MainMenuWindmillFanNut", 8, 8, [](int, int) { return 0xFFFF0000u; });
    }
    // At (400, 300), at rest with the blades level.
    WindmillItem& Load()
    {
        WindmillItem& mill = LoadOne<WindmillItem>("<Windmill z='1' id='mill'><Position x='400' y='300'/></Windmill>");
        mill.angle = 0.0f;
        mill.calmInterval = 100.0f;
        return mill;
    }
};

TEST_F(Windmill, ConstructionAndLoad)
{
    for (int i = 0; i < 20; ++i) {
        WindmillItem mill;
        EXPECT_GE(mill.angle, 0.0f);
        EXPECT_LT(mill.angle, 360.0f);
        EXPECT_GE(mill.calmInterval, 8.0f);
        EXPECT_LT(mill.calmInterval, 20.0f);
    }
    WindmillItem& mill = Load();
    EXPECT_EQ(mill.fanOffset, IPoint(-32, -32));
    EXPECT_EQ(mill.hubOffset, IPoint(-4, -4));
    EXPECT_EQ(mill.GetKind(), 4);
}

TEST_F(Windmill, AGustTurnsTheFanAndTheBrakeStopsIt)
{
    WindmillItem& mill = Load();
    mill.calmInterval = 1.0f;
    for (int i = 0; i < 20; ++i)
        mill.Update(0.05f);
    EXPECT_EQ(mill.speed, 0.0f);
    mill.Update(0.05f);
    mill.Update(0.05f);
    ASSERT_EQ(mill.impulse.state, CustomAnimator::kRunning);
    EXPECT_GE(mill.acceleration, 40.0f);
    EXPECT_LT(mill.acceleration, 80.0f);
    EXPECT_GE(mill.calmInterval, 8.0f);
    float top = 0.0f;
    int frames = 0;
    while (frames < 2000 && (frames < 3 || mill.speed != 0.0f)) {
        mill.Update(0.05f);
        top = std::max(top, std::fabs(mill.speed));
        ++frames;
        EXPECT_GE(mill.angle, 0.0f);
        EXPECT_LE(mill.angle, 360.0f);
    }
    EXPECT_GT(top, 10.0f);
    EXPECT_EQ(mill.speed, 0.0f);
    EXPECT_EQ(mill.acceleration, 0.0f);
    EXPECT_EQ(mill.calmTime, 0.05f);
}

TEST_F(Windmill, HoldingTheHubBrakesTwentyTimesHarder)
{
    WindmillItem& mill = Load();
    // At rest: taken, nothing changes, and the next frame's stop clears held.
    EXPECT_FALSE(list_.MouseDown(IPoint(400 + 40, 300)));
    EXPECT_TRUE(list_.MouseDown(IPoint(400 + 30, 300 + 26)));
    EXPECT_TRUE(mill.held);
    EXPECT_EQ(mill.acceleration, 0.0f);
    mill.Update(0.05f);
    EXPECT_FALSE(mill.held);
    list_.MouseUp(IPoint(0, 0));
    EXPECT_EQ(mill.acceleration, 0.0f);

    // Turning: the press stops the push and multiplies the brake.
    mill.StartGust();
    const float push = mill.acceleration;
    for (int i = 0; i < 4; ++i)
        mill.Update(0.05f);
    EXPECT_TRUE(list_.MouseDown(IPoint(401, 301)));
    EXPECT_EQ(mill.impulse.state, CustomAnimator::kIdle);
    EXPECT_EQ(mill.impulse.current, 0.0f);
    EXPECT_FLOAT_EQ(mill.acceleration, push * 20.0f);
    list_.MouseUp(IPoint(401, 301));
    EXPECT_FLOAT_EQ(mill.acceleration, push);

    // Held until the fan stops: the stop clears held, the release changes nothing.
    EXPECT_TRUE(list_.MouseDown(IPoint(401, 301)));
    for (int i = 0; i < 40 && mill.speed != 0.0f; ++i)
        mill.Update(0.05f);
    EXPECT_EQ(mill.speed, 0.0f);
    EXPECT_FALSE(mill.held);
    list_.MouseUp(IPoint(401, 301));
    EXPECT_EQ(mill.acceleration, 0.0f);
}

TEST_F(Windmill, BrushingTheBladesPushesForTheTurnInDegrees)
{
    WindmillItem& mill = Load();
    // Outside the 40 pixel circle nothing happens at all.
    mill.MouseMove(IPoint(400 + 41, 300));
    EXPECT_EQ(mill.lastMouseDirection, FPoint(0, 0));
    // A clear part of the fan only notes the direction.
    mill.MouseMove(IPoint(400, 300 + 20));
    EXPECT_EQ(mill.lastMouseDirection, FPoint(0, 1));
    EXPECT_EQ(mill.impulse.state, CustomAnimator::kIdle);
    EXPECT_EQ(mill.acceleration, 0.0f);

    // From straight up to the blade at 0 degrees: a 90 degree turn, clockwise.
    mill.MouseMove(IPoint(400 + 20, 300));
    EXPECT_EQ(mill.impulse.state, CustomAnimator::kRunning);
    EXPECT_FLOAT_EQ(mill.impulse.to, 0.4f);
    EXPECT_EQ(mill.acceleration, 200.0f);
    EXPECT_EQ(mill.direction, -1.0f);

    // A turn below 0.4 degrees pushes for that many seconds, the other way.
    const float small = 0.25f * 3.14159265f / 180.0f;
    mill.lastMouseDirection = FPoint(std::cos(-small), std::sin(-small));
    mill.MouseMove(IPoint(400 + 20, 300));
    EXPECT_NEAR(mill.impulse.to, 0.25f, 0.02f);
    EXPECT_EQ(mill.direction, 1.0f);
    // No turn: no push.
    mill.impulse.Reset(0.0f, 1.0f);
    mill.MouseMove(IPoint(400 + 30, 300));
    EXPECT_EQ(mill.impulse.state, CustomAnimator::kIdle);

    // The test follows the fan's turn: at 90 degrees the blade stands upright.
    mill.angle = 90.0f;
    EXPECT_TRUE(mill.HitBlades(FPoint(0, 20)));
    EXPECT_FALSE(mill.HitBlades(FPoint(20, 0)));
    // The tilt shortens x: 30 / cos 40 lies beyond the 32 pixel half width.
    mill.angle = 0.0f;
    EXPECT_TRUE(mill.HitBlades(FPoint(24, 0)));
    EXPECT_FALSE(mill.HitBlades(FPoint(26, 0)));
}

TEST_F(Windmill, TheAngleIsReducedOnlyAbove360)
{
    WindmillItem& mill = Load();
    mill.angle = 360.0f;
    mill.Update(0.05f);
    EXPECT_EQ(mill.angle, 360.0f);
    mill.angle = 360.5f;
    mill.Update(0.05f);
    EXPECT_FLOAT_EQ(mill.angle, 0.5f);
    mill.angle = -0.5f;
    mill.Update(0.05f);
    EXPECT_FLOAT_EQ(mill.angle, 359.5f);
}

TEST_F(Windmill, TheShadowLiesOnePixelRightOfTheFan)
{
    WindmillItem& mill = Load();
    Clear(0xFFFFFFFFu);
    list_.Draw();
    // The level blade spans 64 x cos 40 = 49 pixels about x 400; the hub is red.
    ExpectColor(Pixel(400, 300), 255, 0, 0);
    ExpectColor(Pixel(415, 300), 255, 255, 255);
    ExpectColor(Pixel(400, 310), 255, 255, 255);
    // Over white, the shadow's (91, 91, 91) at 191 / 255.
    const int shadow = 255 - (255 - 91) * 191 / 255;
    int shadowColumn = -1;
    for (int x = 420; x < 436; ++x)
        if (std::abs(int(Pixel(x, 300) & 0xFF) - shadow) <= 4)
            shadowColumn = x;
    ASSERT_GT(shadowColumn, 0);
    ExpectColor(Pixel(shadowColumn, 300), shadow, shadow, shadow, 4);
    ExpectColor(Pixel(shadowColumn + 1, 300), 255, 255, 255);
    EXPECT_EQ(Pixel(shadowColumn - 1, 300), Pixel(415, 300));
    (void)mill;
}

}  // namespace
