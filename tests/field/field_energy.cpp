// The energy flow on small boards: the spread threshold, counting, tubes and
// bridges, the full pool's overflow queue, the square filling, and a golden
// run along a corridor.

#include <map>

#include "play_support.h"

namespace {

using playtest::PlayTest;

// A tube puzzle of pieces keyed by piece index.
class FakeTubes : public FieldFeatureCollection {
public:
    const FieldTubePiece* TubePieceAt(int puzzle, int piece) const override
    {
        auto it = pieces.find(piece);
        return puzzle == 0 && it != pieces.end() ? &it->second : nullptr;
    }
    std::map<int, FieldTubePiece> pieces;
};

class EnergyTest : public PlayTest {
protected:
    void Open(const std::vector<std::string>& rows)
    {
        Lay(rows);
        field->ResetEnergy(true);
        field->energyClosed = false;
    }

    bool LiveAt(int x, int y, int layer)
    {
        EnergyPart* part = field->EnergyPartAt(x, y, layer);
        return part && part != &field->wallPart && part->alive;
    }

    FakeTubes* InstallTubes()
    {
        auto tubes = std::make_unique<FakeTubes>();
        FakeTubes* raw = tubes.get();
        field->features[GameField::kTubesPuzzles] = std::move(tubes);
        return raw;
    }

    void PutTube(FakeTubes* tubes, int col, int row, int type, int rotation)
    {
        FieldTubePiece piece;
        piece.type = type;
        piece.rotation = rotation;
        const int index = static_cast<int>(tubes->pieces.size());
        tubes->pieces[index] = piece;
        Square& square = At(col, row);
        square.tubePuzzle = 0;
        square.tubePiece = index;
        square.earth = 1;
    }
};

TEST_F(EnergyTest, ExactlyTheThresholdSpreads)
{
    const struct {
        float value;
        bool spreads;
    } cases[] = {{10.0f, true}, {9.99f, false}, {10.5f, true}};
    for (const auto& c : cases) {
        Open({"0"});
        EnergyPart* part = field->SpawnEnergyPart(0, 5, 5, c.value);
        ASSERT_NE(part, nullptr);
        field->UpdateEnergyFlow(1.0f / 60);
        EXPECT_EQ(LiveAt(5, 6, 0), c.spreads) << c.value;
        EXPECT_EQ(LiveAt(6, 5, 0), c.spreads) << c.value;
        EXPECT_EQ(field->energyParts.liveCount, c.spreads ? 5 : 1) << c.value;
    }
}

TEST_F(EnergyTest, OnlyAPartAbove255IsCountedAndOnce)
{
    Open({"0"});
    EnergyPart* at255 = field->SpawnEnergyPart(0, 2, 2, 255);
    EnergyPart* above = field->SpawnEnergyPart(0, 7, 7, 256);
    field->UpdateEnergyFlow(1.0f / 60);
    field->UpdateEnergyFlow(1.0f / 60);
    EXPECT_FALSE(at255->counted);
    EXPECT_TRUE(above->counted);
    EXPECT_EQ(above->speed, 0.0f);
    const Square& square = At(0, 0);
    EXPECT_EQ(square.energyCount[0], 1);
    EXPECT_EQ(square.quadrantCount[0][3], 1);  // sub-cell (7, 7) is the upper right quarter
    EXPECT_EQ(square.quadrantCount[0][0], 0);
}

TEST_F(EnergyTest, ClosedPausedOrDelayedFlowDoesNothing)
{
    Open({"0"});
    field->SpawnEnergyPart(0, 5, 5, 50);
    field->energyClosed = true;
    field->UpdateEnergyFlow(0.1f);
    EXPECT_EQ(field->energyParts.liveCount, 1);
    field->energyClosed = false;
    field->energyStartDelay = 0.5f;
    field->UpdateEnergyFlow(0.3f);
    EXPECT_EQ(field->energyParts.liveCount, 1);
    field->UpdateEnergyFlow(0.3f);
    EXPECT_EQ(field->energyParts.liveCount, 5);
}

TEST_F(EnergyTest, StraightTubeTurnedOnceLeavesOnlyRightOrLeft)
{
    Open({"000", "000", "000"});
    FakeTubes* tubes = InstallTubes();
    PutTube(tubes, 1, 1, 1, 1);
    field->OpenSquareEnergyCells(1, 1);
    // One part on each edge of the tube square, each ready to spread outwards.
    field->SpawnEnergyPart(0, 15, 19, 50);  // top edge
    field->SpawnEnergyPart(0, 19, 15, 50);  // right edge
    field->SpawnEnergyPart(0, 15, 10, 50);  // bottom edge
    field->SpawnEnergyPart(0, 10, 15, 50);  // left edge
    field->UpdateEnergyFlow(1.0f / 60);
    EXPECT_FALSE(LiveAt(15, 20, 0));
    EXPECT_TRUE(LiveAt(20, 15, 0));
    EXPECT_FALSE(LiveAt(15, 9, 0));
    EXPECT_TRUE(LiveAt(9, 15, 0));
}

TEST_F(EnergyTest, BridgePassesBothLayers)
{
    Open({"000", "000", "000"});
    FakeTubes* tubes = InstallTubes();
    PutTube(tubes, 1, 1, 4, 0);
    // The vertical tube carries layer 1, the horizontal one layer 0.
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            const bool vertical = i >= 3 && i <= 6;
            const bool horizontal = j >= 3 && j <= 6;
            if (!vertical && !horizontal)
                continue;
            field->EmptyEnergyCell(10 + i, 10 + j);
            if (!horizontal)
                field->WallEnergySlot(10 + i, 10 + j, 0);
            if (!vertical)
                field->WallEnergySlot(10 + i, 10 + j, 1);
        }
    EXPECT_TRUE(field->IsBridgeSquare(At(1, 1)));
    // From below into the vertical tube: layer 0 is walled there, layer 1 takes it.
    field->SpawnEnergyPart(0, 15, 9, 50);
    // From the left into the horizontal tube, on layer 0.
    field->SpawnEnergyPart(0, 9, 14, 50);
    // Out of the vertical tube at its top, back onto layer 0 of a plain square.
    field->SpawnEnergyPart(1, 14, 19, 50);
    field->UpdateEnergyFlow(1.0f / 60);
    EXPECT_TRUE(LiveAt(15, 10, 1));
    EXPECT_FALSE(LiveAt(15, 10, 0));
    EXPECT_TRUE(LiveAt(10, 14, 0));
    EXPECT_TRUE(LiveAt(14, 20, 0));
    EXPECT_FALSE(LiveAt(14, 20, 1));
}

TEST_F(EnergyTest, FullPoolQueuesOneSpawnPerCellAndCreatesItWhenASlotFrees)
{
    std::vector<std::string> rows(6, "000000");
    Open(rows);
    int made = 0;
    for (int x = 0; x < 60 && made < EnergyPool::kSize; ++x)
        for (int y = 0; y < 60 && made < EnergyPool::kSize; ++y)
            if (field->SpawnEnergyPart(0, x, y, 0))
                ++made;
    ASSERT_EQ(field->energyParts.liveCount, EnergyPool::kSize);
    // Cells (59, 20) onwards are still empty.
    EXPECT_EQ(field->SpawnEnergyPart(0, 59, 30, 7), nullptr);
    EXPECT_EQ(field->SpawnEnergyPart(0, 59, 30, 9), nullptr);
    ASSERT_EQ(field->energyParts.overflow.size(), 1u);
    EXPECT_TRUE(field->energyGrid.IsPending(59, 30, 0));

    EnergyPart* first = field->EnergyPartAt(0, 0, 0);
    field->WallEnergySlot(0, 0, 0);
    field->FreeEnergyPart(*first);
    field->UpdateEnergyFlow(0);
    EXPECT_TRUE(field->energyParts.overflow.empty());
    EXPECT_FALSE(field->energyGrid.IsPending(59, 30, 0));
    ASSERT_TRUE(LiveAt(59, 30, 0));
    EXPECT_EQ(field->EnergyPartAt(59, 30, 0)->value, 7.0f);
}

TEST_F(EnergyTest, PendingPartWaitsAndFullSquareShedsItsParts)
{
    Open({"00"});
    EnergyPart* part = field->SpawnEnergyPart(0, 5, 5, 50);
    field->energyGrid.SetPending(5, 5, 0, true);
    field->UpdateEnergyFlow(1.0f / 60);
    EXPECT_EQ(field->energyParts.liveCount, 1);
    field->energyGrid.SetPending(5, 5, 0, false);
    At(0, 0).layerFull[0] = true;
    field->UpdateEnergyFlow(1.0f / 60);
    EXPECT_FALSE(part->alive);
    EXPECT_TRUE(field->IsEnergyWall(5, 5, 0));
}

TEST_F(EnergyTest, TimerStartsOnlyWhenASquareIsFullOnLayer0)
{
    Open({"0000"});
    field->receivers.push_back(std::make_unique<playtest::PlainReceiver>(2, 0, 1, 1));
    FieldReceiver& receiver = *field->receivers.front();
    Square& square = At(0, 0);
    square.bonusItem = 3;
    square.energyCount[0] = 99;
    square.energyCount[1] = 100;
    field->UpdateSquareFill(square, 1.0f);
    EXPECT_FALSE(receiver.timerRunning);
    EXPECT_TRUE(square.layerFull[1]);
    square.energyCount[0] = 100;
    field->UpdateSquareFill(square, 0.25f);
    EXPECT_FLOAT_EQ(square.layerFill[0], 0.5f);
    EXPECT_FALSE(receiver.timerRunning);
    field->UpdateSquareFill(square, 0.25f);
    EXPECT_TRUE(square.layerFull[0]);
    EXPECT_TRUE(receiver.timerRunning);
    field->UpdateSquareFill(square, 0.25f);
    ASSERT_EQ(field->bonusFiring.size(), 1u);
    EXPECT_EQ(field->bonusFiring[0].kind, 3);
}

TEST_F(EnergyTest, ResetEnergyOpensPlainSquaresAndWallsTheRest)
{
    Lay({"e0123"});
    field->receivers.push_back(std::make_unique<playtest::PlainReceiver>(4, 0, 1, 1));
    field->receivers.front()->cells[0] = 2;  // open toward column + 1 only
    field->ResetEnergy(false);
    EXPECT_TRUE(LiveAt(5, 5, 0));
    EXPECT_FALSE(field->IsEnergyWall(15, 5, 0));
    EXPECT_TRUE(field->IsEnergyWall(15, 5, 1));
    EXPECT_TRUE(field->IsEnergyWall(25, 5, 0));
    EXPECT_TRUE(field->IsEnergyWall(35, 5, 0));
    // The receiver's square: no chip, earth 0, open, sides from its mask.
    const Square& receiver = At(4, 0);
    EXPECT_TRUE(receiver.noChip);
    EXPECT_EQ(receiver.earth, 0);
    EXPECT_FALSE(field->IsEnergyWall(45, 5, 0));
    EXPECT_FALSE(receiver.openSide[0]);
    EXPECT_TRUE(receiver.openSide[1]);
    EXPECT_FALSE(receiver.openSide[2]);
    EXPECT_FALSE(receiver.openSide[3]);
}

// Energy enters a receiver square only through the side its mask opens: the
// side it crosses, not the one it flows toward.
TEST_F(EnergyTest, EnergyEntersAReceiverThroughItsOpenSide)
{
    const struct {
        std::vector<std::string> rows;
        IPoint receiverCell;
        int mask;
        IPoint from, to;  // sub-cells either side of the shared edge
        bool enters;
    } cases[] = {
        {{"00"}, {1, 0}, 1, {9, 5}, {10, 5}, true},       // open toward column - 1, energy from the left
        {{"00"}, {1, 0}, 2, {9, 5}, {10, 5}, false},      // open toward column + 1 only
        {{"00"}, {0, 0}, 2, {10, 5}, {9, 5}, true},       // open toward column + 1, energy from the right
        {{"00"}, {0, 0}, 1, {10, 5}, {9, 5}, false},      // open toward column - 1 only
        {{"0", "0"}, {0, 1}, 4, {5, 9}, {5, 10}, true},   // open toward row - 1, energy from below
        {{"0", "0"}, {0, 1}, 8, {5, 9}, {5, 10}, false},  // open toward row + 1 only
        {{"0", "0"}, {0, 0}, 8, {5, 10}, {5, 9}, true},   // open toward row + 1, energy from above
        {{"0", "0"}, {0, 0}, 4, {5, 10}, {5, 9}, false},  // open toward row - 1 only
    };
    for (const auto& c : cases) {
        Lay(c.rows);
        field->receivers.clear();
        field->receivers.push_back(std::make_unique<playtest::PlainReceiver>(c.receiverCell.x, c.receiverCell.y, 1, 1));
        field->receivers.front()->cells[0] = static_cast<std::uint8_t>(c.mask);
        field->ResetEnergy(true);
        field->energyClosed = false;
        ASSERT_NE(field->SpawnEnergyPart(0, c.from.x, c.from.y, 50), nullptr);
        field->UpdateEnergyFlow(1.0f / 60);
        EXPECT_EQ(LiveAt(c.to.x, c.to.y, 0), c.enters) << "mask " << c.mask << " from " << c.from.x << "," << c.from.y;
    }
}

TEST_F(EnergyTest, OpenerReleasesTheFlowAfterItsDelayAndTheLevelFollowsTheActivity)
{
    Open({"0"});
    field->energyClosed = true;
    field->SpawnEnergyPart(0, 5, 5, 50);
    field->OpenEnergyFlow(0.5f);
    field->UpdateEnergyFlow(0.25f);
    EXPECT_EQ(field->energyActivity, 0);
    field->UpdateEnergyFlow(0.25f);
    // The seed and the four it spawned, visited in the same pass: 5 x 0.5.
    EXPECT_EQ(field->energyActivity, 2);
    for (int i = 0; i < 60; ++i)
        field->UpdateEnergyFlow(1.0f / 60);
    EXPECT_GT(field->energyActivity, 0);
    const int activity = field->energyActivity;
    field->UpdateEnergyLevel(0.125f, false);
    EXPECT_FLOAT_EQ(field->energyLevel, activity * 0.5f);
    field->UpdateEnergyLevel(0.125f, true);
    EXPECT_FLOAT_EQ(field->energyLevel, activity * 0.5f);
    field->UpdateEnergyLevel(10.0f, false);
    EXPECT_LE(field->energyLevel, 100.0f);
    EXPECT_GE(field->energyLevel, 0.0f);
}

// The energy runs from the source along a corridor to an earth wall, then
// through it once the wall square has been opened.
TEST_F(EnergyTest, GoldenCorridorReachesTheWallAndPassesItOnceReopened)
{
    Lay({"e0001000"});
    field->ResetEnergy(false);
    field->energyClosed = false;
    auto frame = [this]() {
        field->UpdateEnergyFlow(1.0f / 60);
        for (Square& square : field->squares)
            field->UpdateSquareFill(square, 1.0f / 60);
    };
    auto reached = [this](int subX) {
        for (int y = 0; y < 10; ++y)
            if (LiveAt(subX, y, 0))
                return true;
        return false;
    };
    int frames = 0;
    while (!reached(39) && frames < 20000) {
        frame();
        ++frames;
    }
    EXPECT_EQ(frames, 391);
    for (int i = 0; i < 600; ++i)
        frame();
    EXPECT_FALSE(reached(40));
    EXPECT_TRUE(field->IsEnergyWall(40, 5, 0));

    // The earth hit's reopening: the cells empty, energy along the shared edge.
    Square& wall = At(4, 0);
    wall.earth = 0;
    field->OpenSquareEnergyCells(4, 0);
    for (int y = 0; y < 10; ++y)
        field->SpawnEnergyPart(0, 40, y, 255);
    int through = 0;
    while (!reached(50) && through < 20000) {
        frame();
        ++through;
    }
    EXPECT_EQ(through, 92);
}

}  // namespace
