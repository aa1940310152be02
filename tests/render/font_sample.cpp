// The sample installation's fonts, as the sample-data tool writes them.
#include <gtest/gtest.h>


#include "device_fixture.h"
#include "foundation/files_fixture.h"
#include "render/BitmapFont.h"
#include "render/FontTable.h"
#include "render/ResourceManagerImpl.h"
#include "render/TextPrint.h"

namespace {

constexpr uint32_t Black = 0xFF000000u;

class SampleFontTest : public DeviceTest {
protected:
    // The sample's resource list, read in the installation folder.
    void LoadSampleList() {
        const auto previous = files_test::fs::current_path();
        files_test::fs::current_path(VANTOREL_SAMPLE_DIR);
        manager_.LoadResourceFile("Resources.xml");
        files_test::fs::current_path(previous);
    }

    Core::ResourceManagerImpl manager_;
    files_test::LogCapture log_;
};

// Lit pixels of each column band [x, x + w) of row range [y0, y1).
int Lit(const Render::FrameImage& f, int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += f.At(x, y) != Black;
    return n;
}

TEST_F(SampleFontTest, GlyphCellsLandOnTheirPictures) {
    LoadSampleList();
    ASSERT_TRUE(Render::IsFontLoaded("StartLevel"));
    ASSERT_TRUE(Render::IsFontLoaded("arial"));
    EXPECT_EQ(0, log_.Count("Char coordinates"));
    const auto big = Render::FindFont("StartLevel");
    EXPECT_EQ(36, big->lineHeight);
    EXPECT_EQ(14, big->spaceWidth);
    EXPECT_EQ(1, Render::FindFont("arial")->spacing);
    EXPECT_TRUE(Render::FindFont("debug")->isAlias);
    EXPECT_EQ(Render::FindFont("arial")->texture, Render::FindFont("debug")->texture);
    // "I" is three pixels of the alphabet wide: its cell holds exactly them.
    Render::BindFont("StartLevel");
    Render::PrintText(100, 300, "I");
    Render::BindFont("arial");
    Render::PrintText(100, 100, "FPS: 60");
    const Render::FrameImage f = Render::ReadFrame();
    // The capital at scale 4: bars of 12 x 4 at top and bottom and a 4 x 20
    // stem, 28 high on the baseline (descent 4 above the line's bottom).
    EXPECT_EQ(0, Lit(f, 90, 100, 280, 360));
    EXPECT_EQ(2 * 12 * 4 + 4 * 20, Lit(f, 100, 112, 304, 332));
    EXPECT_EQ(0, Lit(f, 100, 140, 290, 304));
    EXPECT_EQ(0, Lit(f, 100, 140, 332, 350));
    // Seven characters of the small font, one a space: lit in six places.
    EXPECT_GT(Lit(f, 100, 100 + Render::GetTextWidthInFont("FPS: 60", "arial"), 100, 120), 6 * 10);
    EXPECT_EQ(0, Lit(f, 100, 400, 120, 140));
}

}  // namespace
