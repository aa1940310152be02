/*
 * Draws a strip and a trail through the render device and samples pixels along and beside them.
 * Both are built from spline keys first and coloured afterwards, as Build makes the vertices that
 * SetColor and SetProgress then colour.
 */
#include <gtest/gtest.h>

#include "particles/ParticleModule.h"
#include "particles/SplineStrip.h"
#include "particles/SplineTrail.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"
#include "render/device_fixture.h"
#include "render/texture_helpers.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;

// Allows 3 steps of rounding in each colour channel and ignores alpha.
bool Near(uint32_t actual, uint32_t expected)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 3)
            return false;
    return true;
}

using SplineRibbonPixels = DeviceTest;

} // namespace

TEST_F(SplineRibbonPixels, StripShowsTheLeftHalfOfItsTexture)
{
    auto picture = texturetest::MakeTexture(8, 1, [](int x, int) { return x < 4 ? kRed : kGreen; });
    // Without filtering, red and green don't blend where the halves meet.
    picture->SetBilinear(false);
    picture->Upload();
    SplineStrip strip;
    strip.texture = picture.get();
    strip.path.addKey(FPoint(100, 100));
    strip.path.addKey(FPoint(300, 100));
    strip.width.addKey(10.0f);
    strip.width.addKey(10.0f);
    strip.Build(10);
    // Build leaves a faint alpha ramp along the strip; opaque white lets the texture's own colours
    // through.
    strip.SetColor(Color(255, 255, 255, 255));
    Render::device->EnableTexturing(true);
    Render::device->SetBlendMode(0);
    strip.Draw();
    // At x = 240 the strip is 0.7 along. Used directly that would hit green texel 5, but over the
    // left half it becomes 0.35, which is red texel 2.
    for (int x : {110, 200, 240, 290})
        EXPECT_TRUE(Near(Pixel(x, 100), kRed)) << x << std::hex << " 0x" << Pixel(x, 100);
    EXPECT_EQ(Pixel(200, 130), kBlack);
    EXPECT_EQ(Render::device->GetMatrixMode(), Render::MATRIX_WORLD);
}

TEST_F(SplineRibbonPixels, TrailBandAtHalfProgress)
{
    CreateFallbackParticleTexture();
    SplineTrail trail;
    for (float k : {100.0f, 200.0f, 300.0f}) {
        trail.x.addKey(k);
        trail.y.addKey(100.0f);
        trail.width.addKey(10.0f);
    }
    trail.Build(20);
    trail.SetProgress(0.5f);
    Render::device->EnableTexturing(true);
    Render::device->SetBlendMode(0);
    GetFallbackParticleTexture()->Bind(0, 0);
    trail.Draw();
    // Half progress centres the band at x = 200; the points at 110 and 285 lie near the ends,
    // outside it.
    const uint32_t middle = Pixel(200, 100);
    EXPECT_GT(int(middle & 0xFF), 200) << std::hex << middle;
    EXPECT_EQ(Pixel(110, 100), kBlack);
    EXPECT_EQ(Pixel(285, 100), kBlack);
    DestroyFallbackParticleTexture();
}
