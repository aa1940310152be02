// The field's own shape rules over its board: the square test with invisible
// squares, the outline at the board's far corner, the map's used area and the
// earth tool's cut behind a wall.

#include <gtest/gtest.h>

#include <rapidxml/rapidxml.hpp>

#include "game/field/GameField.h"

namespace {

class FieldShapes : public ::testing::Test {
protected:
    void Place(const std::vector<IPoint>& cells)
    {
        for (const IPoint& cell : cells)
            field_.squares.emplace_back(cell.x, cell.y);
        field_.RebuildBoard();
    }

    GameField field_{"GameField"};
};

TEST_F(FieldShapes, InvisibleSquaresDoNotCount)
{
    Place({IPoint(2, 2), IPoint(3, 2)});
    field_.squares[1].invisible = true;
    EXPECT_TRUE(field_.HasSquare(0, IPoint(2, 2), 0));
    EXPECT_FALSE(field_.HasSquare(1, IPoint(2, 2), 0));
    EXPECT_TRUE(field_.HasSquare(2, IPoint(3, 2), 0));
    EXPECT_TRUE(field_.HasSquare(1, IPoint(2, 1), 1));
    EXPECT_FALSE(field_.Shape().At(3, 2));
}

TEST_F(FieldShapes, TheFarCornerBuildsInsideThePositionTable)
{
    char text[] = R"(<Scope><Situation code="????????" possibleRotates="1111"><Element id="4"/></Situation></Scope>)";
    rapidxml::xml_document<char> document;
    document.parse<0>(text);
    field_.scopeSituations.Read(document.first_node(), "scope.xml");
    Place({IPoint(0, 0), IPoint(199, 199)});
    ASSERT_EQ(field_.usedWidth, 201);
    field_.BuildOutline();
    EXPECT_GE(field_.outline.FirstAt(201, 201), 0);
    EXPECT_GE(field_.outline.FirstAt(0, 1), 0);

    field_.BuildMapGeometry();
    int firstColumn, firstRow, lastColumn, lastRow;
    field_.UsedBounds(firstColumn, firstRow, lastColumn, lastRow);
    EXPECT_EQ(firstColumn, 0);
    EXPECT_EQ(lastRow, 199);
    EXPECT_EQ(field_.levelMap.Geometry().GroundRects().size(), 2u);
}

TEST_F(FieldShapes, TheEarthToolCutsOffWhatLiesBehindAWall)
{
    // A corridor of six squares, the energy at its start, earth at column 3.
    std::vector<IPoint> cells;
    for (int col = 0; col < 6; ++col)
        cells.push_back(IPoint(col, 0));
    Place(cells);
    field_.energySource = IPoint(0, 0);
    field_.GetSquare(3, 0)->earth = 2;
    field_.GetSquare(4, 0)->energyCount[0] = 5;
    field_.CutOffUnreachable();
    for (int col = 0; col < 6; ++col) {
        const Square* square = field_.GetSquare(col, 0);
        SCOPED_TRACE(col);
        EXPECT_EQ(square->reachable, col < 3);
        EXPECT_EQ(square->earth, col < 3 ? 0 : 1);
    }
    EXPECT_EQ(field_.GetSquare(4, 0)->energyCount[0], 0);
    // The earth square's sub-cells become wall, the others empty.
    EXPECT_EQ(field_.energyGrid.Part(35, 5, 0), EnergyGrid::kWall);
    EXPECT_EQ(field_.energyGrid.Part(45, 5, 0), EnergyGrid::kNone);
}

TEST_F(FieldShapes, ScreenAndFieldPointsFollowTheScroll)
{
    field_.scroll = FPoint(100.0f, 50.0f);
    const FPoint onField = field_.ScreenToField(FPoint(10.0f, 20.0f));
    EXPECT_FLOAT_EQ(onField.x, 110.0f);
    EXPECT_FLOAT_EQ(onField.y, 70.0f);
    const FPoint back = field_.FieldToScreen(onField);
    EXPECT_FLOAT_EQ(back.x, 10.0f);
    EXPECT_FLOAT_EQ(back.y, 20.0f);
}

}  // namespace
