// The energy flow over the sub-grid: parts spread from the source through the
// open squares, fill them, and die once their square or quarter is full.

#include <algorithm>
#include <cmath>

#include "foundation/Random.h"
#include "game/field/GameField.h"
#include "game/field/TubeOpenings.h"
#include "game/state/GameInfo.h"

namespace {

// Squares are 10 x 10 sub-cells of 4.4 pixels, 44 pixels a side. The 100 in EnergyFillThreshold is
// the number of sub-cells in a square.
constexpr int kSubCells = 10;
constexpr float kPixelsPerSubCell = 4.4f;
constexpr float kMaxPartValue = 1000.0f;
constexpr float kCountedValue = 255.0f;

// Up, right, down, left.
constexpr int kStepX[4] = {0, 1, 0, -1};
// The opposite of direction d is (d + 2) % 4, and Square::openSide uses the same order.
// UpdateEnergyFlow and ApplyReceiverSquares both depend on this.
constexpr int kStepY[4] = {1, 0, -1, 0};

// Division truncating toward zero, as the square of a sub-cell is found: the
// border sub-cell -1 belongs to square 0, which is harmless because the outer
// ring stays walled and only a square's own cells are ever opened.
int SquareOf(int sub) { return sub / kSubCells; }

// Quarters are numbered 0 and 1 for the lower rows, 2 and 3 for the higher. Sub-cell (27, 43) lies
// at (7, 3) in its square, so it is 14 / 10 + 6 / 10 * 2 = 1; with subY = 48 it is 3. The border
// sub-cell -1 comes out as 0 and never as a negative index.
int QuarterOf(int subX, int subY)
{
    const int i = subX - SquareOf(subX) * kSubCells;
    const int j = subY - SquareOf(subY) * kSubCells;
    return (i * 2) / kSubCells + ((j * 2) / kSubCells) * 2;
}

}  // namespace

// Fills in a part from the pool and enters it in the grid; null means the pool gave none. The
// value starts at 0, so a caller that wants another sets it afterwards.
EnergyPart* GameField::CreateEnergyPart(int layer, int subX, int subY)
{
    EnergyPart* part = CreateEnergyPart();
    if (!part)
        return nullptr;
    part->value = 0;
    part->counted = false;
    part->subX = subX;
    part->subY = subY;
    part->layer = layer;
    part->speed = 0.5f + 1.8f * math::RandFraction();
    part->wobble = 2.0f * math::RandFraction() - 1.0f;
    // Either -1 or 0 pixels off the sub-cell's centre, for drawing.
    part->drawX = (static_cast<float>(subX) + 0.5f) * kPixelsPerSubCell - static_cast<float>(math::Rand() % 2);
    part->drawY = (static_cast<float>(subY) + 0.5f) * kPixelsPerSubCell - static_cast<float>(math::Rand() % 2);
    part->drawZ = 0;
    part->alive = true;
    energyGrid.SetPending(subX, subY, layer, false);
    // The grid slot holds the part's pool index, or kNone or kWall in its place. This entry is how
    // neighbours find the part, so part and slot must point at each other for as long as it lives.
    energyGrid.SetPart(subX, subY, layer, static_cast<std::uint16_t>(part->poolIndex));
    timeSinceLastPart = 0;
    return part;
}

// Null when the square has no tube link, when there is no tubes collection, or when the collection
// does not answer the link. Callers treat each of these as a square without a tube.
const FieldTubePiece* GameField::TubePieceOn(const Square& square) const
{
    if (square.tubePuzzle < 0 || square.tubePiece < 0)
        return nullptr;
    const FieldFeatureCollection* tubes = features[kTubesPuzzles].get();
    return tubes ? tubes->TubePieceAt(square.tubePuzzle, square.tubePiece) : nullptr;
}

bool GameField::IsBridgeSquare(const Square& square) const
{
    const FieldTubePiece* piece = TubePieceOn(square);
    return piece && piece->type == TubeOpenings::kBridge;
}

EnergyPart* GameField::EnergyPartAt(int subX, int subY, int layer)
{
    return PartOfSlot(energyGrid.Part(subX, subY, layer));
}

bool GameField::IsEnergyWall(int subX, int subY, int layer) const
{
    return energyGrid.Part(subX, subY, layer) == EnergyGrid::kWall;
}

void GameField::EmptyEnergyCell(int subX, int subY)
{
    for (int layer = 0; layer < EnergyGrid::kLayers; ++layer) {
        energyGrid.SetPart(subX, subY, layer, EnergyGrid::kNone);
        energyGrid.SetPending(subX, subY, layer, false);
    }
}

// A slot left at kNone would be filled again by the next neighbour, so a dead part's slot is
// walled instead.
void GameField::WallEnergySlot(int subX, int subY, int layer)
{
    energyGrid.SetPart(subX, subY, layer, EnergyGrid::kWall);
    energyGrid.SetPending(subX, subY, layer, false);
}

// Ordinary squares carry energy on layer 0 only; layer 1 stays walled. Square (3, 2) covers
// sub-cells 30 to 39 by 20 to 29.
void GameField::OpenSquareEnergyCells(int col, int row)
{
    for (int i = 0; i < kSubCells; ++i)
        for (int j = 0; j < kSubCells; ++j) {
            const int x = col * kSubCells + i, y = row * kSubCells + j;
            energyGrid.SetPart(x, y, 0, EnergyGrid::kNone);
            energyGrid.SetPart(x, y, 1, EnergyGrid::kWall);
            energyGrid.SetPending(x, y, 0, false);
            energyGrid.SetPending(x, y, 1, false);
        }
}

void GameField::UpdateEnergyFlow(float dt)
{
    // Cleared before the early returns, so a closed or delayed flow counts as no activity and
    // UpdateEnergyLevel lets the level sink.
    energyActivity = 0;
    if (paused || IsPausedByTask() || energyClosed)
        return;
    energyStartDelay = std::max(0.0f, energyStartDelay - dt);
    if (energyStartDelay > 0)
        return;

    const float threshold = energyMinLevel;
    const float flow = dt * energyFlowRate;
    bool anyAlive = false;
    int processed = 0;
    // A part spawned during the pass is visited in it when its slot lies
    // after the current one: the slot order decides the results.
    for (int slot = 0; slot < EnergyPool::kSize; ++slot) {
        EnergyPart& part = energyParts.parts[slot];
        if (!part.alive)
            continue;
        anyAlive = true;
        const int layer = part.layer;
        // A pending part does nothing yet, but it has already been counted as alive, so a task
        // waiting for the energy to stop goes on waiting.
        if (energyGrid.IsPending(part.subX, part.subY, layer))
            continue;
        ++processed;
        stillnessTime = 0;

        Square* own = GetSquare(SquareOf(part.subX), SquareOf(part.subY));
        const int quarter = QuarterOf(part.subX, part.subY);
        // A full square or quarter needs no more parts. The slot is walled before the part is
        // freed, while its coordinates still belong to it.
        if (own->layerFull[layer] || own->quadrantFull[layer][quarter]) {
            WallEnergySlot(part.subX, part.subY, layer);
            FreeEnergyPart(part);
            continue;
        }
        // A weak part does not spread, but its neighbours can still raise it in the branch below
        // until it passes the threshold.
        if (part.value < threshold)
            continue;

        const bool bridge = IsBridgeSquare(*own);
        const FieldTubePiece* ownPiece = TubePieceOn(*own);
        for (int d = 0; d < 4; ++d) {
            const int nx = part.subX + kStepX[d], ny = part.subY + kStepY[d];
            Square* n = GetSquare(SquareOf(nx), SquareOf(ny));
            const bool same = n == own;
            const bool nBridge = !same && IsBridgeSquare(*n);

            // Inside a square the layer never changes. Entering a bridge takes layer 1 where layer
            // 0 is walled at that sub-cell, and leaving a bridge for another square returns to
            // layer 0.
            int targetLayer = layer;
            if (!same) {
                if (nBridge)
                    targetLayer = energyGrid.Part(nx, ny, 0) == EnergyGrid::kWall ? 1 : 0;
                else if (bridge)
                    targetLayer = 0;
            }
            const std::uint16_t target = energyGrid.Part(nx, ny, targetLayer);
            if (target == EnergyGrid::kWall)
                continue;  // growing the wall has no effect
            if (target != EnergyGrid::kNone) {
                // The neighbour grows by its own speed times this part's value, and this part
                // loses nothing. With speed 1, value 200 and flow 0.01 it gains 2.
                if (EnergyPart* other = PartOfSlot(target))
                    other->value = std::min(kMaxPartValue, other->value + other->speed * part.value * flow);
                continue;
            }
            // Openings matter only between squares, so a free sub-cell of the same square is
            // filled without a test.
            if (same) {
                SpawnEnergyPart(layer, nx, ny, 0);
                continue;
            }
            // The side of n the energy crosses faces back toward the part.
            if (!n->openSide[(d + 2) % 4])
                continue;
            // Out of a tube into a plain square only through the piece's openings.
            if (ownPiece && n != &sentinel && !TubePieceOn(*n) &&
                TubeOpenings::Opening(ownPiece->type, ownPiece->rotation, d) == 0)
                continue;
            SpawnEnergyPart(energyGrid.Part(nx, ny, 0) == EnergyGrid::kWall ? 1 : 0, nx, ny, 0);
        }

        // Each part is counted once, and the counts are what UpdateSquareFill compares with its
        // thresholds. Speed 0 stops its growth from then on, but it goes on feeding its neighbours
        // until its square or quarter is full.
        if (!part.counted && part.value > kCountedValue) {
            part.counted = true;
            if (own != &sentinel)  // the sentinel is never written
                own->AddEnergy(layer, quarter);
            part.speed = 0;
        }
    }

    if (!anyAlive && taskQueue && taskQueue->GetActiveTaskName() == "WaitStopEnergy")
        taskQueue->AcceptMessage(Message("StopWaitTask"));

    // Half the number of working parts, at most 100: 60 parts give 30, and from 200 on the value
    // stays at 100.
    energyActivity = std::min(100, static_cast<int>(static_cast<float>(processed) * 0.5f));

    std::size_t drained = 0;
    while (drained < energyParts.overflow.size() && energyParts.liveCount < EnergyPool::kSize) {
        // Spawns that found the pool full are made up in their order of arrival, as far as places
        // were freed. The value is set after creation, which resets it to 0; the rest waits for a
        // later pass.
        const EnergyPool::PendingSpawn spawn = energyParts.overflow[drained++];
        if (EnergyPart* part = CreateEnergyPart(spawn.layer, spawn.subX, spawn.subY))
            part->value = spawn.value;
    }
    energyParts.overflow.erase(energyParts.overflow.begin(), energyParts.overflow.begin() + static_cast<long>(drained));
}

int GameField::EnergyFillThreshold(const Square& square) const
{
    if (square.tubePuzzle == -1)
        return 100;
    // A link the tubes puzzle does not answer counts as a plain square.
    const FieldTubePiece* piece = TubePieceOn(square);
    return piece ? TubeOpenings::Capacity(piece->type) : 100;
}

void GameField::UpdateSquareFill(Square& square, float dt)
{
    const int threshold = EnergyFillThreshold(square);
    for (int layer = 0; layer < EnergyGrid::kLayers; ++layer) {
        // The fill rises by 2 * dt per call, so it needs half a unit of time after the count is
        // reached. Only then is the full flag set, which makes UpdateEnergyFlow remove the parts.
        // The flag also closes this branch, so its effects happen once.
        if (!square.layerFull[layer] && square.energyCount[layer] >= threshold) {
            square.layerFill[layer] = std::min(1.0f, square.layerFill[layer] + 2.0f * dt);
            if (square.layerFill[layer] >= 1.0f) {
                square.layerFull[layer] = true;
                if (layer == 0) {
                    // Firing removes the bonus item, so it is queued once.
                    if (square.bonusItem >= 0)
                        bonusFiring.push_back(BonusFiring{square.bonusItem, square.col, square.row});
                    // The first square to fill on layer 0 starts the timer of the first receiver,
                    // wherever that square lies.
                    if (!receivers.empty() && receivers.front())
                        receivers.front()->timerRunning = true;
                }
            }
        }
        for (int q = 0; q < 4; ++q) {
            // A quarter needs a fourth of the threshold, 25 of 100, and fills independently of the
            // whole layer, so parts may die there earlier.
            if (square.quadrantFull[layer][q] || square.quadrantCount[layer][q] < threshold / 4)
                continue;
            square.quadrantFill[layer][q] = std::min(1.0f, square.quadrantFill[layer][q] + 2.0f * dt);
            if (square.quadrantFill[layer][q] >= 1.0f)
                square.quadrantFull[layer][q] = true;
        }
    }
}

void GameField::ApplyReceiverSquares()
{
    for (const std::unique_ptr<FieldReceiver>& receiver : receivers) {
        if (!receiver)
            continue;
        for (int c = receiver->x; c < receiver->x + receiver->width; ++c)
            for (int r = receiver->y; r < receiver->y + receiver->height; ++r) {
                // Receivers do not create squares: a cell of theirs without one is passed over.
                Square* square = WritableSquare(c, r);
                if (!square)
                    continue;
                const int mask = receiver->CellMask(c, r);
                square->noChip = true;
                square->earth = 0;
                // The mask's bits: 0 toward column - 1, 1 toward column + 1,
                // 2 toward row - 1, 3 toward row + 1.
                square->openSide[0] = (mask & 8) != 0;
                // A mask of 10, bits 8 and 2, opens sides 0 and 1, toward the next row and the
                // next column.
                square->openSide[1] = (mask & 2) != 0;
                square->openSide[2] = (mask & 4) != 0;
                square->openSide[3] = (mask & 1) != 0;
            }
    }
}

// The order matters: everything is walled and the pool emptied, then the receivers set earth 0 on
// their squares, and only then are squares opened by their earth. Applied later, the receivers'
// squares could stay walled.
void GameField::ResetEnergy(bool leaveOutSeed)
{
    WallEnergyGrid();
    ResetEnergyPool();
    ApplyReceiverSquares();
    for (const Square& square : squares) {
        if (square.tubePuzzle != -1) {
            const FieldTubePiece* piece = TubePieceOn(square);
            if (piece && piece->open)
                OpenSquareEnergyCells(square.col, square.row);
            // A tube square depends on its piece alone; its earth is not looked at, so a closed
            // piece keeps the square walled.
            continue;
        }
        if (square.earth == 0 && square.barrierGate == -1 && square.blockPuzzle == -1)
            OpenSquareEnergyCells(square.col, square.row);
    }
    // The seed goes to sub-cell 5, 5 of the source's square: source (4, 6) gives (45, 65). Its
    // start value of 200 is below the 255 at which a part is counted.
    if (!leaveOutSeed && HasEnergySource())
        SpawnEnergyPart(0, energySource.x * kSubCells + 5, energySource.y * kSubCells + 5, 200);
}

// A source outside the board means there is none. The test also keeps the seed's sub-cell inside
// the grid.
bool GameField::HasEnergySource() const
{
    return energySource.x >= 0 && energySource.x < kBoardSize && energySource.y >= 0 && energySource.y < kBoardSize;
}

void GameField::OpenEnergyFlow(float delay)
{
    // The delay runs down in UpdateEnergyFlow and stands still while the game is paused. The pass
    // that brings it to 0 already moves the energy.
    energyClosed = false;
    energyStartDelay = delay;
}

void GameField::UpdateEnergyLevel(float dt, bool pausedOrHeld)
{
    GameInfo* info = Info();
    const bool playing = info && info->GetEnergySoundChannel() != -1;
    // A pause silences the sound but keeps energyLevel, so the volume resumes where it was.
    if (pausedOrHeld) {
        if (playing)
            info->SetEnergySoundVolume(0);
        return;
    }
    // Moves the level toward the activity by a share of dt * 4: from 20 toward 60 with dt = 0.05
    // it goes to 28. After a long frame the share can pass 1 and overshoot, and the clamp keeps
    // the volume between 0 and 1.
    energyLevel = std::clamp(energyLevel + (static_cast<float>(energyActivity) - energyLevel) * dt * 4.0f, 0.0f, 100.0f);
    if (playing)
        info->SetEnergySoundVolume(energyLevel / 100.0f);
}
