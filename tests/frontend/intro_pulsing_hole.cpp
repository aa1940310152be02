// The pulsing hole: its opening centred on the cut-scene object "empty1"
// (drawn, with a fake player and with the real one), its amplitude and
// frequency draws, a spread of 0, and an answer without a position.

#include "intro_support.h"

#include <gtest/gtest.h>

#include <cmath>

#include "MM/cutscene/MoviePlayerWidget.h"
#include "game/frontend/PulsingHoleWidget2.h"
#include "render/RenderDeviceImpl.h"

namespace {

// An opaque mid grey painted under the hole, so that a pixel tells what lies over it: about 128
// where the picture is clear, 0 where the darkness covers it.
constexpr uint32_t kGrey = 0xFF808080u;

class PulsingHole : public introtest::IntroTest {
protected:
    void SetUp() override
    {
        IntroTest::SetUp();
        // Clear inside a radius of 8 around the centre, opaque elsewhere.
        AddPicture("JUSTAHOLE", 64, 64, [](int x, int y) {
            // The half takes the middle of a texel, which makes the circle symmetric about 32, the
            // centre of the 64-texel picture.
            const double dx = x + 0.5 - 32, dy = y + 0.5 - 32;
            return std::sqrt(dx * dx + dy * dy) < 8 ? 0x00FFFFFFu : 0xFFFFFFFFu;
        });
    }

    std::unique_ptr<PulsingHoleWidget2> MakeHole(const std::string& attributes)
    {
        return Make<PulsingHoleWidget2>("<PulsingHoleWidget2 name='h' " + attributes + "/>");
    }
};

// First in the file: the stages' textures are bound in this window first.
TEST_F(PulsingHole, TheOpeningIsCentredOnTheObject)
{
    LoadIntroLayers();
    // The object's place is in window pixels, while the widget's centre counts from the middle of
    // the 800 x 600 window: 200 - 400 = -200 and 400 - 300 = 100. It has to be set before Update,
    // which moves the centre.
    introtest::ObjectPosition() = std::make_unique<FPoint>(200.0f, 400.0f);
    // Spread 0.25: the texture spans two windows, its clear circle 400 x 300 pixels across.
    auto hole = MakeHole("uv_spread_med='0.25' amp_low='0' amp_high='0' freq_low='1' freq_high='1'");
    hole->Update(0.1f);
    EXPECT_FLOAT_EQ(hole->GetCentreX(), -200.0f);
    EXPECT_FLOAT_EQ(hole->GetCentreY(), 100.0f);
    // The fill is untextured so that its grey does not depend on the texture bound last; the hole
    // needs texturing back on.
    Render::device->EnableTexturing(false);
    FillRect(0, 0, 800, 600, kGrey);
    Render::device->EnableTexturing(true);
    hole->Draw();
    // The circle reaches 200 pixels sideways and 150 up or down, so points 100 pixels from its
    // centre are inside.
    for (const IPoint& p : {IPoint(200, 400), IPoint(300, 400), IPoint(200, 500)}) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        ExpectColor(Pixel(p.x, p.y), 128, 128, 128, 4);
    }
    // The first two lie 250 pixels sideways and 170 up, just outside. The third is the window's
    // middle, which would be clear if the opening had not followed the object.
    for (const IPoint& p : {IPoint(450, 400), IPoint(200, 230), IPoint(400, 300), IPoint(700, 100)}) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        ExpectColor(Pixel(p.x, p.y), 0, 0, 0, 4);
    }
}

TEST_F(PulsingHole, ASpreadOfZeroMapsTheWindowToTheTexturesCentre)
{
    auto hole = MakeHole("uv_spread_med='0' amp_low='0' amp_high='0' freq_low='1' freq_high='1'");
    hole->Update(0.3f);
    hole->Draw();
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(hole->GetQuad()[i].u2, 0.5f);
        EXPECT_FLOAT_EQ(hole->GetQuad()[i].v2, 0.5f);
        EXPECT_EQ(hole->GetQuad()[i].color, 0x01000000u);
    }
    // No player layer: the centre stays where it was.
    EXPECT_FLOAT_EQ(hole->GetCentreX(), 0.0f);
}

TEST_F(PulsingHole, EqualBoundsKeepTheAmplitudeAndThePeriod)
{
    auto hole = MakeHole("uv_spread_med='0.2' amp_low='0.05' amp_high='0.05' freq_low='2' freq_high='2'");
    for (int i = 0; i < 100; ++i) {
        hole->Update(0.03f);
        ASSERT_FLOAT_EQ(hole->GetAmplitude(), 0.05f);
        ASSERT_FLOAT_EQ(hole->GetFrequency(), 2.0f);
        ASSERT_LT(hole->GetTime(), 0.5f + 1e-4f);  // wrapped at each period's end
        // The spread swings around its middle value in a sine of the pulse's time: at 0.12 s the
        // sine is about 0.998, giving nearly 0.25.
        ASSERT_NEAR(hole->GetSpread(), 0.2f + 0.05f * std::sin(6.2831853f * 2.0f * hole->GetTime()), 2e-3f);
    }
}

TEST_F(PulsingHole, ANewAmplitudeEachHalfPulseAndANewFrequencyEachPulse)
{
    auto hole = MakeHole("uv_spread_med='0.2' amp_low='0.01' amp_high='0.09' freq_low='1' freq_high='3'");
    // Until the first draw each value is the middle of its bounds: (0.01 + 0.09) / 2 and (1 + 3) /
    // 2.
    EXPECT_FLOAT_EQ(hole->GetAmplitude(), 0.05f);
    EXPECT_FLOAT_EQ(hole->GetFrequency(), 2.0f);
    int amplitudes = 0, frequencies = 0, halves = 0, wholes = 0;
    for (int i = 0; i < 1000; ++i) {
        const float amplitude = hole->GetAmplitude(), frequency = hole->GetFrequency();
        const float oldTime = hole->GetTime();
        hole->Update(0.01f);
        // The time wraps at the end of a pulse; pulses are far longer than an update.
        const bool whole = hole->GetTime() < oldTime;
        // Time times frequency is the part of the pulse that has passed; at frequency 2 the half
        // comes at 0.25 s. The old frequency serves both sides, since a new one is drawn only when
        // the time wraps.
        const bool half = !whole && oldTime * frequency < 0.5f && hole->GetTime() * frequency >= 0.5f;
        halves += half;
        wholes += whole;
        amplitudes += hole->GetAmplitude() != amplitude;
        frequencies += hole->GetFrequency() != frequency;
        if (!half && !whole) {
            ASSERT_EQ(hole->GetAmplitude(), amplitude) << i;
            ASSERT_EQ(hole->GetFrequency(), frequency) << i;
        }
        ASSERT_GE(hole->GetAmplitude(), 0.01f);
        ASSERT_LT(hole->GetAmplitude(), 0.09f);
        ASSERT_GE(hole->GetFrequency(), 1.0f);
        ASSERT_LT(hole->GetFrequency(), 3.0f);
    }
    // The updates cover 10 s and a pulse lasts at most 1 s, so more than eight must end.
    EXPECT_GT(wholes, 8);
    EXPECT_EQ(frequencies, wholes);
    // The amplitude is drawn twice a pulse, at the half and at the end, the frequency at the end
    // only.
    EXPECT_EQ(amplitudes, halves + wholes);
}

TEST_F(PulsingHole, TheRealPlayerAnswersWithNothingWithoutAClip)
{
    Core::widgetFactory.Register("MoviePlayerWidget", &Core::WidgetFactory::Make<GUI::MoviePlayerWidget>);
    Core::resourceManager.UploadGroup("stock");
    // The temporary stream closes at the end of this statement, so LoadLayers below reads a
    // complete file.
    std::ofstream("player.xml", std::ios::binary)
        << "<Layers><Layer name='MoviePlayer'><Controls><MoviePlayerWidget name='MoviePlayerWidget'/>"
           "</Controls></Layer></Layers>";
    Core::gui.LoadLayers("player.xml");
    // If this position were used, the centre would be (-399, -299); the real player without a clip
    // must leave it at 0.
    introtest::ObjectPosition() = std::make_unique<FPoint>(1.0f, 1.0f);
    auto hole = MakeHole("uv_spread_med='0.25' amp_low='0' amp_high='0' freq_low='1' freq_high='1'");
    hole->Update(0.1f);
    EXPECT_FLOAT_EQ(hole->GetCentreX(), 0.0f);
    EXPECT_FLOAT_EQ(hole->GetCentreY(), 0.0f);
}

TEST_F(PulsingHole, MissingValuesReadAsZero)
{
    auto hole = MakeHole("amp_low='0.1'");
    // The absent upper bound counts as 0, so the middle is (0.1 + 0) / 2.
    EXPECT_FLOAT_EQ(hole->GetAmplitude(), 0.05f);
    EXPECT_FLOAT_EQ(hole->GetFrequency(), 0.0f);
    // With a frequency of 0 a pulse has no finite length, yet the spread has to stay a finite
    // number.
    for (int i = 0; i < 5; ++i)
        hole->Update(0.5f);
    EXPECT_TRUE(std::isfinite(hole->GetSpread()));
}

}  // namespace
