// "GameMaps.xml": which file is read, the level's decorations, and the
// conversions the map editor picks decorations with.

#include "field_support.h"

#include <cmath>

#include "foundation/MessageBoxSink.h"
#include "foundation/PackedTextures.h"
#include "game/field/GameMaps.h"
#include "support/TarBuilder.h"

namespace {

using fieldtest::FolderTest;

class GameMapsFile : public FolderTest {};

// Builds the smallest document with one decoration. The texture id is the mark by which a test
// sees which file was read.
std::string MapsOf(const std::string& level, const std::string& textureId)
{
    return "<Maps><Map level=\"" + level + "\"><Texture id=\"" + textureId +
           "\" x=\"1\" y=\"2\" angle=\"0\" scale=\"1\"/></Map></Maps>";
}

// Returns an empty string both when there is no document and when the level has no decorations, so
// callers expect a real id.
std::string FirstId(const std::unique_ptr<Xml::TiXmlDocument>& document, const std::string& level)
{
    if (!document)
        return "";
    const auto decorations = GameMaps::Read(document->RootElement(), level);
    return decorations.empty() ? "" : decorations[0].textureId;
}

TEST_F(GameMapsFile, TheDiskFileHoldsOverThePackedOne)
{
    MessageBoxRecorder boxes;
    Write("maps.tar", testsupport::MakeTar({{"GameMaps.xml", MapsOf("t01", "#Packed")}}));
    ASSERT_TRUE(PackedTextures::Instance().MountTar("maps.tar", 1));
    Write("GameMaps.xml", MapsOf("t01", "#OnDisk"));
    EXPECT_EQ(FirstId(GameMaps::LoadDocument(), "t01"), "#OnDisk");

    // With the disk file gone the next call finds the packed one, which also shows that
    // LoadDocument looks again each time.
    std::filesystem::remove(dir_ / "GameMaps.xml");
    EXPECT_EQ(FirstId(GameMaps::LoadDocument(), "t01"), "#Packed");

    // Neither: no document, and no box.
    EXPECT_EQ(GameMaps::LoadDocument("Other.xml"), nullptr);
    EXPECT_TRUE(boxes.Shown().empty());

    // A broken disk file gives nothing, with one line.
    Write("GameMaps.xml", "<Maps><Map level=");
    // The archive is still mounted with a good copy, so this shows that a broken disk file does
    // not fall back to the packed one.
    EXPECT_EQ(GameMaps::LoadDocument(), nullptr);
    EXPECT_EQ(LogCount("GameMaps.xml does not parse"), 1);
}

TEST_F(GameMapsFile, TheFirstMapOfTheLevelGivesItsDecorations)
{
    // The entries cover the reading rules one by one: "t0" is only the beginning of "t01" and must
    // not match, two textures each lack a required attribute, and the second map of "t01" must be
    // ignored.
    Write("GameMaps.xml", R"(<Maps>
  <Map level="t0"><Texture id="#Wrong" angle="0" scale="1"/></Map>
  <Map level="t01">
    <Texture id="#Tree" x="-10" y="20" angle="45.5" scale="0.5"/>
    <Texture id="#Rock" angle="x" scale="2" alpha="0.25" flipx="0" flipy="3"/>
    <Texture id="#NoAngle" scale="1"/>
    <Texture angle="0" scale="1"/>
  </Map>
  <Map level="t01"><Texture id="#Second" angle="0" scale="1"/></Map>
</Maps>)");
    const auto document = GameMaps::LoadDocument();
    ASSERT_NE(document, nullptr);
    const auto decorations = GameMaps::Read(document->RootElement(), "t01");
    ASSERT_EQ(decorations.size(), 2u);
    const MapDecoration& tree = decorations[0];
    EXPECT_EQ(tree.textureId, "#Tree");
    EXPECT_EQ(tree.x, -10);
    EXPECT_EQ(tree.y, 20);
    EXPECT_FLOAT_EQ(tree.angle, 45.5f);
    EXPECT_FLOAT_EQ(tree.scale, 0.5f);
    // The tree gives neither alpha nor flips, so these are the defaults.
    EXPECT_FLOAT_EQ(tree.alpha, 1.0f);
    EXPECT_FALSE(tree.flipx);
    const MapDecoration& rock = decorations[1];
    // The attribute is present but not a number. The decoration is kept and its angle reads as 0,
    // whereas a missing angle drops it.
    EXPECT_FLOAT_EQ(rock.angle, 0.0f);
    EXPECT_FLOAT_EQ(rock.alpha, 0.25f);
    EXPECT_FALSE(rock.flipx);
    // Any number other than 0 sets the flip, so "3" counts like "1".
    EXPECT_TRUE(rock.flipy);
    // One line for each entry left out, one without an angle and one without an id.
    EXPECT_EQ(LogCount("it needs \"id\", \"angle\" and \"scale\""), 2);
    EXPECT_TRUE(GameMaps::Read(document->RootElement(), "t02").empty());
}

TEST_F(GameMapsFile, PageAndTexturePointsConvertBothWays)
{
    MapDecoration decoration;
    decoration.x = 300;
    decoration.y = 200;
    decoration.angle = 90.0f;
    decoration.scale = 2.0f;
    const FPoint size(64.0f, 32.0f);
    // The texture's centre lies on (x, y); its right edge turns upwards.
    const FPoint centre = decoration.TextureToPage(FPoint(32.0f, 16.0f), size);
    EXPECT_NEAR(centre.x, 300.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 200.0f, 1e-3f);
    // The edge lies 32 pixels right of the centre. Scale 2 makes that 64, and the 90 degree turn
    // points it up, so y becomes 200 + 64 = 264.
    const FPoint edge = decoration.TextureToPage(FPoint(64.0f, 16.0f), size);
    EXPECT_NEAR(edge.x, 300.0f, 1e-3f);
    EXPECT_NEAR(edge.y, 264.0f, 1e-3f);
    // The second point lies outside the 64 by 32 texture, because the conversions must not clamp.
    // An uneven angle and scale would expose a wrong order of turning and scaling.
    for (const FPoint p : {FPoint(0.0f, 0.0f), FPoint(10.0f, -7.5f), FPoint(63.0f, 31.0f)}) {
        decoration.angle = 33.0f;
        decoration.scale = 0.75f;
        const FPoint back = decoration.PageToTexture(decoration.TextureToPage(p, size), size);
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
}

}  // namespace
