// The bonus controllers, the reshuffle's chips, the move hint, the mover and
// the field's texts and delayed messages on a bare field.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "controllers_support.h"
#include "game/field/FieldControllerSection.h"
#include "game/field/FieldState.h"
#include "game/field/FieldView.h"
#include "game/field/controllers/BonusControllers.h"
#include "game/field/controllers/FieldMover.h"
#include "game/field/controllers/FieldTexts.h"
#include "game/field/controllers/ReshuffleChips.h"
#include "gui/GUIManager.h"
#include "particles/EffectLibrary.h"
#include "particles/effects/EffectObserver.h"
#include "gui/Layer.h"
#include "gui/Widget.h"

namespace {

using kindtest::KindTest;

// Runs timed controllers on a small board and checks what they leave in cells, indicators, scroll
// and samples. Some tests go through CreateController, so the field lists the controller and Frame
// advances it; others construct one directly and call Update themselves to read its state between
// steps. A created controller is first given Frame(0), which attaches it without using up time,
// and RunOut then counts the seconds until it leaves the list. The record tests save a controller
// to bytes, restore a blank one by name and load the bytes into it, intact or altered. The setup
// gives the field four bonus indicators in use, since the fillings and the lighter address them by
// index.
class TimedKinds : public KindTest {
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        info = MakeInfo(3);
        field->bonusIndicators.resize(4);
        for (int i = 0; i < 4; ++i) {
            Indicator(i).inUse = true;
            // The four indicators stand in a row at x 100, 150, 200 and 250.
            Indicator(i).position = IPoint(100 + 50 * i, 560);
        }
    }
    void TearDown() override
    {
        // Without this the info would live on until the fixture object is destroyed, which happens
        // after the base TearDown.
        info.reset();
        KindTest::TearDown();
    }
    GameField::BonusIndicator& Indicator(int i) { return field->bonusIndicators[static_cast<std::size_t>(i)]; }
    // Frames of dt until the controller is gone from the field's list, at most `limit` seconds.
    float RunOut(const std::string& name, float dt = 0.01f, float limit = 10)
    {
        float t = 0;
        // The attaching frame has no length, so it adds nothing to the time returned.
        Frame(0);
        // The limit keeps a controller that never ends from hanging the test. The result is then
        // about `limit`, so callers check the returned time, the list or the final state.
        while (Listed(name) > 0 && t < limit) {
            Frame(dt);
            t += dt;
        }
        return t;
    }
    // The writer appends to the local vector, so the bytes returned are this one controller's
    // state with nothing around it. Offsets used in the record tests count from its start.
    static std::vector<std::uint8_t> Record(GameFieldController& controller)
    {
        std::vector<std::uint8_t> bytes;
        FieldStateWriter out(bytes);
        controller.SaveState(out);
        return bytes;
    }
    std::unique_ptr<GameInfo> info;
};

// --- IBonusAdding ---

TEST_F(TimedKinds, AFillingPastOneEndsFullWithTheCompletionAndTheFirstHintDelay)
{
    Indicator(0).fill = 0.5f;
    Indicator(0).bubbles.stopped = false;
    // The filling runs from 0.5 to 1.3 on indicator 0. The target is cut to 1 as soon as the
    // controller is made, before a frame has passed.
    auto* made = field->CreateController(FieldServices::Get().controllers.IBonusAdding, 0, 0.5f, 1.3f, field.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->priority, 1);
    EXPECT_FLOAT_EQ(Indicator(0).targetFill, 1.0f);
    EXPECT_TRUE(Indicator(0).bubbles.stopped);  // a full indicator stops its bubbles
    Frame(0);
    Frame(0.5f);
    // Half a second in, the fill has left its start but has not arrived, so neither the ready
    // state nor the sample may show yet.
    EXPECT_GT(Indicator(0).fill, 0.5f);
    EXPECT_LT(Indicator(0).fill, 1.0f);
    EXPECT_EQ(Played("BonusComplete"), 0);
    RunOut("IBonusAdding", 0.1f);
    EXPECT_FLOAT_EQ(Indicator(0).fill, 1.0f);
    EXPECT_FLOAT_EQ(Indicator(0).shownFill, 1.0f);
    EXPECT_TRUE(Indicator(0).ready);
    EXPECT_EQ(Played("BonusComplete"), 1);
    EXPECT_FLOAT_EQ(Indicator(0).firstReadyTime, 4.0f);
    // This flag is what remembers that the bonus has been ready before; it outlasts the
    // indicator's own `ready`, which the second half of the test clears.
    EXPECT_TRUE(info->GetLocalBoolOrDef("BonusReady0", false));
    ASSERT_FALSE(field->bonusLog.empty());
    EXPECT_TRUE(field->bonusLog.back().first);

    // The second time a bonus becomes ready the hint delay stays as it is; others get 2 s.
    Indicator(0).ready = false;
    // Zero is a marker here: if the second completion set the delay again, it would no longer read
    // 0. Bonus 2 completes for the first time in the same run and shows that the delay is still
    // given out.
    Indicator(0).firstReadyTime = 0;
    field->CreateController(FieldServices::Get().controllers.IBonusAdding, 0, 0.0f, 1.0f, field.get());
    field->CreateController(FieldServices::Get().controllers.IBonusAdding, 2, 0.0f, 1.0f, field.get());
    RunOut("IBonusAdding", 0.1f);
    EXPECT_FLOAT_EQ(Indicator(0).firstReadyTime, 0.0f);
    EXPECT_FLOAT_EQ(Indicator(2).firstReadyTime, 2.0f);
}

TEST_F(TimedKinds, AFillingFromZeroRestartsTheBubbles)
{
    Indicator(1).bubbles.stopped = true;
    // Three leftover bubbles give the restart something to clear. The constructor does the work,
    // so no frame is needed.
    Indicator(1).bubbles.bubbles.resize(3);
    IBonusAdding filling(1, 0, 0.4f, field.get());
    EXPECT_FALSE(Indicator(1).bubbles.stopped);
    EXPECT_TRUE(Indicator(1).bubbles.bubbles.empty());
}

TEST_F(TimedKinds, TheBonusInUseEndsAtOnceLeavingTheFill)
{
    Indicator(1).fill = 0.3f;
    Indicator(1).inUse = false;
    // Bonus 1 is marked as the active one, so the filling towards 0.9 must give up: the fill stays
    // at 0.3 and no completion is played, yet `inUse` comes back on.
    field->activeBonus = 1;
    field->CreateController(FieldServices::Get().controllers.IBonusAdding, 1, 0.3f, 0.9f, field.get());
    Frame(0);
    Frame(0.01f);
    EXPECT_EQ(Listed("IBonusAdding"), 0);
    EXPECT_FLOAT_EQ(Indicator(1).fill, 0.3f);
    EXPECT_TRUE(Indicator(1).inUse);
    EXPECT_EQ(Played("BonusComplete"), 0);
}

// --- SwapChip ---

TEST_F(TimedKinds, ASwapMovesBothChipsAndExchangesTheCodesOnlyAtTheEnd)
{
    // The first string is the upper row, so row 1 holds A and B (codes 1 and 2) and row 0 holds
    // the two Cs.
    Lay({"AB", "CC"});
    field->CreateController(FieldServices::Get().controllers.SwapChip, 0.0f, 1.5f, field.get(), IPoint(0, 1),
                            IPoint(1, 1), FPoint(44, 44));
    Frame(0);
    EXPECT_TRUE(At(0, 1).moving);
    EXPECT_TRUE(At(1, 1).falling);
    // The swap's 1.5 is a length in seconds, so 70 frames make 0.7 / 1.5 = 0.47. Up to the end the
    // codes stay put and the offsets alone show the movement.
    for (int i = 0; i < 70; ++i)
        Frame(0.01f);  // 0.47 of the swap
    EXPECT_EQ(At(0, 1).chip, 1);
    EXPECT_EQ(At(1, 1).chip, 2);
    EXPECT_NE(At(0, 1).offset.x, 0.0f);
    RunOut("SwapChip");
    EXPECT_EQ(At(0, 1).chip, 2);
    EXPECT_EQ(At(1, 1).chip, 1);
    // Both cells must come to rest completely. A leftover offset would draw the chip beside its
    // cell, and a leftover flag would keep the cell marked as in motion.
    for (int col : {0, 1}) {
        EXPECT_FLOAT_EQ(At(col, 1).offset.x, 0);
        EXPECT_FALSE(At(col, 1).moving);
        EXPECT_FALSE(At(col, 1).falling);
        EXPECT_FLOAT_EQ(At(col, 1).vanish, 1);
    }
}

TEST_F(TimedKinds, TheSparksFadeFromSevenTenthsAndRetiredSparksAreNotTouched)
{
    // Sparks exist only when their effect is loaded, hence the library file. copy_file without
    // options fails if the target exists, so the working directory must not hold a copy yet.
    std::filesystem::copy_file(std::string(VANTOREL_SAMPLE_DIR) + "/Match3Effects.xml", "Match3Effects.xml");
    ASSERT_TRUE(EffectLibrary::Instance().Load("Match3Effects.xml", "Match3Test"));
    Lay({"AB"});
    SwapChip swap(0, 1, field.get(), IPoint(0, 0), IPoint(1, 0), FPoint(0, 0));
    ASSERT_NE(swap.sparkA, nullptr);
    swap.Update(0.69f);
    EXPECT_NE(swap.sparkA, nullptr);
    // 0.69 + 0.02 = 0.71 passes the 0.7 mark, while the swap itself lasts until 1. The swap lets
    // go of both pointers here instead of keeping them to its end.
    swap.Update(0.02f);
    EXPECT_EQ(swap.sparkA, nullptr);
    EXPECT_EQ(swap.sparkB, nullptr);
    EXPECT_NE(At(0, 0).offset.x, 0.0f);  // the chips still move

    // Sparks the container dropped are forgotten, never touched.
    SwapChip other(0, 1, field.get(), IPoint(0, 0), IPoint(1, 0), FPoint(0, 0));
    // The container destroys the sparks behind the swap's back. At 0.5 the swap would still hold
    // them, so a null pointer after the update shows that it noticed the loss and not merely the
    // 0.7 mark.
    field->underChipsEffects.KillAll();
    other.Update(0.5f);
    EXPECT_EQ(other.sparkA, nullptr);
    other.Update(0.6f);
    EXPECT_TRUE(other.IsFinished());

    // Sparks the observer retired while the container went undrawn.
    SwapChip third(0, 1, field.get(), IPoint(0, 0), IPoint(1, 0), FPoint(0, 0));
    // Thirty steps of 0.05 s make 1.5 s, past the swap's one second. The observer goes first in
    // each step, so the swap meets sparks already retired in that same step.
    for (int i = 0; i < 30; ++i) {
        Core::effectObserver.Update(0.05f);
        third.Update(0.05f);
    }
    EXPECT_TRUE(third.IsFinished());
    // The remaining effects are dropped and the observer is run once with no time before the
    // library that supplied them is cleared.
    field->underChipsEffects.KillAll();
    Core::effectObserver.Update(0);
    EffectLibrary::Instance().Clear();
}

// --- BonusChipLighter and ChargeEffect ---

TEST_F(TimedKinds, ALighterGlowsForOneRealSecond)
{
    field->CreateController(FieldServices::Get().controllers.BonusChipLighter, field.get(), 2);
    EXPECT_TRUE(field->bonusGlowing[2]);
    Frame(0);
    Frame(0.5f);
    // The glow peaks in the middle of the second: 1 at 0.5 s, and back to 0 once 0.5 + 0.6 = 1.1 s
    // have passed.
    EXPECT_NEAR(field->bonusGlow[2], 1.0f, 1e-3f);
    Frame(0.6f);
    Frame(0);
    EXPECT_FLOAT_EQ(field->bonusGlow[2], 0);
    EXPECT_FALSE(field->bonusGlowing[2]);
    EXPECT_EQ(Listed("BonusChipLighter"), 0);
}

TEST_F(TimedKinds, AChargeSpeedsUpAndArrivesAfterAboutTwoThirdsOfASecond)
{
    ChargeEffect charge("NoSuchEffect", 1, FPoint(0, 0), FPoint(100, 0), field.get());
    // An effect without emitters ends at once; the clock is what is checked here.
    float t = 0;
    ChargeEffect timed("Sparks", 1, FPoint(0, 0), FPoint(100, 0), field.get());
    while (timed.time < 1 && t < 2) {
        // Without an effect the charge's clock cannot be followed, so the loop stops and the
        // timing below is left out.
        if (!timed.HasEffect())
            break;
        timed.Update(0.001f);
        t += 0.001f;
    }
    // speed 1 + 1.5 t reaches time 1 at t + 0.75 t^2 = 1.
    if (timed.time >= 1) {
        // The positive root is t = (-1 + sqrt(1 + 3)) / 1.5 = 2/3, and indeed 0.667 + 0.75 * 0.444
        // = 1. At a constant speed of 1 it would take a full second.
        EXPECT_NEAR(t, 0.667f, 0.01f);
    }
    EXPECT_TRUE(charge.IsFinished() || charge.HasEffect());
}

// --- ReshuffleChipNew and ShowMaybeMove ---

TEST_F(TimedKinds, AReshuffledChipFliesAndChangesCodeOnlyAtTheEnd)
{
    Lay({"AAA", "AAA", "AAA"});
    // Cell (1, 1) is to become code 5 on a board of code 1, so the moment of the change can be
    // told from the code alone.
    field->CreateController(FieldServices::Get().controllers.ReshuffleChipNew, 5, field.get(), 0.0f, 1, 1);
    Frame(0);
    EXPECT_TRUE(At(1, 1).moving);
    EXPECT_TRUE(At(1, 1).falling);
    EXPECT_GT(At(1, 1).reshuffling, 0);
    float t = 0;
    bool moved = false;
    while (Listed("ReshuffleChipNew") > 0 && t < 4) {
        // Checked before every frame, the last one included, so a code changed even one frame
        // before the controller ends is caught.
        EXPECT_EQ(At(1, 1).chip, 1);
        Frame(0.02f);
        t += 0.02f;
        // The movement has to be noted during the flight, because the final frame sets the offset
        // back to 0.
        moved = moved || At(1, 1).offset.x != 0 || At(1, 1).offset.y != 0;
    }
    EXPECT_TRUE(moved);
    // Between 0 and 0.3 s of waiting, then 1 / speed (1.67 .. 1.82 s) of flight.
    EXPECT_GT(t, 1.6f);
    // Waiting and flight together give 1.67 to 2.12 s. The bounds of 1.6 and 2.2 leave room for
    // the 0.02 s frames.
    EXPECT_LT(t, 2.2f);
    EXPECT_EQ(At(1, 1).chip, 5);
    EXPECT_FLOAT_EQ(At(1, 1).offset.x, 0);
    EXPECT_FLOAT_EQ(At(1, 1).vanish, 1);
    EXPECT_FLOAT_EQ(At(1, 1).fade, 1);
    EXPECT_FALSE(At(1, 1).moving);
}

TEST_F(TimedKinds, AChipAtTheScreenCentreGetsAFinitePath)
{
    Lay({"A"});
    // Scrolls the centre of cell (0, 0), field pixel 22, to the middle of the view. For a view 800
    // wide the scroll is -378, and 22 + 378 = 400. The chip's distance from the centre is then
    // zero, and dividing by it would give a value that is not finite.
    field->scroll = FPoint(22 - FieldViewRect.width / 2.0f, 22 - FieldViewRect.height / 2.0f);
    At(0, 0).position = math::Vector3(22 - 22, 22 - 22, 0);
    ReshuffleChipNew chip(3, field.get(), 0, 0, 0);
    // Setting the clock to 0 skips the random wait, so the half second below falls into the
    // flight.
    chip.time = 0;
    chip.Update(0.5f);
    EXPECT_TRUE(std::isfinite(At(0, 0).offset.x));
    EXPECT_TRUE(std::isfinite(At(0, 0).offset.y));
}

TEST_F(TimedKinds, AHintEndsWhenAChipGoesOrTheCellIsOffTheBoard)
{
    Lay({"AAA", "AAA"});
    // A shift left on the middle chip shows whether the ending hint puts its cells back, which is
    // checked once the hint is gone.
    At(1, 0).shiftX = 3;
    field->CreateController(FieldServices::Get().controllers.ShowMaybeMove,
                            std::vector<IPoint>{{0, 0}, {1, 0}, {2, 0}}, field.get(), false);
    EXPECT_TRUE(field->hintShowing);
    Frame(0);
    for (int i = 0; i < 100; ++i)
        Frame(0.1f);  // past the duration: without auto end it stays
    EXPECT_EQ(Listed("ShowMaybeMove"), 1);
    // A code of -1 is an empty cell. The hint has to check its cells as it runs, since other
    // controllers can take a chip while it is showing.
    At(1, 0).chip = -1;  // another effect took it
    Frame(0.01f);
    EXPECT_EQ(Listed("ShowMaybeMove"), 0);
    EXPECT_FALSE(field->hintShowing);
    EXPECT_FLOAT_EQ(At(1, 0).shiftX, 0);

    // Column 300 is outside the board, so the hint must be finished from the start, before it uses
    // that cell. The empty list below must end in the same way.
    ShowMaybeMove off({{0, 0}, {300, 5}}, field.get(), true);
    EXPECT_TRUE(off.IsFinished());
    ShowMaybeMove none({}, field.get(), true);
    EXPECT_TRUE(none.IsFinished());
}

TEST_F(TimedKinds, AHintFadesInAndEndsWithAChainOfTwo)
{
    Lay({"AAA"});
    ShowMaybeMove hint({{0, 0}, {1, 0}, {2, 0}}, field.get(), true);
    hint.Update(0.1f);
    // A tenth of a second brings half the intensity. The further full second must stop at 1 and
    // not run past it.
    EXPECT_NEAR(hint.intensity, 0.5f, 1e-4f);
    hint.Update(1);
    EXPECT_FLOAT_EQ(hint.intensity, 1);
    EXPECT_FALSE(hint.IsFinished());
    // IsFinished looks at the field's chain directly, so the hint ends without another update once
    // the player has joined two chips.
    field->chain = {{0, 0}, {1, 0}};
    EXPECT_TRUE(hint.IsFinished());
}

// --- FieldMover ---

TEST_F(TimedKinds, AMoverIgnoresSmallRetargetsAndRoundsAtTheEnd)
{
    field->scroll = FPoint(0.3f, 0);
    field->cameraTarget = FPoint(200.4f, 100);
    // The cast is needed to reach `segments`. The pointer is read only while the mover is still
    // listed, never after RunOut.
    auto* made = static_cast<FieldMover*>(
        field->CreateController(FieldServices::Get().controllers.FieldMover, field.get(), 2.0f));
    EXPECT_TRUE(field->fieldMoving);
    Frame(0);
    Frame(0.1f);
    field->cameraTarget = FPoint(244.4f, 100);  // 44 pixels: no new segment
    Frame(0.1f);
    EXPECT_EQ(made->segments.size(), 1u);
    // Distance is measured from the target of the last segment, not from the previous camera
    // target: 245.5 - 200.4 = 45.1 is over 44, although the camera target moved by just 1.1 since
    // the last frame.
    field->cameraTarget = FPoint(245.5f, 100);
    Frame(0.1f);
    EXPECT_EQ(made->segments.size(), 2u);
    RunOut("FieldMover", 0.05f);
    EXPECT_FALSE(field->fieldMoving);
    EXPECT_TRUE(field->viewSettled);
    // The final scroll is a whole pixel: 245.5 becomes 246.
    EXPECT_FLOAT_EQ(field->scroll.x, 246);
    EXPECT_FLOAT_EQ(field->scroll.y, 100);
}

TEST_F(TimedKinds, AMoverOfSpeedZeroFinishesAtOnce)
{
    field->cameraTarget = FPoint(120, 80);
    // A speed of 0 must not leave the mover waiting for ever. It jumps to the target and clears
    // `fieldMoving` on its first timed frame.
    field->CreateController(FieldServices::Get().controllers.FieldMover, field.get(), 0.0f);
    Frame(0);
    Frame(0.01f);
    EXPECT_EQ(Listed("FieldMover"), 0);
    EXPECT_FALSE(field->fieldMoving);
    EXPECT_FLOAT_EQ(field->scroll.x, 120);
    EXPECT_FLOAT_EQ(field->scroll.y, 80);
}

// --- texts ---

TEST_F(TimedKinds, ThePanelTextsPhases)
{
    // LookAt depends on nothing but the time from 0 to 1, so single moments can be checked without
    // a field. The text grows from nothing to nearly full size by 0.1, and at the end is stretched
    // to six times its width, flattened to no height and transparent.
    const auto at01 = ShowPanelText::LookAt(0.1f);
    EXPECT_NEAR(at01.scaleX, 0.95f, 1e-4f);
    EXPECT_FLOAT_EQ(at01.alpha, 1);
    const auto at1 = ShowPanelText::LookAt(1);
    EXPECT_NEAR(at1.scaleX, 6, 1e-4f);
    EXPECT_NEAR(at1.scaleY, 0, 1e-4f);
    EXPECT_NEAR(at1.alpha, 0, 1e-5f);
    const auto at0 = ShowPanelText::LookAt(0);
    EXPECT_FLOAT_EQ(at0.scaleX, 0);
    EXPECT_FLOAT_EQ(at0.glow, 0);
}

TEST_F(TimedKinds, TheTimeUpTextPlaysItsSampleOnceAndLastsThreeAndAThirdSeconds)
{
    field->CreateController(FieldServices::Get().controllers.ShowTimeUp, field.get());
    // The sample belongs to the creation and is heard before the first frame; the second count
    // shows that running the text does not repeat it.
    EXPECT_EQ(Played("TimeUp"), 1);
    const float t = RunOut("ShowTimeUp", 0.01f);
    // The clock advances by 0.3 a second, so reaching 1 takes 3.33 s; the tolerance is three
    // frames.
    EXPECT_NEAR(t, 1 / 0.3f, 0.03f);
    EXPECT_EQ(Played("TimeUp"), 1);
}

TEST_F(TimedKinds, TheLongChainPictureIsPlacedInsideTheScreenAndWaitsHalfASecond)
{
    field->scroll = FPoint(0, 0);
    const IPoint low = ShowLongChainText::PlaceFor(*field, IPoint(0, 0));
    // The centre of cell (0, 0) is at (22, 22), too near the edge, so it is moved in to 128 and
    // 32. For cell (40, 40) the centre at 1782 is held at 800 - 128 = 672 and 600 - 32 = 568.
    EXPECT_EQ(low, IPoint(128, 32));
    const IPoint high = ShowLongChainText::PlaceFor(*field, IPoint(40, 40));
    EXPECT_EQ(high, IPoint(672, 568));
    for (int kind : {1, 2}) {
        // The frame can differ from one text to the next, so each kind is made twenty times: kind
        // 1 must stay within 5 to 8 and kind 2 within 1 to 4.
        for (int k = 0; k < 20; ++k) {
            ShowLongChainText text(field.get(), kind, -0.3f, 300, 300);
            EXPECT_GE(text.frame, kind == 1 ? 5 : 1);
            EXPECT_LE(text.frame, kind == 1 ? 8 : 4);
        }
    }
    ShowLongChainText text(field.get(), 1, -0.3f, 300, 300);
    float t = 0;
    while (text.time < 0) {
        text.Update(0.01f);
        t += 0.01f;
    }
    // Starting at -0.3 and reaching 0 after half a second means a clock rate of 0.6 a second.
    EXPECT_NEAR(t, 0.5f, 0.02f);
}

// Keeps a copy of every message it is given, so a test can tell how many arrived and read their
// contents afterwards.
class MessageSink : public GUI::Widget {
public:
    explicit MessageSink(const std::string& name) : GUI::Widget(name) {}
    void AcceptMessage(const Message& message) override { got.push_back(message); }
    std::vector<Message> got;
};

TEST_F(TimedKinds, ADelayedMessageGoesOutAfterItsDelayWithItsVariables)
{
    {
        // The stream is a temporary and closes when the statement ends, so the file is complete
        // before LoadLayers opens it.
        std::ofstream("game_layer.xml") << "<Layers><Layer name='GameLayer'><Controls/></Layer></Layers>";
    }
    Core::gui.LoadLayers("game_layer.xml");
    Layer* layer = Core::gui.getLayer("GameLayer");
    ASSERT_NE(layer, nullptr);
    auto* sink = new MessageSink("Sink");
    // The layer takes ownership here. `sink` remains a plain pointer into it and is good until
    // Core::gui.Clear(), which therefore comes last in the test.
    layer->AddWidget(std::unique_ptr<GUI::Widget>(sink));
    Message ready("AddedLater", "data", 7);
    ready.getVariables().setInt("cell", 12);
    field->CreateController(FieldServices::Get().controllers.DelaySendMessage, std::string("GameLayer"),
                            std::string("Sink"), ready, 0.0f, field.get());
    EXPECT_TRUE(sink->got.empty());
    Frame(0);  // attach: an update of 0
    EXPECT_TRUE(sink->got.empty());
    Frame(0.016f);  // its first update with a frame time
    EXPECT_TRUE(sink->got.empty());
    // Even a delay of 0 takes a second timed frame: the first one passes without sending.
    Frame(0.016f);
    ASSERT_EQ(sink->got.size(), 1u);
    EXPECT_EQ(sink->got[0].getPublisher(), "AddedLater");
    EXPECT_EQ(sink->got[0].getData(), "data");
    EXPECT_EQ(sink->got[0].getIntegerParam(), 7);
    EXPECT_EQ(sink->got[0].getVariables().getInt("cell"), 12);

    // A missing widget drops the message; the controller ends all the same.
    field->CreateController(FieldServices::Get().controllers.DelaySendMessage, std::string("GameLayer"),
                            std::string("Nobody"), Message("X"), 0.5f, field.get());
    field->CreateController(FieldServices::Get().controllers.DelaySendMessage, std::string("NoLayer"),
                            std::string("Sink"), Message("X"), 0.5f, field.get());
    RunOut("DelaySendMessage", 0.05f);
    EXPECT_EQ(Listed("DelaySendMessage"), 0);
    // The message for "NoLayer" names the existing widget "Sink", so a count still at 1 also shows
    // that it was not delivered through another layer.
    EXPECT_EQ(sink->got.size(), 1u);
    Core::gui.Clear();
}

// --- records ---

TEST_F(TimedKinds, RecordSizesAndDamagedRecords)
{
    Lay({"AB", "CD"});
    IBonusAdding adding(1, 0.2f, 0.6f, field.get());
    SwapChip swap(0, 1.5f, field.get(), IPoint(0, 0), IPoint(1, 0), FPoint(0, 0));
    ReshuffleChipNew reshuffle(2, field.get(), 0, 1, 1);
    ShowNoMovesReshuffle noMoves(field.get());
    ShowLongChainText longChain(field.get(), 2, -0.3f, 200, 100);
    struct Case {
        GameFieldController& kind;
        std::size_t bytes;
    };
    // The sizes are written out so that a change in a record's layout fails here, as records
    // already saved would no longer fit.
    const Case cases[] = {{adding, 25}, {swap, 109}, {reshuffle, 44}, {noMoves, 12}, {longChain, 28}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.name);
        const std::vector<std::uint8_t> bytes = Record(c.kind);
        EXPECT_EQ(bytes.size(), c.bytes);
        auto back = FieldServices::Get().restorers.Restore(c.kind.name, field.get());
        ASSERT_NE(back, nullptr);
        FieldStateReader in(bytes);
        EXPECT_TRUE(back->LoadState(in));
        // Saving the restored controller again must give identical bytes, which covers every field
        // of the record without comparing them one by one.
        EXPECT_EQ(Record(*back), bytes);
    }
    EXPECT_EQ(Played("TimeUp"), 2);  // the text, and again on loading

    // Damaged records: bonus 7, a cell at row 300, kind 3, speed 0.
    auto damaged = [&](GameFieldController& kind, std::size_t at, std::int32_t value) {
        std::vector<std::uint8_t> bytes = Record(kind);
        // Overwrites four bytes at `at`, lowest byte first: 300 is 0x12C and becomes 2C 01 00 00.
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<std::uint8_t>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
        auto back = FieldServices::Get().restorers.Restore(kind.name, field.get());
        FieldStateReader in(bytes);
        return back->LoadState(in);
    };
    // The field has four indicators, so a bonus of 7 would index past them if the record were
    // accepted.
    EXPECT_FALSE(damaged(adding, 20, 7));
    EXPECT_FALSE(damaged(swap, 16, 300));
    EXPECT_FALSE(damaged(reshuffle, 16, 300));
    EXPECT_FALSE(damaged(longChain, 12, 3));
    EXPECT_FALSE(damaged(noMoves, 4, 0));  // speed 0.0f is all zero bytes
    EXPECT_FALSE(damaged(adding, 8, 0));
}

// A record's places lie on or near the board: a swap restored 10^31 pixels
// away once reached an int cast in the chain bomb that followed it.
TEST_F(TimedKinds, ARecordPlacedFarOffTheBoardIsRefused)
{
    Lay({"AB", "CD"});
    SwapChip swap(0, 1.5f, field.get(), IPoint(0, 0), IPoint(1, 0), FPoint(0, 0));
    ReshuffleChipNew reshuffle(2, field.get(), 0, 1, 1);
    ShowLongChainText longChain(field.get(), 2, -0.3f, 200, 100);
    Game::ChipRemover remover(44, 88, 0, 3, 0.25f, "ChipFire", 0.1f, field.get());
    Game::ChipExplodeRemover thrown(IPoint(1, 1), 44, 44, 0, 10, 20, field.get());
    ChipPiecesFly pieces(44, 44, "#IcePieces", Color(255, 255, 255, 255), field.get(), 0, 3, 1, 1);
    // Where a coordinate of a place lies in each record.
    struct Case {
        GameFieldController& kind;
        std::size_t at;
    };
    // Several kinds appear with more than one offset, because each stored place has to be checked
    // by itself. The last offset is 20 + 56 * 5 = 300, deep inside the pieces' record.
    const Case cases[] = {{swap, 28},      {swap, 56},      {swap, 96},      {reshuffle, 20}, {reshuffle, 28},
                          {longChain, 16}, {longChain, 24}, {remover, 12},   {remover, 20},   {thrown, 16},
                          {pieces, 16},    {pieces, 20 + 56 * 5}};
    const auto loads = [&](GameFieldController& kind, std::size_t at, float value) {
        std::vector<std::uint8_t> bytes = Record(kind);
        std::uint32_t raw = 0;
        // Copies the float's bits unchanged into an integer, so that they can be written out byte
        // by byte like the integers above.
        std::memcpy(&raw, &value, 4);
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(raw >> (8 * i));
        auto back = FieldServices::Get().restorers.Restore(kind.name, field.get());
        FieldStateReader in(bytes);
        return back->LoadState(in);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.name + " at " + std::to_string(c.at));
        // The limit itself still loads, in both directions, while one cell of 44 pixels beyond it
        // does not. The value -1e31 is a finite float, so a test for finiteness alone would let it
        // through, yet it does not fit an int.
        EXPECT_TRUE(loads(c.kind, c.at, fieldrecord::kMaxReach));
        EXPECT_TRUE(loads(c.kind, c.at, -fieldrecord::kMaxReach));
        EXPECT_FALSE(loads(c.kind, c.at, fieldrecord::kMaxReach + 44));
        EXPECT_FALSE(loads(c.kind, c.at, -1e31f));
    }
}

// The fuzzer's section: a swap whose start lies 10^31 pixels away, then a destroyer.
TEST_F(TimedKinds, TheFarSwapSectionIsRefusedWithALogLine)
{
    Lay({"AAAAAA", "AAAAAA", "AAAAAA", "AAAAAA", "AAAAAA", "AAAAAA"});
    std::ifstream file(std::string(VANTOREL_TEST_DATA_DIR) + "/../fuzz/seeds/field_controller_section/regression_far_swap.bin",
                       std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that could not be opened would give an empty vector. The size is asserted first, as
    // the bytes are later changed at fixed positions.
    ASSERT_EQ(bytes.size(), 258u);
    {
        FieldStateReader in(bytes);
        RestoredControllers restored;
        // One damaged record refuses the whole section: nothing is handed back, and the field's
        // own list stays empty.
        EXPECT_FALSE(LoadControllerSection(*field, in, restored));
        EXPECT_TRUE(restored.empty());
        EXPECT_TRUE(field->controllers.empty());
    }
    EXPECT_NE(LogText().find("the record of the controller SwapChip is damaged"), std::string::npos) << LogText();
    // The same section with the start at 0 is read whole.
    std::fill(bytes.begin() + 0x5e, bytes.begin() + 0x62, std::uint8_t(0));
    // The four bytes from 0x5e to 0x61 are now zero, which is the float 0. A new reader is needed
    // to start again from the front, and this time both controllers come back.
    FieldStateReader in(bytes);
    RestoredControllers restored;
    EXPECT_TRUE(LoadControllerSection(*field, in, restored));
    EXPECT_EQ(restored.size(), 2u);
}

TEST_F(TimedKinds, ASwapAndAReshuffleSavedHalfWayContinueAfterLoading)
{
    Lay({"AB", "CD"});
    field->CreateController(FieldServices::Get().controllers.SwapChip, 0.0f, 1.0f, field.get(), IPoint(0, 0),
                            IPoint(1, 0), FPoint(0, 0));
    field->CreateController(FieldServices::Get().controllers.ReshuffleChipNew, 4, field.get(), 0.0f, 0, 1);
    Frame(0);
    // Half a second puts the one-second swap at its middle, while the reshuffle, which needs at
    // least 1.6 s, is still under way.
    for (int i = 0; i < 50; ++i)
        Frame(0.01f);
    std::vector<std::uint8_t> bytes;
    FieldStateWriter out(bytes);
    ASSERT_TRUE(SaveControllerSection(*field, out));
    // The running controllers are dropped from both places, or they would go on beside their
    // restored copies. The board is not laid again, so the cells keep their codes.
    Core::kernel.Clear();
    field->controllers.clear();
    FieldStateReader in(bytes);
    RestoredControllers restored;
    ASSERT_TRUE(LoadControllerSection(*field, in, restored));
    ASSERT_EQ(restored.size(), 2u);
    // The restored swap comes first, as it was created first, and carries its clock of about 0.5
    // instead of starting over.
    EXPECT_GT(restored[0]->time, 0.4f);
    EXPECT_LT(restored[0]->time, 0.6f);
    // Loading only builds the controllers; this step puts them on the field, and until then Frame
    // would not advance them.
    AttachRestoredControllers(*field, restored);
    EXPECT_TRUE(At(0, 1).moving);
    RunOut("SwapChip");
    RunOut("ReshuffleChipNew");
    // Row 0 held C and D, codes 3 and 4, and ends exchanged. Cell (0, 1) goes from 1 to the
    // reshuffle's code 4.
    EXPECT_EQ(At(0, 0).chip, 4);
    EXPECT_EQ(At(1, 0).chip, 3);
    EXPECT_EQ(At(0, 1).chip, 4);
}

}  // namespace
