/*
 * Animates two things on the board: a chip exchanged for another while it circles the view, and a
 * hint that marks a possible move. ReshuffleChipNew builds its path once, then drives the square's
 * offset and fades from Step while it draws the incoming chip itself, and Done writes that chip
 * into the square. ShowMaybeMove remembers the chips it found in its cells, lays light and arrows
 * over them, and ends when the board no longer matches, a chain has begun, the level is over or
 * its time is up.
 */
#include "game/field/controllers/ReshuffleChips.h"

#include <algorithm>
#include <cmath>

#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "game/field/ChipAtlas.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

using namespace fieldrecord;

namespace {
constexpr float kPi = 3.14159265358979f;
}

// --- ReshuffleChipNew ---

ReshuffleChipNew::ReshuffleChipNew(int chip, GameField* owner, float delay, int col, int row)
    : FieldControllerKind("ReshuffleChipNew", 0.55f + math::RandFraction() * 0.05f, owner), newChip(chip),
      cell(col, row)
{
    // Starts below 0, by up to 0.3 plus the delay, so the chips set off at different moments.
    // switchTime stays within 0.9, which lets the last fade in Step, ending 0.08 later, finish
    // before the clock reaches 1.
    time = (math::RandFraction() * 0.3f - 0.3f) - delay;
    switchTime = 0.75f + math::RandFraction() * 0.15f;
    if (Square* s = Target()) {
        s->moving = true;
        s->falling = true;
        s->reshuffling = 1;
    }
    BuildPath();
}

ReshuffleChipNew::ReshuffleChipNew(GameField* owner) : FieldControllerKind("ReshuffleChipNew", 0.575f, owner) {}

Square* ReshuffleChipNew::Target() const { return field ? field->WritableSquare(cell.x, cell.y) : nullptr; }

// The keys are offsets from the square's own position, so position plus key lies on a circle round
// the middle of the view, as scrolled when the path is built. The path begins and ends at
// startOffset, with six points of the circle between.
void ReshuffleChipNew::BuildPath()
{
    pathX.Clear();
    pathY.Clear();
    const Square* s = field ? field->GetSquare(cell.x, cell.y) : nullptr;
    const float px = s ? s->position.x : cell.x * 44.0f, py = s ? s->position.y : cell.y * 44.0f;
    const float ox = s ? s->offset.x : 0, oy = s ? s->offset.y : 0;
    const float cx = FieldViewRect.width / 2.0f + (field ? field->scroll.x : 0);
    const float cy = FieldViewRect.height / 2.0f + (field ? field->scroll.y : 0);
    const float radius = 140 + math::RandFraction() * 20;
    // Away from the centre; a chip right on it starts at 3.14159.
    const float a0 = math::Atan2(py + oy - cy, px + ox - cx) + 3.14159f;
    const float w = kPi / 8 + math::RandFraction() * kPi / 72;
    pathX.addKey(startOffset.x);
    pathY.addKey(startOffset.y);
    for (int i = 0; i < 6; ++i) {
        // The square of i widens the steps and brings the last point to a0. With w at 22.5 degrees
        // the arc starts 25 * 22.5 / 3 = 187.5 degrees before a0 and advances by 7.5, 22.5, 37.5,
        // 52.5 and 67.5 degrees.
        const float theta = a0 - 25 * w / 3 + static_cast<float>(i * i) * w / 3;
        pathX.addKey(std::cos(theta) * radius + cx - px);
        pathY.addKey(std::sin(theta) * radius + cy - py);
    }
    pathX.addKey(startOffset.x);
    pathY.addKey(startOffset.y);
    pathX.CalculateGradient(false);
    pathY.CalculateGradient(false);
}

// Slow at first and fast at the end: t = 0.5 gives (1 - 0.7071) squared, about 0.086, and t = 1
// gives 1. The cosine is even, so a negative time would also give a positive result; Step and
// DrawPass2 therefore call it from time 0 on.
float ReshuffleChipNew::Eased() const
{
    const float t = std::min(time, 1.0f);
    const float c = 1 - std::cos(t * kPi / 2);
    return c * c;
}

void ReshuffleChipNew::Step(float dt)
{
    time += time < 0 ? dt : speed * dt;
    Square* s = Target();
    if (!s)
        return;
    // The outgoing chip fades while time is within 0.08 of switchTime, and the incoming one rises
    // 0.1 earlier. With switchTime 0.8 the new chip comes in from 0.62 to 0.78 and the old one
    // goes from 0.72 to 0.88, so the two overlap and leave no gap.
    if (time < switchTime - 0.08f) {
        s->alpha = s->fade = s->fadeTarget = 1;
    } else if (time <= switchTime + 0.08f) {
        const float e = (time - (switchTime - 0.08f)) / 0.16f;
        s->fade = std::cos(e * kPi / 2);
        s->alpha = s->fadeTarget = 1 - e;
    } else {
        s->alpha = s->fade = s->fadeTarget = 0;
    }
    const float sw = switchTime - 0.1f;
    if (time < sw - 0.08f)
        alpha = 0;
    else if (time <= sw + 0.08f)
        alpha = math::LerpInt(255, 0, 1 - std::sin((time - (sw - 0.08f)) / 0.16f * kPi / 2));
    else
        alpha = 255;
    if (time >= 0 && time <= 1) {
        const float k = Eased();
        s->offset.x = pathX.getGlobalFrame(k);
        s->offset.y = pathY.getGlobalFrame(k);
        s->vanish = 1 + 0.4f * std::sin(time * kPi);
    }
}

bool ReshuffleChipNew::Done()
{
    if (time < 1)
        return false;
    // Step has brought the square's alpha down to 0 by now, so the new chip and the full alpha
    // have to be set together.
    if (Square* s = Target()) {
        s->offset.x = s->offset.y = 0;
        s->chip = newChip;
        s->alpha = s->fade = s->fadeTarget = 1;
        s->moving = s->falling = false;
        s->reshuffling = 0;
        s->vanish = 1;
    }
    return true;
}

void ReshuffleChipNew::DrawPass2()
{
    if (!field || time < 0 || newChip < 0)
        return;
    Render::Texture* chips = Picture("#Chips");
    const Square* s = field->GetSquare(cell.x, cell.y);
    if (!chips || !Render::device)
        return;
    // The same eased point as the square's offset in Step, so both chips travel as one.
    const float k = Eased();
    Render::device->PushMatrix();
    Render::device->Translate(
        math::Vector3(pathX.getGlobalFrame(k) + s->position.x, pathY.getGlobalFrame(k) + s->position.y, 0));
    Render::PushAlpha(static_cast<float>(alpha) / 255.0f);
    chips->DrawRectUV(0, 0, 44, 44, ChipCellUV(newChip));
    Render::PopAlpha();
    Render::device->PopMatrix();
}

void ReshuffleChipNew::SaveState(FieldStateWriter& out)
{
    out.WriteInt(priority);
    out.WriteFloat(time);
    out.WriteFloat(speed);
    out.WriteInt(cell.x);
    out.WriteInt(cell.y);
    out.WriteFloat(startOffset.x);
    out.WriteFloat(startOffset.y);
    out.WriteFloat(startOffset.z);
    out.WriteInt(newChip);
    out.WriteFloat(switchTime);
    out.WriteInt(alpha);
}

bool ReshuffleChipNew::LoadState(FieldStateReader& in)
{
    in.ReadInt(priority);
    in.ReadFloat(time);
    in.ReadFloat(speed);
    in.ReadInt(cell.x);
    in.ReadInt(cell.y);
    in.ReadFloat(startOffset.x);
    in.ReadFloat(startOffset.y);
    in.ReadFloat(startOffset.z);
    in.ReadInt(newChip);
    in.ReadFloat(switchTime);
    in.ReadInt(alpha);
    // Judged after all the reads and before the square is touched, so a refused record leaves the
    // square as it was.
    const bool ok = Finite(time) && SpeedOk(speed) && NearBoard(startOffset) && Finite(switchTime) && ChipOk(newChip) && CellOk(cell.x, cell.y) &&
                    field && field->HasSquare(cell.x, cell.y);
    if (!Check(in, ok))
        return false;
    alpha = std::max(0, std::min(255, alpha));
    if (Square* s = Target()) {
        s->moving = true;
        s->falling = true;
    }
    // The path is not in the record. It is built anew from the cell and startOffset, with a fresh
    // random radius and arc and the current scroll.
    BuildPath();
    return true;
}

// --- ShowMaybeMove ---

ShowMaybeMove::ShowMaybeMove(const std::vector<IPoint>& hinted, GameField* owner, bool autoEndOn)
    : FieldControllerKind("ShowMaybeMove", 1, owner), cells(hinted), autoEnd(autoEndOn)
{
    // One entry per cell, with -1 outside the used area, because Changed compares cells[i] with
    // chips[i].
    for (const IPoint& c : cells)
        chips.push_back(field && field->IsInsideUsedArea(c) ? field->GetSquare(c.x, c.y)->chip : -1);
    colour = chips.empty() ? -1 : chips.back();
    if (field)
        field->hintShowing = true;
}

void ShowMaybeMove::Step(float dt)
{
    time += dt;
    if (time < fade)
        intensity = time / fade;
    else if (time < duration - fade)
        intensity = 1;
    else if (autoEnd)
        intensity = std::max(0.0f, 1 - (time - (duration - fade)) / fade);
}

bool ShowMaybeMove::Changed() const
{
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const IPoint& c = cells[i];
        // The used area first: a cell off the board is never looked up.
        if (!field->IsInsideUsedArea(c))
            return true;
        const Square* s = field->GetSquare(c.x, c.y);
        if (s == &field->sentinel || s->noChip || s->stone || s->chip == 32 || s->bonusItem >= 0 || s->chip != chips[i])
            return true;
    }
    return false;
}

bool ShowMaybeMove::Done()
{
    if (cells.empty())
        return true;
    const bool over = field->won || field->lost || field->levelEnding;
    // Two chips in the chain are enough to stop the hint; the time limit counts with autoEnd
    // alone.
    if (!Changed() && !(autoEnd && time >= duration) && field->chain.size() < 2 && !over)
        return false;
    for (const IPoint& c : cells)
        if (field->IsInsideUsedArea(c))
            if (Square* s = field->WritableSquare(c.x, c.y))
                s->shiftX = s->shiftY = 0;
    field->hintShowing = false;
    return true;
}

void ShowMaybeMove::DrawPass2()
{
    if (!field || !Render::device)
        return;
    const int blend = Render::device->GetBlendMode();
    const float clock = field->fieldClock;
    if (Render::Texture* chipsTexture = Picture("#Chips")) {
        Render::Texture* ice = Picture("#Ice");
        Render::device->SetBlendMode(Render::BLEND_ADDITIVE);
        const GameField::SquareRange range = field->GetVisibleSquareRange();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const IPoint& c = cells[i];
            if (!range.Contains(c) || !field->IsInsideUsedArea(c))
                continue;
            const Square* s = field->GetSquare(c.x, c.y);
            if (s->noChip || s->chip < 0)
                continue;
            // Swings between half and full intensity, each cell 0.25 in phase behind the one
            // before, so the light runs along the move. Below three cells the opacity is a steady
            // third of the square's alpha instead.
            const float a = ClampFloat01(
                (std::fabs(std::sin(clock * 5 - static_cast<float>(i) * 0.25f)) * 0.5f + 0.5f) * intensity);
            const float opacity = cells.size() < 3 ? s->alpha / 3 : s->alpha * 0.5f * a;
            Render::PushColor(Color(255, 255, 255, 53));
            Render::PushAlpha(opacity);
            Render::device->PushMatrix();
            Render::device->Translate(math::Vector3(s->position.x + s->offset.x + s->shiftX,
                                                    s->position.y + s->offset.y + s->shiftY, 0));
            chipsTexture->DrawRectUV(2, 2, 40, 40, ChipCellUV(s->chip));
            if (s->HasIce() && ice) {
                const IRect r = ice->GetRect();
                const float u0 = 172.0f / r.width, v1 = 1 - 92.0f / r.height;
                ice->DrawRectUV(-4, -4, 52, 52, FRect(u0, u0 + 52.0f / r.width, v1, v1 + 52.0f / r.height));
            }
            Render::device->PopMatrix();
            Render::PopAlpha();
            Render::PopColor();
        }
    }
    Render::Texture* arrows = Picture("#Arrows");
    const float n = static_cast<float>(cells.size());
    for (std::size_t i = 0; arrows && i + 1 < cells.size(); ++i) {
        const IPoint& a = cells[i];
        const IPoint& b = cells[i + 1];
        float x = a.x * 44.0f, y = a.y * 44.0f;
        int dir = 3, dx = 0, dy = -1;
        // x is compared first, so a diagonal step gets a sideways arrow. The shift of 22 centres
        // the arrow on the border of the two cells: from column 2 to 3 it covers 110 to 154, round
        // the edge at 132.
        if (b.x > a.x) {
            dir = 0, dx = 1, dy = 0, x += 22;
        } else if (b.y > a.y) {
            dir = 1, dx = 0, dy = 1, y += 22;
        } else if (b.x < a.x) {
            dir = 2, dx = -1, dy = 0, x -= 22;
        } else {
            y -= 22;
        }
        const float push = (n * 0.8f + 3) / 2 * (1 - std::fabs(std::sin(clock * 5 + static_cast<float>(i) * 0.25f)));
        x += static_cast<float>(dx) * push;
        y += static_cast<float>(dy) * push;
        const IRect r = arrows->GetRect();
        const FRect uv(dir * 44.0f / r.width, (dir * 44.0f + 44) / r.width, 1 - 88.0f / r.height,
                       1 - 44.0f / r.height);
        const float base = intensity * 0.5f;
        Render::device->SetBlendMode(Render::BLEND_ALPHA);
        Render::PushAlpha(base);
        arrows->DrawRectUV(x, y, 44, 44, uv);
        Render::PopAlpha();
        Color tint = colour >= 0 && colour < 64 ? field->chipColors[colour] : Color(255, 255, 255, 255);
        Render::PushColor(tint);
        Render::PushAlpha(base);
        arrows->DrawRectUV(x, y, 44, 44, uv);
        Render::PopAlpha();
        Render::PopColor();
        Render::device->SetBlendMode(Render::BLEND_ADDITIVE);
        // The wave peaks at 0.7 + 0.3 = 1 and is cut off at 0, so a bright spot runs along the
        // arrows towards the last cell, with dark stretches between.
        Render::PushAlpha(std::max(0.0f, std::sin(static_cast<float>(i) * 0.6f - clock * 10) * 0.7f + 0.3f) * base);
        arrows->DrawRectUV(x, y, 44, 44, uv);
        Render::PopAlpha();
    }
    Render::device->SetBlendMode(blend);
}
