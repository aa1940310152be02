// A shown faerie on the headless device: her body, shadow and wings, her
// wand effect at the wand's end, and the jar's clip and scale.

#include "character_support.h"

#include "render/ResourceManagerImpl.h"
#include "render/device_fixture.h"
#include "sampledata/PictureWriters.h"

namespace {

using faerietest::FaerieTest;

// Draws a shown faerie on a device and checks the picture by counting pixels of known colours. The
// suite writes plain one-colour pictures once and lists them as a texture group, which each test
// uploads to its own window. SetUp then adds wings and a shadow to her description and initialises
// her again from it. A test clears the frame to black, calls Draw and reads the frame back, so
// anything not black came from her. The group must be uploaded after the window opens and released
// before it closes.
class FaeriePixelTest : public FaerieTest {
protected:
    // The pictures are written and listed once; each test's device uploads them.
    static void SetUpTestSuite()
    {
        pictureDir_ = std::make_unique<testsupport::TempFolder>("vantorel-faerie-pictures-");
        // Colour tells the parts apart when pixels are counted: torso, head and wand are pure red,
        // the wings pure blue and the shadow white.
        const struct {
            const char* id;
            int w, h;
            uint32_t argb;
        } pictures[] = {{"T_Torso", 8, 40, 0xFFFF0000u}, {"T_Head", 8, 8, 0xFFFF0000u},
                        {"T_Wand", 4, 20, 0xFFFF0000u},  {"T_Shadow", 60, 12, 0xFFFFFFFFu},
                        {"T_Wing", 30, 30, 0xFF0000FFu}};
        for (const auto& p : pictures) {
            const std::string path = std::string(pictureDir_->Path()) + "/" + p.id + ".png";
            ASSERT_TRUE(sampledata::SaveBytes(path, sampledata::EncodePng(sampledata::Picture(p.w, p.h, p.argb))));
            Core::resourceManager.AddTexture(path, p.id, "FaerieCharacterPixels", false, false);
        }
    }
    static void TearDownTestSuite() { pictureDir_.reset(); }

    void SetUp() override
    {
        window_ = OpenDeviceWindow(800, 600);
        ASSERT_NE(window_, nullptr);
        Core::resourceManager.UploadGroup("FaerieCharacterPixels");
        FaerieTest::SetUp();
        // All four positions are the same, so the wing sits in one place whichever index is in
        // use.
        const std::string wings =
            "<pos index='0' x='0' y='20'/><pos index='1' x='0' y='20'/><pos index='2' x='0' y='20'/>"
            "<pos index='3' x='0' y='20'/><rot_center x='0' y='0'/><angle_spline key='10'/><angle_spline key='30'/>";
        std::string description = faerietest::Description("air", "shadow_tex='T_Shadow'");
        // The wings go in ahead of the first "<Idle". The base description must contain that text,
        // or find gives npos and insert throws std::out_of_range.
        description.insert(description.find("<Idle"),
                           "<UpperWings3D main_tex='T_Wing' blur_tex='T_Wing' static_tex='T_Wing'>" + wings +
                               "</UpperWings3D><LowerWings3D main_tex='T_Wing' blur_tex='T_Wing' static_tex='T_Wing'>" +
                               wings + "</LowerWings3D>");
        Write("air.xml", description);
        faerie_->Init("air.xml");
        ShowNow();
        Render::device->EnableTexturing(true);
        Render::device->SetBlendMode(0);
    }
    void TearDown() override
    {
        FaerieTest::TearDown();
        Core::resourceManager.ReleaseGroup("FaerieCharacterPixels");
        CloseDeviceWindow(window_);
    }

    void Clear() { FillDeviceRect(0, 0, 800, 600, 0xFF000000u); }
    static uint32_t Rgb(uint32_t argb) { return argb & 0xFFFFFFu; }
    // The pixels of the rectangle that satisfy the test.
    template <class Test>
    static int Count(int x0, int y0, int w, int h, Test test)
    {
        // The image counts from its own corner, while the test gets screen coordinates: with x0
        // 340 and y0 240, image pixel (0, 0) is passed on as (340, 240).
        const Render::FrameImage image = Render::ReadFrame(x0, y0, w, h);
        int n = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                n += test(Rgb(image.At(x, y)), x0 + x, y0 + y) ? 1 : 0;
        return n;
    }
    // Scaled pictures blend at their edges.
    static bool Reddish(uint32_t rgb) { return (rgb >> 16 & 0xFF) > 128 && (rgb >> 8 & 0xFF) < 64 && (rgb & 0xFF) < 64; }
    // Grey means three equal channels, with both bounds included.
    static bool Grey(uint32_t rgb, int from, int to)
    {
        const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
        return r == g && g == b && r >= from && r <= to;
    }

    static std::unique_ptr<testsupport::TempFolder> pictureDir_;
    std::unique_ptr<Platform::GLWindow> window_;
};

std::unique_ptr<testsupport::TempFolder> FaeriePixelTest::pictureDir_;

TEST_F(FaeriePixelTest, AShownFaerieDrawsHerBodyHerShadowAtSixTenthsAndHerWings)
{
    faerie_->SetPosition(400, 300);
    Clear();
    faerie_->Draw();
    EXPECT_TRUE(faerie_->drawn);
    EXPECT_GT(Count(340, 240, 120, 120, [](uint32_t c, int, int) { return c == 0xFF0000u; }), 50) << "the body";
    EXPECT_GT(Count(340, 240, 120, 120, [](uint32_t c, int, int) { return c == 0x0000FFu; }), 50) << "the wings";
    // White at 0.6 over black, 45 x 9 about the body point.
    const int shadow = Count(370, 290, 60, 20, [](uint32_t c, int, int) { return Grey(c, 150, 156); });
    // White at 0.6 gives 255 x 0.6 = 153, hence the band from 150 to 156. The 60 x 12 picture at
    // scale 0.75 covers 45 x 9, about 405 pixels, but the body and wings may hide part of it, so
    // the bound is only 100.
    EXPECT_GT(shadow, 100);
    // Nine rows centred on y 300 run from 295.5 to 304.5, so no shadow grey may appear above row
    // 295 or below row 305.
    EXPECT_EQ(Count(0, 0, 800, 600, [](uint32_t c, int, int y) { return Grey(c, 150, 156) && (y < 295 || y > 305); }),
              0)
        << "the shadow lies on the body point";

    // Without the wing effect there is no shadow, and a hidden faerie draws nothing.
    faerie_->SetVisibleWingsEffect(false);
    Clear();
    faerie_->Draw();
    EXPECT_EQ(Count(340, 240, 120, 120, [](uint32_t c, int, int) { return Grey(c, 150, 156); }), 0);
    faerie_->Hide(true, true);
    Clear();
    faerie_->Draw();
    EXPECT_EQ(Count(0, 0, 800, 600, [](uint32_t c, int, int) { return c != 0; }), 0);
}

TEST_F(FaeriePixelTest, TheWandEffectSitsAtTheEndOfTheWand)
{
    faerie_->SetPosition(400, 300);
    Clear();
    faerie_->Draw();
    ASSERT_NE(faerie_->wandEffect, nullptr);
    const FaerieBone* end = faerie_->skeleton.FindBone("EndOfWand");
    ASSERT_NE(end, nullptr);
    const math::Vector3 p = end->LocalToSkeleton(0.0f, 0.0f);
    // The bone's origin is in skeleton units, so it is scaled by 0.75 before the faerie's position
    // is added. The effect is read after Draw.
    EXPECT_NEAR(faerie_->wandEffect->position.x, 400.0f + 0.75f * p.x, 1e-3f);
    EXPECT_NEAR(faerie_->wandEffect->position.y, 300.0f + 0.75f * p.y, 1e-3f);
    // With p.x at 0 the effect would match at x 400 whatever the scale, and the check above would
    // prove little.
    EXPECT_NE(p.x, 0.0f);
}

TEST_F(FaeriePixelTest, InTheJarSheIsClippedToItsWindowAndDrawnSmaller)
{
    // Counts the rows that hold at least one reddish pixel, which measures how tall she is drawn.
    // Adding the bool adds 1 for such a row.
    auto redRows = [](int x0, int w) {
        int rows = 0;
        const Render::FrameImage image = Render::ReadFrame(x0, 0, w, 600);
        for (int y = 0; y < image.height; ++y) {
            bool red = false;
            for (int x = 0; x < image.width; ++x)
                red = red || Reddish(Rgb(image.At(x, y)));
            rows += red;
        }
        return rows;
    };
    faerie_->SetPosition(60, 300);
    // Wing effect and wings are switched off before both drawings, so the two heights compare the
    // same body.
    faerie_->SetVisibleWingsEffect(false);
    faerie_->AcceptMessage(Message("hide wings"));
    Clear();
    faerie_->Draw();
    const int free = redRows(0, 200);
    faerie_->ShowBanka();
    Clear();
    faerie_->Draw();
    // The jar's window covers x 0 to 99 and y 263 to 362. Any pixel outside it that is not black
    // breaks the clip.
    EXPECT_EQ(Count(0, 0, 800, 600, [](uint32_t c, int x, int y) { return c != 0 && (x >= 100 || y < 263 || y >= 363); }),
              0);
    // An empty picture would also pass the clip check, so some of her must be visible inside.
    EXPECT_GT(Count(0, 263, 100, 100, [](uint32_t c, int, int) { return Reddish(c); }), 20);
    const int jar = redRows(0, 100);
    // The free height already includes the 0.75, so the jar adds only the 0.8. A body 50 rows tall
    // outside would be 40 rows inside, give or take 2 for blended edges.
    EXPECT_NEAR(float(jar), 0.8f * float(free), 2.0f) << "0.8 x 0.75 inside the jar";
}

}  // namespace
