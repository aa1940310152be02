// The layered picture: bounds from its description, drawing whole and cut.

#include "animation_support.h"
#include "device_fixture.h"
#include "foundation/XmlDocument.h"
#include "render/LayeredPicture.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

using namespace animtest;

namespace {

// Colours are written as 0xAARRGGBB, so both are opaque, and a pixel read back can be compared
// with them directly.
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;

// A 100 x 100 red background and a 50 x 50 green layer, as picture files the
// resource manager makes textures of by name.
class Layered : public ::testing::Test {
protected:
    // The descriptions name these two files by path, so they have to exist before a picture is
    // built. A failed assertion here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(sampledata::SaveBytes(background, sampledata::EncodePng(Solid(100, 100, kRed))));
        ASSERT_TRUE(sampledata::SaveBytes(layer, sampledata::EncodePng(Solid(50, 50, kGreen))));
    }
    // The parsed document lives only until the return, so the tests also need a picture that works
    // after its XML is gone.
    LayeredPicture FromText(const std::string& text)
    {
        Xml::TiXmlDocument document;
        document.Parse(text.c_str());
        return LayeredPicture(document.RootElement());
    }
    std::string Background() const { return "<background texture2D=\"" + background + "\"/>"; }
    std::string Layer(const std::string& position) const
    {
        return "<mapLayer texture2D=\"" + layer + "\" " + position + "/>";
    }

    // Members are initialised in declaration order, so folder has to stay above the two paths
    // built from it.
    LoggedFolder folder;
    std::string background = folder / "back.png";
    std::string layer = folder / "layer.png";
};

TEST_F(Layered, BoundsCoverEveryPiece)
{
    EXPECT_EQ(LayeredPicture().GetBounds(), IRect(0, 0, 295, 406));
    EXPECT_EQ(FromText("<card>" + Background() + "</card>").GetBounds(), IRect(0, 0, 100, 100));

    LayeredPicture two = FromText("<card>" + Background() + Layer("x=\"-10\" y=\"20\"") + "</card>");
    // An IRect is x, y, width and height. The background spans 0 to 100 both ways and the layer
    // -10 to 40 across, 20 to 70 down, so the union starts at x -10 and is 110 wide.
    EXPECT_EQ(two.GetBounds(), IRect(-10, 0, 110, 100));
    ASSERT_EQ(two.GetPieces().size(), 2u);
    EXPECT_EQ(two.GetPieces()[1]->position, IPoint(-10, 20));
    EXPECT_EQ(two.GetPieces()[0]->texture, Core::resourceManager.GetTexture(background));

    // A missing coordinate is 0; adding a piece leaves the bounds alone.
    LayeredPicture far = FromText("<card>" + Background() + Layer("x=\"80\"") + "</card>");
    EXPECT_EQ(far.GetBounds(), IRect(0, 0, 130, 100));
    far.AddPiece(Core::resourceManager.GetTexture(layer), 500, 500);
    EXPECT_EQ(far.GetBounds(), IRect(0, 0, 130, 100));
    EXPECT_EQ(folder.LogCount("ERROR"), 0);
}

TEST_F(Layered, WithoutABackgroundTheLayersMakeTheBounds)
{
    LayeredPicture layers = FromText("<card>" + Layer("x=\"10\" y=\"20\"") + Layer("x=\"30\" y=\"-5\"") + "</card>");
    // The layers span 10 to 60 and 30 to 80 across, 20 to 70 and -5 to 45 down: together 70 wide
    // and 75 high from (10, -5). The origin is not pulled in.
    EXPECT_EQ(layers.GetBounds(), IRect(10, -5, 70, 75));
    EXPECT_EQ(layers.GetPieces().size(), 2u);
    EXPECT_EQ(folder.LogCount("without \"background\""), 1);
}

TEST_F(Layered, TheFileFormReadsTheFirstElement)
{
    SaveText(folder / "card.xml", "<card>" + Background() + Layer("x=\"-10\" y=\"20\"") + "</card>");
    EXPECT_EQ(LayeredPicture(folder / "card.xml").GetBounds(), IRect(-10, 0, 110, 100));
}

TEST_F(DeviceTest, LayeredPicturesDrawWholeAndCut)
{
    LoggedFolder folder;
    const std::string background = folder / "back.png", layer = folder / "layer.png";
    ASSERT_TRUE(sampledata::SaveBytes(background, sampledata::EncodePng(Solid(100, 100, kRed))));
    ASSERT_TRUE(sampledata::SaveBytes(layer, sampledata::EncodePng(Solid(50, 50, kGreen))));
    Xml::TiXmlDocument document;
    document.Parse(("<card><background texture2D=\"" + background + "\"/><mapLayer texture2D=\"" + layer +
                    "\" x=\"-10\" y=\"20\"/></card>")
                       .c_str());
    LayeredPicture picture(document.RootElement());

    picture.Draw(FPoint(100, 100));
    // Drawn at (100, 100), the layer starts at (90, 120) and ends before x 140, so (150, 150)
    // shows the background and (95, 105), above the layer, stays black.
    EXPECT_EQ(Pixel(95, 125), kGreen);   // the layer, left of the background
    EXPECT_EQ(Pixel(150, 150), kRed);
    EXPECT_EQ(Pixel(95, 105), 0xFF000000u);

    // Both textures have a part inside (10, 10, 20, 20): the layer is drawn last.
    picture.DrawClipped(300, 300, IRect(10, 10, 20, 20));
    // With its offset of (-10, 20) the layer would start below this point. Green here means the
    // rectangle is taken in each texture's own pixels, not the picture's.
    EXPECT_EQ(Pixel(305, 305), kGreen);
    EXPECT_EQ(Pixel(321, 305), 0xFF000000u);
    // (60, 60, 30, 30) misses the 50 x 50 layer: only the background is drawn.
    picture.DrawClipped(500, 300, IRect(60, 60, 30, 30));
    // The cut is 30 pixels wide, so it ends before x 530: 528 is still red and 531 is untouched.
    EXPECT_EQ(Pixel(505, 305), kRed);
    EXPECT_EQ(Pixel(528, 328), kRed);
    EXPECT_EQ(Pixel(531, 305), 0xFF000000u);
}

}  // namespace
