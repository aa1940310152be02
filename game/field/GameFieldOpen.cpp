// Bringing a level onto the field by name, and the two distance maps from its
// first receiver that the camera, the hint and the update read.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/MessageBoxSink.h"
#include "foundation/Random.h"
#include "game/field/GameField.h"
#include "game/state/GameInfo.h"

namespace {

void ShowMissingLevel(const std::string& name)
{
    ShowMessageBox("Ошибка", "Невозможно найти уровень " + name + "!");
}

// The eight neighbour steps in the order the waves try them.
constexpr int kWaveSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

}  // namespace

// A name the game info does not know leaves its current level as it was, and the same goes for a
// run without game info.
void GameField::SelectLevelIndex(const std::string& name)
{
    if (GameInfo* info = Info()) {
        const int index = info->FindLevelIndex(name);
        if (index != -1)
            info->SetLevel(index);
    }
}

bool GameField::OpenLevel(const std::string& name)
{
    // The name is stored before the load, so it stays set even when the load fails and the method
    // returns false.
    levelName = name;
    AcceptMessage(Message("ClearLevel"));
    SelectLevelIndex(name);
    if (!LoadLevel(name, true)) {
        ShowMissingLevel(name);
        return false;
    }
    GameInfo* info = Info();
    // Without game info the level number falls back to 0.
    levelNumber = info ? info->LevelNumberByName(levelName, false) : 0;
    ComputeUsedSize();
    FillBoardColours();
    BuildOutline();
    if (selectedDecoration) {
        selectedDecoration->Deselect();
        selectedDecoration.reset();
    }
    selectedReceiver = -1;
    // The starting time comes from the first receiver, or is 300 when the list is empty or its
    // first entry is null.
    levelTime = !receivers.empty() && receivers.front() ? receivers.front()->initTime : 300.0f;
    Reset();
    ApplyReceiverSquares();
    // The snapshot is taken after Reset and ApplyReceiverSquares, so whatever they change in the
    // squares is part of the stored start state.
    startSquares = squares;
    mapForBook = false;
    return true;
}

bool GameField::StartLevelByName(const std::string& name)
{
    ResetStatistics();
    AcceptMessage(Message("ClearLevel"));
    SelectLevelIndex(name);
    if (!LoadLevel(name, true)) {
        ShowMissingLevel(name);
        return false;
    }
    for (BonusSlot& slot : bonusSlots)
        slot.charge = 256;
    ResetEnergy(false);
    BuildOutline();
    FillBoardColours();
    Reset();
    editMode = false;
    ResetLogValues();
    startSquares = squares;
    BuildEnergyPalette(-1);
    ComputeDistanceMaps();
    KillController("FieldMover");
    FieldControllerCreators& make = FieldServices::Get().controllers;
    CreateController(make.MoveFieldOnStart, this, false);
    CreateController(make.DelaySendMessage, std::string("GameLayer"), std::string("GameField"),
                     Message("PlayStartSound"), 4.2f, this);
    return true;
}

// The seed and the single pass of waves over one map; a cell reached again
// over a shorter way is lowered but not passed on again.
template <class Qualifies, class Cost>
void GameField::RunDistanceWaves(StartValueTable<float>& map, Qualifies qualifies, Cost cost)
{
    // The front receiver is dereferenced without a test, so callers must first make sure it
    // exists, as both of the map methods below do.
    const FieldReceiver& receiver = *receivers.front();
    // Board columns and rows 0 .. 199 only: the used size reaches 201.
    const int width = std::min(usedWidth, kBoardSize);
    const int height = std::min(usedHeight, kBoardSize);
    // Cells are stored column by column: with 200 rows to a column, cell (2, 5) is at 2 * 200 + 5
    // = 405.
    auto index = [](int col, int row) { return static_cast<std::size_t>(col) * kBoardSize + static_cast<std::size_t>(row); };
    // The queue is a member shared by both maps, so it must be emptied before each run.
    waveCells.clear();
    for (int i = 0; i < width; ++i)
        for (int j = 0; j < height; ++j) {
            const bool inside = i >= receiver.x && i < receiver.x + receiver.width && j >= receiver.y &&
                                j < receiver.y + receiver.height;
            if (inside) {
                // The seed is 8 at the cell one step in from the receiver's corner and grows by 1
                // for each step in column or row. For a receiver at (10, 10), cell (11, 11) gets 8
                // and cell (10, 10) gets 1 + 8 + 1 = 10.
                map.Set(index(i, j), static_cast<float>(std::abs(i - receiver.x - 1) + 8 + std::abs(j - receiver.y - 1)));
                waveCells.push_back(IPoint(i, j));
            } else {
                // -1 means not reached. It also wipes the values of an earlier run, and cells the
                // waves never get to keep it.
                map.Set(index(i, j), -1.0f);
            }
        }
    // The size is read again on each turn because the loop body appends cells; the run ends when
    // no new cell has been added.
    for (std::size_t taken = 0; taken < waveCells.size(); ++taken) {
        const IPoint c = waveCells[taken];
        // The value is read when the cell's turn comes, so a lowering that happened while it was
        // still waiting does reach its neighbours.
        const float v = map[index(c.x, c.y)];
        for (const auto& step : kWaveSteps) {
            const int dx = step[0], dy = step[1];
            const int nx = c.x + dx, ny = c.y + dy;
            // The range test comes first, so qualifies is not asked about a cell outside the used
            // area.
            if (nx < 0 || nx >= width || ny < 0 || ny >= height || !qualifies(nx, ny))
                continue;
            // A diagonal step needs at least one of the two cells beside it to qualify, so a wave
            // cannot slip between two blocked corners. Both cells are in range here, since each
            // mixes coordinates already checked.
            if (dx != 0 && dy != 0 && !qualifies(c.x + dx, c.y) && !qualifies(c.x, c.y + dy))
                continue;
            const float reached = v + cost(dx, dy);
            const float n = map[index(nx, ny)];
            // The exact float comparison works because -1 is stored as is, and reached values
            // start from a seed of at least 8.
            if (n == -1.0f) {
                map.Set(index(nx, ny), reached);
                waveCells.push_back(IPoint(nx, ny));
            } else if (n > reached) {
                map.Set(index(nx, ny), reached);
            }
        }
    }
}

void GameField::ComputeDistanceMaps()
{
    if (receivers.empty() || !receivers.front())
        return;
    // Here the waves run over existing squares. A step along a row costs 1, one along a column
    // sqrt(4/3), about 1.15, and a diagonal one sqrt(7/3), about 1.53.
    RunDistanceWaves(
        pathLength, [this](int col, int row) { return HasSquare(col, row); },
        [](int dx, int dy) { return std::sqrt(static_cast<float>(std::abs(dy)) * 4.0f / 3.0f + std::abs(dx)); });
    ComputeReceiverDistance();

    GameInfo* info = Info();
    if (info && info->IsStatisticsEnabled()) {
        // Starting from 0 keeps the -1 of unreached cells out of the maximum.
        float longest = 0;
        const int width = std::min(usedWidth, kBoardSize);
        const int height = std::min(usedHeight, kBoardSize);
        for (int i = 0; i < width; ++i)
            for (int j = 0; j < height; ++j)
                longest = std::max(longest, PathLengthAt(i, j));
        statistics.SetInt("FieldLength", static_cast<int>(longest));
    }
}

// Uses the same waves, but over cells with a non-zero mask and with plain distances: 1 for a
// straight step, sqrt(2) for a diagonal one.
void GameField::ComputeReceiverDistance()
{
    if (receivers.empty() || !receivers.front())
        return;
    RunDistanceWaves(
        receiverDistance, [this](int col, int row) { return MaskAt(col, row) != 0; },
        [](int dx, int dy) { return std::sqrt(static_cast<float>(std::abs(dx) + std::abs(dy))); });
}

void GameField::ComputeUsedSize()
{
    usedWidth = 0;
    usedHeight = 0;
    for (const Square& square : squares) {
        // The size runs one past the last index and leaves a spare column and row: a square in
        // column 5 gives a width of 7. Without squares both sizes stay 0.
        usedWidth = std::max(usedWidth, square.col + 2);
        usedHeight = std::max(usedHeight, square.row + 2);
    }
}

// A level of -1 stands for the current one; without game info the record is a default one.
LevelInfo GameField::LevelRecord(int level)
{
    GameInfo* info = Info();
    if (!info)
        return LevelInfo();
    return info->GetLevelInfo(level == -1 ? info->GetLevel() : level);
}

int GameField::PlayerNameId()
{
    GameInfo* info = Info();
    if (!info)
        return 0;
    if (info->HasLocalVariable("NameId"))
        return info->GetLocalInt("NameId");
    // The id is drawn once and stored as a local variable, so later calls return the same number.
    // Without game info nothing is stored and the result is 0.
    const int id = math::Rand() % 1000;
    info->SetLocalInt("NameId", id);
    return id;
}
