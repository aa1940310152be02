// The sample installation's animations and layered picture, drawn headless
// from its resource list.

#include <filesystem>

#include "animation_support.h"
#include "device_fixture.h"
#include "render/Animation.h"
#include "render/LayeredPicture.h"
#include "render/ResourceManagerImpl.h"
#include "render/StreamingAnimation.h"
#include "render/Texture.h"

namespace {

// Pixels of the rectangle that are not black.
int Lit(int x, int y, int w, int h)
{
    const Render::FrameImage image = Render::ReadFrame(x, y, w, h);
    int lit = 0;
    // The mask drops alpha, so opaque black (0xFF000000) counts as unlit and 0xFF000001 as lit.
    for (uint32_t p : image.pixels)
        lit += (p & 0xFFFFFFu) != 0;
    return lit;
}

// Each test runs with the sample folder as current directory, since the resource list and the card
// are opened by relative path. TearDown puts the old directory back, because the setting belongs
// to the whole process and would carry over into later tests.
class SampleAnimations : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        const std::string sample = VANTOREL_SAMPLE_DIR;
        ASSERT_TRUE(std::filesystem::exists(sample + "/animations/swirl.anim")) << "the sample-data tool has not run";
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(sample);
        // The manager is the process's one: the list is read once.
        static const bool loaded = (Core::resourceManager.LoadResourceFile("Resources.xml"), true);
        (void)loaded;
    }
    void TearDown() override
    {
        std::filesystem::current_path(previous_);
        DeviceTest::TearDown();
    }
    std::filesystem::path previous_;
    // Built before SetUp runs, so the log is already open when the list loads: errors from loading
    // count in the first test of the process.
    animtest::LoggedFolder folder_;
};

TEST_F(SampleAnimations, FrameAnimationsOfTheListDraw)
{
    auto grid = Core::resourceManager.GetAnimation("gridCounter");
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->GetFrameCount(), 8);
    grid->SetFrame(5);
    grid->DrawAt(IPoint(100, 100));
    EXPECT_EQ(Lit(100, 100, 64, 64), 64 * 64);
    EXPECT_EQ(Pixel(100 + 8, 100 + 64 - 8), 0xFFFFFFFFu);  // the number's first dot

    auto numbered = Core::resourceManager.GetAnimation("numberedFrames");
    ASSERT_TRUE(numbered);
    ASSERT_EQ(numbered->GetFrameCount(), 3);
    // Checks the order too: the third frame must be f10, which a plain text sort would put ahead
    // of a name like f2.
    EXPECT_NE(numbered->GetFrameTextures()[2]->id.find("f10.png"), std::string::npos);
    numbered->DrawAt(IPoint(200, 100));
    EXPECT_EQ(Lit(200, 100, 48, 48), 48 * 48);

    auto walker = Core::resourceManager.GetAnimation("walker");
    ASSERT_TRUE(walker);
    EXPECT_EQ(walker->GetFrameCount(), 6);
    walker->DrawAt(IPoint(300, 100));
    EXPECT_EQ(Lit(300, 100, 32, 48), 32 * 48);
    EXPECT_EQ(folder_.LogCount("ERROR"), 0);
}

TEST_F(SampleAnimations, StreamedAnimationsOfTheListDraw)
{
    for (const char* id : {"swirl", "flag"}) {
        auto a = Core::resourceManager.CloneStreamingAnimation(id);
        ASSERT_TRUE(a) << id;
        EXPECT_GT(a->GetFrameCount(), 0) << id;
        // Both animations draw at the same spot, so without a cleared frame the swirl's pixels
        // could pass for the flag's.
        Render::device->ClearAndPresent();
        a->DrawAt(IPoint(100, 100));
        // A low bar, about 3% of the 16384 pixels, so frames with large black or empty areas still
        // pass.
        EXPECT_GT(Lit(100, 100, 128, 128), 500) << id;
        a->Update(0.0f);
        a->Update(0.25f);
        EXPECT_GT(a->GetCurrentFrame(), 0) << id;
    }
    EXPECT_EQ(folder_.LogCount("ERROR"), 0);
}

TEST_F(SampleAnimations, TheLayeredCardDraws)
{
    LayeredPicture card("layered/card.xml");
    // Left edge -12 plus width 140 gives a right edge of 128, the card's own width below.
    EXPECT_EQ(card.GetBounds(), IRect(-12, 0, 140, 160));
    card.Draw(FPoint(100, 100));
    EXPECT_EQ(Lit(100, 100, 128, 160), 128 * 160);
    EXPECT_EQ(Lit(88, 108, 12, 72), 12 * 72);  // the tree reaches left of the card
    EXPECT_EQ(folder_.LogCount("ERROR"), 0);
}

}  // namespace
