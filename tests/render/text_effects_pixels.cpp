// Printed text, fill bars and shines, checked in the pixels read back.
#include <gtest/gtest.h>

#include "device_fixture.h"
#include "feedback_recorder.h"
#include "font_fixture.h"
#include "render/ColorStack.h"
#include "render/Draw2DEffects.h"
#include "render/TextPrint.h"

namespace {

using Render::device;
using texturetest::MakeTexture;

constexpr uint32_t White = 0xFFFFFFFFu;
constexpr uint32_t Black = 0xFF000000u;
constexpr uint32_t Red = 0xFFFF0000u;

// Colours are 0xAARRGGBB; the shift binds tighter than the mask, so 0xFF404040 gives 0x40.
int RedOf(uint32_t argb) { return int(argb >> 16 & 0xFF); }
int GreenOf(uint32_t argb) { return int(argb >> 8 & 0xFF); }

// The columns of row y between x0 and x1 that are not black, as runs.
std::vector<std::pair<int, int>> Runs(int y, int x0, int x1) {
    // The frame is read anew on each call, so a run list shows what has been drawn up to that
    // moment.
    const Render::FrameImage f = Render::ReadFrame();
    std::vector<std::pair<int, int>> runs;
    for (int x = x0; x < x1; ++x) {
        if (f.At(x, y) == Black) continue;
        // Runs are half open: the second number is the first column after the run. A lit column
        // equal to it extends the run, so columns 100 to 109 become {100, 110}; any black column
        // in between starts a new run.
        if (!runs.empty() && runs.back().second == x)
            runs.back().second = x + 1;
        else
            runs.push_back({x, x + 1});
    }
    return runs;
}

using RunList = std::vector<std::pair<int, int>>;

// Each glyph is 10 wide with 2 between, so "abc" takes 3 * 10 + 2 * 2 = 34 columns. Alignment 0
// starts at x, 1 ends there (400 - 34 = 366) and 2 centres on it (600 - 17 = 583).
TEST_F(DeviceTest, PrintedTextStandsWhereItsAlignmentPutsIt) {
    fonttest::LoadAndBind("pixels");
    Render::PrintText(100, 100, "abc");
    Render::PrintText(400, 200, "abc", 1.0f, 1);
    Render::PrintText(600, 300, "abc", 1.0f, 2);  // 34 / -2 = -17
    EXPECT_EQ((RunList{{100, 110}, {112, 122}, {124, 134}}), Runs(108, 0, Width));
    EXPECT_EQ((RunList{{366, 376}, {378, 388}, {390, 400}}), Runs(208, 0, Width));
    EXPECT_EQ((RunList{{583, 593}, {595, 605}, {607, 617}}), Runs(308, 0, Width));
    // Rows 99 and 116 are empty while 115 is lit: the glyphs stand on rows 100 to 115, upwards
    // from the given y.
    EXPECT_EQ(RunList{}, Runs(99, 0, Width));
    EXPECT_EQ(3u, Runs(115, 0, 200).size());
    EXPECT_EQ(RunList{}, Runs(116, 0, 200));
}

TEST_F(DeviceTest, PartlyColoredTextColoursItsFirstGlyphs) {
    fonttest::LoadAndBind("partly");
    // 0.67 of three glyphs is 2.01, so "a" and "b" turn red and "c" keeps the current colour.
    Render::PrintTextPartlyColored(FPoint(100, 100), "abc", 0.67f, Color(255, 0, 0, 255));
    Render::PrintTextPartlyColored(FPoint(100, 200), "abc", 1.5f, Color(255, 0, 0, 255));
    const Render::FrameImage f = Render::ReadFrame();
    EXPECT_EQ(Red, f.At(105, 108));
    EXPECT_EQ(Red, f.At(117, 108));
    EXPECT_EQ(White, f.At(129, 108));
    EXPECT_EQ(White, f.At(105, 208));  // out of range: nothing coloured
}

TEST_F(DeviceTest, GlowAddsItsColourAroundTheHighlightedGlyph) {
    Render::LoadFont(fonttest::MakeDescription("glow"));
    Render::BindFontTexture("glow");  // vertex alpha counts
    // A dark base leaves room for the added glow to be measured; on white text every sum would
    // saturate.
    device->SetColorARGB(0xFF404040u);
    // Half width 1; n = 3 + 1; progress 0.25 puts the highlight on glyph 1.
    Render::PrintTextGlow(2, 0.25f, Color(255, 0, 0, 255), FPoint(100, 100), "abc", 0);
    // Progress 0 puts the highlight on glyph 0, which leaves glyph 2 outside the half width of 1.
    Render::PrintTextGlow(2, 0.0f, Color(255, 0, 0, 255), FPoint(100, 200), "abc", 0);
    EXPECT_EQ(Render::BLEND_ALPHA, device->GetBlendMode());
    const Render::FrameImage f = Render::ReadFrame();
    // Glyph 1 covers columns 112 to 121. Full glow adds 255 to its red, which clamps at 255, while
    // green stays at the base since the glow colour has none. Its neighbours get half: 64 + 127 =
    // 191.
    EXPECT_EQ(255, RedOf(f.At(117, 108)));
    EXPECT_EQ(0x40, GreenOf(f.At(117, 108)));
    EXPECT_NEAR(0x40 + 127, RedOf(f.At(105, 108)), 2);
    EXPECT_NEAR(0x40 + 127, RedOf(f.At(129, 108)), 2);
    EXPECT_EQ(0xFF404040u, f.At(129, 208));  // two glyphs away: no glow
}

TEST_F(DeviceTest, FillBarsShowTheFilledPartWithASoftEdge) {
    std::unique_ptr<Render::Texture> wide = MakeTexture(100, 20, [](int, int) { return White; });
    wide->Upload();
    std::unique_ptr<Render::Texture> tall = MakeTexture(20, 100, [](int, int) { return White; });
    tall->Upload();
    // Half of 100 pixels is filled and the 10 pixel edge lies beyond that. The plain bars fill
    // from 100 to 150 and fade until 160; the reversed ones fill from the far end, so the bar at x
    // = 300 is solid from 350 to 400 and fades down to 340.
    Render::DrawTextureFillHorizontal(*wide, 100, 100, 0.5f, 10);
    Render::DrawTextureFillHorizontalReversed(*wide, 300, 100, 0.5f, 10);
    Render::DrawTextureFillVertical(*tall, 500, 100, 0.5f, 10);
    Render::DrawTextureFillVerticalReversed(*tall, 600, 100, 0.5f, 10);
    const Render::FrameImage f = Render::ReadFrame();
    // Wide bounds: the pixel only has to be clearly neither filled nor empty, whatever the
    // rounding of the blend.
    const auto grey = [](uint32_t p) { return RedOf(p) > 10 && RedOf(p) < 245; };
    // Along each bar: a filled pixel, one in the soft edge, one past it.
    const struct {
        int x, y;
    } probes[][3] = {{{145, 110}, {155, 110}, {165, 110}},
                     {{355, 110}, {345, 110}, {335, 110}},
                     {{510, 145}, {510, 155}, {510, 165}},
                     {{610, 155}, {610, 145}, {610, 135}}};
    for (const auto& bar : probes) {
        EXPECT_EQ(White, f.At(bar[0].x, bar[0].y)) << bar[0].x;
        EXPECT_TRUE(grey(f.At(bar[1].x, bar[1].y))) << bar[1].x;
        EXPECT_EQ(Black, f.At(bar[2].x, bar[2].y)) << bar[2].x;
    }
    // The edge fades away from the fill.
    EXPECT_GT(RedOf(f.At(152, 110)), RedOf(f.At(158, 110)));
    wide->Release();
    tall->Release();
}

TEST_F(DeviceTest, EmptyAndFullBarsHaveNoSoftEdge) {
    std::unique_ptr<Render::Texture> bar = MakeTexture(100, 20, [](int, int) { return White; });
    bar->Upload();
    // The soft edge is the only quad with a clear corner.
    const auto hasClearCorner = [](const std::vector<feedback::Primitive>& drawn) {
        for (const auto& p : drawn)
            for (const auto& q : p.points)
                if (q.a == 0.0f) return true;
        return false;
    };
    // At 0 there is no fill to fade from and at 1 no room to fade into, so none of the four
    // directions may draw the edge.
    for (float fill : {0.0f, 1.0f}) {
        const auto drawn = feedback::Record([&] {
            Render::DrawTextureFillHorizontal(*bar, 0, 0, fill, 10);
            Render::DrawTextureFillHorizontalReversed(*bar, 0, 0, fill, 10);
            Render::DrawTextureFillVertical(*bar, 0, 0, fill, 10);
            Render::DrawTextureFillVerticalReversed(*bar, 0, 0, fill, 10);
        });
        EXPECT_FALSE(hasClearCorner(drawn)) << fill;
    }
    // The counter-check: a half full bar does have a clear corner, so the search above can find
    // one.
    EXPECT_TRUE(hasClearCorner(feedback::Record([&] { Render::DrawTextureFillHorizontal(*bar, 0, 0, 0.5f, 10); })));
    bar->Release();
}

TEST_F(DeviceTest, ShineBandIsBrightestAtItsPosition) {
    auto grey = MakeTexture(16, 16, [](int, int) { return 0xFF404040u; });
    grey->Upload();
    grey->Bind(0, 0);
    // A mode other than the expected one is set first, so the check below proves that the call
    // sets BLEND_ALPHA even when it has no strips to draw.
    device->SetBlendMode(Render::BLEND_REPLACE);
    EXPECT_TRUE(feedback::Record([] { Render::DrawTextureShineBand(240, 20, 0, 0.5f); }).empty());
    EXPECT_EQ(Render::BLEND_ALPHA, device->GetBlendMode());

    // 240 pixels in 24 strips make each strip 10 wide; the peak strip starts at 120, so the probe
    // at 128 lies inside it, with 100 and 150 on its two flanks.
    Render::DrawTextureShineBand(240, 20, 24, 0.5f);  // peak at strip 12
    EXPECT_EQ(Render::BLEND_ALPHA, device->GetBlendMode());
    const Render::FrameImage f = Render::ReadFrame();
    EXPECT_GT(RedOf(f.At(128, 10)), 0x60);  // added twice
    EXPECT_GT(RedOf(f.At(128, 10)), RedOf(f.At(100, 10)));
    EXPECT_GT(RedOf(f.At(128, 10)), RedOf(f.At(150, 10)));
    EXPECT_EQ(Black, f.At(5, 10));
    grey->Release();
}

TEST_F(DeviceTest, ShineSweepsDiagonallyOverTheTexture) {
    auto grey = MakeTexture(64, 64, [](int, int) { return 0xFF404040u; });
    grey->Upload();
    device->SetMatrixMode(Render::MATRIX_WORLD);
    device->PushMatrix();
    // The shine is placed by the world matrix, so the picture's corner lands on (100, 100) and the
    // probes below are offsets from there. The push and pop keep the shift from reaching later
    // drawing.
    device->Translate(math::Vector3(100, 100, 0));
    // P = 1, half = 1: brightest where (c + r + k) / 16 = 0.5.
    Render::DrawTextureShine(*grey, 8, 8, 2.0f, 0.5f, 255, Color(255, 255, 255, 255));
    device->PopMatrix();
    EXPECT_EQ(Render::BLEND_ALPHA, device->GetBlendMode());
    const Render::FrameImage f = Render::ReadFrame();
    // 64 pixels in 8 cells make cells of 8, so (36, 28) is the middle of cell (4, 3), where c + r
    // = 7 and k = 1 gives 8 / 16 = 0.5. The unlit texture is 0x40, so both limits lie above it.
    EXPECT_GT(RedOf(f.At(100 + 36, 100 + 28)), 0x70);  // cell (4, 3)
    EXPECT_LT(RedOf(f.At(100 + 2, 100 + 2)), 0x58);    // cell (0, 0)
    EXPECT_EQ(Black, f.At(99, 99));
    grey->Release();
}

TEST_F(DeviceTest, GlowSweepLightsAnUntexturedRectangle) {
    device->SetColorARGB(White);
    // One cell; phase 0.25 puts the top-left corner on the wave's peak.
    Render::DrawGlowSweep(FRect(100, 140, 100, 140), 1, 1, 0.25f, 1.0f, 1.0f, 200, Color(0, 255, 0, 255));
    EXPECT_EQ(Render::BLEND_ALPHA, device->GetBlendMode());
    const Render::FrameImage f = Render::ReadFrame();
    // The probe is one pixel inside the peak corner, where the wave has already dropped a little,
    // so the limit stays well below the full strength of 200.
    EXPECT_GT(GreenOf(f.At(101, 101)), 150);
    EXPECT_EQ(0, RedOf(f.At(101, 101)));
    // The wave peaks after a quarter turn and bottoms out after three quarters, which is why phase
    // 0.25 lights the corner.
    EXPECT_FLOAT_EQ(1.0f, Render::GlowWave(math::TwoPi * 0.25f));
    EXPECT_FLOAT_EQ(-1.0f, Render::GlowWave(math::TwoPi * 0.75f));
    EXPECT_NEAR(0.0f, Render::GlowWave(0.0f), 1e-6f);
}

}  // namespace
