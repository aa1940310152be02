// The blocks puzzles' section of the field's state file: every puzzle with
// its cells, every block with its drag and motion, every piece, the editor
// state, the held block and the drag settings in force.

#include <cmath>
#include <string>

#include "foundation/Log.h"
#include "game/field/FieldState.h"
#include "game/field/GameField.h"
#include "game/field/features/BlocksPuzzles.h"

namespace {

// The section is a flat stream with no field names, split by four numbered marker strings: 0 opens
// the puzzles, 1 the editor state, held block and first settings, 2 the remaining settings, and 3
// closes the section. SaveState writes it and LoadState reads it back in the same order, so a
// value added, dropped or moved on one side must change on the other too, or everything after it
// is misread.
const char* const kMarker = "Drag control ";

void Marker(FieldStateWriter& out, int n) { out.SaveStringToFile(kMarker + std::to_string(n)); }

// The overload follows the point's type: whole squares go out as two ints, pixel-like fractions as
// two floats. Changing a member from IPoint to FPoint therefore changes the stored format without
// any edit at the call.
void WritePoint(FieldStateWriter& out, const IPoint& p)
{
    out.WriteInt(p.x);
    out.WriteInt(p.y);
}
void WritePoint(FieldStateWriter& out, const FPoint& p)
{
    out.WriteFloat(p.x);
    out.WriteFloat(p.y);
}
void WriteRect(FieldStateWriter& out, const IRect& r)
{
    out.WriteInt(r.x);
    out.WriteInt(r.y);
    out.WriteInt(r.width);
    out.WriteInt(r.height);
}

// Mirror of the writers above, x before y. A failed read is not reported here; callers test
// in.Ok() after a run of reads and before they rely on the values.
void ReadPoint(FieldStateReader& in, IPoint& p)
{
    in.ReadInt(p.x);
    in.ReadInt(p.y);
}
void ReadPoint(FieldStateReader& in, FPoint& p)
{
    in.ReadFloat(p.x);
    in.ReadFloat(p.y);
}
void ReadRect(FieldStateReader& in, IRect& r)
{
    in.ReadInt(r.x);
    in.ReadInt(r.y);
    in.ReadInt(r.width);
    in.ReadInt(r.height);
}

// The upper bound is exclusive: kBoardSize itself is already off the board.
bool OnBoard(const IPoint& p) { return p.x >= 0 && p.y >= 0 && p.x < GameField::kBoardSize && p.y < GameField::kBoardSize; }

bool Finite(const FPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Within the reach of a slide on the board.
bool Near(float v) { return std::isfinite(v) && std::fabs(v) <= BlocksPuzzles::kMaxSlide; }
// Both components must pass, and NaN or infinity fails too, so a value accepted here can later be
// divided and cast to int.
bool Near(const FPoint& p) { return Near(p.x) && Near(p.y); }

// None, or one unit step along a row or a column.
bool Axis(const FPoint& d)
{
    // The comparisons are exact on purpose of the rule: (1, 0) and (0, -1) pass, while (1, 1),
    // (0.5, 0) and NaN match none of the three cases and are turned down.
    const bool none = d.x == 0 && d.y == 0;
    const bool row = (d.x == 1 || d.x == -1) && d.y == 0;
    const bool column = d.x == 0 && (d.y == 1 || d.y == -1);
    return none || row || column;
}

// What a section holds, read whole before anything is changed.
struct BlockRecord {
    // The members stand in the order they have in the stream, which makes this struct the easiest
    // place to compare the reader with the writer. Pieces use the live BlockPiece type, since they
    // can be copied over as they are.
    float limit = 0, speed = 0;
    bool turn = false;
    int puzzleIndex = 0, state = 0;
    FPoint offset, direction, delta;
    bool held = false;
    IPoint cell, mouse, lastTarget;
    bool hover = false;
    int index = 0;
    bool free = false, locked = false;
    std::vector<BlockPiece> pieces;
    FPoint position, grab;
    IRect bounds;
};
struct PuzzleRecord {
    bool visible = false;
    // timeActivate is a shared drag setting that the format repeats in each puzzle; it never goes
    // into the puzzle object itself.
    float activateTimer = 0, timeActivate = 0;
    bool solved = false;
    float glow = 0;
    // Kept apart from the area so that LoadState can check the two against each other.
    int columns = 0, rows = 0;
    std::vector<PuzzleCell> cells;
    IRect area;
    // Carried through a load and the next save unchanged, without being interpreted here.
    unsigned char reserved[4] = {0, 0, 0, 0};
    int index = 0;
    std::vector<BlockRecord> blocks;
};

}  // namespace

// Walks the live objects and streams them out without changing them. Counts precede their lists,
// because the reader must size each vector before it fills it. The held block and the settings
// come from the shared BlocksDragState, not from this object.
bool BlocksPuzzles::SaveState(FieldStateWriter& out) const
{
    const BlocksDragState& drag = BlocksDragState::Get();
    const DragSettings& s = drag.settings;
    Marker(out, 0);
    out.WriteBool(editMarkerHover);
    out.WriteInt(static_cast<std::int32_t>(puzzles.size()));
    for (const auto& puzzle : puzzles) {
        out.WriteBool(puzzle->visible);
        out.WriteFloat(puzzle->activateTimer);
        // The same setting goes out once per puzzle. With no puzzles it is not stored at all, and
        // LoadState then keeps the value in force.
        out.WriteFloat(s.time_activate);
        out.WriteBool(puzzle->solved);
        out.WriteFloat(puzzle->glow.GetValue());
        // The grid's size is taken from the area rather than from the cells vector, so the header
        // and the loops below agree. Without columns the row count is written as 0 too.
        const int columns = puzzle->area.width, rows = columns > 0 ? puzzle->area.height : 0;
        out.WriteInt(columns);
        out.WriteInt(rows);
        for (int i = 0; i < columns; ++i)
            for (int j = 0; j < rows; ++j) {
                // Cells lie column by column. With 4 rows, the cell at column 2, row 1 has the
                // index 2 * 4 + 1 = 9.
                const std::size_t at = static_cast<std::size_t>(i * rows + j);
                // A cells vector shorter than the area is filled up with default cells, so the
                // number of cells written still equals columns times rows.
                const PuzzleCell cell = at < puzzle->cells.size() ? puzzle->cells[at] : PuzzleCell();
                out.WriteBool(cell.open);
                out.WriteBool(cell.reached);
                // Two filler bytes that belong to each cell's layout; the reader takes them in and
                // drops them.
                out.WriteU8(0);
                out.WriteU8(0);
                out.WriteFloat(cell.fade);
            }
        WriteRect(out, puzzle->area);
        out.WriteBytes(puzzle->reserved, 4);
        out.WriteInt(puzzle->index);
        out.WriteInt(static_cast<std::int32_t>(puzzle->blocks.size()));
        for (const auto& block : puzzle->blocks) {
            out.WriteFloat(block->limit);
            out.WriteFloat(block->speed);
            out.WriteBool(block->turn);
            out.WriteInt(block->puzzleIndex);
            out.WriteInt(block->state);
            WritePoint(out, block->offset);
            WritePoint(out, block->direction);
            WritePoint(out, block->delta);
            out.WriteBool(block->held);
            WritePoint(out, block->cell);
            WritePoint(out, block->mouse);
            WritePoint(out, block->lastTarget);
            out.WriteBool(block->hover);
            out.WriteInt(block->index);
            out.WriteBool(block->free);
            out.WriteBool(block->locked);
            out.WriteInt(static_cast<std::int32_t>(block->pieces.size()));
            for (const auto& piece : block->pieces) {
                // Rows before columns.
                out.WriteInt(piece->cell.y);
                out.WriteInt(piece->cell.x);
                out.WriteInt(piece->textureCell.y);
                out.WriteInt(piece->textureCell.x);
                out.WriteInt(piece->cornerMask);
                WritePoint(out, piece->spare);
                out.WriteInt(piece->sideMask);
                // Unlike the two cells above, home goes out with x first. The reader has the same
                // mix of orders.
                out.WriteInt(piece->home.x);
                out.WriteInt(piece->home.y);
            }
            WritePoint(out, block->position);
            WritePoint(out, block->grab);
            WriteRect(out, block->bounds);
        }
    }
    Marker(out, 1);
    WritePoint(out, editTarget);
    WritePoint(out, editSource);
    out.WriteInt(editResizeHandle);
    // These two form a pair, puzzle index and block index within it, with -1 in both when nothing
    // is held.
    out.WriteInt(drag.draggedPuzzle);
    out.WriteInt(drag.draggedBlock);
    out.WriteFloat(s.pause_destroy);
    out.WriteFloat(s.local_time_scale);
    Marker(out, 2);
    out.WriteFloat(s.speed_for_effect);
    out.WriteFloat(s.scatter);
    out.WriteFloat(s.min_speed);
    out.WriteFloat(s.max_speed);
    out.WriteFloat(s.acceleration);
    Marker(out, 3);
    return true;
}

// Works in three stages: parse the whole section into records, check them against each other and
// against the field's squares, then copy them into the live puzzles. Each refusal comes before the
// third stage, so a false return leaves the puzzles, editor state and drag state as they were. The
// squares must already be restored when this runs, as their links are compared with the pieces.
bool BlocksPuzzles::LoadState(FieldStateReader& in)
{
    // Logs the reason and yields false, so that a check can refuse in a single return statement.
    auto refuse = [](const std::string& why) {
        Log::Instance().Write("Blocks: the saved state is refused: " + why);
        return false;
    };
    // One entry per board square, and the cap for puzzles, for blocks in a puzzle and for pieces
    // in a block alike. Each of these needs at least one square, so a larger count cannot be real.
    constexpr std::uint32_t kMaxPuzzles = GameField::kBoardSize * GameField::kBoardSize;
    std::string marker;
    bool markerHover = false;
    std::uint32_t count = 0;
    in.LoadStringFromFile(marker);
    in.ReadBool(markerHover);
    // The count is vetted before it sizes a vector; otherwise a damaged number could ask for a
    // huge allocation.
    if (!in.Ok() || !in.ReadCount(count, kPuzzleBytes, kMaxPuzzles))
        return refuse("the number of puzzles");
    std::vector<PuzzleRecord> read(count);
    for (std::uint32_t p = 0; p < count; ++p) {
        PuzzleRecord& puzzle = read[p];
        const std::string which = "puzzle " + std::to_string(p);
        in.ReadBool(puzzle.visible);
        in.ReadFloat(puzzle.activateTimer);
        in.ReadFloat(puzzle.timeActivate);
        in.ReadBool(puzzle.solved);
        in.ReadFloat(puzzle.glow);
        in.ReadInt(puzzle.columns);
        in.ReadInt(puzzle.rows);
        if (!in.Ok())
            return refuse(which + " is cut short");
        // The order matters: negative sides are ruled out before the cast to size_t, which would
        // turn them into enormous values, and the side limit keeps the product small. The last
        // test refuses a grid that needs more bytes than the stream still has, before the resize
        // below allocates it.
        if (puzzle.columns < 1 || puzzle.rows < 1 || puzzle.columns > kMaxSide || puzzle.rows > kMaxSide ||
            static_cast<std::size_t>(puzzle.columns) * static_cast<std::size_t>(puzzle.rows) * kCellBytes >
                in.Remaining())
            return refuse(which + " has a cell grid of " + std::to_string(puzzle.columns) + " x " +
                          std::to_string(puzzle.rows));
        puzzle.cells.resize(static_cast<std::size_t>(puzzle.columns) * static_cast<std::size_t>(puzzle.rows));
        for (PuzzleCell& cell : puzzle.cells) {
            std::uint8_t spare[2];
            in.ReadBool(cell.open);
            in.ReadBool(cell.reached);
            in.ReadBytes(spare, 2);
            in.ReadFloat(cell.fade);
            // After a failed read the fade says nothing, so it is judged only while the stream is
            // good. A stream that broke in this loop is reported as cut short further down.
            if (in.Ok() && !std::isfinite(cell.fade))
                return refuse(which + " holds a cell fade that is not a number");
        }
        ReadRect(in, puzzle.area);
        in.ReadBytes(puzzle.reserved, 4);
        in.ReadInt(puzzle.index);
        std::uint32_t blocks = 0;
        if (!in.Ok() || !in.ReadCount(blocks, kBlockBytes, kMaxPuzzles))
            return refuse(which + " is cut short");
        const IRect& a = puzzle.area;
        // Testing two opposite corners is enough for the whole rectangle. The size is compared
        // with the checked grid first, and the start corner next, so the sums for the far corner
        // stay small. With x = 2 and width = 3 the last column tested is 2 + 3 - 1 = 4.
        if (a.width != puzzle.columns || a.height != puzzle.rows || !OnBoard(IPoint(a.x, a.y)) ||
            !OnBoard(IPoint(a.x + a.width - 1, a.y + a.height - 1)))
            return refuse(which + " has an area that does not fit its cells or the board");
        // Squares, blocks and the held pair refer to a puzzle by its place in the list, so the
        // stored index must equal that place.
        if (puzzle.index != static_cast<int>(p))
            return refuse(which + " holds the index " + std::to_string(puzzle.index));
        if (!std::isfinite(puzzle.activateTimer) || !std::isfinite(puzzle.timeActivate) || !std::isfinite(puzzle.glow))
            return refuse(which + " holds a timer that is not a number");
        puzzle.blocks.resize(blocks);
        // Counted per puzzle: blocks of two different puzzles may both be in motion.
        int moving = 0;
        for (std::uint32_t b = 0; b < blocks; ++b) {
            BlockRecord& block = puzzle.blocks[b];
            const std::string whose = "block " + std::to_string(b) + " of " + which;
            in.ReadFloat(block.limit);
            in.ReadFloat(block.speed);
            in.ReadBool(block.turn);
            in.ReadInt(block.puzzleIndex);
            in.ReadInt(block.state);
            ReadPoint(in, block.offset);
            ReadPoint(in, block.direction);
            ReadPoint(in, block.delta);
            in.ReadBool(block.held);
            ReadPoint(in, block.cell);
            ReadPoint(in, block.mouse);
            ReadPoint(in, block.lastTarget);
            in.ReadBool(block.hover);
            in.ReadInt(block.index);
            in.ReadBool(block.free);
            in.ReadBool(block.locked);
            std::uint32_t pieces = 0;
            if (!in.Ok() || !in.ReadCount(pieces, kPieceBytes, kMaxPuzzles))
                return refuse(whose + " is cut short");
            // The target check below takes the first piece as its anchor through front(), which
            // needs a non-empty list.
            if (pieces == 0)
                return refuse(whose + " has no pieces");
            block.pieces.resize(pieces);
            for (BlockPiece& piece : block.pieces) {
                in.ReadInt(piece.cell.y);
                in.ReadInt(piece.cell.x);
                in.ReadInt(piece.textureCell.y);
                in.ReadInt(piece.textureCell.x);
                in.ReadInt(piece.cornerMask);
                ReadPoint(in, piece.spare);
                in.ReadInt(piece.sideMask);
                in.ReadInt(piece.home.x);
                in.ReadInt(piece.home.y);
                if (!in.Ok())
                    return refuse(whose + " is cut short");
                // Cells and homes are held to the puzzle's area, already known to lie on the
                // board, which lets the later checks look up their squares directly. The texture
                // cell only has to be within the board's range.
                if (!a.Contains(piece.cell) || !a.Contains(piece.home) || !OnBoard(piece.textureCell) ||
                    !Finite(piece.spare))
                    return refuse("a piece of " + whose + " lies outside its puzzle");
            }
            ReadPoint(in, block.position);
            ReadPoint(in, block.grab);
            ReadRect(in, block.bounds);
            if (!in.Ok())
                return refuse(whose + " is cut short");
            // The same rule of place as for puzzles, applied to both indices, plus the range of
            // the three states 0 to 2.
            if (block.index != static_cast<int>(b) || block.puzzleIndex != static_cast<int>(p) || block.state < 0 ||
                block.state > 2)
                return refuse(whose + " is damaged");
            // limit, speed and delta are tested for being finite only; the position-like values
            // and the direction get tighter bounds next.
            if (!std::isfinite(block.limit) || !std::isfinite(block.speed) || !Finite(block.offset) ||
                !Finite(block.direction) || !Finite(block.delta) || !Finite(block.position) || !Finite(block.grab))
                return refuse(whose + " holds a value that is not a number");
            if (!Near(block.offset) || !Near(block.position) || !Near(block.grab) || !Axis(block.direction))
                return refuse(whose + " holds a slide beyond the board");
            // One block of a puzzle moves at a time: two would take the same squares.
            moving += block.state != PuzzleBlock::kIdle;
            if (moving > 1)
                return refuse(which + " has more than one moving block");
        }
    }
    IPoint target, source;
    int resizeHandle = -1, draggedPuzzle = -1, draggedBlock = -1;
    // Starts as a copy of the settings in force, so that a field the section does not supply keeps
    // its present value. The shared object is not touched until the end.
    DragSettings settings = BlocksDragState::Get().settings;
    in.LoadStringFromFile(marker);
    ReadPoint(in, target);
    ReadPoint(in, source);
    in.ReadInt(resizeHandle);
    in.ReadInt(draggedPuzzle);
    in.ReadInt(draggedBlock);
    in.ReadFloat(settings.pause_destroy);
    in.ReadFloat(settings.local_time_scale);
    in.LoadStringFromFile(marker);
    in.ReadFloat(settings.speed_for_effect);
    in.ReadFloat(settings.scatter);
    in.ReadFloat(settings.min_speed);
    in.ReadFloat(settings.max_speed);
    in.ReadFloat(settings.acceleration);
    in.LoadStringFromFile(marker);
    if (!in.Ok())
        return refuse("the section is cut short");
    // Either both are -1 or both name something that exists. A mix such as puzzle 2 with block -1
    // satisfies neither test and is refused. The puzzle index is checked before it is used to
    // reach the block list.
    const bool noneHeld = draggedPuzzle == -1 && draggedBlock == -1;
    const bool held = draggedPuzzle >= 0 && draggedPuzzle < static_cast<int>(count) && draggedBlock >= 0 &&
                      draggedBlock < static_cast<int>(read[static_cast<std::size_t>(draggedPuzzle)].blocks.size());
    if (!noneHeld && !held)
        return refuse("the held block " + std::to_string(draggedPuzzle) + ", " + std::to_string(draggedBlock) +
                      " does not exist");
    // Each puzzle brought its own copy of this shared setting; the last one read wins.
    if (count > 0)
        settings.time_activate = read.back().timeActivate;
    for (float value : {settings.pause_destroy, settings.local_time_scale, settings.speed_for_effect, settings.scatter,
                        settings.min_speed, settings.max_speed, settings.acceleration, settings.time_activate})
        if (!std::isfinite(value))
            return refuse("a drag setting is not a number");

    // The squares' links, restored with the squares, must name the pieces read.
    if (field) {
        // First direction: from puzzles to squares. A square carries one puzzle index and one
        // block index, so two puzzles with overlapping areas, or two blocks claiming one cell,
        // cannot both match and are refused.
        for (const PuzzleRecord& puzzle : read) {
            const IRect& a = puzzle.area;
            for (int i = 0; i < a.width; ++i)
                for (int j = 0; j < a.height; ++j) {
                    const Square* square = field->GetSquare(a.x + i, a.y + j);
                    // The sentinel is not a real board square, so meeting it means the area is not
                    // backed by the field.
                    if (square == &field->sentinel || square->blockPuzzle != puzzle.index)
                        return refuse("the squares do not match the puzzles' areas");
                }
            for (const BlockRecord& block : puzzle.blocks)
                for (const BlockPiece& piece : block.pieces)
                    if (field->GetSquare(piece.cell.x, piece.cell.y)->blockPiece != block.index)
                        return refuse("the squares do not match the pieces");
        }
        // Second direction: from squares to puzzles. This catches a leftover link that no puzzle
        // or piece accounts for, which the loop above cannot see.
        for (const Square& square : field->squares) {
            // Both links at -1 mean the square is outside the puzzles. A block link without a
            // puzzle link gets past this line and is refused by the next test.
            if (square.blockPuzzle == -1 && square.blockPiece == -1)
                continue;
            if (square.blockPuzzle < 0 || square.blockPuzzle >= static_cast<int>(count))
                return refuse("a square names a puzzle that does not exist");
            const PuzzleRecord& puzzle = read[static_cast<std::size_t>(square.blockPuzzle)];
            if (!puzzle.area.Contains(IPoint(square.col, square.row)))
                return refuse("a square names a puzzle that does not cover it");
            // A square in a puzzle with no block on it is an ordinary open place.
            if (square.blockPiece == -1)
                continue;
            if (square.blockPiece < 0 || square.blockPiece >= static_cast<int>(puzzle.blocks.size()))
                return refuse("a square names a block that does not exist");
            const BlockRecord& block = puzzle.blocks[static_cast<std::size_t>(square.blockPiece)];
            bool found = false;
            // Squares are addressed by col and row, points by x and y; col pairs with x.
            for (const BlockPiece& piece : block.pieces)
                found = found || piece.cell == IPoint(square.col, square.row);
            if (!found)
                return refuse("a square names a block that has no piece on it");
        }
    } else if (count > 0) {
        // Without a field there are no squares to check against, so only a section with no puzzles
        // is accepted. The code below relies on this: whenever there is a puzzle, field is set.
        return refuse("there is no field for the puzzles");
    }

    // Only a sliding block stands off its squares, and only into free ones.
    // The last proven target is a cache: one that is not free now is dropped.
    if (field)
        for (PuzzleRecord& puzzle : read)
            for (BlockRecord& block : puzzle.blocks) {
                // (-1, -1) stands for no target. A stale target is cleared rather than refused,
                // since losing it costs no saved progress.
                if (block.lastTarget != IPoint(-1, -1)) {
                    // The target names where the first piece would land, and the others keep their
                    // distance to it. With the first piece at (2, 3) and the target (5, 3) the
                    // shift is (3, 0), so a piece at (2, 4) would go to (5, 4).
                    const IPoint shift = block.lastTarget - block.pieces.front().cell;
                    for (const BlockPiece& piece : block.pieces) {
                        const IPoint to = piece.cell + shift;
                        // -2 marks a place outside the area. It is neither -1 for free nor a valid
                        // block index, so the test below treats it as taken.
                        const int link = puzzle.area.Contains(to) ? field->GetSquare(to.x, to.y)->blockPiece : -2;
                        // The block's own index counts as free, because a block may move onto
                        // squares it covers itself.
                        if (link != -1 && link != block.index)
                            block.lastTarget = IPoint(-1, -1);
                    }
                }
                if (block.state != PuzzleBlock::kSliding) {
                    if (block.offset != FPoint(0, 0))
                        return refuse("a resting block stands off its squares");
                    continue;
                }
                auto steps = [](float v) {
                    // Turns an offset into whole squares of 44, rounded away from zero, because a
                    // block partly over a square already needs it. An offset of 50 gives 2, 44
                    // gives 1, -10 gives -1 and 0 gives 0. The earlier slide limit keeps the cast
                    // to int in range.
                    return (v > 0 ? 1 : (v < 0 ? -1 : 0)) * static_cast<int>(std::ceil(std::fabs(v) / 44.0f));
                };
                const IPoint step(steps(block.offset.x), steps(block.offset.y));
                for (const BlockPiece& piece : block.pieces) {
                    const IPoint to = piece.cell + step;
                    const int link = field->GetSquare(to.x, to.y)->blockPiece;
                    if (!puzzle.area.Contains(to) || (link != -1 && link != block.index))
                        return refuse("a sliding block stands on a taken square");
                }
            }

    // Everything checked: the puzzles take the state.
    puzzles.resize(count);
    for (std::uint32_t p = 0; p < count; ++p) {
        PuzzleRecord& from = read[p];
        if (!puzzles[p])
            puzzles[p] = std::make_unique<BlocksPuzzle>(field);
        BlocksPuzzle& puzzle = *puzzles[p];
        puzzle.visible = from.visible;
        puzzle.activateTimer = from.activateTimer;
        puzzle.solved = from.solved;
        puzzle.glow.eased = from.glow;
        // The record's cells are moved out here, so later steps must use puzzle.cells and not
        // from.cells.
        puzzle.cells = std::move(from.cells);
        puzzle.area = from.area;
        std::copy(from.reserved, from.reserved + 4, puzzle.reserved);
        puzzle.index = from.index;
        // Not part of the saved section, so it is reset rather than left over from the play before
        // the load.
        puzzle.hintArmed = false;
        puzzle.blocks.resize(from.blocks.size());
        for (std::size_t b = 0; b < from.blocks.size(); ++b) {
            const BlockRecord& r = from.blocks[b];
            if (!puzzle.blocks[b])
                puzzle.blocks[b] = std::make_unique<PuzzleBlock>(&puzzle);
            PuzzleBlock& block = *puzzle.blocks[b];
            // Set for reused blocks as well as new ones. The puzzle is held through a unique_ptr,
            // so this address stays valid when the puzzles vector grows.
            block.puzzle = &puzzle;
            block.limit = r.limit;
            block.speed = r.speed;
            block.turn = r.turn;
            block.puzzleIndex = r.puzzleIndex;
            block.state = r.state;
            block.offset = r.offset;
            block.direction = r.direction;
            block.delta = r.delta;
            block.held = r.held;
            block.cell = r.cell;
            block.mouse = r.mouse;
            block.lastTarget = r.lastTarget;
            block.hover = r.hover;
            block.index = r.index;
            block.free = r.free;
            block.locked = r.locked;
            block.position = r.position;
            block.grab = r.grab;
            block.bounds = r.bounds;
            // The sound follows the restored motion from the next frame on.
            block.volume = 0;
            // Unlike puzzles and blocks, pieces are replaced by new objects, so a pointer to an
            // earlier piece does not survive a load.
            block.pieces.resize(r.pieces.size());
            for (std::size_t k = 0; k < r.pieces.size(); ++k)
                block.pieces[k] = std::make_unique<BlockPiece>(r.pieces[k]);
        }
        // In a solved puzzle the squares under reached cells have their energy cleared again. The
        // index uses the same column-by-column layout as the save, and a square that cannot be had
        // for writing is passed over.
        if (puzzle.solved)
            for (int i = 0; i < puzzle.area.width; ++i)
                for (int j = 0; j < puzzle.area.height; ++j)
                    if (puzzle.cells[static_cast<std::size_t>(i * puzzle.area.height + j)].reached)
                        if (Square* square = field->WritableSquare(puzzle.area.x + i, puzzle.area.y + j))
                            field->ClearSquareEnergy(*square);
    }
    editMarkerHover = markerHover;
    editTarget = target;
    editSource = source;
    editResizeHandle = resizeHandle;
    // The held pair and the settings live in one shared object, so this replaces them for all
    // users of BlocksDragState, not just for these puzzles.
    BlocksDragState& drag = BlocksDragState::Get();
    drag.settings = settings;
    drag.draggedPuzzle = draggedPuzzle;
    drag.draggedBlock = draggedBlock;
    return true;
}
