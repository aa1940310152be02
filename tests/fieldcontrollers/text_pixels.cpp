// The long-chain picture's frames and the "TimeUp" text at its pulsing
// phase, drawn on the headless device.

#include "game_widgets/kit_support.h"

#include "game/field/FieldServices.h"
#include "game/field/GameField.h"
#include "game/field/controllers/FieldTexts.h"
#include "gui/ControllerManager.h"
#include "render/RenderDeviceImpl.h"
#include "support/TestFont.h"

namespace {

// Rows from the bottom: frame n (1 on top) has red 30 x n.
uint32_t Frames(int, int y) { return 0xFF000000u | uint32_t(30 * (8 - y / 64)) << 16 | 0x00000080u; }

class TextPixels : public kittest::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        AddPicture("Superb", 128, 512, Frames);  // "#Superb"
        Core::resourceManager.UploadGroup("stock");
        testsupport::LoadTestFont("SmallTextInPanel", 20);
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
    void Clear(uint32_t colour)
    {
        Render::device->EnableTexturing(false);
        FillRect(0, 0, 800, 600, colour);
        Render::device->EnableTexturing(true);
    }
    std::unique_ptr<GameField> field_;
};

TEST_F(TextPixels, EachKindShowsOneOfItsOwnFrames)
{
    for (int kind : {1, 2}) {
        for (int frame : kind == 1 ? std::vector<int>{5, 8} : std::vector<int>{1, 4}) {
            SCOPED_TRACE(frame);
            ShowLongChainText text(field_.get(), kind, -0.3f, 400, 300);
            EXPECT_GE(text.frame, kind == 1 ? 5 : 1);
            EXPECT_LE(text.frame, kind == 1 ? 8 : 4);
            text.frame = frame;
            Clear(0xFFFFFFFFu);
            text.DrawPass3();  // still waiting: nothing
            ExpectColor(Pixel(400, 300), 255, 255, 255);
            text.time = 0.5f;  // the still middle: full size, no turn, opaque
            text.DrawPass3();
            ExpectColor(Pixel(400, 300), 30 * frame, 0, 128);
            ExpectColor(Pixel(400 - 60, 300 + 28), 30 * frame, 0, 128);
            // 64 pixels high, as wide as the picture.
            ExpectColor(Pixel(400, 300 + 36), 255, 255, 255);
            ExpectColor(Pixel(400 + 68, 300), 255, 255, 255);
        }
    }
}

TEST_F(TextPixels, TheTimeUpTextPulsesWithItsShadowAboveRight)
{
    ShowTimeUp text(field_.get());
    text.text = "AAAA";
    text.time = 0.5f;  // pulsing: scale 1, alpha 1, no glow, shadow 12 pixels off at 1.15
    Clear(0xFF808080u);
    text.DrawPass3();
    // The text alone, left of the shadow.
    ExpectColor(Pixel(383, 45), 255, 255, 255, 6);
    // The shadow alone: black at 100 / 255 over grey.
    ExpectColor(Pixel(432, 20), 78, 78, 78, 6);
    // Far from both: the grey.
    ExpectColor(Pixel(400, 200), 128, 128, 128);
}

}  // namespace
