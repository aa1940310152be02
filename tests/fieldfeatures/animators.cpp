// The animators' runs, delays, loops and curves, the effect slot, and the
// one-character prefix.

#include <gtest/gtest.h>

#include "features_support.h"
#include "game/field/features/Animators.h"
#include "game/field/features/EffectInstance.h"

namespace {

using featuretest::FeatureTest;

// Pins down how the animators turn elapsed seconds into a value, and how an effect slot plays a
// named effect. An animator is started between two values, waits out its delay, then moves one
// unit a second until it finishes or loops; the cosine and hill kinds shape that same run into a
// curve. The effect tests load a small library first, since a slot is filled by name with a copy
// from it and empties when that copy ends.
TEST(Animators, ADelayIsWaitedOutAndItsOvershootRuns)
{
    LinearAnimator a(1);
    a.delay = 0.3f;
    a.Start(2, 5);
    EXPECT_EQ(a.state, CustomAnimator::kWaiting);
    a.Update(0.5f);
    EXPECT_EQ(a.state, CustomAnimator::kRunning);
    // 0.5 seconds less the delay of 0.3 leave 0.2 to run: 2 + 0.2 = 2.2.
    EXPECT_NEAR(a.current, 2.2f, 1e-5f);
    EXPECT_FLOAT_EQ(a.delayElapsed, 0.3f);
}

TEST(Animators, AForwardRunPastItsEndHoldsTheEnd)
{
    LinearAnimator a(1);
    a.Start(0, 1);
    a.Update(1.7f);
    EXPECT_FLOAT_EQ(a.current, 1);
    EXPECT_EQ(a.state, CustomAnimator::kFinished);
    a.Update(1);
    EXPECT_FLOAT_EQ(a.current, 1);
    EXPECT_EQ(a.state, CustomAnimator::kFinished);
}

TEST(Animators, ABackwardRunCountsDownToItsEnd)
{
    // Only the sign of the length matters here, as it turns the run backward. It is no speed: 1.5
    // seconds take 3 down to 1.5, not to 0.
    LinearAnimator a(-2);
    EXPECT_TRUE(a.reverse);
    a.Start(3, 1);
    EXPECT_TRUE(a.reverse);
    a.Update(1.5f);
    EXPECT_FLOAT_EQ(a.current, 1.5f);
    a.Update(1);
    // Another second would reach 0.5, so the value is held at the end, 1.
    EXPECT_FLOAT_EQ(a.current, 1);
    EXPECT_EQ(a.state, CustomAnimator::kFinished);
}

TEST(Animators, ALoopCarriesItsOvershootAndWaitsTheDelayAgain)
{
    for (float delay : {0.0f, 0.2f}) {
        LinearAnimator a(1);
        a.loop = true;
        a.delay = delay;
        a.Start(0, 1);
        // Start leaves an animator with a delay waiting; forcing the state puts both cases in the
        // middle of a run.
        a.state = CustomAnimator::kRunning;
        a.current = 0.5f;
        a.Update(1.25f);
        // 0.5 + 1.25 = 1.75 lies 0.75 past the end, and that is carried to the start. The new
        // delay takes nothing from it: the animator waits with 0.75 already in place.
        EXPECT_NEAR(a.current, 0.75f, 1e-5f) << delay;
        EXPECT_EQ(a.state, delay == 0 ? CustomAnimator::kRunning : CustomAnimator::kWaiting) << delay;
        EXPECT_FLOAT_EQ(a.delayElapsed, 0);
    }
}

TEST(Animators, OnlyWaitingAndRunningAnimatorsMove)
{
    LinearAnimator a(1);
    a.Reset(0, 1);
    EXPECT_EQ(a.state, CustomAnimator::kIdle);
    a.Update(0.5f);
    EXPECT_FLOAT_EQ(a.current, 0);
    // This value is neither waiting nor running, so Update must leave it alone as it does the idle
    // state.
    a.state = 1;  // an owner's own mark
    a.Update(0.5f);
    EXPECT_FLOAT_EQ(a.current, 0);
}

TEST(Animators, ThePulseAndTheHillAlongTheirRun)
{
    struct Case {
        float at, cosine, hill;
    } cases[] = {{0, 0, 0}, {1, 1, 0.5f}, {2, 0, 1}, {0.5f, 0.5f, 0.1464466f}};
    // New animators for each case, so c.at is the whole time elapsed. The pulse follows (1 -
    // cos(pi x at)) / 2, up and back down; the hill follows (1 - cos(pi x at / 2)) / 2 and only
    // climbs. At 0.5 they give 0.5 and (1 - 0.7071) / 2 = 0.1464.
    for (const Case& c : cases) {
        CosinusAnimator cosine(2);
        HillAnimator hill(2);
        cosine.Start(0, 2);
        hill.Start(0, 2);
        cosine.Update(c.at);
        hill.Update(c.at);
        EXPECT_NEAR(cosine.GetValue(), c.cosine, 1e-5f) << c.at;
        EXPECT_NEAR(hill.GetValue(), c.hill, 1e-5f) << c.at;
        EXPECT_NEAR(hill.GetProgress(), c.at / 2, 1e-5f) << c.at;
    }
}

TEST(Animators, ARunWithoutLengthReadsZero)
{
    CosinusAnimator cosine(0);
    HillAnimator hill(0);
    // Read before Start as well as after it: in both cases the run has no length to divide by.
    EXPECT_EQ(cosine.GetValue(), 0);
    EXPECT_EQ(hill.GetValue(), 0);
    cosine.Start(3, 3);
    hill.Start(3, 3);
    cosine.Update(0.5f);
    hill.Update(0.5f);
    EXPECT_EQ(cosine.GetValue(), 0);
    EXPECT_EQ(hill.GetValue(), 0);
    EXPECT_EQ(hill.GetProgress(), 0);
}

TEST(PrependChar, PutsTheCharacterFirst)
{
    EXPECT_EQ(PrependChar("StartTextSpot", '#'), "#StartTextSpot");
    EXPECT_EQ(PrependChar("", '#'), "#");
}

class EffectSlot : public FeatureTest {
protected:
    void SetUp() override
    {
        FeatureTest::SetUp();
        featuretest::WriteEffectFile("slot.xml", {featuretest::EffectXml("Burst", false, 0.2f),
                                                  featuretest::EffectXml("Spark", true)});
        // A failure here keeps the test body from running, where each slot would just stay empty.
        ASSERT_TRUE(EffectLibrary::Instance().Load("slot.xml", "Common"));
    }
};

TEST_F(EffectSlot, AFinishedEffectEmptiesTheSlot)
{
    EffectInstance slot;
    // Set before SetEffect, which places the new effect at the slot's position.
    slot.position = FPoint(7, 9);
    EffectHolder::SetEffect("Burst", slot);
    ASSERT_TRUE(slot.IsPlaying());
    EXPECT_EQ(slot.name, "Burst");
    EXPECT_EQ(slot.effect->position, FPoint(7, 9));
    // A copy: the library's prototype stays as it was.
    EXPECT_NE(slot.effect.get(), EffectLibrary::Instance().Find("Burst"));
    for (int i = 0; i < 200 && slot.IsPlaying(); ++i)
        slot.Update(0.05f);
    EXPECT_FALSE(slot.IsPlaying());
    EXPECT_FALSE(EffectLibrary::Instance().Find("Burst")->finished);
}

TEST_F(EffectSlot, TheScaleSpeedsTheEffectUp)
{
    EffectInstance fast, plain;
    fast.scale = 4;
    EffectHolder::SetEffect("Spark", fast);
    EffectHolder::SetEffect("Spark", plain);
    fast.Update(0.25f);
    plain.Update(0.25f);
    // 0.25 seconds x 4 = 1. Both slots play the same name, so differing times also show that they
    // share no effect.
    EXPECT_NEAR(fast.effect->time, 1.0f, 1e-4f);
    EXPECT_NEAR(plain.effect->time, 0.25f, 1e-4f);
    fast.Stop();
    EXPECT_FALSE(fast.IsPlaying());
}

TEST_F(EffectSlot, AMissingNameLeavesTheSlotEmptyWithOneLine)
{
    EffectInstance slot;
    EffectHolder::SetEffect("Spark", slot);
    ASSERT_TRUE(slot.IsPlaying());
    EffectHolder::SetEffect("Nowhere", slot);
    // A failed lookup also drops the effect that was playing, while the slot keeps the name asked
    // for.
    EXPECT_FALSE(slot.IsPlaying());
    EXPECT_EQ(slot.name, "Nowhere");
    EXPECT_EQ(LogCount("Effect \"Nowhere\" not found!"), 1);
}

}  // namespace
