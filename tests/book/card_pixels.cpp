// Page layers drawn headless: a half-faded picture, the plain rectangle over
// the page and an effect clipped at the page's edge under the page's offset.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "book/card_support.h"
#include "foundation/Log.h"
#include "game/book/CardLayerEffect.h"
#include "game/book/CardLayerPlainRectangle.h"
#include "game/book/CardLayerTexture.h"
#include "particles/ParticleModule.h"
#include "particles/ParticleSystemVer2.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/device_fixture.h"
#include "sampledata/PictureWriters.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kBlack = 0xFF000000u;

int Channel(uint32_t argb, int shift) { return int((argb >> shift) & 0xFF); }

// SetUp and TearDown mirror each other: the device comes up first and goes down last, because the
// particle texture and the render state set in between belong to it. The working folder is changed
// back before the fixture's members die, so the temporary folder is no longer current when it
// goes.
class CardPixels : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        saved_ = fs::current_path();
        fs::current_path(dir_.Path());
        Log::Instance().Open(dir_.Path() + "/log.htm", true);
        CreateFallbackParticleTexture();
        Render::device->EnableTexturing(true);
        Render::device->SetBlendMode(0);
    }
    void TearDown() override
    {
        EffectLibrary::Instance().Clear();
        DestroyFallbackParticleTexture();
        Log::Instance().Close();
        fs::current_path(saved_);
        DeviceTest::TearDown();
    }
    void Clear(uint32_t argb)
    {
        // Texturing is off for the fill so that the colour alone decides the pixels, and back on
        // afterwards because the layers are drawn in the state SetUp left.
        Render::device->EnableTexturing(false);
        FillRect(0, 0, Width, Height, argb);
        Render::device->EnableTexturing(true);
    }
    // Returns the first layer the card holds, so a second call in one test would hand back the
    // earlier layer again. Text that yields no layer makes at() throw, and a layer of another type
    // makes the caller's reference cast throw. The parsed document dies on return, while the layer
    // lives on in card_.
    CardLayer& Load(const std::string& layers)
    {
        cardtest::XmlText xml("<Layers>" + layers + "</Layers>");
        card_.LoadLayers(xml.Root());
        return *card_.layers.at(0);
    }

    testsupport::TempFolder dir_{"vantorel-cardpixels-"};
    fs::path saved_;
    cardtest::FakeCard card_;
};

}  // namespace

TEST_F(CardPixels, TextureHalfWayThroughItsFadeIsDrawnAtHalfAlpha)
{
    ASSERT_TRUE(sampledata::SaveBytes(dir_ / "red.png", sampledata::EncodePng(sampledata::Picture(20, 20, 0xFFFF0000u))));
    Core::resourceManager.AddTexture(dir_ / "red.png", "cp_red", "CardPixels", true, false);
    // Twenty pixels from 10 on cover 10 to 29, so the probes at x = 9 and x = 30 lie just outside
    // the picture and the one at 20 well inside.
    auto& layer = dynamic_cast<CardLayerTexture&>(Load("<Texture textureId='cp_red' x='10' y='10'/>"));
    Clear(0xFF0000FFu);
    layer.Draw();
    EXPECT_EQ(Pixel(20, 20), 0xFF0000FFu) << "a hidden texture draws nothing";
    layer.Show(2.0f);
    // One second of a two second fade gives alpha 0.5. Red over blue then leaves about 255 * 0.5 =
    // 128 in red and 127 in blue, with 3 allowed for rounding.
    layer.Update(1.0f);
    layer.Draw();
    const uint32_t inside = Pixel(20, 20);
    EXPECT_NEAR(Channel(inside, 16), 128, 3) << std::hex << inside;
    EXPECT_NEAR(Channel(inside, 0), 127, 3) << std::hex << inside;
    EXPECT_EQ(Pixel(9, 20), 0xFF0000FFu);
    EXPECT_EQ(Pixel(30, 20), 0xFF0000FFu);
    EXPECT_EQ(Render::GetColorStackDepth(), 0);
}

TEST_F(CardPixels, PlainRectangleCoversThePageWhateverItsPosition)
{
    // The colour text ends with its alpha: 00 FF 00 FF reads as opaque green, which is 0xFF00FF00
    // in the pixel's alpha-first order.
    auto& layer = dynamic_cast<CardLayerPlainRectangle&>(
        Load("<PlainRectangle rectangleId='veil' color='#00FF00FF' x='300' y='250'/>"));
    Clear(kBlack);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(100.0f, 50.0f, 0.0f));
    layer.FadeIn(0.0f);
    layer.Draw();
    Render::device->PopMatrix();
    // The corners are inclusive: 100 to 394 is 295 columns and 50 to 455 is 406 rows, starting at
    // the translated origin. The next loop probes one pixel beyond each side, and (420, 320),
    // which a rectangle placed at its own x and y would start near.
    for (auto [x, y] : {std::pair{100, 50}, {394, 50}, {100, 455}, {394, 455}, {250, 250}})
        EXPECT_EQ(Pixel(x, y), 0xFF00FF00u) << x << "," << y;
    for (auto [x, y] : {std::pair{99, 200}, {395, 200}, {200, 49}, {200, 456}, {420, 320}})
        EXPECT_EQ(Pixel(x, y), kBlack) << x << "," << y;
}

TEST_F(CardPixels, EffectIsClippedAtThePagesRightEdgeUnderTheOffset)
{
    ParticleEffect still;
    still.name = "cp_still";
    auto emitter = std::make_unique<ParticleSystemVer2>();
    // A life of 1000 seconds keeps the 0.01 second step from ageing the particle noticeably, and
    // the constant tracks hold it at the effect's own position.
    emitter->lifeInitial = 1000.0f;
    emitter->Track(TRACK_X).SetDefault(0.0f, 0.0f);
    emitter->Track(TRACK_Y).SetDefault(0.0f, 0.0f);
    emitter->Track(TRACK_SIZE).SetDefault(20.0f, 0.0f);
    still.AddEmitter(std::move(emitter));
    ASSERT_TRUE(cardtest::LoadEffects(dir_.Path() + "/fx.xml", {&still}));

    auto& layer = dynamic_cast<CardLayerEffect&>(Load("<Effect effectId='cp_still' x='285' y='200'/>"));
    layer.Show(0.0f);
    layer.Update(0.01f);
    Clear(kBlack);
    Render::device->PushMatrix();
    // The clip has to move with this offset. The page's right edge at 295 becomes 395 on the
    // screen; a clip left at 295 would hide the whole particle, which starts at 365, and the white
    // probes would fail.
    Render::device->Translate(math::Vector3(100.0f, 50.0f, 0.0f));
    layer.Draw();
    Render::device->PopMatrix();
    // The particle spans 265 .. 305 of the page, 365 .. 405 on the screen.
    EXPECT_EQ(Pixel(370, 250), 0xFFFFFFFFu);
    // The probes at 393 and 397 stand on either side of the edge at 395, both within the
    // particle's span, so only clipping can tell them apart.
    EXPECT_EQ(Pixel(393, 250), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(397, 250), kBlack) << "clipped at the page's right edge";
    EXPECT_EQ(Pixel(403, 250), kBlack);
    EXPECT_EQ(Pixel(360, 250), kBlack);
}
