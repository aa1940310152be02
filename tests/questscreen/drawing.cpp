// The quest screen drawn headless on the sample's Air scene: its passes, the
// frame and the panel at its slide positions, a held split item with its
// glow, the slots' hover and solved badge, the picture of the screen and the
// transition half-way; and the wide-screen strips' geometry.

#include "questscreen_fixture.h"

#include "render/RenderTargetHolder.h"

namespace {

using questscreentest::QuestScreenTest;

constexpr uint32_t kPanel = 0x604830u;

bool IsColor(uint32_t p, uint32_t rgb, int tolerance = 3)
{
    for (int shift : {16, 8, 0})
        if (std::abs(int(p >> shift & 0xFF) - int(rgb >> shift & 0xFF)) > tolerance)
            return false;
    return true;
}

bool IsBlack(uint32_t p) { return IsColor(p, 0x000000u, 2); }

class DrawingTest : public QuestScreenTest {
protected:
    QuestWidget& StartAir()
    {
        QuestWidget& screen = OpenScreen();
        screen.AcceptMessage(Message("Init", 0));
        return screen;
    }

    // The leftmost column of the row brighter than the level in red.
    static int LeftmostBright(int y, int level)
    {
        for (int x = 200; x < 400; ++x)
            if (int(Pixel(x, y) >> 16 & 0xFF) > level)
                return x;
        return -1;
    }
};

TEST(QuestSideStrips, NoneOnAFourByThreeWindowAndTheBackgroundsSidesOnAWideOne)
{
    const IRect logical(0, 0, 1116, 600);
    const IRect allocated(0, 0, 2048, 1024);
    const auto narrow = QuestSideStrips(0, 800, 600, logical, allocated);
    EXPECT_EQ(narrow[0].rect.xEnd - narrow[0].rect.xStart, 0.0f);
    EXPECT_EQ(narrow[1].rect.xEnd - narrow[1].rect.xStart, 0.0f);

    const auto wide = QuestSideStrips(158, 1116, 600, logical, allocated);
    EXPECT_EQ(wide[0].rect, FRect(-158.0f, 0.0f, 0.0f, 600.0f));
    EXPECT_EQ(wide[1].rect, FRect(800.0f, 958.0f, 0.0f, 600.0f));
    EXPECT_FLOAT_EQ(wide[0].uv.xStart, 0.0f);
    EXPECT_FLOAT_EQ(wide[0].uv.xEnd, 158.0f / 2048.0f);
    EXPECT_FLOAT_EQ(wide[1].uv.xStart, 958.0f / 2048.0f);
    EXPECT_FLOAT_EQ(wide[1].uv.xEnd, 1116.0f / 2048.0f);
    EXPECT_FLOAT_EQ(wide[1].uv.yEnd, 600.0f / 1024.0f);
}

TEST(QuestSlotCount, ASlotMissingNothingShowsOne)
{
    EXPECT_EQ(QuestSlotCountText(0), "1");
    EXPECT_EQ(QuestSlotCountText(3), "3");
}

TEST_F(DrawingTest, TheSceneTheFrameAndThePanelAtItsSlidePositions)
{
    QuestWidget& screen = StartAir();
    const auto draw = [&] {
        ClearScreen();
        screen.Draw();
    };
    // Hidden: the scene shows where the panel will be.
    draw();
    EXPECT_FALSE(IsColor(Pixel(280, 60), kPanel)) << std::hex << Pixel(280, 60);
    EXPECT_TRUE(IsColor(Pixel(400, 597), 0x806040u)) << std::hex << Pixel(400, 597);  // the frame's top
    EXPECT_TRUE(IsColor(Pixel(400, 4), 0x806040u)) << std::hex << Pixel(400, 4);      // and bottom
    const uint32_t piece = Pixel(120, 420);  // a feather piece over the sky
    EXPECT_GT(int(piece & 0xFF), 0xF0);
    EXPECT_GT(int(piece >> 16 & 0xFF), 0xC0) << std::hex << piece;

    screen.Update(0.25f);  // half way in
    draw();
    EXPECT_TRUE(IsColor(Pixel(280, 40), kPanel)) << std::hex << Pixel(280, 40);
    EXPECT_FALSE(IsColor(Pixel(280, 60), kPanel)) << std::hex << Pixel(280, 60);
    screen.Update(0.25f);
    draw();
    EXPECT_TRUE(IsColor(Pixel(280, 100), kPanel)) << std::hex << Pixel(280, 100);
    // The slots' frames on the panel.
    EXPECT_TRUE(IsColor(Pixel(444 - 36, 47), 0xE0C080u)) << std::hex << Pixel(444 - 36, 47);
}

TEST_F(DrawingTest, AHeldSplitItemFollowsTheMouseWithItsGlow)
{
    QuestWidget& screen = StartAir();
    Complete(screen, "feather");
    screen.Update(1.0f);  // the pieces fade in
    ASSERT_TRUE(screen.MouseDown(IPoint(444, 47)));
    SetMousePos(IPoint(400, 300));
    screen.slotPhase[0] = 0.0f;
    ClearScreen();
    screen.Draw();
    const uint32_t plain = Pixel(400, 300);
    EXPECT_TRUE(IsColor(plain, 0xB0C8FFu, 4)) << std::hex << plain;  // the middle piece
    screen.slotPhase[0] = 1.5707964f;
    ClearScreen();
    screen.Draw();
    const uint32_t glowing = Pixel(400, 300);
    EXPECT_TRUE(IsColor(glowing, 0xFFFFFFu, 4)) << std::hex << glowing;
}

TEST_F(DrawingTest, AHoveredSlotItemMovesTwoPixelsLeftAndDown)
{
    QuestWidget& screen = StartAir();
    Complete(screen, "feather");
    screen.Update(1.0f);  // the pieces fade in
    screen.slotPhase[0] = 0.0f;  // no glow
    screen.slotHover[0] = 0.0f;
    ClearScreen();
    screen.DrawSlotItems();
    const int rest = LeftmostBright(40, 150);
    screen.slotHover[0] = 1.0f;
    ClearScreen();
    screen.DrawSlotItems();
    EXPECT_EQ(LeftmostBright(42, 150), rest - 2);
    EXPECT_NE(rest, -1);
}

TEST_F(DrawingTest, AUsedSplitItemsBadgeReachesFiftyNineHundredthsAtSixtySixPixels)
{
    QuestWidget& screen = StartAir();
    QuestSplitItem* feather = Complete(screen, "feather");
    feather->Hide();
    screen.slotSolved[0] = 1.0f;
    ClearScreen();
    screen.DrawSlotItems();
    EXPECT_TRUE(IsColor(Pixel(444, 47), 0x967A26u, 3)) << std::hex << Pixel(444, 47);  // 0.59 of FFD040
    // 88 x 40, drawn 66 x 30.
    EXPECT_FALSE(IsBlack(Pixel(444, 47 + 13)));
    EXPECT_TRUE(IsBlack(Pixel(444, 47 + 17))) << std::hex << Pixel(444, 47 + 17);
}

TEST_F(DrawingTest, ThePictureOfTheScreenIsTheSceneUnzoomed)
{
    QuestWidget& screen = StartAir();
    ClearScreen();
    screen.Draw();
    const uint32_t direct[3] = {Pixel(400, 300), Pixel(120, 420), Pixel(700, 200)};
    screen.AcceptMessage(Message("StartLevel"));
    screen.Update(0.3f);
    ASSERT_LT(screen.SceneZoom(), 1.0f);
    screen.RenderToTexture(true);
    ClearScreen();
    screen.renderTarget->DrawAt(0, 0, 800, 600);
    EXPECT_TRUE(IsColor(Pixel(400, 300), direct[0] & 0xFFFFFF, 3)) << std::hex << Pixel(400, 300);
    EXPECT_TRUE(IsColor(Pixel(120, 420), direct[1] & 0xFFFFFF, 3)) << std::hex << Pixel(120, 420);
    EXPECT_TRUE(IsColor(Pixel(700, 200), direct[2] & 0xFFFFFF, 3)) << std::hex << Pixel(700, 200);
}

TEST_F(DrawingTest, HalfWayInTheQuestPictureFillsThePageRectangle)
{
    QuestWidget& screen = StartAir();
    // The book takes the picture before it starts the way in; the scene is
    // then emptied so that only the picture shows.
    screen.RenderToTexture(true);
    screen.AcceptMessage(Message("Clear"));
    screen.AcceptMessage(Message("StartLevel"));
    for (int i = 0; i < 6; ++i)
        screen.Update(0.1f);
    ASSERT_TRUE(screen.bookFrames->IsRunning());
    ASSERT_NEAR(screen.bookFrames->GetProgress(), 0.5f, 1e-4);
    ClearScreen();
    screen.Draw();
    const float h = screen.bookFrames->GetScale() * 210.0f;
    const float w = screen.bookFrames->GetScale() * 325.0f;
    ASSERT_GT(h, 50.0f);
    ASSERT_LT(332.0f + h, 580.0f);
    // The picture zoomed out inside the rectangle, nothing around it (the
    // element's frame lies further out).
    EXPECT_TRUE(IsColor(Pixel(400, 332), 0xD1D6F0u, 6)) << std::hex << Pixel(400, 332);
    EXPECT_FALSE(IsBlack(Pixel(400, int(332.0f - h) + 4)));
    for (const IPoint& outside : {IPoint(400, int(332.0f + h) + 8), IPoint(400, int(332.0f - h) - 8),
                                  IPoint(int(400.0f - w) - 8, 332), IPoint(int(400.0f + w) + 8, 332)})
        EXPECT_TRUE(IsBlack(Pixel(outside.x, outside.y))) << outside.x << "," << outside.y << " " << std::hex << Pixel(outside.x, outside.y);
}

}  // namespace
