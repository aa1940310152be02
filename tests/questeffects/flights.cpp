// Flights along their splines, the find dots on their parabolas, the
// difference sparks and the panel mark, on the sample's pictures and effects.

#include <gtest/gtest.h>

#include <cmath>

#include "effects_fixture.h"
#include "foundation/IRect.h"
#include "game/questeffects/FlyingEffect.h"
#include "game/questeffects/HoDot.h"
#include "game/questeffects/ParabolaPath.h"
#include "game/questeffects/StdFlame2.h"
#include "game/questeffects/StdIndicator.h"
#include "render/FrameCapture.h"
#include "render/Image.h"
#include "render/Texture.h"

namespace {

using questtest::SampleTest;
using Flights = SampleTest;

// Infinity and NaN both fail here, so one check catches a division by zero inside a path.
bool Finite(const FPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

TEST_F(Flights, MiddleKeyOnlyWhereItStaysOnTheScreen)
{
    // The middle of (0, 0) - (800, 600) lies within 100 of (400, 300): always on screen.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        // The middle key is placed at random, so one seed would prove little; each of the twenty
        // gives it another place.
        math::SeedRand(seed);
        FlyingEffect flight("ISpyFly", 1.0f, 0.0f, FPoint(0, 0), FPoint(800, 600));
        const auto& keys = flight.GetPath().keys();
        ASSERT_EQ(keys.size(), 3u);
        EXPECT_TRUE(IRect(50, 50, 700, 500).Contains(keys[1].value.ToIPoint()));
        EXPECT_EQ(keys.front().value, FPoint(0, 0));
        EXPECT_EQ(keys.back().value, FPoint(800, 600));
    }
    // A middle that can never fall inside: 101 tries of two draws each, then two
    // keys (without an effect, whose start draws too).
    math::SeedRand(7);
    // The middle here is (1000, 750). Even 100 pixels nearer on both axes it is (900, 650), still
    // off an 800 by 600 screen, so each try fails and the path keeps just its two ends.
    FlyingEffect far("ISpyFly", 1.0f, 0.0f, FPoint(0, 0), FPoint(2000, 1500));
    ASSERT_EQ(far.GetPath().keys().size(), 2u);
    EXPECT_EQ(far.GetPath().getGlobalFrame(1.0f), FPoint(2000, 1500));
    math::SeedRand(7);
    // Advances the generator by hand past the 101 x 2 = 202 draws of the failed tries, so that
    // next is the 203rd number. One draw more or less in the constructor would shift every random
    // value that follows it.
    for (int i = 0; i < 202; ++i)
        math::Rand();
    const int next = math::Rand();
    math::SeedRand(7);
    FlyingEffect again("NoSuchEffect", 1.0f, 0.0f, FPoint(0, 0), FPoint(2000, 1500));
    EXPECT_EQ(math::Rand(), next);
}

TEST_F(Flights, DelayedFlightSoundsWhenTheDelayRunsOutAndMovesFromTheNextUpdate)
{
    // The first step of 0.06 leaves 0.04 of the delay. The second runs past it by 0.02, and that
    // excess is dropped: the sound comes, but progress is still 0 until the third update.
    FlyingEffect flight("ISpyFly", 1.0f, 0.1f, FPoint(100, 100), FPoint(600, 400));
    flight.Update(0.06f);
    EXPECT_TRUE(sounds_.empty());
    EXPECT_EQ(flight.GetProgress(), 0.0f);
    flight.Update(0.06f);
    // The names arrive through the listener that the fixture's SetUp registers.
    EXPECT_EQ(sounds_, (std::vector<std::string>{"HintFly"}));
    EXPECT_EQ(flight.GetProgress(), 0.0f);
    flight.Update(0.1f);
    EXPECT_NEAR(flight.GetProgress(), 0.1f, 1e-6f);
    EXPECT_EQ(sounds_.size(), 1u);
    // Exact equality holds because the effect is placed from the same path at the same progress,
    // not moved along by steps of its own.
    EXPECT_EQ(flight.GetEffect().GetEffect()->position, flight.GetPath().getGlobalFrame(flight.GetProgress()));

    // Without a delay the sound comes with the first update.
    sounds_.clear();
    // With no delay to run out, a single update both sounds and moves.
    FlyingEffect at_once("ISpyFly", 1.0f, 0.0f, FPoint(100, 100), FPoint(600, 400));
    at_once.Update(0.01f);
    EXPECT_EQ(sounds_.size(), 1u);
    EXPECT_GT(at_once.GetProgress(), 0.0f);
}

TEST_F(Flights, ProgressStopsAtOneAndTheEffectRunsOut)
{
    // Seven steps of 0.1 make 0.7 seconds for a flight of 0.5, so the last steps run past the end
    // and progress has to be held at exactly 1.
    FlyingEffect flight("ISpyFly", 0.5f, 0.0f, FPoint(100, 100), FPoint(600, 400));
    ASSERT_FALSE(flight.IsFinished());
    for (int i = 0; i < 7; ++i)
        flight.Update(0.1f);
    EXPECT_EQ(flight.GetProgress(), 1.0f);
    EXPECT_EQ(flight.GetEffect().GetEffect()->position, FPoint(600, 400));
    // Arrival is a flag set from outside; reaching progress 1 and finishing are separate matters,
    // as the trail still has particles to burn.
    flight.SetArrived(true);
    EXPECT_TRUE(flight.IsArrived());
    // The endless trail was told to finish: its last particles run out.
    for (int i = 0; i < 40 && !flight.IsFinished(); ++i)
        flight.Update(0.1f);
    EXPECT_TRUE(flight.IsFinished());
    EXPECT_EQ(flight.GetProgress(), 1.0f);

    // Not told, the same trail goes on.
    FlyingEffect endless("ISpyFly", 100.0f, 0.0f, FPoint(100, 100), FPoint(600, 400));
    // Four seconds are only 4 percent of this 100 second flight, so its trail has not been told to
    // stop.
    for (int i = 0; i < 40; ++i)
        endless.Update(0.1f);
    EXPECT_FALSE(endless.IsFinished());
}

TEST_F(Flights, UnknownEffectLeavesAFinishedFlightThatDrawsNothing)
{
    // A flight whose effect can't be found counts as finished from its construction, so an owner
    // that waits for IsFinished isn't held up. Its effect pointer is null, which Update and Draw
    // have to cope with.
    FlyingEffect flight("NoSuchEffect", 1.0f, 0.0f, FPoint(100, 100), FPoint(600, 400));
    EXPECT_TRUE(flight.IsFinished());
    EXPECT_EQ(flight.GetEffect().GetEffect(), nullptr);
    EXPECT_EQ(log_.Count("NoSuchEffect"), 1);
    flight.Update(0.1f);
    flight.Draw();
    // The flight's start point, still the black of an empty screen.
    EXPECT_EQ(Pixel(100, 100), 0xFF000000u);
}

TEST(ParabolaPath, EndsAreExactAndDegenerateTargetsStayFinite)
{
    const struct {
        FPoint a, b;
    } cases[] = {
        {{10, 20}, {310, 220}},     // an ordinary parabola
        {{300, 300}, {40, 100}},    // both directions negative
        {{50, 50}, {50, 400}},      // straight above
        {{50, 50}, {500, 50}},      // level
        {{50, 50}, {50.5f, 90}},    // less than a pixel across
        {{70, 70}, {70, 70}},       // no way at all
    };
    // The ends must match exactly, not nearly, whatever the shape. The steep and zero-width cases
    // are there because the curve's factor divides by the square of the width.
    for (const auto& c : cases) {
        const Ho::ParabolaPath path(c.a, c.b);
        EXPECT_EQ(path.PointAt(0.0f), c.a);
        EXPECT_EQ(path.PointAt(1.0f), c.b);
        // Samples both ends and the stretch between, as a bad value could lie between two sound
        // ends.
        for (int i = 0; i <= 40; ++i) {
            const FPoint p = path.PointAt(static_cast<float>(i) / 40.0f);
            ASSERT_TRUE(Finite(p)) << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y;
        }
    }
    // The keys lie on y = k x^2 from the vertex, with times by the length weight.
    const Ho::ParabolaPath path(FPoint(10, 20), FPoint(310, 220));
    // The factor is height over width squared, 200 / 300^2 or about 0.0022. Halfway across, at x =
    // 150, the curve has risen by 50, a quarter of the height.
    const float k = 200.0f / 300.0f / 300.0f;
    const auto& xs = path.X().Keys();
    const auto& ys = path.Y().Keys();
    ASSERT_EQ(xs.size(), 21u);
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const float x = xs[i].value - 10.0f;
        EXPECT_NEAR(ys[i].value - 20.0f, k * x * x, 1e-3f);
        // Dividing by the weight of the full width of 300 brings the times to the range up to 1,
        // and spaces the keys by length along the curve rather than by x.
        EXPECT_NEAR(xs[i].time, Ho::ParabolaLengthWeight(k, x) / Ho::ParabolaLengthWeight(k, 300.0f), 1e-5f);
    }
    // Straight: even key times along the segment.
    const Ho::ParabolaPath up(FPoint(50, 50), FPoint(50, 400));
    // Key 10 of 21 is the middle one, hence time 0.5 and y = 50 + 350 / 2 = 225.
    EXPECT_FLOAT_EQ(up.Y().Keys()[10].time, 0.5f);
    EXPECT_FLOAT_EQ(up.PointAt(0.5f).y, 225.0f);
}

TEST_F(Flights, DotFliesFromItsTexelToTheTitle)
{
    const FPoint start(400, 300), target(220, 190);
    for (unsigned seed = 1; seed <= 10; ++seed) {
        math::SeedRand(seed);
        Ho::Dot dot(true, FPoint(20, 30), target, start, FPoint(5, 5));
        // The path is laid from the title back to the dot's start: parameter 1 is where the flight
        // begins and 0 is where it ends. Code that reads the path directly has to run it
        // backwards.
        EXPECT_EQ(dot.GetPath().PointAt(1.0f), start);
        // The jitter moves the title end by at most 2 pixels on each axis, so by 2 x sqrt(2),
        // about 2.83, along the diagonal.
        EXPECT_LE(dot.GetPath().PointAt(0.0f).GetDistanceTo(target), 2.0f * std::sqrt(2.0f));
        EXPECT_GE(dot.GetWaitTime(), 0.3f);
        EXPECT_LT(dot.GetWaitTime(), 0.5f);
    }
    // Draws in order: colour, wait, then the jitter's two.
    math::SeedRand(3);
    // Repeats the constructor's draws from the same seed. Changing their order in the constructor
    // would change both the colour and the wait for a given seed.
    const int colour = math::RandomInt(3);
    const float wait = 0.4f + math::RandFraction() * 0.2f - 0.1f;
    math::SeedRand(3);
    Ho::Dot dot(true, FPoint(20, 30), target, start, FPoint(0, 0));
    const Color colours[3] = {Color(249, 142, 13), Color(0, 128, 192), Color(0, 157, 0)};
    EXPECT_EQ(dot.GetColor(), colours[colour]);
    EXPECT_EQ(dot.GetWaitTime(), wait);
    // The distance from (20, 30) to (220, 190) is about 256, which gives 0.6 + 0.4 x 0.64 = 0.856
    // seconds.
    EXPECT_FLOAT_EQ(dot.GetFlightTime(), 0.6f + 0.4f * (target - FPoint(20, 30)).Length() / 400.0f);
    Ho::Dot far(true, FPoint(20, 30), FPoint(620, 30), start, FPoint(0, 0));
    // At a distance of 600 the formula would give 1.2; the flight time is capped at 1.
    EXPECT_FLOAT_EQ(far.GetFlightTime(), 1.0f);
}

// The dot's alpha through its life at steps of dt; -1 where it is not drawn.
std::vector<std::pair<int, float>> AlphaTrack(Ho::Dot& dot, float dt, int steps)
{
    std::vector<std::pair<int, float>> track;
    for (int i = 0; i < steps; ++i) {
        dot.Update(dt);
        FindParticles::Pose pose;
        // The state is read after the update, so each pair belongs to the same moment. A drawn dot
        // has an alpha of 0 or more, which leaves -1 free as the mark.
        track.emplace_back(dot.GetState(), dot.GetPose(pose) ? pose.alpha : -1.0f);
    }
    return track;
}

TEST_F(Flights, InvisibleDotShowsOnlyWhileAppearingAndEarlyInItsFlight)
{
    Ho::Dot dot(false, FPoint(0, 0), FPoint(300, 300), FPoint(100, 100), FPoint(0, 0));
    dot.SetAppearTime(0.2f);
    // The three dots of this test share their points, so this time holds for each of them.
    const float flight = dot.GetFlightTime();
    bool appeared = false;
    // 400 steps of 0.005 make 2 seconds, enough for a wait under 0.5, the 0.2 of appearing and a
    // flight of at most 1.
    for (const auto& [state, alpha] : AlphaTrack(dot, 0.005f, 400)) {
        if (state == Ho::Dot::Waiting || state == Ho::Dot::Arrived) {
            EXPECT_LT(alpha, 0.0f);
        }
        if (state == Ho::Dot::Appearing)
            appeared = appeared || alpha > 0.5f;
    }
    EXPECT_TRUE(appeared);
    EXPECT_EQ(dot.GetState(), Ho::Dot::Arrived);

    // In flight: shown before a tenth of it, gone from then on.
    Ho::Dot flying(false, FPoint(0, 0), FPoint(300, 300), FPoint(100, 100), FPoint(0, 0));
    flying.SetAppearTime(0.0f);
    while (flying.GetState() != Ho::Dot::Flying)
        flying.Update(0.01f);
    FindParticles::Pose pose;
    // With at most one 0.01 step already spent in flight, this stays below the tenth at which the
    // dot vanishes.
    flying.Update(0.05f * flight);
    ASSERT_TRUE(flying.GetPose(pose));
    EXPECT_GT(pose.alpha, 0.2f);
    // The fractions rise, so the one dot can be carried on from each to the next.
    for (float at : {0.1f, 0.15f, 0.3f, 0.6f, 0.95f}) {
        while (flying.GetT() < at)
            flying.Update(0.001f * flight);
        // A dot that has faded in flight still reports a pose, with an alpha near 0, whereas a
        // waiting or arrived dot reports none.
        ASSERT_TRUE(flying.GetPose(pose));
        EXPECT_LE(pose.alpha, 0.01f) << at;
    }
    // A visible one keeps its full alpha.
    Ho::Dot seen(true, FPoint(0, 0), FPoint(300, 300), FPoint(100, 100), FPoint(0, 0));
    seen.SetAppearTime(0.0f);
    while (seen.GetState() != Ho::Dot::Flying)
        seen.Update(0.01f);
    // Halfway along, where the invisible dot is long gone.
    seen.Update(0.5f * flight);
    ASSERT_TRUE(seen.GetPose(pose));
    EXPECT_FLOAT_EQ(pose.alpha, 1.0f);
}

TEST_F(Flights, FlameOfFewTexelsShowsEverySparkAndTheInnerSidesLeaveFirst)
{
    std::vector<IPoint> texels;
    for (int i = 0; i < 75; ++i)
        texels.emplace_back(i * 4, i % 7);
    StdFlame2 few(texels, true, IPoint(100, 100), IPoint(400, 50), FPoint(0, 10));
    // One spark is made for each texel, in the order of the list; the index comparisons further
    // down depend on that.
    ASSERT_EQ(few.Sparks().size(), 75u);
    for (const StdSpark& spark : few.Sparks())
        EXPECT_TRUE(spark.IsVisible());

    std::vector<IPoint> many;
    for (int i = 0; i < 1500; ++i)
        many.emplace_back(i % 300, i / 300);
    // With 1500 texels only some of the sparks are shown. Which ones is up to chance, so the count
    // is checked against a range.
    StdFlame2 big(many, false, IPoint(0, 0), IPoint(400, 50), FPoint(0, 0));
    int shown = 0;
    for (const StdSpark& spark : big.Sparks())
        shown += spark.IsVisible();
    EXPECT_GT(shown, 40);
    EXPECT_LT(shown, 115);

    // The first picture's right side and the second's left side lie by the slot.
    const std::vector<IPoint> ends{{0, 0}, {500, 0}};
    StdFlame2 first(ends, true, IPoint(0, 0), IPoint(400, 50), FPoint(0, 0));
    StdFlame2 second(ends, false, IPoint(0, 0), IPoint(400, 50), FPoint(0, 0));
    // Spark 1 stands for the texel at x = 500 and spark 0 for the one at x = 0. In the first
    // picture the right one leaves more than a second earlier; in the second picture the order is
    // reversed.
    EXPECT_LT(first.Sparks()[1].GetAppearTime(), first.Sparks()[0].GetAppearTime() - 1.0f);
    EXPECT_LT(second.Sparks()[0].GetAppearTime(), second.Sparks()[1].GetAppearTime() - 1.0f);
    EXPECT_NEAR(second.Sparks()[0].GetAppearTime(), 0.7f, 0.3f);
}

TEST_F(Flights, SparksLandAtTheSlotAndTheFlameEnds)
{
    StdFlame2 flame({{0, 0}, {20, 5}, {40, 10}}, true, IPoint(100, 200), IPoint(400, 50), FPoint(0, 20));
    ASSERT_EQ(flame.Sparks().size(), 3u);
    bool landed = false;
    // The limit of 10 seconds turns a flame that doesn't end into a failed test instead of a hang.
    for (int i = 0; i < 1000 && !flame.IsDone(); ++i) {
        flame.Update(0.01f);
        for (const StdSpark& spark : flame.Sparks()) {
            FindParticles::Pose pose;
            // Sparks give a pose in each state they pass through, unlike dots, and this includes
            // the step on which the flame ends.
            ASSERT_TRUE(spark.GetPose(pose));
            ASSERT_TRUE(Finite(pose.position));
            if (spark.GetState() == StdSpark::Landing) {
                landed = true;
                EXPECT_LE(pose.position.GetDistanceTo(FPoint(400, 50)), 9.0f);
            }
        }
    }
    EXPECT_TRUE(landed);
    EXPECT_TRUE(flame.IsDone());

    // A flame without texels has nothing to wait for, so it is done at once and an update must not
    // revive it.
    StdFlame2 empty({}, true, IPoint(0, 0), IPoint(400, 50), FPoint(0, 0));
    EXPECT_TRUE(empty.IsDone());
    empty.Update(0.1f);
    EXPECT_TRUE(empty.IsDone());
}

TEST_F(Flights, IndicatorMarkWaitsThenFadesInAndItsEffectStartsLater)
{
    StdIndicator mark(IPoint(300, 200));
    float scale = 0, alpha = 0;
    EXPECT_FALSE(mark.GetMarkPose(scale, alpha));
    ASSERT_NE(mark.GetEffect().GetEffect(), nullptr);
    // The effect sits at an offset of (-1, 2) from the mark's point.
    EXPECT_EQ(mark.GetEffect().GetEffect()->position, FPoint(299, 202));
    mark.Update(0.7f);
    // The effect has its own delay, which ends between 0.7 and 0.9 seconds, well before the mark
    // appears.
    EXPECT_EQ(mark.GetEffect().GetEffect()->time, 0.0f);
    mark.Update(0.2f);
    EXPECT_GT(mark.GetEffect().GetEffect()->time, 0.0f);
    // The updates add up to 3.45 seconds, so the mark's wait ended at 3.2.
    mark.Update(2.55f);  // mark timer 0.25: halfway through its fade
    ASSERT_TRUE(mark.GetMarkPose(scale, alpha));
    EXPECT_FLOAT_EQ(scale, 1.0f);
    EXPECT_NEAR(alpha, 0.5f, 0.01f);
    mark.Update(1.0f);
    ASSERT_TRUE(mark.GetMarkPose(scale, alpha));
    EXPECT_EQ(alpha, 1.0f);
    mark.Draw();
    const uint32_t centre = Pixel(300, 200 + 16 - 4);
    EXPECT_NE(centre, 0xFF000000u);
}

// --- on screen ---------------------------------------------------------------------------

int Channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFFu); }

TEST_F(Flights, ParticleDrawsHalfAlphaThenAdditivelyAndResetsTheBlendMode)
{
    std::shared_ptr<Render::Texture> white;
    {
        // The lock covers both making and uploading the texture, and the block releases it before
        // any drawing.
        std::lock_guard<std::recursive_mutex> lock(Render::DecodeBufferLock());
        white = Render::Texture::TextureOfSize(16, 16, 255);
        white->Upload();
    }
    FillRect(0, 0, 800, 600, 0xFF282828u);  // grey 40
    FindParticles::Pose pose;
    pose.position = FPoint(200, 200);
    pose.alpha = 0.5f;
    pose.scale = 2.0f;
    FindParticles::DrawTwoPass(white.get(), pose, Color(0, 128, 192));
    // Had the additive mode of the second pass been left on, whatever is drawn next would be
    // brightened too.
    EXPECT_EQ(Render::device->GetBlendMode(), 0);
    // Normal at alpha 0.25: 40 x 0.75 + c x 0.25; then c x 0.5 added.
    const uint32_t p = Pixel(200, 200);
    // Red gets nothing from the colour: 40 x 0.75 = 30. Green is 30 + 128 x 0.25 + 128 x 0.5 = 126
    // and blue 30 + 192 x 0.25 + 192 x 0.5 = 174.
    EXPECT_NEAR(Channel(p, 16), 30, 2);
    EXPECT_NEAR(Channel(p, 8), 30 + 32 + 64, 3);
    EXPECT_NEAR(Channel(p, 0), 30 + 48 + 96, 3);
    // 16 pixels scaled by 2, centred: 32 across.
    EXPECT_NE(Pixel(200 - 15, 200), 0xFF282828u);
    // Centred on 200, the square covers x from 184 to 215, so 183 and 217 are background.
    EXPECT_EQ(Pixel(200 - 17, 200), 0xFF282828u);
    EXPECT_EQ(Pixel(200 + 17, 200), 0xFF282828u);
}

TEST_F(Flights, SampleDotIsDrawnWhereItsPoseSays)
{
    FillRect(0, 0, 800, 600, 0xFF282828u);
    Ho::Dot dot(true, FPoint(0, 0), FPoint(600, 500), FPoint(300, 200), FPoint(0, 0));
    dot.SetAppearTime(0.5f);
    // The wait is random, so the dot is stepped until it begins to appear.
    while (dot.GetState() != Ho::Dot::Appearing)
        dot.Update(0.01f);
    // Brings the dot close to the end of its half second of appearing, when it shows clearly but
    // hasn't set off.
    dot.Update(0.49f);
    FindParticles::Pose pose;
    ASSERT_TRUE(dot.GetPose(pose));
    dot.Draw();
    const uint32_t at = Pixel(static_cast<int>(pose.position.x), static_cast<int>(pose.position.y));
    EXPECT_NE(at, 0xFF282828u);
    EXPECT_EQ(Pixel(static_cast<int>(pose.position.x) + 20, static_cast<int>(pose.position.y)), 0xFF282828u);
    EXPECT_EQ(Render::device->GetBlendMode(), 0);
}

}  // namespace
