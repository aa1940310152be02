// The chains the player could draw now, the hint that shows one after an idle
// spell, and the reshuffle when none is left.

#include <algorithm>
#include <cmath>

#include "MM/Manager.h"
#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"
#include "game/state/GameInfo.h"

namespace {

// Depth-first paths are exponential on large regions of one colour; past
// this many probe steps a search keeps what it has found.
constexpr long kProbeBudget = 1000000;
constexpr float kNoMovesWait = 1.0f;
// Attempts run from 0 to 20. Numbers 0 to 10 rely on the random draw alone, and 11 to 20 may force
// a move by repainting neighbours.
constexpr int kReshuffleAttempts = 21;
constexpr int kForcedFromAttempt = 11;

// Row - 1, column + 1, row + 1, column - 1, as the probe looks.
constexpr int kProbeX[4] = {0, 1, 0, -1};
// Opposite directions are two entries apart, and ProbeCell uses (from + 2) % 4 to find the way
// back. Both tables must keep this order.
constexpr int kProbeY[4] = {-1, 0, 1, 0};

// Accepts only chips 0 to 31, so a cell that passes has a colour of at least 0. The search relies
// on that, since it reads a negative colour as empty.
bool HoldsSearchChip(const Square& square)
{
    return !square.noChip && !square.stone && square.chip >= 0 && square.chip <= 31 && square.bonusItem < 0;
}

}  // namespace

// Finds the cells that are far enough inside the view to be played, starting from the scroll
// position and trimming each edge. The result is in board cells, and its sizes are never negative.
GameField::SearchArea GameField::GetSearchArea() const
{
    const float sx = scroll.x, sy = scroll.y;
    const int W = FieldViewRect.width, H = FieldViewRect.height;
    SearchArea a;
    a.firstColumn = static_cast<int>(sx / kSquareSize);
    a.firstRow = static_cast<int>(sy / kSquareSize);
    a.columns = W / kSquareSize + 1;
    a.rows = H / kSquareSize + 1;
    // Cells left of the board are taken off the count. With a view 10 squares wide scrolled to -2
    // squares, the count of 11 becomes 9 and the area starts at column 0.
    if (a.firstColumn < 0) {
        a.columns += a.firstColumn;
        a.firstColumn = 0;
    }
    if (a.firstRow < 0) {
        a.rows += a.firstRow;
        a.firstRow = 0;
    }
    a.columns = std::max(0, a.columns);
    a.rows = std::max(0, a.rows);

    // A left column with more than 8 pixels out of view is skipped, and the loop below drops right
    // columns that stick out by more than 8. At scroll 0 with 10 squares of width and squares
    // larger than 8 pixels, 11 columns become 10, and the extra decrement leaves 9.
    if (sx - static_cast<float>(a.firstColumn * kSquareSize) > 8)
        ++a.firstColumn;
    while (a.columns > 0 && (a.firstColumn + a.columns) * kSquareSize - (static_cast<int>(sx) + W) > 8)
        --a.columns;
    --a.columns;

    // The top gives up two rows, and a third if the first remaining row begins less than 22 pixels
    // below the view's edge.
    a.firstRow += 2;
    --a.rows;
    if (static_cast<float>(a.firstRow * kSquareSize) - sy < 22)
        ++a.firstRow;
    while (a.rows > 0 && (a.firstRow + a.rows) * kSquareSize - (static_cast<int>(sy) + H) > 8)
        --a.rows;

    // The analysis grid holds 48 x 48 cells inside its border; a wide window
    // or a zoom would make the view's area larger.
    a.columns = std::clamp(std::min(a.columns, usedWidth), 0, kSearchGridSide - 2);
    a.rows = std::clamp(std::min(a.rows, usedHeight), 0, kSearchGridSide - 2);
    return a;
}

// The three containers describe the same candidates and must be emptied together. A key left
// behind would make the next scan drop a valid chain.
void GameField::ClearPossibleChains()
{
    possibleChains.clear();
    possibleChainSignatures.clear();
    chainKeys.clear();
}

GameField::SearchCell& GameField::SearchGridCell(int areaCol, int areaRow)
{
    // The shift by one makes room for a border, so a probe at the area's edge can read index -1
    // without a bounds check. With a side of 50, cell (0, 0) lies at index 51.
    return searchGrid[static_cast<std::size_t>(areaCol + 1) * kSearchGridSide + static_cast<std::size_t>(areaRow + 1)];
}

void GameField::FindPossibleChains()
{
    // Returns before clearing, so in these states the previous list stays in place.
    if (editMode || startSequenceRunning || fieldMoving)
        return;
    ClearPossibleChains();
    searchArea = GetSearchArea();
    const SearchArea& a = searchArea;
    // Resets the colours together with the visited and used counts, which the probes of the last
    // scan left behind.
    for (SearchCell& cell : searchGrid)
        cell = SearchCell();
    // The area's last column is left out.
    const int coveredColumns = std::max(0, a.columns - 1);
    for (int i = 0; i < coveredColumns; ++i)
        for (int j = 0; j < a.rows; ++j) {
            const Square* square = GetSquare(a.firstColumn + i, a.firstRow + j);
            // Falling or moving chips are left without a colour, so no candidate runs through a
            // cell that has not settled.
            if (square != &sentinel && HoldsSearchChip(*square) && !square->falling && !square->moving)
                SearchGridCell(i, j).colour = square->chip;
        }

    // The budget covers the whole scan, not each start cell, so one large region can use up what
    // later cells would need.
    probeSteps = 0;
    std::vector<IPoint> path;
    for (int i = 0; i < coveredColumns; ++i)
        for (int j = 0; j < a.rows; ++j) {
            SearchCell& cell = SearchGridCell(i, j);
            if (cell.colour < 0)
                continue;
            // Marks the start as visited, so that a path cannot loop back into its own first cell.
            ++cell.visited;
            ProbeCell(i, j, -1, path);
            --cell.visited;
        }
    searchAreaPixels = IRect(a.firstColumn * kSquareSize, a.firstRow * kSquareSize, a.columns * kSquareSize,
                             a.rows * kSquareSize);
}

// Extends path by each unvisited neighbour of the same colour, depth first, and records it only at
// a dead end. Shorter prefixes are therefore not stored. Each call leaves path and the visited
// counts as it found them, also when the budget runs out.
void GameField::ProbeCell(int i, int j, int from, std::vector<IPoint>& path)
{
    if (++probeSteps > kProbeBudget)
        return;
    const SearchCell& cell = SearchGridCell(i, j);
    int next[4];
    int count = 0;
    for (int d = 0; d < 4; ++d) {
        // Not back where the probe came from.
        if (from >= 0 && d == (from + 2) % 4)
            continue;
        const SearchCell& n = SearchGridCell(i + kProbeX[d], j + kProbeY[d]);
        if (n.colour == cell.colour && n.visited == 0)
            next[count++] = d;
    }
    const bool start = path.empty();
    if (start) {
        // A search starts only at a cell with exactly one matching neighbour, the end of a strand,
        // and not at one already used by a recorded chain.
        if (count != 1 || cell.used != 0)
            return;
        path.push_back(IPoint(i, j));
    }
    if (count == 0) {
        // Three cells is the least that counts as a chain; a pair is left out.
        if (path.size() >= 3)
            RecordCandidate(path);
    } else {
        for (int k = 0; k < count; ++k) {
            const int d = next[k];
            const int ni = i + kProbeX[d], nj = j + kProbeY[d];
            path.push_back(IPoint(ni, nj));
            // The mark and the path entry are undone after the call, so the next direction starts
            // from the same state.
            ++SearchGridCell(ni, nj).visited;
            ProbeCell(ni, nj, d, path);
            --SearchGridCell(ni, nj).visited;
            path.pop_back();
        }
    }
    if (start)
        path.pop_back();
}

void GameField::RecordCandidate(const std::vector<IPoint>& path)
{
    const SearchArea& a = searchArea;
    int signature = 0;
    // The sum does not depend on direction. With 9 columns the factor is 8, so cells (0,0), (0,1),
    // (0,2) give 0 + 8 + 16 = 24 from either end, and the reversed chain is dropped as a
    // duplicate.
    for (const IPoint& c : path)
        signature += c.x + c.y * (a.columns - 1);
    // A candidate of the same length and signature as a stored one is dropped.
    if (!chainKeys.insert(std::make_pair(path.size(), signature)).second)
        return;
    // Stored cells count against the budget too, which bounds the list.
    probeSteps += static_cast<long>(path.size());
    // The last cell is left unmarked, so a search may still start from the chain's far end.
    for (std::size_t k = 0; k + 1 < path.size(); ++k)
        ++SearchGridCell(path[k].x, path[k].y).used;
    std::vector<IPoint> cells;
    cells.reserve(path.size());
    // The path is in area coordinates; stored chains are in board coordinates and stay valid when
    // the camera moves.
    for (const IPoint& c : path)
        cells.push_back(IPoint(a.firstColumn + c.x, a.firstRow + c.y));
    possibleChains.push_back(std::move(cells));
    possibleChainSignatures.push_back(signature);
}

// Looks at the cell itself and its four neighbours. The result of GetSquare is used without a null
// check, so off-board cells rely on it returning the sentinel square.
bool GameField::TouchesEnergy(const IPoint& cell) const
{
    static const int around[5][2] = {{0, 0}, {0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    for (const auto& step : around)
        if (GetSquare(cell.x + step[0], cell.y + step[1])->energyCount[0] > 0)
            return true;
    return false;
}

float GameField::MoveHintWait() const
{
    GameInfo* info = Info();
    const float time = info ? info->GetMaybeMoveHintTime(levelNumber) : 10.0f;
    // The first levels hint sooner. Without a GameInfo the wait is 10, which gives 4 on level 0, 7
    // on level 1 and 10 on later levels.
    const float factor = levelNumber == 0 ? 0.4f : levelNumber == 1 ? 0.7f : 1.0f;
    return time * factor;
}

void GameField::UpdateMoveHint(float dt)
{
    // These states restart the idle time from zero, while an active task, checked next, only
    // freezes it.
    if (hintShowing || editMode || won || lost || activeBonus != -1 || fieldMoving || !chain.empty()) {
        hintIdleTime = 0;
        return;
    }
    if (taskQueue && !taskQueue->GetActiveTaskName().empty())
        return;
    hintIdleTime += dt;
    if (hintIdleTime < MoveHintWait())
        return;
    // Reset before the list is checked, so with no chains the next try comes after another full
    // wait.
    hintIdleTime = 0;
    const int n = static_cast<int>(possibleChains.size());
    if (n == 0)
        return;
    int chosen = math::RandomIntBetween(0, n);

    // On the first two levels the hint prefers a chain near the energy.
    if (levelNumber == 0 || levelNumber == 1) {
        int best = -1, bestReach = 0, bestLength = 0;
        // Half the list is sampled, at most 32 draws: 5 chains give 2 draws, 100 give 32, and a
        // single chain gives none and keeps the random choice.
        const int draws = std::min(n / 2, 32);
        for (int k = 0; k < draws; ++k) {
            const int candidate = math::RandomIntBetween(0, n);
            const std::vector<IPoint>& cells = possibleChains[static_cast<std::size_t>(candidate)];
            int reach = 0;
            bool touches = false;
            for (const IPoint& cell : cells) {
                reach = std::max(reach, cell.x + 1);
                if (TouchesEnergy(cell)) {
                    touches = true;
                    // Stops at the first cell near energy, so reach covers only the cells up to
                    // that one.
                    break;
                }
            }
            if (!touches)
                continue;
            const int length = static_cast<int>(cells.size());
            // Matching the best in either measure is enough. A chain with reach 5 and length 4
            // replaces one with reach 9 and length 3, and both best values are then taken from it.
            if (best < 0 || reach >= bestReach || length >= bestLength) {
                best = candidate;
                bestReach = reach;
                bestLength = length;
            }
        }
        if (best >= 0)
            chosen = best;
    }

    // A longer chain from the same end wins.
    const IPoint start = possibleChains[static_cast<std::size_t>(chosen)].front();
    for (int k = 0; k < n; ++k) {
        const std::vector<IPoint>& cells = possibleChains[static_cast<std::size_t>(k)];
        const bool sameEnd = cells.front() == start || cells.back() == start;
        if (sameEnd && cells.size() > possibleChains[static_cast<std::size_t>(chosen)].size())
            chosen = k;
    }
    hintChain = possibleChains[static_cast<std::size_t>(chosen)];
    // The fraction doubled and cut to an integer is 1 about half the time, so the hint runs from
    // either end.
    if (static_cast<int>(math::RandFraction() * 2) == 1)
        std::reverse(hintChain.begin(), hintChain.end());
    MM::Manager::Instance().PlaySample("MoveHint", false);
    CreateController(FieldServices::Get().controllers.ShowMaybeMove, hintChain, this, true);
}

void GameField::UpdateNoMovesTrigger(float dt)
{
    // A pause keeps the time gathered so far; a failed condition below sets it back to zero.
    if (paused || IsPausedByTask())
        return;
    if (energyStarted && firstPressDone && !won && possibleChains.empty() && !fieldMoving)
        stillnessTime += dt;
    else
        stillnessTime = 0;
    if (stillnessTime < kNoMovesWait)
        return;
    stillnessTime = 0;
    // Done before the reshuffle, so BlockField finds no chain and does not reset it or release the
    // mouse.
    if (!chain.empty())
        DropChain();
    NoMovesReshuffle();
}

void GameField::NoteBoardRest(bool atRest)
{
    // Rescans once when the board comes to rest after movement, not in each call while it rests.
    if (!atRest) {
        needsRescan = true;
        stillnessTime = 0;
    } else if (needsRescan) {
        needsRescan = false;
        FindPossibleChains();
    }
}

// Clears the marks on the squares before the list that names them is emptied; afterwards they
// could not be found.
void GameField::DropChain()
{
    for (const IPoint& cell : chain)
        if (Square* square = WritableSquare(cell.x, cell.y)) {
            square->ClearInChain();
            square->SetGlintLoop(false);
        }
    chain.clear();
    chainColour = -1;
    dragging = false;
    hintIdleTime = 0;
}

void GameField::NoMovesReshuffle()
{
    if (editMode)
        return;
    // On this one level the reshuffle is held back once the energy head has a path length above
    // 340.
    if (levelName == "il64" && PathLengthAt(energyHead.x, energyHead.y) > 340)
        return;
    AcceptMessage(Message("BlockField"));
    if (DoReshuffle(0.37f)) {
        CreateController(FieldServices::Get().controllers.ShowNoMovesReshuffle, this);
        MM::Manager::Instance().PlaySample("DoBonus4", false);
    }
    // Sent whether or not the reshuffle succeeded. It sets the block count to zero, so blocks made
    // elsewhere are lifted too.
    AcceptMessage(Message("UnblockField"));
}

// The range counts squares from 1, which is why DoReshuffle subtracts 1 to get board cells.
IRect GameField::GetDrawRange() const
{
    const int w = static_cast<int>(std::round(static_cast<float>(FieldViewRect.width) / zoom));
    const int h = static_cast<int>(std::round(static_cast<float>(FieldViewRect.height) / zoom));
    // The book's map is drawn moved by the mover offset.
    const FPoint o = mapForBook && zoom != 0.0f ? FPoint(moverOffset.x / zoom, moverOffset.y / zoom) : FPoint();
    const int firstColumn =
        std::max(1, static_cast<int>(scroll.x + static_cast<float>(FieldViewRect.x) - o.x) / kSquareSize);
    const int firstRow =
        std::max(1, static_cast<int>(scroll.y + static_cast<float>(FieldViewRect.y) - o.y) / kSquareSize + 1);
    int columns = std::min((w + 43) / kSquareSize + 2, usedWidth + 1);
    int rows = std::min((h + 43) / kSquareSize + 1, usedHeight + 1);
    // Keeps first column plus count at 199 or less: starting at 150, at most 49 columns remain.
    // The rows follow the same rule.
    columns = std::min(columns, 199 - firstColumn);
    rows = std::min(rows, 199 - firstRow);
    return IRect(firstColumn, firstRow, columns, rows);
}

bool GameField::DoReshuffle(float duration)
{
    // The hinted chain may no longer exist once the colours change, so the hint goes first.
    KillController("ShowMaybeMove");

    // Colours by board cell (-1 none), the movable cells and their colours.
    std::vector<int> colours(static_cast<std::size_t>(kBoardSize) * kBoardSize, -1);
    auto colourAt = [&colours](int col, int row) -> int& {
        return colours[static_cast<std::size_t>(col) * kBoardSize + static_cast<std::size_t>(row)];
    };
    std::vector<IPoint> moved;
    std::vector<int> pool;
    const IRect range = GetDrawRange();
    for (int x = range.x; x < range.x + range.width; ++x)
        for (int y = range.y; y < range.y + range.height; ++y) {
            const int col = x - 1, row = y - 1;
            if (col < 0 || row < 0 || col >= kBoardSize || row >= kBoardSize)
                continue;
            const Square* square = GetSquare(col, row);
            if (square == &sentinel || square->noChip || square->stone || square->chip == kDebrisChip ||
                square->bonusItem >= 0)
                continue;
            // Chips that cannot move are noted too, since they still count as neighbours when
            // looking for a move.
            colourAt(col, row) = square->chip;
            const bool free = square->IsIdle() && IsInsideUsedArea(IPoint(col, row));
            // Iced, busy or outside chips keep their place. The pool and the list of movable cells
            // grow together and stay equal in size.
            if (free && square->ice == 0) {
                pool.push_back(square->chip);
                moved.push_back(IPoint(col, row));
            }
        }
    const std::vector<int> start = colours;

    const SearchArea a = GetSearchArea();
    // The view's area may run past the board's last column or row (the
    // camera on a source at the edge); the colours stop there.
    const int endColumn = std::min(a.firstColumn + a.columns, kBoardSize);
    const int endRow = std::min(a.firstRow + a.rows, kBoardSize);
    auto inArea = [&a, endColumn, endRow](int col, int row) {
        return col >= a.firstColumn && col < endColumn && row >= a.firstRow && row < endRow;
    };
    static const int around[4][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
    for (int attempt = 0; attempt < kReshuffleAttempts; ++attempt) {
        // Each attempt starts from the untouched colours, so failed draws do not add up.
        colours = start;
        std::vector<int> left = pool;
        for (const IPoint& cell : moved) {
            if (!inArea(cell.x, cell.y))
                continue;
            const int index = static_cast<int>(math::RandFraction() * static_cast<float>(left.size()));
            // The clamp covers a fraction that would round up to the size. One colour is removed
            // per cell, so the pool cannot run out before the cells do.
            const std::size_t k = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(left.size()) - 1));
            colourAt(cell.x, cell.y) = left[k];
            left.erase(left.begin() + static_cast<long>(k));
        }

        bool moveExists = false;
        for (int col = a.firstColumn; col < endColumn && !moveExists; ++col)
            for (int row = a.firstRow; row < endRow && !moveExists; ++row) {
                const int colour = colourAt(col, row);
                if (colour < 0)
                    continue;
                IPoint coloured[4];
                int count = 0, same = 0;
                for (const auto& step : around) {
                    const int nc = col + step[0], nr = row + step[1];
                    if (!inArea(nc, nr) || colourAt(nc, nr) < 0)
                        continue;
                    coloured[count++] = IPoint(nc, nr);
                    if (colourAt(nc, nr) == colour)
                        ++same;
                }
                // Two neighbours of the same colour make a chain of three with this cell in the
                // middle, which is enough to accept the draw.
                if (same >= 2) {
                    moveExists = true;
                } else if (attempt >= kForcedFromAttempt && count >= 2) {
                    // On later attempts the first two coloured neighbours are repainted in the
                    // colour table to match this cell.
                    colourAt(coloured[0].x, coloured[0].y) = colour;
                    colourAt(coloured[1].x, coloured[1].y) = colour;
                    moveExists = true;
                }
            }
        if (!moveExists)
            continue;
        // The squares are not written here; the controllers receive the new colours. Movable cells
        // outside the search area get their old colour.
        for (const IPoint& cell : moved)
            CreateController(FieldServices::Get().controllers.ReshuffleChipNew, colourAt(cell.x, cell.y), this,
                             duration, cell.x, cell.y);
        return true;
    }
    // Reached after all 21 attempts fail. No controllers were created, so the board keeps its
    // colours.
    LogErrorCaptioned("GAMEFIELD", "Can not make reshuffle <b>'" + levelName + "'</b>");
    return false;
}
