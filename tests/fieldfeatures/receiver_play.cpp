// The real receiver driven by the field's frame: the win, the countdown and
// its loss, relax mode, the camera reach, the symbol and the activation
// that the level-complete widget waits for.

#include <gtest/gtest.h>

#include "features_support.h"
#include "gui/LayerObject.h"

namespace {

// Drives one real receiver through GameField::Update on a small hand-laid field, without loading a
// level. SetUp puts the receiver at (2, 1) and sets the flags of a level already in play, so the
// timer counts from the first frame. Each test then changes the receiver or the field and steps
// time, by single updates or by Run, before it looks at the outcome.
class ReceiverPlay : public featuretest::FeatureTest {
protected:
    void SetUp() override
    {
        FeatureTest::SetUp();
        info = MakeInfo(0);
        Lay({"AAAAAAAA", "BBBBBBBB", "AAAAAAAA", "BBBBBBBB", "AAAAAAAA", "BBBBBBBB"});
        auto r = std::make_unique<EnergyReceiver>();
        // The plain pointer is taken before the move; the field owns the receiver from then on.
        receiver = r.get();
        receiver->x = 2;
        receiver->y = 1;
        receiver->initTime = receiver->timeLimit = receiver->timer = 60;
        field->receivers.push_back(std::move(r));
        field->levelName = "played";
        field->paused = false;
        field->energyStarted = true;
        field->firstPressDone = true;
        receiver->timerRunning = true;
    }
    void TearDown() override
    {
        // The base teardown runs while the GameInfo still exists; it is released last.
        FeatureTest::TearDown();
        info.reset();
    }
    void Run(float seconds, float dt = 0.05f)
    {
        // The small margin absorbs rounding in the summed steps, so that one second makes 20 steps
        // of 0.05 and not 21.
        for (float t = 0; t < seconds - 1e-4f; t += dt)
            field->Update(dt);
    }
    std::unique_ptr<GameInfo> info;
    EnergyReceiver* receiver = nullptr;
};

TEST_F(ReceiverPlay, EnergyOnAnySquareWinsOnceWhateverTheWalls)
{
    for (std::uint8_t& cell : receiver->cells)
        cell = 0;
    // The receiver covers x 2 to 4 and y 1 to 3, so this is its far corner, not the middle.
    At(4, 3).energyCount[1] = 1;
    field->Update(0.01f);
    EXPECT_FALSE(field->won) << "the second channel does not count";
    At(4, 3).energyCount[0] = 1;
    field->Update(0.01f);
    EXPECT_TRUE(field->won);
    field->Update(0.01f);
    EXPECT_EQ(LogCount("level played complete after receiver activating"), 1);
}

TEST_F(ReceiverPlay, WithoutInitTimeTheLifeIsLostOneSecondAfterTheTimerStarts)
{
    receiver->initTime = receiver->timeLimit = receiver->timer = 0;
    Run(0.9f);
    EXPECT_EQ(receiver->timer, 0);
    EXPECT_FALSE(field->lost);
    Run(0.2f);
    EXPECT_TRUE(field->lost);
    EXPECT_FALSE(field->won);
}

// The time spent in relax mode is not made up afterwards: two seconds leave 60, and the next
// normal second gives 59.
TEST_F(ReceiverPlay, RelaxModeHoldsTheTimer)
{
    info->setRelaxModeEnabled(true);
    Run(2);
    EXPECT_FLOAT_EQ(receiver->timer, 60);
    info->setRelaxModeEnabled(false);
    Run(1);
    EXPECT_NEAR(receiver->timer, 59, 1e-3f);
}

// The middle square is (2 + 1, 1 + 1) = (3, 2). A head 7 away along an axis is in reach, but 5 and
// 5 give a distance of about 7.07, which is out, though a square of side 7 around the middle would
// take it in.
TEST_F(ReceiverPlay, TheCameraReachIsADiscAroundTheMiddleSquare)
{
    receiver->cameraSens = 7;
    struct Case {
        IPoint head;
        bool inReach;
    } cases[] = {{{3 + 7, 2}, true}, {{3, 2 + 7}, true}, {{3 + 5, 2 + 5}, false}, {{3 + 8, 2}, false}};
    for (const Case& c : cases) {
        // Cleared for each case, so that an earlier hit cannot pass for a new one.
        field->headNearReceiver = false;
        field->energyHead = c.head;
        field->Update(0.01f);
        EXPECT_EQ(field->headNearReceiver, c.inReach) << c.head.x << "," << c.head.y;
    }
}

// Being activated is not enough; the hook answers true only once the symbol's phase has run to 1.
TEST_F(ReceiverPlay, TheLastReceiverCompleteHookWaitsForTheActivationToBeShown)
{
    EXPECT_FALSE(GameField::IsLastReceiverComplete());
    receiver->activated = true;
    receiver->symbolPhase = 0.2f;
    field->Update(0.5f);
    EXPECT_FALSE(GameField::IsLastReceiverComplete());
    Run(1.5f);
    EXPECT_EQ(receiver->symbolPhase, 1.0f);
    EXPECT_TRUE(GameField::IsLastReceiverComplete());
}

// The frame is the phase times 40, plus 20 for Fire and Earth, wrapped at 40. At phase 1 that
// makes 40 or 60, which wrap to 0 and 20, the same frames as at the start.
TEST(ReceiverSymbol, FireAndEarthRunHalfACycleApart)
{
    for (int element = 0; element < 4; ++element) {
        EnergyReceiver r;
        r.element = element;
        const bool shifted = element == 1 || element == 2;
        EXPECT_EQ(r.SymbolFrame(), shifted ? 20 : 0) << element;
        r.Update(0.5f);  // phase 0.3: frame 12, or 32 half a cycle on
        EXPECT_EQ(r.SymbolFrame(), shifted ? 32 : 12) << element;
        // Activated, the phase runs to 1 and stays there.
        r.activated = true;
        for (int i = 0; i < 40; ++i)
            r.Update(0.1f);
        // An exact comparison works because the phase is held at 1, not left near it by the summed
        // steps.
        EXPECT_EQ(r.symbolPhase, 1.0f);
        EXPECT_EQ(r.SymbolFrame(), shifted ? 20 : 0) << element;
        EXPECT_GT(r.fadeTime, 0);
    }
    // Rows of the sheet: Earth, Fire, Air, Water, 40 frames each.
    const FRect fire = EnergyReceiver::GetSymbolUV(20, 1);
    // Fire is the second row, so its frame 20 is cell 40 + 20 = 60; Air is the third and starts at
    // cell 80.
    const FRect cell = LoSymbol::CellUV(60);
    EXPECT_FLOAT_EQ(fire.xStart, cell.xStart);
    EXPECT_FLOAT_EQ(fire.yStart, cell.yStart);
    const FRect air = EnergyReceiver::GetSymbolUV(0, 0);
    EXPECT_FLOAT_EQ(air.xStart, LoSymbol::CellUV(80).xStart);
    EXPECT_FLOAT_EQ(air.yEnd, LoSymbol::CellUV(80).yEnd);
    // Frame 19 of the Earth row is the first of the second line.
    const FRect earth = EnergyReceiver::GetSymbolUV(19, 2);
    // Each line holds 19 cells, about 0.0508 wide, so cell 19 starts again at the left edge.
    EXPECT_FLOAT_EQ(earth.xStart, 0);
    EXPECT_NEAR(earth.xEnd, 0.0508f, 1e-4f);
    EXPECT_NEAR(earth.yStart, 0.797f, 1e-3f);
    EXPECT_NEAR(earth.yEnd, 0.898f, 1e-3f);
}

}  // namespace
