// The mixed effects reach the real morphs of the map through the particles'
// morph seam.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <tinyxml.h>

#include "decorations/morph_support.h"
#include "foundation/Log.h"
#include "foundation/MessageBoxSink.h"
#include "game/decorations/MorphMap.h"
#include "particles/MixedEffect.h"
#include "particles/MorphSeam.h"
#include "render/device_fixture.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Installs a lookup that sends the particles' requests for a morph to the one global map. An
// effect then gets the same object that a test finds by name, and the test can watch it directly.
class MorphSeam : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        Log::Instance().Open(dir_.Path() + "/log.htm", true);
        // The setter returns the lookup it replaces, which is kept so that TearDown can put it
        // back.
        previous_ = SetMorphMapLookup([](const std::string& name) { return MorphMap::Get().Find(name); });
        Render::device->EnableTexturing(true);
        Render::device->SetBlendMode(0);
    }
    // The map and the lookup are global, so both are put back here, or morphs of this test would
    // still be found by the next one. The device goes last.
    void TearDown() override
    {
        SetMorphMapLookup(previous_);
        MorphMap::Get().Clear();
        Log::Instance().Close();
        DeviceTest::TearDown();
    }

    testsupport::TempFolder dir_{"vantorel-morphseam-"};
    MorphMapLookup previous_;
};

TEST_F(MorphSeam, ShowMorpherStartsStepsAndDrawsTheMapsMorph)
{
    morphtest::AddPicture(dir_.Path(), "ms_red", 40, 20, 0xFFFF0000u);
    morphtest::AddPicture(dir_.Path(), "ms_blue", 40, 20, 0xFF0000FFu);
    const std::string file = dir_.Path() + "/SeamMorphs.xml";
    // The two triangles cover the whole 40 x 20 picture. The lifetime of 9 differs from the show's
    // time of 4, so the check below can tell which one is in force.
    testsupport::WriteFile(file, "<M><Morpher name='seam' lifetime='9' position='0,0' time_smoothing='0' "
                                 "src_texture_id='ms_red' dst_texture_id='ms_blue'>"
                                 "<vertex src='0,0,0' dst='0,0,0'/><vertex src='39,0,0' dst='39,0,0'/>"
                                 "<vertex src='0,19,0' dst='0,19,0'/><vertex src='39,19,0' dst='39,19,0'/>"
                                 "<triangle indices='0,1,2'/><triangle indices='1,3,2'/></Morpher></M>");
    MorphMap::Get().Load(file);
    const std::shared_ptr<Morpher> morph = MorphMap::Get().Find("seam");
    ASSERT_TRUE(morph);

    TiXmlDocument doc;
    doc.Parse("<Show x='100' y='50'><Layers><Morpher morpherId='seam' x='10' y='20' cycled='true'/></Layers>"
              "<Stages><S><ShowMorpher morpherId='seam' time='4'/></S></Stages></Show>");
    MixedEffect show(doc.RootElement());
    show.Reset();
    // The holder's settings are the shared morph's own.
    EXPECT_EQ(show.GetMorpherLayer("seam")->GetMorpher(), morph.get());
    EXPECT_FLOAT_EQ(morph->lifetime, 4.0f);
    EXPECT_TRUE(morph->active);
    EXPECT_TRUE(morph->cycled);
    EXPECT_FLOAT_EQ(morph->x, 10.0f);
    // 4.5 of 4 seconds would be 1.125, so progress is clamped to 1 and the direction becomes -1.
    show.Update(4.5f);  // past the end: the cycled morph turns back
    EXPECT_FLOAT_EQ(morph->GetProgress(), 1.0f);
    EXPECT_EQ(morph->direction, -1);

    FillRect(0, 0, Width, Height, 0xFF000000u);
    show.Draw();
    // The show's (100, 50) and the layer's (10, 20) add up to (110, 70), so the morph covers x 110
    // to 150 and y 70 to 90. At progress 1 its middle is the blue destination, and x 105 is still
    // background.
    EXPECT_EQ(Pixel(130, 80), 0xFF0000FFu);
    EXPECT_EQ(Pixel(105, 80), 0xFF000000u);
}

TEST_F(MorphSeam, TheSamplesWizardShowDrawsItsMorph)
{
    // The sample's morphs over its pictures; the twin goes to a folder of the test's own.
    const fs::path sample = VANTOREL_SAMPLE_DIR;
    fs::copy_file(sample / "Morphers.xml", dir_.Path() + "/Morphers.xml");
    const fs::path previous = fs::current_path();
    // The picture and show paths below are relative to the sample folder, while the morph file is
    // named by its full path in the test's folder.
    fs::current_path(sample);
    // The pictures are registered before the morphs are loaded, because a morph adjusts its places
    // to its picture's size when it is built.
    Core::resourceManager.AddTexture("textures/stone.jpg", "stone", "MorphSample", true, false);
    Core::resourceManager.AddTexture("textures/logo.png", "logo", "MorphSample", true, false);
    MorphMap::Get().Load(dir_.Path() + "/Morphers.xml");
    EXPECT_TRUE(fs::exists(dir_.Path() + "/Morphers.bin"));
    const std::shared_ptr<Morpher> morph = MorphMap::Get().Find("wizard_morph");
    ASSERT_TRUE(morph);
    EXPECT_TRUE(morph->IsTimeSmoothing());
    EXPECT_EQ(MorphMap::Get().Names().size(), 5u);  // with the Air lid's two

    MessageBoxRecorder boxes;
    std::unique_ptr<MixedEffect> show;
    LoadMixedEffect("Introduction/Scene 2/WizardMixedEffect.xml", show);
    // Comes ahead of the ASSERT, which would leave the test at once and skip it.
    fs::current_path(previous);
    ASSERT_TRUE(show);
    show->Reset();
    ASSERT_TRUE(show->NextStage());
    show->Update(1.0f);  // past the command's delay
    EXPECT_TRUE(morph->active);
    EXPECT_TRUE(morph->cycled);
    // The first update gets past the delay and starts the morph; this one has time left to move
    // its clock.
    show->Update(1.0f);
    EXPECT_GT(morph->GetProgress(), 0.0f);

    FillRect(0, 0, Width, Height, 0xFF000000u);
    show->Draw();
    // The morph's corner of the show, clear of its pictures.
    EXPECT_NE(Pixel(480, 320), 0xFF000000u);
}

}  // namespace
