// The screen's transitions and overlay on the headless device: layers whose
// backgrounds are flat pictures.

#include "screen_support.h"

#include "foundation/KeySpline.h"
#include "render/ColorStack.h"
#include "render/PngWriter.h"
#include "render/ResourceManagerImpl.h"
#include "render/device_fixture.h"
#include "support/TestFont.h"

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace screentest;

namespace {

// Draws screen transitions on a real device and compares single pixels with colours worked out by
// hand. Each test starts a transition on flat one-colour layers, moves it with Update, calls Draw
// and reads points on either side of an expected edge, or a blend at the centre. The overlay is
// checked through its list of lines as well as its darkened backdrop. The device must be up before
// a test draws, and the layers' pictures are written to disk before the layers load.
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlack = 0xFF000000u;

void WriteFlatPicture(const std::string& path, uint32_t argb, int width = 800, int height = 600)
{
    // Four bytes a pixel in the order blue, green, red, alpha, so 0xFFFF0000 becomes 0, 0, 255,
    // 255. The bottom-up row order makes no difference to a flat picture.
    std::vector<unsigned char> pixels(std::size_t(width) * height * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = argb & 0xFF;
        pixels[i + 1] = (argb >> 8) & 0xFF;
        pixels[i + 2] = (argb >> 16) & 0xFF;
        pixels[i + 3] = argb >> 24;
    }
    ASSERT_TRUE(Render::WritePngBgraBottomUp(path, width, height, pixels.data()));
}

// A shift of 16 gives red, 8 green and 0 blue. The result is signed, so differences can go below
// zero.
int Channel(uint32_t argb, int shift) { return int((argb >> shift) & 0xFF); }

// A device bound to a hidden window, and the screen fixture on top.
class ScreenPixels : public ScreenTest
{
protected:
    // Both fixtures are test classes, so the device is held as a member instead of a second base.
    // The empty TestBody lets it be created, and the using lines open the inherited members to
    // ScreenPixels.
    struct Device : DeviceTest {
        void TestBody() override {}
        using DeviceTest::SetUp;
        using DeviceTest::TearDown;
        using DeviceTest::FillRect;
        using DeviceTest::Pixel;
    };

    void SetUp() override
    {
        ScreenTest::SetUp();
        device_.SetUp();
        // Pictures made on demand stay in the resource manager for the run, and
        // each test has a device of its own: fresh names for each test.
        const std::string stem = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::string layers;
        // The first pair spells out its type for the whole list, since the bare braces after it
        // give the compiler nothing to deduce from.
        for (const auto& [name, colour] : {std::pair<std::string, uint32_t>{"Red", kRed}, {"Blue", kBlue},
                                           {"Green", kGreen}}) {
            WriteFlatPicture(stem + name + ".png", colour);
            layers += "<Layer name=\"" + name + "\" background=\"" + stem + name + ".png\"><Handler/></Layer>";
        }
        LoadLayers(layers);
    }
    void TearDown() override
    {
        // The device went up last, so it comes down first.
        device_.TearDown();
        ScreenTest::TearDown();
    }
    static uint32_t Pixel(int x, int y) { return Device::Pixel(x, y); }

    Device device_;
};

}  // namespace

TEST_F(ScreenPixels, CrossFadeIsHalfWayAfterAQuarterSecond)
{
    screen_->pushLayer(L("Red"));
    screen_->fadeToLayer(L("Blue"), "", 0x80);
    screen_->Update(0.125f);
    screen_->Draw();
    // The fade takes half a second, so 0.125 is a quarter of it: red keeps 255 * 0.75 = 191 and
    // blue reaches 255 * 0.25 = 64.
    const uint32_t quarter = Pixel(400, 300);
    EXPECT_NEAR(Channel(quarter, 16), 191, 3);
    EXPECT_NEAR(Channel(quarter, 0), 64, 3);
    screen_->Update(0.125f);
    screen_->Draw();
    const uint32_t half = Pixel(400, 300);
    EXPECT_NEAR(Channel(half, 16), 128, 3);
    EXPECT_NEAR(Channel(half, 0), 128, 3);
    // Drawing a fade must leave the colour stack as it found it, or the tint would leak into later
    // drawing.
    EXPECT_EQ(Render::GetColorStackDepth(), 0);
    // The three updates add up to 0.5 seconds, so the fade is over and the blue is exact.
    screen_->Update(0.25f);
    screen_->Draw();
    EXPECT_EQ(Pixel(400, 300), kBlue);
}

TEST_F(ScreenPixels, SlideFromTheLeftIsThreeQuartersOutAtAQuarter)
{
    screen_->appendLayer(L("Green"), "", 0x20 | 6);
    screen_->Update(0.125f);  // r = 0.25: shifted left by 600 of 800
    screen_->Draw();
    // The right edge stands at 800 - 600 = 200, and the two points lie ten pixels to each side.
    EXPECT_EQ(Pixel(190, 300), kGreen);
    EXPECT_EQ(Pixel(210, 300), kBlack);
}

TEST_F(ScreenPixels, EliminatedLayerFadesOut)
{
    screen_->pushLayer(L("Red"));
    screen_->pushLayer(L("Green"));
    screen_->eliminateLayer("", 0x80);
    screen_->Update(0.375f);  // r = 1 - 0.75
    screen_->Draw();
    // Green is down to 255 * 0.25 = 64 and the red layer beneath shows through with 191.
    const uint32_t p = Pixel(400, 300);
    EXPECT_NEAR(Channel(p, 16), 191, 3);
    EXPECT_NEAR(Channel(p, 8), 64, 3);
}

TEST_F(ScreenPixels, OverlayListsLayersTopFirstAndUploadedGroupsSorted)
{
    // SetUp names the pictures after the running test, so this string must change together with
    // the test's name.
    const std::string stem = "OverlayListsLayersTopFirstAndUploadedGroupsSorted";
    // Zeta goes in and is uploaded before Alpha, so a list in upload order would fail. Alpha has
    // two textures, so a list by texture would name it twice.
    Core::resourceManager.AddTexture(stem + "Green.png", "overlayZ", "ZetaGroup", false, false);
    Core::resourceManager.AddTexture(stem + "Blue.png", "overlayA", "AlphaGroup", false, false);
    Core::resourceManager.AddTexture(stem + "Red.png", "overlayA2", "AlphaGroup", false, false);
    Core::resourceManager.UploadGroup("ZetaGroup");
    Core::resourceManager.UploadGroup("AlphaGroup");
    screen_->pushLayer(L("Red"));
    screen_->pushLayer(L("Blue"));

    std::vector<std::string> texts;
    std::vector<IPoint> places;
    for (const auto& line : screen_->DebugInfoLines()) {
        texts.push_back(line.text);
        places.push_back(line.at);
    }
    std::vector<std::string> groups;
    // The first three lines are about the layers and the fourth is the groups' heading, so the
    // group names begin at index 4.
    for (std::size_t i = 4; i < texts.size(); ++i)
        groups.push_back(texts[i]);
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 3), (Lines{"Layers(2):", "Blue", "Red"}));
    EXPECT_EQ(places[0], IPoint(280, 580));
    EXPECT_EQ(places[1], IPoint(280, 560));
    EXPECT_EQ(places[2], IPoint(280, 545));
    ASSERT_GE(texts.size(), 6u);
    EXPECT_EQ(texts[3].rfind("Resource groups(", 0), 0u);
    EXPECT_EQ(places[3], IPoint(400, 580));
    EXPECT_TRUE(std::is_sorted(groups.begin(), groups.end()));
    // In a sorted list equal names are neighbours, so this finds any duplicate. Groups from other
    // tests may be listed too, so the two names are searched for rather than the list compared
    // whole.
    EXPECT_EQ(std::adjacent_find(groups.begin(), groups.end()), groups.end());
    EXPECT_NE(std::find(groups.begin(), groups.end(), "AlphaGroup"), groups.end());
    EXPECT_NE(std::find(groups.begin(), groups.end(), "ZetaGroup"), groups.end());
    EXPECT_EQ(texts[3], "Resource groups(" + std::to_string(groups.size()) + "):");

    // Drawn: the darkened backdrop over the whole 800 x 600.
    testsupport::LoadTestFont("overlay", 12);
    Render::device->EnableTexturing(false);
    Device::FillRect(0, 0, 800, 600, 0xFFFFFFFFu);
    screen_->DrawDebugInfo("overlay");
    // White drops to 255 * 0.75 = 191 under the backdrop. The point is in a corner, away from
    // where the lines are placed.
    EXPECT_NEAR(Channel(Pixel(790, 10), 8), 191, 3);
    Core::resourceManager.ReleaseGroup("ZetaGroup");
    Core::resourceManager.ReleaseGroup("AlphaGroup");
}

TEST_F(ScreenPixels, ScaleWithTurnGrowsFromHalfSize)
{
    screen_->appendLayer(L("Green"), "", 0x40 | 0x04 | 1);
    screen_->Update(0.0f);  // r = 0: half size about the centre
    screen_->Draw();
    // Half of 800 is 400, so the layer spans x from 200 to 600.
    EXPECT_EQ(Pixel(190, 300), kBlack);
    EXPECT_EQ(Pixel(210, 300), kGreen);
    Render::device->EnableTexturing(false);
    // Paints over the first picture, so the next points show the second draw alone.
    Device::FillRect(0, 0, 800, 600, kBlack);
    screen_->Update(0.25f);  // r = 0.5: three quarters, turned half way
    screen_->Draw();
    // The layer is now 600 by 450, from x 100 to 700 and y 75 to 525. A half turn covers the same
    // rectangle, while a quarter turn would leave x 110 black.
    EXPECT_EQ(Pixel(90, 300), kBlack);
    EXPECT_EQ(Pixel(110, 300), kGreen);
    EXPECT_EQ(Pixel(400, 120), kGreen);
}

TEST_F(ScreenPixels, EaseBendsTheSlideButNotTheAlpha)
{
    KeySpline ease;
    ease.AddKey(0.0f, 0.0f);
    // The curve reaches 1 at half time, so the eased slide runs ahead of the plain one.
    ease.AddKey(0.5f, 1.0f);
    ease.AddKey(1.0f, 1.0f);
    ease.CalculateGradient(false);
    const int edge = int(800 * ease.ValueAt(0.25f));  // the layer's right edge after the shift
    // Without the ease the edge would be at 200. The limits keep the eased edge clear of that, and
    // both test points on the screen.
    ASSERT_GT(edge, 220);
    ASSERT_LT(edge, 780);

    screen_->appendLayer(L("Green"), "", 0x80 | 0x20 | 0x200 | 6);
    screen_->Update(0.125f);  // plain r = 0.25
    screen_->Draw();
    // 64 is 255 * 0.25, the plain r, although the layer's position follows the curve.
    EXPECT_NEAR(Channel(Pixel(edge - 10, 300), 8), 64, 3);
    EXPECT_EQ(Pixel(edge + 10, 300), kBlack);
}
