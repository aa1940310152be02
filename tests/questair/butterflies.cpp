// The butterflies' flights between the shared points: speeds, headings, the
// scare distance, the choice of a free point and the fly-by tour.

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/Random.h"
#include "game/quest/air/QuestButterfly.h"
#include "air_fixture.h"

namespace {

using airtest::AirTest;
using Quest::Butterfly;
using Quest::ButterflyPoint;

class ButterflyTest : public AirTest {
protected:
    // Resting on the first point, the second one free.
    Butterfly& MakeOnFirst(std::vector<ButterflyPoint>& points)
    {
        points[1].zero = 1;
        Butterfly& fly = Make(points);
        points[1].zero = 0;
        return fly;
    }

    Butterfly& Make(std::vector<ButterflyPoint>& points)
    {
        descriptor_ = &Parse(Picture("fly", "q66small", 0, 0, "", "class='QuestButterfly'"));
        flies_.push_back(std::make_unique<Butterfly>(descriptor_, points));
        flies_.back()->Init();
        return *flies_.back();
    }

    static ButterflyPoint Point(float x, float y, int occupied = 0)
    {
        ButterflyPoint p;
        p.x = x;
        p.y = y;
        p.zoom = 1.0f;
        p.zero = occupied;
        return p;
    }

    // Runs until the butterfly rests again; the seconds it took.
    static float FlyToRest(Butterfly& fly, float dt)
    {
        float t = 0.0f;
        while (fly.GetFlightState() == 0 && t < 100.0f) {
            fly.Update(dt);
            t += dt;
        }
        float flight = 0.0f;
        while (fly.GetFlightState() != 0 && flight < 100.0f) {
            fly.Update(dt);
            flight += dt;
        }
        return flight;
    }

    QuestItemDescriptor* descriptor_ = nullptr;
    std::vector<std::unique_ptr<Butterfly>> flies_;
};

TEST_F(ButterflyTest, FlightsRunAtSeventyPixelsASecondCappedAtPointSix)
{
    struct Case {
        float distance, speed;
    };
    for (const Case& c : {Case{350.0f, 0.2f}, Case{70.0f, 0.6f}, Case{117.0f, 0.598f}}) {
        std::vector<ButterflyPoint> points{Point(100.0f, 300.0f), Point(100.0f + c.distance, 300.0f)};
        Butterfly& fly = MakeOnFirst(points);
        fly.Place(100.0f, 300.0f, 1.0f, 0.0f);
        fly.SetTimer(0.0f);
        math::SeedRand(1);  // trunc(U x 15) is not 5 on the first draw
        fly.Update(0.01f);
        ASSERT_EQ(fly.GetFlightState(), 2) << c.distance;
        EXPECT_NEAR(fly.GetSpeed(), c.speed, 1e-3f) << c.distance;
    }
    std::vector<ButterflyPoint> points{Point(100.0f, 300.0f), Point(450.0f, 300.0f)};
    Butterfly& fly = MakeOnFirst(points);
    fly.Place(100.0f, 300.0f, 1.0f, 0.0f);
    fly.SetTimer(0.0f);
    math::SeedRand(1);
    // Half a second of take-off, then 5 s of flight.
    EXPECT_NEAR(FlyToRest(fly, 0.001f), 5.5f, 0.01f);
    EXPECT_FLOAT_EQ(fly.GetX(), 450.0f);
}

TEST_F(ButterflyTest, HeadingsTakeTheShortOrTheLongWayAsTheRemaindersGive)
{
    struct Case {
        float heading;
        float targetX, targetY;
        float turnTo;
    };
    // 350 towards 0 degrees: 360, ten degrees on. 10 towards -90 (straight
    // down): kept, then raised to 270, the long way round. 0 towards 180.
    for (const Case& c : {Case{350.0f, 500.0f, 300.0f, 360.0f}, Case{10.0f, 100.0f, 100.0f, 270.0f},
                          Case{0.0f, 100.0f, 500.0f, 90.0f}, Case{-30.0f, 0.0f, 300.0f, 180.0f}}) {
        std::vector<ButterflyPoint> points{Point(100.0f, 300.0f), Point(c.targetX, c.targetY)};
        Butterfly& fly = MakeOnFirst(points);
        fly.Place(100.0f, 300.0f, 1.0f, c.heading);
        fly.SetTimer(0.0f);
        math::SeedRand(1);
        fly.Update(0.01f);
        EXPECT_FLOAT_EQ(fly.GetStartHeading(), c.heading) << c.heading;
        EXPECT_FLOAT_EQ(fly.GetTargetHeading(), c.turnTo) << c.heading;
    }
}

TEST_F(ButterflyTest, TheMouseScaresAtNineButNotTenPixelsAndNotWhileAway)
{
    std::vector<ButterflyPoint> points{Point(200.0f, 200.0f), Point(600.0f, 400.0f)};
    Butterfly& fly = Make(points);
    const float x = fly.GetX(), y = fly.GetY();
    fly.MouseMove(IPoint(static_cast<int>(x) + 10, static_cast<int>(y)));
    EXPECT_EQ(fly.GetFlightState(), 0);
    EXPECT_FALSE(fly.MouseDown(IPoint(static_cast<int>(x), static_cast<int>(y) - 10)));
    EXPECT_TRUE(fly.MouseDown(IPoint(static_cast<int>(x) + 9, static_cast<int>(y) - 9)));
    fly.MouseMove(IPoint(static_cast<int>(x) + 9, static_cast<int>(y) - 9));
    EXPECT_EQ(fly.GetFlightState(), 2);
    // With one free point besides its own, that is where it goes.
    const ButterflyPoint& other = fly.GetHeldPoint() == 0 ? points[0] : points[1];
    EXPECT_FLOAT_EQ(fly.GetTarget().x, other.x);
    EXPECT_EQ(points[0].zero + points[1].zero, 1);
}

TEST_F(ButterflyTest, TheFlyByTourLeavesRestsAtTheCornerAndComesHome)
{
    std::vector<ButterflyPoint> points{Point(400.0f, 300.0f), Point(100.0f, 100.0f)};
    Butterfly& fly = Make(points);
    const int held = fly.GetHeldPoint();
    // Draw until the one chance in 15 comes up.
    bool away = false;
    for (int attempt = 0; attempt < 400 && !away; ++attempt) {
        fly.SetTimer(0.0f);
        fly.Update(0.01f);
        if (fly.IsLeaving())
            away = true;
        else
            FlyToRest(fly, 0.01f);
    }
    ASSERT_TRUE(away);
    FlyToRest(fly, 0.01f);  // off the screen, then in from the top-left corner
    while (fly.GetFlightState() != 0)
        fly.Update(0.01f);
    ASSERT_TRUE(fly.IsAway());
    EXPECT_FLOAT_EQ(fly.GetX(), 152.0f);
    EXPECT_FLOAT_EQ(fly.GetY(), 73.0f);
    fly.MouseMove(IPoint(152, 73));
    EXPECT_EQ(fly.GetFlightState(), 0);  // no scare while away
    fly.SetTimer(0.0f);
    fly.Update(0.01f);
    EXPECT_TRUE(fly.IsLeaving());
    for (int i = 0; i < 10000 && (fly.IsAway() || fly.GetFlightState() != 0); ++i)
        fly.Update(0.01f);
    EXPECT_FALSE(fly.IsAway());
    EXPECT_EQ(fly.GetFlightState(), 0);
    (void)held;
    EXPECT_EQ(points[static_cast<std::size_t>(fly.GetHeldPoint())].zero, 1);
}

TEST_F(ButterflyTest, TheChoiceIsBoundedAndTheFirstFreesNoOtherPoint)
{
    // Two butterflies, three points: neither takes the other's.
    std::vector<ButterflyPoint> points{Point(100.0f, 100.0f), Point(300.0f, 300.0f), Point(500.0f, 500.0f)};
    Butterfly& a = Make(points);
    Butterfly& b = Make(points);
    EXPECT_NE(a.GetHeldPoint(), b.GetHeldPoint());
    EXPECT_EQ(points[0].zero + points[1].zero + points[2].zero, 2);

    // Every point taken: the take-off keeps its target and rests again.
    std::vector<ButterflyPoint> full{Point(100.0f, 100.0f, 1), Point(300.0f, 300.0f, 1)};
    Butterfly& c = Make(full);
    EXPECT_EQ(c.GetHeldPoint(), -1);
    EXPECT_GT(c.GetX(), 800.0f);  // idle outside the screen
    c.SetTimer(0.0f);
    math::SeedRand(1);
    c.Update(0.01f);
    EXPECT_EQ(c.GetFlightState(), 0);
    EXPECT_GE(c.GetTimer(), 4.0f);

    // No point at all: it stays idle outside the screen.
    std::vector<ButterflyPoint> none;
    Butterfly& d = Make(none);
    d.SetTimer(0.0f);
    math::SeedRand(1);
    d.Update(0.01f);
    d.MouseMove(IPoint(static_cast<int>(d.GetX()), static_cast<int>(d.GetY())));
    EXPECT_EQ(d.GetFlightState(), 0);
    EXPECT_FLOAT_EQ(d.GetX(), 1000.0f);
}

}  // namespace
