// The editor's part mover: a rectangle of squares with their features and
// receivers moves to another place of the board, and the whole board can be
// moved so that it starts at column 1, row 1.

#include <algorithm>
#include <climits>
#include <map>

#include "game/field/GameField.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/Draw2DShapes.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/TextPrint.h"

namespace {

// The far edges are left out, so a part at x 2 with width 3 holds columns 2, 3 and 4, and a
// rectangle with no width or height holds no cell.
bool InRect(const IRect& r, int col, int row)
{
    return col >= r.x && col < r.x + r.width && row >= r.y && row < r.y + r.height;
}

// The part must have at least one cell and may end exactly at the board's edge, because x + width
// is the first column after it.
bool InsideBoard(const IRect& r)
{
    return r.width >= 1 && r.height >= 1 && r.x >= 0 && r.y >= 0 && r.x + r.width <= GameField::kBoardSize &&
           r.y + r.height <= GameField::kBoardSize;
}

}  // namespace

// Judges only the place the part is taken from. MoveFieldPart checks the target itself, and
// DrawPartSelection asks here for the word beside the "cut" frame.
bool GameField::CanPlacePart(const IRect& part) const
{
    if (!InsideBoard(part))
        return false;
    // A puzzle is cut when some of its squares lie inside the part and some outside.
    struct Sides {
        // Both flags set for one puzzle id means that the part's border runs through that puzzle.
        bool in = false, out = false;
    };
    std::map<int, Sides> rings, blocks;
    for (const Square& square : squares) {
        const bool in = InRect(part, square.col, square.row);
        // An id of -1 means the square belongs to no such puzzle. Without this test all free
        // squares would count as one big puzzle, and almost any part would seem to cut it.
        if (square.ring != -1)
            (in ? rings[square.ring].in : rings[square.ring].out) = true;
        if (square.blockPuzzle != -1)
            (in ? blocks[square.blockPuzzle].in : blocks[square.blockPuzzle].out) = true;
    }
    for (const auto* group : {&rings, &blocks})
        for (const auto& [id, sides] : *group)
            if (sides.in && sides.out)
                return false;
    for (const std::unique_ptr<FieldReceiver>& receiver : receivers) {
        if (!receiver)
            continue;
        // Counts the receiver's cells inside the part. None or all of them is fine, anything
        // between is a cut: a 2 by 2 receiver with one column inside counts 2 of 4 and the part is
        // refused.
        int inside = 0;
        const int cells = receiver->width * receiver->height;
        for (int i = 0; i < receiver->width; ++i)
            for (int j = 0; j < receiver->height; ++j)
                inside += InRect(part, receiver->x + i, receiver->y + j);
        if (inside > 0 && inside < cells)
            return false;
    }
    return true;
}

// Returns 1 with nothing changed when the part or its target does not fit, and 0 after the move.
// Source and target may overlap, which is why the squares are copied out before any are erased.
int GameField::MoveFieldPart(const IRect& part, const IPoint& offset)
{
    const IRect target = part.MovedBy(offset.x, offset.y);
    // 1.
    if (!CanPlacePart(part) || !InsideBoard(target))
        return 1;
    // 2.
    std::vector<Square> moved;
    // The copies still hold their old cells; step 5 shifts them once both rectangles have been
    // emptied.
    for (const Square& square : squares)
        if (InRect(part, square.col, square.row))
            moved.push_back(square);
    // 3.
    for (Square& square : squares)
        if (InRect(target, square.col, square.row) && !InRect(part, square.col, square.row))
            EraseSquareFeatures(square, true);
    // 4.
    squares.erase(std::remove_if(squares.begin(), squares.end(),
                                 [&](const Square& s) {
                                     // Both rectangles are emptied, so no moved square can share a
                                     // cell with an old one. Source cells that the target does not
                                     // cover are left without a square.
                                     return InRect(part, s.col, s.row) || InRect(target, s.col, s.row);
                                 }),
                  squares.end());
    // 5.
    for (Square& square : moved) {
        square.col += offset.x;
        square.row += offset.y;
        // The pixel position is derived from the cell and has to follow it, or the square would be
        // drawn at its old place.
        square.position.x = static_cast<float>(square.col * kSquareSize);
        square.position.y = static_cast<float>(square.row * kSquareSize);
        squares.push_back(square);
    }
    // Erasing and appending shift the elements of squares, so a pointer kept into it could dangle.
    // The index is rebuilt for the same reason, before features and receivers are moved.
    editorLastTouched = &sentinel;
    RebuildBoardIndex(false);
    // 6.
    for (std::unique_ptr<FieldFeatureCollection>& feature : features)
        if (feature)
            feature->MoveCells(part, offset);
    for (std::unique_ptr<FieldReceiver>& receiver : receivers)
        if (receiver && InRect(part, receiver->x, receiver->y) &&
            InRect(part, receiver->x + receiver->width - 1, receiver->y + receiver->height - 1)) {
            // CanPlacePart has already refused a cut receiver, so two opposite corners inside mean
            // that all of it is. The geometry is set up after both coordinates have changed.
            receiver->x += offset.x;
            receiver->y += offset.y;
            receiver->SetupGeometry();
        }
    // The source is a single cell and goes along with the square it stands on.
    if (InRect(part, energySource.x, energySource.y))
        energySource = IPoint(energySource.x + offset.x, energySource.y + offset.y);
    BuildOutline();
    BuildMapGeometry();
    return 0;
}

// Finds the box around all squares and receivers and hands it to MoveFieldPart as one part. The
// scroll and the decorations are shifted here, since MoveFieldPart does not touch them.
void GameField::NormaliseField()
{
    // The limits start the wrong way round so that the first cell taken replaces them. If nothing
    // is taken, lastCol stays -1 and the method returns below.
    int firstCol = kBoardSize - 1, firstRow = kBoardSize - 1, lastCol = -1, lastRow = -1;
    auto take = [&](int col, int row) {
        firstCol = std::min(firstCol, col);
        firstRow = std::min(firstRow, row);
        lastCol = std::max(lastCol, col);
        lastRow = std::max(lastRow, row);
    };
    for (const Square& square : squares)
        take(square.col, square.row);
    for (const std::unique_ptr<FieldReceiver>& receiver : receivers)
        if (receiver) {
            // A receiver may reach past the squares, so its first and last cells widen the box
            // too.
            take(receiver->x, receiver->y);
            take(receiver->x + receiver->width - 1, receiver->y + receiver->height - 1);
        }
    if (lastCol < 0)
        return;
    // A field that begins at column 4, row 0 gets the offset (-3, 1).
    const IPoint offset(1 - firstCol, 1 - firstRow);
    if (offset == IPoint(0, 0))
        return;
    const IRect part(firstCol, firstRow, lastCol - firstCol + 1, lastRow - firstRow + 1);
    // The move fails when there is no room, for example when the field fills columns from 0 to the
    // last one and would have to shift by 1. Returning here keeps scroll and decorations in step
    // with the unmoved squares.
    if (MoveFieldPart(part, offset) != 0)
        return;
    // The view shifts by as many pixels as the squares, so it goes on showing the same part of the
    // field.
    scroll.x += static_cast<float>(kSquareSize * offset.x);
    scroll.y += static_cast<float>(kSquareSize * offset.y);
    for (const std::shared_ptr<FieldDecoration>& decoration : decorations)
        if (decoration) {
            const IRect rect = decoration->GetRect();
            decoration->MoveTo(IPoint(rect.x + kSquareSize * offset.x, rect.y + kSquareSize * offset.y));
        }
}

void GameField::DrawPartSelection()
{
    if (!Render::device || !partSelecting)
        return;
    // Takes a rectangle in cells and draws it in field pixels: a faint fill, a full-strength frame
    // and the label with its verdict.
    auto draw = [&](const IRect& cells, const Color& colour, const char* label, bool allowed) {
        const IRect pixels(cells.x * kSquareSize, cells.y * kSquareSize, cells.width * kSquareSize,
                           cells.height * kSquareSize);
        // The plain shapes are drawn without texturing; it has to be on again before the text is
        // printed.
        Render::device->EnableTexturing(false);
        Render::PushColor(Color(colour.r, colour.g, colour.b, 64));
        Render::DrawRect(pixels);
        Render::PopColor();
        Render::PushColor(colour);
        Render::DrawRectFrame(pixels);
        Render::PopColor();
        Render::device->EnableTexturing(true);
        Render::BindFont("arial");
        Render::PrintText(static_cast<float>(pixels.x + 4), static_cast<float>(pixels.y + pixels.height - 16),
                          std::string(label) + (allowed ? " yes" : " no"));
    };
    // The verdict on the source is worked out anew at each draw, while the one on the target comes
    // from the stored partBlocked.
    draw(partSource, Color(255, 0, 0, 255), "cut", CanPlacePart(partSource));
    draw(partTarget, Color(0, 255, 0, 255), "put", !partBlocked);
}
