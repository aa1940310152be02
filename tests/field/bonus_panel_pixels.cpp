// A bonus indicator drawn on the headless device: empty, filling, full and
// ready, and hovered.

#include "game_widgets/kit_support.h"

#include "game/field/FieldServices.h"
#include "game/field/GameField.h"
#include "gui/ControllerManager.h"
#include "render/RenderDeviceImpl.h"

namespace {

uint32_t Grey(int, int) { return 0xFF505050u; }
uint32_t Red(int, int) { return 0xFFC80000u; }
uint32_t Green(int, int) { return 0xFF00A000u; }
uint32_t Blue(int, int) { return 0xFF0000C8u; }
uint32_t Shadow(int, int) { return 0x80000000u; }
uint32_t Clear(int, int) { return 0x00000000u; }
// A rim of four pixels round a clear inside.
uint32_t Rim(int x, int y) { return x < 4 || y < 4 || x >= 60 || y >= 60 ? 0xFFFFFF00u : 0x00000000u; }

class BonusPanelPixels : public kittest::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        AddPicture("IBonusEmptyBack", 64, 64, Grey);
        AddPicture("IBonusEmptyFront", 64, 64, Rim);
        AddPicture("IBonusCut", 64, 8, Clear);
        AddPicture("IBonus1Fill", 64, 64, Red);
        AddPicture("IBonus1Filled", 64, 64, Green);
        AddPicture("IBonus1FilledShadow", 64, 64, Shadow);
        AddPicture("IBonus1Small", 16, 16, Blue);
        Core::resourceManager.UploadGroup("stock");
        Render::device->EnableAlphaBlending(true);
        FieldServices::Get() = FieldServices();
        field_ = std::make_unique<GameField>("GameField");
        field_->BuildBonusPanel();
        indicator_ = &field_->bonusIndicators[0];
        indicator_->inUse = true;
    }
    void TearDown() override
    {
        field_.reset();
        Core::kernel.Clear();
        KitTest::TearDown();
    }
    void Draw()
    {
        Render::device->EnableTexturing(false);
        FillRect(0, 0, 800, 600, 0xFFFFFFFFu);
        Render::device->EnableTexturing(true);
        field_->DrawBonusPanel();
    }

    std::unique_ptr<GameField> field_;
    GameField::BonusIndicator* indicator_ = nullptr;
};

// The indicator's box is 64 x 64 round (438, 41): x 406 .. 469, y 9 .. 72.
TEST_F(BonusPanelPixels, EmptyFillingFullAndReady)
{
    ASSERT_EQ(indicator_->position, IPoint(438, 41));
    ASSERT_NE(indicator_->fillPicture, nullptr);

    // Empty: the back, the small picture in the middle, the rim.
    Draw();
    ExpectColor(Pixel(415, 20), 0x50, 0x50, 0x50);
    ExpectColor(Pixel(438, 41), 0, 0, 0xC8);
    ExpectColor(Pixel(407, 41), 0xFF, 0xFF, 0);

    // Half full: the liquid 8 + 48 / 2 = 32 pixels high from the bottom.
    indicator_->fill = 0.5f;
    Draw();
    ExpectColor(Pixel(415, 20), 0xC8, 0, 0);
    ExpectColor(Pixel(415, 39), 0xC8, 0, 0);
    ExpectColor(Pixel(415, 60), 0x50, 0x50, 0x50);
    ExpectColor(Pixel(438, 41), 0, 0, 0xC8);

    // Full and ready: the filled picture over its shadow, which shows beside it.
    indicator_->ready = true;
    indicator_->fill = 1;
    indicator_->pulseTime = -0.3f;
    Draw();
    ExpectColor(Pixel(415, 20), 0, 0xA0, 0);
    ExpectColor(Pixel(438, 41), 0, 0xA0, 0);
    ExpectColor(Pixel(480, 20), 0x7F, 0x7F, 0x7F, 4);
    ExpectColor(Pixel(480, 66), 0xFF, 0xFF, 0xFF);

    // Hovered: the ready picture again, added on top.
    indicator_->hoverGlow = 1;
    Draw();
    ExpectColor(Pixel(438, 41), 0, 0xFF, 0, 8);

    // Not in use: only the empty box.
    indicator_->inUse = false;
    Draw();
    ExpectColor(Pixel(438, 41), 0x50, 0x50, 0x50);
}

}  // namespace
