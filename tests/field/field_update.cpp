// The field's frame: the receiver timer and its warnings, pause, the editor,
// the win by energy, and the refills and bonus firings of one frame.

#include <gtest/gtest.h>

#include "chain_support.h"
#include "game/field/FieldView.h"
#include "gui/MessageManagerImpl.h"

namespace {

using playtest::ChainTest;
using playtest::PlainReceiver;

// Lays a 5 by 5 board of alternating rows with one receiver at (30, 30), away from the board, so
// no energy reaches it until a test moves it to (0, 0). Its timer of 60 s is already running and
// the field is unpaused, so a test can set the one value it is about and call Run.
class UpdateTest : public ChainTest {
protected:
    void SetUp() override
    {
        ChainTest::SetUp();
        Core::messageManager.ClearAll();
        info = MakeInfo(0);
        Lay({"AAAAA", "BBBBB", "AAAAA", "BBBBB", "AAAAA"});
        auto r = std::make_unique<PlainReceiver>(30, 30, 3, 3);
        // The field takes ownership below, and this plain pointer is kept for the tests. It is
        // valid only while the field holds the receiver, so it must not be used after the list is
        // cleared or the field is reset.
        receiver = r.get();
        receiver->initTime = 60;
        receiver->timeLimit = 60;
        receiver->timer = 60;
        field->receivers.push_back(std::move(r));
        field->FindPossibleChains();
        // These flags put the field straight into play, so the timer counts from the first Update.
        field->paused = false;
        field->energyStarted = true;
        field->firstPressDone = true;
        receiver->timerRunning = true;
    }
    void TearDown() override
    {
        Core::messageManager.ClearAll();
        ChainTest::TearDown();
        info.reset();
    }
    void Run(float seconds, float dt = 0.1f)
    {
        // The small margin absorbs the rounding of repeated float additions, which could otherwise
        // add a frame. Run(0.5f) has to be exactly five frames for the block count checked below.
        for (float t = 0; t < seconds - 1e-4f; t += dt)
            field->Update(dt);
    }
    std::unique_ptr<GameInfo> info;
    PlainReceiver* receiver = nullptr;
};

TEST_F(UpdateTest, RelaxModeStopsTheTimerTheWarningAndTheLoss)
{
    info->setRelaxModeEnabled(true);
    // One second left and three seconds run: without relax mode both the warning and the loss
    // would be due.
    receiver->timer = 1;
    Run(3);
    EXPECT_FLOAT_EQ(receiver->timer, 1);
    EXPECT_FALSE(field->timeUpStarted);
    EXPECT_FALSE(field->lost);
    info->setRelaxModeEnabled(false);
    Run(0.5f);
    EXPECT_TRUE(field->timeUpStarted);
    EXPECT_LT(receiver->timer, 1);
}

TEST_F(UpdateTest, TimerHalfWaitsWhileAReceiverIsVisibleOrTheFieldScrolls)
{
    // Just under half of the 60 s limit, so the hint is due at once and only the two flags hold it
    // back.
    receiver->timer = 29;
    field->receiverVisible = true;
    Run(0.2f);
    EXPECT_FALSE(info->IsHintShowed("TimerHalf"));
    field->receiverVisible = false;
    field->fieldMoving = true;
    Run(0.2f);
    EXPECT_FALSE(info->IsHintShowed("TimerHalf"));
    field->fieldMoving = false;
    Run(0.1f);
    EXPECT_TRUE(info->IsHintShowed("TimerHalf"));
}

TEST_F(UpdateTest, ATimerAtExactlyZeroDoesNotLose)
{
    receiver->timer = 0.5f;
    // Both halves are exact in binary, so the timer lands on 0 itself and not merely near it.
    field->Update(0.5f);
    EXPECT_EQ(receiver->timer, 0.0f);
    EXPECT_FALSE(field->lost);
    EXPECT_EQ(field->blockCount, 0);
    // Below zero the loss waits for a second without new energy; the field
    // is blocked once a frame meanwhile.
    field->timeSinceLastPart = 0;
    // Five frames take the timer below zero and block the field five times. The 0.6 s after them
    // brings the time without energy to about 1.1 s, past the second that the loss waits for.
    Run(0.5f);
    EXPECT_FALSE(field->lost);
    EXPECT_EQ(field->blockCount, 5);
    Run(0.6f);
    EXPECT_TRUE(field->lost);
    EXPECT_TRUE(field->levelEnding);
}

TEST_F(UpdateTest, WhilePausedTheFlowTimerFishAndSquaresStandStill)
{
    field->paused = true;
    const float fieldTime = field->fieldTime, phase = field->energyPhase;
    // A falling square 30 pixels off its place would move in the first unpaused frame, so an
    // unchanged offset shows that the squares stand still.
    At(2, 2).offset.y = 30;
    At(2, 2).falling = true;
    Run(1);
    EXPECT_FLOAT_EQ(receiver->timer, 60);
    EXPECT_EQ(field->fieldTime, fieldTime);
    EXPECT_EQ(field->energyPhase, phase);
    EXPECT_EQ(field->playTime, 0.0f);
    EXPECT_EQ(At(2, 2).offset.y, 30);
    EXPECT_GT(field->fieldClock, 0.9f) << "the field clock runs on";
}

TEST_F(UpdateTest, InTheEditorNothingIsRefilledFiredTimedWonOrLost)
{
    field->editMode = true;
    // Each value set here would cause something in play: the empty square a refill, the bonus a
    // firing, the energy under the receiver a win and the nearly spent timer a loss.
    At(1, 2).chip = kNoChip;
    At(1, 2).bonusItem = 3;
    At(0, 0).energyCount[0] = 1;
    receiver->x = 0;
    receiver->y = 0;
    receiver->timer = 0.05f;
    // The two runs stop on either side of 2 s, at 1.9 and 2.2, which is where the editor settles.
    Run(1.9f);
    EXPECT_FALSE(field->editorSettled);
    Run(0.3f);
    EXPECT_TRUE(field->editorSettled);
    EXPECT_EQ(field->editorSettleTimer, 0.0f);
    // Longer than the settling time, so a second round would have to show in the timer.
    Run(2.5f);
    EXPECT_EQ(field->editorSettleTimer, 0.0f) << "the index is rebuilt once";
    EXPECT_EQ(At(1, 2).chip, kNoChip);
    EXPECT_EQ(MadeCount("LineBonus"), 0);
    EXPECT_FLOAT_EQ(receiver->timer, 0.05f);
    EXPECT_FALSE(field->won);
    EXPECT_FALSE(field->lost);
}

TEST_F(UpdateTest, EnergyInAReceiverWinsOnce)
{
    // The 3 by 3 receiver now covers square (1, 1), where the energy is placed.
    receiver->x = 0;
    receiver->y = 0;
    At(1, 1).energyCount[0] = 1;
    field->Update(0.01f);
    EXPECT_TRUE(field->won);
    EXPECT_TRUE(field->levelEnding);
    EXPECT_EQ(LogText().find("level  complete after receiver activating") != std::string::npos, true);
    field->Update(0.01f);
    std::size_t lines = 0;
    const std::string log = LogText();
    // Counts the log lines by searching on from one character past each hit, as a second win would
    // add another line.
    for (std::size_t at = log.find("complete after receiver"); at != std::string::npos;
         at = log.find("complete after receiver", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u);
}

TEST_F(UpdateTest, TwoBonusesOfOneFrameFireInQueueOrderAfterTheRefills)
{
    At(1, 2).chip = kNoChip;
    At(3, 2).chip = kNoChip;
    // Column 3 stands before column 1 here and in the firing queue, so a result sorted by column
    // would fail. Each queued bonus holds the item, then its column and row.
    field->refillColumns = {3, 1};
    field->bonusFiring.push_back({3, 3, 2});
    field->bonusFiring.push_back({3, 1, 2});
    field->RefillAndFire();
    EXPECT_TRUE(field->refillColumns.empty());
    EXPECT_TRUE(field->bonusFiring.empty());
    std::vector<IPoint> fired;
    for (const playtest::MadeController& m : made)
        if (m.kind == "LineBonus")
            fired.push_back(IPoint(m.col, m.row));
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0], IPoint(3, 2));
    EXPECT_EQ(fired[1], IPoint(1, 2));
    // The refill came first: the fired squares are empty again.
    EXPECT_EQ(At(3, 2).chip, kNoChip);
    EXPECT_EQ(At(1, 2).chip, kNoChip);
}

TEST(TimeUpVolume, SwellsFromNothingAtThirtyToFullAtTwenty)
{
    // Between 30 and 20 s left the volume is (30 - left) / 10, so 25 gives 0.5 and 21 gives 0.9.
    // Outside that span it stays at 0 or 1.
    const std::pair<float, float> cases[] = {{30, 0}, {25, 0.5f}, {21, 0.9f}, {20, 1}, {5, 1}, {0, 1}};
    for (const auto& [left, volume] : cases)
        EXPECT_NEAR(GameField::TimeUpVolume(left), volume, 1e-5f) << left;
}

TEST_F(UpdateTest, ALevelWithoutReceiverIsNeitherTimedNorWon)
{
    // This destroys the receiver, so the fixture's pointer is not used from here on.
    field->receivers.clear();
    Run(1);
    EXPECT_FALSE(info->IsHintShowed("TimerHalf"));
    EXPECT_FALSE(field->timeUpStarted);
    EXPECT_FALSE(field->won);
    EXPECT_FALSE(field->lost);
    EXPECT_TRUE(GameField::IsLastReceiverComplete());
}

TEST_F(UpdateTest, TheLastReceiverCompleteHookFollowsTheReceiver)
{
    EXPECT_FALSE(GameField::IsLastReceiverComplete());
    // Being activated is not enough: the symbol's phase must also have reached 1.
    receiver->activated = true;
    receiver->symbolPhase = 0.5f;
    EXPECT_FALSE(GameField::IsLastReceiverComplete());
    receiver->symbolPhase = 1;
    EXPECT_TRUE(GameField::IsLastReceiverComplete());
    // Without a current field the static hook answers true, just as it does for a field without
    // receivers.
    field.reset();
    EXPECT_TRUE(GameField::IsLastReceiverComplete());
}

}  // namespace
