#pragma once
// The energy over the board: parts that move on a sub-grid of 10 x 10 cells
// per square, two layers of them, drawn from a fixed pool.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "foundation/Random.h"

class FieldStateReader;
class FieldStateWriter;

// One moving piece of energy.
struct EnergyPart {
    // The wall part: sub-cell (0, 0), layer 0, value 0, random speed and
    // wobble (two random numbers, in that order).
    EnergyPart() : speed(0.5f + 1.8f * math::RandFraction()), wobble(2.0f * math::RandFraction() - 1.0f) {}

    float value = 0;
    float speed = 0;
    float wobble = 0;
    bool counted = false;
    int subX = 0, subY = 0;
    float drawX = 0, drawY = 0, drawZ = 0;
    int layer = 0;
    int poolIndex = 0;
    bool alive = false;

    // The part's square is the board cell (subX div 10, subY div 10): the
    // squares vector reallocates, so no pointer into it is kept.
    int SquareCol() const { return subX >= 0 ? subX / 10 : -1; }
    int SquareRow() const { return subY >= 0 ? subY / 10 : -1; }

    static constexpr int kRecordSize = 50;
    // Column and row of the square are stored, 0 for a part that is not alive.
    void Save(FieldStateWriter& out) const;
    // Nothing changes when the record is cut short.
    bool Load(FieldStateReader& in);
};

// Per sub-cell and layer one 16-bit slot: the pool index of the part there
// (0 .. kPoolSize - 1), kNone or kWall, with kPending in the top bit while a
// spawn for the cell waits in the pool's overflow queue.
class EnergyGrid {
public:
    static constexpr int kSide = 2002;  // 200 x 10 sub-cells and a border cell each side
    static constexpr int kLayers = 2;
    static constexpr std::uint16_t kNone = 0x7FFF;
    static constexpr std::uint16_t kWall = 0x7FFE;
    static constexpr std::uint16_t kPending = 0x8000;
    static constexpr std::uint16_t kPartMask = 0x7FFF;
    static constexpr std::size_t kCells = static_cast<std::size_t>(kSide) * kSide;
    static constexpr std::size_t kStorageBytes = kCells * kLayers * sizeof(std::uint16_t);

    // Allocated once, every slot walled (zeroed memory: slots are kept XOR kWall).
    // A grid made after another was destroyed takes over its storage, walled
    // again: making a field costs no new 16 MiB and no fresh pages.
    EnergyGrid();
    ~EnergyGrid();
    EnergyGrid(const EnergyGrid&) = delete;
    EnergyGrid& operator=(const EnergyGrid&) = delete;

    // subX, subY from -1 to 2000. Outside, reads answer the wall and not
    // pending, and writes do nothing.
    static bool Inside(int subX, int subY) { return subX >= -1 && subX <= kSide - 2 && subY >= -1 && subY <= kSide - 2; }
    // The slot's part: a pool index, kNone or kWall.
    std::uint16_t Part(int subX, int subY, int layer) const;
    void SetPart(int subX, int subY, int layer, std::uint16_t part);
    bool IsPending(int subX, int subY, int layer) const;
    void SetPending(int subX, int subY, int layer, bool pending);
    // Every slot of both layers the wall, nothing pending. Only the box of
    // slots written since the last walling is cleared.
    void WallAll();

    std::size_t StorageBytes() const { return kStorageBytes; }

private:
    static std::size_t Index(int subX, int subY, int layer)
    {
        return (static_cast<std::size_t>(subX + 1) * kSide + static_cast<std::size_t>(subY + 1)) * kLayers +
               static_cast<std::size_t>(layer);
    }
    struct Free {
        void operator()(std::uint16_t* slots) const { std::free(slots); }
    };
    void MarkWritten(int subX, int subY)
    {
        minX_ = subX < minX_ ? subX : minX_;
        maxX_ = subX > maxX_ ? subX : maxX_;
        minY_ = subY < minY_ ? subY : minY_;
        maxY_ = subY > maxY_ ? subY : maxY_;
    }
    std::unique_ptr<std::uint16_t, Free> slots_;
    // The box of sub-cells written since the grid was last all wall; empty
    // (min above max) while none was. A field's slots lie within its squares,
    // so walling a small field again touches kilobytes, not the whole grid.
    int minX_ = kSide, maxX_ = -2, minY_ = kSide, maxY_ = -2;
};

static_assert(EnergyGrid::kStorageBytes <= 16u * 1024u * 1024u, "the energy grid stays within 16 MiB");

// The fixed pool of energy parts with its free ring.
struct EnergyPool {
    static constexpr int kSize = 3500;

    struct PendingSpawn {
        int subX = 0, subY = 0;
        float value = 0;
        int layer = 0;
    };

    // The parts are built by the field's pool reset, each once, and not here.
    // Their draws are skipped here all the same, so that the random numbers
    // of everything made after stay what they were when a pool was made with
    // its parts.
    EnergyPool();

    std::vector<EnergyPart> parts;
    std::vector<int> freeRing = std::vector<int>(kSize, 0);
    int takeIndex = 0;
    int returnIndex = 0;
    int liveCount = 0;
    std::vector<PendingSpawn> overflow;
};
