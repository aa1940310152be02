// The barriers drawn on the headless device: a gate half cut away as its key
// turns, the breaking gate's fade, and the key animation that lets a drawn
// gate react early.

#include "game_widgets/kit_support.h"

#include <cmath>

#include <rapidxml/rapidxml.hpp>

#include "game/field/FieldServices.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"
#include "game/field/features/Barriers.h"
#include "gui/ControllerManager.h"
#include "render/FrameCapture.h"
#include "render/RenderDeviceImpl.h"

namespace {

constexpr int kPanel = 128;
// Half 0 is the panel's upper left triangle, half 1 its lower right (y up).
uint32_t Panel(int, int) { return 0xFF006428u; }
uint32_t Half0(int x, int y) { return y > x ? 0xFFFF0000u : 0; }
uint32_t Half1(int x, int y) { return y < x ? 0xFF00FF00u : 0; }
uint32_t Dim(int, int) { return 0xFF202020u; }
uint32_t Clear(int, int) { return 0; }

class BarriersPixels : public kittest::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        AddPicture("FieldGate_Panel", kPanel, kPanel, Panel);
        AddPicture("FieldGate_0", kPanel, kPanel, Half0);
        AddPicture("FieldGate_1", kPanel, kPanel, Half1);
        AddPicture("FieldGateKey", 8, 8, Clear);
        for (const char* face : {"FieldSensor_0", "FieldSensor_1", "FieldSensor_2"})
            AddPicture(face, 32, 32, Dim);
        Core::resourceManager.UploadGroup("stock");
        Render::device->EnableAlphaBlending(true);
        FieldServices::Get() = FieldServices();
        field_ = std::make_unique<GameField>("GameField");
        FieldViewRect = IRect(0, 0, 800, 600);
        for (int c = 0; c < 12; ++c)
            for (int r = 0; r < 10; ++r)
                field_->squares.emplace_back(c, r);
        field_->RebuildBoard();
        barriers_ = std::make_unique<Barriers>(field_.get());
        std::string text = "<Level><Barriers><Barrier><Stone x=\"2\" y=\"2\"/><Sensor x=\"9\" y=\"8\"/>"
                           "<Sensor x=\"10\" y=\"8\"/></Barrier></Barriers></Level>";
        rapidxml::xml_document<char> document;
        document.parse<0>(text.data());
        barriers_->ReadLevel(*document.first_node("Level"));
        barriers_->Update(0.0f);
        ASSERT_TRUE(Stone().visible);
    }
    void TearDown() override
    {
        barriers_.reset();
        field_.reset();
        Core::kernel.Clear();
        KitTest::TearDown();
    }
    void Blank()
    {
        Render::device->EnableTexturing(false);
        FillRect(0, 0, 800, 600, kittest::kBlack);
        Render::device->EnableTexturing(true);
    }
    BarrierStone& Stone() { return *barriers_->GetBarrier(0)->stone; }
    BarrierSensor& Sensor(int k) { return *barriers_->GetBarrier(0)->sensors[k]; }
    // A point of the panel at the angle (degrees from +x toward +y) and
    // distance from its centre, which lies at (148, 148).
    static uint32_t PanelPixel(float degrees, float radius)
    {
        const float a = degrees * 3.14159265f / 180.0f;
        const int x = static_cast<int>(std::lround(148.0f + radius * std::cos(a)));
        const int y = static_cast<int>(std::lround(148.0f + radius * std::sin(a)));
        return Render::ReadFrame(x, y, 1, 1).At(0, 0);
    }
    static int Red(uint32_t p) { return int(p >> 16 & 0xFF); }
    static int Green(uint32_t p) { return int(p >> 8 & 0xFF); }

    std::unique_ptr<GameField> field_;
    std::unique_ptr<Barriers> barriers_;
};

TEST_F(BarriersPixels, AGateHalfIsCutAsASectorWhileItsKeyTurns)
{
    Sensor(0).state = BarrierSensor::kKeyTurning;
    Sensor(0).fade = 0.1f;
    Blank();
    barriers_->Draw();
    EXPECT_GT(Red(PanelPixel(70.0f, 40.0f)), 200) << "the whole half before its opening starts";
    EXPECT_GT(Red(PanelPixel(150.0f, 40.0f)), 200);
    EXPECT_GT(Green(PanelPixel(-45.0f, 40.0f)), 200) << "the other half, plain";

    // At fade 0.3 the opening is (1 - cos 45°) x 180 = 52.7°: half 0 keeps 97.7° .. 225°.
    Sensor(0).fade = 0.3f;
    Blank();
    barriers_->Draw();
    EXPECT_LT(Red(PanelPixel(70.0f, 40.0f)), 30);
    EXPECT_EQ(Green(PanelPixel(70.0f, 40.0f)), 100) << "the panel under the opened part";
    EXPECT_GT(Red(PanelPixel(105.0f, 40.0f)), 200);
    EXPECT_GT(Red(PanelPixel(200.0f, 40.0f)), 200);
    EXPECT_GT(Green(PanelPixel(-45.0f, 40.0f)), 200);

    // Past 0.45 the half is gone.
    Sensor(0).fade = 0.5f;
    Blank();
    barriers_->Draw();
    EXPECT_LT(Red(PanelPixel(150.0f, 40.0f)), 30);
}

TEST_F(BarriersPixels, ABreakingGateFadesWithoutItsHalves)
{
    Stone().state = BarrierStone::kBreaking;
    Stone().progress = 0.5f;
    Blank();
    barriers_->Draw();
    // cos 45° = 0.707 of the panel, drawn normally and once more additively.
    const uint32_t p = PanelPixel(150.0f, 40.0f);
    EXPECT_LT(Red(p), 10) << "no gate half";
    EXPECT_NEAR(Green(p), 141, 4);
    EXPECT_NEAR(int(p & 0xFF), 57, 4);
    Stone().progress = 1.0f;
    Blank();
    barriers_->Draw();
    EXPECT_LT(Green(PanelPixel(150.0f, 40.0f)), 10);
}

TEST_F(BarriersPixels, ADrawnKeyMarksItsSensorDonePastTheMiddleOfItsTurn)
{
    Sensor(1).state = BarrierSensor::kKeyTurning;
    Sensor(1).fade = 0.5f;
    barriers_->Draw();
    EXPECT_FALSE(Sensor(1).done);
    Sensor(1).fade = 0.6f;
    barriers_->Draw();
    EXPECT_TRUE(Sensor(1).done);
    // A gate out of sight draws no key: its sensor waits for the end of the fade.
    Sensor(1).done = false;
    Stone().visible = false;
    barriers_->Draw();
    EXPECT_FALSE(Sensor(1).done);
}

}  // namespace
