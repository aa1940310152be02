// Widget trees and layers on the headless device.

#include "gui_support.h"
#include "widget_support.h"

#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/FrameCapture.h"

namespace {

// Fills its rectangle in the tint of the colour stack.
class Block : public GUI::Widget {
public:
    Block(const std::string& name, TiXmlElement* xml) : Widget(name, xml) {}
    Block(const std::string& name, const IRect& rect, const Color& tint) : Widget(name, rect) { setColor(tint); }
    void Draw() override
    {
        Render::device->EnableTexturing(false);
        Render::DrawRect(GetRect());
        Render::device->EnableTexturing(true);
    }
};

class LayerPixels : public guitest::FontTest {
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        Core::widgetFactory.Register<Block>("Block");
    }
    void TearDown() override
    {
        Core::gui.Clear();
        FontTest::TearDown();
    }

    std::string LayerFile() const { return dir_ / "layers.xml"; }
    void WriteLayerFile(const std::string& text) const { std::ofstream(LayerFile(), std::ios::binary) << text; }

    static void ExpectColor(uint32_t pixel, uint32_t expected)
    {
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(int(pixel >> shift & 0xFF), int(expected >> shift & 0xFF), 2)
                << std::hex << pixel << " != " << expected;
    }

    testsupport::TempFolder dir_{"vantorel-layer-pixels-"};
};

TEST_F(LayerPixels, DrawTreeTintsAndTranslatesTheSubtree)
{
    Block parent("p", IRect(100, 100, 100, 100), Color(255, 128, 0));
    Block child("c", IRect(20, 20, 30, 30), Color(0, 255, 255));
    Block grandchild("g", IRect(5, 5, 10, 10), Color(255, 255, 255));
    Block hidden("h", IRect(60, 60, 20, 20), Color(0, 0, 255));
    parent.AddChild(&child);
    child.AddChild(&grandchild);
    parent.AddChild(&hidden);
    hidden.setVisible(false);

    parent.DrawTree();
    EXPECT_EQ(Render::GetColorStackDepth(), 0);
    ExpectColor(Pixel(50, 50), 0xFF000000u);
    ExpectColor(Pixel(110, 110), 0xFFFF8000u);  // the parent's own tint
    ExpectColor(Pixel(145, 145), 0xFF008000u);  // the child's tint times the parent's, at 100 + 20
    ExpectColor(Pixel(130, 130), 0xFF008000u);  // the grandchild at 100 + 20 + 5, tinted white
    ExpectColor(Pixel(170, 170), 0xFFFF8000u);  // the hidden child drew nothing
}

TEST_F(LayerPixels, RotatedLayerDrawsItsBackgroundAboutTheCentre)
{
    const auto background = texturetest::MakeQuadrantTexture(32);
    background->Upload();
    Layer layer;
    layer.SetBackground(background.get());
    layer.position = math::Vector3(368, 268, 0);  // the picture's middle on the centre (400, 300)
    layer.angle = 60.0f;
    layer.Draw(1.0f, 30.0f);

    // A quarter turn against the clock: each quadrant moves one place on.
    const texturetest::Quadrants got = texturetest::ReadQuadrants(Render::ReadFrame(0, 0, Width, Height), 368, 268, 64, 64);
    EXPECT_EQ(got, (texturetest::Quadrants{texturetest::kBlue, texturetest::kRed, texturetest::kWhite,
                                           texturetest::kGreen}));

    // Undoing the same turn finds the quadrant that was drawn there.
    layer.angle = 90.0f;
    const IPoint layerPoint = layer.ToLayerPoint(IPoint(368 + 48, 268 + 16));  // drawn red
    EXPECT_EQ(texturetest::QuadrantTexel(layerPoint.x, layerPoint.y, 32), texturetest::kRed);
}

TEST_F(LayerPixels, ReplacedLayerStillDrawsAfterReload)
{
    WriteLayerFile("<root><Layer name='Main'><Controls><Block name='b'>"
                   "<position x='10' y='10' width='20' height='20'/></Block></Controls></Layer></root>");
    Core::gui.LoadLayers(LayerFile());
    Layer* replaced = Core::gui.GetLayer("Main", false);
    ASSERT_NE(replaced, nullptr);
    WriteLayerFile("<root><Layer name='Main'/></root>");
    Core::gui.ReloadLayers(LayerFile());
    ASSERT_NE(Core::gui.GetLayer("Main", false), replaced);

    replaced->Draw();
    ExpectColor(Pixel(20, 20), 0xFFFFFFFFu);
}

}  // namespace
