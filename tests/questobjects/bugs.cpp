// The Earth quest's bugs: the route table, wandering, routes, the pointer,
// the trail, the layers and their drawing.
#include <gtest/gtest.h>

#include "game/quest/objects/QuestBugs.h"
#include "objects_fixture.h"
#include "particles/SplineStrip.h"
#include "render/RenderDeviceImpl.h"

namespace {

using namespace Quest;

// Tests the bugs item, its bugs and the orbits that hold and draw them. `Scene` makes three hidden
// orbits and an item naming them, and `Calm` then puts the first bug into a known, motionless
// state so that the expected numbers follow from what the test sets. Some tests update a bug
// directly to look at its own movement; those about handing bugs between orbits must go through
// the item's `Update`. Zero-length updates are used to trigger a decision without any movement.
class Bugs : public objtest::ObjectsTest {
protected:
    // Three orbits, then the bugs item over them.
    QuestBugsItem* Scene(int count, const std::string& orbits = "o1,o2,o3")
    {
        // The orbits must exist before the item's `Init`, which looks them up by id. All three are
        // made even if `orbits` names fewer.
        for (const char* id : {"o1", "o2", "o3"})
            Make<QuestBugOrbit>(Obj(id, "q71tiny", 700, 50, "class='QuestBugOrbit'", "visible='false'"));
        auto* bugs = Make<QuestBugsItem>(Obj("bugs", "q71glow", 0, 0, "class='QuestBugsItem' count='" +
                                                                           std::to_string(count) + "' orbits='" + orbits + "'"));
        bugs->Init();
        return bugs;
    }

    // A wandering bug far from every route's start, with no turn due.
    static QuestBug& Calm(QuestBugsItem& item, math::Vector3 at = math::Vector3(100, 450, 0))
    {
        // Needs a scene with at least one bug. `mode` is left as it is, so a bug already on a
        // route stays on it until the test resets that too.
        QuestBug& bug = *item.Bugs().front();
        bug.position = at;
        bug.velocity = math::Vector3(0, 0, 0);
        bug.acceleration = math::Vector3(0, 0, 0);
        // Longer than the 82 seconds of the trail test, the longest run on a calm bug here.
        bug.turnTimer = 100.0f;
        return bug;
    }
};

TEST_F(Bugs, TheRouteTableHoldsTheTwelveRoutes)
{
    const std::vector<BugRoute> table = BugRouteTable();
    ASSERT_EQ(table.size(), 12u);
    const std::size_t counts[] = {5, 5, 14, 12, 10, 5, 6, 4, 5, 5, 6, 13};
    const float durations[] = {8, 8, 10, 10, 5, 6, 6, 6, 6, 6, 6, 10};
    const float exits[][2] = {{-20, 20}, {-20, 20}, {-50, 0}, {-10, 40}, {-30, -30}, {-20, -30},
                              {-20, -30}, {-50, 0}, {-20, 30}, {0, -50}, {0, 50}, {40, -40}};
    // The three arrays run in parallel with the table: index i is route i + 1, the number shown in
    // the failure texts.
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(table[i].points.size(), counts[i]) << "route " << i + 1;
        EXPECT_FLOAT_EQ(table[i].duration, durations[i]) << "route " << i + 1;
        EXPECT_EQ(table[i].exitVelocity, math::Vector3(exits[i][0], exits[i][1], 0)) << "route " << i + 1;
        EXPECT_FLOAT_EQ(table[i].points.back().position.z, 0.0f) << "every route ends on layer 0";
        // Jitter without depth means that the random shift of a point cannot put a bug on another
        // layer.
        for (const BugRoutePoint& p : table[i].points)
            EXPECT_FLOAT_EQ(p.jitter.z, 0.0f);
    }
    EXPECT_EQ(table[0].points.front().position, math::Vector3(550, 300, 3.5f));
    EXPECT_EQ(table[2].points.back().position, math::Vector3(567, 153, 0));
    EXPECT_EQ(table[5].points.front().jitter, math::Vector3(0, 60, 0));
    EXPECT_EQ(std::next(table[5].points.begin(), 2)->jitter, math::Vector3(-20, 0, 0));
    EXPECT_EQ(table[6].points.back().position, math::Vector3(475, 260, 0));
    EXPECT_EQ(table[6].points.back().jitter, math::Vector3(-50, -50, 0));
    EXPECT_EQ(table[10].points.back().jitter, math::Vector3(50, 0, 0));
    EXPECT_EQ(table[11].points.back().position, math::Vector3(400, 450, 0));
    EXPECT_EQ(std::next(table[4].points.begin(), 6)->position, math::Vector3(800, 620, 1));
}

TEST_F(Bugs, ALayerIsTheTruncatedDepthWithinTheOrbits)
{
    QuestBugsItem* item = Scene(1);
    ASSERT_EQ(item->Orbits().size(), 3u);
    QuestBug& bug = *item->Bugs().front();
    struct Case {
        float z;
        int orbits, layer;
    };
    // Truncation and clamping are both covered: 4.5 becomes 4 and is held to the last index 2,
    // 0.99 is not rounded up, -1.2 becomes -1 and is raised to 0, and with a single orbit even 2.0
    // gives 0.
    for (const Case& c : {Case{4.5f, 3, 2}, Case{0.99f, 3, 0}, Case{1.5f, 3, 1}, Case{-1.2f, 3, 0}, Case{2.0f, 1, 0}}) {
        bug.position.z = c.z;
        EXPECT_EQ(bug.Layer(c.orbits), c.layer) << c.z;
    }
}

TEST_F(Bugs, ABugTakesTheFirstRouteWhoseStartIsWithinReachInAllThreeAxes)
{
    QuestBugsItem* item = Scene(1);
    // The figures are squared distances: 10 pixels in x give 100, and the depth difference of 3.5
    // gives 12.25. Depth thus counts towards the reach as x and y do.
    QuestBug& bug = Calm(*item, math::Vector3(560, 300, 0));  // 100 + 12.25 from route 1
    bug.Update(0.01f);
    ASSERT_EQ(bug.mode, 1);
    EXPECT_EQ(bug.GetRoute(), &bug.Routes().front());
    // The exit velocity is set as soon as the route is taken, not only at its end.
    EXPECT_EQ(bug.velocity, math::Vector3(-20, 20, 0));
    // The route starts where the bug is.
    EXPECT_EQ(bug.GetRoute()->spline.keys().front().value, math::Vector3(560, 300, 0));

    QuestBug& other = Calm(*item, math::Vector3(590, 300, 0));
    // This is the same bug as above, still on its route. Without the reset it would go on along
    // route 1 instead of searching again.
    other.mode = 0;
    other.Update(0.01f);  // 1600 + 12.25 from route 1; route 7 starts 30 pixels away
    ASSERT_EQ(other.mode, 1);
    EXPECT_EQ(other.GetRoute(), &*std::next(other.Routes().begin(), 6));
}

TEST_F(Bugs, ARouteRunsToItsEndThenTheBugWalksOnAndAScareRunsItTwiceAsFar)
{
    QuestBugsItem* item = Scene(1);
    QuestBug& bug = Calm(*item, math::Vector3(550, 300, 3.5f));
    bug.Update(0.0f);
    ASSERT_EQ(bug.mode, 1);
    // Route 1 lasts 8 seconds, so 0.8 seconds are a tenth of it.
    bug.Update(0.8f);
    EXPECT_NEAR(bug.GetRoute()->progress, 0.1f, 1e-5f);
    bug.Scare(IPoint(static_cast<int>(bug.position.x), static_cast<int>(bug.position.y)));
    EXPECT_TRUE(bug.nudged);
    // A scare doubles one step: 0.1 + 2 * 0.1 = 0.3. The flag is cleared by that step, so later
    // ones run at normal speed.
    bug.Update(0.8f);
    EXPECT_NEAR(bug.GetRoute()->progress, 0.3f, 1e-5f);
    EXPECT_FALSE(bug.nudged);
    // Seven steps cover the remaining 0.7. Two spare ones absorb rounding, and the check of `mode`
    // stops the loop before the bug can walk on from the end point.
    for (int i = 0; i < 9 && bug.mode == 1; ++i)
        bug.Update(0.8f);
    EXPECT_EQ(bug.mode, 0);
    EXPECT_NEAR(bug.position.x, 454.0f, 1e-3f);  // the last key, without jitter
    EXPECT_NEAR(bug.position.z, 0.0f, 1e-4f);
    EXPECT_EQ(bug.velocity, math::Vector3(-20, 20, 0));
}

TEST_F(Bugs, TheSpeedLimitDividesBySquaredRatioAndStopsTheAcceleration)
{
    QuestBugsItem* item = Scene(1);
    QuestBug& bug = Calm(*item);
    bug.velocity = math::Vector3(80, 0, 0);
    bug.acceleration = math::Vector3(0, 10, 0);
    bug.Update(0.0f);
    // 80 is divided by 1.28, the square 6400 over a squared limit of 5000, which gives 62.5. The
    // result therefore falls below the limit of about 70.7 instead of landing on it.
    EXPECT_FLOAT_EQ(bug.velocity.x, 62.5f);
    EXPECT_EQ(bug.acceleration, math::Vector3(0, 0, 0));
}

TEST_F(Bugs, ThePointerPushesAWanderingBugFromTwentyNineButNotThirtyPixels)
{
    QuestBugsItem* item = Scene(1);
    QuestBug& bug = Calm(*item);
    // Exactly 30 pixels to the left: out of reach, so neither the acceleration nor the turn timer
    // may change.
    item->MouseMove(IPoint(70, 450));
    EXPECT_EQ(bug.acceleration, math::Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(bug.turnTimer, 100.0f);
    item->MouseMove(IPoint(71, 450));
    // The push is the offset from the pointer times 50, here 29 * 50 = 1450, directed away from
    // it. The timer drops to 0 with it, making a turn due.
    EXPECT_FLOAT_EQ(bug.acceleration.x, 29.0f * 50.0f);
    EXPECT_FLOAT_EQ(bug.acceleration.y, 0.0f);
    EXPECT_FLOAT_EQ(bug.turnTimer, 0.0f);
}

TEST_F(Bugs, AShortMoveAddsNoTrailPointButTheTrailFollowsTheHead)
{
    QuestBugsItem* item = Scene(1);
    QuestBug& bug = Calm(*item);
    // The first update lays the first trail point even though no time passes.
    bug.Update(0.0f);
    ASSERT_EQ(bug.TrailPoints().size(), 1u);
    bug.velocity = math::Vector3(3, 0, 0);
    bug.Update(1.0f);  // 9 squared: no point
    EXPECT_EQ(bug.TrailPoints().size(), 1u);
    EXPECT_EQ(bug.GetTrail()->path.keys().back().value, FPoint(103, 450));
    // One stored point plus the head. The head's key moves with the bug, while a point is stored
    // only after a long enough way.
    EXPECT_EQ(bug.GetTrail()->path.keys().size(), 2u);
    EXPECT_FLOAT_EQ(bug.GetTrail()->width.keys().front().value, 5.0f);
    // Now 6 pixels from the stored point, squared 36, which is enough for a second one.
    bug.Update(1.0f);
    EXPECT_EQ(bug.TrailPoints().size(), 2u);
    // With a point about every second step this would store some forty more, so the final count
    // comes from the limit of 30.
    for (int i = 0; i < 80; ++i)
        bug.Update(1.0f);
    EXPECT_EQ(bug.TrailPoints().size(), 30u);
}

TEST_F(Bugs, TheBugsItemHandsABugToTheOrbitOfItsNewLayer)
{
    QuestBugsItem* item = Scene(2);
    const auto& orbits = item->Orbits();
    EXPECT_EQ(orbits[0]->bugs.size(), 2u);
    QuestBug& bug = Calm(*item, math::Vector3(560, 300, 0));
    QuestBug& other = *item->Bugs().back();
    // The second bug is held still by hand, since `Calm` only reaches the first. Otherwise it
    // might change layers as well and upset the counts.
    other.position = math::Vector3(100, 450, 0);
    other.velocity = other.acceleration = math::Vector3(0, 0, 0);
    other.turnTimer = 100.0f;
    item->Update(0.0f);  // takes route 1 on layer 0
    EXPECT_EQ(orbits[0]->bugs.size(), 2u);
    // 1.6 of 8 seconds is progress 0.2. Depth 3.5 truncates to 3 and is held to index 2, the last
    // of three orbits. The bug must be gone from the first orbit, not listed in both.
    item->Update(1.6f);  // its second key, at z 3.5: the last layer
    EXPECT_EQ(orbits[2]->bugs.size(), 1u);
    EXPECT_EQ(orbits[2]->bugs.front(), &bug);
    EXPECT_EQ(orbits[0]->bugs.size(), 1u);
}

TEST_F(Bugs, CountsOfZeroAndTooManyAndMissingOrbitsAreHarmless)
{
    QuestBugsItem* none = Scene(0);
    EXPECT_TRUE(none->Bugs().empty());
    none->MouseMove(IPoint(10, 10));
    none->Update(0.1f);
    none->Draw();

    // Destroys the previous objects, so the id can be used again. Pointers from the earlier scene
    // are invalid from here on.
    items.reset();
    // Two unknown names and a trailing comma: the expected log count of 2 shows that the empty
    // piece after the comma is not looked up.
    auto* lost = Make<QuestBugsItem>(Obj("bugs", "q71glow", 0, 0, "class='QuestBugsItem' count='3' orbits='x, y,'"));
    lost->Init();
    EXPECT_EQ(log_.Count("Quest object not found"), 2);
    EXPECT_TRUE(lost->Orbits().empty());
    for (int i = 0; i < 50; ++i)
        lost->Update(0.1f);
    lost->MouseMove(IPoint(10, 10));

    items.reset();
    auto* many = Make<QuestBugsItem>(Obj("many", "q71glow", 0, 0, "class='QuestBugsItem' count='5000'"));
    EXPECT_EQ(many->Bugs().size(), 1000u);
    EXPECT_EQ(log_.Count("capped"), 1);
}

TEST_F(Bugs, TheGlowAndTrailAreDrawnAdditively)
{
    QuestBugsItem* item = Scene(1);
    QuestBug& bug = Calm(*item, math::Vector3(200, 400, 0));
    bug.velocity = math::Vector3(10, 0, 0);
    // The bug goes from x 200 to 250, and 100 squared pixels a step are enough to store trail
    // points.
    for (int i = 0; i < 5; ++i)
        bug.Update(1.0f);  // 10 pixels a step along y 400
    ASSERT_GE(bug.TrailPoints().size(), 2u);
    Render::device->EnableTexturing(true);
    Render::device->SetBlendMode(0);
    Render::device->EnableTexturing(false);
    // A grey background instead of black makes adding visible: an opaque glow would show its own
    // 0x40 whatever lies below it.
    FillRect(0, 0, Width, Height, 0xFF202020u);
    item->Orbits()[0]->Draw();
    const int head = static_cast<int>(bug.position.x);
    // Three copies of a 0x40 glow over 0x20, and the trail's head on them.
    const uint32_t glow = Pixel(head, 400);
    // 0x20 + 3 * 0x40 = 0xE0. It is a lower bound, because the trail's head can only add more
    // light.
    EXPECT_GE(int(glow & 0xFF), 0xE0) << std::hex << glow;
    EXPECT_EQ(glow & 0xFF, glow >> 16 & 0xFF) << std::hex << glow;
    // 25 pixels behind the head lies on the way already travelled. The probe 30 pixels to the side
    // must still show the bare background.
    const uint32_t trail = Pixel(head - 25, 400);
    EXPECT_GT(int(trail & 0xFF), 0x28) << std::hex << trail;
    ExpectColor(Pixel(head - 25, 430), 0x20, 0x20, 0x20, "beside the trail");
}

}  // namespace
