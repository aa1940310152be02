// The morph drawn on the headless device and read back.

#include <gtest/gtest.h>

#include <memory>

#include "decorations/morph_support.h"
#include "game/decorations/Morpher.h"
#include "render/ColorStack.h"
#include "render/RenderTargetHolder.h"
#include "render/device_fixture.h"
#include "support/TempFolder.h"

namespace {

// Each test draws on a fresh black screen and compares single pixels. Rows count from the bottom,
// so a 100 x 50 morph at (100, 100) covers columns 100 .. 199 and rows 100 .. 149, and (150, 125)
// lies near its middle.
class MorpherPixels : public DeviceTest {
protected:
    void SetUp() override
    {
        // The base SetUp goes first, because the two calls after it already go through
        // Render::device.
        DeviceTest::SetUp();
        Render::device->EnableTexturing(true);
        Render::device->SetBlendMode(0);
    }

    // The pictures stay for the whole suite: the device's re-upload reads them again.
    static void SetUpTestSuite()
    {
        dir_ = std::make_unique<testsupport::TempFolder>("vantorel-morphpixels-");
        morphtest::AddPicture(dir_->Path(), "mp_red", 100, 50, 0xFFFF0000u);
        morphtest::AddPicture(dir_->Path(), "mp_blue", 100, 50, 0xFF0000FFu);
        sampledata::Picture quarters(100, 50);
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 100; ++x)  // rows from the top: red, blue over green, white
                quarters.argb[std::size_t(y * 100 + x)] =
                    y < 25 ? (x < 50 ? 0xFFFF0000u : 0xFF0000FFu) : (x < 50 ? 0xFF00FF00u : 0xFFFFFFFFu);
        const std::string path = dir_->Path() + "/mp_quarters.png";
        sampledata::SaveBytes(path, sampledata::EncodePng(quarters));
        Core::resourceManager.AddTexture(path, "mp_quarters", "MorphTests", false, false);
        Core::resourceManager.GetTexture("mp_quarters")->ReadImageInfo(path);
    }
    // Without the reset the folder object would live on in the static pointer until the program
    // exits.
    static void TearDownTestSuite() { dir_.reset(); }

    // The red picture morphing into the blue one, drawn at (100, 100).
    static std::shared_ptr<Morpher> RedToBlue(bool fading, const std::string& source = "mp_red",
                                              const std::string& destination = "mp_blue")
    {
        Morpher::Description d = morphtest::Rectangle(source, destination, 100, 50);
        d.sourceFading = fading;
        d.position = FPoint(100, 100);
        return Shown(d);
    }

    // Started, its pictures uploaded for as long as it lives (each test has
    // a device of its own).
    static std::shared_ptr<Morpher> Shown(const Morpher::Description& d)
    {
        // The unique_ptr takes the morph first, so it is deleted even if ReleaseTextures throws.
        // Tests hold the result in a local, which is gone before TearDown runs, so the textures
        // are released while the test's device is still there.
        std::shared_ptr<Morpher> m(new Morpher(d), [](Morpher* p) {
            const std::unique_ptr<Morpher> owned(p);
            owned->ReleaseTextures();
        });
        m->UploadTextures();
        m->Start();
        return m;
    }

    // Alpha blending rounds, so each channel may be off by 3. The alpha byte is not compared.
    static void ExpectColor(uint32_t pixel, int r, int g, int b, const std::string& label)
    {
        EXPECT_NEAR(int(pixel >> 16 & 0xFF), r, 3) << label << std::hex << " " << pixel;
        EXPECT_NEAR(int(pixel >> 8 & 0xFF), g, 3) << label << std::hex << " " << pixel;
        EXPECT_NEAR(int(pixel & 0xFF), b, 3) << label << std::hex << " " << pixel;
    }

    static std::unique_ptr<testsupport::TempFolder> dir_;
};

std::unique_ptr<testsupport::TempFolder> MorpherPixels::dir_;

TEST_F(MorpherPixels, TheDestinationFadesInOverTheSourceWithOrWithoutSourceFading)
{
    // Without source fading the destination's alpha is t itself: at 0.5 blue at 128 lies over full
    // red, giving 127 and 128. With it the same mix is expected at 0.25 and pure blue from 0.5 on,
    // so the destination comes in twice as fast. In the last row red is 128 over black, then blue
    // at 64 leaves 128 * (1 - 64/255), about 96.
    struct Case {
        bool fading;
        float t;
        float alpha;  // pushed
        int r, b;
    } const cases[] = {
        {false, 0.0f, 1.0f, 255, 0},  {false, 0.5f, 1.0f, 127, 128}, {false, 1.0f, 1.0f, 0, 255},
        {true, 0.0f, 1.0f, 255, 0},   {true, 0.25f, 1.0f, 127, 128}, {true, 0.5f, 1.0f, 0, 255},
        {true, 1.0f, 1.0f, 0, 255},
        // Under half an alpha: red at 128 over black, then blue at 64 over it.
        {false, 0.5f, 0.5f, 96, 64},
    };
    for (const Case& c : cases) {
        const auto m = RedToBlue(c.fading);
        m->SetProgress(c.t);
        // The cases share one screen, so each needs its own clear. It comes before the push, so
        // the pushed alpha is meant for the morph alone.
        FillRect(0, 0, Width, Height, 0xFF000000u);
        Render::PushAlpha(c.alpha);
        m->Draw();
        Render::PopAlpha();
        const std::string label = std::string(c.fading ? "fading " : "") + std::to_string(c.t);
        ExpectColor(Pixel(150, 125), c.r, 0, c.b, label);
        // Five columns left of the morph's first column, and below that two rows above its last
        // row, 149: the picture must not spill over.
        ExpectColor(Pixel(95, 125), 0, 0, 0, label + " outside");
        ExpectColor(Pixel(150, 152), 0, 0, 0, label + " above");
    }
}

TEST_F(MorpherPixels, MissingPicturesLeaveTheirPassOutAndInvisibleDrawsNothing)
{
    // An empty name stands for a missing picture. Without a destination the red source stays at
    // full strength even at t = 1. Without a source, blue at half alpha falls straight on black,
    // giving 128. The invisible case uses t = 0.5, where a drawn morph would show both colours.
    struct Case {
        const char* label;
        std::string source, destination;
        float t;
        bool visible;
        int r, b;
    } const cases[] = {
        {"no destination at the end", "mp_red", "", 1.0f, true, 255, 0},
        {"no source at the start", "", "mp_blue", 0.0f, true, 0, 0},
        {"no source halfway", "", "mp_blue", 0.5f, true, 0, 128},
        {"invisible", "mp_red", "mp_blue", 0.5f, false, 0, 0},
    };
    for (const Case& c : cases) {
        const auto m = RedToBlue(false, c.source, c.destination);
        m->visible = c.visible;
        m->SetProgress(c.t);
        FillRect(0, 0, Width, Height, 0xFF000000u);
        m->Draw();
        ExpectColor(Pixel(150, 125), c.r, 0, c.b, c.label);
    }
}

TEST_F(MorpherPixels, FlipsMirrorThePictureWithinItsRectangle)
{
    // The picture has red and blue in its upper half, green and white below, so unflipped the
    // bottom left is green. A horizontal flip swaps left with right and puts white there, a
    // vertical one puts red there, and both together put blue there.
    struct Case {
        bool h, v;
        uint32_t bottomLeft, bottomRight, topLeft, topRight;
    } const cases[] = {
        {false, false, 0xFF00FF00u, 0xFFFFFFFFu, 0xFFFF0000u, 0xFF0000FFu},
        {true, false, 0xFFFFFFFFu, 0xFF00FF00u, 0xFF0000FFu, 0xFFFF0000u},
        {false, true, 0xFFFF0000u, 0xFF0000FFu, 0xFF00FF00u, 0xFFFFFFFFu},
        {true, true, 0xFF0000FFu, 0xFFFF0000u, 0xFFFFFFFFu, 0xFF00FF00u},
    };
    for (const Case& c : cases) {
        Morpher::Description d = morphtest::Rectangle("mp_quarters", "", 100, 50);
        d.flipHorizontal = c.h;
        d.flipVertical = c.v;
        d.position = FPoint(100, 100);
        const auto m = Shown(d);
        FillRect(0, 0, Width, Height, 0xFF000000u);
        m->Draw();
        // The four points lie 10 columns and about 5 rows inside the corners, well clear of the
        // seams. One picture at full strength involves no mixing, so the colours are compared
        // exactly.
        EXPECT_EQ(Pixel(110, 105), c.bottomLeft) << c.h << c.v;
        EXPECT_EQ(Pixel(190, 105), c.bottomRight) << c.h << c.v;
        EXPECT_EQ(Pixel(110, 145), c.topLeft) << c.h << c.v;
        EXPECT_EQ(Pixel(190, 145), c.topRight) << c.h << c.v;
        // The mirrored picture covers the same columns: 100 .. 199.
        EXPECT_EQ(Pixel(99, 125), 0xFF000000u) << c.h << c.v;
        EXPECT_EQ(Pixel(200, 125), 0xFF000000u) << c.h << c.v;
        // Row 125 is right beside the seam between the halves, so the check asks only for
        // something other than black, which holds for all four quarter colours.
        EXPECT_NE(Pixel(100, 125), 0xFF000000u) << c.h << c.v;
        EXPECT_NE(Pixel(199, 125), 0xFF000000u) << c.h << c.v;
    }
}

TEST_F(MorpherPixels, AMorphDrawnIntoATargetIsReadBackFromIt)
{
    const auto m = RedToBlue(false);
    m->x = 10;
    m->y = 5;
    m->SetProgress(1.0f);
    // The holder is declared before the morph that later borrows it, so it is destroyed after that
    // morph.
    Render::RenderTargetHolder holder(128, 64, true, false);
    m->DrawToTarget(holder);
    EXPECT_TRUE(holder.HasContent());
    Render::device->Begin2D();
    FillRect(0, 0, Width, Height, 0xFF000000u);
    // The whole target lands at (300, 300), so screen point (360, 330) is target point (60, 30).
    // The morph covers columns 10 .. 109 and rows 5 .. 54 of the target, which leaves column 5 and
    // row 2 outside it.
    holder.DrawRegion(IRect(0, 0, 128, 64), IPoint(300, 300));
    EXPECT_EQ(Pixel(360, 330), 0xFF0000FFu);
    EXPECT_EQ(Pixel(305, 330), 0xFF000000u);  // left of the morph: the clear colour
    EXPECT_EQ(Pixel(360, 302), 0xFF000000u);  // below it

    // A target in place of the destination picture.
    const auto shown = RedToBlue(false);
    shown->SetDestinationTarget(&holder);
    shown->x = 0;
    shown->y = 0;
    // At t = 1 the destination is at full strength and the source, not fading, is still drawn
    // below it. The red at column 5 therefore shows that the target kept its empty part
    // transparent instead of filling it with black.
    shown->SetProgress(1.0f);
    FillRect(0, 0, Width, Height, 0xFF000000u);
    shown->Draw();
    EXPECT_EQ(Pixel(60, 30), 0xFF0000FFu);
    EXPECT_EQ(Pixel(5, 30), 0xFFFF0000u);  // the red source under the clear target
}

}  // namespace
