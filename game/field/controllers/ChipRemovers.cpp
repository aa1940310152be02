/*
 * Shows chips leaving the board and carries out a delayed hit on one square. The two chip effects
 * hold their own position, chip code and texture cell, so once made they are drawn without asking
 * the square again. Step moves their clocks and motion, and the draw passes turn these into size,
 * angle and opacity. The delayed hit draws nothing: when its time reaches 1 it strikes the square
 * and then opens the energy flow. The three kinds can be saved, and each LoadState must read in
 * the order its SaveState writes.
 */
#include "game/field/controllers/ChipRemovers.h"

#include <algorithm>
#include <cmath>

#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "game/field/ChipAtlas.h"
#include "game/field/GameField.h"
#include "particles/ParticleEffect.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

using namespace fieldrecord;

namespace Game {

namespace {

// The removers' picture: "#Chips" cells whatever the code.
FRect ChipsCell(int chip) { return chip >= 0 ? ChipCellUV(chip) : FRect(0, 0, 0, 0); }

void WriteUV(FieldStateWriter& out, const FRect& uv)
{
    out.WriteFloat(uv.xStart);
    out.WriteFloat(uv.xEnd);
    out.WriteFloat(uv.yStart);
    out.WriteFloat(uv.yEnd);
}

// Takes the four edges in the order of WriteUV and accepts them if the reader is still good and
// each one is finite.
bool ReadUV(FieldStateReader& in, FRect& uv)
{
    in.ReadFloat(uv.xStart);
    in.ReadFloat(uv.xEnd);
    in.ReadFloat(uv.yStart);
    in.ReadFloat(uv.yEnd);
    return in.Ok() && Finite(uv.xStart) && Finite(uv.xEnd) && Finite(uv.yStart) && Finite(uv.yEnd);
}

void WritePosition(FieldStateWriter& out, const math::Vector3& p)
{
    out.WriteFloat(p.x);
    out.WriteFloat(p.y);
    out.WriteFloat(p.z);
}

bool ReadPosition(FieldStateReader& in, math::Vector3& p)
{
    in.ReadFloat(p.x);
    in.ReadFloat(p.y);
    in.ReadFloat(p.z);
    return in.Ok() && NearBoard(p);
}

}  // namespace

// --- ChipRemover ---

ChipRemover::ChipRemover(float x, float y, float z, int chipCode, float delay, const std::string& effectName,
                         float startTime, GameField* owner)
    : FieldControllerKind("ChipRemover", 4, owner), position(x, y, z), chip(chipCode), effect(effectName),
      effectTime(startTime)
{
    // Negative time is the delay still to wait. The texture name found here is dropped; DrawPass1
    // asks for it again by chip code, while uv is kept and saved.
    time = -delay;
    std::string texture;
    PictureOf(chip, texture, uv);
}

ChipRemover::ChipRemover(GameField* owner) : FieldControllerKind("ChipRemover", 4, owner) {}

// Codes 0 to 31 are cells of the common chip texture, while 32 and 33 have textures of their own.
// For another code both results are emptied as well, so a caller never keeps an old picture.
bool ChipRemover::PictureOf(int chip, std::string& texture, FRect& uv)
{
    if (chip >= 0 && chip < 32) {
        texture = "#Chips";
        uv = ChipCellUV(chip);
        return true;
    }
    if (chip == 32) {
        texture = "#SquareExterns";
        uv = FRect(0.515625f, 0.6875f, 0.9140625f, 1.0f);
        return true;
    }
    if (chip == 33) {
        texture = "#Ice";
        uv = FRect(0.6875f, 0.859375f, 0.65625f, 0.828125f);
        return true;
    }
    texture.clear();
    uv = FRect(0, 0, 0, 0);
    return false;
}

void ChipRemover::Step(float dt)
{
    // The delay runs in real seconds.
    if (time < 0)
        time += dt;
    else
        time += speed * dt;
    // effectTime is on the same clock as time, so it is scaled by speed once the delay is over: at
    // speed 4 a value of 0.5 comes 0.125 seconds after it. A negative value can start the effect
    // during the delay.
    if (!effect.empty() && !effectStarted && time >= effectTime) {
        effectStarted = true;
        if (ParticleEffect* started = field->betweenChipsEffects.AddEffect(effect))
            started->SetPosition(FPoint(position.x + 22, position.y + 22));
    }
}

void ChipRemover::DrawPass1()
{
    if (!field)
        return;
    std::string id;
    FRect cell;
    // cell is needed just for the call; the stored uv is what gets drawn.
    if (!PictureOf(chip, id, cell))
        return;
    Render::Texture* texture = Picture(id);
    if (!texture)
        return;
    // During the delay t stays 0, so the chip is shown whole. At t = 0.5 the scale is 0.6 and the
    // alpha 191; from 1 on they stay at 0.2 and 128.
    const float t = std::max(time, 0.0f);
    const float s = t >= 1 ? 0.2f : 1 - 0.8f * t;
    const int a = t >= 1 ? 128 : static_cast<int>(255 - 127 * t);
    Render::device->PushMatrix();
    // Moving to the middle of the 44-unit picture first makes it shrink around its centre and not
    // toward a corner.
    Render::device->Translate(math::Vector3(position.x + 22, position.y + 22, 0));
    Render::device->Scale(s, s, 1);
    Render::PushAlpha(static_cast<float>(a) / 255.0f);
    texture->DrawRectUV(-22, -22, 44, 44, uv);
    Render::PopColor();
    Render::device->PopMatrix();
}

void ChipRemover::SaveState(FieldStateWriter& out)
{
    out.WriteInt(priority);
    out.WriteFloat(time);
    out.WriteFloat(speed);
    WritePosition(out, position);
    out.WriteInt(chip);
    WriteUV(out, uv);
    out.SaveStringToFile(effect);
    out.WriteFloat(effectTime);
}

bool ChipRemover::LoadState(FieldStateReader& in)
{
    in.ReadInt(priority);
    in.ReadFloat(time);
    in.ReadFloat(speed);
    const bool position_ok = ReadPosition(in, position);
    in.ReadInt(chip);
    const bool uv_ok = ReadUV(in, uv);
    in.LoadStringFromFile(effect);
    in.ReadFloat(effectTime);
    // Not part of the saved state: a loaded remover starts its effect on the first step at or past
    // effectTime.
    effectStarted = false;
    return Check(in, position_ok && uv_ok && Finite(time) && SpeedOk(speed) && ChipOk(chip) && Finite(effectTime));
}

// --- ChipExplodeRemover ---

ChipExplodeRemover::ChipExplodeRemover(const IPoint& square, float x, float y, float z, float vx, float vy,
                                       GameField* owner)
    : FieldControllerKind("ChipExplodeRemover", 0.6f, owner), position(x, y, z)
{
    if (field) {
        // The chip code is taken from the square, so this controller must be made while the chip
        // is still there.
        chip = field->GetSquare(square.x, square.y)->chip;
        if (std::find(field->chain.begin(), field->chain.end(), square) != field->chain.end())
            field->ResetChainShifts();
    }
    // The given velocity is strengthened and varied: vx = 100 gives 150 to 210 sideways and a spin
    // of -220 to -180. The added 250 throws the chip upward even when vy is 0.
    velocityX = vx * 1.8f + math::RandFraction() * 60 - 30;
    velocityY = 2 * vy + 250;
    spin = math::RandFraction() * 40 - 20 - 2 * vx;
    uv = ChipsCell(chip);
}

ChipExplodeRemover::ChipExplodeRemover(GameField* owner) : FieldControllerKind("ChipExplodeRemover", 0.6f, owner) {}

void ChipExplodeRemover::Step(float dt)
{
    // The clock needs about 1.67 seconds to reach 1, while fade is full after about 0.77, so the
    // growth ends well before the chip has vanished.
    time += 0.6f * dt;
    position.x += velocityX * dt;
    position.y += velocityY * dt;
    // A constant downward pull: a chip starting at 250 turns after a quarter of a second.
    velocityY -= 1000 * dt;
    angle += spin * dt;
    fade = std::min(fade + 1.3f * dt, 1.0f);
}

void ChipExplodeRemover::DrawPass2()
{
    if (!field)
        return;
    Render::Texture* texture = Picture("#Chips");
    if (!texture)
        return;
    // Rises from 0 to 1 along a quarter sine wave, quickly at first. It drives the growth of both
    // pictures and the drift of the shadow.
    const float s = std::sin(fade * 3.1415927f / 2);
    texture->BindDefault();
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(position.x + 10 * s, position.y - 10 * s, 0));
    // The shadow is the same picture in black, drawn first so that the chip covers it. It slides
    // up to 10 units to the side and down and grows to 1.2, against 1.1 for the chip, which makes
    // the chip seem to lift off.
    Render::PushColor(Color(0, 0, 0, math::LerpInt(128, 0, time)));
    Render::device->Scale(1 + 0.2f * s, 1 + 0.2f * s, 1);
    Render::device->Rotate(math::Vector3(0, 0, 1), angle);
    texture->DrawRectUV(-20, -20, 40, 40, uv);
    Render::device->PopMatrix();
    Render::PopColor();

    texture->Bind(0, 0);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(position.x, position.y, 0));
    Render::PushAlpha(std::clamp(1 - time, 0.0f, 1.0f));
    Render::device->Scale(1 + 0.1f * s, 1 + 0.1f * s, 1);
    Render::device->Rotate(math::Vector3(0, 0, 1), angle);
    texture->DrawRectUV(-20, -20, 40, 40, uv);
    Render::device->PopMatrix();
    Render::PopColor();
}

void ChipExplodeRemover::SaveState(FieldStateWriter& out)
{
    out.WriteInt(priority);
    out.WriteFloat(time);
    out.WriteFloat(speed);
    WritePosition(out, position);
    out.WriteInt(chip);
    out.WriteFloat(velocityX);
    out.WriteFloat(velocityY);
    WriteUV(out, uv);
    out.WriteFloat(angle);
    out.WriteFloat(spin);
    out.WriteFloat(fade);
}

bool ChipExplodeRemover::LoadState(FieldStateReader& in)
{
    in.ReadInt(priority);
    in.ReadFloat(time);
    in.ReadFloat(speed);
    // The results are kept and judged at the end, so the remaining fields are read even when the
    // position is bad.
    const bool position_ok = ReadPosition(in, position);
    in.ReadInt(chip);
    in.ReadFloat(velocityX);
    in.ReadFloat(velocityY);
    const bool uv_ok = ReadUV(in, uv);
    in.ReadFloat(angle);
    in.ReadFloat(spin);
    in.ReadFloat(fade);
    return Check(in, position_ok && uv_ok && Finite(time) && SpeedOk(speed) && ChipOk(chip) && Finite(velocityX) &&
                         Finite(velocityY) && Finite(angle) && Finite(spin) && Finite(fade));
}

}  // namespace Game

// --- DelayDestroySquare ---

DelayDestroySquare::DelayDestroySquare(float delay, GameField* owner, bool piecesFlag, int column, int squareRow)
    : FieldControllerKind("DelayDestroySquare", delay > 0 ? 1 / delay : 1e6f, owner), col(column), row(squareRow),
      pieces(piecesFlag)
{
}

DelayDestroySquare::DelayDestroySquare(GameField* owner) : FieldControllerKind("DelayDestroySquare", 1, owner) {}

void DelayDestroySquare::Step(float dt)
{
    // Keeps the hit to the one step that crosses 1. With a delay of 0.5 the speed is 2, and steps
    // of 0.2 seconds give 0.4, 0.8 and 1.2, so the third one strikes.
    const bool before = time >= 1;
    time += speed * dt;
    if (before || time < 1)
        return;
    field->HitSquareEarth(col, row, 0, true, pieces);
    // The source opener: energy starts to flow half a second after the hit.
    field->OpenEnergyFlow(0.5f);
}

void DelayDestroySquare::SaveState(FieldStateWriter& out)
{
    out.WriteFloat(time);
    out.WriteFloat(speed);
    out.WriteInt(col);
    out.WriteInt(row);
}

bool DelayDestroySquare::LoadState(FieldStateReader& in)
{
    in.ReadFloat(time);
    in.ReadFloat(speed);
    in.ReadInt(col);
    in.ReadInt(row);
    // pieces is not in the saved record; a restored hit runs with it off.
    pieces = false;
    return Check(in, Finite(time) && SpeedOk(speed) && CellOk(col, row));
}
