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

// The 10 x 10 cells of the unturned pieces, in the energy sub-grid and in
// the pieces' pictures: rows from j = 9 (the top) down to j = 0, each from
// i = 0 to 9. On the crossing 2 is the tube between directions 0 and 2, 1 the
// one between 1 and 3, 3 their shared middle.
constexpr const char* kCellRows[kTypes][10] = {
    {"0000000000", "0000000000", "0000000000", "0000000000", "0000000000", "0000000000", "0000000000",
     "0000000000", "0000000000", "0000000000"},
    {"0001111000", "0001111000", "0001111000", "0001111000", "0001111000", "0001111000", "0001111000",
     "0001111000", "0001111000", "0001111000"},
    {"0001111000", "0001111000", "0001111000", "0001111111", "0001111111", "0000111111", "0000011111",
     "0000000000", "0000000000", "0000000000"},
    {"0001111000", "0001111000", "0001111000", "0001111111", "0001111111", "0001111111", "0001111111",
     "0001111000", "0001111000", "0001111000"},
    {"0002222000", "0002222000", "0002222000", "1113333111", "1113333111", "1113333111", "1113333111",
     "0002222000", "0002222000", "0002222000"},
};

// The opening of a piece of the type turned by rotation quarter turns toward
// the absolute direction; 0 (closed) for a type outside the table.
constexpr int Opening(int type, int rotation, int direction)
{
    return type < 0 || type >= kTypes ? 0 : kTable[type][((direction - rotation) % 4 + 4) % 4];
}

constexpr int Capacity(int type) { return type < 0 || type >= kTypes ? 0 : kCapacity[type]; }

}  // namespace TubeOpenings
