// The level editor's blocks tool: puzzles and blocks made by clicks, blocks
// grown piece by piece, the rectangle resized by its handles, start and end
// markers, erasing, moving, the two resets and the overlay.

#include <algorithm>
#include <cmath>

#include "app/Input.h"
#include "foundation/MathUtils.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"
#include "game/field/features/BlocksPuzzles.h"
#include "game/state/GameInfo.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/Draw2DShapes.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/TextPrint.h"

namespace {

// Steps to the four neighbours: 0 is row + 1, 1 is column + 1, 2 is row - 1 and 3 is column - 1.
// AddHandleRect uses the same numbers, so a handle lies on the side of the square it grows toward.
constexpr int kDirX[4] = {0, 1, 0, -1};
constexpr int kDirY[4] = {1, 0, -1, 0};

bool OnBoard(const IPoint& p)
{
    return p.x >= 0 && p.y >= 0 && p.x < GameField::kBoardSize && p.y < GameField::kBoardSize;
}

// Field pixels, with squares of 44: square (2, 1) has its centre at (110, 66).
IPoint Centre(const IPoint& square) { return IPoint(square.x * 44 + 22, square.y * 44 + 22); }

// Floor keeps points left of or below zero apart from those just past it: -0.5 becomes -1, where a
// plain cast would give 0.
IPoint Mouse(const FPoint& p) { return IPoint(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))); }

IRect MarkerRect(const IPoint& square)
{
    const IPoint c = Centre(square);
    return IRect(c.x - 7, c.y - 7, 14, 14);
}

// The handle lies inside the square that holds the piece, 15 pixels from its centre. For square
// (2, 1) and d = 1 it covers x 120 to 130 and y 56 to 76, and the square itself ends at x 132. The
// click thus still arrives with the existing piece's square, not the neighbour's.
IRect AddHandleRect(const IPoint& square, int d)
{
    const IPoint c = Centre(square);
    if (kDirX[d] == 0)
        return IRect(c.x - 10, c.y + kDirY[d] * 15 - 5, 20, 10);
    return IRect(c.x + kDirX[d] * 15 - 5, c.y - 10, 10, 20);
}

// The four handles sit in two corner squares: sides 0 and 3 in the one at the first column and
// last row, sides 1 and 2 in the one at the last column and first row. Each has the place of the
// add handle that would point out of the rectangle, a direction in which FindAddHandle offers
// nothing.
IRect ResizeHandleRect(const IRect& area, int side)
{
    const IPoint bottomLeft = Centre(IPoint(area.x, area.y + area.height - 1));
    const IPoint topRight = Centre(IPoint(area.x + area.width - 1, area.y));
    switch (side) {
    case 0:
        return IRect(bottomLeft.x - 10, bottomLeft.y + 10, 20, 10);
    case 1:
        return IRect(topRight.x + 10, topRight.y - 10, 10, 20);
    case 2:
        return IRect(topRight.x - 10, topRight.y - 20, 20, 10);
    default:
        return IRect(bottomLeft.x - 20, bottomLeft.y - 10, 10, 20);
    }
}

// In an area one or two squares wide or high each square is on the border; in a 3 by 3 area only
// the middle one is not.
bool OnBorder(const IRect& a, const IPoint& p)
{
    return a.Contains(p) && (p.x == a.x || p.x == a.x + a.width - 1 || p.y == a.y || p.y == a.y + a.height - 1);
}

// The result says whether the point was in the list, which ToggleMarker uses as its test and its
// removal in one step.
bool Erase(std::vector<IPoint>& list, const IPoint& p)
{
    const auto found = std::find(list.begin(), list.end(), p);
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

bool Has(const std::vector<IPoint>& list, const IPoint& p) { return std::find(list.begin(), list.end(), p) != list.end(); }

}  // namespace

// The block stays in its puzzle even when this returns true: the caller has to erase it and
// renumber the rest. Homes are left alone, since the bounds are recomputed with setHomes false.
bool PuzzleBlock::RemovePiece(const IPoint& square)
{
    const auto found = std::find_if(pieces.begin(), pieces.end(),
                                    [&](const std::unique_ptr<BlockPiece>& p) { return p->cell == square; });
    // No piece there: nothing changes, and the result still tells whether the block is empty.
    if (found == pieces.end())
        return pieces.empty();
    // The link is cleared only if the square still names this block. It has to go before the masks
    // are recomputed, because they read the links and would otherwise see the removed piece as a
    // neighbour.
    if (puzzle->field)
        if (Square* s = puzzle->field->WritableSquare(square.x, square.y))
            if (s->blockPiece == index)
                s->blockPiece = -1;
    pieces.erase(found);
    // An empty block is about to be erased by the caller, so bounds and masks are not worked out
    // for it.
    if (pieces.empty())
        return true;
    ComputeBounds(false);
    puzzle->ComputeBlockMasks(*this);
    return false;
}

void BlocksPuzzles::AppendPuzzle(std::unique_ptr<BlocksPuzzle> puzzle) { puzzles.push_back(std::move(puzzle)); }

// A puzzle's index is its position in the list, and squares refer to puzzles by that number.
// Anything that removes a puzzle must call this afterwards. The index is set before the puzzle's
// own Reindex, which writes it into the squares.
void BlocksPuzzles::Reindex()
{
    for (std::size_t p = 0; p < puzzles.size(); ++p) {
        puzzles[p]->index = static_cast<int>(p);
        puzzles[p]->Reindex();
    }
}

// Gives a square back to the ordinary field: no puzzle, no piece, no frame mask, open to chips but
// empty. It touches only the square, so the puzzle's own lists must be dealt with by the caller.
void BlocksPuzzles::UnlinkSquare(Square& square)
{
    square.blockPiece = -1;
    square.blockPuzzle = -1;
    square.featureFlags = 0;
    square.noChip = false;
    square.chip = kNoChip;
    square.earth = 0;
}

// Starts a 1 by 1 puzzle with one single-piece block. A square off the board or already in a
// puzzle is refused.
void BlocksPuzzles::CreatePuzzle(const IPoint& square)
{
    if (!field || !OnBoard(square) || field->GetSquare(square.x, square.y)->blockPuzzle != -1)
        return;
    auto puzzle = std::make_unique<BlocksPuzzle>(field);
    puzzle->area = IRect(square.x, square.y, 1, 1);
    puzzle->visible = true;
    puzzle->hintArmed = false;
    puzzle->solved = false;
    // The index is the position the puzzle will take when appended. It must be set before
    // PrepareSquares links the square with it, and the masks come after, since they compare those
    // links with the index.
    puzzle->index = static_cast<int>(puzzles.size());
    puzzle->PrepareSquares();
    puzzle->ComputeSubstrateMasks();
    // The puzzle has to be in the list before CreateBlock runs, because that finds it again
    // through the square's link.
    AppendPuzzle(std::move(puzzle));
    CreateBlock(square);
}

// Adds a block of one piece on a free square of a puzzle; a square that already has a piece, or
// has no puzzle, is left as it is.
void BlocksPuzzles::CreateBlock(const IPoint& square)
{
    if (!field)
        return;
    const Square& on = *field->GetSquare(square.x, square.y);
    BlocksPuzzle* puzzle = PuzzleOf(on);
    if (!puzzle || on.blockPiece != -1 || !puzzle->Contains(square))
        return;
    auto block = std::make_unique<PuzzleBlock>(puzzle);
    auto piece = std::make_unique<BlockPiece>();
    // The new piece starts at home, with its picture taken from the square it stands on.
    piece->cell = piece->textureCell = piece->home = square;
    block->pieces.push_back(std::move(piece));
    block->index = static_cast<int>(puzzle->blocks.size());
    block->puzzleIndex = puzzle->index;
    // The reference stays good after the move below, because only the owning pointer goes into the
    // vector and the block itself stays where it is.
    PuzzleBlock& made = *block;
    puzzle->blocks.push_back(std::move(block));
    // The link comes first: ComputeBlockMasks recognises the block's squares by it.
    puzzle->LinkPiece(made, *made.pieces.front());
    made.ComputeBounds(true);
    puzzle->ComputeBlockMasks(made);
}

// Looks for the add handle of the given square that lies under the mouse and returns the empty
// neighbour it points to. Target is written only on success. EditorHover and AddPieceAtHandle both
// use it, so the handle that lights up is the one a click acts on.
bool BlocksPuzzles::FindAddHandle(const IPoint& square, const FPoint& mouse, IPoint& target)
{
    const Square& on = *field->GetSquare(square.x, square.y);
    BlocksPuzzle* puzzle = PuzzleOf(on);
    if (!puzzle || on.blockPiece < 0 || on.blockPiece >= static_cast<int>(puzzle->blocks.size()))
        return false;
    // Handles are placed by cells, while a block being dragged is drawn away from them, so it
    // offers none.
    if (puzzle->blocks[static_cast<std::size_t>(on.blockPiece)]->state != PuzzleBlock::kIdle)
        return false;
    for (int d = 0; d < 4; ++d) {
        const IPoint next(square.x + kDirX[d], square.y + kDirY[d]);
        const Square& neighbour = *field->GetSquare(next.x, next.y);
        // A block can grow only into a square of the same puzzle that holds no piece.
        if (neighbour.blockPuzzle != on.blockPuzzle || neighbour.blockPiece != -1 || !puzzle->Contains(next))
            continue;
        if (AddHandleRect(square, d).ContainsInclusive(Mouse(mouse))) {
            target = next;
            return true;
        }
    }
    return false;
}

// Grows the block by one piece and makes its present place the start: ComputeBounds(true) sets the
// home of every piece to its current cell.
bool BlocksPuzzles::AddPieceAtHandle(const IPoint& square, const FPoint& mouse)
{
    if (!field)
        return false;
    IPoint target;
    if (!FindAddHandle(square, mouse, target))
        return false;
    const Square& on = *field->GetSquare(square.x, square.y);
    BlocksPuzzle& puzzle = *PuzzleOf(on);
    PuzzleBlock& block = *puzzle.blocks[static_cast<std::size_t>(on.blockPiece)];
    auto piece = std::make_unique<BlockPiece>();
    piece->cell = piece->textureCell = target;
    block.pieces.push_back(std::move(piece));
    puzzle.LinkPiece(block, *block.pieces.back());
    block.ComputeBounds(true);
    // A block moved since it was made still has pictures from its old squares. Taking all of them
    // anew from the present cells makes the pattern run on into the added piece.
    for (const auto& p : block.pieces)
        p->textureCell = p->cell;
    puzzle.ComputeBlockMasks(block);
    return true;
}

int BlocksPuzzles::FindResizeHandle(const BlocksPuzzle& puzzle, const FPoint& mouse) const
{
    for (int side = 0; side < 4; ++side)
        if (ResizeHandleRect(puzzle.area, side).ContainsInclusive(Mouse(mouse)))
            return side;
    return -1;
}

// Returns true when the click is used up, and then EditorMouseDown does nothing more with it. A
// resize handle uses the click even if Resize refuses, so a click at the board's edge does not
// fall through to grabbing a block.
bool BlocksPuzzles::ClickHandles(const IPoint& square, const FPoint& mouse)
{
    if (!field)
        return false;
    BlocksPuzzle* puzzle = PuzzleOf(*field->GetSquare(square.x, square.y));
    if (!puzzle)
        return false;
    const int side = FindResizeHandle(*puzzle, mouse);
    if (side >= 0) {
        // Control turns growing into shrinking. After a true result the rectangle has changed or
        // the whole puzzle is gone, so the highlighted handle is dropped and the puzzle pointer
        // must not be used again.
        if (Resize(*puzzle, side, IsControlDown() ? -1 : 1))
            editResizeHandle = -1;
        return true;
    }
    if (IsControlDown() && MarkerRect(square).ContainsInclusive(Mouse(mouse))) {
        ToggleMarker(square);
        return true;
    }
    return false;
}

// Repeated clicks on a border square go from unmarked to start, from start to end, and from end
// back to unmarked. The third step is the Erase in the else branch: when it succeeds, nothing is
// added. Squares inside the rectangle are refused.
bool BlocksPuzzles::ToggleMarker(const IPoint& square)
{
    BlocksPuzzle* puzzle = field ? PuzzleOf(*field->GetSquare(square.x, square.y)) : nullptr;
    if (!puzzle || !OnBorder(puzzle->area, square))
        return false;
    if (Erase(puzzle->starts, square))
        puzzle->ends.push_back(square);
    else if (!Erase(puzzle->ends, square))
        puzzle->starts.push_back(square);
    return true;
}

// Moves one side of the rectangle by one square. False means the board's edge was in the way and
// nothing was touched; true means the change was made, which may include the end of the puzzle.
bool BlocksPuzzles::Resize(BlocksPuzzle& puzzle, int side, int d)
{
    const IRect old = puzzle.area;
    IRect area = old;
    bool stripIsRow = true;
    // The row or column that is gained or lost. With y 2 and height 3, growing side 0 takes in row
    // 5 and shrinking it gives up row 4; growing side 2 takes in row 1 and shrinking it gives up
    // row 2.
    int strip = 0;
    switch (side) {
    case 0:
        area.height += d;
        strip = d > 0 ? old.y + old.height : old.y + old.height - 1;
        break;
    case 1:
        area.width += d;
        stripIsRow = false;
        strip = d > 0 ? old.x + old.width : old.x + old.width - 1;
        break;
    case 2:
        area.y -= d;
        area.height += d;
        strip = d > 0 ? old.y - 1 : old.y;
        break;
    default:
        area.x -= d;
        area.width += d;
        stripIsRow = false;
        strip = d > 0 ? old.x - 1 : old.x;
        break;
    }
    if (area.x < 0 || area.y < 0 || area.x + area.width > GameField::kBoardSize ||
        area.y + area.height > GameField::kBoardSize)
        return false;
    // Shrinking the last row or column removes the puzzle. The object behind the reference is
    // destroyed by this call, so the function has to return at once.
    if (area.width < 1 || area.height < 1) {
        EraseAtSquare(IPoint(old.x, old.y));
        return true;
    }
    // Pieces, blocks and markers the new rectangle no longer holds.
    for (std::size_t b = 0; b < puzzle.blocks.size();) {
        PuzzleBlock& block = *puzzle.blocks[b];
        // The cells are gathered first because RemovePiece erases from the very list this loop
        // walks.
        std::vector<IPoint> outside;
        for (const auto& piece : block.pieces)
            if (!area.Contains(piece->cell))
                outside.push_back(piece->cell);
        // The last call decides: it returns true only when no piece is left. A block with nothing
        // outside keeps false. Blocks are not renumbered in this loop, so their indices still
        // agree with the links that RemovePiece compares.
        bool empty = false;
        for (const IPoint& cell : outside)
            empty = block.RemovePiece(cell);
        if (empty)
            puzzle.blocks.erase(puzzle.blocks.begin() + static_cast<std::ptrdiff_t>(b));
        else
            ++b;
    }
    // A marker must lie on the new border. Growing can therefore drop markers as well: one in the
    // middle of the old last row becomes an inner square when side 0 moves out.
    auto gone = [&](const IPoint& p) { return !OnBorder(area, p); };
    puzzle.starts.erase(std::remove_if(puzzle.starts.begin(), puzzle.starts.end(), gone), puzzle.starts.end());
    puzzle.ends.erase(std::remove_if(puzzle.ends.begin(), puzzle.ends.end(), gone), puzzle.ends.end());
    // The strip runs along the dimension that does not change, so the old size serves for growing
    // and shrinking alike.
    const int across = stripIsRow ? old.width : old.height;
    for (int k = 0; k < across; ++k) {
        const IPoint at = stripIsRow ? IPoint(old.x + k, strip) : IPoint(strip, old.y + k);
        Square* square = field->WritableSquare(at.x, at.y);
        if (!square)
            continue;
        if (d > 0)
            field->EraseSquareFeatures(*square, true);  // whatever the strip held
        else
            UnlinkSquare(*square);
    }
    // Erasing the strip may have shortened the list of puzzles, but the reference still holds: the
    // list stores owning pointers, and the puzzle itself does not move.
    puzzle.area = area;
    // The erase chain may have removed other puzzles: the indices follow.
    Reindex();
    // The squares of the new area are linked to the puzzle first, then the pieces are linked
    // again, and the frame masks come last because they read those links.
    puzzle.PrepareSquares();
    for (const auto& block : puzzle.blocks)
        for (const auto& piece : block->pieces)
            puzzle.LinkPiece(*block, *piece);
    puzzle.Reindex();
    puzzle.ComputeSubstrateMasks();
    // Indices may now name other blocks, so a held block is let go; otherwise the drag could
    // continue with the wrong one.
    BlocksDragState::Get().draggedPuzzle = BlocksDragState::Get().draggedBlock = -1;
    return true;
}

void BlocksPuzzles::ErasePieceAtSquare(const IPoint& square)
{
    if (!field)
        return;
    const Square& on = *field->GetSquare(square.x, square.y);
    BlocksPuzzle* puzzle = PuzzleOf(on);
    if (!puzzle || on.blockPiece < 0 || on.blockPiece >= static_cast<int>(puzzle->blocks.size()))
        return;
    // The number is copied before RemovePiece, which sets the square's blockPiece to -1.
    const std::size_t b = static_cast<std::size_t>(on.blockPiece);
    if (puzzle->blocks[b]->RemovePiece(square)) {
        // Later blocks move down one place in the list, so they are renumbered and their squares
        // rewritten. The puzzle remains even if this was its last block.
        puzzle->blocks.erase(puzzle->blocks.begin() + static_cast<std::ptrdiff_t>(b));
        puzzle->Reindex();
    }
    BlocksDragState::Get().draggedPuzzle = BlocksDragState::Get().draggedBlock = -1;
}

// Removes the whole puzzle that the square belongs to, whichever of its squares is given.
void BlocksPuzzles::EraseAtSquare(const IPoint& square)
{
    if (!field)
        return;
    BlocksPuzzle* puzzle = PuzzleOf(*field->GetSquare(square.x, square.y));
    if (!puzzle)
        return;
    // The squares are released while the area is still known. Erasing then relies on index being
    // the puzzle's position, and Reindex closes the gap: with puzzle 1 of 0 to 2 gone, puzzle 2
    // becomes 1 and its squares are rewritten to match.
    const IRect a = puzzle->area;
    for (int i = 0; i < a.width; ++i)
        for (int j = 0; j < a.height; ++j)
            if (Square* s = field->WritableSquare(a.x + i, a.y + j))
                UnlinkSquare(*s);
    puzzles.erase(puzzles.begin() + puzzle->index);
    Reindex();
    BlocksDragState::Get().draggedPuzzle = BlocksDragState::Get().draggedBlock = -1;
}

void BlocksPuzzles::ClearEditorHover()
{
    editResizeHandle = -1;
    editTarget = editSource = IPoint(-1, -1);
    editMarkerHover = false;
}

// Works out afresh what lies under the mouse and stores it for DrawEditorOverlay. It only changes
// highlights, not the puzzles.
void BlocksPuzzles::EditorHover(const IPoint& square, const FPoint& mouse)
{
    ClearEditorHover();
    if (!field)
        return;
    IPoint target;
    if (FindAddHandle(square, mouse, target)) {
        // Source and target are kept as a pair, because two pieces on either side of one empty
        // square have the same target and only the source tells their handles apart.
        editTarget = target;
        editSource = square;
    }
    if (BlocksPuzzle* puzzle = PuzzleOf(*field->GetSquare(square.x, square.y)))
        editResizeHandle = FindResizeHandle(*puzzle, mouse);
    editMarkerHover = MarkerRect(square).ContainsInclusive(Mouse(mouse));
}

// Shifts the puzzles that lie wholly inside the rectangle; one that is only partly covered stays
// put. The rectangle is inclusive, so its width and height are one less than the number of
// squares, as MoveCells passes it: 5 columns from 3 arrive as x 3, width 4. Only the puzzles' own
// coordinates change here, not the links on the squares.
void BlocksPuzzles::MoveInside(const IRect& rect, const IPoint& offset)
{
    for (const auto& puzzle : puzzles) {
        const IRect& a = puzzle->area;
        if (!rect.ContainsInclusive(IPoint(a.x, a.y)) ||
            !rect.ContainsInclusive(IPoint(a.x + a.width - 1, a.y + a.height - 1)))
            continue;
        puzzle->area.x += offset.x;
        puzzle->area.y += offset.y;
        for (const auto& block : puzzle->blocks) {
            block->bounds.x += offset.x;
            block->bounds.y += offset.y;
            // Homes move too, so that a reset keeps the pieces in the puzzle.
            for (const auto& piece : block->pieces) {
                piece->cell += offset;
                piece->home += offset;
            }
        }
        for (IPoint& p : puzzle->starts)
            p += offset;
        for (IPoint& p : puzzle->ends)
            p += offset;
    }
}

// Beyond the puzzles' own reset, highlights and the held block are dropped, since both refer to
// where the blocks stood before.
void BlocksPuzzles::ResetToStart()
{
    for (const auto& puzzle : puzzles)
        puzzle->ResetToStart();
    ClearEditorHover();
    BlocksDragState::Get().draggedPuzzle = BlocksDragState::Get().draggedBlock = -1;
}

// Makes the present arrangement the new start. The cells are saved, each puzzle goes through its
// ordinary reset for the rest of its state, and the saved cells are then written back as both cell
// and home.
void BlocksPuzzles::CommitStart()
{
    for (const auto& puzzle : puzzles) {
        // Saved by block and then by piece in list order, so the copy back depends on the reset
        // keeping the number and order of both.
        std::vector<std::vector<IPoint>> kept;
        for (const auto& block : puzzle->blocks) {
            kept.emplace_back();
            for (const auto& piece : block->pieces)
                kept.back().push_back(piece->cell);
        }
        puzzle->ResetToStart();
        for (std::size_t b = 0; b < puzzle->blocks.size(); ++b)
            for (std::size_t k = 0; k < puzzle->blocks[b]->pieces.size(); ++k) {
                BlockPiece& piece = *puzzle->blocks[b]->pieces[k];
                piece.cell = piece.home = kept[b][k];
            }
        // The cells were written directly, so the links on the squares have to be rebuilt from
        // them.
        puzzle->Reindex();
    }
    ClearEditorHover();
    BlocksDragState::Get().draggedPuzzle = BlocksDragState::Get().draggedBlock = -1;
}

// One click does one thing, and the order of the tests decides which. The right button erases a
// piece. The left creates a puzzle on an unlinked square, then tries resize handles and markers,
// then puts a block on a free square, then grows the block through an add handle, and only when
// none of these applies grabs the block.
bool BlocksPuzzles::EditorMouseDown(const IPoint& cell, const FPoint& p, int tool, bool rightButton)
{
    if (!field || tool != kTool)
        return false;
    if (rightButton) {
        ErasePieceAtSquare(cell);
        return true;
    }
    if (!OnBoard(cell))
        return false;
    // A click on a place without a square adds one, and the board is rebuilt before GetSquare
    // looks it up.
    if (!field->HasSquare(cell.x, cell.y)) {
        field->squares.emplace_back(cell.x, cell.y);
        field->RebuildBoard();
    }
    const Square& on = *field->GetSquare(cell.x, cell.y);
    // ClickHandles and AddPieceAtHandle do their work inside the condition, so their branches are
    // empty: a true result means the click is spent.
    if (on.blockPuzzle == -1)
        CreatePuzzle(cell);
    else if (ClickHandles(cell, p))
        ;
    else if (field->GetSquare(cell.x, cell.y)->blockPiece == -1)
        CreateBlock(cell);
    else if (AddPieceAtHandle(cell, p))
        ;
    else
        // Editor points round the view offset; a grab measures with it truncated.
        GrabAt(cell, FPoint(p.x - std::round(field->scroll.x) + std::trunc(field->scroll.x),
                            p.y - std::round(field->scroll.y) + std::trunc(field->scroll.y)));
    return true;
}

void BlocksPuzzles::EditorMouseMove(const IPoint& cell, const FPoint& p, int tool)
{
    if (tool == kTool)
        EditorHover(cell, p);
}

// --- the overlay ---

namespace {

// Fill and frame share one colour. Callers turn texturing off beforehand.
void Box(const IRect& r, const Color& colour)
{
    Render::PushColor(colour);
    Render::DrawRect(r);
    Render::DrawRectFrame(r);
    Render::PopColor();
}

// Centred in the rectangle. Text needs texturing on; it is switched off again afterwards because
// the overlay goes on with plain boxes.
void Label(const IRect& r, const std::string& text, const Color& colour)
{
    Render::device->EnableTexturing(true);
    Render::PushColor(colour);
    Render::PrintText(static_cast<float>(r.x) + static_cast<float>(r.width) / 2,
                      static_cast<float>(r.y) + static_cast<float>(r.height) / 2, text, 1.0f, 2, true);
    Render::PopColor();
    Render::device->EnableTexturing(false);
}

}  // namespace

// Shows the tool's handles for the puzzle under the editor's square, using the same rectangles the
// click code tests. Texturing is off throughout except around text, and is turned on again at the
// end for whatever is drawn next.
void BlocksPuzzles::DrawEditorOverlay()
{
    if (!field)
        return;
    const IPoint square = field->editorSquare;
    const Square& on = *field->GetSquare(square.x, square.y);
    const bool ctrl = IsControlDown();
    Render::BindFont("arial");
    Render::device->EnableTexturing(false);
    for (const auto& puzzle : puzzles) {
        if (!puzzle->visible || !puzzle->Contains(square))
            continue;
        if (on.blockPiece >= 0 && on.blockPiece < static_cast<int>(puzzle->blocks.size())) {
            const PuzzleBlock& block = *puzzle->blocks[static_cast<std::size_t>(on.blockPiece)];
            // The tint over the hovered block follows its slide, rounded to whole pixels.
            Render::PushColor(Color(255, 255, 255, 31));
            for (const auto& piece : block.pieces)
                Render::DrawRect(IRect(piece->cell.x * 44 + math::Round(block.offset.x),
                                       piece->cell.y * 44 + math::Round(block.offset.y), 44, 44));
            Render::PopColor();
            // The same condition as in FindAddHandle, so no handle is shown that a click would
            // refuse. Handles appear on all pieces of the block, though a click reaches only those
            // in the square under the mouse.
            if (block.state == PuzzleBlock::kIdle)
                for (const auto& piece : block.pieces)
                    for (int d = 0; d < 4; ++d) {
                        const IPoint next(piece->cell.x + kDirX[d], piece->cell.y + kDirY[d]);
                        const Square& neighbour = *field->GetSquare(next.x, next.y);
                        if (neighbour.blockPuzzle != puzzle->index || neighbour.blockPiece != -1)
                            continue;
                        // Comparing both ends lights a single handle even when several pieces
                        // border the same empty square.
                        const bool lit = piece->cell == editSource && next == editTarget;
                        Box(AddHandleRect(piece->cell, d), lit ? Color(0, 127, 255, 159) : Color(0, 159, 255, 79));
                    }
        }
        for (int side = 0; side < 4; ++side) {
            const IRect r = ResizeHandleRect(puzzle->area, side);
            const bool lit = side == editResizeHandle;
            Box(r, lit ? Color(255, 127, 0, 159) : Color(255, 159, 0, 95));
            // The sign shows what a click would do now: with Control held, ClickHandles shrinks.
            Label(r, ctrl ? "-" : "+", Color(255, 255, 255, lit ? 255 : 95));
        }
        // Markers are shown only with Control held, the same state in which a click can toggle
        // them.
        if (!ctrl)
            continue;
        auto marker = [&](const IPoint& p, const char* text) {
            const bool lit = p == square && editMarkerHover;
            const IRect r = MarkerRect(p);
            Box(r, Color(0, 159, 255, lit ? 191 : 79));
            Render::device->EnableTexturing(true);
            Render::PushColor(Color(255, 255, 255, lit ? 255 : 191));
            Render::PrintText(static_cast<float>(r.x + 3), static_cast<float>(r.y + 2), text);
            Render::PopColor();
            Render::device->EnableTexturing(false);
        };
        for (const IPoint& p : puzzle->starts)
            marker(p, "S");
        for (const IPoint& p : puzzle->ends)
            marker(p, "E");
        // An empty box marks a border square without a marker, where a click would add a start.
        if (OnBorder(puzzle->area, square) && !Has(puzzle->starts, square) && !Has(puzzle->ends, square))
            Box(MarkerRect(square), Color(0, 159, 255, editMarkerHover ? 191 : 95));
    }
    Render::device->EnableTexturing(true);
}

// Shows the numbers behind a drag: position in red, a cyan line from the grab point along delta,
// its end in green and the limit in blue.
void PuzzleBlock::DrawDragVectors() const
{
    Render::device->EnableTexturing(false);
    auto box = [](const FPoint& at, const Color& colour) {
        Render::PushColor(colour);
        Render::DrawFRect(at.x - 3, at.y - 3, 6, 6);
        Render::PopColor();
    };
    box(position, Color(255, 0, 0));
    // The grab point is measured from the block's slid place, so the offset is added first.
    const FPoint base = position + offset;
    Render::PushColor(Color(0, 255, 255));
    Render::DrawLine(base + grab, base + grab + delta);
    Render::PopColor();
    box(base + grab + delta, Color(0, 255, 0));
    // The direction's sign is dropped and only its axis counts; the side comes from the sign of
    // limit. Direction (-1, 0) with limit -44 puts the box 44 pixels to the left of position.
    box(position + FPoint(std::fabs(direction.x) * limit, std::fabs(direction.y) * limit), Color(0, 0, 255));
    Render::device->EnableTexturing(true);
}
