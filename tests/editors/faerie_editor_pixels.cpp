// The faerie editor's screen drawn headless: the grey ground, the earth faerie
// at the default position and the two guides through it in the guide colour.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "foundation/MessageBoxSink.h"
#include "foundation/XmlDocument.h"
#include "game/faerie/Faerie.h"
#include "game/faerie/FaerieCalls.h"
#include "render/ResourceManagerImpl.h"
#include "render/device_fixture.h"
#include "support/SilentFaerieCalls.h"
#include "tools/editors/FaerieEditor.h"

namespace fs = std::filesystem;

namespace {

class FaerieEditorPixels : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        saved_ = fs::current_path();
        fs::current_path(VANTOREL_SAMPLE_DIR);
        Core::resourceManager.LoadResourceFile("Faeries/Air/AirFaerieResources.xml");
        Core::resourceManager.UploadGroup("AirFaerie");
        testsupport::SetSilentFaerieCalls();
        earth_ = Faerie::Create("earth");
        earth_->Init("Faeries/Earth/EarthFaerie.xml");
    }
    void TearDown() override
    {
        Faerie::SetCurrent(nullptr);
        earth_.reset();
        Core::resourceManager.ReleaseGroup("AirFaerie");
        fs::current_path(saved_);
        DeviceTest::TearDown();
    }
    static uint32_t Rgb(uint32_t argb) { return argb & 0xFFFFFFu; }

    MessageBoxRecorder boxes_;
    fs::path saved_;
    std::shared_ptr<Faerie> earth_;
};

}  // namespace

TEST_F(FaerieEditorPixels, GreyGroundFaerieAtTheDefaultPositionAndBothGuides)
{
    ::TiXmlDocument document;
    Xml::ParsePaddedText(document, std::string("<FaerieEditor name='Test'>"
                                               "<AnimationControl x='200' y='250' width='500' height='20' "
                                               "marker_width='10' step_count='10'><ScaleColor/>"
                                               "<InactiveMarkerColor/><ActiveMarkerColor/><MarkerOutlineColor/>"
                                               "<PlaybackPinColor/></AnimationControl>"
                                               "<GuideColor r='0' g='200' b='255'/></FaerieEditor>"));
    FaerieEditor editor("Test", document.RootElement());  // no position: (400, 300)
    editor.AcceptMessage(Message("StartEditor"));
    Render::device->SetBlendMode(0);
    editor.Draw();

    EXPECT_EQ(Rgb(Pixel(100, 100)), 0x505050u);  // the ground
    EXPECT_EQ(Rgb(Pixel(760, 40)), 0x505050u);
    EXPECT_EQ(Rgb(Pixel(100, 300)), 0x00C8FFu);  // the horizontal guide
    EXPECT_EQ(Rgb(Pixel(780, 300)), 0x00C8FFu);
    EXPECT_EQ(Rgb(Pixel(400, 60)), 0x00C8FFu);   // the vertical guide
    EXPECT_EQ(Rgb(Pixel(400, 580)), 0x00C8FFu);
    EXPECT_EQ(Rgb(Pixel(396, 290)), 0x60A0E0u);  // her torso, beside the guide
    EXPECT_EQ(Rgb(Pixel(396, 332)), 0xF0D0B0u);  // her head
    EXPECT_EQ(Rgb(Pixel(396, 400)), 0x505050u);  // nothing above her
}
