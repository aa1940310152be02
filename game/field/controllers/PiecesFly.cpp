/*
 * Moves and draws bursts of up to sixteen picture fragments that appear round a centre, fly
 * outwards and fade. The constructors that take a position fill the pieces with random offsets and
 * derive the speeds from them. The shared Step then advances them, with the sign of a piece's own
 * time choosing between appearing and flying, and DrawPieces paints them in the pass picked by the
 * derived class. Chip bursts can also be saved and restored, for which writer and reader must keep
 * the same field order.
 */
#include "game/field/controllers/PiecesFly.h"

#include <algorithm>

#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "game/field/GameField.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

using namespace fieldrecord;

// Cells run row by row, and row 0 takes the highest v: i = 6 is column 2, row 1, giving u 0.5 to
// 0.75 and v 0.5 to 0.75.
void FlyingPiece::SetCell(int i)
{
    uStart = static_cast<float>(i % 4) * 0.25f;
    uEnd = uStart + 0.25f;
    vStart = 1 - static_cast<float>(i / 4 + 1) * 0.25f;
    vEnd = vStart + 0.25f;
}

// Thirteen floats and four colour bytes make 13 * 4 + 4 = 56, the kRecordSize that LoadState hands
// to ReadCount. A new field has to go into Read and that constant too.
void FlyingPiece::Write(FieldStateWriter& out) const
{
    for (float value : {x, y, velocityX, velocityY, gravity, angle, spin, uStart, uEnd, vStart, vEnd, time})
        out.WriteFloat(value);
    out.WriteU8(static_cast<std::uint8_t>(colour.r));
    out.WriteU8(static_cast<std::uint8_t>(colour.g));
    out.WriteU8(static_cast<std::uint8_t>(colour.b));
    out.WriteU8(static_cast<std::uint8_t>(colour.a));
    out.WriteFloat(fade);
}

bool FlyingPiece::Read(FieldStateReader& in)
{
    float* values[] = {&x, &y, &velocityX, &velocityY, &gravity, &angle, &spin, &uStart, &uEnd, &vStart, &vEnd, &time};
    bool finite = true;
    for (float* value : values) {
        in.ReadFloat(*value);
        finite = finite && Finite(*value);
    }
    std::uint8_t rgba[4] = {255, 255, 255, 255};
    for (std::uint8_t& part : rgba)
        in.ReadU8(part);
    colour = Color(rgba[0], rgba[1], rgba[2], rgba[3]);
    in.ReadFloat(fade);
    return Check(in, finite && NearBoard(x) && NearBoard(y) && Finite(fade));
}

PiecesFlyBase::PiecesFlyBase(const std::string& name, const std::string& pictureId, GameField* owner)
    : FieldControllerKind(name, 1.2f, owner), picture(pictureId)
{
}

void PiecesFlyBase::Step(float dt)
{
    time += speed * dt;
    for (FlyingPiece& p : pieces) {
        if (p.time >= 0) {
            p.time += speed * dt;
            p.angle += p.spin * dt;
            // The position takes the velocity from before this step's gravity and drag. Dividing
            // by 1 + 0.5 * dt slows the sideways motion without turning it round.
            p.x += p.velocityX * dt;
            p.y += p.velocityY * dt;
            p.velocityY += p.gravity * dt;
            p.velocityX /= 1 + 0.5f * dt;
            if (p.time >= 0.4f) {
                // A restored fade may lie anywhere; the alpha stays a byte.
                p.fade = std::clamp(p.fade - 256 * dt, 0.0f, 255.0f);
                p.colour.a = static_cast<std::uint8_t>(static_cast<int>(p.fade));
            }
        } else {
            // Waiting runs at 4 * dt whatever the speed. Below -1 the alpha is left alone, from -1
            // to 0 it climbs towards 230, and at 0 it becomes 255. A piece starting at -3 keeps
            // its first alpha for 0.5 of dt's unit and appears within another 0.25.
            p.time += 4 * dt;
            if (p.time < 0 && p.time >= -1)
                p.colour.a = static_cast<std::uint8_t>(math::LerpInt(0, 230, p.time + 1));
            else if (p.time >= 0)
                p.colour.a = 255;
        }
    }
}

void PiecesFlyBase::DrawPieces()
{
    if (!field)
        return;
    // Looked up at the first draw and then kept; while it is not found, the next draw tries again.
    if (!texture)
        texture = Picture(picture);
    if (!texture)
        return;
    for (const FlyingPiece& p : pieces) {
        Render::PushColor(p.colour);
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(p.x, p.y, 0));
        Render::device->Rotate(math::Vector3(0, 0, 1), p.angle);
        texture->DrawRectUV(-16, -16, 32, 32, FRect(p.uStart, p.uEnd, p.vStart, p.vEnd));
        Render::device->PopMatrix();
        Render::PopColor();
    }
}

PiecesFly::PiecesFly(float x, float y, const std::string& pictureId, const Color& colour, GameField* owner)
    : PiecesFlyBase("PiecesFly", pictureId, owner)
{
    time = -1;
    pieces.resize(kPieces);
    for (int i = 0; i < kPieces; ++i) {
        FlyingPiece& p = pieces[static_cast<std::size_t>(i)];
        p.SetCell(i);
        p.colour = colour;
        p.colour.a = 0;
        p.fade = 255;
        p.time = -1;
        p.angle = math::RandomBetween(-180, 180);
        p.spin = math::RandomBetween(-180, 180);
        // The offsets from the middle of the 44 pixel square also set the velocity, so the pieces
        // fly outwards: a = 10 gives 30 sideways.
        const float a = math::RandomBetween(-22, 22);
        const float b = math::RandomBetween(-22, 22);
        p.x = x + 22 + a;
        p.y = y + 22 + b;
        p.velocityX = 3 * a;
        p.velocityY = 0.8f * b;
        p.gravity = math::RandFraction() * -100 - 300;
    }
}

void PiecesFly::DrawPass1() { DrawPieces(); }

ChipPiecesFly::ChipPiecesFly(float x, float y, const std::string& pictureId, const Color& colour, GameField* owner,
                             float startTime, float speedFactor, int cols, int rows)
    : PiecesFlyBase("ChipPiecesFly", pictureId, owner)
{
    time = -1;
    // Keeps the start points 8 pixels inside the edge: one cell allows 22 - 8 = 14 to either side,
    // two cells 36.
    const float ex = static_cast<float>(cols) * 44 / 2 - 8, ey = static_cast<float>(rows) * 44 / 2 - 8;
    const float cx = x + static_cast<float>(cols) * 44 / 2, cy = y + static_cast<float>(rows) * 44 / 2;
    pieces.resize(kPieces);
    for (int i = 0; i < kPieces; ++i) {
        FlyingPiece& p = pieces[static_cast<std::size_t>(i)];
        p.SetCell(i);
        p.colour = colour;
        p.time = startTime;
        if (startTime >= 0) {
            p.colour.a = 255;
            p.fade = 255;
        } else {
            p.colour.a = 0;
        }
        p.angle = math::RandomBetween(-180, 180);
        const float dx = math::RandomBetween(-ex, ex);
        const float dy = math::RandomBetween(-ey, ey);
        p.x = cx + dx;
        p.y = cy + dy;
        p.velocityX = 8 * dx * speedFactor;
        p.velocityY = speedFactor * (10 + math::RandomBetween(0, 20)) + 2.8f * dy;
        p.gravity = math::RandomBetween(-400, -300);
        p.spin = math::RandomBetween(-180, 180);
    }
}

ChipPiecesFly::ChipPiecesFly(GameField* owner) : PiecesFlyBase("ChipPiecesFly", "", owner) {}

void ChipPiecesFly::DrawPass2() { DrawPieces(); }

void ChipPiecesFly::SaveState(FieldStateWriter& out)
{
    out.WriteInt(priority);
    out.WriteFloat(time);
    out.WriteFloat(speed);
    out.WriteU32(static_cast<std::uint32_t>(pieces.size()));
    for (const FlyingPiece& p : pieces)
        p.Write(out);
    // Without the "#": the reader puts it back.
    out.SaveStringToFile(!picture.empty() && picture[0] == '#' ? picture.substr(1) : picture);
}

bool ChipPiecesFly::LoadState(FieldStateReader& in)
{
    in.ReadInt(priority);
    in.ReadFloat(time);
    in.ReadFloat(speed);
    std::uint32_t count = 0;
    // The reader gets the record size and the limit of 16, and a refused count returns before
    // pieces is resized.
    if (!in.ReadCount(count, FlyingPiece::kRecordSize, kPieces))
        return false;
    pieces.assign(count, FlyingPiece());
    for (FlyingPiece& p : pieces)
        if (!p.Read(in))
            return false;
    std::string name;
    in.LoadStringFromFile(name);
    picture = "#" + name;
    // Lets go of the former picture's texture first; if the new one is not found here, DrawPieces
    // looks again.
    texture = nullptr;
    if (Render::Texture* found = Picture(picture)) {
        found->SetBilinear(true);
        texture = found;
    }
    return Check(in, Finite(time) && SpeedOk(speed));
}
