// A morpher storage that at first exists only in a tar pack: the saves go to
// disk and each starts from the disk copy, so none is lost; the twin in the
// pack cannot be removed and says so. The pack stays mounted for the program,
// so this is a program of its own.

#include "gui/stock_support.h"

#include <fstream>
#include <vector>

#include "foundation/PackedTextures.h"
#include "support/TarBuilder.h"
#include "tools/editors/EditorOffers.h"
#include "tools/editors/MorphingEditor.h"
#include "tools/editors/MorphingGrid.h"

namespace {

class PackedStorage : public stocktest::StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        for (const auto& offer : EditorWidgetOffers())
            Core::widgetFactory.Register(offer.first, offer.second);
        AddPicture("opaque", 40, 20);
        LoadControls("<MorphingEditor name=\"MorphingEditor\"/>"
                     "<MorphingGrid name=\"MorphingGrid1\"><clientrect x=\"0\" y=\"0\" width=\"220\" height=\"120\"/>"
                     "<background texture=\"#opaque\"/></MorphingGrid>"
                     "<MorphingGrid name=\"MorphingGrid2\"><clientrect x=\"300\" y=\"0\" width=\"220\" "
                     "height=\"120\"/><background texture=\"#opaque\"/></MorphingGrid>");
        Get<MorphingEditor>("MorphingEditor").AcceptMessage(Message("Init"));
    }
};

TEST_F(PackedStorage, SavesKeepThePackedMorphsAndEachOther)
{
    std::ofstream(dir_ / "pack.tar", std::ios::binary) << testsupport::MakeTar(
        {{"MorphersDB.xml", "<Morphers><Morpher name=\"Packed\" src_texture_id=\"#opaque\"/></Morphers>"},
         {"MorphersDB.bin", "stale"}});
    ASSERT_TRUE(PackedTextures::Instance().MountTar(dir_ / "pack.tar", 1));
    files_test::LogCapture log;
    MorphingEditor& editor = Get<MorphingEditor>("MorphingEditor");
    editor.AcceptMessage(Message("save", "A"));
    editor.AcceptMessage(Message("save", "B"));
    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile((dir_ / "MorphersDB.xml").c_str()));
    std::vector<std::string> names;
    for (const TiXmlElement* m = document.RootElement()->FirstChildElement("Morpher"); m;
         m = m->NextSiblingElement("Morpher"))
        names.push_back(m->Attribute("name"));
    EXPECT_EQ(names, (std::vector<std::string>{"Packed", "A", "B"}));
    EXPECT_EQ(log.Count("lies in a pack"), 2);
}

}  // namespace
