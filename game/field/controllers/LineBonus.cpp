/*
 * Carries a line bonus across the board. AddDirection fixes the length of each sweep from the
 * start square, Step moves the sweeps on by whole cells, and EnterCell applies the hit to each
 * cell reached. Columns crossed sideways are refilled at once, while those of vertical sweeps
 * gather in `refillColumns` until Done finds every sweep ended. Flames live in the field's effects
 * container and are not saved; LoadState starts new ones for the sweeps still running.
 */
#include "game/field/controllers/LineBonus.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "game/field/ChipAtlas.h"
#include "game/field/FieldSounds.h"
#include "game/field/GameField.h"
#include "game/field/controllers/ChipRemovers.h"
#include "game/field/controllers/PiecesFly.h"
#include "particles/ParticleEffect.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

using namespace fieldrecord;

namespace {
// No sweep covers more cells than the board has in a line.
constexpr int kLongestSweep = 202;
const Color kWhite(255, 255, 255, 255);
}  // namespace

LineBonus::LineBonus(int bonusRange, GameField* owner, int a, int b, int col, int row)
    : FieldControllerKind("LineBonus", 2, owner), start(col, row), pictureA(a), pictureB(b), range(bonusRange)
{
    priority = 3;
    BuildCurves();
}

LineBonus::LineBonus(GameField* owner) : FieldControllerKind("LineBonus", 2, owner)
{
    priority = 3;
    BuildCurves();
}

void LineBonus::BuildCurves()
{
    // Clearing matters on restore, where the constructor and LoadState both build the curves;
    // without it each would hold its keys twice.
    alphaCurve.Clear();
    scaleCurve.Clear();
    for (float key : {255.0f, 255.0f, 128.0f, 0.0f})
        alphaCurve.addKey(key);
    for (float key : {1.0f, 1.2f, 1.4f, 2.0f})
        scaleCurve.addKey(key);
    alphaCurve.CalculateGradient(false);
    scaleCurve.CalculateGradient(false);
}

// The flame begins at the centre of the start square, also for a restored sweep that is already
// further on; DrawPass2 then moves it to the sweep's place.
void LineBonus::StartFlame(Direction& direction)
{
    direction.flame = nullptr;
    if (!field)
        return;
    if (ParticleEffect* flame = field->overBoardEffects.AddEffect("LineBonusFlame")) {
        flame->SetPosition(FPoint(static_cast<float>(start.x * kSquareSize + 22),
                                  static_cast<float>(start.y * kSquareSize + 22)));
        direction.flame = flame;
    }
}

// Use this rather than the raw pointer before touching a flame. It needs a live field, which its
// callers have already made sure of.
ParticleEffect* LineBonus::LiveFlame(Direction& direction)
{
    // The observer may have retired it: a finished flame, or one its container did not draw.
    if (direction.flame && !field->overBoardEffects.IsAlive(direction.flame))
        direction.flame = nullptr;
    return direction.flame;
}

void LineBonus::AddDirection(int dx, int dy, int sprite)
{
    Direction d;
    d.col = start.x;
    d.row = start.y;
    d.dx = dx;
    d.dy = dy;
    // Between 5 and 6 cells a second, drawn separately for each direction, so the sweeps of one
    // bonus do not move in lockstep.
    d.stepSpeed = 5 + math::RandFraction();
    d.sprite = sprite;
    StartFlame(d);
    const int usedWidth = field ? field->usedWidth : 0, usedHeight = field ? field->usedHeight : 0;
    int c = start.x, r = start.y, n = 0;
    // Counts steps up to and including the first one out of reach. From column 2 going right on a
    // board 10 wide, range 3 gives 4 (columns 3 to 5 and the ending step), and range 20 gives 8
    // (columns 3 to 9 and the ending step). Without a field the size is 0 and the count is 1.
    for (;;) {
        c += dx;
        r += dy;
        ++n;
        if (c < 0 || r < 0 || c >= usedWidth || r >= usedHeight || n > range || n > kLongestSweep)
            break;
    }
    d.remaining = n;
    directions.push_back(d);
    // A vertical sweep never leaves the start column, so that column is queued even if no chip is
    // hit.
    if (dx == 0)
        refillColumns.insert(start.x);
}

// Does not advance the base `time`: `totalTime` counts plain seconds and each sweep keeps its own
// speed.
void LineBonus::Step(float dt)
{
    field->stillnessTime = 0;
    angle += 45 * dt;
    totalTime += dt;
    for (Direction& d : directions) {
        if (d.finished)
            continue;
        d.progress += d.stepSpeed * dt;
        if (d.progress < 1)
            continue;
        // The surplus is dropped, so a sweep enters at most one cell per update: at speed 5 a step
        // of 0.5 seconds makes 2.5, yet moves one cell.
        d.progress = 0;
        d.col += d.dx;
        d.row += d.dy;
        d.remaining -= 1;
        // The last step only ends the sweep. Its cell is out of range or off the board, so it must
        // not reach EnterCell.
        if (d.remaining <= 0) {
            d.finished = true;
            if (ParticleEffect* flame = LiveFlame(d))
                flame->Finish();
            d.flame = nullptr;
            continue;
        }
        EnterCell(d);
    }
}

void LineBonus::EnterCell(const Direction& d)
{
    const int col = d.col, row = d.row;
    Square* t = field->WritableSquare(col, row);
    if (!t)
        return;  // no square: the step costs time and does nothing
    // A bonus item lying in a cell without a chip is fired and takes the whole hit; nothing
    // further is done to that cell.
    if (t->noChip && t->bonusItem >= 0) {
        field->FireEnergyBonus(t->bonusItem, col, row);
        return;
    }
    if (t->moving || !field->IsInsideUsedArea(IPoint(t->col, t->row)))
        return;
    const Square* onBoard = field->GetSquare(t->col, t->row);
    if (onBoard == &field->sentinel || onBoard->noChip || onBoard->bonusItem >= 0)
        return;

    const float cx = static_cast<float>(col * kSquareSize), cy = static_cast<float>(row * kSquareSize);
    auto pieces = [&](const char* picture, float x, float y) {
        field->AddController(std::unique_ptr<GameFieldController>(
            new ChipPiecesFly(x, y, picture, kWhite, field, 0, math::RandomBetween(2, 5), 1, 1)));
    };
    // `sound` is handed on to the earth hit and is switched off once a wall has played its own.
    // `wall` makes the column refill even when no chip is taken.
    bool sound = true, wall = false;
    if (t->ice > 0) {
        field->SendFieldEvent(Message("OnKillIce"));
        t->ice = 0;
        t->iceBreakTime = 0;
        t->iceBreaking = false;
        pieces("#IcePieces", t->position.x, t->position.y);
        FieldSounds::Play("IceBreak");
    }
    if (t->stone) {
        t->stone = false;
        t->noChip = false;
        pieces("#StonePieces", t->position.x, t->position.y);
        FieldSounds::Play("WallBreak");
        sound = false;
        wall = true;
    }
    field->HitSquareEarth(col, row, 0.75f, sound, true);

    // The chip in the cell, also one still falling into it from above.
    bool taken = false;
    // Searches the cell and up to ten rows above for the first chip drawn less than 22 pixels away
    // (484 is 22 squared). A chip two rows up with an offset of 70 stands at -88 + 70 = -18
    // pixels, so it counts as being here.
    for (int r = 0; r <= 10 && row - r >= 0 && !taken; ++r) {
        Square* m = field->WritableSquare(col, row - r);
        if (!m || m->chip < 0)
            continue;
        const float x = static_cast<float>(m->col * kSquareSize) + m->offset.x;
        const float y = static_cast<float>(m->row * kSquareSize) + m->offset.y;
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) >= 484)
            continue;
        if (m->chip >= kDebrisChip) {
            t->musor = false;
            t->debrisCell = -1;
            t->chip = kNoChip;
            pieces("#MusorPieces", t->position.x, t->position.y);
        } else {
            field->AddController(std::unique_ptr<GameFieldController>(
                new Game::ChipExplodeRemover(IPoint(m->col, m->row), x, y, 0, 0, 0, field)));
        }
        if (m->chip == kDebrisChip)
            field->SendFieldEvent(Message("OnKillStone"));
        m->chip = kNoChip;
        taken = true;
    }
    if (taken || wall) {
        // A sideways sweep has no further business in this column. A vertical one is still inside
        // it, so the refill waits, and the set keeps a single entry however many chips go.
        if (d.dx != 0)
            field->RefillColumn(col, 0);
        else
            refillColumns.insert(col);
    }
}

// May be called many times before the second is up; emptying the set makes the refill happen once.
// With no directions at all, only the time decides.
bool LineBonus::Done()
{
    for (const Direction& d : directions)
        if (!d.finished)
            return false;
    for (int col : refillColumns)
        field->RefillColumn(col, 0);
    refillColumns.clear();
    return totalTime >= 1;
}

void LineBonus::DrawPass2()
{
    if (!field)
        return;
    Render::Texture* externs = Picture("#SquareExterns");
    const float sx = static_cast<float>(start.x * kSquareSize + 22), sy = static_cast<float>(start.y * kSquareSize + 22);
    if (totalTime < 1 && externs) {
        const float scale = scaleCurve.getGlobalFrame(totalTime);
        // The curve runs on a 0 to 255 scale; the clamp keeps any overshoot of the spline out of
        // the alpha.
        const float alpha = std::clamp(std::round(alphaCurve.getGlobalFrame(totalTime)), 0.0f, 255.0f) / 255.0f;
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(sx, sy, 0));
        Render::device->Rotate(math::Vector3(0, 0, 1), angle);
        Render::device->Scale(scale, scale, 1);
        Render::PushAlpha(alpha);
        externs->DrawRectUV(-21, -21, 42, 42, AtlasCellUV(externs, pictureA));
        externs->DrawRectUV(-21, -21, 42, 42, AtlasCellUV(externs, pictureB));
        Render::PopColor();
        Render::device->PopMatrix();
    }
    for (Direction& d : directions) {
        if (d.finished)
            continue;
        // The sprite runs 14 pixels ahead of the cell's centre and glides 44 to the next. In
        // column 3 going right at progress 0.5, x is 132 + 14 + 22 + 22 = 190.
        const float fx = static_cast<float>(d.col * kSquareSize + d.dx * 14 + 22);
        const float fy = static_cast<float>(d.row * kSquareSize + d.dy * 14 + 22);
        const FPoint at(math::Lerp(fx, fx + static_cast<float>(d.dx * 44), d.progress),
                        math::Lerp(fy, fy + static_cast<float>(d.dy * 44), d.progress));
        if (ParticleEffect* flame = LiveFlame(d))
            flame->SetPosition(at);
        if (externs) {
            Render::device->PushMatrix();
            Render::device->Translate(math::Vector3(at.x, at.y, 0));
            externs->DrawRectUV(-21, -21, 42, 42, AtlasCellUV(externs, d.sprite));
            Render::device->PopMatrix();
        }
    }
}

// The order and the width of these fields are shared with LoadState, including the record sizes it
// passes to ReadCount.
void LineBonus::SaveState(FieldStateWriter& out)
{
    out.WriteInt(priority);
    out.WriteFloat(time);
    out.WriteFloat(speed);
    out.WriteInt(start.x);
    out.WriteInt(start.y);
    out.WriteFloat(angle);
    out.WriteFloat(totalTime);
    out.WriteInt(pictureA);
    out.WriteInt(pictureB);
    out.WriteInt(range);
    out.WriteU32(static_cast<std::uint32_t>(directions.size()));
    for (const Direction& d : directions) {
        out.WriteInt(d.dx);
        out.WriteInt(d.dy);
        out.WriteBool(d.finished);
        out.WriteFloat(d.progress);
        out.WriteFloat(d.stepSpeed);
        out.WriteInt(d.col);
        out.WriteInt(d.row);
        out.WriteInt(d.remaining);
        out.WriteInt(d.sprite);
    }
    out.WriteU32(static_cast<std::uint32_t>(refillColumns.size()));
    for (int col : refillColumns)
        out.WriteInt(col);
}

bool LineBonus::LoadState(FieldStateReader& in)
{
    BuildCurves();
    in.ReadInt(priority);
    in.ReadFloat(time);
    in.ReadFloat(speed);
    in.ReadInt(start.x);
    in.ReadInt(start.y);
    in.ReadFloat(angle);
    in.ReadFloat(totalTime);
    in.ReadInt(pictureA);
    in.ReadInt(pictureB);
    in.ReadInt(range);
    // The speed need only be finite here, not positive, because Step does not use it.
    if (!Check(in, Finite(time) && Finite(speed) && CellOk(start.x, start.y) && Finite(angle) && Finite(totalTime) &&
                       pictureA >= 0 && pictureB >= 0))
        return false;
    std::uint32_t count = 0;
    // One saved direction takes 33 bytes: eight four-byte values and a one-byte flag. A new field
    // in the record must change this number too.
    if (!in.ReadCount(count, 33, kMaxDirections))
        return false;
    directions.assign(count, Direction());
    for (Direction& d : directions) {
        in.ReadInt(d.dx);
        in.ReadInt(d.dy);
        in.ReadBool(d.finished);
        in.ReadFloat(d.progress);
        in.ReadFloat(d.stepSpeed);
        in.ReadInt(d.col);
        in.ReadInt(d.row);
        in.ReadInt(d.remaining);
        in.ReadInt(d.sprite);
        // A finished sweep may stand one step off the board.
        const bool cellOk = d.col >= -1 && d.col <= kMaxCell + 1 && d.row >= -1 && d.row <= kMaxCell + 1;
        // The limit on `remaining` is 203, the highest count at which AddDirection can stop.
        if (!Check(in, d.dx >= -1 && d.dx <= 1 && d.dy >= -1 && d.dy <= 1 && Finite(d.progress) &&
                           Finite(d.stepSpeed) && cellOk && d.sprite >= 0 && d.remaining <= kLongestSweep + 1))
            return false;
    }
    if (!in.ReadCount(count, 4, kMaxRefillColumns))
        return false;
    refillColumns.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
        int col = 0;
        in.ReadInt(col);
        if (!Check(in, col >= 0 && col <= kMaxCell))
            return false;
        refillColumns.insert(col);
    }
    // Left until the whole record has passed, so a refused one adds no effects to the field.
    for (Direction& d : directions)
        if (!d.finished)
            StartFlame(d);
    return true;
}
