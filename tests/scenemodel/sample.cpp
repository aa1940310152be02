// The sample model: read by a resource list on a loader thread, then cloned,
// updated and drawn on the main thread.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "render/ModelAnimation.h"
#include "render/ResourceManagerImpl.h"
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

}  // namespace
