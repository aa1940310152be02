// The pendulums: the mesh, its sway and impulses, the key, the spring
// version and the rigid one, and what each saves.
#include <gtest/gtest.h>

#include <cmath>

#include "game/quest/objects/DirectPendulum.h"
#include "game/quest/objects/QuestPendulum.h"
#include "objects_fixture.h"
#include "render/RenderDeviceImpl.h"

namespace {

using namespace Quest;

// A 40 x 100 picture centred on (200, 300): picture y 0 lies at screen y
// 250, and the pivot line on its far edge (picture y 100).
const char* kMesh = "class='QuestPendulum' upX='200' upY='350' amplitude='20' frequency='2'";

// Shared setup for the pendulum tests. A new pendulum starts at swing time 0, so a test that needs
// the mesh bent sets the swing time, sweeps the mouse or adds an impulse itself.
class Pendulums : public objtest::ObjectsTest {
protected:
    // The counter gives repeated calls in one test different ids. Init runs here because the tests
    // read the grid and the pivot straight away. The pointer is borrowed: the item set owns the
    // pendulum and is dropped in TearDown.
    QuestPendulum* Mesh(const std::string& settings = kMesh, const std::string& texture = "q71tall")
    {
        auto* p = Make<QuestPendulum>(Obj("pendulum" + std::to_string(++made_), texture, 200, 300, settings));
        p->Init();
        return p;
    }

    // A sweep from left of the picture onto it, then time passing.
    static void Sweep(QuestPendulum& p, const IPoint& at) { p.MouseMove(at); }

    int made_ = 0;
};

TEST_F(Pendulums, TheGridHasAboutFifteenPixelCellsAndOneCellAtLeast)
{
    // 40 / 15 and 100 / 15 are cut down to 2 columns and 6 rows. Nodes sit on the cell corners, so
    // there is one more of them each way: 7 rows of 3.
    QuestPendulum* tall = Mesh();
    EXPECT_EQ(tall->GetCols(), 2);
    EXPECT_EQ(tall->GetRows(), 6);
    ASSERT_EQ(tall->Nodes().size(), 7u);
    EXPECT_EQ(tall->Nodes()[0].size(), 3u);
    // The pivot is kept in picture coordinates: screen y 350 less the picture's top at 250 gives
    // 100.
    EXPECT_FLOAT_EQ(tall->GetUp().y, 100.0f);
    const PendulumNode& top = tall->Nodes()[0][2];
    EXPECT_FLOAT_EQ(top.x0, 40.0f);
    EXPECT_FLOAT_EQ(top.reach, 100.0f);
    // The weight is the sway at full sine: the whole amplitude on the top row, 100 pixels from the
    // pivot, and nothing on the pivot line itself.
    EXPECT_FLOAT_EQ(top.weight, tall->GetAmplitude());
    EXPECT_FLOAT_EQ(tall->Nodes()[6][0].weight, 0.0f);  // on the pivot line
    // The settings are spread at random, the amplitude of 20 by a tenth and the frequency of 2 by
    // a fifth. That is why the other tests ask the pendulum for its values instead of using 20 and
    // 2.
    EXPECT_GE(tall->GetAmplitude(), 18.0f);
    EXPECT_LT(tall->GetAmplitude(), 22.0f);
    EXPECT_GE(tall->GetFrequency(), 1.6f);
    EXPECT_LT(tall->GetFrequency(), 2.4f);

    // 10 / 15 would cut down to no cells at all, so this checks the lower limit of one cell each
    // way.
    QuestPendulum* tiny = Mesh(kMesh, "q71tiny");
    EXPECT_EQ(tiny->GetCols(), 1);
    EXPECT_EQ(tiny->GetRows(), 1);
    auto* spring = Make<QuestSpringPendulum>(Obj("spring", "q71tiny", 100, 100,
                                                  "class='QuestSpringPendulum' leftY='105' rightY='105' downX='100'"));
    spring->Init();
    EXPECT_EQ(spring->GetCols(), 1);
    EXPECT_EQ(spring->GetRows(), 1);
}

TEST_F(Pendulums, TheSwayMovesNodesOnArcsClampedToTheirReach)
{
    QuestPendulum* p = Mesh();
    // Sine 0 everywhere: the mesh is the unbent picture.
    for (int r = 0; r <= p->GetRows(); ++r)
        for (int c = 0; c <= p->GetCols(); ++c) {
            const PendulumNode& n = p->Nodes()[r][c];
            const FPoint at = p->GetNodePosition(r, c);
            EXPECT_NEAR(at.x, n.x0, 1e-4f) << r << "," << c;
            EXPECT_NEAR(at.y, n.y0, 1e-4f) << r << "," << c;
        }
    // Sine 1 with a sway of 35 on a reach of 20: on the pivot line.
    p->Nodes()[1][1] = PendulumNode{0.0f, 80.0f, 35.0f, 20.0f};
    // A quarter of the period: time x frequency is pi / 2, so the sine is 1 whatever frequency was
    // drawn.
    p->SetSwingTime(math::Pi / 2 / p->GetFrequency());
    const FPoint clamped = p->GetNodePosition(1, 1);
    // The sway of 35 is cut to the reach of 20. On an arc of radius 20 that puts the node level
    // with the pivot: x is 0 + 20 and y is 80 + 20 = 100. Without the clamp the arc's height would
    // be the root of a negative number.
    EXPECT_NEAR(clamped.x, 20.0f, 1e-3f);
    EXPECT_NEAR(clamped.y, 100.0f, 1e-3f);
    // Below the pivot line a node stays at rest.
    p->Nodes()[1][1] = PendulumNode{0.0f, 120.0f, 35.0f, -20.0f};
    // 100 - 120 gives the negative reach of -20. Such a node is left out of the sway, so its
    // position is compared exactly.
    EXPECT_EQ(p->GetNodePosition(1, 1), FPoint(0.0f, 120.0f));
}

TEST_F(Pendulums, SweepsStartOneImpulsePerThreeTenthsOfASecondWithAClampedDx)
{
    QuestPendulum* p = Mesh();
    Sweep(*p, IPoint(160, 300));  // left of the picture: only remembered
    EXPECT_TRUE(p->Impulses().empty());
    Sweep(*p, IPoint(200, 300));  // 40 pixels on
    ASSERT_EQ(p->Impulses().size(), 1u);
    // The picture spans x 180 to 220, and the 40 pixels moved are cut to 10. The height is 300 -
    // 250 = 50 in picture coordinates.
    EXPECT_EQ(p->Impulses().front().dx, 10);
    EXPECT_EQ(p->Impulses().front().localY, 50);
    EXPECT_EQ(p->GetLocked(), 1);
    // The lock is 0.1 seconds old here, so the move to 205 starts nothing. The next update brings
    // it to 0.35, past the limit of 0.3.
    p->Update(0.1f);
    Sweep(*p, IPoint(205, 300));
    EXPECT_EQ(p->Impulses().size(), 1u);
    p->Update(0.25f);
    EXPECT_EQ(p->GetLocked(), 0);
    Sweep(*p, IPoint(198, 300));
    ASSERT_EQ(p->Impulses().size(), 2u);
    // 198 - 200 = -2. Had the locked move to 205 been remembered, this would be -7.
    EXPECT_EQ(p->Impulses().back().dx, -2);  // from the last move seen while unlocked
}

TEST_F(Pendulums, AnImpulseFadesToNothingAndItsRemovalAdvancesNoOther)
{
    QuestPendulum* p = Mesh();
    Sweep(*p, IPoint(190, 300));
    Sweep(*p, IPoint(200, 300));
    ASSERT_EQ(p->Impulses().size(), 1u);
    // Longer than the lock, so the sweep back can start a second impulse while the first is still
    // fading.
    p->Update(0.4f);
    Sweep(*p, IPoint(190, 300));
    ASSERT_EQ(p->Impulses().size(), 2u);
    // The first impulse at the sweep's height: (100 - 0) / 100 x k / 6.
    EXPECT_NEAR(p->Impulses().front().values[3][0], 10 * (2 - 0.4f) * 0.5f / 6 * 1.0f, 1e-4f);
    // 0.4 + 4 x 0.4 brings the first impulse to 2.0 seconds, where its factor (2 - time) reaches
    // 0.
    for (int i = 0; i < 4; ++i)
        p->Update(0.4f);
    EXPECT_NEAR(p->Impulses().front().time, 2.0f, 1e-4f);
    EXPECT_NEAR(p->Impulses().front().values[3][0], 0.0f, 1e-4f);
    const float second = p->Impulses().back().time;
    p->Update(0.4f);  // 2.4: still there, the others advance
    ASSERT_EQ(p->Impulses().size(), 2u);
    EXPECT_NEAR(p->Impulses().back().time, second + 0.4f, 1e-4f);
    // The impulse is dropped by the update that finds it already past 2 seconds, not by the one
    // that takes it there. That update does not advance the remaining impulse, so its time is one
    // step of 0.4 on from the saved value, not two.
    p->Update(0.4f);  // removed; the second stays where it was
    ASSERT_EQ(p->Impulses().size(), 1u);
    EXPECT_NEAR(p->Impulses().back().time, second + 0.4f, 1e-4f);
}

TEST_F(Pendulums, TheKeyFollowsTheTopCornerAndItsSweepKeepsItsRawDx)
{
    // The key has to be in the item set before the pendulum's Init, as it is found there by its
    // id.
    Make<QuestItem>(Obj("key", "q71tiny", 500, 500, ""));
    auto* p = Make<QuestPendulumWithKey>(
        Obj("keyed", "q71tall", 200, 300,
            "class='QuestPendulumWithKey' upX='200' upY='350' amplitude='20' frequency='2' keyID='key'"));
    p->Init();
    ASSERT_NE(p->GetKey(), nullptr);
    p->MouseMove(IPoint(400, 100));  // far from both: locks the key version
    EXPECT_EQ(p->GetLocked(), 1);
    EXPECT_TRUE(p->Impulses().empty());
    // Just over the 0.3 seconds of the lock, so the sweep over the key below is accepted. The same
    // update moves the key.
    p->Update(0.31f);
    // Sine of the top-left node: its x sways by weight x sin.
    const float s = std::sin(p->GetSwingTime() * p->GetFrequency()) * p->GetAmplitude();
    EXPECT_NEAR(p->GetKey()->GetDescriptor()->GetPosition().x, 500.0f + s, 1e-3f);
    // The sweep has to land where the key hangs now, not at its starting x of 500.
    const int keyX = static_cast<int>(p->GetKey()->GetDescriptor()->GetPosition().x);
    p->MouseMove(IPoint(keyX, 500));
    ASSERT_EQ(p->Impulses().size(), 1u);
    // Measured from the remembered move at x 400, so the dx is around 100, far over the 10 that a
    // sweep over the mesh is cut to. The height is 0 because the key hangs from the top row.
    EXPECT_EQ(p->Impulses().front().dx, keyX - 400);  // unclamped
    EXPECT_EQ(p->Impulses().front().localY, 0);

    auto* lost = Make<QuestPendulumWithKey>(
        Obj("nokey", "q71tall", 200, 300, "class='QuestPendulumWithKey' upX='200' upY='350' keyID='missing'"));
    lost->Init();
    EXPECT_EQ(lost->GetKey(), nullptr);
    // With no key found, the update and the mouse move have to do without one. Getting through
    // both calls is the whole check.
    lost->Update(0.1f);
    lost->MouseMove(IPoint(1, 1));
}

TEST_F(Pendulums, APivotAtOrAboveTheTopLeavesTheNodesAtRest)
{
    // The picture's top is at 300 - 50 = 250, so the pivot's height in the picture is 0 and no
    // node has a positive reach. A share of the height divided by it would not be finite.
    QuestPendulum* p = Mesh("class='QuestPendulum' upX='200' upY='250' amplitude='20' frequency='2'");
    EXPECT_FLOAT_EQ(p->GetUp().y, 0.0f);
    // With a frequency from 1.6 to 2.4 the sine here is at least 0.67, so nodes at rest are due to
    // the pivot and not to a zero sine.
    p->SetSwingTime(1.0f);
    Sweep(*p, IPoint(190, 300));
    p->Update(0.1f);
    for (int r = 0; r <= p->GetRows(); ++r)
        for (int c = 0; c <= p->GetCols(); ++c) {
            const FPoint at = p->GetNodePosition(r, c);
            EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
            EXPECT_EQ(at, FPoint(p->Nodes()[r][c].x0, p->Nodes()[r][c].y0));
        }
}

TEST_F(Pendulums, TheSpringHangsItsHalvesFromTwoPivotLines)
{
    auto* spring = Make<QuestSpringPendulum>(
        Obj("spring", "q71tall", 200, 300,
            "class='QuestSpringPendulum' leftX='180' leftY='350' rightX='220' rightY='320' downX='200' downY='350' "
            "amplitude='20' frequency='2'"));
    spring->Init();
    // Picture coordinates again, from the corner (180, 250): 350 gives 100, 320 gives 70, and
    // downX 200 gives 20, which is exactly the middle column of nodes.
    EXPECT_FLOAT_EQ(spring->GetLeft().y, 100.0f);
    EXPECT_FLOAT_EQ(spring->GetRight().y, 70.0f);
    EXPECT_FLOAT_EQ(spring->GetDown().x, 20.0f);
    EXPECT_FLOAT_EQ(spring->Nodes()[0][0].reach, 100.0f);  // left of down
    EXPECT_FLOAT_EQ(spring->Nodes()[0][2].reach, 70.0f);   // right of down
    spring->SetSwingTime(math::Pi / 2 / spring->GetFrequency());
    EXPECT_NE(spring->GetNodePosition(0, 0).x, 0.0f);
    EXPECT_EQ(spring->GetNodePosition(0, 1), FPoint(20.0f, 0.0f));  // exactly at down.x
    // Row 5 lies at 5 x 100 / 6 = 83.3, below the right line at 70, so it stays at rest.
    EXPECT_EQ(spring->GetNodePosition(5, 2), FPoint(40.0f, spring->Nodes()[5][2].y0));  // below the right line
}

TEST_F(Pendulums, TheRigidPendulumSwingsBackToRestAndRefusesPushes)
{
    auto* p = Make<DirectPendulum>(Obj("rigid", "q71tall", 200, 300,
                                       "class='DirectPendulum' staticX='0' staticY='0' amplitude='0' "
                                       "frequency='1' weight='1' maxAmplitude='10'"));
    p->Init();
    p->SetSwing(0.0f, 4.0f);
    float peak = 0.0f;
    std::vector<float> peaks;
    // A tiny positive start keeps the first forward step from counting as a change of sign.
    float last = 1e-6f;  // the push starts it forwards
    int steps = 0;
    for (; steps < 5000; ++steps) {
        p->Update(0.02f);
        const float a = p->GetSwingAngle();
        if (std::abs(a) > std::abs(peak))
            peak = a;
        // A change of sign ends a half swing, and its widest angle is stored as one peak.
        if ((a > 0) != (last > 0) && std::abs(peak) > 0) {
            peaks.push_back(std::abs(peak));
            peak = 0.0f;
        }
        last = a;
        // Both values must become exactly 0, so the pendulum has to settle and not just shrink for
        // ever. 5000 steps of 0.02 allow it 100 seconds.
        if (a == 0.0f && p->GetSwingSpeed() == 0.0f)
            break;
    }
    EXPECT_LT(steps, 5000);
    // An angle of 0 counts as not positive, so a last half swing on the negative side ends without
    // a change of sign and its peak is still waiting here.
    if (peak != 0.0f)
        peaks.push_back(std::abs(peak));
    ASSERT_GE(peaks.size(), 2u);
    for (std::size_t i = 1; i < peaks.size(); ++i)
        EXPECT_LT(peaks[i], peaks[i - 1]);
    EXPECT_NEAR(p->GetDescriptor()->GetAngle(), 0.0f, 1e-4f);

    // The descriptor's centre, now back at rest.
    const float cx = p->GetDescriptor()->GetPosition().x;
    struct Case {
        const char* label;
        float angle, speed;
        int from, to;
        bool pushed;
    };
    // The from and to columns are written for a centre at x 200 and are shifted to the real centre
    // below. The last case ends exactly 50 pixels away, where the push has faded to 0.
    const Case cases[] = {
        {"a sweep over the centre", 0, 0, 210, 200, true},
        {"a fast swing", 0, 5, 210, 200, false},
        {"a wide swing", 10, 0, 210, 200, false},
        {"fifty pixels away", 0, 0, 260, 250, false},
    };
    for (const Case& c : cases) {
        p->SetSwing(c.angle, c.speed);
        p->MouseMove(IPoint(static_cast<int>(cx) + c.from - 200, 300));
        p->MouseMove(IPoint(static_cast<int>(cx) + c.to - 200, 300));
        EXPECT_EQ(p->GetSwingSpeed() != c.speed, c.pushed) << c.label;
    }
    p->MouseMove(IPoint(205, 300));
    // The move to 205 may itself have pushed. This clears the swing but keeps the remembered
    // position.
    p->SetSwing(0, 0);
    p->MouseMove(IPoint(900, 300));  // off the screen: not even remembered
    p->MouseMove(IPoint(195, 300));
    // The 10 is the distance from 205 to 195, so the move to 900 was skipped. With the centre at
    // 200 the push is 45 / 50 x 10 / 25 = 0.36.
    EXPECT_NEAR(p->GetSwingSpeed(), (50.0f - std::abs(cx - 195)) / 50.0f * 10.0f / 25.0f, 1e-4f);
}

TEST_F(Pendulums, OnlyTheMeshPendulumSavesAnything)
{
    QuestPendulum* p = Mesh();
    Sweep(*p, IPoint(190, 300));
    Sweep(*p, IPoint(200, 300));
    // The sweep has set the lock, so the lock's timer and the swing time both stand at 0.1. The
    // impulse itself is not part of the record.
    p->Update(0.1f);
    const std::string bytes = Saved(*p);
    EXPECT_EQ(bytes, ItemRecord(*p) + Int(1) + Float(0.1f) + Float(0.1f));
    QuestPendulum copy(&Parse(Obj(p->GetObjectId(), "q71tall", 200, 300, kMesh)));
    EXPECT_TRUE(Loaded(copy, bytes));
    EXPECT_EQ(copy.GetLocked(), 1);
    EXPECT_FLOAT_EQ(copy.GetSwingTime(), 0.1f);
    // A lock value of 2 makes the load fail.
    EXPECT_FALSE(Loaded(copy, ItemRecord(*p) + Int(2) + Float(0.1f) + Float(0.1f)));

    QuestItemDescriptor& d = Parse(Obj("other", "q71tall", 200, 300, ""));
    QuestPendulumWithKey keyed(&d, items.get());
    QuestSpringPendulum spring(&d);
    DirectPendulum rigid(&d);
    // These write nothing, not even the item record, so an empty record also loads as complete.
    EXPECT_EQ(Saved(keyed), "");
    EXPECT_EQ(Saved(spring), "");
    EXPECT_EQ(Saved(rigid), "");
    EXPECT_TRUE(Loaded(keyed, ""));
    EXPECT_TRUE(Loaded(rigid, ""));
}

TEST_F(Pendulums, AnImpulseBendsTheDrawnMesh)
{
    QuestPendulum* p = Mesh();
    Render::device->EnableTexturing(true);
    ClearScreen();
    p->Draw();
    ExpectColor(Pixel(182, 252), 255, 0, 0, "unbent top corner");
    ExpectColor(Pixel(225, 252), 0, 0, 0, "beside the unbent picture");
    PendulumImpulse kick;
    // The impulse is added by hand at its own quarter period while the swing time stays 0, so the
    // bend comes from the impulse alone. It needs one value per node, 7 rows of 3.
    kick.time = math::Pi / 2 / p->GetFrequency();
    kick.values.assign(7, std::vector<float>(3, 1.0f));
    p->Impulses().push_back(kick);
    ClearScreen();
    p->Draw();
    ExpectColor(Pixel(182, 252), 0, 0, 0, "the bent top corner has moved on");
    // Two pixels above the pivot line the reach is about 2, so even a full bend hardly moves the
    // picture here.
    ExpectColor(Pixel(183, 348), 255, 0, 0, "the pivot edge stays");
    ExpectColor(Pixel(225, 253), 255, 0, 0, "bent past the picture's edge");
}

}  // namespace
