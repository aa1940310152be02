// The bonus usage overlay drawn on the headless device: every square of the
// draw range takes its heat-map colour, half transparent over what is below.

#include "game_widgets/kit_support.h"

#include "game/field/FieldServices.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"
#include "gui/ControllerManager.h"
#include "render/FrameCapture.h"
#include "render/RenderDeviceImpl.h"

namespace {

class FieldOverlayPixels : public kittest::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        Render::device->EnableAlphaBlending(true);
        FieldServices::Get() = FieldServices();
        field_ = std::make_unique<GameField>("GameField");
        FieldViewRect = IRect(0, 0, 800, 600);
    }
    void TearDown() override
    {
        field_.reset();
        Core::kernel.Clear();
        KitTest::TearDown();
    }
    static uint32_t Pixel(int x, int y) { return Render::ReadFrame(x, y, 1, 1).At(0, 0); }
    std::unique_ptr<GameField> field_;
};

TEST_F(FieldOverlayPixels, TheHeatMapRunsFromGreenForTheSmallestToRedForTheLargest)
{
    for (int c = 0; c < 3; ++c)
        field_->squares.push_back(Square(c, 0));
    field_->RebuildBoard();
    field_->WritableSquare(1, 0)->logValue = 5.0f;
    field_->WritableSquare(2, 0)->logValue = 10.0f;
    Render::device->EnableTexturing(false);
    FillRect(0, 0, 800, 600, 0xFF000000u);
    Render::device->EnableTexturing(true);
    field_->DrawBonusUsage();
    // Corners of the squares, away from the printed values.
    ExpectColor(Pixel(3, 3), 0, 128, 0, 3);
    ExpectColor(Pixel(44 + 3, 40), 64, 64, 0, 3);
    ExpectColor(Pixel(88 + 40, 3), 128, 0, 0, 3);
    ExpectColor(Pixel(3 * 44 + 3, 3), 0, 0, 0, 0);  // no square

    // Every value 0: all squares the smallest's colour.
    for (Square& square : field_->squares)
        square.logValue = 0;
    Render::device->EnableTexturing(false);
    FillRect(0, 0, 800, 600, 0xFF000000u);
    Render::device->EnableTexturing(true);
    field_->DrawBonusUsage();
    ExpectColor(Pixel(88 + 40, 3), 0, 128, 0, 3);
}

}  // namespace
