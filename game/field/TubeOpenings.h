#pragma once
// The openings of the tube pieces, shared by the field's energy flow and the
// tubes puzzle: one definition, so the two can never disagree.

namespace TubeOpenings {

constexpr int kTypes = 5;

// For each piece type, the openings of the unturned piece toward the flow
// directions 0 up, 1 right, 2 down, 3 left. Non-zero is open; on the bridge
// (type 4) 1 marks the tube between up and down, 2 the one between right and
// left.
constexpr int kTable[kTypes][4] = {
    {0, 0, 0, 0},  // none
    {1, 0, 1, 0},  // straight
    {1, 1, 0, 0},  // corner
    {1, 1, 1, 0},  // three-way
    {1, 2, 1, 2},  // bridge
};

// The energy count at which a tube square is full, per piece type.
constexpr int kCapacity[kTypes] = {0, 40, 37, 52, 40};

constexpr int kBridge = 4;

// The opening of a piece of the type turned by rotation quarter turns toward
// the absolute direction; 0 (closed) for a type outside the table.
constexpr int Opening(int type, int rotation, int direction)
{
    return type < 0 || type >= kTypes ? 0 : kTable[type][((direction - rotation) % 4 + 4) % 4];
}

constexpr int Capacity(int type) { return type < 0 || type >= kTypes ? 0 : kCapacity[type]; }

}  // namespace TubeOpenings
