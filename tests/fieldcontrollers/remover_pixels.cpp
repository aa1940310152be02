// A chip remover drawn on the headless device half way through its time:
// the chip at scale 0.6 and alpha 191 / 255 over its square.

#include "game_widgets/kit_support.h"

#include "game/field/FieldServices.h"
#include "game/field/GameField.h"
#include "game/field/controllers/ChipRemovers.h"
#include "gui/ControllerManager.h"
#include "render/RenderDeviceImpl.h"

namespace {

uint32_t Red(int, int) { return 0xFFFF0000u; }

class RemoverPixels : public kittest::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        AddPicture("Chips", 256, 256, Red);  // "#Chips" to the field
        Core::resourceManager.UploadGroup("stock");
        Render::device->EnableAlphaBlending(true);
        FieldServices::Get() = FieldServices();
        field_ = std::make_unique<GameField>("GameField");
    }
    void TearDown() override
    {
        field_.reset();
        Core::kernel.Clear();
        KitTest::TearDown();
    }
    std::unique_ptr<GameField> field_;
};

TEST_F(RemoverPixels, HalfWayTheChipIsSixTenthsOfItsSizeAndThreeQuartersOpaque)
{
    Game::ChipRemover remover(100, 100, 0, 0, 0, std::string(), 0, field_.get());
    remover.Update(0.125f);  // speed 4: time 0.5
    ASSERT_FLOAT_EQ(remover.time, 0.5f);
    Render::device->EnableTexturing(false);
    FillRect(0, 0, 800, 600, 0xFFFFFFFFu);
    Render::device->EnableTexturing(true);
    field_->DrawControllers(1);
    // Red at 191 / 255 over white: 255 - 191 = 64 of green and blue.
    ExpectColor(Pixel(122, 122), 255, 64, 64);
    ExpectColor(Pixel(122 + 11, 122 - 11), 255, 64, 64);
    // 0.6 x 44 = 26.4 pixels wide: 13 each side of the centre, no more.
    for (const IPoint& p : {IPoint(122 + 15, 122), IPoint(122 - 15, 122), IPoint(122, 122 + 15), IPoint(122, 122 - 15)})
        ExpectColor(Pixel(p.x, p.y), 255, 255, 255);
}

}  // namespace
