// The intro's stairs scene: the darkness with the lamp's and the torch's
// lights, the flame's phases along the stairs path (on the widget's own copy),
// "Finished", "Initialize" once, rewinding and playing, timed effects and
// queued animations, and the developer keys' limits.

#include "intro_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "game/frontend/IntroStairsWidget.h"
#include "particles/EffectLibrary.h"
#include "particles/MixedEffect.h"
#include "particles/ParticleEffect.h"
#include "render/RenderDeviceImpl.h"

namespace {

using ::testing::Contains;
using ::testing::Each;

constexpr uint32_t kGrey = 0xFF808080u;

// Builds the scene from small files in the working directory. A test writes the files it needs,
// then calls MakeStairs, which loads them; a file left out is a case of its own, such as no stairs
// path or no wizard.
class Stairs : public introtest::IntroTest {
protected:
    void SetUp() override
    {
        IntroTest::SetUp();
        // The library is one shared instance that outlives a test, so effects left by an earlier
        // one are dropped before loading.
        EffectLibrary::Instance().Clear();
        std::ofstream("effects.xml", std::ios::binary)
            << "<Effects version=\"2\">" << Effect("Spark", true) << Effect("Burst", false) << "</Effects>";
        ASSERT_TRUE(EffectLibrary::Instance().Load("effects.xml", "Common"));
        // An output stream does not create directories; without this one the files from Write
        // would silently not exist.
        std::filesystem::create_directories("Introduction/Scene 2");
        std::filesystem::create_directories("Meshes");
    }
    void TearDown() override
    {
        EffectLibrary::Instance().Clear();
        IntroTest::TearDown();
    }

    // Describes an effect with one system of four particles that live 0.3 s. The endless kind
    // burns until it is put out or hidden, the other ends by itself, which the timed effects' test
    // relies on.
    static std::string Effect(const std::string& name, bool endless)
    {
        std::string e = "<Effect name=\"" + name +
                        "\"><ParticleSystem name=\"p\" texture=\"dot.png\" numOfParticles=\"4\" lifeInitial=\"0.3\""
                        " lifeVariation=\"0\" emitterType=\"point\"";
        e += endless ? " startTime=\"0\"" : " startTime=\"0.05\" needStartDeadCounter=\"true\" deadCountTime=\"0.05\"";
        return e + "><Param name=\"alpha\"><Key time=\"0\" valueLower=\"255\" valueUpper=\"255\"/></Param>"
                   "</ParticleSystem></Effect>";
    }

    static void Write(const std::string& name, const std::string& text)
    {
        std::ofstream("Introduction/Scene 2/" + name, std::ios::binary) << text;
    }

    // A stairs path of ten seconds.
    static void WriteStairsPath()
    {
        // At speed 1 an update of 0.5 s, the default in Run, adds 0.05 to the progress. Three
        // updates give 0.15, and ten reach the middle.
        Write("SplinesIntroStairs.xml",
              "<anim length='10'><key><scale x='1' y='1' z='1'/><angles x='0' y='0' z='0'/><offset x='0' y='0' z='0'/>"
              "</key><key><offset x='0' y='5' z='0'/></key></anim>");
    }

    static void WriteTorch(const std::string& attributes, const std::string& keys = "<key x='600' y='300'/>")
    {
        Write("TorchSpline.xml", "<torch " + attributes + ">" + keys + "</torch>");
    }

    static void WriteWalk(int lampX, int lampY)
    {
        Write("SplinesWizardWalk.xml", "<walk><center x='10' y='20'/><splines length='10'><key/></splines>"
                                       "<lamp_pos x='" + std::to_string(lampX) + "' y='" + std::to_string(lampY) +
                                           "'/></walk>");
    }

    // Sends "Initialize" at once, so the scene's files must be written before this call. "Play" is
    // left to the tests, because the stairs path stands still until then.
    std::unique_ptr<IntroStairsWidget> MakeStairs(const std::string& children = "",
                                                  const std::string& speed = "stairsSpeed='1'")
    {
        auto stairs = Make<IntroStairsWidget>("<IntroStairsWidget name='s' " + speed + ">" + children +
                                              "</IntroStairsWidget>");
        stairs->AcceptMessage(Message("Initialize"));
        return stairs;
    }

    static void Run(IntroStairsWidget& stairs, int updates, float dt = 0.5f)
    {
        for (int i = 0; i < updates; ++i)
            stairs.Update(dt);
    }
};

// First in the file: the stages' textures are bound in this window first.
TEST_F(Stairs, TheDarknessOpensAroundTheLampAndTheLitTorch)
{
    // Clear inside a radius of 6 around the centre, opaque elsewhere.
    AddPicture("JUSTAHOLE2", 64, 64, [](int x, int y) {
        // Measured from the texel's middle, so the clear circle sits exactly around the picture's
        // centre.
        const double dx = x + 0.5 - 32, dy = y + 0.5 - 32;
        return std::sqrt(dx * dx + dy * dy) < 6 ? 0x00FFFFFFu : 0xFFFFFFFFu;
    });
    AddPicture("BLACK1X1", 1, 1, [](int, int) { return 0xFF000000u; });
    WriteWalk(200, 300);
    // No stairs path: progress 1, past start2, so the torch's progress is 0.5.
    WriteTorch("speed='1' start1='0' start2='0.5'");
    auto stairs = MakeStairs();
    // The grey is painted anew for each frame, because Draw only darkens what is already there;
    // without it the second frame would show the first one's black where the torch now gives
    // light.
    auto frame = [&] {
        Render::device->EnableTexturing(false);
        FillRect(0, 0, 800, 600, kGrey);
        Render::device->EnableTexturing(true);
        stairs->Draw();
    };
    frame();  // the torch's progress is still 0: only the lamp's light
    for (int i = 0; i < 4; ++i) {
        // All four corners share one coordinate in the third set, so the torch's picture is not
        // spread over the window and opens no circle.
        EXPECT_EQ(stairs->GetMaskQuad()[i].u3, 0.0f);
        EXPECT_EQ(stairs->GetMaskQuad()[i].v3, 0.0f);
    }
    // The hole picture spans 5/3 of the window: its clear circle is about 250 x 188 pixels across.
    ExpectColor(Pixel(200, 300), 128, 128, 128, 4);
    ExpectColor(Pixel(300, 300), 128, 128, 128, 4);
    // The lamp's circle reaches about 125 pixels sideways and 94 down, so 150 and 120 are outside.
    // (600, 300) is the torch's own place, still dark in this frame.
    for (const IPoint& p : {IPoint(350, 300), IPoint(200, 420), IPoint(600, 300), IPoint(700, 550)}) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        ExpectColor(Pixel(p.x, p.y), 0, 0, 0, 4);
    }

    stairs->Update(0.1f);
    // The torch's progress is its speed times the way past its start: 1 * (1 - 0.5) = 0.5.
    ASSERT_FLOAT_EQ(stairs->GetTorchProgress(), 0.5f);
    frame();
    // The torch's picture spans 1.25 windows: its circle is about 188 x 141 pixels across.
    for (const IPoint& p : {IPoint(200, 300), IPoint(600, 300), IPoint(630, 300)}) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        ExpectColor(Pixel(p.x, p.y), 128, 128, 128, 4);
    }
    // The first point is 200 pixels from both lights, so they open two separate circles. The
    // others lie 120 pixels right of the torch and 90 below it, past its reach of about 94 and 70.
    for (const IPoint& p : {IPoint(400, 300), IPoint(720, 300), IPoint(600, 390)}) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        ExpectColor(Pixel(p.x, p.y), 0, 0, 0, 4);
    }
}

TEST_F(Stairs, TheFlameLightsGoesOutLightsAgainAndTheLibrarysPrototypeStaysAsItWas)
{
    WriteStairsPath();
    // The marks are parts of the stairs' progress. The flame burns from 0.2 to 0.4 and from 0.6 to
    // 0.8, while the torch sets out at 0.1 and again at 0.6.
    WriteTorch("speed='2' start1='0.1' start2='0.6' light1='0.2' putout1='0.4' light2='0.6' putout2='0.8' "
               "flame_effect='Spark'",
               "<key x='100' y='100'/><key x='300' y='100'/><scale_key scale='1'/><scale_key scale='3'/>");
    auto stairs = MakeStairs();
    stairs->AcceptMessage(Message("Play"));
    ParticleEffect* flame = stairs->GetFlame();
    ASSERT_NE(flame, nullptr);
    // The widget must hold its own copy: pausing, moving and ending the library's effect would
    // alter what later users of "Spark" get.
    ASSERT_NE(flame, EffectLibrary::Instance().Find("Spark"));

    Run(*stairs, 3);  // p 0.15: the torch moves, its flame waits unlit
    EXPECT_NEAR(stairs->GetProgress(), 0.15f, 1e-5f);
    // Twice the way past the first start: 2 * (0.15 - 0.1) = 0.1.
    EXPECT_NEAR(stairs->GetTorchProgress(), 0.1f, 1e-5f);
    EXPECT_TRUE(flame->paused);
    EXPECT_FLOAT_EQ(flame->time, 0.0f);

    Run(*stairs, 2);  // 0.25: lit
    EXPECT_FALSE(flame->paused);
    EXPECT_FALSE(flame->finished);
    // Only the update that ends at 0.25 burns the flame; the one that ends on the mark 0.2 adds no
    // time yet.
    EXPECT_FLOAT_EQ(flame->time, 0.5f);
    EXPECT_FLOAT_EQ(flame->position.x, stairs->GetTorchPosition().x);
    EXPECT_GT(stairs->GetFlameScale(), 1.0f);

    Run(*stairs, 4);  // 0.45: put out, its particles die ten times faster
    float before = flame->time;
    // This update ends at 0.5, still before the second lighting at 0.6, so it runs wholly at the
    // fast pace: 0.5 s counts as 5.
    Run(*stairs, 1);
    EXPECT_FLOAT_EQ(flame->time - before, 5.0f);
    EXPECT_TRUE(flame->finished);

    Run(*stairs, 3);  // 0.65: burning again, at the normal pace
    EXPECT_FALSE(flame->finished);
    before = flame->time;
    // From 0.65 to 0.7, inside the second burning phase.
    Run(*stairs, 1);
    EXPECT_FLOAT_EQ(flame->time - before, 0.5f);

    Run(*stairs, 4);  // 0.9: out for good
    EXPECT_TRUE(flame->finished);

    // After the whole run the prototype shows none of the states the copy went through.
    const ParticleEffect* prototype = EffectLibrary::Instance().Find("Spark");
    EXPECT_FALSE(prototype->paused);
    EXPECT_FALSE(prototype->finished);
    EXPECT_FLOAT_EQ(prototype->position.x, 0.0f);
}

TEST_F(Stairs, FinishedGoesOutPastHalfTheStairsInEveryUpdate)
{
    WriteStairsPath();
    auto stairs = MakeStairs();
    stairs->AcceptMessage(Message("Play"));
    Run(*stairs, 10);  // p 0.5
    // The matcher lets other messages pass and also holds for an empty queue. Exactly half is not
    // enough; the next update, at 0.55, sends the message.
    EXPECT_THAT(TakeQueued(), Each(::testing::Ne("Finished")));
    Run(*stairs, 1);
    EXPECT_THAT(TakeQueued(), Contains("Finished"));
    Run(*stairs, 1);
    EXPECT_THAT(TakeQueued(), Contains("Finished"));
}

TEST_F(Stairs, WithoutAStairsPathOrASpeedTheSceneStillFinishes)
{
    // The empty attribute leaves the speed out, which then reads as 1, and no file of the scene
    // has been written.
    auto stairs = MakeStairs("", "");
    EXPECT_FLOAT_EQ(stairs->GetStairsSpeed(), 1.0f);
    EXPECT_EQ(stairs->GetWizard(), nullptr);
    stairs->AcceptMessage(Message("Play"));
    stairs->Update(0.1f);
    // Without a path the stairs count as already climbed, so the first update is past the half and
    // the scene cannot hang.
    EXPECT_FLOAT_EQ(stairs->GetProgress(), 1.0f);
    EXPECT_THAT(TakeQueued(), Contains("Finished"));
    stairs->Draw();
}

TEST_F(Stairs, RewindStopsTheStairsAtTheStartAndPlayRunsThemAgain)
{
    WriteStairsPath();
    auto stairs = MakeStairs();
    stairs->AcceptMessage(Message("Play"));
    Run(*stairs, 4);
    EXPECT_FLOAT_EQ(stairs->GetStairsPath().GetTime(), 2.0f);
    stairs->AcceptMessage(Message("RewindStairsSplines"));
    // The path stays at its start through these updates: after a rewind, time passes without
    // moving it until "Play".
    Run(*stairs, 4);
    EXPECT_FLOAT_EQ(stairs->GetProgress(), 0.0f);
    EXPECT_NE(stairs->GetStairsPath().GetState(), MeshAnimation::Running);
    stairs->AcceptMessage(Message("Play"));
    Run(*stairs, 2);
    // Two updates of 0.5 s counted from the start; had the path gone on from where it was, this
    // would be 3.
    EXPECT_FLOAT_EQ(stairs->GetStairsPath().GetTime(), 1.0f);
    // The walk starts over too, although the first run had already taken its clock further.
    EXPECT_FLOAT_EQ(stairs->GetWalk().GetElapsed(), 1.0f);
}

TEST_F(Stairs, TimedEffectsRunBetweenShowAndHideAndAreNotRestarted)
{
    WriteStairsPath();
    // The burst's "hide" at 50 lies far beyond the test, so it can only go by ending itself; the
    // endless spark needs its "hide" at 1.
    auto stairs = MakeStairs("<Effects><effect show='0.2' hide='50' toalpha='1' name='Burst' x='5' y='6'/>"
                             "<effect show='0' hide='1' toalpha='0.5' name='Spark'/>"
                             "<effect show='0' toalpha='1' name='Spark'/></Effects>"
                             "<Animations><animation wait='0' name='NoSuchAnimation'/><animation name='x'/>"
                             "</Animations>");
    ASSERT_EQ(stairs->GetTimedEffects().size(), 2u);  // the one without "hide" is skipped
    // Neither animation is kept: one has an unknown name, the other has no "wait".
    EXPECT_TRUE(stairs->GetQueuedAnimations().empty());
    // No "Play" was sent, so the effects' clock runs from "Initialize" on. It is now 0.1, between
    // the spark's start at 0 and the burst's at 0.2.
    stairs->Update(0.1f);
    EXPECT_FALSE(stairs->GetTimedEffects().front().effect);  // not yet shown
    EXPECT_TRUE(stairs->GetTimedEffects().back().effect);
    stairs->Update(0.2f);
    ASSERT_TRUE(stairs->GetTimedEffects().front().effect);
    stairs->Draw();
    // The bound of 20 updates, 2 s, makes an effect that never leaves fail the test instead of
    // looping forever.
    for (int i = 0; i < 20 && !stairs->GetTimedEffects().empty(); ++i)
        stairs->Update(0.1f);
    // The spark went at "hide", the burst as soon as it had ended.
    EXPECT_TRUE(stairs->GetTimedEffects().empty());
    // Five more seconds still lie between the burst's "show" and "hide", where an effect that had
    // merely ended could be started again.
    Run(*stairs, 10);
    EXPECT_TRUE(stairs->GetTimedEffects().empty());

    // "Initialize" again loads nothing; after "ReleaseResources" it does.
    stairs->AcceptMessage(Message("Initialize"));
    EXPECT_TRUE(stairs->GetTimedEffects().empty());
    stairs->AcceptMessage(Message("ReleaseResources"));
    EXPECT_FALSE(stairs->IsInitialised());
    stairs->AcceptMessage(Message("Initialize"));
    EXPECT_EQ(stairs->GetTimedEffects().size(), 2u);
}

TEST_F(Stairs, DeveloperKeysKeepCountsAndDivisorsAboveZero)
{
    auto stairs = MakeStairs();
    // The key travels as its character code in decimal text, so 'd' is sent as "100".
    auto press = [&](char key, int times) {
        for (int i = 0; i < times; ++i)
            stairs->AcceptMessage(Message("KeyPress", std::to_string(int(key))));
    };
    press('d', 20);
    EXPECT_EQ(stairs->GetSteps(), 15);  // not in developer mode
    DevMode();
    // The count starts at 15, so twenty presses would take it below zero without the limit at 1.
    press('d', 20);
    EXPECT_EQ(stairs->GetSteps(), 1);
    EXPECT_EQ(stairs->GetBobCurve().keys().size(), 5u);
    press('f', 100);
    EXPECT_EQ(stairs->GetGlareSteps(), 1);
    press('a', 50);
    EXPECT_FLOAT_EQ(stairs->GetBobHeight(), 1.0f);
    press('s', 200);
    EXPECT_FLOAT_EQ(stairs->GetBobSpeed(), 1.0f);
    press('g', 30);
    EXPECT_FLOAT_EQ(stairs->GetGlareMax(), 0.0f);
    // This one pushes against an upper limit, the others above against a lower one.
    press('=', 60);
    EXPECT_FLOAT_EQ(stairs->GetStairsSpeed(), 5.0f);
    press('z', 1);
    press('`', 1);
    press('x', 1);
    // The update and the drawing run with counts and speeds at their limits, where a divisor of 0
    // would show as an offset that is not finite.
    stairs->Update(0.1f);
    EXPECT_TRUE(std::isfinite(stairs->GetStairs().GetOffset().y));
    stairs->Draw();
    press('p', 1);
    EXPECT_TRUE(stairs->IsPaused());
}

}  // namespace

namespace {

TEST_F(Stairs, TheWizardRestartsOnPlayAndTheArrowsStepHisStages)
{
    // Three empty stages are enough to have a first, a middle and a last one.
    Write("WizardMixedEffect.xml", "<Show><Layers/><Stages><S/><S/><S/></Stages></Show>");
    auto stairs = MakeStairs();
    ASSERT_NE(stairs->GetWizard(), nullptr);
    DevMode();
    stairs->AcceptMessage(Message("KeyPress", "-37"));  // already at the first
    EXPECT_EQ(stairs->GetWizard()->GetCurrentStage(), 0);
    stairs->AcceptMessage(Message("KeyPress", "-39"));
    stairs->AcceptMessage(Message("KeyPress", "-39"));
    EXPECT_EQ(stairs->GetWizard()->GetCurrentStage(), 2);
    // Stepping back to the middle also makes the restart below visible, as "Play" has to bring the
    // stage from 1 to 0.
    stairs->AcceptMessage(Message("KeyPress", "-37"));
    EXPECT_EQ(stairs->GetWizard()->GetCurrentStage(), 1);
    stairs->AcceptMessage(Message("Play"));
    EXPECT_EQ(stairs->GetWizard()->GetCurrentStage(), 0);
    // Releasing drops the wizard, so the key, the update and the drawing that follow must all cope
    // with a null one.
    stairs->AcceptMessage(Message("ReleaseResources"));
    EXPECT_EQ(stairs->GetWizard(), nullptr);
    stairs->AcceptMessage(Message("KeyPress", "-39"));  // no wizard: nothing
    stairs->Update(0.1f);
    stairs->Draw();
}

}  // namespace
