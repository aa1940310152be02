#pragma once
// The shapes derived from the board: which places hold a visible square (the
// test every outline, map and reachability rule uses), the outline pieces that
// border the field on the play screen, and the level map's ground, border tiles
// and energy overlay. Built on level events, never per frame.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "game/field/StartValueTable.h"
#include "render/Vertex.h"

class ScopeSituations;

// The 202 x 202 table of places that hold a visible square, with the board's
// index rule: (col + 1) x 202 + (row + 1) for col, row in -1 .. 200.
class BoardShape {
public:
    static constexpr int kSide = 202;

    BoardShape();
    void Clear();
    void Set(int col, int row, bool present);
    bool At(int col, int row) const;
    void SetUsed(int width, int height)
    {
        usedWidth = width;
        usedHeight = height;
    }

    // Offset d of the direction table turned by r quarter turns from p: true
    // when that place lies in the used area (col + 1 in 0 .. usedWidth, row + 1
    // in 0 .. usedHeight) and holds a visible square.
    bool HasSquare(int d, const IPoint& p, int r) const;

    // Offsets 0 .. 10: none, right, left, up, down, the four diagonals, then two
    // sums of others that the outline does not use.
    static const std::array<IPoint, 11>& Directions();
    // (dx, dy) turned by r quarter turns; (-1, -1) for r outside 0..3.
    static IPoint Turn(const IPoint& d, int r);

    int usedWidth = 0;
    int usedHeight = 0;

private:
    std::vector<std::uint8_t> cells_;
};

struct OutlinePiece {
    int element = 0;
    int rotation = 0;  // quarter turns 0..3
    int column = 0;
    int row = 0;
    int next = -1;  // the next piece at the same place, -1 for none
};

// One 44 x 44 quad of the outline: corners lower left, lower right, upper
// left, upper right, each with its texture point.
struct OutlineQuad {
    std::array<FPoint, 4> position;
    std::array<FPoint, 4> uv;
};

class FieldOutline {
public:
    static constexpr int kCellSize = 44;
    // How often a piece that repeats its neighbour is drawn again before the
    // last draw stays; data whose every choice repeats would loop forever.
    static constexpr int kMaxRedraws = 32;

    FieldOutline();

    // The pieces from the situations, and their quads on a border texture of
    // that size (5 cells of 46 pixels per row, rows counted from the top).
    void Build(const BoardShape& shape, const ScopeSituations& scope, int textureWidth, int textureHeight);
    // The quads only ("ClearLevel").
    void Release() { quads_.clear(); }

    const std::vector<OutlinePiece>& Pieces() const { return pieces_; }
    const std::vector<OutlineQuad>& Quads() const { return quads_; }
    // The first piece at a place, -1 for none (or a place outside the table).
    int FirstAt(int column, int row) const;
    // The eight-neighbour mask of a place at rotation t.
    static int NeighbourMask(const BoardShape& shape, const IPoint& p, int t);

private:
    bool HasPiece(int column, int row, int element, int rotation) const;
    void AddPiece(int element, int rotation, int column, int row);

    std::vector<OutlinePiece> pieces_;
    StartValueTable<int> table_;
    std::vector<OutlineQuad> quads_;
};

// The level map's geometry in map pixels, 32 per square, over the used area.
class MapGeometry {
public:
    static constexpr int kCell = 32;
    static constexpr int kMaxBufferVertices = 3000;

    // Ground rectangles grown greedily and the border tiles of the "#MapScope"
    // atlas at every corner point; columns first..last, rows first..last.
    void Build(const BoardShape& shape, int firstColumn, int firstRow, int lastColumn, int lastRow);
    // Blocks of up to 3 x 3 cells that the energy reached, as repeating quads.
    void BuildEnergyOverlay(int columns, int rows, const std::function<bool(int, int)>& reached);
    void Clear();

    const std::vector<Render::Vertex>& Ground() const { return ground_; }
    // Each at most kMaxBufferVertices vertices.
    const std::vector<std::vector<Render::Vertex>>& BorderBuffers() const { return border_; }
    const std::vector<Render::Vertex>& EnergyOverlay() const { return energy_; }
    // Ground rectangles (x, y, width, height in cells), in the order built.
    const std::vector<std::array<int, 4>>& GroundRects() const { return groundRects_; }
    // The tiles of a corner code 0..15: up to two tile numbers, -1 for none.
    static std::array<int, 2> TilesOfCode(int code);

    // Bumped on every build, so drawing knows its device copies are stale.
    int Generation() const { return generation_; }

private:
    void AddTile(int tile, float cx, float cy);

    std::vector<Render::Vertex> ground_;
    std::vector<std::array<int, 4>> groundRects_;
    std::vector<std::vector<Render::Vertex>> border_;
    std::vector<Render::Vertex> energy_;
    int generation_ = 0;
};

// Squares reachable from the source over side neighbours inside the used area
// for which `open` holds (a square that exists with earth level 0); the source
// itself always counts. Indexed col x height + row.
std::vector<std::uint8_t> FlagReachableCells(int usedWidth, int usedHeight, const IPoint& source,
                                             const std::function<bool(int, int)>& open);
