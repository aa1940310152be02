// Mesh buffers, the three skinning paths, and headless drawing of models.
#include <gtest/gtest.h>

#include <rapidxml/rapidxml.hpp>

#include <cstring>
#include <fstream>

#include "render/ColorStack.h"
#include "render/ResourceManagerImpl.h"
#include "render/ShaderProgram.h"
#include "render/device_fixture.h"
#include "render/texture_helpers.h"
#include "scenegraph/Material.h"
#include "scenegraph/VertexLayout.h"
#include "scenegraph/model/BoneContent.h"
#include "scenegraph/model/MeshNode.h"
#include "scenegraph/model/ModelAnimationFactory.h"
#include "scenegraph/model/ModelAnimationResource.h"
#include "scenegraph/model/ModelNode.h"
#include "scenegraph/model/SkinnedMesh.h"
#include "support/TempFolder.h"

namespace {

using namespace SceneGraph;
using namespace texturetest;
using Render::device;
using V = math::Vector3;
using Influences = std::vector<std::pair<int, float>>;

// Copies the bytes rather than casting the pointer, so the read is valid whatever the alignment of
// the buffer.
float FloatAt(const uint8_t* bytes, int offset)
{
    float f;
    std::memcpy(&f, bytes + offset, sizeof f);
    return f;
}

// Only position and v vary between the tests. The normal is always +z and u always 0.5, which is
// what the offset checks below look for.
MeshVertex Vertex(float x, float y, float v = 0.0f)
{
    MeshVertex m;
    m.position = V(x, y, 0);
    m.normal = V(0, 0, 1);
    m.u = 0.5f;
    m.v = v;
    return m;
}

TEST(SkinnedLayouts, InfluencesWeightsIndicesAndV)
{
    // Five influences are one more than the four index bytes a vertex can hold, and bone 300 does
    // not fit in a byte: it is stored as 300 - 256 = 44. The weights add up to 1.
    const Influences five = {{1, 0.1f}, {2, 0.2f}, {300, 0.3f}, {4, 0.2f}, {5, 0.2f}};
    // Fixed layout: position at 0, three weights at 12, four index bytes at 24, normal at 28, u
    // and v at 40 and 44, 48 bytes in all. The shader layout has a fourth weight at 24, which
    // moves everything after it by 4 bytes and makes 52.
    uint8_t fixed[48], shader[52];
    SkinnedMesh::WriteBlendVertex(fixed, FVF_SKINNED_MESH, Vertex(1, 2, 0.25f), five);
    SkinnedMesh::WriteBlendVertex(shader, FVF_GPU_SKINNED_MESH, Vertex(1, 2, 0.25f), five);
    EXPECT_EQ((std::vector<int>{1, 2, 44, 4}), (std::vector<int>{fixed[24], fixed[25], fixed[26], fixed[27]}));
    EXPECT_EQ((std::vector<int>{1, 2, 44, 4}), (std::vector<int>{shader[28], shader[29], shader[30], shader[31]}));
    // Offset 20 is the last weight the fixed layout stores, the third influence's 0.3. Offset 24
    // is the shader layout's extra one, the fourth influence's 0.2. The fifth weight has no place
    // in either.
    EXPECT_EQ(0.3f, FloatAt(fixed, 20));
    EXPECT_EQ(0.2f, FloatAt(shader, 24));
    EXPECT_EQ(2.0f, FloatAt(fixed, 4));
    EXPECT_EQ(1.0f, FloatAt(fixed, 28 + 8));   // normal z
    EXPECT_EQ(0.25f, FloatAt(fixed, 44));      // v as is
    EXPECT_EQ(0.75f, FloatAt(shader, 48));     // 1 - v
    EXPECT_EQ(0.5f, FloatAt(shader, 44));

    // A lone weight below 1 is written as it is, not scaled up to 1. The unused slots must be
    // zeroed, as the buffers still hold the previous vertex's weights here.
    const Influences one = {{0, 0.6f}};
    SkinnedMesh::WriteBlendVertex(fixed, FVF_SKINNED_MESH, Vertex(0, 0), one);
    SkinnedMesh::WriteBlendVertex(shader, FVF_GPU_SKINNED_MESH, Vertex(0, 0), one);
    EXPECT_EQ((std::vector<float>{0.6f, 0, 0}), (std::vector<float>{FloatAt(fixed, 12), FloatAt(fixed, 16), FloatAt(fixed, 20)}));
    EXPECT_EQ((std::vector<float>{0.6f, 0, 0, 0}),
              (std::vector<float>{FloatAt(shader, 12), FloatAt(shader, 16), FloatAt(shader, 20), FloatAt(shader, 24)}));

    // The processor path counts all five, and 0.6 alone scales its bone.
    std::vector<math::Matrix> palette(301, math::Matrix::Translation(1, 0, 0));
    // Every bone moves by (1, 0, 0) and the five weights add up to 1, so (1, 2) lands on (2, 2).
    // Stopping at four influences would give a total weight of 0.8 and (1.6, 1.6). The palette
    // needs 301 entries because bone 300 is looked up by its full index here.
    EXPECT_EQ(V(2, 2, 0), SkinnedMesh::BlendVertex(Vertex(1, 2), five, palette).position);
    palette[0] = math::Matrix::Identity();
    // With bone 0 at identity the result is just 0.6 x (1, 2): the missing 0.4 is not filled in
    // from the rest pose.
    EXPECT_EQ(V(0.6f, 1.2f, 0), SkinnedMesh::BlendVertex(Vertex(1, 2), one, palette).position);
    // No influence: the rest pose.
    EXPECT_EQ(V(1, 2, 0), SkinnedMesh::BlendVertex(Vertex(1, 2), {}, palette).position);
}

// A triangle bent by two bones: "a" holds vertices 0 and 1, "b" vertex 2
// (fully) and shares vertex 1.
struct Skin {
    // Both nodes have no parent and no model, so their world transforms depend on their own local
    // ones alone.
    std::shared_ptr<SceneNode> a = std::make_shared<SceneNode>("a", std::weak_ptr<SceneNode>(), std::weak_ptr<ModelNode>());
    std::shared_ptr<SceneNode> b = std::make_shared<SceneNode>("b", std::weak_ptr<SceneNode>(), std::weak_ptr<ModelNode>());

    // Builds the same triangle for whichever mesh class is asked for, so the software and shader
    // paths can be compared on equal input. The nodes a and b are shared by all meshes made from
    // one Skin. Bones and mesh data are both set before UpdateBuffers fills the buffers.
    template <typename M>
    std::shared_ptr<M> Make(float size = 100.0f)
    {
        auto mesh = M::Create(3, 1);
        auto data = std::make_shared<MeshData>();
        data->AddVertex(Vertex(100, 100));
        data->AddVertex(Vertex(100 + size, 100));
        data->AddVertex(Vertex(100, 100 + size));
        for (uint16_t i : {0, 1, 2}) data->AddIndex(i);
        auto boneA = std::make_shared<BoneContent>();
        boneA->SetNode(a);
        // The weights of each vertex add up to 1 over both bones; vertex 1 gets 0.5 from each.
        boneA->AddWeight(0, 1.0f);
        boneA->AddWeight(1, 0.5f);
        auto boneB = std::make_shared<BoneContent>();
        boneB->SetNode(b);
        boneB->AddWeight(1, 0.5f);
        boneB->AddWeight(2, 1.0f);
        // The order of adding sets the bone's place: a becomes bone 0 and b bone 1, which the
        // clone test relies on when it looks at palette entry 1.
        mesh->AddBone(boneA);
        mesh->AddBone(boneB);
        mesh->SetMeshData(data);
        mesh->UpdateBuffers();
        return mesh;
    }
    // Moves b only; a keeps its local transform and just has its world transform refreshed. Vertex
    // 0 therefore stays put, vertex 1 goes half the way and vertex 2 follows b fully.
    void Turn(const math::Matrix& m)
    {
        b->SetLocalTransform(m);
        b->ResetPose();
        b->UpdateWorldTransform();
        a->UpdateWorldTransform();
    }
};

class ModelDrawing : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // folder.
        ASSERT_TRUE(dir_.Made());
        const std::string list = dir_ / "list.xml";
        const std::string shaders = std::string(VANTOREL_SAMPLE_DIR) + "/shaders/SkinningDefault.vsh";
        // The stream is a temporary, closed at the end of this statement, so the list is complete
        // on disk before it is loaded below.
        std::ofstream(list) << "<Resources><Shaders><shader id=\"SkinningDefault\" vs=\"" << shaders << "\" ps=\""
                            << std::string(VANTOREL_SAMPLE_DIR) + "/shaders/SkinningDefault.psh"
                            << "\"/></Shaders></Resources>";
        Core::resourceManager.LoadResourceFile(list);
        // The resource manager is global and can outlive one test's device, so the program is
        // uploaded again for the current one.
        if (Render::ShaderProgram* shader = Core::resourceManager.GetShader("SkinningDefault")) shader->Upload();
        FillRect(0, 0, Width, Height, kBlack);
    }
    // Counts the pixels that differ from the black background, with x1 and y1 excluded. Something
    // drawn in pure black would not be counted.
    static int Covered(int x0, int y0, int x1, int y1)
    {
        const Render::FrameImage frame = Render::ReadFrame(0, 0, Width, Height);
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += frame.At(x, y) != kBlack;
        return n;
    }
    testsupport::TempFolder dir_{"scenemodel_draw"};
};

TEST_F(ModelDrawing, SoftwareBlendsOnlyWhenBonesMove)
{
    Skin skin;
    auto mesh = skin.Make<SoftwareSkinnedMesh>();
    mesh->Skin();
    mesh->Skin();
    EXPECT_EQ(1, mesh->GetBlendCount());
    // Even a shift of 0.00002 has to cause a new blend, so the check for moved bones may not round
    // such small steps away.
    skin.Turn(math::Matrix::Translation(0.00002f, 0, 0));
    mesh->Skin();
    EXPECT_EQ(2, mesh->GetBlendCount());
}

TEST_F(ModelDrawing, ShaderMeshFeedsTheBoundProgramOrItsOwn)
{
    ASSERT_TRUE(device->IsSkinningSupported(2));
    Skin skin;
    auto mesh = skin.Make<GPUSkinnedMesh>();
    Render::ShaderProgram* own = Core::resourceManager.GetShader("SkinningDefault");
    ASSERT_TRUE(own);
    // With nothing bound the mesh uses a program of its own and must leave none bound afterwards.
    mesh->Draw();
    EXPECT_EQ(nullptr, device->GetBoundShader());

    // Loaded from the same sources as the registered program but a separate object, so comparing
    // addresses tells which of the two is bound after drawing.
    Render::ShaderProgramGL caller;
    ASSERT_TRUE(caller.Load(std::string(VANTOREL_SAMPLE_DIR) + "/shaders/SkinningDefault.vsh",
                            std::string(VANTOREL_SAMPLE_DIR) + "/shaders/SkinningDefault.psh"));
    caller.Upload();
    caller.Bind();
    mesh->Draw();
    EXPECT_EQ(&caller, device->GetBoundShader());
    caller.Unbind();
    // Twelve constants for each of the two bones, 24 in all.
    EXPECT_EQ(12u * 2, mesh->GetBoneConstants().size());
}

TEST_F(ModelDrawing, ClonedSkinKeepsItsOwnBones)
{
    Skin skin;
    auto mesh = skin.Make<SoftwareSkinnedMesh>();
    auto copy = std::static_pointer_cast<SoftwareSkinnedMesh>(mesh->Clone());
    ASSERT_NE(mesh->GetBones()[0], copy->GetBones()[0]);
    // The bones are separate objects, but their weights are the same array in memory: a clone can
    // be tied to other nodes without copying the weights.
    EXPECT_EQ(mesh->GetBones()[0]->GetWeights().data(), copy->GetBones()[0]->GetWeights().data());
    auto elsewhere = std::make_shared<SceneNode>("c", std::weak_ptr<SceneNode>(), std::weak_ptr<ModelNode>());
    elsewhere->SetLocalTransform(math::Matrix::Translation(50, 0, 0));
    elsewhere->ResetPose();
    elsewhere->UpdateWorldTransform();
    // Only the clone's second bone gets the new node. If the bones were shared, the original's
    // palette entry would move by 50 as well.
    copy->GetBones()[1]->SetNode(elsewhere);
    mesh->UpdatePalette();
    copy->UpdatePalette();
    EXPECT_EQ(math::Matrix::Identity(), mesh->GetPalette()[1]);
    EXPECT_EQ(V(50, 0, 0), copy->GetPalette()[1].GetTranslation());
}

TEST_F(ModelDrawing, SoftwareAndShaderSkinsAgree)
{
    ASSERT_TRUE(device->IsSkinningSupported(2));
    // Read left to right: the corner at (100, 100) goes to the origin, turns by 0.6 radians and
    // goes back, so the triangle bends about its first vertex.
    const math::Matrix turn = math::Matrix::Translation(-100, -100, 0) * math::Matrix::RotationZ(0.6f) *
                              math::Matrix::Translation(100, 100, 0);
    int counts[2];
    for (int path = 0; path < 2; ++path) {
        FillRect(0, 0, Width, Height, kBlack);
        Skin skin;
        skin.Turn(turn);
        std::shared_ptr<Mesh> mesh;
        if (path == 0)
            mesh = skin.Make<SoftwareSkinnedMesh>(150);
        else
            mesh = skin.Make<GPUSkinnedMesh>(150);
        auto white = MakeSolidTexture(kWhite);
        white->Upload();
        auto material = Material::Create();
        // The null deleter only lends the texture to the material; the local pointer still owns
        // it, so it is not deleted twice.
        material->SetTexture(std::shared_ptr<Render::Texture>(white.get(), null_deleter()));
        mesh->SetMaterial(material);
        device->EnableTexturing(true);
        mesh->Draw();
        counts[path] = Covered(0, 0, 400, 400);
    }
    // Without this lower limit two empty pictures would agree. The unbent triangle covers about
    // 150 x 150 / 2 = 11250 pixels.
    EXPECT_GT(counts[0], 3000);
    // The paths may differ by 2 percent of the software count, for example 60 pixels in 3000.
    EXPECT_NEAR(counts[0], counts[1], counts[0] / 50);
}

// Both skinning paths take the drawing colour as the plain mesh does
// (texture x colour), with and without a texture: a half-transparent orange
// over black. The shader once ignored it and drew opaque.
TEST_F(ModelDrawing, SkinsAreTintedByTheDrawingColour)
{
    ASSERT_TRUE(device->IsSkinningSupported(2));
    auto cyan = MakeSolidTexture(0xFF40FFFFu);
    cyan->Upload();
    const struct {
        bool shader, textured;
        // Untextured red is 255 x 128 / 255 = 128 (0x80) and green 128 x 128 / 255 = 64 (0x40).
        // The texture's red of 0x40 brings red down to 32 (0x20), while its full green changes
        // nothing.
        uint32_t expected;  // (r, g, b) x 128 / 255 over black
    } cases[] = {{false, false, 0xFF804000u}, {true, false, 0xFF804000u},
                 {false, true, 0xFF204000u}, {true, true, 0xFF204000u}};
    // Each case on its own patch of the black background: the fill would be
    // drawn through the texture stage the mesh leaves behind.
    float x = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.shader ? "shader" : "software") + (c.textured ? ", textured" : ""));
        Skin skin;
        // Both bones get the same shift, so the triangle moves without bending, to x = 100, 250,
        // 400 and 550 in turn.
        for (auto& bone : {skin.a, skin.b}) {
            bone->SetLocalTransform(math::Matrix::Translation(x, 0, 0));
            bone->ResetPose();
            bone->UpdateWorldTransform();
        }
        std::shared_ptr<Mesh> mesh;
        if (c.shader)
            mesh = skin.Make<GPUSkinnedMesh>();
        else
            mesh = skin.Make<SoftwareSkinnedMesh>();
        if (c.textured) {
            auto material = Material::Create();
            material->SetTexture(std::shared_ptr<Render::Texture>(cyan.get(), null_deleter()));
            mesh->SetMaterial(material);
            // The loop does not switch texturing off again; the untextured cases stand first in
            // the table.
            device->EnableTexturing(true);
        }
        device->EnableAlphaBlending(true);
        device->SetBlendMode(Render::BLEND_ALPHA);
        Render::PushColor(Color(255, 128, 0, 128));
        mesh->Draw();
        Render::PopColor();
        // The point lies 30 right of and 30 below the right-angled corner, well inside the sides
        // of 100.
        const uint32_t got = Pixel(int(x) + 130, 130);
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(int((c.expected >> shift) & 0xFF), int((got >> shift) & 0xFF), 2) << std::hex << got;
        x += 150.0f;
    }
}

TEST_F(ModelDrawing, HitTestAtTheProjectedCentre)
{
    auto node = std::make_shared<SceneNode>("n", std::weak_ptr<SceneNode>(), std::weak_ptr<ModelNode>());
    node->SetBounds(BoundingBox(V(100, 100, -1), V(140, 130, 1)));
    node->SetLocalTransform(math::Matrix::Translation(200, 50, 0));
    node->ResetPose();
    node->UpdateWorldTransform();
    // The box centre (120, 115) moved by (200, 50), projected to target pixels (y not flipped).
    const float w = float(device->GetTargetWidth()), h = float(device->GetTargetHeight());
    // Normalised coordinates run from -1 to 1, so adding 1 and taking half the target size gives
    // pixels; the 0.5 rounds to the nearest one.
    const math::Vector3 ndc = V(320, 165, 0).TransformCoord(device->GetViewProjectionMatrix());
    const IPoint pixel(int((ndc.x + 1) * w / 2 + 0.5f), int((ndc.y + 1) * h / 2 + 0.5f));
    EXPECT_TRUE(node->HitTest(pixel));
    // The moved box spans x 300 to 340, which leaves 20 units on either side of the centre. A
    // point 40 pixels to the right is outside as long as a unit covers less than two pixels.
    EXPECT_FALSE(node->HitTest(IPoint(pixel.x + 40, pixel.y)));
}

// The plain mesh of one triangle whose vertices all carry this v, drawn
// through a model resource (which flips v) or straight.
uint32_t SampledColour(const Render::Texture& texture, float v, bool throughResource, const std::string& folder)
{
    FillDeviceRect(0, 0, 800, 600, kBlack);
    device->EnableTexturing(true);
    if (!throughResource) {
        auto mesh = Mesh::Create(3, 1);
        auto data = std::make_shared<MeshData>();
        for (const MeshVertex& m : {Vertex(100, 100, v), Vertex(300, 100, v), Vertex(100, 300, v)}) data->AddVertex(m);
        for (uint16_t i : {0, 1, 2}) data->AddIndex(i);
        mesh->SetMeshData(data);
        mesh->UpdateBuffers();
        auto material = Material::Create();
        material->SetTexture(std::shared_ptr<Render::Texture>(const_cast<Render::Texture*>(&texture), null_deleter()));
        mesh->SetMaterial(material);
        mesh->Draw();
    } else {
        const std::string path = folder + "/tri.xml";
        std::ofstream(path) << "<model><node name=\"t\"><mesh><vertices count=\"3\"><vertex x=\"100\" y=\"100\" tu=\"0.5\" tv=\""
                            << v << "\"/><vertex x=\"300\" y=\"100\" tu=\"0.5\" tv=\"" << v
                            << "\"/><vertex x=\"100\" y=\"300\" tu=\"0.5\" tv=\"" << v
                            << "\"/></vertices><faces count=\"1\"><face a=\"0\" b=\"1\" c=\"2\"/></faces></mesh></node></model>";
        // rapidxml parses in place: it writes into this string and its nodes point into it, so the
        // string must be modifiable and outlive the document.
        std::string entry = "<animation id=\"t\" path=\"" + path + "\"/>";
        rapidxml::xml_document<char> doc;
        doc.parse<0>(entry.data());
        auto resource = Render::CreateModelAnimation(doc.first_node());
        auto* model = static_cast<ModelAnimationResource*>(resource.get());
        auto meshNode = std::dynamic_pointer_cast<MeshNode>(model->GetModel()->FindNode("t"));
        auto material = Material::Create();
        material->SetTexture(std::shared_ptr<Render::Texture>(const_cast<Render::Texture*>(&texture), null_deleter()));
        // The XML names no texture, so the material is put on the loaded mesh by hand.
        meshNode->GetMeshes()[0]->SetMaterial(material);
        resource->Update(0);
        resource->Draw();
    }
    // With u and v equal at all three corners the whole triangle shows a single texel, so one
    // pixel inside it is enough.
    return Render::ReadFrame(150, 150, 1, 1).At(0, 0);
}

TEST_F(ModelDrawing, ModelTextureVIsFlipped)
{
    // Four rows of distinct colours.
    auto texture = MakeTexture(1, 4, [](int, int y) { return y == 0 ? kRed : y == 1 ? kGreen : y == 2 ? kBlue : kWhite; });
    texture->filter = 0;
    texture->Upload();
    // Flipped, 0.25 becomes 0.75, the upper edge of the fourth row, which is white.
    const uint32_t flipped = SampledColour(*texture, 0.25f, true, dir_.Path());
    EXPECT_NE(kBlack, flipped);
    // Each row is 0.25 high. The added 0.0625 moves the straight samples off the row edges: 0.8125
    // lies in the white fourth row, 0.3125 in the green second one, which is what an unflipped v
    // would show.
    EXPECT_EQ(SampledColour(*texture, 0.75f + 0.125f / 2, false, dir_.Path()), flipped);
    EXPECT_NE(SampledColour(*texture, 0.25f + 0.125f / 2, false, dir_.Path()), flipped);
}

}  // namespace
