// A faerie bone whose skeleton names a morph takes the map's own through the
// morph seam, starts it at the pair's first frame and steps it.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "foundation/Log.h"
#include "game/decorations/MorphMap.h"
#include "game/faerie/model/FaerieSkeleton.h"
#include "particles/MorphSeam.h"
#include "render/ResourceManagerImpl.h"
#include "render/device_fixture.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class MorphFaerie : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        Log::Instance().Open(dir_.Path() + "/log.htm", true);
        saved_ = fs::current_path();
        fs::current_path(VANTOREL_SAMPLE_DIR);
        Core::resourceManager.LoadResourceFile("Faeries/Air/AirFaerieResources.xml");
        Core::resourceManager.UploadGroup("AirFaerie");
        previous_ = SetMorphMapLookup([](const std::string& name) { return MorphMap::Get().Find(name); });
    }
    void TearDown() override
    {
        SetMorphMapLookup(previous_);
        MorphMap::Get().Clear();
        Core::resourceManager.ReleaseGroup("AirFaerie");
        fs::current_path(saved_);
        Log::Instance().Close();
        DeviceTest::TearDown();
    }

    testsupport::TempFolder dir_{"vantorel-morphfaerie-"};
    fs::path saved_;
    MorphMapLookup previous_;
};

TEST_F(MorphFaerie, TheAirFaeriesArmStartsAndStepsTheMapsMorph)
{
    // Her morph file, loaded from a copy so that its twin lands in the test's folder.
    const std::string file = dir_.Path() + "/AirSkeletonMorphers.xml";
    fs::copy_file("Faeries/Air/AirSkeletonMorphers.xml", file);
    MorphMap::Get().Load(file);
    const std::shared_ptr<Morpher> morph = MorphMap::Get().Find("air_arm_raise");
    ASSERT_TRUE(morph);
    EXPECT_EQ(morph->GetTextureRect().width, 12);

    FaerieSkeleton skeleton;
    ASSERT_TRUE(skeleton.LoadFiles("Faeries/Air/AirSkeleton"));
    FaerieBone* arm = skeleton.FindBone("RightArm");
    ASSERT_NE(arm, nullptr);
    ASSERT_EQ(arm->morphers.count({1, 2}), 1u);
    EXPECT_EQ(arm->morphers.at({1, 2}), morph);

    arm->srcParam = 1;
    arm->dstParam = 2;
    morph->x = morph->y = 7.0f;
    arm->UpdateMorph(0.25f);
    EXPECT_EQ(arm->activeMorpher, morph);
    EXPECT_TRUE(morph->active);
    EXPECT_FLOAT_EQ(morph->x, 0.0f);
    EXPECT_FLOAT_EQ(morph->GetProgress(), 0.25f);
    arm->UpdateMorph(0.75f);
    EXPECT_FLOAT_EQ(morph->GetProgress(), 0.75f);
    // Halfway up, the arm is the morph's grid between its two shapes.
    EXPECT_GT(morph->GetDrawVertex(0).x, morph->GetSourceVertex(0).x - 1.0f);

    Render::device->EnableTexturing(true);
    Render::device->SetBlendMode(0);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(400.0f, 300.0f, 0.0f));
    skeleton.Draw();
    Render::device->PopMatrix();
    EXPECT_EQ(Pixel(400, 290) & 0xFFFFFFu, 0x60A0E0u);  // the torso, drawn around the morphing arm
}

}  // namespace
