// The quest tooltip's drawing: its mask under the text, centred or not, the
// fade in over an eighth of a second, a missing text id, and a text store
// cleared under it.

#include <gtest/gtest.h>

#include <fstream>

#include "game/quest/QuestTooltip.h"
#include "quest_fixture.h"
#include "render/FrameCapture.h"
#include "render/PngWriter.h"
#include "support/TestFont.h"

namespace {

using questtest::QuestTest;

class TooltipTest : public QuestTest {
protected:
    void SetUp() override
    {
        QuestTest::SetUp();
        testsupport::LoadTestFont("default", 20, 10, 5);
        // A white 10 x 10 mask.
        std::vector<unsigned char> pixels(10 * 10 * 4, 255);
        ASSERT_TRUE(Render::WritePngBgraBottomUp("mask.png", 10, 10, pixels.data()));
        std::ofstream("mask_list.xml", std::ios::binary)
            << "<Resources><Textures2D group='QuestLayer' basePath='./'>"
            << "<texture2D id='TooltipMask' path='mask.png'/></Textures2D></Resources>";
        Core::resourceManager.LoadResourceFile("mask_list.xml");
        Core::resourceManager.UploadGroup("QuestLayer");
        std::ofstream("tip_texts.xml", std::ios::binary)
            << "<?xml version=\"1.0\"?><Workbook><Worksheet><Table><Row><Cell><Data>Id</Data></Cell><Cell/>"
            << "<Cell/><Cell/><Cell><Data>English</Data></Cell></Row><Row><Cell><Data>Tip</Data></Cell><Cell/>"
            << "<Cell/><Cell/><Cell><Data>ABCD</Data></Cell></Row></Table></Worksheet></Workbook>";
        ASSERT_TRUE(Core::resourceManager.LoadTextTableXml("tip_texts.xml"));
    }

    // The red 15 pixels under the point, at an x offset.
    static int MaskAt(const IPoint& p, int dx)
    {
        return static_cast<int>((Render::ReadFrame(p.x + dx, p.y - 15, 1, 1).At(0, 0) >> 16) & 0xFF);
    }

    static int Drawn(QuestTooltip& tip, const IPoint& p, int dx)
    {
        ClearScreen();
        tip.Draw();
        return MaskAt(p, dx);
    }
};

TEST_F(TooltipTest, TheMaskSpansTheTextPlusMarginsCentredOrNot)
{
    const IPoint p(300, 300);
    QuestTooltip left(false);
    ASSERT_TRUE(left.Show(p.x, p.y, "Tip"));
    left.Update(0.125f);
    // The 40-pixel text stands centred on the point; the mask runs from -10
    // to 60 under an alpha of 0.8.
    const struct {
        int dx;
        bool lit;
    } leftCases[] = {{-22, false}, {25, true}, {58, true}, {62, false}};
    for (const auto& c : leftCases)
        EXPECT_EQ(Drawn(left, p, c.dx) > 150, c.lit) << c.dx;
    EXPECT_NEAR(Drawn(left, p, 25), 204, 3);

    // Centred, it runs from -30 to 40.
    QuestTooltip centred(true);
    centred.Show(p.x, p.y, "Tip");
    centred.Update(0.125f);
    const struct {
        int dx;
        bool lit;
    } centredCases[] = {{-32, false}, {-28, true}, {38, true}, {42, false}};
    for (const auto& c : centredCases)
        EXPECT_EQ(Drawn(centred, p, c.dx) > 150, c.lit) << c.dx;
}

TEST_F(TooltipTest, ItFadesInOverAnEighthOfASecondAndOutAgain)
{
    const IPoint p(300, 300);
    QuestTooltip tip(false);
    tip.Show(p.x, p.y, "Tip");
    EXPECT_EQ(Drawn(tip, p, 25), 0);
    tip.Update(0.0625f);
    EXPECT_NEAR(Drawn(tip, p, 25), 102, 3);
    tip.Update(0.0625f);
    EXPECT_NEAR(Drawn(tip, p, 25), 204, 3);
    tip.Update(0.0625f);  // at 1: no overshoot
    EXPECT_FLOAT_EQ(tip.GetAlpha(), 1.0f);
    tip.Hide();
    tip.Update(0.1f);
    tip.Update(0.1f);  // below 0 by one step, drawn as 0
    EXPECT_LT(tip.GetAlpha(), 0.0f);
    EXPECT_EQ(Drawn(tip, p, 25), 0);
}

TEST_F(TooltipTest, AMissingIdKeepsTheOldTextAndAClearedStoreDrawsNothing)
{
    const IPoint p(300, 300);
    QuestTooltip fresh(false);
    EXPECT_FALSE(fresh.Show(p.x, p.y, "Nope"));
    fresh.Update(0.2f);
    EXPECT_TRUE(fresh.IsShown());
    EXPECT_GT(fresh.GetAlpha(), 0.0f);
    EXPECT_EQ(Drawn(fresh, p, 25), 0);  // never had a text

    QuestTooltip tip(false);
    tip.Show(p.x, p.y, "Tip");
    EXPECT_FALSE(tip.Show(p.x + 10, p.y, "Nope"));
    tip.Update(0.2f);
    EXPECT_GT(Drawn(tip, IPoint(p.x + 10, p.y), 55), 150);  // the old 40-pixel text, at the new place

    Core::resourceManager.ClearTexts();
    EXPECT_EQ(Drawn(tip, IPoint(p.x + 10, p.y), 25), 0);
}

}  // namespace
