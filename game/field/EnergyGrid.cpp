#include "game/field/EnergyGrid.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

#include "foundation/Random.h"
#include "game/field/FieldState.h"


// A part draws its speed and wobble.
EnergyPool::EnergyPool() { math::SkipRand(2u * static_cast<std::uint64_t>(kSize)); }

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

// A slot is kept XOR kWall, so that zeroed memory is every slot walled: the
// grid is allocated whole at once as before, but a new one is walled without
// writing 16 MiB, and the pages a field never reaches are never touched.
namespace {

// The walled storage of the last grid destroyed, for the next one made. Kept
// to the end of the process, so no grid outlives it.
std::mutex& SpareMutex()
{
    static std::mutex* const mutex = new std::mutex;
    return *mutex;
}
std::uint16_t* spareSlots = nullptr;

std::uint16_t* TakeSlots()
{
    {
        const std::lock_guard<std::mutex> lock(SpareMutex());
        if (std::uint16_t* slots = std::exchange(spareSlots, nullptr))
            return slots;
    }
    return static_cast<std::uint16_t*>(std::calloc(EnergyGrid::kCells * EnergyGrid::kLayers, sizeof(std::uint16_t)));
}

}  // namespace

EnergyGrid::EnergyGrid() : slots_(TakeSlots())
{
    if (!slots_)
        throw std::bad_alloc();
}

EnergyGrid::~EnergyGrid()
{
    WallAll();
    const std::lock_guard<std::mutex> lock(SpareMutex());
    if (!spareSlots)
        spareSlots = slots_.release();
}

std::uint16_t EnergyGrid::Part(int subX, int subY, int layer) const
{
    if (!Inside(subX, subY) || layer < 0 || layer >= kLayers)
        return kWall;
    return static_cast<std::uint16_t>(slots_.get()[Index(subX, subY, layer)] ^ kWall) & kPartMask;
}

void EnergyGrid::SetPart(int subX, int subY, int layer, std::uint16_t part)
{
    if (!Inside(subX, subY) || layer < 0 || layer >= kLayers)
        return;
    std::uint16_t& slot = slots_.get()[Index(subX, subY, layer)];
    const std::uint16_t value = static_cast<std::uint16_t>(slot ^ kWall);
    slot = static_cast<std::uint16_t>(((value & kPending) | (part & kPartMask)) ^ kWall);
    MarkWritten(subX, subY);
}

bool EnergyGrid::IsPending(int subX, int subY, int layer) const
{
    if (!Inside(subX, subY) || layer < 0 || layer >= kLayers)
        return false;
    return ((slots_.get()[Index(subX, subY, layer)] ^ kWall) & kPending) != 0;
}

void EnergyGrid::SetPending(int subX, int subY, int layer, bool pending)
{
    if (!Inside(subX, subY) || layer < 0 || layer >= kLayers)
        return;
    std::uint16_t& slot = slots_.get()[Index(subX, subY, layer)];
    const std::uint16_t value = static_cast<std::uint16_t>(slot ^ kWall);
    slot = static_cast<std::uint16_t>((pending ? (value | kPending) : (value & kPartMask)) ^ kWall);
    MarkWritten(subX, subY);
}

// A column's sub-cells lie next to each other, both layers interleaved: each
// column of the written box is one run of slots.
void EnergyGrid::WallAll()
{
    if (minX_ > maxX_)
        return;
    const std::size_t run = Index(0, maxY_, kLayers - 1) - Index(0, minY_, 0) + 1;
    for (int x = minX_; x <= maxX_; ++x)
        std::memset(slots_.get() + Index(x, minY_, 0), 0, run * sizeof(std::uint16_t));
    minX_ = minY_ = kSide;
    maxX_ = maxY_ = -2;
}
