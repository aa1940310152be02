// The field's drawing arithmetic: cells, frames, distances and the editor's
// help box, without a window.

#include <gtest/gtest.h>

#include <cmath>

#include "game/field/ChipAtlas.h"
#include "game/field/GameField.h"

// Chip 21 = 4 x 5 + 1 lies in column 1 of row 4, with five 44 px cells to a row. Column 1 spans 44
// to 88. Row 4 counted from the bottom spans 256 - 5 x 44 = 36 to 256 - 4 x 44 = 80.
TEST(FieldDrawing, ChipCellCountsRowsFromThePictureBottom)
{
    const FRect uv = ChipCellUV(21);
    EXPECT_FLOAT_EQ(uv.xStart, 44.0f / 256.0f);
    EXPECT_FLOAT_EQ(uv.xEnd, 88.0f / 256.0f);
    EXPECT_FLOAT_EQ(uv.yStart, 36.0f / 256.0f);
    EXPECT_FLOAT_EQ(uv.yEnd, 80.0f / 256.0f);
}

// The values fit 32 frames per unit of time, starting over at each whole unit: 0.5 x 32 = 16, and
// 2.999 leaves 0.999 x 32 = 31.97, cut to 31.
TEST(FieldDrawing, EnergyFrameAtHalfTimeIsSixteen)
{
    EXPECT_EQ(GameField::EnergyFrameIndex(0.5f), 16);
    EXPECT_EQ(GameField::EnergyFrameIndex(0.0f), 0);
    EXPECT_EQ(GameField::EnergyFrameIndex(2.999f), 31);
}

TEST(FieldDrawing, PaletteArrowsPulseInTheirBands)
{
    // Spread 0: kinds 1 .. 7 from 13 to 16 px, the star from 17 to 20.
    for (float t = 0; t < 6.0f; t += 0.05f)
        for (int i = 0; i < 8; ++i) {
            // Both bases are tried with all eight indices, so the 3 px band above the base has to
            // hold whatever the index.
            const float plain = GameField::ExternArrowDistance(t, i, 0.0f, 13.0f);
            const float star = GameField::ExternArrowDistance(t, i, 0.0f, 17.0f);
            EXPECT_GE(plain, 13.0f);
            EXPECT_LE(plain, 16.0f);
            EXPECT_GE(star, 17.0f);
            EXPECT_LE(star, 20.0f);
        }
}

// Away from the edge the box starts 5 px right of the mouse. From 780 it would start at 785 and,
// with 60 px of text, run past 798, so it is moved left.
TEST(FieldDrawing, HelpTextNearTheRightEdgeEndsAt798)
{
    const IRect box = GameField::HelpTextBox(IPoint(780, 100), 60, 20);
    EXPECT_EQ(box.x + box.width, 798);
    EXPECT_EQ(box.y, 110);
    EXPECT_EQ(box.height, 19);
    const IRect left = GameField::HelpTextBox(IPoint(100, 100), 60, 20);
    EXPECT_EQ(left.x, 105);
}

// Kinds 0 to 7 are valid, and either side of that range gives an empty list. The flags are changed
// one at a time to pass through all four pairs of falling and moving; each pair has its own bit,
// and moving alone gives 8, not 4.
TEST(FieldDrawing, BonusDirectionsAndChipClasses)
{
    EXPECT_EQ(GameField::BonusDirections(0).size(), 8u);
    EXPECT_EQ(GameField::BonusDirections(2).size(), 4u);
    EXPECT_EQ(GameField::BonusDirections(7).front(), IPoint(0, -1));
    EXPECT_TRUE(GameField::BonusDirections(8).empty());
    EXPECT_TRUE(GameField::BonusDirections(-1).empty());
    Square square(0, 0);
    EXPECT_EQ(GameField::ChipClass(square), 1);
    square.falling = true;
    EXPECT_EQ(GameField::ChipClass(square), 2);
    square.moving = true;
    EXPECT_EQ(GameField::ChipClass(square), 4);
    square.falling = false;
    EXPECT_EQ(GameField::ChipClass(square), 8);
}

// A first entry of -1 means no piece. Sums 6 and 9 also fill the second entry. Link directions run
// 0 to 3 for x + 1, y + 1, x - 1 and y - 1.
TEST(FieldDrawing, BorderPiecesAndChainLinks)
{
    EXPECT_EQ(GameField::BorderPiecesOfSum(0)[0], -1);
    EXPECT_EQ(GameField::BorderPiecesOfSum(15)[0], -1);
    EXPECT_EQ(GameField::BorderPiecesOfSum(6)[0], 2);
    EXPECT_EQ(GameField::BorderPiecesOfSum(6)[1], 22);
    EXPECT_EQ(GameField::BorderPiecesOfSum(9)[1], 24);
    EXPECT_EQ(GameField::ChainLinkDirection(IPoint(1, 1), IPoint(2, 1)), 0);
    EXPECT_EQ(GameField::ChainLinkDirection(IPoint(1, 1), IPoint(1, 2)), 1);
    EXPECT_EQ(GameField::ChainLinkDirection(IPoint(1, 1), IPoint(0, 1)), 2);
    EXPECT_EQ(GameField::ChainLinkDirection(IPoint(1, 1), IPoint(1, 0)), 3);
}
