// The sample's level "features": it reads whole at its place on the board,
// holds the first tutorial's cells, ice, walls and each line bonus, and a
// line bonus fired on it breaks what it sweeps.

#include <filesystem>

#include "controllers_support.h"

namespace {

using kindtest::KindTest;

class SampleFeatures : public KindTest {};

TEST_F(SampleFeatures, TheLevelHoldsTheTutorialCellsIceWallsAndEveryLineBonus)
{
    std::filesystem::create_directories("Levels");
    std::filesystem::copy_file(std::string(VANTOREL_SAMPLE_DIR) + "/Levels/features.xml", "Levels/features.xml");
    ASSERT_TRUE(field->LoadLevel("features", true));
    EXPECT_EQ(field->energySource, IPoint(88, 112));
    for (int c = 90; c <= 92; ++c)
        for (int r = 115; r <= 116; ++r)
            EXPECT_TRUE(field->HasSquare(c, r)) << c << " " << r;
    int ice = 0, walls = 0;
    bool bonus[8] = {};
    for (const Square& s : field->squares) {
        ice += s.ice > 0;
        walls += s.stone;
        if (s.bonusItem >= 0 && s.bonusItem < 8)
            bonus[s.bonusItem] = true;
    }
    EXPECT_GE(ice, 3);
    EXPECT_EQ(walls, 2);
    for (int kind = 0; kind < 8; ++kind)
        EXPECT_TRUE(bonus[kind]) << kind;

    // The vertical line below a wall sweeps up through it.
    const IPoint wall(94, 115);
    ASSERT_TRUE(field->GetSquare(wall.x, wall.y)->stone);
    field->FireEnergyBonus(3, 94, 114);
    for (int i = 0; i < 60 && Listed("LineBonus"); ++i)
        Frame(0.05f);
    EXPECT_FALSE(field->GetSquare(wall.x, wall.y)->stone);
    EXPECT_EQ(Played("WallBreak"), 1);
}

}  // namespace
