// The camera that keeps the energy front in view, the used area of the board
// it yields, and the offset that carries the field from the book's miniature
// map to its place.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/field/FieldServices.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace {
constexpr int kCell = 44;
}

// Answers whether a run of cells may be trimmed away as unused. Being empty is not enough: a
// one-cell gap between occupied neighbours and the strip around the first receiver also count as
// used. FindUsedArea and AdjustCameraTarget both rest on this answer.
bool GameField::IsLineEmpty(int x, int y, int dx, int dy, int count) const
{
    const int startX = std::max(x, 0), startY = std::max(y, 0);
    // The part of the line before the board is cut off: x = -2 with dx = 1 and count = 20 leaves
    // 18 cells from column 0. For a vertical line dx is 0, so the count stays and the line moves
    // to column 0.
    if (x < 0) {
        count += x * dx;
        x = 0;
    }
    if (y < 0) {
        count += y * dy;
        y = 0;
    }
    const auto empty = [this](int c, int r) { return GetSquare(c, r) == &sentinel; };
    int cx = x, cy = y;
    for (int i = 0; i < count; ++i, cx += dx, cy += dy) {
        // The board's table ends here.
        if (cx > kBoardSize || cy > kBoardSize)
            return true;
        if (!empty(cx, cy))
            return false;
        const bool left = cx > 0 && !empty(cx - 1, cy);
        const bool right = cx < kBoardSize - 1 && !empty(cx + 1, cy);
        if (left && right)
            return false;
        const bool below = cy > 0 && !empty(cx, cy - 1);
        const bool above = cy < usedHeight - 1 && !empty(cx, cy + 1);
        if (below && above)
            return false;
    }
    if (!receivers.empty() && receivers.front()) {
        const FieldReceiver& r = *receivers.front();
        // The receiver keeps a strip five cells thick in use: r.y = 5 covers rows 4 to 8, but only
        // for a line whose span contains r.x. Columns follow the same rule with the axes swapped.
        if (dx != 0) {
            if (r.y - 1 <= startY && startY < r.y + 4 && r.x >= startX && r.x < startX + count)
                return false;
        } else if (r.x - 1 <= startX && startX < r.x + 4 && r.y >= startY && r.y < startY + count) {
            return false;
        }
    }
    return true;
}

// Closes in from each side until a line is in use. First indices are inclusive, ends exclusive.
// With nothing in use the first column reaches the width while the end stops at 1, so the end need
// not lie after the start.
void GameField::FindUsedArea()
{
    const int w = std::min(usedWidth, kBoardSize), h = std::min(usedHeight, kBoardSize);
    int c = 0;
    while (c < kBoardSize && c < w && IsLineEmpty(c, 0, 0, 1, h))
        ++c;
    firstUsedColumn = c;
    c = w - 1;
    while (c > 0 && IsLineEmpty(c, 0, 0, 1, h))
        --c;
    usedColumnsEnd = c + 1;
    int r = h - 1;
    while (r > 0 && IsLineEmpty(0, r, 1, 0, w))
        --r;
    usedRowsEnd = r + 1;
    r = 0;
    while (r < kBoardSize && r < h && IsLineEmpty(0, r, 1, 0, w))
        ++r;
    firstUsedRow = r;
}

bool GameField::ActiveSnapGadget(FieldSnapTarget& target) const
{
    const FieldFeatureCollection* snaps = features[kSnapGadgets].get();
    return snaps && snaps->GetActiveSnapGadget(target);
}

// Modes 1 and 2 discard the incoming position for the receiver's centre or the gadget's wish; mode
// 3 corrects it by trimming empty borders. The result tells whether either coordinate moved by
// more than 2 pixels.
bool GameField::AdjustCameraTarget(float& x, float& y, int& mode) const
{
    const float x0 = x, y0 = y;
    const int viewW = FieldViewRect.width, viewH = FieldViewRect.height;
    FieldSnapTarget snap;
    if (headNearReceiver && !receivers.empty() && receivers.front()) {
        const FieldReceiver& r = *receivers.front();
        x = static_cast<float>(r.x * kCell + (r.width * kCell) / 2 - viewW / 2);
        y = static_cast<float>(r.y * kCell + (r.height * kCell) / 2 - viewH / 2);
        mode = 1;
    } else if (ActiveSnapGadget(snap)) {
        x = snap.wantedScroll.x;
        y = snap.wantedScroll.y;
        mode = 2;
    } else {
        mode = 3;
        // The second pass measures again from the corrected position, since a shift along one axis
        // changes which cells the other axis's lines cover.
        for (int pass = 0; pass < 2; ++pass) {
            const int X = static_cast<int>(x), Y = static_cast<int>(y);
            const int column0 = X / kCell, row0 = Y / kCell;
            const int rows = viewH / kCell + 2, columns = viewW / kCell + 2;
            // Widths in pixels of the empty strips at the four edges. The outermost cell adds only
            // its visible part: X = 100 starts in column 2, which adds 3 * 44 - 100 = 32, and each
            // further empty column adds 44.
            int L = 0, R = 0, D = 0, U = 0;
            for (int c = column0; c < kBoardSize && IsLineEmpty(c, row0, 0, 1, rows); ++c)
                L += c == column0 ? (column0 + 1) * kCell - X : kCell;
            const int lastColumn = (X + viewW - 1) / kCell;
            for (int c = lastColumn; c >= 0 && IsLineEmpty(c, row0, 0, 1, rows); --c)
                R += c == lastColumn ? X + viewW - c * kCell : kCell;
            for (int r = row0; r < kBoardSize && IsLineEmpty(column0, r, 1, 0, columns); ++r)
                D += r == row0 ? (row0 + 1) * kCell - Y : kCell;
            const int topRow = (Y + viewH - 1) / kCell;
            for (int r = topRow; r > 0 && IsLineEmpty(column0, r, 1, 0, columns); --r)
                U += r == topRow ? Y + viewH - r * kCell : kCell;
            // Empty strips on both sides are evened out: L = 88 and R = 22 move x by 33 and leave
            // 55 each. A strip on one side is cut to a margin of 22 at the left or 30 at the
            // right.
            if (L > 0)
                x = R > 0 ? x - static_cast<float>((R - L) / 2) : x + static_cast<float>(L - 22);
            else if (R > 0)
                x = x - static_cast<float>(R) + 30.0f;
            if (D > 0)
                y = U > 0 ? y - static_cast<float>((U - D) / 2) : y + static_cast<float>(D - 44);
            else if (U > 0)
                y = y - static_cast<float>(U) + 22.0f;
        }
    }
    return std::fabs(x - x0) > 2.0f || std::fabs(y - y0) > 2.0f;
}

void GameField::UpdateCamera()
{
    if (editMode || won || lost || playTime < 0.1f || activeBonus >= 0)
        return;
    const int viewW = FieldViewRect.width, viewH = FieldViewRect.height;
    cameraTarget = FPoint(static_cast<float>(energyHead.x * kCell + 22 - viewW / 2),
                          static_cast<float>(energyHead.y * kCell + 22 - viewH / 2));
    int mode = 0;
    cameraAdjusted = AdjustCameraTarget(cameraTarget.x, cameraTarget.y, mode);
    // An adjusted target is followed after half a cell of drift, a plain one only after three
    // cells.
    const float limit = cameraAdjusted ? 22.0f : 132.0f;
    // The target is refreshed even while a mover runs, because SmoothCameraTarget keeps sampling
    // it; only a new mover is held back.
    if (fieldMoving)
        return;
    const float dx = smoothedTarget.x - scroll.x, dy = smoothedTarget.y - scroll.y;
    if (std::sqrt(dx * dx + dy * dy) <= limit)
        return;
    float speed = energyFlowRate / 6.0f * 0.7f;
    FieldSnapTarget snap;
    // A gadget's own speed moves the view, but the presets follow the level's speed.
    if (ActiveSnapGadget(snap) && !snap.finished && !IsPresetSnapSpeed(snap.speed))
        speed = snap.speed * 0.0055f;
    if (CreateController(FieldServices::Get().controllers.FieldMover, this, speed))
        lastCameraHead = energyHead;
}

void GameField::SmoothCameraTarget(float dt)
{
    if (!firstPressDone || won) {
        smoothedTarget = cameraTarget;
        return;
    }
    // One sample is taken each time dt has summed to 0.1, and ten are kept, so the average trails
    // the target and evens out jumps of the head.
    historyTimer += dt * 10.0f;
    if (historyTimer >= 1.0f) {
        historyTimer = 0;
        targetHistory.push_back(IPoint(static_cast<int>(cameraTarget.x), static_cast<int>(cameraTarget.y)));
        if (targetHistory.size() > 10)
            targetHistory.erase(targetHistory.begin());
    }
    if (targetHistory.empty() || headNearReceiver) {
        smoothedTarget = cameraTarget;
        return;
    }
    int sx = 0, sy = 0;
    for (const IPoint& p : targetHistory) {
        sx += p.x;
        sy += p.y;
    }
    const int n = static_cast<int>(targetHistory.size());
    smoothedTarget = FPoint(static_cast<float>(sx / n), static_cast<float>(sy / n));
}

void GameField::UpdateMoverOffset()
{
    const IRect view = FieldViewRect;
    // A one-column or one-row area counts as one, as the map does.
    const int cols = std::max(usedColumnsEnd - 1 - firstUsedColumn, 1);
    const int rows = std::max(usedRowsEnd - 1 - firstUsedRow, 1);
    // Fits the area, at 32 pixels a cell, into 490 by 300: 10 by 10 cells give min(300 / 320, 490
    // / 320) = 0.9375.
    const float a = std::min(300.0f / static_cast<float>(rows * 32), 490.0f / static_cast<float>(cols * 32));
    const int W = Render::device ? Render::device->GetTargetWidth() : 0;
    const int H = Render::device ? Render::device->GetTargetHeight() : 0;
    const Render::Texture* picture = Core::resourceManager.GetTexture("#Map");
    const IRect pictureRect = picture ? picture->GetRect() : IRect();
    const int w = pictureRect.width, h = pictureRect.height;
    const float z = zoom != 0.0f ? zoom : 1.0f;
    float tx = (scroll.x + static_cast<float>(view.x) - static_cast<float>(firstUsedColumn * 44)) * 32.0f / 44.0f * a +
               (static_cast<float>((W - w) / 2 + w / 2) - a * static_cast<float>(cols) * 16.0f) +
               a * static_cast<float>(view.width) * 32.0f / 44.0f / z * 0.5f;
    float ty = (scroll.y + static_cast<float>(view.y) - static_cast<float>(firstUsedRow * 44)) * 32.0f / 44.0f * a +
               (static_cast<float>((H - h) / 2 + h / 2) - a * static_cast<float>(rows) * 16.0f + 32.0f) +
               a * static_cast<float>(view.height) * 32.0f / 44.0f / z * 0.5f;
    tx = (tx - levelMap.viewOffset.x) * levelMap.viewScale;
    ty = (ty - levelMap.viewOffset.y) * levelMap.viewScale;
    const float cx = static_cast<float>(view.width / 2 + view.x) - tx;
    const float cy = static_cast<float>(view.height / 2 + view.y) - ty;
    const float m = moveProgress;
    // The shift (cx, cy) is shared out by m: at 0 the map rests and the field is displaced by the
    // whole of it, at 1 the map carries it and the field is in place. Their difference stays (cx,
    // cy), so both remain aligned on the way.
    levelMap.translation = math::Vector3(m * cx, m * cy, 0);
    moverOffset = FPoint(-(1.0f - m) * cx, -(1.0f - m) * cy);
}
