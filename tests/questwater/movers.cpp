// The Water quest's moving objects: spline effect tracks and the emitters
// they steer, the looping spline item, the cart's swing and bounce, and the
// rock fall's stones breaking into pieces, drawn headless.

#include <gtest/gtest.h>

#include <cmath>

#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/water/WaterMovers.h"
#include "particles/ParticleSystemVer1.h"
#include "particles/ParticleSystemVer2.h"
#include "particles/ParticleSystemVer3.h"
#include "water_fixture.h"

namespace {

using Quest::QuestSplineEffect;
using Quest::QuestSplineItem;
using Quest::QuestZaval;
using Quest::SplineEffectTrack;
using Quest::Telega;
using Quest::ZavalStone;

// Takes bits 8 to 15, so 0xFF00FF00 gives 255. Used where filtering may blend a pixel and a
// whole-colour comparison would be too strict.
int Green(uint32_t argb) { return static_cast<int>((argb >> 8) & 0xFF); }

class MoversTest : public watertest::WaterTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first and the effects are loaded before any test body builds its
        // objects.
        WaterTest::SetUp();
        LoadWaterEffects();
    }
};

TEST_F(MoversTest, ASplineTrackWaitsForItsStartThenSteersItsEffect)
{
    // The file is written before the scene is built, since the object already has its track right
    // after Build. Key times are fractions of the track's 2 s, counted from its start at 1 s.
    WriteFile("QuestLevels/WaterQuest_Settings.xml",
              "<WaterQuest><SplineEffects><effect id='q73Track' start='1' time='2'>"
              "<Key time='0' x='100' y='100' angle='0.5' emitterSizeX='10'/>"
              "<Key time='1' x='300' y='200' angle='1.5' emitterSizeX='50'/>"
              "</effect></SplineEffects></WaterQuest>");
    Build(Picture("fx", "q66small", 0, 0, "", "class='QuestSplineEffect'"));
    auto& object = Get<QuestSplineEffect>("fx");
    ASSERT_EQ(object.Tracks().size(), 1u);
    const SplineEffectTrack& track = object.Tracks()[0];
    ASSERT_NE(track.effect, nullptr);
    // The effect's first position is kept to show that a waiting track leaves it alone, even
    // though the first key lies elsewhere.
    const FPoint prototype = track.effect->position;
    object.AcceptMessage("show");
    Run(object, 0.99f);
    EXPECT_EQ(track.state, SplineEffectTrack::kWaiting);
    EXPECT_EQ(track.effect->position, prototype);
    Run(object, 1.02f);  // 1 s flown of 2
    EXPECT_EQ(track.state, SplineEffectTrack::kRunning);
    // The clock stands at 2.01 s, so about 1.01 s of 2 are flown, a share of 0.505. That gives x
    // 201, y 150.5, angle 1.005 and size 30.2, all inside the tolerances.
    EXPECT_NEAR(track.effect->position.x, 200.0f, 2.0f);
    EXPECT_NEAR(track.effect->position.y, 150.0f, 1.0f);
    const auto* emitter = dynamic_cast<const ParticleSystemVer2*>(track.effect->Emitters().at(0).get());
    ASSERT_NE(emitter, nullptr);
    EXPECT_NEAR(emitter->GetOrientation(), 1.0f, 0.02f);
    EXPECT_NEAR(emitter->GetShapeSize(), 30.0f, 0.5f);
    // The total is now 3.06 s, past the start of 1 plus the time of 2; the effect stays on its
    // last key.
    Run(object, 1.05f);
    EXPECT_EQ(track.state, SplineEffectTrack::kDone);
    EXPECT_NEAR(track.effect->position.x, 300.0f, 0.01f);
    // The object is checked only after one more update, a step in which its single track is
    // already done.
    object.Update(0.01f);
    EXPECT_EQ(object.GetState(), QuestSplineEffect::kFinished);
}

TEST_F(MoversTest, EmittersOfEveryVersionAreSteeredThroughTheirInterface)
{
    ParticleEffect effect;
    // Emitters are added in the order of their versions, so index 0 holds version 1 and index 2
    // version 3.
    for (std::uint8_t version : {1, 2, 3})
        effect.AddEmitter(EffectLibrary::CreateEmitter(version, "Common"));
    Quest::SteerEmitters(effect, 0.75f, 42.0f);
    const auto& emitters = effect.Emitters();
    const auto* v1 = dynamic_cast<const ParticleSystemVer1*>(emitters[0].get());
    const auto* v2 = dynamic_cast<const ParticleSystemVer2*>(emitters[1].get());
    const auto* v3 = dynamic_cast<const ParticleSystemVer3*>(emitters[2].get());
    // A cast to the wrong version gives null, so the test stops here before any of the three is
    // read.
    ASSERT_TRUE(v1 && v2 && v3);
    EXPECT_EQ(v1->GetOrientation(), 0.75f);
    EXPECT_EQ(v1->GetShapeSize(), 42.0f);
    EXPECT_EQ(v2->GetOrientation(), 0.75f);
    EXPECT_EQ(v2->GetShapeSize(), 42.0f);
    // The values are passed on without arithmetic, and both are exact in a float, so exact
    // equality holds.
    EXPECT_EQ(v3->emitterOrientation, 0.75f);
    EXPECT_EQ(v3->shapeSize1, 42.0f);
}

TEST_F(MoversTest, ASplineItemRunsItsPathInTwoThirdsOfItsTimeHoldsAndLoops)
{
    // "other" stands first in the file, so an item that took the first spline and ignored its
    // splineName would end in the wrong place.
    WriteFile("QuestLevels/WaterQuest_Settings.xml",
              "<WaterQuest><Splines><spline name='other' time='1'><Key time='0' x='0' y='0' zoom='1' color='0'/></spline>"
              "<spline name='path' time='3'><Key time='0' x='100' y='200' zoom='1' color='255'/>"
              "<Key time='1' x='300' y='400' zoom='2' color='128'/></spline></Splines></WaterQuest>");
    Build(Picture("leaf", "q66small", 0, 0, "", "class='QuestSplineItem' splineName='path'") +
          Picture("lost", "q66small", 0, 0, "", "class='QuestSplineItem' splineName='nowhere'"));
    auto& leaf = Get<QuestSplineItem>("leaf");
    const float time = leaf.GetTime();
    // The item's own time may differ from the file's 3 s by up to a tenth either way, so every
    // duration below is worked out from GetTime.
    EXPECT_GE(time, 2.7f);
    EXPECT_LE(time, 3.3f);
    leaf.Update(1.0f);
    EXPECT_EQ(leaf.GetPhase(), 0.0f) << "idle until its message";
    leaf.AcceptMessage("show");
    // The hold is short, so the steps must be fine. For a time of 3 the flight takes 2 s and the
    // hold 0.1 s.
    const float step = 0.001f;
    Run(leaf, time / 1.5f + 0.01f, step);
    // A phase above 1 means the item is in its hold: the path is over but the loop is not.
    EXPECT_GT(leaf.GetPhase(), 1.0f);
    EXPECT_NEAR(leaf.CurrentPosition().x, 300.0f, 0.01f);
    EXPECT_NEAR(leaf.CurrentPosition().y, 400.0f, 0.01f);
    // Held at its end for 0.05 x time / 1.5, then back at the start.
    Run(leaf, 0.05f * time / 1.5f - 0.02f, step);
    EXPECT_NEAR(leaf.CurrentPosition().x, 300.0f, 0.01f);
    // For a time of 3 the clock goes from 2.09 to 2.12 s, across the restart at 2.1, so the new
    // phase is about 0.01.
    Run(leaf, 0.03f, step);
    EXPECT_LT(leaf.GetPhase(), 0.05f);
    EXPECT_NEAR(leaf.CurrentPosition().x, 100.0f, 2.0f);

    ClearScreen();
    Render::device->EnableTexturing(true);
    leaf.Draw();
    auto& lost = Get<QuestSplineItem>("lost");
    lost.AcceptMessage("show");
    Run(lost, 1.0f);
    lost.Draw();  // nothing to draw or move
    // An item whose spline is not in the file accepts the message but does not advance, and
    // drawing it must do no harm.
    EXPECT_EQ(lost.GetPhase(), 0.0f);
}

TEST_F(MoversTest, TheCartSwingsAboutItsPivotAndBouncesOnce)
{
    float angle = 0.0f;
    FPoint offset;
    // Halfway through the slide, three quarters of the starting -60 degrees are left and two
    // thirds of the starting shift (70, 10).
    Telega::Pose(0.5f, angle, offset);
    EXPECT_NEAR(angle, -45.0f, 1e-4f);
    EXPECT_NEAR(offset.x, 46.67f, 0.01f);
    EXPECT_NEAR(offset.y, 6.67f, 0.01f);
    // Past progress 1 the cart is upright, but the bounce still shifts it on both axes.
    Telega::Pose(1.25f, angle, offset);
    EXPECT_NEAR(angle, 0.0f, 1e-4f);
    EXPECT_NEAR(offset.x, 11.67f, 0.01f);
    EXPECT_NEAR(offset.y, 8.67f, 0.01f);

    const std::string hidden = "visible='false'";
    Build(Picture("wheel_back_right", "q66small", 600, 250) + Picture("wheel_back_left", "q66small", 650, 250) +
          Picture("telega_top", "q66small", 620, 330) +
          Picture("cart", "q66small", 594, 290, hidden, "class='Telega'"));
    EXPECT_EQ(log_.Count("Quest object not found"), 1);  // "wheel_front_left"
    auto& cart = Get<Telega>("cart");
    QuestItemDescriptor* wheel = set_->Find("wheel_back_left")->GetDescriptor();
    // Works out the pose independently: the part's offset from the pivot is turned by the angle,
    // then the shift is added. With the pivot at the cart's place (594, 290), the left back wheel
    // at -60 degrees goes from (650, 250) to about (657.4, 231.5).
    const auto expected = [](float degrees, const FPoint& base, const FPoint& shift) {
        const float r = degrees / 180.0f * 3.14159265f;
        const FPoint d = base - Telega::kPivot;
        return Telega::kPivot + FPoint(d.x * std::cos(r) - d.y * std::sin(r), d.x * std::sin(r) + d.y * std::cos(r)) +
               shift;
    };
    const FPoint base(650.0f, 250.0f);
    // The starting pose is already applied by the build, before any update and while the cart is
    // hidden.
    FPoint start = expected(-60.0f, base, FPoint(70.0f, 10.0f));
    EXPECT_NEAR(wheel->GetPosition().x, start.x, 0.01f);
    EXPECT_NEAR(wheel->GetPosition().y, start.y, 0.01f);
    EXPECT_FLOAT_EQ(wheel->GetAngle(), -60.0f);
    cart.Update(0.2f);  // not visible: waits
    EXPECT_EQ(cart.GetState(), 0);
    cart.SetVisible(true);
    cart.Update(0.2f);
    // 0.2 s give 0.5, so progress runs at 2.5 per second and the slide up to 1 takes 0.4 s.
    EXPECT_FLOAT_EQ(cart.GetProgress(), 0.5f);
    const FPoint half = expected(-45.0f, base, FPoint(70.0f, 10.0f) * (2.0f / 3.0f));
    EXPECT_NEAR(wheel->GetPosition().x, half.x, 0.01f);
    EXPECT_NEAR(wheel->GetPosition().y, half.y, 0.01f);
    EXPECT_NEAR(cart.GetDescriptor()->GetPosition().x, 594.0f + 46.67f, 0.01f);  // the pivot itself only shifts
    ASSERT_TRUE(Save(cart));
    Run(cart, 0.5f);
    // After 0.7 s of motion in all, both turn and shift are gone and the wheel is back at the
    // place it was built with.
    EXPECT_NEAR(wheel->GetPosition().x, 650.0f, 1e-3f);
    EXPECT_NEAR(wheel->GetPosition().y, 250.0f, 1e-3f);
    EXPECT_FLOAT_EQ(wheel->GetAngle(), 0.0f);

    // Restored while sliding: only the end of the slide and the bounce replay.
    ASSERT_TRUE(Load(cart));
    EXPECT_EQ(cart.GetState(), 1);
    // The save was made at progress 0.5, but loading puts the cart at 1, so the turn is not played
    // again.
    EXPECT_EQ(cart.GetProgress(), 1.0f);
    cart.Update(0.1f);  // progress 1.25
    // At 1.25 the angle is 0, so the wheel is moved by the bounce's shift alone.
    EXPECT_NEAR(wheel->GetPosition().y, 250.0f + 8.67f, 0.01f);
    EXPECT_FALSE(LoadWithLastValue(cart, 2));
}

class ZavalTest : public MoversTest {
protected:
    // Stones of two pieces each, the last one 200 pixels long at speed 100.
    QuestZaval& Zaval(int stones, const std::string& pieces)
    {
        // Stone i stands at x 100 + 100 * i and y 400, so of three stones the last is at x 300.
        // The file has to exist before the build that reads it.
        std::string text = "<Stones>";
        for (int i = 0; i < stones; ++i)
            text += "<stone texture='auto_Air_q73slices' fullTexture='auto_Air_q73red' staticX='" +
                    std::to_string(100 + 100 * i) + "' staticY='400' speed='100'><pieces width='10' height='8'>" +
                    pieces + "</pieces></stone>";
        WriteFile("QuestLevels/WaterQuest_Stones.xml", text + "</Stones>");
        Build(Picture("rocks", "q66small", 0, 0, "", "class='QuestZaval'"));
        return Get<QuestZaval>("rocks");
    }

    // Lists the state of each stone in file order: 1 is standing, 2 breaking and 0 gone.
    static std::vector<int> States(const QuestZaval& zaval)
    {
        std::vector<int> states;
        for (const auto& stone : zaval.Stones())
            states.push_back(stone.state);
        return states;
    }
};

// At speed 100 the first piece flies 50 pixels in 0.5 s and the second 200 pixels in 2 s. The
// stone is gone only when the slower one has landed.
const std::string kPieces = "<piece id='0' StartX='0' StartY='0' EndX='30' EndY='40'/>"
                            "<piece id='1' StartX='300' StartY='300' EndX='300' EndY='500'/>";

TEST_F(ZavalTest, StonesBreakFromTheLastAndAreGoneOnceTheirPiecesLand)
{
    QuestZaval& zaval = Zaval(3, kPieces);
    EXPECT_TRUE(zaval.MouseDown(IPoint(1, 1)));
    EXPECT_TRUE(zaval.DestroyEffect()->IsFinished()) << "no effect before the first break";
    zaval.AcceptMessage("destroy");
    // "destroy" breaks the last stone still standing and puts the effect at that stone's place,
    // here (300, 400).
    EXPECT_EQ(States(zaval), (std::vector<int>{1, 1, 2}));
    EXPECT_FALSE(zaval.DestroyEffect()->IsFinished());
    EXPECT_EQ(zaval.DestroyEffect()->GetEffect()->position, FPoint(300.0f, 400.0f));
    Run(zaval, 1.0f);
    // A message while it breaks only restarts the effect there.
    zaval.AcceptMessage("destroy");
    EXPECT_EQ(States(zaval), (std::vector<int>{1, 1, 2}));
    // The reference is read again after the next run, which relies on a finished stone keeping its
    // place and its pieces in the list.
    const auto& piece = zaval.Stones()[2].pieces[1];
    EXPECT_NEAR(piece.progress, 0.5f, 1e-3f);
    Run(zaval, 1.05f);
    EXPECT_EQ(piece.state, 0);
    EXPECT_NEAR(piece.alpha, 0.3f, 0.02f);
    EXPECT_EQ(States(zaval), (std::vector<int>{1, 1, 0}));
    zaval.AcceptMessage("destroy");
    Run(zaval, 2.1f);
    zaval.AcceptMessage("destroy");
    Run(zaval, 2.1f);
    EXPECT_EQ(States(zaval), (std::vector<int>{0, 0, 0}));
    // With no stone left the search gives -1, and a further "destroy" must not use that as an
    // index.
    EXPECT_EQ(zaval.FindLastStandingStone(), -1);
    zaval.AcceptMessage("destroy");
    EXPECT_EQ(States(zaval), (std::vector<int>{0, 0, 0}));
}

TEST_F(ZavalTest, PiecesFlyAtTheirSpeedWithTheirAlphaAndEmptyOnesLandAtOnce)
{
    Quest::ZavalPiece piece;
    piece.start = FPoint(0.0f, 0.0f);
    piece.end = FPoint(0.0f, 200.0f);
    // After 59 steps the piece has covered 59 of 200 pixels and is still fully opaque; the fade to
    // 0.3 comes later in the flight.
    for (int i = 0; i < 59; ++i)
        EXPECT_TRUE(piece.Step(0.01f, 100.0f));
    EXPECT_EQ(piece.alpha, 1.0f);
    // These steps bring it to 199 pixels, just short of landing; the step of 0.02 s then crosses
    // the end, and Step returns false.
    for (int i = 0; i < 140; ++i)
        piece.Step(0.01f, 100.0f);
    EXPECT_EQ(piece.state, 1) << "about 2 s of flight";
    EXPECT_FALSE(piece.Step(0.02f, 100.0f));
    EXPECT_NEAR(piece.alpha, 0.3f, 0.02f);

    // Two pieces that could divide by zero: at speed 100 start and end are the same point, and at
    // speed 0 there is a distance but no way to cover it. Both must land in their first step with
    // finite values.
    for (float speed : {100.0f, 0.0f}) {
        Quest::ZavalPiece still;
        still.start = still.end = FPoint(speed, 5.0f);
        if (speed == 0.0f)
            still.end = FPoint(50.0f, 50.0f);
        EXPECT_FALSE(still.Step(0.01f, speed));
        EXPECT_TRUE(std::isfinite(still.current.x) && std::isfinite(still.alpha));
    }
}

TEST_F(ZavalTest, APieceIsItsSliceDrawnAsAFixedQuad)
{
    // The one piece uses id 1, the green slice, so it cannot be mistaken for the red picture of
    // the standing stone.
    QuestZaval& zaval = Zaval(1, "<piece id='1' StartX='300' StartY='300' EndX='300' EndY='500'/>");
    zaval.SetVisible(true);
    ClearScreen();
    Render::device->EnableTexturing(true);
    zaval.Draw();
    // The standing stone: its whole picture centred on its place.
    EXPECT_EQ(Pixel(100, 400) & 0xFFFFFFu, 0xFF0000u);
    zaval.AcceptMessage("destroy");
    // An update of zero seconds puts the piece at its start point without moving it, so the pixels
    // below can be checked at known places.
    zaval.Update(0.0f);
    EXPECT_EQ(zaval.Stones()[0].pieces[0].current, FPoint(300.0f, 300.0f));
    ClearScreen();
    zaval.Draw();
    // A breaking stone no longer draws its whole picture, so its old place is empty.
    EXPECT_EQ(Pixel(100, 400) & 0xFFFFFFu, 0u);
    // The 10 x 8 green slice fills 40 x 25 from (295, 296) (filtered at its sides).
    for (const IPoint p : {IPoint(298, 298), IPoint(325, 318), IPoint(315, 305)})
        EXPECT_EQ(Pixel(p.x, p.y) & 0xFFFFFFu, 0x00FF00u) << p.x << "," << p.y;
    EXPECT_EQ(Green(Pixel(338, 326)), 0);
    EXPECT_EQ(Green(Pixel(290, 305)), 0);
}

TEST_F(ZavalTest, SavedStonesStandOrAreGoneAndTheFileIsCapped)
{
    QuestZaval& zaval = Zaval(3, kPieces);
    zaval.AcceptMessage("destroy");
    ASSERT_TRUE(Save(zaval));
    QuestZaval& restored = Zaval(3, kPieces);
    ASSERT_TRUE(Load(restored));
    // The last stone was still breaking when saved. A restore does not resume the break but counts
    // that stone as gone.
    EXPECT_EQ(States(restored), (std::vector<int>{1, 1, 0}));
    EXPECT_FALSE(LoadWithLastValue(restored, 3));
    // A refused load leaves the states as they were before it.
    EXPECT_EQ(States(restored), (std::vector<int>{1, 1, 0}));

    std::string many;
    for (int i = 0; i < 120; ++i)
        many += "<piece id='0' StartX='0' StartY='0' EndX='1' EndY='1'/>";
    // Both counts exceed their caps, so the extra stones and pieces are dropped; the five surplus
    // stones give one log line, not five.
    QuestZaval& capped = Zaval(105, many);
    EXPECT_EQ(capped.Stones().size(), QuestZaval::kMaxStones);
    EXPECT_EQ(capped.Stones()[0].pieces.size(), QuestZaval::kMaxPieces);
    EXPECT_EQ(log_.Count("holds more than 100 stones"), 1);
}

}  // namespace
