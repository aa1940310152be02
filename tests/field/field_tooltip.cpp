// The field tooltip's placement at the screen's edges and its mirrored frame.

#include "game_widgets/kit_support.h"

#include <tinyxml.h>

#include "game/field/FieldTooltip.h"
#include "render/RenderDeviceImpl.h"

namespace {

uint32_t Red(int, int) { return 0xFFFF0000u; }
uint32_t Green(int, int) { return 0xFF00FF00u; }

class FieldTips : public kittest::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        AddPicture("ftFrame", 30, 30, Red);
        AddPicture("FieldTooltipArrow", 12, 14, Green);
        AddPicture("FieldTooltipArrowAngle", 14, 14, Green);
        Core::resourceManager.UploadGroup("stock");
        LoadTexts({{"TooltipIce", "abc"}});
    }

    static std::unique_ptr<FieldTooltip> Make()
    {
        TiXmlDocument document;
        document.Parse("<FieldTooltip><leftPos x=\"-100\" y=\"0\"/><rightPos x=\"10\" y=\"0\"/>"
                       "<texture textureId=\"ftFrame\"/>"
                       "<spacingTexture left=\"10\" right=\"10\" bottom=\"10\" top=\"10\"/>"
                       "<spacingText left=\"5\" right=\"5\" bottom=\"5\" top=\"5\"/>"
                       "<times appear=\"0.2\" delay=\"0\"/><explicitPos x=\"0\" y=\"0\"/></FieldTooltip>");
        return std::make_unique<FieldTooltip>(document.RootElement());
    }
};

TEST_F(FieldTips, TheBoxKeepsInsideTheScreen)
{
    auto tip = Make();
    // In the middle: right of the square, centred on it, the straight arrow.
    tip->Show(IPoint(300, 300), "TooltipIce", 0.0f, -1.0f);
    const int h = tip->GetBoxHeight();
    ASSERT_GT(h, 0);
    EXPECT_EQ(tip->GetCorner(), IPoint(300 + 10 + 22, 300 - h / 2));
    EXPECT_FLOAT_EQ(tip->GetArrowTilt(), 0.0f);
    EXPECT_FALSE(tip->IsMirrored());
    EXPECT_EQ(tip->GetMirrorAxis(), 300 + (-100 + 10) / 2);

    // Near the top the box sits below the square.
    tip->Show(IPoint(300, 595), "TooltipIce", 0.0f, -1.0f);
    EXPECT_EQ(tip->GetCorner().y, 595 - h - 22);
    EXPECT_FLOAT_EQ(tip->GetArrowTilt(), 45.0f);

    // Near the bottom it sits above.
    tip->Show(IPoint(300, 3), "TooltipIce", 0.0f, -1.0f);
    EXPECT_EQ(tip->GetCorner().y, 3 + 22);
    EXPECT_FLOAT_EQ(tip->GetArrowTilt(), -45.0f);

    // Near the right edge it is mirrored.
    tip->Show(IPoint(790, 300), "TooltipIce", 0.0f, -1.0f);
    EXPECT_TRUE(tip->IsMirrored());
}

TEST_F(FieldTips, AMirroredBoxLiesLeftOfItsSquare)
{
    auto tip = Make();
    tip->Show(IPoint(760, 300), "TooltipIce", 0.0f, -1.0f);
    ASSERT_TRUE(tip->IsMirrored());
    tip->Update(0.01f);
    tip->Update(1.0f);
    ASSERT_TRUE(tip->IsShown());
    Render::device->EnableAlphaBlending(true);
    tip->Draw();
    // Unmirrored the box would start at 792; mirrored about 715 it ends at 638.
    const int axis = tip->GetMirrorAxis();
    const IRect box = tip->GetBox();
    const int mirroredRight = 2 * axis - box.x;
    ExpectColor(Pixel(mirroredRight - 3, 300), 255, 0, 0);
    ExpectColor(Pixel(mirroredRight - box.width + 3, 300), 255, 0, 0);
    // The arrow, mirrored too, points right at the square.
    ExpectColor(Pixel(mirroredRight + 6, 300), 0, 255, 0);
    EXPECT_EQ(Pixel(box.x + 3, 300), kittest::kBlack);
}

}  // namespace
