// F5 of the map editor while "GameMaps.xml" is at first only in a tar pack:
// the disk copy it writes holds over the pack, so the edits of two levels
// saved in turn both stay, and the field's next load of each shows its own.
// A pack stays mounted for the program, hence a program of its own.

#include "map_editor_support.h"

#include "foundation/PackedTextures.h"
#include "support/TarBuilder.h"

namespace {

using maptest::kMaps;
using maptest::MapEditorTest;

TEST_F(MapEditorTest, APackedFileKeepsTheEditsOfTwoLevelsSavedInTurn)
{
    testsupport::WriteFile(dir_ / "maps.tar", testsupport::MakeTar({{"GameMaps.xml", kMaps}}));
    ASSERT_TRUE(PackedTextures::Instance().MountTar("maps.tar", 1));
    field->ReadGameMaps();
    ASSERT_EQ(Decorations().size(), 1u);
    Decorations()[0].x = 111;
    F5();
    field->levelName = "t02";
    field->ReadGameMaps();
    ASSERT_EQ(Decorations().size(), 1u);
    Decorations()[0].y = 222;
    F5();
    field->levelName = "t01";
    field->ReadGameMaps();
    EXPECT_EQ(Decorations()[0].x, 111) << "the first edit is not lost to the packed copy";
    field->levelName = "t02";
    field->ReadGameMaps();
    EXPECT_EQ(Decorations()[0].y, 222);
}

}  // namespace
