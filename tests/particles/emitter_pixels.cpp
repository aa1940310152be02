/*
 * Draws version 2 emitters through the render device and compares pixels, whole frames or vertex
 * data with worked-out values. The fixture creates the fallback particle texture around each of
 * its tests, so an emitter without a picture still draws a white quad. An emitter is configured
 * first, then Reset creates its particles, Update moves them and Draw puts them in the frame that
 * Pixel reads. The tests work on one global device, so those that change fog or the device colour
 * set it back before they end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "app/DeviceLifeHooks.h"
#include "foundation/Random.h"
#include "particles/ParticleModule.h"
#include "particles/ParticleSystemVer2.h"
#include "render/FrameCapture.h"
#include "render/RenderDeviceImpl.h"
#include "render/VertexBuffer.h"
#include "render/device_fixture.h"
#include "render/texture_helpers.h"
#include "sampledata/PictureWriters.h"
#include "support/TempFolder.h"

namespace {

// Packed as 0xAARRGGBB. Black is what an undrawn pixel of the cleared frame reads as, so comparing
// with it means that nothing was drawn there.
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Channels may differ by one step between drivers' rounding.
void ExpectColor(uint32_t actual, uint32_t expected, const char* what)
{
    // The shifts pick blue, green and red in turn; the alpha byte at bit 24 isn't compared.
    for (int shift : {0, 8, 16}) {
        const int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        EXPECT_NEAR(a, e, 2) << what << std::hex << " actual 0x" << actual << " expected 0x" << expected;
    }
}

class EmitterPixels : public DeviceTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the texture needs its device; TearDown runs in the
        // reverse order for the same reason.
        DeviceTest::SetUp();
        CreateFallbackParticleTexture();
    }
    void TearDown() override
    {
        DestroyFallbackParticleTexture();
        DeviceTest::TearDown();
    }

    // One still particle of half size `size` at (x, y), living for ever.
    static std::unique_ptr<ParticleSystemVer2> Still(float x, float y, float size = 5.0f)
    {
        auto e = std::make_unique<ParticleSystemVer2>();
        e->lifeInitial = 1000.0f;
        // Zero value and zero spread on both position tracks keep the particle exactly on the
        // emitter's point.
        e->Track(TRACK_X).SetDefault(0.0f, 0.0f);
        e->Track(TRACK_Y).SetDefault(0.0f, 0.0f);
        e->Track(TRACK_SIZE).SetDefault(size, 0.0f);
        e->SetPosition(x, y);
        // Reset builds the particles from the tracks, so the track defaults have to be in place
        // before it.
        e->Reset();
        e->Update(0.01f);
        return e;
    }

    // Channels are on a 0 to 255 scale with no spread. Particles that already exist keep their old
    // colour, so callers run Reset and Update again afterwards.
    static void Colour(ParticleSystemVer2& e, float r, float g, float b, float a)
    {
        e.Track(TRACK_RED).SetDefault(r, 0.0f);
        e.Track(TRACK_GREEN).SetDefault(g, 0.0f);
        e.Track(TRACK_BLUE).SetDefault(b, 0.0f);
        e.Track(TRACK_ALPHA).SetDefault(a, 0.0f);
    }
};

} // namespace

using ParticleModuleLife = DeviceTest;

TEST_F(ParticleModuleLife, FallbackTextureFollowsTheDeviceHooks)
{
    // Starts from an empty hook list, so the hooks run below are those of the particle module; the
    // same call at the end leaves none for later tests.
    Core::ClearDeviceLifeHooks();
    InstallParticleModule();
    InstallParticleModule(); // once only
    // Installing just registers the hooks. The texture appears when the device-bound hooks run and
    // goes again with the releasing hooks.
    EXPECT_EQ(GetFallbackParticleTexture(), nullptr);
    Core::RunDeviceBoundHooks();
    Render::Texture* fallback = GetFallbackParticleTexture();
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->width, 4);
    EXPECT_EQ(fallback->height, 4);
    // The hook has to upload the picture as well as create it, so nothing is left to do at the
    // first draw.
    EXPECT_FALSE(fallback->NeedsUpload());
    Core::RunDeviceReleasingHooks();
    EXPECT_EQ(GetFallbackParticleTexture(), nullptr);
    Core::ClearDeviceLifeHooks();
}

TEST_F(EmitterPixels, WithoutTextureDrawsTheWhiteFallback)
{
    auto e = Still(100, 100);
    ASSERT_EQ(e->GetParticleTexture(), nullptr);
    e->Draw();
    EXPECT_EQ(Pixel(100, 100), kWhite);
    // Half size 5 around 100 covers 95 to 105 on both axes: 103 is inside the quad and 107
    // outside.
    EXPECT_EQ(Pixel(103, 103), kWhite);
    EXPECT_EQ(Pixel(107, 100), kBlack);
    EXPECT_EQ(Render::device->GetBlendMode(), 0);

    // An empty texture name takes the fallback texture itself: 16 frames of 1 x 1.
    ParticleSystemVer2 named;
    named.LoadTexture("Textures\\Particles\\");
    EXPECT_EQ(named.GetParticleTexture(), GetFallbackParticleTexture());
    // The last frame number is worked out at Reset, so the texture has to be set before it.
    // Numbering starts at 0, hence 15 for 16 cells.
    named.Reset();
    EXPECT_EQ(named.Particles()[0].lastFrame, 15);
}

TEST_F(EmitterPixels, AdditiveOverBlackAddsUp)
{
    auto e = Still(200, 200);
    Colour(*e, 100, 0, 60, 255);
    e->additive = true;
    e->Reset();
    e->Update(0.01f);
    e->Draw();
    // Over black the sum is the particle's own colour: red 100 is 0x64 and blue 60 is 0x3C.
    ExpectColor(Pixel(200, 200), 0xFF64003Cu, "once");
    EXPECT_EQ(Render::device->GetBlendMode(), 0);
    e->Draw();
    e->Draw();
    // Three draws add up: red 3 x 100 = 300 stops at 255, blue 3 x 60 = 180 is 0xB4.
    ExpectColor(Pixel(200, 200), 0xFFFF00B4u, "three times, red held at 255");
}

// Checks the fog state that an additive draw leaves behind. Draw has to put back what it found, so
// fog that was on is on again, and fog that was off isn't switched on.
TEST_F(EmitterPixels, FogIsOffForAnAdditiveDrawOnly)
{
    Render::device->EnableFog(true);
    auto e = Still(200, 200);
    e->additive = true;
    e->SetFogOffWhenAdditive(true);
    e->Draw();
    EXPECT_TRUE(Render::device->IsFogEnabled());
    Render::device->EnableFog(false);
    e->Draw();
    EXPECT_FALSE(Render::device->IsFogEnabled());
}

TEST_F(EmitterPixels, SameSeedDrawsTheSameFrame)
{
    auto frame = [](std::uint32_t seed) {
        // Each call starts from a cleared frame, or the second picture would be drawn over the
        // first and differ from it.
        Render::device->ClearAndPresent();
        Render::device->BeginScene();
        Render::device->Begin2D();
        ParticleSystemVer2 e;
        e.numOfParticles = 80;
        e.lifeInitial = 2.0f;
        e.lifeVariation = 1.0f;
        e.emitterType = EMITTER_RECT;
        e.size1 = 300.0f;
        e.size2 = 200.0f;
        e.Track(TRACK_RED).SetDefault(128.0f, 127.0f);
        e.SetPosition(400, 300);
        // Seeded right before Reset, since the births take their random numbers from this
        // sequence. Lives run from 1 to 3 and the five steps add up to 0.5, so no particle is
        // reborn during the run.
        math::SeedRand(seed);
        e.Reset();
        for (int i = 0; i < 5; ++i)
            e.Update(0.1f);
        e.Draw();
        return Render::ReadFrame(0, 0, Width, Height).pixels;
    };
    const auto first = frame(99);
    const auto second = frame(99);
    EXPECT_EQ(first, second);
    // Another seed has to change the picture; otherwise the equality above would also hold for a
    // frame that ignores the random sequence.
    EXPECT_NE(first, frame(100));
}

TEST_F(EmitterPixels, AnimatedSheetShowsTheFrameCell)
{
    // 2 x 2 cells of 8 x 8: bottom-left red, bottom-right green, top-left blue, top-right white.
    auto sheet = texturetest::MakeTexture(16, 16, [](int x, int y) { return texturetest::QuadrantTexel(x, y, 8); });
    // Without filtering, a sample near a cell's edge can't mix in the colour of the neighbouring
    // cell.
    sheet->SetBilinear(false);
    sheet->Upload();
    // Frames count along the rows from the top left: 0 top-left, 1 top-right, 2 bottom-left, 3
    // bottom-right.
    const uint32_t cells[] = {texturetest::kBlue, texturetest::kWhite, texturetest::kRed, texturetest::kGreen};
    for (int frame = 0; frame < 4; ++frame) {
        auto e = std::make_unique<ParticleSystemVer2>();
        e->lifeInitial = 1000.0f;
        e->Track(TRACK_X).SetDefault(0.0f, 0.0f);
        e->Track(TRACK_Y).SetDefault(0.0f, 0.0f);
        e->Track(TRACK_FPS).SetDefault(10.0f, 0.0f);
        e->isAnimation = true;
        e->frameWidth = e->frameHeight = 8;
        e->SetParticleTexture(sheet.get());
        e->SetPosition(100.0f + 30.0f * frame, 100);
        e->Reset();
        // The extra 0.05 stops halfway through a frame, away from rounding at the border: frame 2
        // gets 0.25 x 10 = 2.5 frames and shows cell 2.
        e->Update(0.1f * float(frame) + 0.05f);
        ASSERT_EQ(e->Particles()[0].frame, frame);
        e->Draw();
        EXPECT_EQ(Pixel(100 + 30 * frame, 100), cells[frame]) << frame;
    }
}

TEST_F(EmitterPixels, HotPointMovesTheQuad)
{
    auto centred = Still(300, 300);
    centred->Draw();
    EXPECT_EQ(Pixel(296, 296), kWhite);
    EXPECT_EQ(Pixel(304, 304), kWhite);

    auto corner = Still(500, 300);
    corner->hotPoint = FPoint(0.0f, 0.0f); // the quad's lower-left corner on the particle
    corner->Draw();
    // With the hot point at the corner the quad runs from 500 to 510 and from 300 to 310, so 496,
    // 296 falls outside and 509, 309 inside.
    EXPECT_EQ(Pixel(496, 296), kBlack);
    EXPECT_EQ(Pixel(501, 301), kWhite);
    EXPECT_EQ(Pixel(509, 309), kWhite);

    // The plain draw ignores the hot point.
    auto plain = Still(600, 300);
    plain->hotPoint = FPoint(0.0f, 0.0f);
    plain->DrawPlain();
    // This pixel would be black if the hot point counted, as the quad would then begin at 600,
    // 300.
    EXPECT_EQ(Pixel(596, 296), kWhite);
}

TEST_F(EmitterPixels, ColourClampsAndTheAlphaFactor)
{
    auto e = Still(100, 400);
    Colour(*e, 300, -20, 128, 200);
    e->Reset();
    e->Update(0.01f);
    e->SetAlpha(0.5f);
    // The device colour is multiplied into the vertices while drawing, so it has to be set before
    // Draw; white afterwards makes it neutral again.
    Render::device->SetColorARGB(0xFFFFFF80u); // blue halved by the device colour
    e->Draw();
    Render::device->SetColorARGB(0xFFFFFFFFu);
    // The shared vertex buffer still holds the last draw, which shows the packed colour before any
    // blending. Alpha 200 x 0.5 = 100 is 0x64, and blue 128 x 128 / 255 is about 64, or 0x40.
    const uint32_t argb = GetParticleVertexBuffer().GetVertices()[0].color;
    EXPECT_EQ(argb, 0x64FF0040u); // alpha 200 x 0.5, red clamped, green clamped, blue 128 x 128 / 255
}

TEST_F(EmitterPixels, LinkedParticlesFollowTheEmitter)
{
    for (bool linked : {false, true}) {
        auto e = Still(100, 500);
        e->linkedParticles = linked;
        // The particle is already alive at 100 when the emitter moves to 140. A linked one is
        // carried along; an unlinked one stays where it was born.
        e->SetPosition(140, 500);
        e->Update(0.01f);
        e->Draw();
        EXPECT_EQ(Pixel(100, 500), linked ? kBlack : kWhite) << linked;
        EXPECT_EQ(e->Particles()[0].origin.x, linked ? 140.0f : 100.0f);
        // Wipes the frame for the second pass, which expects black where the first one drew white.
        Render::device->ClearAndPresent();
        Render::device->BeginScene();
        Render::device->Begin2D();
    }
}

TEST_F(EmitterPixels, ZeroLogicalSizeDrawsTheParticleSize)
{
    auto picture = texturetest::MakeSolidTexture(kWhite);
    // A picture with no logical size gives no proportions to work with, so the quad is sized by
    // the particle alone.
    picture->width = picture->height = 0;
    auto e = Still(400, 100, 6.0f);
    e->SetParticleTexture(picture.get());
    e->Draw();
    const std::vector<Render::Vertex>& v = GetParticleVertexBuffer().GetVertices();
    // The first two vertices lie on opposite sides of the quad: twice the half size 6 is 12.
    EXPECT_FLOAT_EQ(v[1].x - v[0].x, 12.0f);
    EXPECT_EQ(Pixel(405, 105), kWhite);
}

TEST_F(EmitterPixels, MaskPictureUnderTheParticles)
{
    testsupport::TempFolder dir("vantorel-mask-");
    std::filesystem::create_directories(dir / "Textures/Particles");
    sampledata::Picture mask(10, 10, 0xFF00FF00u);
    ASSERT_TRUE(sampledata::SaveBytes(dir / "Textures/Particles/ring.png", sampledata::EncodePng(mask)));
    const auto previous = std::filesystem::current_path();
    // The current folder belongs to the whole process, so it is put back straight after the load,
    // before an ASSERT can leave the test.
    std::filesystem::current_path(dir.Path());

    ParticleSystemVer2 e;
    e.emitterType = EMITTER_MASK;
    e.showEmitter = true;
    e.mask.SetScaleX(2.0f);
    e.LoadMask("textures/particles/ring.png");
    std::filesystem::current_path(previous);
    EXPECT_EQ(e.emitterMask, "ring.png");
    ASSERT_NE(e.GetMaskTexture(), nullptr);
    // The picture is one flat colour, so its 10 x 10 pixels share a single bucket.
    ASSERT_EQ(e.mask.Buckets().size(), 1u);
    EXPECT_EQ(e.mask.Buckets()[0].points.size(), 100u);

    std::filesystem::current_path(dir.Path());
    e.UploadResources();
    std::filesystem::current_path(previous);
    e.lifeInitial = 1000.0f;
    e.Track(TRACK_X).SetDefault(0.0f, 0.0f);
    e.Track(TRACK_Y).SetDefault(0.0f, 0.0f);
    e.Track(TRACK_ALPHA).SetDefault(0.0f, 0.0f); // particles invisible: only the mask shows
    e.SetPosition(200, 300);
    e.Reset();
    e.Update(0.01f);
    e.Draw();
    // Scaled by 2 in x, the 10 x 10 mask covers 190 to 210 across and 295 to 305 down. So 208, 302
    // shows it, while 307 down and 212 across are past its edges.
    EXPECT_EQ(Pixel(200, 300), 0xFF00FF00u);
    EXPECT_EQ(Pixel(208, 302), 0xFF00FF00u); // twice as wide
    EXPECT_EQ(Pixel(200, 307), kBlack);
    EXPECT_EQ(Pixel(212, 300), kBlack);
    // Released while the fixture's device still exists.
    e.ReleaseResources();
}
