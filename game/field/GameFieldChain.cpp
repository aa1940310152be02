// The player's chains: the mouse operations that build them, what a completed
// chain sets off, and the hits that break a square's ice and earth.

#include <algorithm>
#include <cmath>
#include <deque>

#include "app/Input.h"
#include "app/LuaMessageCall.h"
#include "game/field/FieldSounds.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"
#include "gui/WidgetCursor.h"
#include "game/field/TubeOpenings.h"
#include "game/state/Achievements.h"
#include "game/state/GameInfo.h"

namespace {

// Energy is addressed in a finer grid of 10 by 10 sub-cells a square, so square column 4 spans
// sub-columns 40 to 49.
constexpr int kSubCells = 10;

// Longer chains play faster: one chip gives 0.55, ten chips give 1.0.
float ChainSoundSpeed(std::size_t length) { return 0.5f + 0.05f * static_cast<float>(length); }

void PlayChainSound(std::size_t length) { FieldSounds::PlayAtSpeed("AddChipInChain", ChainSoundSpeed(length)); }

bool IsTutorialMatch(const std::string& task) { return task == "M3FirstMatch" || task == "M3SecondMatch"; }

// Steps along rows and columns between two cells; 1 means that they share a side, which is what a
// chain link needs.
int Distance1(const IPoint& a, const IPoint& b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }
bool IsDiagonal(const IPoint& a, const IPoint& b) { return std::abs(a.x - b.x) == 1 && std::abs(a.y - b.y) == 1; }

}  // namespace

IPoint GameField::ScreenToCell(const IPoint& point) const
{
    const int x = static_cast<int>(scroll.x) + point.x - FieldViewRect.x;
    const int y = static_cast<int>(scroll.y) + point.y - FieldViewRect.y;
    // Division toward zero, as the board has always been addressed: a point
    // just left of or below the board gives cell 0, and a far one -1, -2 ...
    return IPoint(x / kSquareSize, y / kSquareSize);
}

bool GameField::IsFreeSquare(const IPoint& cell) const
{
    return IsInsideUsedArea(cell) && GetSquare(cell.x, cell.y)->IsIdle();
}

// The area test comes first, so the later tests see only cells of the used board. A chip index
// outside 0 to kMaxChips - 1 cannot be matched by colour and is refused.
bool GameField::IsChainable(const IPoint& cell) const
{
    if (!IsInsideUsedArea(cell))
        return false;
    const Square* square = GetSquare(cell.x, cell.y);
    if (square == &sentinel || square->noChip || square->stone || square->bonusItem >= 0)
        return false;
    if (square->chip < 0 || square->chip >= kMaxChips)
        return false;
    return square->IsIdle();
}

// Shortens the chain to its first `keep` cells; a negative value counts as 0 and a value above the
// length changes nothing. The squares' marks are cleared before the cells are dropped, as the
// cells are the only way to find them. chainColour is left alone, so a caller that may change it
// must set it.
void GameField::TruncateChain(int keep)
{
    keep = std::max(0, keep);
    for (int i = static_cast<int>(chain.size()) - 1; i >= keep; --i) {
        if (Square* square = WritableSquare(chain[static_cast<std::size_t>(i)].x, chain[static_cast<std::size_t>(i)].y)) {
            square->ClearInChain();
            if (i == 0)
                square->SetGlintLoop(false);
        }
    }
    if (static_cast<int>(chain.size()) > keep)
        chain.resize(static_cast<std::size_t>(keep));
    // The glint loop marks a chain of exactly one chip, so it comes back when the chain shrinks to
    // its first cell. The code that appends switches it off again.
    if (chain.size() == 1)
        if (Square* first = WritableSquare(chain[0].x, chain[0].y))
            first->SetGlintLoop(true);
}

// Puts displaced chips back. It reads the chain's length and last cell, so it has to run while the
// chain is still whole.
void GameField::ResetChainShifts()
{
    if (chain.empty())
        return;
    const IPoint last = chain.back();
    // From the first long-chain length on, the 7 by 7 block around the last chip is reset too,
    // including squares that are not in the chain.
    if (static_cast<int>(chain.size()) >= longChain[0]) {
        for (int i = -3; i <= 3; ++i)
            for (int j = -3; j <= 3; ++j) {
                const IPoint cell(last.x + i, last.y + j);
                if (!IsInsideUsedArea(cell))
                    continue;
                if (Square* square = WritableSquare(cell.x, cell.y)) {
                    square->shiftX = 0;
                    square->shiftY = 0;
                }
            }
    }
    if (chain.size() > 2)
        for (const IPoint& cell : chain)
            if (Square* square = WritableSquare(cell.x, cell.y)) {
                square->shiftX = 0;
                square->shiftY = 0;
            }
}

void GameField::ResetChain()
{
    // Must precede TruncateChain: with an empty chain it returns at once and the shifted chips
    // would keep their offsets.
    ResetChainShifts();
    hintIdleTime = 0;
    TruncateChain(0);
    chainColour = -1;
}

void GameField::OnChipAddedToChain(const IPoint& cell, bool draggingChip)
{
    // The task queue hears of added chips only during the two tutorial matches; in other tasks the
    // message is not sent.
    if (taskQueue && IsTutorialMatch(taskQueue->GetActiveTaskName())) {
        Message message("OnAddChipInChain");
        message.getVariables().setPoint("cell", cell);
        message.getVariables().setBool("dragging", draggingChip);
        taskQueue->AcceptMessage(message);
    }
    if (draggingChip)
        if (GameInfo* info = Info())
            info->showHint("M3SecondMatch");
}

namespace {

// The shortest path over step cells from `from` to `to`, the cells after
// `from` up to `to`; false when there is none. `to` equal to `from` gives an
// empty path.
template <class IsStep>
bool FindStepPath(const IPoint& from, const IPoint& to, int width, int height, IsStep isStep, std::vector<IPoint>& path)
{
    // A breadth-first search, so the first time `to` is reached the path is a shortest one. `from`
    // is not tested with isStep, because it is already the chain's end, but it must lie inside
    // width and height since it indexes the table directly.
    path.clear();
    if (from == to)
        return true;
    if (width <= 0 || height <= 0)
        return false;
    // Cells are numbered column by column: with height 12 the cell (3, 5) becomes 41, and 41 / 12
    // and 41 % 12 give it back. The walk back from `to` relies on the same numbering.
    const auto index = [height](const IPoint& c) { return static_cast<std::size_t>(c.x) * height + c.y; };
    // A value of -2 means not visited and -1 marks the start; other values are the number of the
    // cell it was reached from.
    std::vector<int> parent(static_cast<std::size_t>(width) * height, -2);
    std::deque<IPoint> open;
    parent[index(from)] = -1;
    open.push_back(from);
    static const IPoint steps[4] = {IPoint(0, -1), IPoint(0, 1), IPoint(-1, 0), IPoint(1, 0)};
    while (!open.empty()) {
        const IPoint cell = open.front();
        open.pop_front();
        for (const IPoint& step : steps) {
            const IPoint next(cell.x + step.x, cell.y + step.y);
            if (next.x < 0 || next.y < 0 || next.x >= width || next.y >= height)
                continue;
            if (parent[index(next)] != -2 || !isStep(next))
                continue;
            // Marked when queued, not when taken out, so no cell enters the queue twice.
            parent[index(next)] = static_cast<int>(index(cell));
            if (next == to) {
                // The parents lead from `to` back to `from`, hence the reversal. `from` itself is
                // left out, so the result can be appended to the chain without repeating its end.
                for (IPoint at = to; at != from;) {
                    path.push_back(at);
                    const int p = parent[index(at)];
                    at = IPoint(p / height, p % height);
                }
                std::reverse(path.begin(), path.end());
                return true;
            }
            open.push_back(next);
        }
    }
    return false;
}

}  // namespace

// Tries the direct moves first: back to a cell of the chain, on to a neighbour, or round a corner.
// With pathMode it then searches for a connection, since a fast drag skips cells. True means that
// the chain was changed; on false it holds the same cells as before.
bool GameField::ExtendChain(const IPoint& cell, bool pathMode)
{
    if (chain.empty())
        return false;
    const IPoint last = chain.back();
    const int lastColour = GetSquare(last.x, last.y)->chip;
    const auto chainIndex = [this](const IPoint& c) -> int {
        const auto it = std::find(chain.begin(), chain.end(), c);
        return it == chain.end() ? -1 : static_cast<int>(it - chain.begin());
    };
    const bool chainable = IsChainable(cell);
    const int colour = chainable ? GetSquare(cell.x, cell.y)->chip : -1;

    if (chainable) {
        if (cell == last)
            return false;
        const int at = chainIndex(cell);
        if (at >= 0) {
            // Going back over the chain keeps it up to and including the touched cell: with five
            // chips, touching the second leaves two.
            TruncateChain(at + 1);
            chainColour = chain.empty() ? -1 : GetSquare(chain.back().x, chain.back().y)->chip;
            return true;
        }
        if (Distance1(cell, last) == 1 && colour == chainColour) {
            chain.push_back(cell);
            WritableSquare(cell.x, cell.y)->SetInChain();
            if (chain.size() > 1)
                if (Square* first = WritableSquare(chain[0].x, chain[0].y))
                    first->SetGlintLoop(false);
            PlayChainSound(chain.size());
            OnChipAddedToChain(cell, pathMode);
            return true;
        }
        // Corner move: with (2, 2) and (3, 2) at the end, touching (2, 3) replaces (3, 2) by it,
        // as both are neighbours of (2, 2). The length stays the same. Without this step, path
        // mode could add a way round the corner instead of turning the end.
        if (chain.size() >= 2) {
            const IPoint before = chain[chain.size() - 2];
            if (IsDiagonal(cell, last) && Distance1(cell, before) == 1 &&
                colour == GetSquare(before.x, before.y)->chip) {
                if (Square* old = WritableSquare(last.x, last.y))
                    old->ClearInChain();
                chain.back() = cell;
                WritableSquare(cell.x, cell.y)->SetInChain();
                PlayChainSound(chain.size());
                OnChipAddedToChain(cell, pathMode);
                return true;
            }
        }
    }
    if (!pathMode)
        return false;

    // Path completion of a fast drag.
    const auto isStep = [&](const IPoint& c) {
        // Cells already in the chain are no steps, so a found path cannot cross it. The lookup
        // reads the live chain, which matters below, where chips taken off the end become steps
        // again.
        return IsChainable(c) && GetSquare(c.x, c.y)->chip == lastColour && chainIndex(c) < 0;
    };
    const auto search = [&](const IPoint& from, const IPoint& to, std::vector<IPoint>& path) {
        if (!FindStepPath(from, to, usedWidth, usedHeight, isStep, path))
            return false;
        // A path to a diagonal neighbour has two cells, or at least four when both corners are
        // blocked. The longer detour is refused, so a small slip of the pointer does not add a
        // loop.
        return !(IsDiagonal(to, from) && path.size() >= 3);
    };
    const auto append = [&](const std::vector<IPoint>& path) {
        for (const IPoint& c : path) {
            chain.push_back(c);
            WritableSquare(c.x, c.y)->SetInChain();
        }
        if (chain.size() > 1)
            if (Square* first = WritableSquare(chain[0].x, chain[0].y))
                first->SetGlintLoop(false);
    };

    bool taken = false;
    std::vector<IPoint> best;
    // A chip of the right colour must be reached itself. For any other cell the pointer is only
    // passing by, and the chain is led to the nearest reachable cell beside it.
    if (chainable && colour == lastColour) {
        if (isStep(cell) && search(last, cell, best))
            taken = true;
    } else {
        const IPoint around[4] = {IPoint(cell.x, cell.y - 1), IPoint(cell.x, cell.y + 1), IPoint(cell.x + 1, cell.y),
                                  IPoint(cell.x - 1, cell.y)};
        std::vector<IPoint> path;
        for (const IPoint& candidate : around) {
            // The chain's own end is a valid candidate and yields an empty path. That is the
            // shortest possible, so a pointer resting beside the end adds nothing.
            if (!(candidate == last || isStep(candidate)))
                continue;
            if (!search(last, candidate, path))
                continue;
            // On equal lengths the earlier candidate stays, in the order y - 1, y + 1, x + 1, x -
            // 1.
            if (!taken || path.size() < best.size()) {
                best = path;
                taken = true;
            }
        }
    }
    if (taken) {
        append(best);
        if (best.size() >= 2)
            PlayChainSound(chain.size());
        // An empty path counts as found but changed nothing. Returning here also prevents the
        // shortening below.
        return !best.empty();
    }

    // The end cannot reach the cell: take chips off the end until it can.
    if (!isStep(cell))
        return false;
    // The attempts below take chips off for good, so the whole chain is kept for the case that
    // none of them succeeds.
    const std::vector<IPoint> saved = chain;
    std::vector<IPoint> path;
    // Stops with one chip left: the cell the chain was begun on is never given up for a new route.
    // The path found here is not empty, because the target is not in the chain.
    while (chain.size() > 1) {
        TruncateChain(static_cast<int>(chain.size()) - 1);
        if (search(chain.back(), cell, path)) {
            append(path);
            PlayChainSound(chain.size());
            return true;
        }
    }
    // Nothing found: the chain as it was.
    TruncateChain(0);
    for (const IPoint& c : saved) {
        chain.push_back(c);
        WritableSquare(c.x, c.y)->SetInChain();
    }
    // TruncateChain(0) ended the glint of the first chip, so a restored single chip needs it
    // started again.
    if (chain.size() == 1)
        WritableSquare(chain[0].x, chain[0].y)->SetGlintLoop(true);
    return false;
}

// --- the mouse ---

bool GameField::MouseDown(const IPoint& p)
{
    if (FieldServices::Get().faerieWidget)
        if (FieldFaerieWidget* faerie = FieldServices::Get().faerieWidget())
            if (faerie->MouseDown(p))
                return true;
    if (taskQueue && taskQueue->MouseClick(p))
        return true;
    if (levelEnding)
        return true;
    if (!editMode) {
        for (const std::unique_ptr<HandButton>& button : mapButtons)
            if (button && button->MouseDown(p))
                return true;
        // An open menu swallows the press even when none of its buttons takes it, so nothing
        // reaches the board behind it.
        if (IsPauseMenuOpen()) {
            for (const std::unique_ptr<HandButton>& button : closeMapButtons)
                if (button && button->MouseDown(p))
                    break;
            return true;
        }
    }
    if (blockCount > 0 || startSequenceRunning || won || lost)
        return true;
    GameInfo* info = Info();
    // Set only after the blocking checks, so a press during the start sequence does not count.
    // Until it is set, SmoothCameraTarget follows the raw target.
    if (!firstPressDone) {
        firstPressDone = true;
        if (info)
            info->SetLocalBool("GameSaved", false);
    }
    if (editMode)
        ClearEditorTooltip();
    if (editMode && EditorPressPanels(p))
        return true;
    if (!editMode && ClickBonus()) {
        FieldSounds::Play("ClickBonus");
        return true;
    }
    if (styleName == "WaterMermaid" || styleName == "WaterTurtle")
        for (const std::unique_ptr<SwimmingFish>& one : fish)
            if (one)
                one->OnClick(p);
    if (!FieldViewRect.Contains(p))
        return true;
    const IPoint cell = ScreenToCell(p);
    const bool right = Core::Input::IsRightButtonDown();
    if (right)
        overBoardEffects.KillAll();

    // A refused swap still lets the decorations see the press, but must not go on to puzzles or
    // chains; the flag carries that past the loop.
    bool swapRefused = false;
    if (activeBonus == 2) {
        if (PressSwapBonus(cell))
            return true;
        swapRefused = true;
    }

    const IPoint fieldPoint(p.x + static_cast<int>(std::lround(scroll.x)) - FieldViewRect.x,
                            p.y + static_cast<int>(std::lround(scroll.y)) - FieldViewRect.y);
    for (const std::shared_ptr<FieldDecoration>& decoration : decorations)
        if (decoration)
            decoration->MouseDown(fieldPoint);
    if (swapRefused)
        return true;
    if (editMode && !EditorPressCell(p, cell, right))
        return true;

    Square* square = WritableSquare(cell.x, cell.y);
    if (!square)
        return true;

    // The decoration tool of the editor.
    constexpr int kDecorationTool = 9;
    if (activeBonus == -1 && editTool != kDecorationTool) {
        const FPoint at(static_cast<float>(fieldPoint.x), static_cast<float>(fieldPoint.y));
        bool puzzleTook = false, blocksTook = false;
        if (square->tubePuzzle != -1 && features[kTubesPuzzles] && features[kTubesPuzzles]->MouseDown(at, right)) {
            puzzleTook = true;
            // The game's cursor plays its release.
            if (GetCursor())
                GetCursor()->SetNormal();
        }
        // The call stands before the ||, so the rings get the press even when a tube has already
        // taken it.
        if (square->ring != -1 && features[kRingsPuzzles])
            puzzleTook = features[kRingsPuzzles]->MouseDown(at, right) || puzzleTook;
        if (square->blockPuzzle != -1 && features[kBlocksPuzzles])
            blocksTook = features[kBlocksPuzzles]->MouseDown(at, right);
        // A puzzle's press ends the current chain. If the square also belongs to a block puzzle, a
        // tube or ring press alone does not; the block puzzle has to take it.
        if (blocksTook || (puzzleTook && square->blockPuzzle == -1)) {
            dragging = false;
            releaseCompletes = false;
            ResetChain();
        }
        NoteTooltipPress(*square, p);
    }

    if (right) {
        dragging = false;
        releaseCompletes = false;
        ResetChain();
        return true;
    }
    // The editor's squares hold no chain.
    if (editMode)
        return true;

    if (info && info->IsDeveloperMode() && !editMode) {
        if (IsControlDown()) {
            if (!square->noChip && square->bonusItem < 0) {
                square->stone = false;
                square->ice = 0;
                // Each call takes off one layer, so the loop ends; the call that reaches 0 is the
                // one that lets neighbouring energy in. Setting earth to 0 directly would skip
                // that.
                while (square->earth > 0)
                    ReopenSquareEnergy(cell.x, cell.y);
            }
            pressCell = cell;
            dragging = true;
            return true;
        }
        if (IsShiftDown()) {
            // Earth stops at three layers. The energy is cleared only after it is raised, and then
            // whatever lost its connection is cut off.
            square->earth = std::min(3, square->earth + 1);
            ClearSquareForEarth(cell.x, cell.y);
            CutOffUnreachable();
            return true;
        }
    }

    if (activeBonus != -1) {
        ApplyBonusAt(cell);
        return true;
    }

    if (square->noChip || square->stone || square->chip < 0 || square->chip >= kMaxChips || square->falling ||
        square->moving)
        return true;
    // Set before the chain is examined, so a press on a standing chain can go on as a drag.
    dragging = true;
    pressCell = cell;
    releaseCompletes = false;
    if (!chain.empty()) {
        // Pressing the last chip arms completion, so a chain built click by click is finished by
        // clicking its end. A press that merely extends leaves releaseCompletes false, and MouseUp
        // then keeps the chain standing.
        if (cell == chain.back()) {
            releaseCompletes = true;
            return true;
        }
        if (ExtendChain(cell, false))
            return true;
    }
    if (!IsChainable(cell))
        return true;  // a breaking chip starts nothing
    // Reached when the press could not extend the standing chain; its marks have to go before a
    // new one begins here.
    ResetChain();
    chain.push_back(cell);
    chainColour = square->chip;
    square->SetInChain();
    square->SetGlintLoop(true);
    OnChipAddedToChain(cell, false);
    PlayChainSound(1);
    return true;
}

void GameField::MouseMove(const IPoint& p)
{
    if (taskQueue && !taskQueue->GetActiveTaskName().empty())
        taskQueue->MouseMove(p);
    if (FieldServices::Get().faerieWidget)
        if (FieldFaerieWidget* faerie = FieldServices::Get().faerieWidget())
            faerie->MouseMove(p);

    const bool left = Core::Input::IsLeftButtonDown();
    const IPoint cell = ScreenToCell(p);
    const FPoint fieldPoint(static_cast<float>(p.x) + std::round(scroll.x) - static_cast<float>(FieldViewRect.x),
                            static_cast<float>(p.y) + std::round(scroll.y) - static_cast<float>(FieldViewRect.y));
    if (activeBonus == -1) {
        const Square* square = GetSquare(cell.x, cell.y);
        if (square != &sentinel) {
            if (!left) {
                // The game's cursor plays its press over a tube.
                if (square->tubePuzzle != -1 && GetCursor())
                    GetCursor()->SetActive();
                if (square->ring != -1 && features[kRingsPuzzles])
                    features[kRingsPuzzles]->MouseMove(fieldPoint);
                if (square->blockPuzzle != -1 && features[kBlocksPuzzles])
                    features[kBlocksPuzzles]->MouseMove(fieldPoint);
                if (square->barrier != -1 && features[kBarriers])
                    features[kBarriers]->MouseMove(fieldPoint);
            }
        }
        // While the button is held, rings and blocks get each move whatever square lies under the
        // pointer, so a dragged piece does not stop when the pointer leaves its puzzle.
        if (left) {
            if (features[kRingsPuzzles])
                features[kRingsPuzzles]->MouseMove(fieldPoint);
            if (features[kBlocksPuzzles])
                features[kBlocksPuzzles]->MouseMove(fieldPoint);
        }
    }

    for (const std::unique_ptr<HandButton>& button : mapButtons)
        if (button)
            button->MouseMove(p);
    if (IsPauseMenuOpen()) {
        for (const std::unique_ptr<HandButton>& button : closeMapButtons)
            if (button)
                button->MouseMove(p);
        return;
    }
    if (won || lost) {
        // After the end of a level the panel gets the point (-1, -1) instead of the pointer's real
        // place.
        HoverBonusPanel(IPoint(-1, -1));
        return;
    }
    HoverBonusPanel(p);

    if (blockCount > 0 || (!editMode && startSequenceRunning))
        return;
    if (editMode)
        EditorMouseMove(p);

    GameInfo* info = Info();
    if (FieldViewRect.Contains(p)) {
        if (cell != hoverCell) {
            hoverCell = cell;
            hoverTime = 0;
        }
        // Continues the clearing begun by a press with Control. The return keeps this drag from
        // extending a chain as well.
        if (info && info->IsDeveloperMode() && !editMode && dragging && IsControlDown()) {
            if (Square* square = WritableSquare(cell.x, cell.y))
                if (!square->noChip && square->bonusItem < 0) {
                    square->stone = false;
                    square->ice = 0;
                    while (square->earth > 0)
                        ReopenSquareEnergy(cell.x, cell.y);
                }
            return;
        }
        constexpr int kBarrierTool = 22;
        if (editMode && editTool == kBarrierTool && HasSquare(cell.x, cell.y) && features[kBarriers])
            features[kBarriers]->EditorMouseMove(cell, fieldPoint, kBarrierTool);
    }

    const IPoint decorationPoint(static_cast<int>(fieldPoint.x), static_cast<int>(fieldPoint.y));
    for (const std::shared_ptr<FieldDecoration>& decoration : decorations)
        if (decoration)
            decoration->MouseMove(decorationPoint);

    if (editMode || !dragging || chain.empty() || !left)
        return;
    if (Core::Input::IsRightButtonDown()) {
        dragging = false;
        releaseCompletes = false;
        ResetChain();
        return;
    }
    if (FieldViewRect.Contains(p) && IsInsideUsedArea(cell)) {
        // Leaving the pressed cell makes it a drag, which completes on release. Coming back to
        // that cell does not undo this.
        if (cell != pressCell)
            releaseCompletes = true;
        ExtendChain(cell, true);
    }
}

void GameField::MouseUp(const IPoint& p)
{
    const bool running = taskQueue && !taskQueue->GetActiveTaskName().empty();
    if (editMode) {
        if (FieldServices::Get().faerieWidget)
            if (FieldFaerieWidget* faerie = FieldServices::Get().faerieWidget())
                faerie->MouseUp(p);
        if (running)
            taskQueue->MouseUp(p);
    } else {
        if (running)
            taskQueue->MouseUp(p);
        for (const std::unique_ptr<HandButton>& button : mapButtons)
            if (button)
                button->MouseUp(p);
        if (IsPauseMenuOpen())
            for (const std::unique_ptr<HandButton>& button : closeMapButtons)
                if (button)
                    button->MouseUp(p);
    }
    if (blockCount > 0)
        return;
    if (!editMode) {
        if (startSequenceRunning)
            return;
        if (releaseCompletes) {
            const int n = static_cast<int>(chain.size());
            // Three chips are enough in play, four in the tutorial matches. A tutorial chain of
            // three reports "false" to the task and is then dropped.
            int minimum = 3;
            if (taskQueue && IsTutorialMatch(taskQueue->GetActiveTaskName())) {
                taskQueue->AcceptMessage(Message("OnDestroySequence", n >= 4 ? "true" : "false"));
                minimum = 4;
            }
            if (n >= minimum) {
                // Has to come before ResetChain, as it reads the chain's cells. The reset follows
                // in either case, so a chain that is too short disappears when the release
                // completes it.
                CompleteChain();
                if (GameInfo* info = Info())
                    info->showHint("M3FirstMatch");
            }
            ResetChain();
        }
    }
    dragging = false;
    // This bonus takes effect on release, and letting go also ends it.
    if (!editMode && activeBonus == 3) {
        DoBonus4();
        activeBonus = -1;
        if (GameInfo* info = Info())
            info->SetLocalBool("FirstUseBonus3", false);
    }
    const FPoint fieldPoint(static_cast<float>(p.x) + std::round(scroll.x) - static_cast<float>(FieldViewRect.x),
                            static_cast<float>(p.y) + std::round(scroll.y) - static_cast<float>(FieldViewRect.y));
    // Rings hear the release only inside the used area, blocks anywhere, so a block drag can end
    // outside the board.
    if (IsInsideUsedArea(ScreenToCell(p)) && features[kRingsPuzzles])
        features[kRingsPuzzles]->MouseUp(fieldPoint);
    if (features[kBlocksPuzzles])
        features[kBlocksPuzzles]->MouseUp(fieldPoint);
    if (editMode)
        EditorMouseUp(p);
}

void GameField::MouseDoubleClick(const IPoint& p)
{
    // The second click of a quick pair acts as a full press and release; on the last chip of a
    // standing chain it therefore completes it.
    MouseDown(p);
    MouseUp(p);
}

// --- completion ---

void GameField::CompleteChain()
{
    const int n = static_cast<int>(chain.size());
    GameInfo* info = Info();
    timeSinceChain = 0;
    FieldSounds::Play("ClearChain");

    // A result of 1 or more queues the award plate. The plate is given its content first, and the
    // queue is told to start after that.
    if (Achievements_Update("LongChain", n) >= 1 && taskQueue) {
        if (GameTask* plate = taskQueue->QueueTask("", "Achieve")) {
            taskQueue->SendToTask(plate, Message("Init", "LongChain"));
            taskQueue->AcceptMessage(Message("Start"));
        }
    }
    SendFieldEvent(Message("OnDestroySequence", n));

    const FieldControllerCreators& make = FieldServices::Get().controllers;
    // The destroyer is handed the cells apart from `chain`, which MouseUp empties as soon as this
    // method returns.
    const std::vector<IPoint> copy = chain;
    CreateController(make.SequenceDestroyer, copy, this);

    if (info) {
        // CountSwap goes from 0 to 1 with the first completed chain, which schedules a message,
        // and from 1 to 2 with the second, which calls the script. From 2 on neither happens
        // again.
        const int swaps = info->GetLocalIntOrDef("CountSwap", 0);
        if (swaps == 0) {
            CreateController(make.DelaySendMessage, std::string("GameLayer"), std::string("GameField"),
                             Message("TwentyMinetsAfterFirstSwap"), 20.0f, this);
            info->SetLocalInt("CountSwap", 1);
        } else if (swaps == 1) {
            CallLuaFunctionWithMessage("Match3Event", Message("OnSecondSwap"));
            info->SetLocalInt("CountSwap", 2);
        }
    }
    hintIdleTime = 0;

    // A length of 0 (no balance values) never shows the text.
    const GameInfo::BalanceValues balance = info ? info->GetBalanceValues() : GameInfo::BalanceValues();
    const bool reaches1 = balance.LongChainForText1 > 0 && n >= balance.LongChainForText1;
    const bool reaches2 = balance.LongChainForText2 > 0 && n >= balance.LongChainForText2;
    if ((reaches1 || reaches2) && !chain.empty()) {
        const IPoint last = chain.back();
        int x = last.x * kSquareSize - static_cast<int>(scroll.x) + FieldViewRect.x;
        int y = last.y * kSquareSize - static_cast<int>(scroll.y) + FieldViewRect.y;
        // Keeps 128 pixels to either side and 32 above and below inside an 800 by 600 screen: x =
        // 700 would reach 828 and becomes 672, and y = 10 becomes 32.
        if (x + 128 > 799)
            x = 672;
        if (x - 128 < 0)
            x = 128;
        if (y - 32 < 0)
            y = 32;
        if (y + 32 > 599)
            y = 568;
        // The higher length wins when both are reached and passes 1; the lower one alone passes 2.
        CreateController(make.ShowLongChainText, this, reaches2 ? 1 : 2, -0.3f, x, y);
    }
}

// --- earth and ice ---

void GameField::HitSquareEarth(int col, int row, float startTime, bool playSound, bool throwPieces)
{
    Square* square = WritableSquare(col, row);
    if (!square || square->stone || square->barrierGate != -1)
        return;
    // Ice shields the earth: the first hit only starts the ice breaking and leaves the earth as it
    // is. Hits while it is breaking pass on to the earth below.
    if (!square->noChip && square->ice > 0 && !square->iceBreaking) {
        square->iceBreaking = true;
        square->iceBreakTime = 0;
        square->icePiecesSent = false;
        return;
    }
    if (square->earth <= 0)
        return;
    // Sounds are spaced more than 0.1 apart, so many squares hit at once do not each play one. A
    // silent hit restarts the interval too.
    if (earthSoundTime > 0.1f) {
        if (playSound)
            FieldSounds::Play("ClearEarth");
        earthSoundTime = 0;
    }
    // A hit during a running break settles the earlier layer at once: earth 3 becomes 2 and the
    // break starts over for the next layer. The last layer is not taken off here; only its timing
    // restarts.
    if (square->earthBreaking && square->earth > 1)
        --square->earth;
    square->earthBreakTime = startTime;
    square->earthBreaking = true;
    // Marking the pieces as already sent is how a hit without flying pieces is made.
    square->earthPiecesSent = !throwPieces;
}

namespace {

// Per neighbour, in the order above, right, below, left: its offset, its two
// quarters facing the square (0 lower-left, 1 lower-right, 2 upper-left,
// 3 upper-right) and the flow direction from the neighbour into the square
// (0 up, 1 right, 2 down, 3 left).
struct Facing {
    int dx, dy;
    int quarterA, quarterB;
    int towardSquare;
};
// The first entry reads: the neighbour above touches the square with its lower quarters 0 and 1,
// and its flow enters going down, 2. ClearSquareEnergy picks entries by position, so a new order
// here changes its order too.
constexpr Facing kFacings[4] = {
    {0, 1, 0, 1, 2},
    {1, 0, 0, 2, 3},
    {0, -1, 2, 3, 0},
    {-1, 0, 1, 3, 1},
};

}  // namespace

// Takes off one layer of earth. Only when the last one goes is the square opened and energy let in
// from filled neighbours; a square without earth is left untouched.
void GameField::ReopenSquareEnergy(int col, int row)
{
    Square* square = WritableSquare(col, row);
    if (!square || square->earth <= 0)
        return;
    --square->earth;
    if (square->earth != 0)
        return;
    // Emptied, not freed: a part already standing here (the source's seed) lives on.
    OpenSquareEnergyCells(col, row);
    for (const Facing& facing : kFacings) {
        const Square* n = GetSquare(col + facing.dx, row + facing.dy);
        if (n == &sentinel)
            continue;
        // The neighbour's full count over 8: a quarter holds about a quarter
        // of it, so a filled quarter passes and a starting one does not.
        int threshold = 100 / 8;
        const FieldTubePiece* piece = nullptr;
        if (n->tubePuzzle != -1) {
            piece = TubePieceOn(*n);
            // A tube's threshold follows the capacity of its piece, since its full count differs
            // from the 100 of an open square. Integer division makes the open square's threshold
            // 12.
            threshold = TubeOpenings::Capacity(piece ? piece->type : 0) / 8;
        }
        const bool over = n->quadrantCount[0][facing.quarterA] > threshold || n->quadrantCount[0][facing.quarterB] > threshold;
        if (!over)
            continue;
        // Energy inside a tube may enter only through an opening that faces this square; a tube
        // square without a piece lets nothing through.
        if (n->tubePuzzle != -1 &&
            !(piece && TubeOpenings::Opening(piece->type, piece->rotation, facing.towardSquare) != 0))
            continue;
        // Starts a row of ten parts along the shared edge. For square (4, 2) and a neighbour at
        // the right, subX is fixed at 49 while subY runs from 20 to 29.
        for (int k = 0; k < kSubCells; ++k) {
            int subX = col * kSubCells + k, subY = row * kSubCells + k;
            if (facing.dx == -1)
                subX = col * kSubCells;
            else if (facing.dx == 1)
                subX = col * kSubCells + 9;
            if (facing.dy == -1)
                subY = row * kSubCells;
            else if (facing.dy == 1)
                subY = row * kSubCells + 9;
            // The parts are placed inside the opened square, not in the neighbour, so the flow
            // continues from the edge inward.
            SpawnEnergyPart(0, subX, subY, 255);
        }
    }
}

// Refills a square from its neighbours without touching its earth. Unlike ReopenSquareEnergy it
// uses one threshold for all neighbours and does not ask for tube openings.
void GameField::ClearSquareEnergy(Square& square)
{
    const int col = square.col, row = square.row;
    if (col < 0 || row < 0 || col >= kBoardSize || row >= kBoardSize)
        return;
    OpenSquareEnergyCells(col, row);
    // Below, right, above, left.
    static const int order[4] = {2, 1, 0, 3};
    // The numbers are positions in kFacings, where entry 2 is the neighbour below. This sets the
    // order in which the edges get their parts.
    for (int o : order) {
        const Facing& facing = kFacings[o];
        const Square* n = GetSquare(col + facing.dx, row + facing.dy);
        if (n == &sentinel)
            continue;
        // Both quarters must be at 12 or less to skip the neighbour; 13 in one of them is enough
        // to let energy in.
        if (n->quadrantCount[0][facing.quarterA] <= 12 && n->quadrantCount[0][facing.quarterB] <= 12)
            continue;
        for (int k = 0; k < kSubCells; ++k) {
            int subX = col * kSubCells + k, subY = row * kSubCells + k;
            if (facing.dx == -1)
                subX = col * kSubCells;
            else if (facing.dx == 1)
                subX = col * kSubCells + 9;
            // For the neighbour below, subY stays on the square's lowest sub-row, 20 for row 2,
            // while subX runs along the edge.
            if (facing.dy == -1)
                subY = row * kSubCells;
            else if (facing.dy == 1)
                subY = row * kSubCells + 9;
            SpawnEnergyPart(0, subX, subY, 255);
        }
    }
}
