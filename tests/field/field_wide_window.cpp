// The sample in a window wider than the play area (a 1600 x 900 display gives
// 1067 x 600), played headless with the mouse: the page's backdrop fills the
// side margins, and in "t01" the frame's top and bottom bars run to the
// window's right edge, the board stands in the middle of the window and the
// bonus indicators show above the chip-set strip.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "field/harness/PlayHarness.h"
#include "game/field/GameField.h"
#include "game/state/GameInfo.h"
#include "gui/ScreenImpl.h"
#include "render/FrameCapture.h"
#include "render/RenderDeviceImpl.h"

namespace {

using fieldharness::PlayHarness;

constexpr int kWide = 1067;

bool Near(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tolerance)
            return false;
    return true;
}

class FieldWideWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.windowWidth = kWide;
        ASSERT_TRUE(game.Start(7)) << game.LogText();
    }
    // The screen's layers as a frame draws them, read back before the present.
    Render::FrameImage Screen()
    {
        Render::RenderDeviceImpl& device = *Render::device;
        device.ResetViewport();
        device.BeginScene();
        device.ResetViewportToTarget();
        device.Begin2D();
        Core::screen.Draw();
        device.End2D();
        Render::FrameImage image = Render::ReadFrame();
        device.EndScene();
        if (const char* dump = std::getenv("VANTOREL_SCREENSHOT"))
            Render::SaveFramePng(image, dump);
        return image;
    }
    // The pixel of a point of the game's 1067 x 600 area (y up), in the window
    // the display may have scaled it into.
    static uint32_t At(const Render::FrameImage& image, int x, int y)
    {
        const FRect content = Render::device->GetContentRect();
        const float sx = (content.xEnd - content.xStart) / kWide;
        const float sy = (content.yEnd - content.yStart) / PlayHarness::kHeight;
        return image.At(int(content.xStart + (x + 0.5f) * sx), int(content.yStart + (y + 0.5f) * sy));
    }
    PlayHarness game;
};

TEST_F(FieldWideWindow, ThePageFillsTheWindowAndTheFieldsFrameAndBoardSpanIt)
{
    // The page's backdrop, in both side margins.
    Render::FrameImage image = Screen();
    for (int x : {5, 60, 1000, 1062})
        EXPECT_EQ(At(image, x, 300) & 0xFFFFFFu, 0x1C2230u) << x;

    // "t01", with the four bonus indicators the player has been shown.
    for (int i = 0; i < 4; ++i)
        game.Info().showHint("ShowBonus" + std::to_string(i));
    game.Click(game.WidgetCentre("SampleScreens", "Match3"));
    ASSERT_TRUE(game.RunUntil([] { return Core::screen.isLayerOnScreen("GameLayer") && GameField::Current(); }, 3));
    GameField* field = game.Field();
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(field->levelName, "t01");
    ASSERT_TRUE(game.RunUntil([field] { return field->energyStarted && !field->paused; }, 5));
    field->BuildBonusPanel();
    game.Frames(2);
    image = Screen();

    // The wood of the top bar, 6 pixels below the window's top, out past the
    // play area's 800 pixels to the right frame, and of the bottom bar, also
    // between the second bonus indicator's chip icon and the third one; the
    // mouse finds them there too.
    const struct {
        int x, y;
    } wood[] = {{130, 594}, {700, 594}, {900, 594}, {1040, 594}, {300, 20}, {849, 30}};
    for (const auto& at : wood) {
        const uint32_t p = At(image, at.x, at.y);
        EXPECT_NEAR(int(p >> 16 & 0xFF), 150, 14) << at.x << ", " << at.y;
        EXPECT_NEAR(int(p >> 8 & 0xFF), 105, 14) << at.x << ", " << at.y;
    }
    for (const IPoint& on : {IPoint(1040, 594), IPoint(849, 30)}) {
        game.MoveMouse(on);
        EXPECT_TRUE(field->IsMouseOverPanel()) << on.x << ", " << on.y;
    }
    game.MoveMouse(IPoint(1040, 300));
    EXPECT_FALSE(field->IsMouseOverPanel());

    // The board's used columns stand in the middle of the window.
    const float left = field->firstUsedColumn * 44.0f - field->scroll.x;
    const float right = field->usedColumnsEnd * 44.0f - field->scroll.x;
    EXPECT_GT(left, 133.0f);
    EXPECT_NEAR((left + right) / 2, kWide / 2.0f, 22.0f) << left << " .. " << right;

    // Each indicator stands on the chip-set strip with only its foot behind
    // it: its empty box shows 20 pixels left of and below its centre.
    ASSERT_EQ(field->bonusIndicators.size(), 4u);
    for (const auto& indicator : field->bonusIndicators) {
        const IPoint at = indicator.position + IPoint(-20, -20);
        EXPECT_TRUE(Near(At(image, at.x, at.y), 0xFF1E1E28u, 6))
            << at.x << ", " << at.y << ": " << std::hex << At(image, at.x, at.y);
    }
}

}  // namespace
