// The chain destroyer, the chip removers and the source opener on a bare
// field, run by the real controller manager.

#include "controllers_support.h"

namespace {

using kindtest::KindTest;

// Drives the field's destruction controllers through a manager that attaches what is pending, with
// an Update(0), and on each later update checks a controller before moving it. The destroyer eats
// its chain square by square, leaves the chips to ChipRemovers and refills a column once the chain
// has left it. AttachPending and Update are called singly where a test looks between the two, and
// through Frame elsewhere. Results are read from the destroyer's own members, the field's
// controller list and the samples the fixture has collected.
class ChainDestruction : public KindTest {};

// Squares go at attach, at 0.05 s and at 0.1 s, so the chain counts 2, 1 and 0. None of the
// removers made on the way has ended by then, which is why all three are still listed.
TEST_F(ChainDestruction, AChainOfThreeTakesOneSquareAtAttachAndOneEveryTwentiethAndRefillsLeftColumns)
{
    Lay({"AAA", "AAA"});
    SequenceDestroyer* destroyer = Destroy({{0, 0}, {1, 0}, {2, 0}});
    ASSERT_NE(destroyer, nullptr);
    EXPECT_EQ(Listed("SequenceDestroyer"), 1);
    Core::kernel.AttachPending();  // Update(0): the first square already
    EXPECT_EQ(destroyer->chain.size(), 2u);
    EXPECT_EQ(Listed("ChipRemover"), 1) << "listed from construction, attached at the next frame";
    EXPECT_EQ(At(0, 1).alpha, 0.0f) << "column 0 was left by the chain: the chip above fell, a new one on top";
    Core::kernel.Update(0.05f);
    EXPECT_EQ(destroyer->chain.size(), 1u);
    Core::kernel.AttachPending();
    Core::kernel.Update(0.05f);
    EXPECT_TRUE(destroyer->chain.empty());
    EXPECT_EQ(Listed("ChipRemover"), 3);
    for (int col = 0; col < 3; ++col)
        EXPECT_GE(At(col, 0).chip, 0) << col;
}

// The first string laid is the top row, so the ice lies at row 2, under the chain's last square. A
// refill needs a step that both takes a chip and leaves the column. The last step only breaks ice,
// so the two squares emptied before it stay empty.
TEST_F(ChainDestruction, AColumnIsRefilledOnlyOnceTheChainLeavesItAndNotAfterAnIcedSquare)
{
    Lay({"i", "A", "A"});
    SequenceDestroyer* destroyer = Destroy({{0, 0}, {0, 1}, {0, 2}});
    Core::kernel.AttachPending();
    EXPECT_EQ(At(0, 0).chip, kNoChip) << "the chain still has squares in the column";
    Core::kernel.Update(0.05f);
    Core::kernel.Update(0.05f);
    EXPECT_TRUE(destroyer->chain.empty());
    EXPECT_EQ(At(0, 2).chip, 1) << "ice keeps its chip";
    EXPECT_TRUE(At(0, 2).iceBreaking);
    EXPECT_EQ(At(0, 0).chip, kNoChip) << "the last step removed no chip: no refill";
    EXPECT_EQ(At(0, 1).chip, kNoChip);
}

TEST_F(ChainDestruction, ALevelTwoChainKeepsTheChipsNearItsEndAndExplodesOnce)
{
    Lay({"AAAAAAAAAA"});
    std::vector<IPoint> cells;
    for (int c = 0; c < 10; ++c)
        cells.push_back({c, 0});
    SequenceDestroyer* destroyer = Destroy(cells);
    // The fixture's limits are 6, 9 and 12: ten squares reach the first two, so the level is 2.
    EXPECT_EQ(destroyer->longChainLevel, 2);
    Frame(0);
    for (int i = 0; i < 9; ++i)
        Core::kernel.Update(0.05f);
    ASSERT_TRUE(destroyer->chain.empty());
    // Alpha tells new chips from old ones: a refill starts at 0, while its chip number may happen
    // to be the same as before.
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(At(c, 0).alpha, 0.0f) << "removed and refilled: " << c;
    for (int c = 7; c < 10; ++c) {
        EXPECT_EQ(At(c, 0).chip, 1) << "kept for the explosion: " << c;
        EXPECT_EQ(At(c, 0).alpha, 1.0f) << c;
    }
    EXPECT_EQ(Played("BombBoom2"), 0);
    // Forty frames are 2 s, room for the explosion and for the trail to run out. A count of 1
    // afterwards shows that later checks do not repeat it.
    for (int i = 0; i < 40; ++i)
        Frame(0.05f);
    EXPECT_EQ(Played("BombBoom2"), 1);
    EXPECT_EQ(Listed("SequenceDestroyer"), 0);
}

TEST_F(ChainDestruction, AKilledDestroyerNeverExplodes)
{
    Lay({"AAAAAAAAAA"});
    std::vector<IPoint> cells;
    for (int c = 0; c < 10; ++c)
        cells.push_back({c, 0});
    Destroy(cells);
    Frame(0);
    for (int i = 0; i < 9; ++i)
        Core::kernel.Update(0.05f);
    // The chain is already empty but the check that would set off the explosion has not run yet,
    // so the kill comes just in time to prevent it.
    field->KillController("SequenceDestroyer");
    Frame(0.05f);
    EXPECT_EQ(Listed("SequenceDestroyer"), 0);
    EXPECT_EQ(Played("BombBoom2"), 0);
}

TEST_F(ChainDestruction, ALargeFrameStillTakesOneSquareAndTheNextUpdatesCatchUp)
{
    Lay({"AAAAA"});
    SequenceDestroyer* destroyer = Destroy({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    Core::kernel.AttachPending();
    // Ten steps of 0.05 s would fit in this frame, yet one square goes: 5 became 4 at attach and
    // is now 3. The time left over is kept, so even an Update(0) takes the next square.
    Core::kernel.Update(0.5f);
    EXPECT_EQ(destroyer->chain.size(), 3u);
    EXPECT_GT(destroyer->time, 0.0f);
    Core::kernel.Update(0);
    EXPECT_EQ(destroyer->chain.size(), 2u);
}

TEST_F(ChainDestruction, TheTrailOutlivesTheSquares)
{
    Lay({"AAA"});
    SequenceDestroyer* destroyer = Destroy({{0, 0}, {1, 0}, {2, 0}});
    Frame(0);
    Frame(0.05f);
    Frame(0.05f);
    ASSERT_TRUE(destroyer->chain.empty());
    Frame(0.05f);
    EXPECT_EQ(Listed("SequenceDestroyer"), 1);
    // For three squares the progress starts at 0.1 and grows by 20 / 3 * 1.05 = 7 a second. After
    // 0.15 s it is 1.15, and it reaches 2 after 1.9 / 7, about 0.27 s.
    EXPECT_LT(destroyer->trailProgress, 2.0f);
    for (int i = 0; i < 10 && Listed("SequenceDestroyer"); ++i)
        Frame(0.05f);
    EXPECT_EQ(Listed("SequenceDestroyer"), 0) << "gone once the trail's progress reaches 2 (about 0.27 s)";
}

TEST_F(ChainDestruction, AFifteenChainCountsUnderTwelveAndAddsToTheSquares)
{
    auto info = MakeInfo(0);
    info->StatisticsEnable(true);
    const int before = info->GetSquares();
    Lay({"AAAAAAAAAAAAAAA"});
    std::vector<IPoint> cells;
    for (int c = 0; c < 15; ++c)
        cells.push_back({c, 0});
    // No frame runs before the counts are read, so making the destroyer is what books the chain:
    // 15 reaches the limit of 12 and counts once there.
    Destroy(cells);
    EXPECT_EQ(field->statistics.GetInt("NumberOfChain12", 0), 1);
    EXPECT_EQ(field->statistics.GetInt("TotalSquares", 0), 15);
    EXPECT_EQ(info->GetLocalIntOrDef("Squares", 0), before + 15);
    Core::kernel.Clear();
}

TEST_F(ChainDestruction, PauseStopsTheUpdatesButTheCheckStillRunsAndContinueResumes)
{
    Lay({"AAAAAAAAAA"});
    std::vector<IPoint> cells;
    for (int c = 0; c < 10; ++c)
        cells.push_back({c, 0});
    SequenceDestroyer* destroyer = Destroy(cells);
    Frame(0);
    field->AcceptMessage(Message("Pause"));
    Frame(0.05f);
    EXPECT_EQ(destroyer->chain.size(), 9u) << "paused: no update";
    field->AcceptMessage(Message("Continue"));
    for (int i = 0; i < 9; ++i)
        Frame(0.05f);
    ASSERT_TRUE(destroyer->chain.empty());
    // The chain has just emptied and the explosion is due at the next check, so the pause falls
    // between the two.
    field->AcceptMessage(Message("Pause"));
    Frame(0.05f);
    EXPECT_EQ(Played("BombBoom2"), 1) << "the final action runs in the check, paused or not";
    const float progress = destroyer->trailProgress;
    Frame(0.05f);
    EXPECT_EQ(destroyer->trailProgress, progress);
    field->AcceptMessage(Message("Continue"));
    Frame(0.05f);
    EXPECT_GT(destroyer->trailProgress, progress);
}

TEST_F(ChainDestruction, AControllerDoneAtItsFirstCheckGetsNoFrameUpdate)
{
    Lay({"A"});
    // The delay of -1 is stored as a time of +1, the end of a remover's run, so it is done before
    // it has moved at all.
    auto* remover = static_cast<Game::ChipRemover*>(field->CreateController(
        FieldServices::Get().controllers.ChipRemover, 0.0f, 0.0f, 0.0f, 1, -1.0f, std::string(), 0.0f, field.get()));
    Core::kernel.AttachPending();
    EXPECT_EQ(remover->time, 1.0f) << "Update(0) at attach leaves the time";
    Core::kernel.Update(0.1f);
    EXPECT_EQ(Listed("ChipRemover"), 0);
}

TEST_F(ChainDestruction, ARemoverWaitsItsDelayInRealSecondsThenRunsAQuarterSecond)
{
    Lay({"A"});
    // The time starts at minus the delay, -0.5, and rises in real seconds to 0. From there it runs
    // four times as fast: 0.125 s gives 0.5, another 0.125 s gives 1, and the check in the
    // following frame removes it.
    auto* remover = static_cast<Game::ChipRemover*>(field->CreateController(
        FieldServices::Get().controllers.ChipRemover, 0.0f, 0.0f, 0.0f, 1, 0.5f, std::string(), 0.0f, field.get()));
    Frame(0);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(remover->time, -0.25f);
    Frame(0.25f);
    Frame(0.125f);
    EXPECT_FLOAT_EQ(remover->time, 0.5f);
    Frame(0.125f);
    Frame(0.01f);
    EXPECT_EQ(Listed("ChipRemover"), 0);
}

TEST_F(ChainDestruction, TheSourceOpenerHitsOnceAndOpensTheFlowHalfASecondLater)
{
    Lay({"2"});
    field->energyClosed = true;
    field->CreateController(FieldServices::Get().controllers.DelayDestroySquare, 0.75f, field.get(), true, 0, 0);
    Frame(0);
    // The two frames end at 0.5 s and 0.8 s, on either side of the 0.75 s delay.
    Frame(0.5f);
    EXPECT_TRUE(field->energyClosed);
    Frame(0.3f);
    EXPECT_FALSE(field->energyClosed);
    EXPECT_FLOAT_EQ(field->energyStartDelay, 0.5f);
    EXPECT_TRUE(At(0, 0).earthBreaking);
    // Closed again by hand, so that a second hit would show as an opening.
    field->energyClosed = true;
    Frame(0.3f);
    EXPECT_TRUE(field->energyClosed) << "the hit happens once";
    EXPECT_EQ(Listed("DelayDestroySquare"), 0);
}

TEST_F(ChainDestruction, AFieldGoneFirstLeavesNothingThatTouchesIt)
{
    Lay({"AAAAA"});
    Destroy({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    Frame(0);
    Frame(0.05f);  // removers pending and active, the destroyer active
    field->CreateController(FieldServices::Get().controllers.DelayDestroySquare, 0.75f, field.get(), true, 0, 0);
    // The manager still holds pending and active controllers at this point. They must notice that
    // the field is gone and drop out by themselves.
    field.reset();
    Core::kernel.AttachPending();  // Update(0) of a pending one whose field is gone
    Core::kernel.Update(0.05f);
    EXPECT_EQ(Core::kernel.GetActiveCount(), 0u);
}

TEST_F(ChainDestruction, AFreedControllerBlockComesBackFromThePool)
{
    Lay({"A"});
    GameFieldController* first = field->CreateController(FieldServices::Get().controllers.ChipRemover, 0.0f, 0.0f,
                                                         0.0f, 1, 0.0f, std::string(), 0.0f, field.get());
    // Only the address is kept for the comparison, since the controller behind it is gone by then.
    void* block = first;
    Frame(0);
    Frame(1.0f);
    Frame(0);
    ASSERT_EQ(Listed("ChipRemover"), 0);
    GameFieldController* second = field->CreateController(FieldServices::Get().controllers.ChipRemover, 0.0f, 0.0f,
                                                          0.0f, 2, 0.0f, std::string(), 0.0f, field.get());
    EXPECT_EQ(static_cast<void*>(second), block);
    // The reused block holds a newly built remover: its chip is 2, not the 1 of the first.
    EXPECT_EQ(static_cast<Game::ChipRemover*>(second)->chip, 2);
}

}  // namespace
