// The morph's grid, clock and paths, without drawing.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "decorations/morph_support.h"
#include "foundation/MathUtils.h"
#include "game/decorations/Morpher.h"
#include "render/ResourceManagerImpl.h"
#include "support/TempFolder.h"

namespace {

using morphtest::Place;

// Builds morphs straight from descriptions, with no map, file or device. The two pictures are
// registered once for the whole suite, and each test makes its own morphs.
class MorpherTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder_ = std::make_unique<testsupport::TempFolder>("vantorel-morpher-");
        morphtest::AddPicture(folder_->Path(), "mt_src", 100, 50, 0xFFFF0000u);
        morphtest::AddPicture(folder_->Path(), "mt_dst", 50, 20, 0xFF0000FFu);
    }
    static void TearDownTestSuite() { folder_.reset(); }

    // One triangle whose first corner travels from (0, 0) to (99, 49) of the
    // source picture, with its path parameters p and q; the others stay.
    static std::unique_ptr<Morpher> Mover(bool smoothing, float p = 0.0f, float q = 0.0f)
    {
        Morpher::Description d;
        d.sourceTextureId = "mt_src";
        d.destinationTextureId = "mt_dst";
        d.lifetime = 2.0f;
        d.timeSmoothing = smoothing;
        // Place puts p and q into the u and v of the source vertex, where the morph finds a
        // corner's path parameters. Only the first corner gets them; the other two have equal
        // places in both lists and stay put.
        d.sourceList = {Place(0, 0, p, q), Place(10, 0), Place(0, 10)};
        d.destinationList = {Place(99, 49), Place(10, 0), Place(0, 10)};
        return std::make_unique<Morpher>(d);
    }

    // How far along its straight route the moving corner is.
    static float Along(const Morpher& m)
    {
        const float from = m.GetSourceVertex(0).x;
        // Measures by x alone, from 0.5 to 100, so a drawn x of 50.25 gives 0.5. The divisor is
        // 99.5 for Mover's corner; a corner that stays put would divide by zero.
        return (m.GetDrawVertex(0).x - from) / (m.GetDestinationVertex(0).x - from);
    }

    static std::unique_ptr<testsupport::TempFolder> folder_;
};

// A static member that is not inline needs this one definition outside the class.
std::unique_ptr<testsupport::TempFolder> MorpherTest::folder_;

// For the 100 x 50 source kx is 99.5 / 99 and ky is 49.5 / 49, so the last column, 99, lands on
// 99.5 + 0.5 = 100.
TEST_F(MorpherTest, PlacesAreAdjustedToTheReferencePictureAndGiveTheTextureCoordinates)
{
    const auto m = Mover(false);
    const IRect allocated = Core::resourceManager.GetTexture("mt_src")->GetAllocatedRect();
    ASSERT_GT(allocated.width, 0);
    // x * kx + 0.5 and y * ky: 0..99 onto 0.5..100, 0..49 onto 0..49.5.
    EXPECT_FLOAT_EQ(m->GetSourceVertex(0).x, 0.5f);
    EXPECT_FLOAT_EQ(m->GetSourceVertex(0).y, 0.0f);
    EXPECT_FLOAT_EQ(m->GetDestinationVertex(0).x, 100.0f);
    EXPECT_FLOAT_EQ(m->GetDestinationVertex(0).y, 49.5f);
    // Texture coordinates divide by the allocated size, which can be larger than the picture, so
    // the expected values are computed from it and not from 100 x 50.
    EXPECT_FLOAT_EQ(m->GetDestinationVertex(0).u, 100.0f / float(allocated.width));
    EXPECT_FLOAT_EQ(m->GetDestinationVertex(0).v, 49.5f / float(allocated.height));
    EXPECT_FLOAT_EQ(m->GetSourceVertex(0).u, 0.5f / float(allocated.width));
    // The draw grid starts in the source shape, white.
    EXPECT_FLOAT_EQ(m->GetDrawVertex(0).x, 0.5f);
    EXPECT_EQ(m->GetDrawVertex(0).color, 0xFFFFFFFFu);
    EXPECT_EQ(m->GetTextureRect().width, 100);

    // Without a source picture the destination's 50 x 20 is the reference.
    Morpher::Description d;
    d.transparentSource = true;
    d.destinationTextureId = "mt_dst";
    d.sourceList = {Place(49, 19), Place(0, 0), Place(1, 1)};
    d.destinationList = d.sourceList;
    const Morpher fade(d);
    // Here kx is 49.5 / 49 and ky is 19.5 / 19, so (49, 19) becomes (50, 19.5).
    EXPECT_FLOAT_EQ(fade.GetSourceVertex(0).x, 50.0f);
    EXPECT_FLOAT_EQ(fade.GetSourceVertex(0).y, 19.5f);
    EXPECT_EQ(fade.GetSourceTextureId(), "");
    EXPECT_EQ(fade.GetDestinationTextureId(), "mt_dst");
}

// Before Start a position of 0.5 is ignored and the corner stays at its source. After it, -1 is
// held at 0 and 2 at 1.
TEST_F(MorpherTest, SetProgressWorksOnlyAfterStartAndClampsItsPosition)
{
    struct Case {
        bool started;
        float t;
        float along;
    } const cases[] = {
        {false, 0.5f, 0.0f}, {true, -1.0f, 0.0f}, {true, 0.0f, 0.0f}, {true, 0.25f, 0.25f}, {true, 2.0f, 1.0f},
    };
    for (const Case& c : cases) {
        const auto m = Mover(false);
        if (c.started)
            m->Start();
        m->SetProgress(c.t);
        EXPECT_FLOAT_EQ(Along(*m), c.along) << c.t << (c.started ? " started" : " not started");
        EXPECT_EQ(m->active, c.started);
    }
}

// Alpha is the smoothed position times 255, rounded to the nearest: 0.5 gives 127.5 and so 128,
// and 0.2142857 gives 54.6 and so 55. The curve is symmetric, which is why the values for 0.3 and
// 0.7 add up to 1.
TEST_F(MorpherTest, SmoothingEasesThePositionButNotTheClock)
{
    struct Case {
        float t;
        float along;
        int alpha;
    } const cases[] = {{0.5f, 0.5f, 128}, {0.3f, 0.2142857f, 55}, {0.7f, 0.7857143f, 200}, {1.0f, 1.0f, 255}};
    for (const Case& c : cases) {
        const auto m = Mover(true);
        m->Start();
        m->SetProgress(c.t);
        EXPECT_NEAR(Along(*m), c.along, 1e-6f) << c.t;
        EXPECT_NEAR(m->GetSmoothedProgress(), c.along, 1e-6f) << c.t;
        EXPECT_EQ(m->GetAlpha(), c.alpha) << c.t;
        // The clock reports the position before smoothing.
        EXPECT_FLOAT_EQ(m->GetProgress(), c.t);
        // With a lifetime of 2, a position of 0.3 is 0.6 seconds on the clock, although the corner
        // has gone only 0.214 of its way.
        EXPECT_FLOAT_EQ(m->GetTime(), 2.0f * c.t);
    }
    // The engine's ease curve, to float rounding.
    for (int i = 0; i <= 20; ++i) {
        const auto m = Mover(true);
        m->Start();
        m->SetProgress(float(i) / 20.0f);
        EXPECT_NEAR(m->GetSmoothedProgress(), math::ease(float(i) / 20.0f, 0.3f, 0.3f), 1e-6f) << i;
    }
}

TEST_F(MorpherTest, CurvedCornersPassTheirMiddleKeyWithTangentsAimedTwiceAsFar)
{
    // p = 0.5, q = 0: through the midpoint, tangents at the midpoint.
    const auto straight = Mover(false);
    const auto curved = Mover(false, 0.5f, 0.0f);
    // With p and q both 0 a corner has no keys and moves in a straight line.
    EXPECT_TRUE(straight->GetPath(0).keys().empty());
    EXPECT_TRUE(curved->GetPath(1).keys().empty());
    const auto& keys = curved->GetPath(0).keys();
    ASSERT_EQ(keys.size(), 3u);
    const FPoint s(0.5f, 0.0f);
    const FPoint e(100.0f, 49.5f);
    // The middle is (50.25, 24.75), so with q at 0 the first tangent is (49.75, 24.75).
    const FPoint middle = (s + e) * 0.5f;
    EXPECT_FLOAT_EQ(keys[1].value.x, middle.x);
    EXPECT_FLOAT_EQ(keys[1].value.y, middle.y);
    EXPECT_FLOAT_EQ(keys[0].gradient.x, (middle - s).x);
    EXPECT_FLOAT_EQ(keys[2].gradient.y, (e - middle).y);
    curved->Start();
    curved->SetProgress(0.5f);
    EXPECT_FLOAT_EQ(curved->GetDrawVertex(0).x, middle.x);
    EXPECT_FLOAT_EQ(curved->GetDrawVertex(0).y, middle.y);
    curved->SetProgress(1.0f);
    EXPECT_FLOAT_EQ(curved->GetDrawVertex(0).x, e.x);

    // q = 0.25: the key is a quarter of the route across it, the tangents
    // were computed with it half the route across.
    const auto bent = Mover(false, 0.5f, 0.25f);
    const FPoint d = e - s;
    // The route turned by a right angle and just as long: d is (99.5, 49.5) and across is (49.5,
    // -99.5). A quarter of it moves the middle key to (62.625, -0.125), while the tangents aim at
    // the point half of it away, (75, -25).
    const FPoint across(d.y, -d.x);
    const auto& bentKeys = bent->GetPath(0).keys();
    ASSERT_EQ(bentKeys.size(), 3u);
    EXPECT_FLOAT_EQ(bentKeys[1].value.x, (middle + across * 0.25f).x);
    EXPECT_FLOAT_EQ(bentKeys[1].value.y, (middle + across * 0.25f).y);
    EXPECT_FLOAT_EQ(bentKeys[0].gradient.x, (middle + across * 0.5f - s).x);
    EXPECT_FLOAT_EQ(bentKeys[0].gradient.y, (middle + across * 0.5f - s).y);
    bent->Start();
    bent->SetProgress(0.5f);
    EXPECT_NEAR(bent->GetDrawVertex(0).x, (middle + across * 0.25f).x, 1e-4f);
}

TEST_F(MorpherTest, UpdateBouncesWhenCycledAndRestsAtTheEndOtherwise)
{
    const auto cycled = Mover(false);
    cycled->cycled = true;
    cycled->Start();
    // With a lifetime of 2, 1.5 seconds are 0.75 of the way. The next second would reach 1.25, so
    // it stops at 1 and turns; half a second back gives 0.75, and 3 more would give -0.75, so it
    // stops at 0 and turns again. The overshoot is dropped, not carried into the new direction.
    cycled->Update(1.5f);
    EXPECT_FLOAT_EQ(cycled->GetProgress(), 0.75f);
    cycled->Update(1.0f);  // past the end: clamped, reversed
    EXPECT_FLOAT_EQ(cycled->GetProgress(), 1.0f);
    EXPECT_EQ(cycled->direction, -1);
    cycled->Update(0.5f);
    EXPECT_FLOAT_EQ(cycled->GetProgress(), 0.75f);
    cycled->Update(3.0f);  // past the start: forward again
    EXPECT_FLOAT_EQ(cycled->GetProgress(), 0.0f);
    EXPECT_EQ(cycled->direction, 1);

    const auto once = Mover(false);
    once->Start();
    // Three steps of 0.75 go well past the end, yet a morph that is not cycled rests at 1, keeps
    // its direction and stays active.
    for (int i = 0; i < 3; ++i)
        once->Update(1.5f);
    EXPECT_FLOAT_EQ(once->GetProgress(), 1.0f);
    EXPECT_FLOAT_EQ(Along(*once), 1.0f);
    EXPECT_TRUE(once->active);
    EXPECT_EQ(once->direction, 1);

    // Paused, the clock stands; invisible, it runs.
    once->Start();
    once->Pause();
    once->Update(1.0f);
    once->SetProgress(0.5f);
    EXPECT_FLOAT_EQ(once->GetProgress(), 0.0f);
    once->Resume();
    once->visible = false;
    once->Update(1.0f);
    EXPECT_FLOAT_EQ(once->GetProgress(), 0.5f);
}

// None of these lifetimes gives a usable step: zero and NaN have no quotient, -1 would run
// backwards, and 0.1 / infinity is 0 and would never arrive. Update jumps to 1 going forward and
// to 0 going back.
TEST_F(MorpherTest, ALifetimeThatCannotDivideSendsUpdateToTheEndOfItsDirection)
{
    const float lifetimes[] = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity()};
    for (const float lifetime : lifetimes) {
        const auto m = Mover(false);
        m->Start();
        // Set after Start, so the bad value is met by Update itself.
        m->lifetime = lifetime;
        m->Update(0.1f);
        EXPECT_FLOAT_EQ(Along(*m), 1.0f) << lifetime;
        EXPECT_FLOAT_EQ(m->GetProgress(), 1.0f) << lifetime;
        m->direction = -1;
        m->Update(0.1f);
        EXPECT_FLOAT_EQ(Along(*m), 0.0f) << lifetime;
        EXPECT_FALSE(std::isnan(m->GetProgress())) << lifetime;
    }
}

}  // namespace
