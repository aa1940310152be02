// Device state without drawing, the result log, lights and material on the
// scene graph's device buffers, and the frame written as PNG.
#include "device_fixture.h"

#include <epoxy/gl.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "foundation/Log.h"
#include "render/GLErrorCheck.h"
#include "render/ShaderProgram.h"
#include "render/VertexBuffer.h"
#include "scenegraph/DeviceBuffer.h"
#include "scenegraph/Light.h"
#include "scenegraph/Material.h"
#include "scenegraph/VertexLayout.h"
#include "support/TempFolder.h"

namespace {

using Render::device;
using Render::RenderDeviceImpl;
using V = math::Vector3;

// Checks what the render device stores, reports and draws beyond plain quads. The first tests read
// state, display modes and scene record defaults without a window, on devices of their own where
// one is needed. The rest use the global device in the fixture's window, and the logged variant
// also opens a log file around it. The mesh tests share one triangle: they fill and unlock its
// buffer, set lights or a program, draw, and read back pixels. Lighting, fog and bound programs
// are switched off again before a test ends.
TEST(DeviceDefaults, BeforeAWindowIsBound)
{
    RenderDeviceImpl d;
    EXPECT_EQ(1024, d.GetTargetWidth());
    EXPECT_EQ(768, d.GetTargetHeight());
    EXPECT_EQ(0xFFFFFFFFu, d.GetColorARGB());
    EXPECT_EQ(1, d.GetAlphaTestRef());
    EXPECT_EQ(Render::MATRIX_WORLD, d.GetMatrixMode());
    EXPECT_EQ(0, d.GetBlendMode());
    EXPECT_FALSE(d.IsRenderingToTarget());
    EXPECT_FALSE(d.NeedsPow2Textures());
    d.ForcePow2Textures(true);
    EXPECT_TRUE(d.NeedsPow2Textures());
    d.SetScreenSize(800, 600);
    EXPECT_EQ(800, d.GetTargetWidth());

    d.SetAlpha(0x80);
    EXPECT_EQ(0x80FFFFFFu, d.GetColorARGB());
    d.SetColor(Color(1, 2, 3, 4));
    EXPECT_EQ(0x04010203u, d.GetColorARGB());
    d.SetColorARGB(0x10203040u);
    EXPECT_EQ(Color(0x20, 0x30, 0x40, 0x10), d.GetColor());
    d.SetBlendMode(7);
    EXPECT_EQ(7, d.GetBlendMode());
    d.SetAlphaTest(0);
    EXPECT_EQ(0, d.GetAlphaTestRef());
    d.EnableFog(true);
    d.EnableLighting(true);
    EXPECT_TRUE(d.IsFogEnabled());
    EXPECT_TRUE(d.IsLightingEnabled());

    d.AddVideoMemory(3 << 20);
    // The total is reported in whole megabytes, rounded down: 3 MB + 512 KB = 3.5 gives 3, and
    // taking 1 MB away leaves 2.5, which gives 2.
    d.AddVideoMemory(512 << 10);
    EXPECT_EQ(3, d.GetUsedVideoMemoryMB());
    d.AddVideoMemory(-(1 << 20));
    EXPECT_EQ(2, d.GetUsedVideoMemoryMB());
}

struct ModeCase {
    bool exact;
    int width, height;
    int expectedWidth, expectedHeight;
};

class DisplayModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(DisplayModes, BestListedModeOrTheDesktop)
{
    const ModeCase c = GetParam();
    RenderDeviceImpl d;
    // The second argument is the desktop mode. Asked for 1200 x 675 (16:9), the search passes over
    // 1024 x 576 as too narrow and gives 1280 x 720; 1116 x 600 has an aspect of 1.86, which no
    // listed mode shares, so the desktop is used.
    d.SetDisplayModes({{1024, 576, 60}, {1280, 720, 60}, {1366, 768, 60}, {1920, 1080, 60}}, {1920, 1080, 60});
    d.SetExactDisplayMode(c.exact);
    const IRect mode = d.FindDisplayMode(c.width, c.height);
    EXPECT_EQ(0, mode.x);
    EXPECT_EQ(0, mode.y);
    EXPECT_EQ(c.expectedWidth, mode.width);
    EXPECT_EQ(c.expectedHeight, mode.height);
}

INSTANTIATE_TEST_SUITE_P(Choice, DisplayModes,
                         ::testing::Values(ModeCase{false, 1280, 720, 1280, 720},    // exact
                                           ModeCase{false, 1200, 675, 1280, 720},    // same aspect, wider
                                           ModeCase{false, 1116, 600, 1920, 1080},   // other aspect: desktop
                                           ModeCase{true, 800, 600, 1920, 1080},     // nothing 4:3: the last
                                           ModeCase{true, 1366, 768, 1366, 768},
                                           ModeCase{false, 1920, 1080, 1920, 1080}));

TEST(DisplayModes, EmptyListGivesTheDesktop)
{
    RenderDeviceImpl d;
    d.SetDisplayModes({}, {1600, 900, 60});
    // Exact mode otherwise falls back on the last listed mode; an empty list has none, so the
    // desktop size must come back.
    d.SetExactDisplayMode(true);
    const IRect mode = d.FindDisplayMode(800, 600);
    EXPECT_EQ(1600, mode.width);
    EXPECT_EQ(900, mode.height);
}

TEST(SceneRecords, DefaultsTheDeviceReads)
{
    const SceneGraph::ColorValue c = SceneGraph::ColorValue::FromARGB(0x80FF0000u);
    EXPECT_FLOAT_EQ(1.0f, c.r);
    EXPECT_FLOAT_EQ(0.0f, c.g);
    EXPECT_NEAR(0.50196f, c.a, 1e-5f);

    const std::shared_ptr<SceneGraph::Material> m = SceneGraph::Material::Create();
    EXPECT_FLOAT_EQ(0.2f, m->GetAmbient().r);
    EXPECT_FLOAT_EQ(1.0f, m->GetDiffuse().g);
    EXPECT_FLOAT_EQ(0.0f, m->GetSpecular().b);
    EXPECT_FLOAT_EQ(1.0f, m->GetEmissive().a);
    EXPECT_EQ(0.0f, m->GetPower());
    EXPECT_FALSE(m->GetTexture());

    const auto spot = SceneGraph::SpotLight::Create(V(1, 2, 3), V(0, 0, -1));
    EXPECT_EQ(SceneGraph::Light::SPOT, spot->GetType());
    EXPECT_EQ(0.0f, spot->GetInnerAngle() + spot->GetOuterAngle() + spot->GetFalloff() + spot->GetRange());
    EXPECT_TRUE(spot->IsEnabled());
    const std::shared_ptr<SceneGraph::Light> copy = spot->Clone();
    EXPECT_EQ(SceneGraph::Light::SPOT, copy->GetType());
    EXPECT_EQ(3.0f, copy->GetPosition().z);

    // The assertion protects the dereferences below, since an unknown code such as 0x142 gives
    // null. The 32 bytes of 0x112 are eight floats: position, normal and one UV pair.
    for (uint32_t code : {0x112u, 0x111Cu, 0x111Eu})
        ASSERT_TRUE(SceneGraph::FindVertexLayout(code)) << code;
    EXPECT_EQ(32, SceneGraph::FindVertexLayout(0x112)->stride);
    EXPECT_EQ(48, SceneGraph::FindVertexLayout(0x111C)->stride);
    EXPECT_EQ(52, SceneGraph::FindVertexLayout(0x111E)->stride);
    EXPECT_EQ(nullptr, SceneGraph::FindVertexLayout(0x142));
}

// A log file of the test's own, read back as text.
class LoggedDeviceTest : public DeviceTest {
protected:
    void SetUp() override
    {
        // The log opens before the window so that lines written while the device is bound land in
        // it. TearDown goes the other way round and closes the log last, after the device has been
        // released.
        ASSERT_TRUE(dir_.Made());
        Log::Instance().Open(dir_ / "log.htm", true);
        DeviceTest::SetUp();
    }
    void TearDown() override
    {
        DeviceTest::TearDown();
        Log::Instance().Close();
    }
    std::string LogText() const
    {
        // Reads the file while the log still has it open, so the text holds what has reached the
        // file by the time of the call.
        std::ifstream in(dir_ / "log.htm");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    testsupport::TempFolder dir_{"vantorel-device-"};
};

TEST_F(LoggedDeviceTest, ResultLogAndAdapterLines)
{
    EXPECT_FALSE(Render::CheckGLError("Quiet: "));
    glEnable(0x7FFF);  // not a capability
    // Checking also consumes the pending error: the same call right after it finds nothing. A
    // check without an error must leave the log untouched, which the search for its prefix
    // confirms.
    EXPECT_TRUE(Render::CheckGLError("Create IB: "));
    EXPECT_FALSE(Render::CheckGLError("Quiet: "));
    device->LogAdapterInfo();
    const std::string text = LogText();
    EXPECT_NE(std::string::npos, text.find("Create IB:  : GL_INVALID_ENUM"));
    EXPECT_EQ(std::string::npos, text.find("Quiet"));
    EXPECT_NE(std::string::npos, text.find("Textures pow2: false conditional non-pow2: false"));
    EXPECT_NE(std::string::npos, text.find("D3D Driver: "));
    EXPECT_NE(std::string::npos, text.find("Description: "));
    EXPECT_NE(std::string::npos, text.find(std::string("Version: ") +
                                           reinterpret_cast<const char*>(glGetString(GL_VERSION))));
}

TEST_F(LoggedDeviceTest, FrameSavedAsPng)
{
    FillRect(0, 0, 10, 10, 0xFFFF0000u);
    const std::string file = dir_ / "frame.png";
    ASSERT_TRUE(Render::SaveFramePng(Render::ReadFrame(), file));
    // Binary mode matters: the signature contains both \r\n and a lone \n, which a text stream may
    // translate on some platforms.
    std::ifstream in(file, std::ios::binary);
    char signature[8] = {};
    in.read(signature, 8);
    EXPECT_EQ(0, std::memcmp(signature, "\x89PNG\r\n\x1a\n", 8));
}

// Table fog wins over vertex fog; with both modes none, fog stays off in GL.
TEST_F(DeviceTest, FogModes)
{
    device->EnableFog(true);
    EXPECT_TRUE(device->IsFogEnabled());
    GLint mode = 0;
    glGetIntegerv(GL_FOG_MODE, &mode);
    EXPECT_TRUE(glIsEnabled(GL_FOG));  // the default table mode is linear
    EXPECT_EQ(GL_LINEAR, mode);
    // The fourth argument is a mode and the fifth chooses which setting receives it, 0 for table
    // and 1 for vertex; the other setting is kept. So this call stores exp2 for vertex fog, the
    // next sets table fog to none and uncovers it, and the last stores mode 9 for vertex fog,
    // which counts as none.
    device->SetFog(0, 1, 0.5f, 2, 1, Color(10, 20, 30, 0));  // vertex exp2: the table mode still wins
    glGetIntegerv(GL_FOG_MODE, &mode);
    EXPECT_EQ(GL_LINEAR, mode);
    device->SetFog(0, 1, 0.5f, 0, 0, Color(10, 20, 30, 0));  // table none: vertex exp2
    glGetIntegerv(GL_FOG_MODE, &mode);
    EXPECT_EQ(GL_EXP2, mode);
    GLfloat color[4];
    glGetFloatv(GL_FOG_COLOR, color);
    // The colour was given with alpha 0, yet GL receives an opaque fog colour.
    EXPECT_FLOAT_EQ(1.0f, color[3]);
    EXPECT_NEAR(20 / 255.0f, color[1], 1e-6f);
    device->SetFog(0, 1, 0.5f, 9, 1, Color());  // both none
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    // IsFogEnabled reports what was asked for, not whether GL currently applies fog.
    EXPECT_TRUE(device->IsFogEnabled());
    device->EnableFog(false);
}

// One mesh triangle (layout 0x112) facing the viewer around (100, 100).
std::shared_ptr<SceneGraph::DeviceBuffer> MeshTriangle()
{
    // A failure is handed on as a null pointer, because gtest's ASSERT macros cannot be used in a
    // function that returns a value. Callers must check the result before drawing.
    auto buffer = device->CreateDeviceVertexBuffer(SceneGraph::FVF_MESH, 32, 3);
    if (!buffer)
        return buffer;
    EXPECT_EQ(96u, buffer->GetSize());
    // Must match the layout byte for byte: eight floats make the stride of 32, and three vertices
    // the 96 bytes checked above.
    struct MeshVertex {
        float x, y, z, nx, ny, nz, u, v;
    };
    auto* v = buffer->LockAs<MeshVertex>();
    if (!v)
        return nullptr;
    v[0] = {50, 50, 0, 0, 0, 1, 0, 0};
    v[1] = {150, 50, 0, 0, 0, 1, 1, 0};
    v[2] = {100, 150, 0, 0, 0, 1, 0.5f, 1};
    buffer->Unlock();
    return buffer;
}

TEST_F(DeviceTest, LightsAndMaterialOnMeshBuffers)
{
    const auto vertices = MeshTriangle();
    ASSERT_TRUE(vertices);
    const auto indices = device->CreateDeviceIndexBuffer(false, 3);
    ASSERT_TRUE(indices);
    EXPECT_EQ(2u, indices->GetStride());
    auto* i = indices->LockAs<uint16_t>();
    ASSERT_TRUE(i);
    i[0] = 0;
    i[1] = 1;
    i[2] = 2;
    indices->Unlock();

    // Unlit, the mesh is white; lit by a red directional light along -z it is red.
    device->DrawDeviceBufferIndexed(Render::PRIMITIVE_TRIANGLES, vertices, indices);
    EXPECT_EQ(0xFFFFFFFFu, Pixel(100, 80));

    device->EnableLighting(true);
    device->SetMaterial(SceneGraph::Material::Create());
    auto off = SceneGraph::PointLight::Create(V(100, 100, 50));
    off->SetEnabled(false);
    off->SetAttenuation0(1);
    device->AddLight(off);  // takes no light index
    struct Directional : SceneGraph::Light {
        int GetType() const override { return DIRECTIONAL; }
        std::shared_ptr<SceneGraph::Light> Clone() const override { return std::make_shared<Directional>(*this); }
    };
    auto sun = std::make_shared<Directional>();
    // The light runs straight against the normals (0, 0, 1), so the diffuse factor is 1 and the
    // material's white diffuse returns the full red.
    sun->SetDirection(V(0, 0, -1));
    sun->SetDiffuse(SceneGraph::ColorValue(1, 0, 0, 1));
    device->AddLight(sun);
    device->DrawDeviceBufferIndexed(Render::PRIMITIVE_TRIANGLES, vertices, indices);
    EXPECT_EQ(0xFFFF0000u, Pixel(100, 80));
    EXPECT_EQ(0xFF000000u, Pixel(10, 10));

    // A new frame switches the frame's lights off: only the material's
    // ambient (0.2) times no ambient light remains.
    device->BeginScene();
    device->DrawDeviceBuffer(Render::PRIMITIVE_TRIANGLES, vertices);
    // Black instead of the unlit white shows that BeginScene drops the lights but leaves lighting
    // itself enabled.
    EXPECT_EQ(0xFF000000u, Pixel(100, 80));
    device->EnableLighting(false);

    // Kinds outside 0..4 draw nothing.
    device->DrawDeviceBuffer(9, vertices);
    // Lighting is off by now, so a draw that did go through would have turned this pixel white.
    EXPECT_EQ(0xFF000000u, Pixel(100, 80));
}

// Point and spot lights are placed in world space: a point light above the
// triangle lights it, a spot light only when pointed at it and only inside its
// cone of half the outer angle. Lighting is per vertex: the corners are 45 and
// 55 degrees off the spot's axis.
TEST_F(DeviceTest, PointAndSpotLightsLightWhatTheyReach)
{
    const auto vertices = MeshTriangle();
    ASSERT_TRUE(vertices);
    const auto green = SceneGraph::ColorValue(0, 1, 0, 1);
    auto point = SceneGraph::PointLight::Create(V(100, 100, 50));
    point->SetAttenuation0(1);
    point->SetDiffuse(green);
    const auto spot = [&](V direction, float outerAngle) {
        auto light = SceneGraph::SpotLight::Create(V(100, 100, 50), direction);
        light->SetAttenuation0(1);
        light->SetDiffuse(green);
        light->SetOuterAngle(outerAngle);
        return light;
    };
    // The light hangs 50 above the plane. The top corner is 50 from the axis, atan(50 / 50) = 45
    // degrees; the lower two are 70.7 away, atan(70.7 / 50) = 55 degrees. Half of 2.5 radians
    // covers them, half of 1.2 does not.
    const std::pair<std::shared_ptr<SceneGraph::Light>, bool> cases[] = {
        {point, true},
        {spot(V(0, 0, -1), 2.5f), true},   // 72 degrees around the axis
        {spot(V(0, 0, 1), 2.5f), false},   // pointing away
        {spot(V(0, 0, -1), 1.2f), false},  // 34 degrees: every corner outside
    };
    device->EnableLighting(true);
    for (const auto& [light, lit] : cases) {
        // Starting a new frame drops the light of the previous case; otherwise it would still
        // light the triangle where darkness is expected.
        device->BeginScene();
        device->SetMaterial(SceneGraph::Material::Create());
        device->AddLight(light);
        device->DrawDeviceBuffer(Render::PRIMITIVE_TRIANGLES, vertices);
        const uint32_t p = Pixel(100, 80);
        EXPECT_EQ(0u, p & 0xFF00FFu) << std::hex << p;
        // The cosine to the normal is 0.58 at the lower corners and 0.71 at the top, so without
        // loss over distance the interpolated green lies between 147 and 180, well above 100.
        if (lit)
            EXPECT_GT((p >> 8) & 0xFF, 100u) << light->GetType();
        else
            EXPECT_EQ(0u, (p >> 8) & 0xFF) << light->GetType();
    }
    device->EnableLighting(false);
}

// Drawing a mesh buffer leaves nothing bound that later draws from memory
// would read through.
TEST_F(DeviceTest, ImmediateDrawingAfterAMeshBuffer)
{
    const auto vertices = MeshTriangle();
    ASSERT_TRUE(vertices);
    device->DrawDeviceBuffer(Render::PRIMITIVE_TRIANGLES, vertices);
    // This draws from memory. Were the mesh's array buffer still bound, GL would take the memory
    // address as an offset into that buffer.
    FillRect(300, 300, 4, 4, 0xFF3366CCu);
    EXPECT_EQ(0xFF3366CCu, Pixel(301, 301));
    EXPECT_EQ(0xFFFFFFFFu, Pixel(100, 80));
}

// Loader threads make and fill buffers in a shared context of their own; the
// main context draws them whole.
TEST_F(DeviceTest, BuffersFilledOnALoaderThreadDraw)
{
    auto loader = window_->CreateLoaderContext();
    ASSERT_TRUE(loader);
    // Both objects are declared outside the thread so that they outlive it. If MakeCurrent fails,
    // mesh stays null and the assertion after the join reports it.
    std::shared_ptr<SceneGraph::DeviceBuffer> mesh;
    VertexBuffer quads;
    std::thread thread([&] {
        if (!loader->MakeCurrent())
            return;
        mesh = MeshTriangle();
        quads.ResizeQuads(1);
        quads.SetRectQuad(0, 300, 300, 4, 4, Color(0x33, 0x66, 0xCC, 255));
        quads.UploadCount(0);
        // A context is current per thread, so it is let go on the thread that took it, before that
        // thread ends.
        loader->Release();
    });
    // Joining first guarantees that the buffers are completely filled before the main context
    // draws from them.
    thread.join();
    ASSERT_TRUE(mesh);
    device->DrawDeviceBuffer(Render::PRIMITIVE_TRIANGLES, mesh);
    quads.Draw(0);
    EXPECT_EQ(0xFFFFFFFFu, Pixel(100, 80));
    EXPECT_EQ(0xFF3366CCu, Pixel(301, 301));
}

// Skinned layouts feed their blend weights and bone indices to a bound program:
// this one moves each vertex by offsets[bone index 1] x weight 2.
TEST_F(LoggedDeviceTest, SkinnedLayoutsFeedTheBoundProgram)
{
    // The temporary stream closes at the end of the statement, so the source is complete on disk
    // before Load reads it.
    std::ofstream(dir_ / "skin.vert") << R"(#version 120
attribute vec4 blendWeights;
attribute vec4 blendIndices;
uniform vec4 offsets[3];
void main() {
    vec2 shift = offsets[int(blendIndices.y)].xy * blendWeights.z;
    gl_Position = gl_ModelViewProjectionMatrix * (gl_Vertex + vec4(shift, 0.0, 0.0));
})";
    std::ofstream(dir_ / "skin.frag") << "#version 120\nvoid main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }";
    Render::ShaderProgramGL program;
    // Load is given .vs and .ps names and finds the .vert and .frag files written above.
    ASSERT_TRUE(program.Load(dir_ / "skin.vs", dir_ / "skin.ps"));
    program.Upload();
    // Three vec4 entries: bones 0 and 1 move up by 300, bone 2 moves right by 200. The vertices
    // carry bone 2 in slot 1 and weight 1 in slot 2, so the triangle must appear around x = 300. A
    // wrong bone slot would put it at (100, 380), a wrong weight would leave it at (100, 80).
    const float offsets[12] = {0, 300, 0, 0, 0, 300, 0, 0, 200, 0, 0, 0};

    const auto indices = device->CreateDeviceIndexBuffer(false, 3);
    ASSERT_TRUE(indices);
    auto* index = indices->LockAs<uint16_t>();
    ASSERT_TRUE(index);
    index[0] = 0, index[1] = 1, index[2] = 2;
    indices->Unlock();

    for (uint32_t code : {0x111Eu, 0x111Cu}) {
        const SceneGraph::VertexLayout& layout = *SceneGraph::FindVertexLayout(code);
        const auto vertices = device->CreateDeviceVertexBuffer(code, layout.stride, 3);
        ASSERT_TRUE(vertices);
        auto* bytes = vertices->LockAs<unsigned char>();
        ASSERT_TRUE(bytes);
        const float corners[3][2] = {{50, 50}, {150, 50}, {100, 150}};
        for (int i = 0; i < 3; ++i) {
            unsigned char* v = bytes + i * layout.stride;
            std::memset(v, 0, size_t(layout.stride));
            const float position[3] = {corners[i][0], corners[i][1], 0};
            const float weights[4] = {0, 0, 1, 0};
            const unsigned char bones[4] = {0, 2, 0, 0};
            std::memcpy(v, position, sizeof position);
            // Weights follow the 12 bytes of position. Copying just weightCount of them keeps a
            // layout with fewer weights from being written past its weight field.
            std::memcpy(v + 12, weights, sizeof(float) * size_t(layout.weightCount));
            std::memcpy(v + layout.boneIndexOffset, bones, sizeof bones);
        }
        vertices->Unlock();

        // The program is bound before its constants are set and stays bound through the draw; 12
        // counts floats, not vectors.
        program.Bind();
        program.SetVertexConstant("offsets", offsets, 12);
        device->DrawDeviceBufferIndexed(Render::PRIMITIVE_TRIANGLES, vertices, indices);
        program.Unbind();
        EXPECT_EQ(0xFF00FF00u, Pixel(300, 80)) << std::hex << code;
        EXPECT_EQ(0xFF000000u, Pixel(100, 80)) << std::hex << code;
        EXPECT_EQ(0xFF000000u, Pixel(100, 380)) << std::hex << code;
        // Starts at 1 so that a query that writes nothing fails the check. An array left enabled
        // would make later draws read bone indices from this mesh's buffer.
        GLint enabled = 1;
        glGetVertexAttribiv(Render::kBlendIndicesAttribute, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        EXPECT_EQ(0, enabled);
        device->BeginScene();
    }
    program.Release();
}

}  // namespace
