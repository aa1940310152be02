// The stock widgets drawn on the headless device and read back.

#include "stock_support.h"

#include "gui/Panel.h"
#include "gui/SmoothButton.h"
#include "gui/StaticText.h"

namespace {

using stocktest::Blue;
using stocktest::Green;
using stocktest::Grey;
using stocktest::Red;
// Red left half, blue right half.
uint32_t RedBlue(int x, int) { return x < 20 ? 0xFFFF0000u : 0xFF0000FFu; }
// Red up to 4, green up to 36, blue from there: the bar's caps and fill.
uint32_t Bar(int x, int) { return x < 4 ? 0xFFFF0000u : x < 36 ? 0xFF00FF00u : 0xFF0000FFu; }

// Each picture name stands for one size and one colour pattern, and the tests below work out their
// sample points from these sizes. Changing a picture here therefore moves the expected pixels
// there.
class StockPixels : public stocktest::StockTest {
protected:
    void SetUp() override
    {
        // The base step comes first because it brings up the device and moves into the temporary
        // folder. AddPicture returns early when an id is already registered, so these ids must not
        // be given another size or colour in other tests.
        StockTest::SetUp();
        AddPicture("pxRed", 40, 20, Red);
        AddPicture("pxBlue", 40, 20, Blue);
        AddPicture("pxGreen", 30, 30, Green);
        AddPicture("pxRedBox", 30, 30, Red);
        AddPicture("pxTrack", 200, 10, Blue);
        AddPicture("pxFill", 200, 10, Green);
        AddPicture("pxKnob", 10, 10, Red);
        AddPicture("pxRedBlue", 40, 20, RedBlue);
        AddPicture("pxBar", 40, 10, Bar);
        AddPicture("pxBack", 40, 10, Grey);
    }

    // Takes the channels out of 0xAARRGGBB and ignores alpha; 0xFF800080 gives 128, 0, 128. The
    // tolerance absorbs rounding from blending and applies to each channel on its own.
    static void ExpectColor(uint32_t pixel, int r, int g, int b, int tolerance = 3)
    {
        EXPECT_NEAR(int(pixel >> 16 & 0xFF), r, tolerance) << std::hex << pixel;
        EXPECT_NEAR(int(pixel >> 8 & 0xFF), g, tolerance) << std::hex << pixel;
        EXPECT_NEAR(int(pixel & 0xFF), b, tolerance) << std::hex << pixel;
    }

    // Whether any pixel of the column x within rows y0 .. y1 is lit.
    static bool LitInColumn(int x, int y0, int y1)
    {
        // Both y0 and y1 are included. The mask drops alpha, so opaque black counts as unlit.
        for (int y = y0; y <= y1; ++y)
            if ((Pixel(x, y) & 0xFFFFFFu) != 0)
                return true;
        return false;
    }
};

TEST_F(StockPixels, ButtonFaceHalfWayThroughItsCrossFade)
{
    LoadControls("<Button name=\"b\"><position x=\"100\" y=\"100\"/><state normal=\"pxRed\" pressed=\"pxBlue\"/>"
                 "<noUseSound/></Button>");
    auto& b = Get<GUI::SmoothButton>("b");
    b.DrawTree();
    ExpectColor(Pixel(120, 110), 255, 0, 0);
    b.MouseDown(IPoint(120, 110));
    // 7 a second for 1/14 of a second is a fade of 0.5, so red falls and blue rises to about 255 /
    // 2 = 128. The wider tolerance of 8 leaves room for how the two faces are blended.
    b.Update(1.0f / 14.0f);  // the face fades at 7 a second
    b.DrawTree();
    ExpectColor(Pixel(120, 110), 128, 0, 128, 8);
}

TEST_F(StockPixels, CheckBoxOnAndOff)
{
    LoadControls("<CheckBox name=\"off\"><position x=\"10\" y=\"10\"/><state on=\"pxRedBox\" off=\"pxGreen\"/>"
                 "</CheckBox><CheckBox name=\"on\" startupState=\"1\"><position x=\"100\" y=\"10\"/>"
                 "<state on=\"pxRedBox\" off=\"pxGreen\"/></CheckBox>");
    // The whole layer is drawn because two widgets are compared. The points are the middles of the
    // 30 pixel boxes: 10 + 15 = 25 and 100 + 15 = 115.
    Core::gui.getLayer("L")->Draw(1.0f, 0.0f);
    ExpectColor(Pixel(25, 25), 0, 255, 0);
    ExpectColor(Pixel(115, 25), 255, 0, 0);
}

TEST_F(StockPixels, SliderFillsUpToTheManipulator)
{
    LoadControls("<Slider name=\"s\"><position x=\"100\" y=\"100\"/><state inactive=\"pxTrack\" active=\"pxFill\" "
                 "manipulator=\"pxKnob\"/></Slider>");
    auto& s = Get<GUI::Slider>("s");
    // Half of the 200 pixel track puts the boundary at x = 200. The 10 pixel knob begins there and
    // is not centred on it: centred, it would cover 195 and the second check would read red.
    s.AcceptMessage(Message("SetPos", "50"));
    s.DrawTree();
    ExpectColor(Pixel(150, 105), 0, 255, 0);
    ExpectColor(Pixel(195, 105), 0, 255, 0);
    ExpectColor(Pixel(205, 105), 255, 0, 0);  // the manipulator at 100 + 100
    ExpectColor(Pixel(250, 105), 0, 0, 255);
}

TEST_F(StockPixels, ProgressBarDrawsCapsAndFill)
{
    LoadControls("<ProgressBar name=\"b\"><position x=\"100\" y=\"100\"/><texture back=\"pxBack\" front=\"pxBar\"/>"
                 "<scale from=\"4\" to=\"36\" position=\"50\"/></ProgressBar>");
    // From 4 to 36 is 32 pixels of fill, and position 50 shows 16 of them. On screen the left cap
    // takes 100 to 103, the fill 104 to 119 and the right cap 120 to 123, so the cap moves with
    // the fill and the back shows from 124 on.
    Get<GUI::ProgressBar>("b").DrawTree();
    ExpectColor(Pixel(101, 105), 255, 0, 0);   // the left cap
    ExpectColor(Pixel(110, 105), 0, 255, 0);   // the fill, 16 of 32 wide
    ExpectColor(Pixel(122, 105), 0, 0, 255);   // the right cap right after the fill
    ExpectColor(Pixel(130, 105), 128, 128, 128);  // the back beyond it
}

TEST_F(StockPixels, FlippedPanelIsMirrored)
{
    LoadControls("<Panel name=\"f\"><position x=\"100\" y=\"100\"/><texture name=\"pxRedBlue\" flippedHor=\"1\"/>"
                 "</Panel><Panel name=\"p\"><position x=\"200\" y=\"100\"/><texture name=\"pxRedBlue\"/></Panel>");
    // The picture changes colour at its middle, so mirroring swaps the two halves: x 105 turns
    // blue and 135 red. The second, unflipped panel uses the same texture and shows that the flip
    // stays with the one widget.
    Core::gui.getLayer("L")->Draw(1.0f, 0.0f);
    ExpectColor(Pixel(105, 110), 0, 0, 255);
    ExpectColor(Pixel(135, 110), 255, 0, 0);
    ExpectColor(Pixel(205, 110), 255, 0, 0);
    ExpectColor(Pixel(235, 110), 0, 0, 255);
}

TEST_F(StockPixels, ListItemWiderThanTheWidgetIsScaledDown)
{
    LoadControls("<ListBox name=\"l\" width=\"40\" numOfItems=\"2\"><position x=\"400\" y=\"300\"/>"
                 "<items><item>abcdefgh</item><item>ab</item></items>"
                 "<font normal=\"default\" active=\"default\"/></ListBox>");
    Get<GUI::TextList>("l").DrawTree();
    // 80 pixels of letters into 40, centred on 400.
    EXPECT_TRUE(LitInColumn(385, 270, 330));
    EXPECT_TRUE(LitInColumn(415, 270, 330));
    // The scaled item covers 380 to 420, so 375 and 425 lie just outside it on either side.
    EXPECT_FALSE(LitInColumn(425, 270, 330));
    EXPECT_FALSE(LitInColumn(375, 270, 330));
    // The short item one row down keeps its size: 20 wide.
    EXPECT_TRUE(LitInColumn(408, 220, 278));
    // Unscaled, "ab" covers 390 to 410. Were it halved along with the long item, it would end at
    // 405 and the check at 408 would fail; were it stretched to the full 40, column 413 would be
    // lit.
    EXPECT_FALSE(LitInColumn(413, 220, 278));
}

}  // namespace
