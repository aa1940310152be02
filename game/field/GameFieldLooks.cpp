// The field's outline, map geometry and reachability, its background and
// fish, and its level map, over the board of the field.

#include <algorithm>
#include <cmath>

#include "foundation/Vector3.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"
#include "game/state/GameInfo.h"
#include "game/widgets/HandButton.h"
#include "game/widgets/TransitionHooks.h"
#include "gui/Widget.h"
#include "render/RenderDeviceImpl.h"
#include "render/RenderTargetHolder.h"
#include "render/Texture.h"

// --- outline, map geometry and reachability ---

bool GameField::HasSquare(int d, const IPoint& p, int r) const
{
    // A direction outside the table is answered with false rather than read past its end.
    if (d < 0 || d >= static_cast<int>(BoardShape::Directions().size()))
        return false;
    // The step for direction d is turned by r before it is added to the cell.
    const IPoint q = p + BoardShape::Turn(BoardShape::Directions()[static_cast<std::size_t>(d)], r);
    // The range reaches one cell below zero: with usedWidth 10, q.x may run from -1 to 9. Cells
    // further out are refused without a lookup.
    if (q.x + 1 < 0 || q.x + 1 > usedWidth || q.y + 1 < 0 || q.y + 1 > usedHeight)
        return false;
    const Square* square = GetSquare(q.x, q.y);
    // An invisible square counts as a hole here, as it does in Shape.
    return square != &sentinel && !square->invisible;
}

BoardShape GameField::Shape() const
{
    BoardShape shape;
    // The list may hold more than one square for a cell. Only the one the board points to counts,
    // so an outdated entry cannot add to the shape.
    for (const Square& square : squares)
        if (!square.invisible && GetSquare(square.col, square.row) == &square)
            shape.Set(square.col, square.row, true);
    shape.SetUsed(usedWidth, usedHeight);
    return shape;
}

void GameField::BuildOutline()
{
    const Render::Texture* border = scopeTexture;
    // Without a border texture the outline is built with a size of 0 by 0.
    outline.Build(Shape(), scopeSituations, border ? border->GetRect().width : 0, border ? border->GetRect().height : 0);
}

void GameField::ReleaseOutline() { outline.Release(); }

void GameField::UsedBounds(int& firstColumn, int& firstRow, int& lastColumn, int& lastRow) const
{
    // With no square the last column and row stay at -1, so last - first + 1 gives 0 for both
    // sizes.
    firstColumn = firstRow = 0;
    lastColumn = lastRow = -1;
    bool any = false;
    for (const Square& square : squares) {
        // Squares the board does not point to are left out. Invisible ones do count here, unlike
        // in Shape, so the bounds can be wider than the visible shape.
        if (GetSquare(square.col, square.row) != &square)
            continue;
        if (!any) {
            firstColumn = lastColumn = square.col;
            firstRow = lastRow = square.row;
            any = true;
            continue;
        }
        firstColumn = std::min(firstColumn, square.col);
        lastColumn = std::max(lastColumn, square.col);
        firstRow = std::min(firstRow, square.row);
        lastRow = std::max(lastRow, square.row);
    }
}

void GameField::BuildMapGeometry()
{
    int firstColumn, firstRow, lastColumn, lastRow;
    UsedBounds(firstColumn, firstRow, lastColumn, lastRow);
    // The flag is handed over before BuildGeometry, so the geometry is built for the right kind of
    // map.
    levelMap.forBook = mapForBook;
    levelMap.BuildGeometry(Shape(), firstColumn, firstRow, lastColumn, lastRow);
}

void GameField::BuildEnergyOverlay()
{
    int firstColumn, firstRow, lastColumn, lastRow;
    UsedBounds(firstColumn, firstRow, lastColumn, lastRow);
    // The callback gets cells counted from the corner of the bounds. With columns 3 to 7 the width
    // is 5, and x 0 means column 3.
    levelMap.BuildEnergyOverlay(lastColumn - firstColumn + 1, lastRow - firstRow + 1, [&](int x, int y) {
        const Square* square = GetSquare(firstColumn + x, firstRow + y);
        // Energy in either of the two layers is enough.
        return square != &sentinel && square->energyCount[0] + square->energyCount[1] >= 1;
    });
}

// The old flags are cleared first, so squares that lie outside the used size end up unreachable.
void GameField::FlagReachable()
{
    for (Square& square : squares)
        square.reachable = false;
    // The search starts at the energy source and may pass only squares that exist and have no
    // earth.
    const auto reached = FlagReachableCells(usedWidth, usedHeight, energySource, [this](int col, int row) {
        const Square* square = GetSquare(col, row);
        return square != &sentinel && square->earth == 0;
    });
    // The result is read column by column: with usedHeight 10, column 2, row 3 is entry 23. The
    // bounds test has to come before the index is formed.
    for (Square& square : squares)
        if (square.col >= 0 && square.row >= 0 && square.col < usedWidth && square.row < usedHeight &&
            reached[static_cast<std::size_t>(square.col * usedHeight + square.row)])
            square.reachable = true;
}

void GameField::ClearSquareForEarth(int col, int row)
{
    Square* square = WritableSquare(col, row);
    if (!square)
        return;
    // A square covers 10 by 10 cells of the energy grid; column 3 owns the cells 30 to 39. Only
    // layer 0 is cleared.
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            const int subX = col * 10 + i, subY = row * 10 + j;
            const std::uint16_t slot = energyGrid.Part(subX, subY, 0);
            // Wall and empty are markers, not part numbers, and must not reach PartOfSlot. A
            // living part is freed before its slot is overwritten, since the slot is how it is
            // found.
            if (slot != EnergyGrid::kWall && slot != EnergyGrid::kNone)
                if (EnergyPart* part = PartOfSlot(slot))
                    if (part->alive)
                        FreeEnergyPart(*part);
            energyGrid.SetPart(subX, subY, 0, square->earth > 0 ? EnergyGrid::kWall : EnergyGrid::kNone);
        }
    // The counters go down together with the parts; left alone, the square would still report
    // energy that has been freed.
    square->energyCount[0] = 0;
    square->layerFill[0] = 0;
    square->layerFull[0] = false;
    for (int q = 0; q < 4; ++q) {
        square->quadrantCount[0][q] = 0;
        square->quadrantFill[0][q] = 0;
        square->quadrantFull[0][q] = false;
    }
    square->earth = 1;
}

void GameField::CutOffUnreachable()
{
    // Has to run first, as the loop relies on the reachable flags being up to date.
    FlagReachable();
    for (Square& square : squares)
        if (!square.reachable && GetSquare(square.col, square.row) == &square)
            ClearSquareForEarth(square.col, square.row);
}

// The inverse of FieldToScreen. With the field at x 100 and a scroll of 40, screen x 150 is field
// x 90. Zoom is not taken into account by either of them.
FPoint GameField::ScreenToField(const FPoint& point) const
{
    return FPoint(point.x - static_cast<float>(rect_.x) + scroll.x, point.y - static_cast<float>(rect_.y) + scroll.y);
}

FPoint GameField::FieldToScreen(const FPoint& point) const
{
    return FPoint(static_cast<float>(rect_.x) + point.x - scroll.x, static_cast<float>(rect_.y) + point.y - scroll.y);
}

// --- background and fish ---

BackgroundScene GameField::BackgroundSceneNow()
{
    // Collected anew for each call. Water textures, fish and effects are passed as plain pointers
    // that the field still owns, so a scene must not be kept longer than the field's style and
    // fish.
    BackgroundScene scene;
    scene.styleName = styleName;
    scene.color1 = CurrentStyle().color1;
    scene.color0 = CurrentStyle().color0;
    scene.picture = fonTexture;
    scene.clouds = fon2Texture;
    for (int i = 0; i < 32; ++i)
        scene.water[static_cast<std::size_t>(i)] = styleCaustics[i].get();
    scene.view = FieldViewRect;
    scene.scroll = scroll;
    scene.zoom = zoom;
    scene.moverOffset = moverOffset;
    scene.time = fieldTime;
    scene.zoomPreview = zoomPreview;
    scene.zoomPreviewFactor = zoomPreviewFactor;
    scene.editMode = editMode;
    scene.showInEditor = showBackgroundInEditor;
    // Needs an existing render device.
    scene.windowWidth = Render::device->GetTargetWidth();
    scene.windowHeight = Render::device->GetTargetHeight();
    for (auto& one : fish)
        scene.fish.push_back(one.get());
    scene.effects = &backgroundEffects;
    return scene;
}

void GameField::DrawBackground() { FieldBackground::Draw(BackgroundSceneNow()); }

BackgroundUV GameField::GetBackgroundUV(float a, float b, float c)
{
    return FieldBackground::GetBackgroundUV(BackgroundSceneNow(), a, b, c);
}

void GameField::DrawStyleGradient(float alpha) { FieldBackground::DrawStyleGradient(BackgroundSceneNow(), alpha); }

// --- the level map ---

std::unique_ptr<Xml::TiXmlDocument> GameField::LoadGameMapsDocument() { return GameMaps::LoadDocument(); }

void GameField::ReadGameMaps() { levelMap.ReadGameMaps(levelName); }

void GameField::RenderMapBackground(bool force) { levelMap.RenderMapBackground(force); }

MapFieldView GameField::MapViewNow()
{
    MapFieldView view;
    view.scroll = scroll;
    view.zoom = zoom;
    UsedBounds(view.firstColumn, view.firstRow, view.lastColumn, view.lastRow);
    GameInfo* info = Info();
    const bool extras = info && info->IsExtras();
    view.chapter = MapChapter(levelNumber, extras);
    // Each element covers 16 level numbers: level 37 gives 2, and everything from 48 on gives 3.
    const int element = std::clamp(levelNumber / 16, 0, 3);
    // Only the fraction of the phase picks the frame: 5.25 leaves 0.25, which is frame 8 of 32. A
    // negative phase is clamped to frame 0.
    const float phase = energyPhase - std::trunc(energyPhase);
    view.energyCaustics = energyCaustics[element][std::clamp(static_cast<int>(phase * 32.0f), 0, 31)];
    if (!receivers.empty() && receivers.back()) {
        // The map shows the last receiver of the list. Without one, hasReceiver keeps its default
        // and no cell is set.
        view.hasReceiver = true;
        view.receiverCell = IPoint(receivers.back()->x, receivers.back()->y);
    }
    view.fieldClock = fieldClock;
    view.blurringAlpha = settings.startSettings.map_blurring_alpha;
    view.windowWidth = Render::device->GetTargetWidth();
    view.windowHeight = Render::device->GetTargetHeight();
    view.playAreaOffset = GetLayerOffset();
    // The callbacks capture the field, and further down the book, by pointer. They are meant for
    // the draw call that follows, not for storing.
    view.drawCloseButtons = [this](const IPoint& origin) {
        for (auto& button : closeMapButtons)
            button->Draw(origin, 1.0f);
    };
    if (FieldServices::Get().book)
        if (FieldBook* book = FieldServices::Get().book()) {
            view.drawBookBack = [book](float) { book->DrawBookBack(); };
            view.drawBookFront = [book](float) { book->DrawBookFront(); };
            view.drawBookPanels = [this, book](float) {
                // The order is the layering: panels 0 and 1 lie under the title, 2 and 3 over it.
                DrawBookPanel(0);
                DrawBookPanel(1);
                if (!book->IsTitleHidden())
                    book->DrawTitle();
                DrawBookPanel(2);
                DrawBookPanel(3);
            };
        }
    return view;
}

void GameField::DrawBookPanel(int index)
{
    // A panel that is not there is simply not drawn.
    if (GUI::Widget* panel = bookPanels[index].Get())
        panel->Draw();
}

void GameField::DrawMapWindow(bool withBook)
{
    // Copied even for a closed map, so levelMap always follows the field's flag.
    levelMap.forBook = mapForBook;
    // The view walks every square: not for a closed map, every frame.
    if (!levelMap.shown)
        return;
    levelMap.DrawMapWindow(withBook, MapViewNow());
}

void GameField::DrawMapForBook(bool force)
{
    // Draws the map into the book's target with neutral values and then puts the player's view
    // back.
    levelMap.RenderBookTarget(force, GetLayerOffset(), [this] {
        // What the message "DrawMapForBook" does.
        const bool shown = levelMap.shown, forBook = mapForBook;
        // Everything changed below is saved here. A further value changed for this drawing also
        // needs saving and restoring.
        const float alpha = levelMap.alpha, scale = levelMap.scale, viewScale = levelMap.viewScale;
        const math::Vector3 translation = levelMap.translation, viewOffset = levelMap.viewOffset;
        levelMap.alpha = 1.0f;
        // DrawMapWindow returns at once for a closed map, so the map counts as shown for this one
        // drawing.
        levelMap.shown = true;
        mapForBook = true;
        levelMap.translation = math::Vector3(0.0f, 0.0f, 0.0f);
        levelMap.scale = 1.0f;
        levelMap.viewScale = 1.0f;
        levelMap.viewOffset = math::Vector3(0.0f, 0.0f, 0.0f);
        DrawMapWindow(false);
        // Restored right after drawing, so a map that was open, moved or half faded looks the same
        // in the next frame.
        levelMap.shown = shown;
        mapForBook = forBook;
        levelMap.alpha = alpha;
        levelMap.scale = scale;
        levelMap.viewScale = viewScale;
        levelMap.translation = translation;
        levelMap.viewOffset = viewOffset;
    });
}
