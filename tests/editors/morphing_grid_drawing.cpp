// The morphing grid drawn headless: node squares red while the mesh is
// invalid, green once "auto edges" made it valid, and the mode line.

#include "gui/stock_support.h"

#include "tools/editors/EditorOffers.h"
#include "tools/editors/MorphingGrid.h"

namespace {

class MorphingGridDrawing : public stocktest::StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        testsupport::LoadTestFont("arial", 16, 8, 4);
        for (const auto& offer : EditorWidgetOffers())
            Core::widgetFactory.Register(offer.first, offer.second);
        LoadControls("<MorphingGrid name=\"G\"><clientrect x=\"100\" y=\"100\" width=\"220\" height=\"120\"/>"
                     "</MorphingGrid>");
    }
    void Frame()
    {
        Render::device->SetColorARGB(0xFF000000u);
        FillRect(0, 0, 800, 600, 0xFF000000u);
        Render::device->SetColorARGB(0xFFFFFFFFu);
        Get<MorphingGrid>("G").Draw();
    }
    // Whether some pixel of the rectangle has the colour.
    bool Shows(int x, int y, int w, int h, uint32_t rgb)
    {
        const auto frame = Render::ReadFrame(x, y, w, h);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                if ((frame.At(i, j) & 0xFFFFFFu) == rgb)
                    return true;
        return false;
    }
};

TEST_F(MorphingGridDrawing, NodesTurnFromRedToGreenWhenTheMeshIsValid)
{
    MorphingGrid& grid = Get<MorphingGrid>("G");
    Frame();
    // Texel (0, 0) shows at (110.5, 110.5): its square covers 109..112.
    ExpectColor(Pixel(110, 110), 255, 0, 0);
    ExpectColor(Pixel(310, 210), 255, 0, 0);
    ExpectColor(Pixel(200, 160), 0, 0, 0);  // no node in the middle yet
    // The mode line above the client rectangle's right end.
    EXPECT_TRUE(Shows(240, 223, 80, 40, 0x00FF00u));

    grid.AcceptMessage(Message("add nodes"));
    MorphingGrid::Node middle;
    middle.x = 90;
    middle.y = 50;
    grid.AddNode(middle);
    grid.AcceptMessage(Message("auto edges"));
    ASSERT_TRUE(grid.IsValid());
    Frame();
    ExpectColor(Pixel(110, 110), 0, 255, 0);
    ExpectColor(Pixel(200, 160), 0, 255, 0);
    // A spoke from the corner to the middle node, in white.
    EXPECT_TRUE(Shows(150, 130, 6, 6, 0xFFFFFFu));
}

}  // namespace
