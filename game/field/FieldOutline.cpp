/*
 * Turns a grid of visible squares into geometry: outline pieces with their quads, the level map's
 * ground, border and energy triangles, and a flood fill of reachable cells. BoardShape holds the
 * grid and must be filled, used size included, before either Build runs, since its square test
 * ignores places beyond that size. FieldOutline matches the neighbours of empty places against the
 * scope's situations, chains the chosen pieces by place, then cuts a textured quad for each.
 * MapGeometry samples the same test into a local cell array, merges cells into rectangles and puts
 * tiles on the corner points. The flood fill and the energy overlay read their cells through
 * callbacks instead.
 */
#include "game/field/FieldOutline.h"

#include <algorithm>
#include <cmath>
#include <queue>

#include "foundation/Random.h"
#include "game/field/FieldSettings.h"

// --- BoardShape ---

BoardShape::BoardShape() : cells_(static_cast<std::size_t>(kSide * kSide), 0) {}

void BoardShape::Clear()
{
    std::fill(cells_.begin(), cells_.end(), std::uint8_t(0));
    usedWidth = 0;
    usedHeight = 0;
}

void BoardShape::Set(int col, int row, bool present)
{
    // Places outside -1 .. 200 are dropped without notice. The shift by one puts (-1, -1) at index
    // 0, (0, 0) at 203 and (200, 200) at 40803, the last entry.
    if (col < -1 || col > kSide - 2 || row < -1 || row > kSide - 2)
        return;
    cells_[static_cast<std::size_t>((col + 1) * kSide + row + 1)] = present ? 1 : 0;
}

bool BoardShape::At(int col, int row) const
{
    if (col < -1 || col > kSide - 2 || row < -1 || row > kSide - 2)
        return false;
    return cells_[static_cast<std::size_t>((col + 1) * kSide + row + 1)] != 0;
}

const std::array<IPoint, 11>& BoardShape::Directions()
{
    // The order is part of the contract: HasSquare and the outline's mask table pick entries by
    // index, so moving one changes which neighbour a mask bit stands for.
    static const std::array<IPoint, 11> table = {IPoint(0, 0),  IPoint(1, 0),  IPoint(-1, 0), IPoint(0, 1),
                                                 IPoint(0, -1), IPoint(1, 1),  IPoint(-1, 1), IPoint(1, -1),
                                                 IPoint(-1, -1), IPoint(2, 0), IPoint(0, 2)};
    return table;
}

IPoint BoardShape::Turn(const IPoint& d, int r)
{
    switch (r) {
    case 0: return d;
    // A quarter turn counter-clockwise with y pointing up: right (1, 0) becomes up (0, 1).
    case 1: return IPoint(-d.y, d.x);
    case 2: return IPoint(-d.x, -d.y);
    case 3: return IPoint(d.y, -d.x);
    default: return IPoint(-1, -1);
    }
}

bool BoardShape::HasSquare(int d, const IPoint& p, int r) const
{
    if (d < 0 || d >= static_cast<int>(Directions().size()))
        return false;
    const IPoint offset = Turn(Directions()[static_cast<std::size_t>(d)], r);
    const int col = p.x + offset.x;
    const int row = p.y + offset.y;
    // The used area is tested apart from the table's own bounds, so squares set beyond it count as
    // absent. With usedWidth 10, columns -1 .. 9 pass and column 10 fails.
    if (col + 1 < 0 || col + 1 > usedWidth || row + 1 < 0 || row + 1 > usedHeight)
        return false;
    return At(col, row);
}

// --- FieldOutline ---

namespace {

// Direction index and mask bit, highest bit first.
constexpr int kMaskDirections[8][2] = {{6, 128}, {3, 64}, {5, 32}, {2, 16}, {1, 8}, {8, 4}, {4, 2}, {7, 1}};

// These four share the third column of the five-wide border texture. Build redraws them when the
// place before holds the same element at the same rotation.
bool RepeatsNeighbour(int element) { return element == 2 || element == 7 || element == 12 || element == 17; }

}  // namespace

FieldOutline::FieldOutline() : table_(static_cast<std::size_t>(BoardShape::kSide * BoardShape::kSide), -1) {}

// Turns the directions, not the board, so one set of patterns serves all four rotations. With a
// lone square to the right of p, the mask is 8 at t = 0, 2 at t = 1, 16 at t = 2 and 64 at t = 3.
int FieldOutline::NeighbourMask(const BoardShape& shape, const IPoint& p, int t)
{
    int mask = 0;
    for (const auto& [d, bit] : kMaskDirections)
        if (shape.HasSquare(d, p, t))
            mask |= bit;
    return mask;
}

int FieldOutline::FirstAt(int column, int row) const
{
    if (column < 0 || column >= BoardShape::kSide || row < 0 || row >= BoardShape::kSide)
        return -1;
    // Unlike BoardShape's index, this one has no shift by one: place (0, 0) is entry 0, and
    // AddPiece must use the same rule.
    return table_[static_cast<std::size_t>(column * BoardShape::kSide + row)];
}

bool FieldOutline::HasPiece(int column, int row, int element, int rotation) const
{
    for (int i = FirstAt(column, row); i >= 0; i = pieces_[static_cast<std::size_t>(i)].next) {
        const OutlinePiece& piece = pieces_[static_cast<std::size_t>(i)];
        if (piece.element == element && piece.rotation == rotation)
            return true;
    }
    return false;
}

// Adds a piece at the end of its place's chain, so a chain keeps the order of adding; an equal
// element and rotation at the same place is added once. The place must lie within 0 .. 201, which
// Build's limits ensure, as the write itself has no range test.
void FieldOutline::AddPiece(int element, int rotation, int column, int row)
{
    if (HasPiece(column, row, element, rotation))
        return;
    const int index = static_cast<int>(pieces_.size());
    pieces_.push_back(OutlinePiece{element, rotation, column, row, -1});
    const std::size_t cell = static_cast<std::size_t>(column * BoardShape::kSide + row);
    const int first = table_[cell];
    if (first < 0) {
        table_.Set(cell, index);
        return;
    }
    int last = first;
    while (pieces_[static_cast<std::size_t>(last)].next >= 0)
        last = pieces_[static_cast<std::size_t>(last)].next;
    // Links are indices into pieces_, so they stay valid when the vector grows and moves its
    // pieces. If pieces 0 and 5 share a place, the table holds 0 and piece 0's next is 5.
    pieces_[static_cast<std::size_t>(last)].next = index;
}

void FieldOutline::Build(const BoardShape& shape, const ScopeSituations& scope, int textureWidth, int textureHeight)
{
    quads_.clear();
    // The table holds indices into pieces_, so the two have to be emptied together.
    table_.Reset();
    pieces_.clear();

    // The walk reaches one place past the used area on each side; the table
    // ends at 201.
    const int lastColumn = std::min(shape.usedWidth + 1, BoardShape::kSide - 1);
    const int lastRow = std::min(shape.usedHeight + 1, BoardShape::kSide - 1);
    for (int column = 0; column <= lastColumn; ++column)
        for (int row = 0; row <= lastRow; ++row) {
            const IPoint p(column, row);
            // Pieces go only on places without a square; the squares around them decide which.
            if (shape.HasSquare(0, p, 0))
                continue;
            for (int t = 0; t < 4; ++t) {
                const int m = NeighbourMask(shape, p, t);
                for (int u = 0; u < ScopeSituations::kCount; ++u) {
                    const ScopeSituation& situation = scope[u];
                    // The situation's index is itself the wanted pattern, and its mask says which
                    // neighbours matter. With mask 10 and u = 8, a neighbour mask of 12 matches
                    // (12 & 10 = 8), but 10 does not. Several situations may match one place, and
                    // each adds its piece. The test for an empty list also protects the draw
                    // below.
                    if ((situation.mask & m) != u || situation.elements.empty() ||
                        !situation.rotations[static_cast<std::size_t>(t)])
                        continue;
                    const auto& list = situation.elements;
                    auto draw = [&list] {
                        // Scales a random number below 32768 to a list index: with three elements,
                        // 20000 gives 60000 / 32768 = 1. The product comes before the division, or
                        // the index would be 0 throughout.
                        return list[static_cast<std::size_t>(math::Rand() * static_cast<long>(list.size()) / 32768)];
                    };
                    int element = draw();
                    if (RepeatsNeighbour(element)) {
                        // The first draw counts, and both loops share the counter, so a piece
                        // takes at most kMaxRedraws draws. Both neighbours looked at are already
                        // final, because the walk goes up in columns and, within each, in rows.
                        int draws = 1;
                        while (column > 0 && draws < kMaxRedraws && HasPiece(column - 1, row, element, t)) {
                            element = draw();
                            ++draws;
                        }
                        while (row > 0 && draws < kMaxRedraws && HasPiece(column, row - 1, element, t)) {
                            element = draw();
                            ++draws;
                        }
                    }
                    AddPiece(element, t, column, row);
                }
            }
        }

    // Without a texture size the pieces are still built, but there are no quads; this also keeps
    // the divisions below from dividing by zero.
    if (textureWidth <= 0 || textureHeight <= 0)
        return;
    const float tw = static_cast<float>(textureWidth);
    const float th = static_cast<float>(textureHeight);
    // Corners in unit steps: lower left, lower right, upper left, upper right.
    static const FPoint kCorners[4] = {FPoint(0, 0), FPoint(1, 0), FPoint(0, 1), FPoint(1, 1)};
    quads_.reserve(pieces_.size());
    for (const OutlinePiece& piece : pieces_) {
        const float x0 = static_cast<float>((piece.element % 5) * 46 + 1);
        // Each 46-pixel cell holds a 44-pixel picture inside a one-pixel rim, and v runs from the
        // bottom. Element 7 is in column 2, row 1: x0 = 93, and in a texture 256 high y0 = 256 -
        // 46 - 45 = 165.
        const float y0 = th - static_cast<float>((piece.element / 5) * 46) - 45.0f;
        const float u0 = x0 / tw, u1 = (x0 + 44.0f) / tw;
        const float v0 = y0 / th, v1 = (y0 + 44.0f) / th;
        // Rotation 1 becomes three turns and rotation 3 one; the modulo keeps rotation 0 at none.
        // With one turn, the lower left corner (0, 0) reads the picture point (0, 1), its upper
        // left.
        const int turns = (4 - piece.rotation) % 4;
        OutlineQuad quad;
        for (int c = 0; c < 4; ++c) {
            const FPoint corner = kCorners[c];
            quad.position[static_cast<std::size_t>(c)] =
                FPoint(static_cast<float>(piece.column * kCellSize) + corner.x * kCellSize,
                       static_cast<float>(piece.row * kCellSize) + corner.y * kCellSize);
            // The picture turned counter-clockwise by `turns` quarter turns: a
            // corner shows the picture point the inverse turn takes it to.
            FPoint source = corner;
            for (int k = 0; k < turns; ++k)
                source = FPoint(source.y, 1.0f - source.x);
            quad.uv[static_cast<std::size_t>(c)] = FPoint(source.x < 0.5f ? u0 : u1, source.y < 0.5f ? v0 : v1);
        }
        quads_.push_back(quad);
    }
}

// --- MapGeometry ---

namespace {

Render::Vertex MapVertex(float x, float y, float u, float v)
{
    Render::Vertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

// Two triangles of an axis-aligned rectangle with its texture rectangle.
void AppendRect(std::vector<Render::Vertex>& list, float x, float y, float w, float h, float u0, float v0, float u1,
                float v1)
{
    const Render::Vertex a = MapVertex(x, y, u0, v0);
    const Render::Vertex b = MapVertex(x + w, y, u1, v0);
    const Render::Vertex c = MapVertex(x, y + h, u0, v1);
    const Render::Vertex d = MapVertex(x + w, y + h, u1, v1);
    // Both triangles wind the same way and share the edge b-c. AddTile's room check counts on
    // these six vertices per rectangle.
    list.insert(list.end(), {a, b, c, c, b, d});
}

}  // namespace

std::array<int, 2> MapGeometry::TilesOfCode(int code)
{
    // Indexed by the corner code that Build forms. Codes 6 and 9, where two cells touch only
    // diagonally, are the ones that need two tiles; 0 and 15 have no edge and so no tile.
    static const std::array<int, 2> kTiles[16] = {{-1, -1}, {2, -1},  {0, -1},  {1, -1}, {18, -1}, {10, -1},
                                                  {4, 11},  {11, -1}, {16, -1}, {3, 12}, {8, -1},  {12, -1},
                                                  {17, -1}, {3, -1},  {4, -1},  {-1, -1}};
    return code >= 0 && code < 16 ? kTiles[code] : std::array<int, 2>{-1, -1};
}

void MapGeometry::Clear()
{
    ground_.clear();
    groundRects_.clear();
    border_.clear();
    energy_.clear();
    ++generation_;
}

void MapGeometry::AddTile(int tile, float cx, float cy)
{
    // A tile's six vertices never straddle two buffers. A buffer takes exactly 500 tiles: 2994 + 6
    // still fits, and the next tile opens another.
    if (border_.empty() || static_cast<int>(border_.back().size()) + 6 > kMaxBufferVertices)
        border_.emplace_back();
    const float u = static_cast<float>(tile % 8) / 8.0f;
    // The atlas is 8 x 8 tiles counted from the top, while v runs from the bottom: tile 10 is
    // column 2, row 1, so u = 0.25 and v = 0.75.
    const float v = 1.0f - static_cast<float>(tile / 8 + 1) / 8.0f;
    const float half = kCell * 0.5f;
    AppendRect(border_.back(), cx - half, cy - half, kCell, kCell, u, v, u + 0.125f, v + 0.125f);
}

void MapGeometry::Build(const BoardShape& shape, int firstColumn, int firstRow, int lastColumn, int lastRow)
{
    Clear();
    const int columns = std::max(lastColumn - firstColumn + 1, 0);
    const int rows = std::max(lastRow - firstRow + 1, 0);
    std::vector<std::uint8_t> cells(static_cast<std::size_t>(columns * rows), 0);
    auto in = [&](int i, int j) {
        return i >= 0 && j >= 0 && i < columns && j < rows && cells[static_cast<std::size_t>(i * rows + j)] != 0;
    };
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j)
            cells[static_cast<std::size_t>(i * rows + j)] =
                shape.HasSquare(0, IPoint(firstColumn + i, firstRow + j), 0) ? 1 : 0;
    // The ground pass clears cells as it covers them, so the border pass needs this untouched
    // copy.
    const std::vector<std::uint8_t> used = cells;

    // Ground: the smallest cell left grows by rows, then by columns, while
    // whole lines of used cells border it.
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j) {
            if (!in(i, j))
                continue;
            int width = 1;
            int height = 1;
            // Each round tries one row, then one column across the height just reached, until
            // neither fits. A full block 2 wide and 3 high goes 1 x 1, 1 x 2, 2 x 2, 2 x 3 and
            // ends as one rectangle.
            for (bool grew = true; grew;) {
                grew = false;
                bool rowFull = j + height < rows;
                for (int x = i; rowFull && x < i + width; ++x)
                    rowFull = in(x, j + height);
                if (rowFull) {
                    ++height;
                    grew = true;
                }
                bool columnFull = i + width < columns;
                for (int y = j; columnFull && y < j + height; ++y)
                    columnFull = in(i + width, y);
                if (columnFull) {
                    ++width;
                    grew = true;
                }
            }
            const float x0 = static_cast<float>(i * kCell), y0 = static_cast<float>(j * kCell);
            const float w = static_cast<float>(width * kCell), h = static_cast<float>(height * kCell);
            // Texture coordinates follow the map position, repeating every 256 pixels or 8 cells,
            // so the pattern runs on unbroken from one rectangle to the next.
            AppendRect(ground_, x0, y0, w, h, x0 / 256.0f, y0 / 256.0f, (x0 + w) / 256.0f, (y0 + h) / 256.0f);
            groundRects_.push_back({i, j, width, height});
            // Taking the covered cells out keeps later rectangles from overlapping this one.
            for (int x = i; x < i + width; ++x)
                for (int y = j; y < j + height; ++y)
                    cells[static_cast<std::size_t>(x * rows + y)] = 0;
        }

    // Border tiles at every corner point between four cells.
    auto has = [&](int i, int j) {
        return i >= 0 && j >= 0 && i < columns && j < rows && used[static_cast<std::size_t>(i * rows + j)] != 0;
    };
    // Starts at -1 because corner (i, j) lies between cells i and i + 1, so the outer left and
    // lower edges need it. A lone cell (0, 0) gives code 8 at corner (-1, -1), which puts tile 16
    // at map point (0, 0).
    for (int i = -1; i <= columns; ++i)
        for (int j = -1; j <= rows; ++j) {
            const int code = (has(i, j) ? 1 : 0) + (has(i + 1, j) ? 2 : 0) + (has(i, j + 1) ? 4 : 0) +
                             (has(i + 1, j + 1) ? 8 : 0);
            for (const int tile : TilesOfCode(code))
                if (tile >= 0)
                    AddTile(tile, static_cast<float>((i + 1) * kCell), static_cast<float>((j + 1) * kCell));
        }
}

void MapGeometry::BuildEnergyOverlay(int columns, int rows, const std::function<bool(int, int)>& reached)
{
    energy_.clear();
    // Bumped before the early return too, so an overlay that has become empty also counts as a
    // change.
    ++generation_;
    if (columns <= 0 || rows <= 0)
        return;
    std::vector<std::uint8_t> work(static_cast<std::size_t>(columns * rows), 0);
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y)
            work[static_cast<std::size_t>(x * rows + y)] = reached(x, y) ? 1 : 0;
    auto blockFlagged = [&](int x, int y, int w, int h) {
        if (x + w > columns || y + h > rows)
            return false;
        for (int a = x; a < x + w; ++a)
            for (int b = y; b < y + h; ++b)
                if (!work[static_cast<std::size_t>(a * rows + b)])
                    return false;
        return true;
    };
    // Larger blocks go first and clear their cells, so quads never overlap, and the final 1 x 1
    // round takes whatever is left. A full area of 4 x 3 cells becomes one 3 x 3 and one 1 x 3
    // quad.
    for (int w = 3; w >= 1; --w)
        for (int h = 3; h >= 1; --h)
            for (int x = 0; x < columns; ++x)
                for (int y = 0; y < rows; ++y) {
                    if (!blockFlagged(x, y, w, h))
                        continue;
                    for (int a = x; a < x + w; ++a)
                        for (int b = y; b < y + h; ++b)
                            work[static_cast<std::size_t>(a * rows + b)] = 0;
                    // The texture runs to w and h rather than 1, so the picture repeats once per
                    // cell whatever the block's size.
                    AppendRect(energy_, static_cast<float>(x * kCell), static_cast<float>(y * kCell),
                               static_cast<float>(w * kCell), static_cast<float>(h * kCell), 0.0f, 0.0f,
                               static_cast<float>(w), static_cast<float>(h));
                }
}

// --- reachability ---

std::vector<std::uint8_t> FlagReachableCells(int usedWidth, int usedHeight, const IPoint& source,
                                             const std::function<bool(int, int)>& open)
{
    std::vector<std::uint8_t> reached(static_cast<std::size_t>(std::max(usedWidth, 0) * std::max(usedHeight, 0)), 0);
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < usedWidth && y < usedHeight; };
    // A source outside the area reaches nothing: the result is all zeros.
    if (!inside(source.x, source.y))
        return reached;
    std::queue<IPoint> queue;
    reached[static_cast<std::size_t>(source.x * usedHeight + source.y)] = 1;
    queue.push(source);
    static const IPoint kSides[4] = {IPoint(1, 0), IPoint(-1, 0), IPoint(0, 1), IPoint(0, -1)};
    while (!queue.empty()) {
        const IPoint p = queue.front();
        queue.pop();
        for (const IPoint& side : kSides) {
            const int x = p.x + side.x, y = p.y + side.y;
            // The range test has to come first, as it guards both the index and the call to open.
            if (!inside(x, y) || reached[static_cast<std::size_t>(x * usedHeight + y)] || !open(x, y))
                continue;
            // Marked when queued, not when taken out, so no cell enters the queue twice.
            reached[static_cast<std::size_t>(x * usedHeight + y)] = 1;
            queue.push(IPoint(x, y));
        }
    }
    return reached;
}
