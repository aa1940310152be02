// The editor's grid over the visible squares and its minimap of the whole
// board, and the receiver rectangles they ask about.

#include <string>

#include "game/field/FieldReceiver.h"
#include "game/field/GameField.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/Draw2DShapes.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/TextPrint.h"

namespace {

// The outline of a float rectangle, on the same pixels as DrawRectFrame.
void DrawFrameOf(float x, float y, float w, float h)
{
    // The far edges lie on the last pixel inside, so a width of 44 from x = 0 ends at 43.
    const float right = x + w - 1.0f, top = y + h - 1.0f;
    Render::DrawLine(FPoint(x, y), FPoint(right, y));
    Render::DrawLine(FPoint(right, y), FPoint(right, top));
    Render::DrawLine(FPoint(right, top), FPoint(x, top));
    Render::DrawLine(FPoint(x, top), FPoint(x, y));
}

// The fill goes down before the frame, so a translucent frame blends over it. Both callers' boxes
// need texturing switched off beforehand to come out in plain colour.
void BoxWithFrame(float x, float y, float w, float h, const Color& fill, const Color& frame)
{
    Render::PushColor(fill);
    Render::DrawFRect(x, y, w, h);
    Render::PopColor();
    Render::PushColor(frame);
    DrawFrameOf(x, y, w, h);
    Render::PopColor();
}

}  // namespace

bool GameField::IsSquareInReceiver(const IPoint& cell) const
{
    // Empty slots are skipped. A receiver's rectangle is in squares with both ends included: x = 3
    // and width 2 cover columns 3 and 4, while width 0 covers none.
    for (const auto& receiver : receivers)
        if (receiver && cell.x >= receiver->x && cell.x <= receiver->x + receiver->width - 1 && cell.y >= receiver->y &&
            cell.y <= receiver->y + receiver->height - 1)
            return true;
    return false;
}

bool GameField::IsPointInReceiver(const FPoint& point) const
{
    // The casts below cut toward zero, so without this test a point slightly left of or below the
    // board would count as column or row 0.
    if (point.x < 0.0f || point.y < 0.0f)
        return false;
    return IsSquareInReceiver(IPoint(static_cast<int>(point.x) / kSquareSize, static_cast<int>(point.y) / kSquareSize));
}

void GameField::DrawEditorGrid()
{
    const SquareRange visible = GetVisibleSquareRange();
    const float left = static_cast<float>(visible.first.x * kSquareSize);
    const float bottom = static_cast<float>(visible.first.y * kSquareSize);
    // The last visible square is part of the range, so its far edge is one square further on.
    const float right = static_cast<float>((visible.last.x + 1) * kSquareSize);
    const float top = static_cast<float>((visible.last.y + 1) * kSquareSize);
    Render::device->EnableTexturing(false);
    Render::PushAlpha(60.0f / 255.0f);
    // One line more than there are columns, to close the last square on its right side; the rows
    // below do the same.
    for (int col = visible.first.x; col <= visible.last.x + 1; ++col) {
        const float x = static_cast<float>(col * kSquareSize);
        Render::DrawLine(FPoint(x, bottom), FPoint(x, top));
    }
    for (int row = visible.first.y; row <= visible.last.y + 1; ++row) {
        const float y = static_cast<float>(row * kSquareSize);
        Render::DrawLine(FPoint(left, y), FPoint(right, y));
    }
    Render::PopAlpha();
    Render::device->EnableTexturing(true);
    Render::BindFont("arial");
    Render::PushAlpha(127.0f / 255.0f);
    for (int col = visible.first.x; col <= visible.last.x; ++col)
        for (int row = visible.first.y; row <= visible.last.y; ++row) {
            // Only squares whose column and row both divide by 5 are labelled, so square (5, 10)
            // shows 5 with 10 beneath it, and (5, 11) shows nothing.
            if (col % 5 != 0 || row % 5 != 0)
                continue;
            const float x = static_cast<float>(col * kSquareSize + 5);
            Render::PrintText(x, static_cast<float>(row * kSquareSize + 25), std::to_string(col), 1.0f);
            Render::PrintText(x, static_cast<float>(row * kSquareSize + 10), std::to_string(row), 1.0f);
        }
    Render::PopAlpha();
}

void GameField::DrawEditorMinimap()
{
    // At 2.75 units a square, the 550 wide panel has room for 200 columns.
    constexpr float kCell = 2.75f;
    Render::device->PushMatrix();
    // The scroll is added so that the map keeps its place in the view while the camera moves over
    // the field.
    Render::device->Translate(math::Vector3(scroll.x + 125.0f, scroll.y + 22.0f, 0.0f));
    Render::device->EnableTexturing(false);
    BoxWithFrame(0.0f, 0.0f, 550.0f, 552.0f, Color(0, 0, 0, 127), Color(0, 0, 0, 200));
    // The bounds start out empty, last below first, so if UsedBounds leaves them alone the yellow
    // box is not drawn.
    int firstColumn = 0, firstRow = 0, lastColumn = -1, lastRow = -1;
    UsedBounds(firstColumn, firstRow, lastColumn, lastRow);
    if (lastColumn >= firstColumn)
        BoxWithFrame(static_cast<float>(firstColumn) * kCell, static_cast<float>(firstRow) * kCell,
                     static_cast<float>(lastColumn - firstColumn + 1) * kCell,
                     static_cast<float>(lastRow - firstRow + 1) * kCell, Color(255, 255, 0, 30), Color(255, 255, 0, 55));
    for (const Square& square : squares) {
        // Comparing addresses leaves out an entry that the lookup does not return for its own
        // coordinates, so one cell is not painted from an entry the field would not use.
        if (GetSquare(square.col, square.row) != &square)
            continue;
        const IPoint cell(square.col, square.row);
        Color colour(255, 127, 0);
        // The order of the tests sets the priority: a square with a puzzle, barrier or ring stays
        // blue even inside a receiver. What is left gets a checkerboard, where (2, 4) and (3, 5)
        // are the darker squares and (2, 3) is a lighter one.
        if (square.tubePuzzle != -1 || square.barrier != -1 || square.ring != -1 || square.blockPuzzle != -1)
            colour = Color(0, 127, 255);
        else if (IsSquareInReceiver(cell) || cell == energySource)
            colour = Color(255, 0, 255);
        else if (square.col % 2 == square.row % 2)
            colour = Color(225, 111, 0);
        Render::PushColor(colour);
        Render::DrawFRect(static_cast<float>(square.col) * kCell, static_cast<float>(square.row) * kCell, kCell, kCell);
        Render::PopColor();
    }
    // The camera's window is drawn last, so its translucent red lies over the squares instead of
    // being covered by them.
    const SquareRange visible = GetVisibleSquareRange();
    BoxWithFrame(static_cast<float>(visible.first.x) * kCell, static_cast<float>(visible.first.y) * kCell,
                 static_cast<float>(visible.last.x - visible.first.x + 1) * kCell,
                 static_cast<float>(visible.last.y - visible.first.y + 1) * kCell, Color(255, 0, 0, 150),
                 Color(255, 0, 0, 185));
    Render::device->EnableTexturing(true);
    Render::device->PopMatrix();
}
