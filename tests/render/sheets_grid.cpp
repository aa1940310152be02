// Sprite sheet descriptions and frames, and the grid mesh's vertices and indices.

#include <gtest/gtest.h>

#include "foundation/files_fixture.h"
#include "render/GridMesh.h"
#include "render/Texture.h"
#include "render/TextureSheet.h"
#include "resource_support.h"

namespace {

using resourcetest::WriteText;

// Sheet() loads into the one sheet_ member and returns it, so an atlas may be set before or after
// the description is read.
class SheetTest : public ::testing::Test {
protected:
    Render::TextureSheet& Sheet(const std::string& description) {
        sheet_.LoadDescription(WriteText(dir_, "sheet.xml", description));
        return sheet_;
    }
    testsupport::TempFolder dir_{"vantorel-sheets-"};
    Render::TextureSheet sheet_{"atlas.png", "id"};
};

TEST_F(SheetTest, FramesWithoutPathAreNumberedAndKeptInTextOrder) {
    std::string description = "<Frames frameWidth=\"32\" frameHeight=\"16\">";
    // Twelve frames are needed for the order to show: with ten or fewer, text order and number
    // order would be the same.
    for (int i = 0; i < 12; ++i)
        description += "<frame x=\"" + std::to_string(i) +
                       "\" y=\"0\" width=\"4\" height=\"4\" innerX=\"0\" innerY=\"0\"/>";
    Render::Texture atlas;
    atlas.width = atlas.height = 64;
    sheet_.SetAtlas(&atlas);
    Render::TextureSheet& sheet = Sheet(description + "</Frames>");
    ASSERT_EQ(12, sheet.GetFrameCount());
    EXPECT_TRUE(sheet.HasFrame("0"));
    EXPECT_TRUE(sheet.HasFrame("11"));
    // Order 0, 1, 10, 11, 2, ...: index 2 is the frame read eleventh.
    Render::PartialTexture* third = sheet.GetFrame(2);
    ASSERT_NE(nullptr, third);
    FPoint corner(0, 0);
    third->ScaleUV(corner);
    // The frame at index 2 is named "10" and has x = 10, so its left edge lies at 10 / 64 of the
    // atlas. Its size of 32 x 16 comes from the root element, not from its own 4 x 4.
    EXPECT_FLOAT_EQ(10.0f / 64.0f, corner.x);
    EXPECT_EQ(32, third->width);
    EXPECT_EQ(16, third->height);

    // GetFrame returns the same object each time, while CreateFrame makes a new one per call. Both
    // give null for a frame that does not exist.
    EXPECT_EQ(third, sheet.GetFrame(2));
    EXPECT_EQ(nullptr, sheet.GetFrame(12));
    EXPECT_EQ(nullptr, sheet.CreateFrameByIndex(12));
    EXPECT_NE(sheet.CreateFrame("10"), sheet.CreateFrame("10"));
    EXPECT_EQ(nullptr, sheet.CreateFrame("12"));
}

TEST_F(SheetTest, NamesComeFromPathsWithoutCaseAndNumbersReadAsTheDataWritesThem) {
    // Two of the five entries remain. The empty path and the entry without innerY are dropped, and
    // the two spellings of items/key fall together once case and extension are removed. The dot in
    // "dir.v2" belongs to a folder, so it is not taken for an extension.
    Render::TextureSheet& sheet = Sheet(R"(<Frames>
        <frame path="Items/Key.png" x="08" y="1" width="2" height="2" innerX="0" innerY="0" frameWidth="4" frameHeight="4"/>
        <frame path="dir.v2/plain" x="3" y="1" width="2" height="2" innerX="0" innerY="0"/>
        <frame path="" x="5" y="1" width="2" height="2" innerX="0" innerY="0"/>
        <frame path="items/KEY.jpg" x="7" y="1" width="2" height="2" innerX="0" innerY="0" frameWidth="4" frameHeight="4"/>
        <frame path="broken" x="7" y="1" width="2" height="2" innerX="0"/>
      </Frames>)");
    EXPECT_EQ(2, sheet.GetFrameCount());
    EXPECT_TRUE(sheet.HasFrame("items/key"));
    EXPECT_TRUE(sheet.HasFrame("dir.v2/plain"));
    EXPECT_FALSE(sheet.HasFrame("broken"));
    // The later "items/KEY" replaced the first, whose "08" would have read as 0.
    Render::Texture atlas;
    atlas.width = atlas.height = 16;
    sheet.SetAtlas(&atlas);
    auto key = sheet.CreateFrame("ITEMS/key");
    ASSERT_NE(nullptr, key);
    FPoint corner(0, 1);
    key->ScaleUV(corner);
    EXPECT_FLOAT_EQ(7.0f / 16.0f, corner.x);
}

TEST_F(SheetTest, ADescriptionThatIsMissingOrOfAnotherRootHasNoFrames) {
    // The frame itself is complete, so only the root's name can be the reason that it is not read.
    EXPECT_EQ(0, Sheet("<Other><frame x=\"1\" y=\"1\" width=\"1\" height=\"1\" innerX=\"0\" innerY=\"0\"/></Other>")
                     .GetFrameCount());
    sheet_.LoadDescription(dir_ / "none.xml");
    EXPECT_EQ(0, sheet_.GetFrameCount());
    EXPECT_EQ(nullptr, sheet_.GetFrame(0));
}

TEST(PixelTypeTest, NamesGiveTheirCodesAndAnythingElseZero) {
    // "default" and an unknown name both give 0, so a caller cannot tell them apart.
    const std::pair<const char*, int> cases[] = {{"default", 0}, {"8888", 1}, {"888", 2}, {"4444", 3},
                                                 {"5551", 4},    {"565", 5},  {"compressed", 7}, {"grey", 0}};
    for (auto [text, code] : cases) {
        std::string xml = std::string("<e pixelType=\"") + text + "\"/>";
        rapidxml::xml_document<char> document;
        // The parser changes the string in place and its nodes point into it, so the string must
        // be writable and outlive the document.
        document.parse<0>(xml.data());
        EXPECT_EQ(code, Render::ReadPixelType(document.first_node())) << text;
    }
    std::string bare = "<e/>";
    rapidxml::xml_document<char> document;
    document.parse<0>(bare.data());
    EXPECT_EQ(0, Render::ReadPixelType(document.first_node()));
}

TEST(GridMeshTest, IndicesRunRowByRow) {
    GridMesh grid(3, 2, false);
    ASSERT_TRUE(grid.IsValid());
    EXPECT_EQ(6, grid.GetVertexCount());
    // Vertices are numbered row * 3 + column. The first cell has corners 0, 1, 3 and 4 and gives
    // the triangles 0, 1, 3 and 1, 4, 3. The second repeats the pattern one column on.
    const std::vector<uint16_t> expected = {0, 1, 3, 1, 4, 3, 1, 2, 4, 2, 5, 4};
    EXPECT_EQ(expected, grid.GetIndices());
    for (const Render::Vertex& v : grid.GetVertices()) {
        EXPECT_EQ(0xFFFFFFFFu, v.color);
        EXPECT_EQ(0.0f, v.x);
    }
}

TEST(GridMeshTest, PlacesVerticesAndOffsetsThemByMode) {
    GridMesh grid(3, 3, true);
    // Vertex 4 is the middle of the 3 x 3 grid, so it lies at 10 + 100 / 2 = 60 and 20 + 50 / 2 =
    // 45. The v coordinate runs from 1 down to 0, which shows that a flipped range is kept.
    grid.SetRect(IRect(10, 20, 100, 50), 0.0f, 0.5f, 1.0f, 0.0f);
    const auto& v = grid.GetVertices();
    EXPECT_FLOAT_EQ(60.0f, v[4].x);  // (1, 1)
    EXPECT_FLOAT_EQ(45.0f, v[4].y);
    EXPECT_FLOAT_EQ(0.5f, v[8].u);
    EXPECT_FLOAT_EQ(0.0f, v[8].v);
    EXPECT_FLOAT_EQ(0.5f, v[5].v);

    const std::vector<Render::Vertex> before = v;
    // Column 3 and row -1 lie just outside the grid, and such calls must change no vertex.
    grid.SetVertexOffset(3, 0, 1, 1, 0);
    grid.SetVertexOffset(0, -1, 1, 1, 0);
    for (size_t i = 0; i < v.size(); ++i) EXPECT_EQ(before[i].x, v[i].x);

    // Offsets start from a base point and do not add up. For the vertex at (110, 20), mode 0 uses
    // its own place and gives (111, 22), mode 1 uses the centre (60, 45) and gives (61, 47), and
    // mode 7 uses the corner (10, 20) and gives (11, 22).
    grid.SetVertexOffset(2, 0, 1, 2, 0);
    EXPECT_FLOAT_EQ(111.0f, v[2].x);
    EXPECT_FLOAT_EQ(22.0f, v[2].y);
    grid.SetVertexOffset(2, 0, 1, 2, 1);  // from the centre
    EXPECT_FLOAT_EQ(61.0f, v[2].x);
    EXPECT_FLOAT_EQ(47.0f, v[2].y);
    grid.SetVertexOffset(2, 0, 1, 2, 7);  // from the corner
    EXPECT_FLOAT_EQ(11.0f, v[2].x);
    EXPECT_FLOAT_EQ(22.0f, v[2].y);
    grid.SetColor(0x80FF0000u);
    EXPECT_EQ(0x80FF0000u, v[7].color);
}

TEST(GridMeshTest, GridsThatCannotBeIndexedAreRefused) {
    files_test::LogCapture log;
    // A single row or column encloses no cell, and 300 x 300 = 90000 vertices are more than 16-bit
    // indices can number.
    for (auto [columns, rows] : {std::pair{1, 5}, std::pair{5, 1}, std::pair{300, 300}, std::pair{0, 0}}) {
        GridMesh grid(columns, rows, false);
        EXPECT_FALSE(grid.IsValid());
        EXPECT_EQ(0, grid.GetVertexCount());
        // A refused grid can still be used: these calls have to return without touching its empty
        // vertex list.
        grid.SetRect(IRect(0, 0, 10, 10), 0, 1, 0, 1);
        grid.SetVertexOffset(0, 0, 1, 1, 0);
        grid.Draw();
    }
    EXPECT_EQ(1, log.Count("Grid mesh of 300 x 300 vertices refused"));
    EXPECT_EQ(4, log.Count("refused"));
    // The largest square that fits: 65536 vertices, the last of them numbered 65535.
    EXPECT_TRUE(GridMesh(256, 256, false).IsValid());
}

}  // namespace
