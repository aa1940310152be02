/*
 * Loads the sample air faerie from its resource, skeleton, animation and spline files and checks
 * the loaded structure, the playing of its animations and the final picture. The fixture works
 * inside the sample folder because all paths are relative to it. The second test runs in a fixed
 * order: load, play, let the cloth settle, draw, then compare pixels. Its expected colours depend
 * on the pose and cloth reached by the earlier steps.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/faerie/model/FaerieAnimation.h"
#include "game/faerie/model/FaerieSkeleton.h"
#include "game/faerie/model/FaerieWings.h"
#include "foundation/FileAccess.h"
#include "render/ResourceManagerImpl.h"
#include "render/device_fixture.h"

namespace fs = std::filesystem;

namespace {

// The current folder belongs to the whole process, so the old one is stored and put back;
// otherwise relative paths in later tests would lead elsewhere.
class SampleAirFaerie : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        saved_ = fs::current_path();
        fs::current_path(VANTOREL_SAMPLE_DIR);
        Core::resourceManager.LoadResourceFile("Faeries/Air/AirFaerieResources.xml");
        Core::resourceManager.UploadGroup("AirFaerie");
    }
    void TearDown() override
    {
        Core::resourceManager.ReleaseGroup("AirFaerie");
        fs::current_path(saved_);
        DeviceTest::TearDown();
    }

    static uint32_t Rgb(uint32_t argb) { return argb & 0xFFFFFFu; }

    fs::path saved_;
};

} // namespace

TEST_F(SampleAirFaerie, SkeletonLoadsWithItsClothMimicsAndDrawOrders)
{
    FaerieSkeleton skeleton;
    ASSERT_TRUE(skeleton.LoadFiles("Faeries/Air/AirSkeleton"));
    for (const char* name : {"Torso", "Head", "RightArm", "LeftArm", "Wand", "EndOfWand", "Hair"})
        EXPECT_NE(skeleton.FindBone(name), nullptr) << name;
    EXPECT_EQ(skeleton.root, skeleton.FindBone("Torso"));
    EXPECT_EQ(skeleton.head, skeleton.FindBone("Head"));
    EXPECT_TRUE(skeleton.FindBone("Hair")->dependent);
    EXPECT_EQ(skeleton.drawLists.size(), 4u);
    // Asserted before the next line, since at() throws when the name is not there.
    ASSERT_EQ(skeleton.cloths.count("Skirt"), 1u);
    EXPECT_EQ(skeleton.cloths.at("Skirt").Nodes().size(), 6u);
    // Three anchors for six nodes: half of the skirt is pinned and the rest hangs free.
    EXPECT_EQ(skeleton.root->anchors.size(), 3u);
    EXPECT_EQ(skeleton.head->mimicsJobs.count("Neutral"), 1u);
    EXPECT_EQ(skeleton.head->mimicsJobs.count("Blink"), 1u);
    EXPECT_EQ(skeleton.head->mimicsContainers.front().second->frames.size(), 6u);
    EXPECT_TRUE(skeleton.FindBone("LeftArm")->params[0].mirrorH);
    EXPECT_NE(skeleton.FindBone("RightArm")->params[2].texture, skeleton.FindBone("RightArm")->params[1].texture);
}

TEST_F(SampleAirFaerie, AnimationsPlayAndTheFigureDraws)
{
    FaerieSkeleton skeleton;
    ASSERT_TRUE(skeleton.LoadFiles("Faeries/Air/AirSkeleton"));

    std::unique_ptr<char[]> text = ReadWholeFile("Faeries/Air/AirAnimations.xml", nullptr, 1);
    // The parser works inside this buffer and its nodes point into it, so the text has to live as
    // long as the document is used.
    ASSERT_TRUE(text);
    rapidxml::xml_document<> doc;
    doc.parse<0>(text.get());
    std::map<std::string, FaerieAnimation> plain, mirrored;
    for (auto* a = doc.first_node()->first_node("Animation"); a; a = a->next_sibling("Animation")) {
        const std::string name = a->first_attribute("name")->value();
        FaerieAnimation::Load(a, plain[name], false);
        FaerieAnimation::Load(a, mirrored[name], true);
    }
    for (const char* name : {"FreeFlyAnimation", "Idle", "FlyToPoint", "Wave"})
        EXPECT_EQ(plain.count(name), 1u) << name;
    EXPECT_FLOAT_EQ(plain["Idle"].keys[1].time, 0.5f);

    std::unique_ptr<char[]> splines = ReadWholeFile("Faeries/Air/AirSplines.xml", nullptr, 1);
    ASSERT_TRUE(splines);
    rapidxml::xml_document<> splineDoc;
    splineDoc.parse<0>(splines.get());
    auto* spline = splineDoc.first_node()->first_node("spline");
    ASSERT_NE(spline, nullptr);
    // Adds the points to an animation loaded above, so it must come after the loop. The square
    // brackets would create an empty animation for a name not yet there.
    FaerieAnimation::LoadSplinePoints(plain[spline->first_attribute("name")->value()], spline);
    EXPECT_FLOAT_EQ(plain["FlyToPoint"].keys[1].pose.x, 120.0f);

    skeleton.SetAnimation(plain["Wave"]);
    skeleton.Update(0.5f);
    EXPECT_EQ(skeleton.FindBone("RightArm")->currentParam, 2);
    skeleton.SetAnimation(plain["FreeFlyAnimation"]);
    // Checked before the next update: setting the animation is by itself enough to queue the
    // mimics.
    EXPECT_FALSE(skeleton.head->mimicsQueue.empty());
    // No time passes, but the bones take the new animation's first pose before the skirt is hung
    // from them.
    skeleton.Update(0.0f);
    // The skirt hangs from its three pinned nodes.
    SetClothGravity(math::Vector3(0.0f, -1.0f, 0.0f));
    // UpdateCloth takes no time, so each call is one step; 300 of them let the free nodes sink and
    // settle.
    for (int i = 0; i < 300; ++i)
        skeleton.UpdateCloth();
    // The gravity is global and would pull on cloths in other tests as well.
    SetClothGravity(math::Vector3());
    const SpringMesh& skirt = skeleton.cloths.at("Skirt");
    EXPECT_NEAR(skirt.Nodes()[0].position.x, -20.0f, 0.01f);
    EXPECT_NEAR(skirt.Nodes()[0].position.y, -26.0f, 0.01f);
    // Node 4 is free and has sunk below -40, while pinned node 0 keeps its place at -26.
    EXPECT_LT(skirt.Nodes()[4].position.y, -40.0f);
    skeleton.UpdateMimics(400.0f, 300.0f, 0.0f, 0.02f);

    Render::device->EnableTexturing(true);
    Render::device->SetBlendMode(0);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(400.0f, 300.0f, 0.0f));
    skeleton.Draw();
    Render::device->PopMatrix();

    // Screen y is 300 plus the skeleton's y, and larger values lie higher: the skirt point at 262
    // is y = -38, between the pinned row and the sunken one.
    EXPECT_EQ(Rgb(Pixel(400, 290)), 0x60A0E0u);      // torso
    EXPECT_EQ(Rgb(Pixel(400, 356)), 0xF0D0B0u);      // head, above the eyes
    EXPECT_EQ(Rgb(Pixel(400, 200)), 0u);             // below the figure
    EXPECT_EQ(Rgb(Pixel(400, 262)), 0x3070C0u);      // the skirt under the torso
}
