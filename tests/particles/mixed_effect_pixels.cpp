/*
 * Renders a show parsed from XML and reads pixels back, checking fade timing and placement
 * together. The picture is registered under the id the XML names, then the show is reset, advanced
 * and drawn in that order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <tinyxml.h>

#include "particles/MixedEffect.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/device_fixture.h"
#include "sampledata/PictureWriters.h"
#include "support/TempFolder.h"

namespace {

using MixedEffectPixels = DeviceTest;

} // namespace

TEST_F(MixedEffectPixels, HalfFadedPictureAtTheShowsOffset)
{
    testsupport::TempFolder dir("vantorel-mixed-");
    ASSERT_TRUE(sampledata::SaveBytes(dir / "red.png", sampledata::EncodePng(sampledata::Picture(20, 20, 0xFFFF0000u))));
    Core::resourceManager.AddTexture(dir / "red.png", "mixed_red", "MixedPixels", true, false);

    TiXmlDocument doc;
    doc.Parse("<Show x='100' y='50'><Layers><Texture textureId='mixed_red' x='10' y='10'/></Layers>"
              "<Stages><S><ShowTexture textureId='mixed_red' time='2'/></S></Stages></Show>");
    MixedEffect show(doc.RootElement());
    show.Reset();
    show.Update(1.0f);
    Render::device->EnableTexturing(true);
    Render::device->SetBlendMode(0);
    show.Draw();

    // The offsets add up to (110, 60), so the picture covers 110..130 by 60..80. One second of the
    // two-second stage leaves red at about 255 / 2 over black.
    const uint32_t inside = Pixel(120, 70);
    EXPECT_NEAR(int((inside >> 16) & 0xFF), 128, 4) << std::hex << inside;
    EXPECT_EQ(Pixel(105, 55), 0xFF000000u);
    EXPECT_EQ(Pixel(135, 85), 0xFF000000u);
}
