#include "game/field/EnergyGrid.h"

#include <algorithm>

#include "foundation/Random.h"
#include "game/field/FieldState.h"

EnergyPart::EnergyPart()
{
    speed = 0.5f + 1.8f * math::RandFraction();
    wobble = 2.0f * math::RandFraction() - 1.0f;
}

void EnergyPart::Save(FieldStateWriter& out) const
{
    out.WriteInt(alive ? SquareCol() : 0);
    out.WriteInt(alive ? SquareRow() : 0);
    out.WriteInt(subX);
    out.WriteInt(subY);
    out.WriteFloat(value);
    out.WriteFloat(speed);
    out.WriteFloat(wobble);
    out.WriteBool(counted);
    out.WriteFloat(drawX);
    out.WriteFloat(drawY);
    out.WriteFloat(drawZ);
    out.WriteInt(poolIndex);
    out.WriteBool(alive);
    out.WriteInt(layer);
}

bool EnergyPart::Load(FieldStateReader& in)
{
    EnergyPart p = *this;
    int col = 0, row = 0;
    in.ReadInt(col, 0);
    in.ReadInt(row, 0);
    in.ReadInt(p.subX, 0);
    in.ReadInt(p.subY, 0);
    in.ReadFloat(p.value);
    in.ReadFloat(p.speed);
    in.ReadFloat(p.wobble);
    in.ReadBool(p.counted);
    in.ReadFloat(p.drawX);
    in.ReadFloat(p.drawY);
    in.ReadFloat(p.drawZ);
    in.ReadInt(p.poolIndex, 0);
    in.ReadBool(p.alive);
    in.ReadInt(p.layer, 0);
    if (!in.Ok())
        return false;
    *this = p;
    return true;
}

EnergyGrid::EnergyGrid() : slots_(new std::uint16_t[kCells * kLayers]) { WallAll(); }

std::uint16_t EnergyGrid::Part(int subX, int subY, int layer) const
{
    if (!Inside(subX, subY) || layer < 0 || layer >= kLayers)
        return kWall;
    return slots_[Index(subX, subY, layer)] & kPartMask;
}

void EnergyGrid::SetPart(int subX, int subY, int layer, std::uint16_t part)
{
    if (!Inside(subX, subY) || layer < 0 || layer >= kLayers)
        return;
    std::uint16_t& slot = slots_[Index(subX, subY, layer)];
    slot = static_cast<std::uint16_t>((slot & kPending) | (part & kPartMask));
}

bool EnergyGrid::IsPending(int subX, int subY, int layer) const
{
    if (!Inside(subX, subY) || layer < 0 || layer >= kLayers)
        return false;
    return (slots_[Index(subX, subY, layer)] & kPending) != 0;
}

void EnergyGrid::SetPending(int subX, int subY, int layer, bool pending)
{
    if (!Inside(subX, subY) || layer < 0 || layer >= kLayers)
        return;
    std::uint16_t& slot = slots_[Index(subX, subY, layer)];
    slot = static_cast<std::uint16_t>(pending ? (slot | kPending) : (slot & kPartMask));
}

void EnergyGrid::WallAll() { std::fill(slots_.get(), slots_.get() + kCells * kLayers, kWall); }
