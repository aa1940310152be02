// The board's shapes: the square test, the outline pieces, the map's ground,
// border tiles and energy overlay, and reachability from the source.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "foundation/Random.h"
#include "game/field/FieldDrawing.h"
#include "game/field/FieldOutline.h"
#include "game/field/FieldSettings.h"
#include "game/field/SquareTextures.h"
#include "rapidxml/rapidxml.hpp"

namespace {

// Builds a shape from a list of squares, with a used area that reaches one column and one row past
// the furthest square. For (3, 4) alone that is 5 x 6; an empty list leaves 0 x 0.
BoardShape ShapeOf(const std::vector<IPoint>& squares)
{
    BoardShape shape;
    int width = 0, height = 0;
    for (const IPoint& p : squares) {
        shape.Set(p.x, p.y, true);
        width = std::max(width, p.x + 2);
        height = std::max(height, p.y + 2);
    }
    shape.SetUsed(width, height);
    return shape;
}

// Tile numbers by corner point (map pixels) over every border buffer.
std::multimap<std::pair<int, int>, int> Tiles(const MapGeometry& map)
{
    // A multimap, because a corner where two squares touch diagonally carries two tiles under the
    // same key.
    std::multimap<std::pair<int, int>, int> tiles;
    for (const auto& buffer : map.BorderBuffers())
        for (std::size_t i = 0; i + 5 < buffer.size(); i += 6) {
            // Six vertices make one tile, and the first of them is its lower left corner; position
            // and tile number are both read from that one.
            const Render::Vertex& lowLeft = buffer[i];
            // The texture holds 8 x 8 tiles numbered from the top row, while v grows upwards, so
            // the row is flipped. At u = 2/8 and v = 5/8 this gives 2 + 8 x (7 - 5) = 18. The
            // added half rounds to the nearest cell before the cast cuts off.
            const int n = int(lowLeft.u * 8.0f + 0.5f) + 8 * (7 - int(lowLeft.v * 8.0f + 0.5f));
            // A tile is centred on its corner point, so its lower left lies 16 pixels before it:
            // the corner (0, 0) has its vertex at (-16, -16).
            tiles.emplace(std::make_pair(int(lowLeft.x) + 16, int(lowLeft.y) + 16), n);
        }
    return tiles;
}

// Takes the text by value because rapidxml parses in place: it writes into the buffer, and its
// nodes point there. Buffer and document must both live until Read returns.
ScopeSituations ScopeFrom(std::string text)
{
    rapidxml::xml_document<char> document;
    document.parse<0>(text.data());
    ScopeSituations scope;
    scope.Read(document.first_node(), "scope.xml");
    return scope;
}

TEST(OutlineGeometry, TheSquareTestTurnsItsDirection)
{
    EXPECT_EQ(BoardShape::Turn(IPoint(1, 0), 1), IPoint(0, 1));
    EXPECT_EQ(BoardShape::Turn(IPoint(1, 0), 2), IPoint(-1, 0));
    EXPECT_EQ(BoardShape::Turn(IPoint(1, 0), 3), IPoint(0, -1));
    // Turns do not wrap round: 4 yields (-1, -1), not the direction of turn 0.
    EXPECT_EQ(BoardShape::Turn(IPoint(1, 0), 4), IPoint(-1, -1));

    const BoardShape shape = ShapeOf({IPoint(3, 4)});
    EXPECT_TRUE(shape.HasSquare(0, IPoint(3, 4), 0));
    // The first argument picks a neighbour, 0 being the place itself. Neighbour 1 is (1, 0), so
    // from (2, 4) it finds (3, 4); neighbour 8 is (-1, -1), which finds it from (4, 5).
    EXPECT_TRUE(shape.HasSquare(1, IPoint(2, 4), 0));
    EXPECT_TRUE(shape.HasSquare(1, IPoint(3, 3), 1));  // (1, 0) turned once is (0, 1)
    EXPECT_FALSE(shape.HasSquare(1, IPoint(2, 4), 1));
    EXPECT_TRUE(shape.HasSquare(8, IPoint(4, 5), 0));
    // Outside the used area nothing counts, whatever the table holds.
    BoardShape cut = shape;
    // The height of 5 still covers row 4; the width of 3 alone shuts out column 3.
    cut.SetUsed(3, 5);
    EXPECT_FALSE(cut.HasSquare(0, IPoint(3, 4), 0));
}

TEST(OutlineGeometry, ASingleSquareGivesOneGroundRectAndFourTiles)
{
    const BoardShape shape = ShapeOf({IPoint(5, 5)});
    MapGeometry map;
    // The bounds are inclusive, lowest column and row first, and the results count from that
    // lowest corner: square (5, 5) becomes cell (0, 0).
    map.Build(shape, 5, 5, 5, 5);
    ASSERT_EQ(map.GroundRects().size(), 1u);
    EXPECT_EQ(map.GroundRects()[0], (std::array<int, 4>{0, 0, 1, 1}));
    EXPECT_EQ(map.Ground().size(), 6u);
    const auto tiles = Tiles(map);
    EXPECT_EQ(tiles, (std::multimap<std::pair<int, int>, int>{
                         {{0, 0}, 16}, {{32, 0}, 18}, {{0, 32}, 0}, {{32, 32}, 2}}));
}

TEST(OutlineGeometry, SquaresTouchingAtACornerGiveTwoTilesThere)
{
    // Each code sets one bit for each of the two filled squares round the shared corner: 9 is 8 +
    // 1 for one diagonal, 6 is 4 + 2 for the other.
    for (const auto& [squares, code] : {std::make_pair(std::vector<IPoint>{IPoint(0, 0), IPoint(1, 1)}, 9),
                                        std::make_pair(std::vector<IPoint>{IPoint(1, 0), IPoint(0, 1)}, 6)}) {
        MapGeometry map;
        map.Build(ShapeOf(squares), 0, 0, 1, 1);
        EXPECT_EQ(map.GroundRects().size(), 2u);
        const auto tiles = Tiles(map);
        const auto [from, to] = tiles.equal_range({32, 32});
        std::vector<int> shared;
        for (auto it = from; it != to; ++it)
            shared.push_back(it->second);
        const auto expected = MapGeometry::TilesOfCode(code);
        // Equal keys in a multimap keep their insertion order, so this also fixes the order in
        // which the two tiles are written.
        EXPECT_EQ(shared, (std::vector<int>{expected[0], expected[1]})) << code;
    }
}

TEST(OutlineGeometry, GroundRectanglesGrowByRowsThenColumns)
{
    // An L: the corner cell grows up the long arm first.
    MapGeometry map;
    map.Build(ShapeOf({IPoint(0, 0), IPoint(0, 1), IPoint(0, 2), IPoint(1, 0), IPoint(2, 0)}), 0, 0, 2, 2);
    // Growing by columns first would give {0, 0, 3, 1} and {0, 1, 1, 2} instead.
    EXPECT_EQ(map.GroundRects(), (std::vector<std::array<int, 4>>{{0, 0, 1, 3}, {1, 0, 2, 1}}));

    MapGeometry block;
    std::vector<IPoint> squares;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 3; ++y)
            squares.push_back(IPoint(x, y));
    block.Build(ShapeOf(squares), 0, 0, 3, 2);
    EXPECT_EQ(block.GroundRects(), (std::vector<std::array<int, 4>>{{0, 0, 4, 3}}));
}

TEST(OutlineGeometry, ManyTilesSplitTheBorderBuffers)
{
    // A chequer board: every square is alone, four tiles each.
    std::vector<IPoint> squares;
    for (int x = 0; x < 30; x += 2)
        for (int y = 0; y < 30; y += 2)
            squares.push_back(IPoint(x, y));
    MapGeometry map;
    map.Build(ShapeOf(squares), 0, 0, 28, 28);
    std::size_t vertices = 0;
    for (const auto& buffer : map.BorderBuffers()) {
        EXPECT_LE(buffer.size(), std::size_t(MapGeometry::kMaxBufferVertices));
        vertices += buffer.size();
    }
    // 15 x 15 squares with no corner in common: 225 x 4 tiles x 6 vertices = 5400.
    EXPECT_EQ(vertices, squares.size() * 4 * 6);
    EXPECT_EQ(map.BorderBuffers().size(), 2u);
}

TEST(OutlineGeometry, EnergyOverlayTakesTheLargestBlocksFirst)
{
    MapGeometry map;
    // 4 x 3 cells reached: one 3 x 3 block, then a 1 x 3 column.
    map.BuildEnergyOverlay(5, 3, [](int x, int) { return x < 4; });
    // Two blocks of six vertices each; the reads below rely on this count.
    ASSERT_EQ(map.EnergyOverlay().size(), 12u);
    // Three cells of 32 pixels. The texture coordinate counts cells, so it runs to 3 and the
    // picture repeats once in each cell.
    EXPECT_FLOAT_EQ(map.EnergyOverlay()[5].x, 96.0f);
    EXPECT_FLOAT_EQ(map.EnergyOverlay()[5].u, 3.0f);
    EXPECT_FLOAT_EQ(map.EnergyOverlay()[6].x, 96.0f);
    EXPECT_FLOAT_EQ(map.EnergyOverlay()[11].v, 3.0f);
}

TEST(OutlineGeometry, OutlinePiecesFollowTheSituations)
{
    // Only the place left of a square: its right neighbour (bit 8) at turn 0.
    ScopeSituations scope = ScopeFrom(
        R"(<Scope><Situation code="????1???" possibleRotates="1000"><Element id="6"/></Situation></Scope>)");
    FieldOutline outline;
    outline.Build(ShapeOf({IPoint(1, 0)}), scope, 256, 256);
    ASSERT_EQ(outline.Pieces().size(), 1u);
    const OutlinePiece& piece = outline.Pieces()[0];
    EXPECT_EQ(piece.element, 6);
    EXPECT_EQ(piece.column, 0);
    EXPECT_EQ(piece.row, 0);
    // The result is an index into Pieces(); a place without a piece gives -1.
    EXPECT_EQ(outline.FirstAt(0, 0), 0);
    ASSERT_EQ(outline.Quads().size(), 1u);
    // Cell (1, 1) of the border texture: x 47, from the top 46 + 45.
    const OutlineQuad& quad = outline.Quads()[0];
    EXPECT_FLOAT_EQ(quad.uv[0].x, 47.0f / 256.0f);
    // 46 + 45 = 91 pixels from the top is the cell's lower edge; with v growing upwards that is
    // 165 / 256.
    EXPECT_FLOAT_EQ(quad.uv[0].y, (256.0f - 46.0f - 45.0f) / 256.0f);
    EXPECT_FLOAT_EQ(quad.position[3].x, 44.0f);
    EXPECT_FLOAT_EQ(quad.position[3].y, 44.0f);
}

TEST(OutlineGeometry, ARepeatingChoiceEndsAfterItsRedraws)
{
    // Every place below a row of squares has a neighbour above, and the only
    // element repeats its left neighbour: the redraws give up and it stays.
    ScopeSituations scope = ScopeFrom(
        R"(<Scope><Situation code="?1??????" possibleRotates="1000"><Element id="2"/></Situation></Scope>)");
    std::vector<IPoint> squares;
    for (int x = 0; x < 6; ++x)
        squares.push_back(IPoint(x, 1));
    FieldOutline outline;
    outline.Build(ShapeOf(squares), scope, 256, 256);
    // One piece under each of the six squares: a repeat is kept rather than leaving its place
    // empty.
    EXPECT_EQ(outline.Pieces().size(), 6u);
}

TEST(OutlineGeometry, AnElementIdOutsideThePictureIsRefused)
{
    // A far id once overflowed the cell's row arithmetic; a negative one names no cell.
    ScopeSituations scope = ScopeFrom(
        R"(<Scope><Situation code="????????" possibleRotates="1000"><Element id="2147483647"/>)"
        R"(<Element id="-5"/><Element id="1779"/><Element id="1780"/><Element id="7"/></Situation></Scope>)");
    // The ids 1779 and 1780 in the text above sit on either side of this limit, so they must
    // change along with it.
    EXPECT_EQ(ScopeSituations::kMaxElementId, 1779);
    EXPECT_EQ(scope[0].elements, (std::vector<int>{1779, 7}));
    FieldOutline outline;
    outline.Build(ShapeOf({IPoint(2, 2)}), scope, 256, 256);
    EXPECT_FALSE(outline.Pieces().empty());
}

TEST(OutlineGeometry, TheLastColumnAndRowStayInsideThePositionTable)
{
    ScopeSituations scope =
        ScopeFrom(R"(<Scope><Situation code="????????" possibleRotates="1111"><Element id="1"/></Situation></Scope>)");
    // ShapeOf makes the used width 199 + 2 = 201, and outline places run one further, to column
    // and row 201.
    const BoardShape shape = ShapeOf({IPoint(199, 199), IPoint(0, 0)});
    ASSERT_EQ(shape.usedWidth, 201);
    FieldOutline outline;
    outline.Build(shape, scope, 256, 256);
    EXPECT_GE(outline.FirstAt(201, 201), 0);
    // A column past the table is answered with -1.
    EXPECT_EQ(outline.FirstAt(202, 0), -1);
    for (const OutlinePiece& piece : outline.Pieces()) {
        EXPECT_LE(piece.column, 201);
        EXPECT_LE(piece.row, 201);
    }
}

TEST(OutlineGeometry, ReachabilityStopsAtEarth)
{
    // A corridor of 6 x 1 with an earth wall at column 3.
    auto open = [](int x, int) { return x != 3; };
    const auto reached = FlagReachableCells(6, 1, IPoint(0, 0), open);
    // Columns 4 and 5 are open themselves but cut off from the source, so they stay 0 like the
    // wall.
    EXPECT_EQ(reached, (std::vector<std::uint8_t>{1, 1, 1, 0, 0, 0}));
    // A source outside the grid reaches nothing, and the result still has one entry for each cell.
    EXPECT_EQ(FlagReachableCells(6, 1, IPoint(9, 0), open), std::vector<std::uint8_t>(6, 0));
}

TEST(OutlineGeometry, PerimeterPointsAndTurnedSquareRects)
{
    // A 5 x 3 rectangle: a walk of 2 x (5 + 3 - 2) = 12 pixels.
    const IRect rect(10, 20, 5, 3);
    struct Case {
        float f;
        FPoint at;
    };
    // The walk joins the outermost pixels, x 10 to 14 and y 20 to 22: 4 steps right, 2 up, 4 left,
    // 2 down. At 11 / 12 it is one step short of the start, and 1 closes the loop.
    for (const Case& c : {Case{0.0f, FPoint(10, 20)}, Case{4.0f / 12, FPoint(14, 20)}, Case{6.0f / 12, FPoint(14, 22)},
                          Case{10.0f / 12, FPoint(10, 22)}, Case{11.0f / 12, FPoint(10, 21)}, Case{1.0f, FPoint(10, 20)}}) {
        const FPoint p = PointOnRectPerimeter(rect, c.f);
        EXPECT_NEAR(p.x, c.at.x, 1e-4f) << c.f;
        EXPECT_NEAR(p.y, c.at.y, 1e-4f) << c.f;
    }
    // Squares are 44 pixels wide, so the centre of (1, 2) is (66, 110), and the offset (5, 3)
    // leads to (71, 113).
    EXPECT_EQ(SquareRect(1, 2, IPoint(5, 3), 0, 8, 6), IRect(71, 113, 8, 6));
    // The offset turns the opposite way to BoardShape::Turn: (5, 3) becomes (3, -5), giving (69,
    // 105). The size of 8 x 6 is not turned with it.
    EXPECT_EQ(SquareRect(1, 2, IPoint(5, 3), 1, 8, 6), IRect(69, 105, 8, 6));
    EXPECT_EQ(SquareRect(1, 2, IPoint(5, 3), 2, 8, 6), IRect(61, 107, 8, 6));
    EXPECT_EQ(SquareRect(1, 2, IPoint(5, 3), 3, 8, 6), IRect(63, 115, 8, 6));
    // A turn past 3 falls back to the origin and keeps the size.
    EXPECT_EQ(SquareRect(1, 2, IPoint(5, 3), 4, 8, 6), IRect(0, 0, 8, 6));
}

TEST(OutlineGeometry, TheTwelveEarthPieces)
{
    // The pieces live in one table outside the test, which has to be built before it is read and
    // is emptied again below.
    BuildBorderPieces();
    const BorderPiece& a = BorderPieces()[PieceA];
    EXPECT_EQ(a.rect, IRect(22, 22, 33, 44));
    EXPECT_FLOAT_EQ(a.uv.xStart, 198.0f / 256.0f);
    EXPECT_FLOAT_EQ(a.uv.yEnd, 168.0f / 256.0f);
    EXPECT_EQ(BorderPieces()[PieceL].rect, IRect(22, 33, 44, 22));
    ClearBorderPieces();
    // After clearing, an entry can still be read and holds a default rectangle.
    EXPECT_EQ(BorderPieces()[PieceA].rect, IRect());
}

}  // namespace
