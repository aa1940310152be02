// The sample model: read by a resource list on a loader thread, then cloned,
// updated and drawn on the main thread.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "render/ModelAnimation.h"
#include "render/RenderDeviceInterface.h"
#include "render/ResourceManagerImpl.h"
#include "render/ShaderProgram.h"
#include "render/device_fixture.h"
#include "scenegraph/model/MeshNode.h"
#include "scenegraph/model/ModelAnimationFactory.h"
#include "scenegraph/model/ModelAnimationResource.h"
#include "scenegraph/model/ModelNode.h"
#include "scenegraph/model/SkinnedMesh.h"
#include "support/TempFolder.h"

namespace {

using Render::device;
using V = math::Vector3;

class SampleModel : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        const std::string sample = VANTOREL_SAMPLE_DIR;
        ASSERT_TRUE(std::filesystem::exists(sample + "/Models/sample.xml")) << "the sample-data tool has not run";
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(sample);
        SceneGraph::InstallModelAnimations();
    }
    void TearDown() override
    {
        std::filesystem::current_path(previous_);
        DeviceTest::TearDown();
    }
    std::filesystem::path previous_;
    testsupport::TempFolder dir_{"scenemodel_sample"};
};

TEST_F(SampleModel, LoadedOnALoaderThreadDrawnOnTheMain)
{
    const std::string list = dir_ / "models.xml";
    std::ofstream(list) << R"(<Resources><Shaders><shader id="SkinningDefault" vs="shaders/SkinningDefault.vsh" ps="shaders/SkinningDefault.psh"/></Shaders>
      <ModelAnimations><animation id="scene_threaded" path="Models/sample.xml"><scaling x="40" y="40" z="40"/><rotation y="0.3"/></animation></ModelAnimations></Resources>)";
    auto loader = window_->CreateLoaderContext();
    ASSERT_TRUE(loader);
    std::thread thread([&] {
        ASSERT_TRUE(loader->MakeCurrent());
        Core::resourceManager.LoadResourceFile(list);
        loader->Release();
    });
    thread.join();

    auto clone = Core::resourceManager.GetModelAnimation("scene_threaded");
    ASSERT_TRUE(clone);
    auto* model = dynamic_cast<SceneGraph::ModelAnimationResource*>(clone.get());
    ASSERT_TRUE(model && model->GetModel());
    const auto& root = model->GetModel();
    EXPECT_EQ(3u, root->GetChildren().size());  // panel, badge, strip
    auto strip = std::dynamic_pointer_cast<SceneGraph::MeshNode>(root->FindNode("strip"));
    ASSERT_TRUE(strip);
    EXPECT_TRUE(std::dynamic_pointer_cast<SceneGraph::SkinnedMesh>(strip->GetMeshes().at(0)));

    clone->SetPosition(FPoint(400, 300));
    clone->Update(0.0f);
    // The badge nested in the panel shows where its world transform puts it.
    const V centre = V(0, 0.375f, 0).Transform(root->FindNode("badge")->GetWorldTransform());
    device->EnableTexturing(true);
    clone->Draw();
    EXPECT_NE(0xFF000000u, Render::ReadFrame(int(centre.x), int(centre.y), 1, 1).At(0, 0));

    // Another clone is the prototype's again, not this one's.
    auto second = Core::resourceManager.GetModelAnimation("scene_threaded");
    auto* secondModel = dynamic_cast<SceneGraph::ModelAnimationResource*>(second.get());
    secondModel->Update(0.0f);
    EXPECT_NE(root->FindNode("panel")->GetWorldTransform(), secondModel->GetModel()->FindNode("panel")->GetWorldTransform());
}

// The sample picture's four bands, top to bottom, each drawn with alpha
// 0x80 over what lies below: c x 128/255 + below x 127/255.
constexpr uint32_t kBands[4] = {0xE04030u, 0x40C040u, 0x3060E0u, 0xF0E060u};

uint32_t HalfOver(uint32_t rgb, uint32_t below)
{
    const float a = 128.0f / 255.0f;
    uint32_t out = 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        const float c = float((rgb >> shift) & 0xFF) * a + float((below >> shift) & 0xFF) * (1.0f - a);
        out |= uint32_t(std::lround(c)) << shift;
    }
    return out;
}

bool Near(uint32_t a, uint32_t b)
{
    for (int shift : {16, 8, 0})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 2) return false;
    return true;
}

// Each mesh node shows every band once blended over the background; drawn
// twice (the nested badge once was) it would show the band blended over
// itself. The skinned spike takes the shader path when it is there.
TEST_F(SampleModel, EachMeshNodeBlendsOnce)
{
    const std::string list = dir_ / "models.xml";
    std::ofstream(list) << R"(<Resources><Shaders><shader id="SkinningDefault" vs="shaders/SkinningDefault.vsh" ps="shaders/SkinningDefault.psh"/></Shaders>
      <ModelAnimations><animation id="scene_blended" path="Models/sample.xml"><scaling x="40" y="40" z="40"/><rotation y="0.3"/></animation></ModelAnimations></Resources>)";
    Core::resourceManager.LoadResourceFile(list);
    // The program kept from an earlier test's device is built again for this one.
    if (Render::ShaderProgram* shader = Core::resourceManager.GetShader("SkinningDefault")) shader->Upload();
    auto clone = Core::resourceManager.GetModelAnimation("scene_blended");
    auto* model = dynamic_cast<SceneGraph::ModelAnimationResource*>(clone.get());
    ASSERT_TRUE(model && model->GetModel());
    const auto& root = model->GetModel();
    clone->SetPosition(FPoint(400, 300));
    clone->Update(0.0f);

    const uint32_t background = 0xFF206080u;
    FillRect(0, 0, Width, Height, background);
    device->EnableAlphaBlending(true);
    device->SetBlendMode(Render::BLEND_ALPHA);
    device->EnableTexturing(true);
    clone->Draw();
    const Render::FrameImage frame = Render::ReadFrame(0, 0, Width, Height);

    // The band centres along each node's y axis, top band first. The quads
    // span -1..1; the spike rises 0..2 from its root bone, which carries it.
    const struct {
        const char* node;
        const char* carrier;
        float top;
    } meshes[] = {{"panel", "panel", 0.75f}, {"badge", "badge", 0.75f}, {"strip", "root_bone", 1.75f}};
    for (const auto& mesh : meshes) {
        const auto carrier = root->FindNode(mesh.carrier);
        ASSERT_TRUE(carrier && root->FindNode(mesh.node));
        for (int band = 0; band < 4; ++band) {
            const V at = V(0, mesh.top - 0.5f * band, 0).Transform(carrier->GetWorldTransform());
            const uint32_t once = HalfOver(kBands[band], background);
            const uint32_t got = frame.At(int(at.x), int(at.y));
            std::ostringstream text;
            text << mesh.node << " band " << band << ": got " << std::hex << got << ", once " << once << ", twice "
                 << HalfOver(kBands[band], once);
            EXPECT_TRUE(Near(once, got)) << text.str();
        }
    }
}

}  // namespace
