// Model files: the node tree, meshes, bones, materials and refusals; the
// resource's placement, clones and position.
#include <gtest/gtest.h>

#include <rapidxml/rapidxml.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

#include "foundation/Log.h"
#include "scenegraph/Material.h"
#include "scenegraph/model/Animation.h"
#include "scenegraph/model/BoneContent.h"
#include "scenegraph/model/Mesh.h"
#include "scenegraph/model/MeshNode.h"
#include "scenegraph/model/ModelAnimationFactory.h"
#include "scenegraph/model/ModelAnimationResource.h"
#include "scenegraph/model/ModelNode.h"
#include "scenegraph/model/SkinnedMesh.h"
#include "scenegraph/model/XmlContentProvider.h"
#include "support/TempFolder.h"

namespace {

using namespace SceneGraph;
using V = math::Vector3;

// Writes small model files into a temporary folder, loads them and inspects the resulting nodes,
// meshes, bones, materials and animations. A refused file is recognised by a null model together
// with a new log entry, so the fixture keeps its own log in that folder. The later tests go one
// layer up: they wrap a model file in a resource entry, then place, clone, step and draw the
// resource.
const char* const kTriangle =
    R"(<vertices count="3"><vertex x="0" y="0" z="0" tv="0.25"/><vertex x="1" y="0" z="0"/><vertex x="0" y="1" z="0"/></vertices>)"
    R"(<faces count="1"><face a="0" b="1" c="2"/></faces>)";

class ModelFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.Made());
        Log::Instance().Open(dir_ / "log.htm", true);
    }
    // Closes the log before dir_ is destroyed, since the log file lives in that folder.
    void TearDown() override { Log::Instance().Close(); }

    // The temporary stream is destroyed at the end of its statement, so the text is flushed and
    // the file closed before the path is handed to a reader. A second call with the same name
    // replaces the file.
    std::string Write(const std::string& text, const std::string& name = "model.xml")
    {
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return dir_ / name;
    }
    std::shared_ptr<ModelNode> Load(const std::string& text) { return XmlContentProvider().Load(Write(text)); }
    // Reads the file through a second stream while the log is still open, so it sees just what the
    // log has already flushed.
    std::string LogText()
    {
        std::ifstream in(dir_ / "log.htm");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    size_t LogLength() { return LogText().size(); }

    testsupport::TempFolder dir_{"scenemodel_loader"};
};

TEST_F(ModelFile, TreeMeshesRefsAndDrawList)
{
    // One shared mesh is used four times. The reference to a missing mesh is skipped, leaving
    // inner with two meshes, and the unknown material leaves a null one. The second node called
    // inner is dropped because its parent already has a child of that name, so top ends with one
    // child.
    const std::string text = std::string(R"(<model name="m"><meshes><mesh id="tri">)") + kTriangle +
                             R"(</mesh></meshes>
      <node name="top"><matrix _41="1" _42="2" _43="3"/>
        <node name="inner"><mesh ref="tri"/><mesh ref="tri" material="none"/><mesh ref="missing"/>
          <node name="nested"><mesh ref="tri"/></node>
        </node>
        <node name="inner"/>
      </node>
      <node name="second"><mesh ref="tri"/></node></model>)";
    auto model = Load(text);
    ASSERT_TRUE(model);
    EXPECT_EQ("m", model->GetName());
    auto top = model->FindNode("top");
    ASSERT_TRUE(top);
    // Only _41.._43 given: everything else 0.
    EXPECT_EQ(0.0f, top->GetLocalTransform().m[0][0]);
    EXPECT_EQ(0.0f, top->GetLocalTransform().m[3][3]);
    EXPECT_EQ(V(1, 2, 3), top->GetLocalTransform().GetTranslation());

    auto inner = std::dynamic_pointer_cast<MeshNode>(model->FindNode("inner"));
    ASSERT_TRUE(inner);
    ASSERT_EQ(2u, inner->GetMeshes().size());
    EXPECT_NE(inner->GetMeshes()[0], inner->GetMeshes()[1]);
    // Every reference gets mesh data of its own with equal indices, so a change to one use does
    // not reach the other.
    EXPECT_NE(inner->GetMeshes()[0]->GetMeshData(), inner->GetMeshes()[1]->GetMeshData());
    EXPECT_EQ(inner->GetMeshes()[0]->GetMeshData()->GetIndices(), inner->GetMeshes()[1]->GetMeshData()->GetIndices());
    EXPECT_EQ(nullptr, inner->GetMeshes()[1]->GetMaterial());
    EXPECT_EQ(top, inner->GetParent());

    // The draw list holds every mesh node; the nested one also stays under its parent.
    const auto& drawList = model->GetChildren();
    // The three are inner, nested and second; top has no mesh and is left out.
    EXPECT_EQ(3u, drawList.size());
    ASSERT_TRUE(drawList.count("nested"));
    EXPECT_EQ(drawList.at("nested"), inner->GetChildren().at("nested"));
    EXPECT_EQ(inner, drawList.at("nested")->GetParent());
    EXPECT_EQ(1u, top->GetChildren().size());
}

TEST_F(ModelFile, BonesAndMaterials)
{
    // The three meshes cover the cases for bones. The first has a usable bone and one naming a
    // node that does not exist, the second declares a count of 0 and stays a plain mesh despite
    // its bone element, and the third has one bone without weights and is still skinned.
    const std::string text = std::string(R"(<model>
      <materials><material id="grey"><diffuse r="0.5" g="0.5" b="0.5" a="1"/></material></materials>
      <node name="bone"/>
      <node name="skin"><mesh material="grey">)") + kTriangle +
                             R"(<bones count="2"><bone node="bone"><weight vertex="0" weight="1"/><weight vertex="-4" weight="1"/></bone>
          <bone node="nowhere"/></bones></mesh>
        <mesh>)" + kTriangle + R"(<bones count="0"><bone node="bone"/></bones></mesh>
        <mesh>)" + kTriangle + R"(<bones count="1"><bone node="bone"/></bones></mesh></node></model>)";
    auto model = Load(text);
    ASSERT_TRUE(model);
    auto skin = std::dynamic_pointer_cast<MeshNode>(model->FindNode("skin"));
    ASSERT_TRUE(skin);
    ASSERT_EQ(3u, skin->GetMeshes().size());
    auto skinned = std::dynamic_pointer_cast<SoftwareSkinnedMesh>(skin->GetMeshes()[0]);
    ASSERT_TRUE(skinned);  // no shader program without a device
    EXPECT_FALSE(std::dynamic_pointer_cast<SkinnedMesh>(skin->GetMeshes()[1]));
    auto other = std::dynamic_pointer_cast<SkinnedMesh>(skin->GetMeshes()[2]);
    ASSERT_TRUE(other);
    auto bone = model->FindNode("bone");
    EXPECT_EQ(bone, skinned->GetBones()[0]->GetNode());
    EXPECT_EQ(bone, other->GetBones()[0]->GetNode());
    // A bone whose node is not found keeps its place with a null node, so bone indices still match
    // the file; users must check for null.
    EXPECT_EQ(nullptr, skinned->GetBones()[1]->GetNode());
    EXPECT_EQ(1u, skinned->GetBones()[0]->GetWeights().size());  // the negative vertex is dropped
    EXPECT_NE(std::string::npos, LogText().find("nowhere"));

    const auto material = skinned->GetMaterial();
    ASSERT_TRUE(material);
    // The file gives just a diffuse colour. Ambient still comes out at 0.5 with alpha 1, specular
    // at 0 with alpha 1, and the power keeps the default of a new Material.
    EXPECT_EQ(0.5f, material->GetAmbient().r);
    EXPECT_EQ(1.0f, material->GetAmbient().a);
    EXPECT_EQ(0.5f, material->GetDiffuse().g);
    EXPECT_EQ(0.0f, material->GetSpecular().r);
    EXPECT_EQ(1.0f, material->GetSpecular().a);
    EXPECT_EQ(Material().GetPower(), material->GetPower());
}

// A missing file, XML that ends with open tags and a wrong root element all give null without a
// log entry, unlike the refusals in the next test.
TEST_F(ModelFile, UnreadableFilesGiveNothingQuietly)
{
    const size_t before = LogLength();
    EXPECT_FALSE(XmlContentProvider().Load(dir_ / "absent.xml"));
    EXPECT_FALSE(Load("<model><node name=\"a\">"));
    EXPECT_FALSE(Load("<other/>"));
    EXPECT_EQ(before, LogLength());
}

TEST_F(ModelFile, RefusedCountsAndIndicesAreLogged)
{
    // Counts are refused when negative, too large or beyond what a 64-bit integer can hold. Face
    // indices must lie in 0 to count - 1, so with 3 vertices both 3 and -1 are refused. One bad
    // value rejects the whole model, not just its mesh.
    const char* const bodies[] = {
        R"(<vertices count="-1"/>)",
        R"(<vertices count="65537"/>)",
        R"(<vertices count="3"/><faces count="1048577"/>)",
        R"(<vertices count="3"/><faces count="1"><face a="0" b="1" c="3"/></faces>)",
        R"(<vertices count="3"/><faces count="1"><face a="-1" b="1" c="2"/></faces>)",
        R"(<vertices count="99999999999999999999"/>)",
    };
    for (const char* body : bodies) {
        // The log grows through the loop; cutting it at the old length keeps an earlier refusal
        // from satisfying the check for this body.
        const size_t before = LogLength();
        EXPECT_FALSE(Load(std::string("<model><node name=\"n\"><mesh>") + body + "</mesh></node></model>")) << body;
        const std::string log = LogText().substr(before);
        EXPECT_NE(std::string::npos, log.find("model.xml refused")) << body;
    }
    // Elements beyond the counts are not copied; a face beyond the count is not checked.
    auto model = Load(R"(<model><node name="n"><mesh><vertices count="1"><vertex x="1"/><vertex x="2"/></vertices>
        <faces count="0"><face a="7" b="7" c="7"/></faces></mesh></node></model>)");
    ASSERT_TRUE(model);
    auto node = std::dynamic_pointer_cast<MeshNode>(model->FindNode("n"));
    ASSERT_EQ(1u, node->GetMeshes()[0]->GetMeshData()->GetVertices().size());
    EXPECT_TRUE(node->GetMeshes()[0]->GetMeshData()->GetIndices().empty());
}

TEST_F(ModelFile, AnimationsBindChannelsToNodes)
{
    // The keys stand in the file with the later one first, so the loader has to sort them. At 0.5
    // s the clock is at tick 5 of 10, halfway from 0 to 4, which gives x = 2. The channel for the
    // absent node is left out of the map.
    auto model = Load(R"(<model><node name="n"/><animations>
        <animation name="walk" duration="10" ticksPerSec="10"><channel node="n">
          <positions><position time="10" x="4"/><position time="0" x="0"/></positions></channel>
          <channel node="absent"/></animation></animations></model>)");
    ASSERT_TRUE(model);
    auto walk = std::dynamic_pointer_cast<KeyFramedAnimation>(model->GetAnimation("walk"));
    ASSERT_TRUE(walk);
    EXPECT_EQ(1u, walk->GetChannelMap().size());
    walk->SetTime(0.5);
    model->Update(0);
    EXPECT_NEAR(2.0f, model->FindNode("n")->GetWorldTransform().GetTranslation().x, 1e-5f);
}

// A resource list entry over a one-node model animated along x.
std::unique_ptr<Render::ModelAnimation> MakeResource(const std::string& path, const std::string& placement)
{
    // rapidxml parses in place: it writes into this string and the document's names and values
    // point into it. The string must therefore be writable and outlive doc, and the factory has to
    // take what it needs before both go at the return.
    std::string entry = "<animation id=\"m\" path=\"" + path + "\">" + placement + "</animation>";
    rapidxml::xml_document<char> doc;
    doc.parse<0>(entry.data());
    return Render::CreateModelAnimation(doc.first_node());
}

TEST_F(ModelFile, ResourcePlacementClonesAndPosition)
{
    // The diagonal is written out because matrix elements missing from the file are read as 0, not
    // as identity.
    const std::string path = Write(R"(<model><node name="n"><matrix _11="1" _22="1" _33="1" _44="1" _41="1"/></node>
        <animations><animation name="a" duration="10" ticksPerSec="10"><channel node="n"><positions>
          <position time="0" x="0"/><position time="10" x="10"/></positions></channel></animation></animations></model>)");
    struct Case {
        const char* placement;
        V expected;  // the root's translation
    } cases[] = {
        {"", V(0, 0, 0)},
        {R"(<rotation y="1.5708"/>)", V(0, 0, 0)},
        {R"(<scaling x="2" y="2" z="2"/><translation y="1"/>)", V(0, 1, 0)},
    };
    for (const Case& c : cases) {
        // Without placement the root stays identity.
        auto resource = MakeResource(path, c.placement);
        auto* model = static_cast<ModelAnimationResource*>(resource.get());
        ASSERT_TRUE(model->GetModel()) << c.placement;
        EXPECT_EQ(c.expected, model->GetModel()->GetLocalTransform().GetTranslation()) << c.placement;
        if (!*c.placement) {
            EXPECT_EQ(math::Matrix::Identity(), model->GetModel()->GetLocalTransform());
        }
    }
    // A quarter turn about Y takes +x to -z; about X takes +y to +z; scaling is not applied to the move.
    auto turnY = MakeResource(path, R"(<rotation y="1.5708"/>)");
    const math::Matrix ry = static_cast<ModelAnimationResource*>(turnY.get())->GetModel()->GetLocalTransform();
    // Angles are in radians, and 1.5708 is a rounded quarter turn, hence the tolerance. The z
    // check accepts either sign.
    EXPECT_NEAR(0.0f, V(1, 0, 0).Transform(ry).x, 1e-4f);
    EXPECT_NEAR(1.0f, std::fabs(V(1, 0, 0).Transform(ry).z), 1e-4f);
    auto turnX = MakeResource(path, R"(<rotation x="1.5708"/>)");
    const math::Matrix rx = static_cast<ModelAnimationResource*>(turnX.get())->GetModel()->GetLocalTransform();
    EXPECT_NEAR(1.0f, V(1, 0, 0).Transform(rx).x, 1e-4f);
    EXPECT_NEAR(1.0f, std::fabs(V(0, 1, 0).Transform(rx).z), 1e-4f);
    auto placed = MakeResource(path, R"(<scaling x="2" y="2" z="2"/><translation y="1"/>)");
    // The point is scaled first and moved afterwards: (1, 0, 0) becomes (2, 0, 0), then (2, 1, 0).
    // A scaled move would give y = 2.
    EXPECT_EQ(V(2, 1, 0),
              V(1, 0, 0).Transform(static_cast<ModelAnimationResource*>(placed.get())->GetModel()->GetLocalTransform()));

    // Clones step independently; the prototype stays; SetPosition moves the model.
    auto prototype = MakeResource(path, "");
    auto first = prototype->Clone();
    auto second = prototype->Clone();
    auto nodeOf = [](Render::ModelAnimation& r) {
        return static_cast<ModelAnimationResource&>(r).GetModel()->FindNode("n");
    };
    // Playing just the clones shows that their animations are separate objects: the prototype's
    // must still be stopped further down.
    for (auto* r : {first.get(), second.get()}) {
        auto animation = static_cast<ModelAnimationResource*>(r)->GetModel()->GetAnimation("a");
        animation->Play();
    }
    first->Update(0.2f);
    second->Update(0.5f);
    // The animation runs 10 units in 1 s, so steps of 0.2 s and 0.5 s give x = 2 and x = 5.
    EXPECT_NEAR(2.0f, nodeOf(*first)->GetWorldTransform().GetTranslation().x, 1e-4f);
    EXPECT_NEAR(5.0f, nodeOf(*second)->GetWorldTransform().GetTranslation().x, 1e-4f);
    auto protoAnimation = static_cast<ModelAnimationResource*>(prototype.get())->GetModel()->GetAnimation("a");
    EXPECT_EQ(Animation::Stopped, protoAnimation->GetState());
    second->SetPosition(FPoint(3, 4));
    // No time passes, but the update is needed to carry the new position into the world
    // transforms: x = 5 + 3 = 8 and y = 4.
    second->Update(0.0f);
    EXPECT_EQ(V(8, 4, 0), nodeOf(*second)->GetWorldTransform().GetTranslation());

    // No file: an object that does nothing.
    auto empty = MakeResource(dir_ / "absent.xml", "");
    // The loader returns null for such a file, yet the factory still returns an object, so its
    // methods have to cope without a model.
    ASSERT_TRUE(empty);
    empty->Update(1);
    empty->Draw();
    EXPECT_TRUE(empty->Clone());
}

// A node that counts its draws.
struct CountingNode : SceneGraph::MeshNode {
    using MeshNode::MeshNode;
    // Replaces the mesh drawing altogether, so the test counts calls and nothing of this node is
    // rendered.
    void Draw() override { ++draws; }
    int draws = 0;
};

TEST_F(ModelFile, ResourceDrawsANestedMeshNodeOnce)
{
    const std::string path = Write(R"(<model><node name="outer"><mesh><vertices count="0"/></mesh></node></model>)");
    auto resource = MakeResource(path, "");
    const auto& root = static_cast<ModelAnimationResource*>(resource.get())->GetModel();
    ASSERT_TRUE(root);
    auto outer = root->FindNode("outer");
    auto nested = std::make_shared<CountingNode>("nested", outer, std::weak_ptr<ModelNode>());
    // The node is reachable twice, under outer and in the root's draw list. A draw that walked the
    // list and also went down into children would count 2.
    outer->AddChild(nested);
    root->AddChild(nested);  // in the draw list too, as the loader files it
    resource->Update(0);
    resource->Draw();
    EXPECT_EQ(1, nested->draws);
}

}  // namespace
