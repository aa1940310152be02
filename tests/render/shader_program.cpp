// GLSL programs standing for the data's shader files: building, constants by
// name, binding, failures and the skinning check.
#include <epoxy/gl.h>

#include <fstream>
#include <sstream>

#include "device_fixture.h"
#include "foundation/Log.h"
#include "render/DeviceHooks.h"
#include "render/ShaderProgram.h"
#include "scenegraph/DeviceBuffer.h"
#include "scenegraph/VertexLayout.h"
#include "support/TempFolder.h"

namespace {

using Render::device;

// Moves the vertices by offset before the matrix is applied, so the shift is in the units of the
// drawn rectangle.
constexpr const char* kVertex = R"(#version 120
uniform vec4 offset[1];
void main() {
    gl_Position = gl_ModelViewProjectionMatrix * (gl_Vertex + vec4(offset[0].xy, 0.0, 0.0));
    gl_FrontColor = gl_Color;
})";

// Ignores the vertex colour. A rectangle drawn in red that comes out in the tint therefore shows
// that this program ran.
constexpr const char* kFragment = R"(#version 120
uniform vec4 tint[1];
void main() { gl_FragColor = tint[0]; })";

class ShaderTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // A failed assertion here keeps the test body from running, so no test works without its
        // folder.
        ASSERT_TRUE(dir_.Made());
        Log::Instance().Open(dir_ / "log.htm", true);
    }
    // The hook is cleared because a test may install one that refers to its own local variables,
    // which are gone by now. The log is closed while its folder still exists.
    void TearDown() override {
        Log::Instance().Close();
        Render::SetHasShaderHook(nullptr);
        DeviceTest::TearDown();
    }
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
    // Reads the whole log from the start each time, so it also holds the lines of earlier loads in
    // the same test.
    std::string LogText() const {
        std::ifstream file(dir_ / "log.htm");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    testsupport::TempFolder dir_{"vantorel-shader-"};
};

TEST_F(ShaderTest, ProgramDrawsWithItsNamedConstants) {
    Write("tinted.vert", kVertex);
    Write("tinted.frag", kFragment);
    Render::ShaderProgramGL program;
    // No tinted.hlsl exists. The names are those the data uses, and the .vert and .frag files
    // beside them are what gets loaded.
    ASSERT_TRUE(program.Load(dir_ / "tinted.hlsl", dir_ / "tinted.hlsl"));
    EXPECT_TRUE(program.HasVertexConstant("offset"));
    // Constants are looked up per stage: tint exists only in the fragment shader, so the vertex
    // side does not know it.
    EXPECT_FALSE(program.HasVertexConstant("tint"));
    EXPECT_TRUE(program.HasPixelConstant("tint"));
    EXPECT_NE(std::string::npos, LogText().find("Shader Successful!"));

    // Constants set before binding stay with the program.
    const float green[4] = {0, 1, 0, 1};
    program.SetPixelConstant("tint", green, 4);
    program.Upload();
    program.Bind();
    EXPECT_EQ(&program, device->GetBoundShader());
    const float shift[4] = {10, 0, 0, 0};
    program.SetVertexConstant("offset", shift, 4);
    program.SetVertexConstant("missing", shift, 4);  // sets nothing
    EXPECT_FALSE(program.HasVertexConstant("missing"));
    // The rectangle covers x 20 to 23 and the shift of 10 moves it to 30 to 33. Pixel 31 is
    // therefore green, and pixel 21, where it would have been, stays black.
    FillRect(20, 20, 4, 4, 0xFFFF0000u);
    EXPECT_EQ(0xFF00FF00u, Pixel(31, 21));
    EXPECT_EQ(0xFF000000u, Pixel(21, 21));

    // Released and uploaded again from its sources, it draws the same.
    program.Release();
    EXPECT_EQ(nullptr, device->GetBoundShader());
    EXPECT_EQ(0u, program.GetProgram());
    program.Upload();
    program.Bind();
    // Both constants are set again after the new upload, so nothing here depends on values
    // surviving a release.
    program.SetPixelConstant("tint", green, 4);
    program.SetVertexConstant("offset", shift, 4);
    FillRect(40, 20, 4, 4, 0xFFFF0000u);
    EXPECT_EQ(0xFF00FF00u, Pixel(51, 21));
    program.Unbind();
    FillRect(60, 20, 4, 4, 0xFFFF0000u);  // fixed function again
    EXPECT_EQ(0xFFFF0000u, Pixel(61, 21));
}

TEST_F(ShaderTest, MissingOrBrokenFilesFailWithTheCompilersLog) {
    Render::ShaderProgramGL missing;
    // An empty path means that stage is left out, so this failure comes from the vertex file
    // alone. The log names the .vert file that was looked for, not the .hlsl name passed in.
    EXPECT_FALSE(missing.Load(dir_ / "absent.hlsl", ""));
    EXPECT_NE(std::string::npos, LogText().find("Loading shader file " + (dir_ / "absent.vert")));
    EXPECT_NE(std::string::npos, LogText().find("Shader Failed!"));

    Write("broken.frag", "#version 120\nvoid main() { gl_FragColor = undefinedThing; }\n");
    Render::ShaderProgramGL broken;
    EXPECT_FALSE(broken.Load("", dir_ / "broken.hlsl"));
    // The name appears only in the broken source, so finding it in the log shows that the
    // compiler's own message was written there.
    EXPECT_NE(std::string::npos, LogText().find("undefinedThing"));
    EXPECT_EQ(0u, broken.GetProgram());
    broken.Bind();  // no program: the fixed-function path stays
    EXPECT_EQ(nullptr, device->GetBoundShader());
}

// A program that writes gl_ClipVertex in eye space is cut by clip rectangles.
TEST_F(ShaderTest, ClipRectanglesCutProgramsThatWriteTheClipVertex) {
    Write("clipped.vert", R"(#version 120
void main() {
    gl_Position = ftransform();
    gl_ClipVertex = gl_ModelViewMatrix * gl_Vertex;
    gl_FrontColor = gl_Color;
})");
    Render::ShaderProgramGL program;
    ASSERT_TRUE(program.Load(dir_ / "clipped.hlsl", ""));
    program.Upload();
    program.Bind();
    device->Translate(math::Vector3(5, 0, 0));  // the planes follow the world
    // With the world moved by 5, the right edge at 30 falls at 35 on the screen. The rectangle,
    // wide enough to reach 55, is red at 33 and cut off at 36.
    device->PushClipRect(IRect(0, 0, 30, 600), false, false, true, false);
    FillRect(10, 20, 40, 4, 0xFFFF0000u);
    device->PopClipRect();
    program.Unbind();
    EXPECT_EQ(0xFFFF0000u, Pixel(33, 21));
    EXPECT_EQ(0xFF000000u, Pixel(36, 21));
}

// A skinned mesh feeds its weights and bone index bytes (read as 0..255) to the
// bound program; the program shows them as its colour.
TEST_F(ShaderTest, SkinnedMeshFeedsWeightsAndBoneIndices) {
    // Puts two index bytes and one weight into separate colour channels, so a single pixel shows
    // whether each attribute arrived from the right place.
    Write("skin.vert", R"(#version 120
attribute vec3 blendWeights;
attribute vec4 blendIndices;
void main() {
    gl_Position = ftransform();
    gl_FrontColor = vec4(blendIndices.x / 255.0, blendIndices.w / 255.0, blendWeights.y, 1.0);
})");
    Render::ShaderProgramGL program;
    ASSERT_TRUE(program.Load(dir_ / "skin.hlsl", ""));
    struct SkinnedVertex {
        float x, y, z, weights[3];
        uint8_t bones[4];
        float nx, ny, nz, u, v;
    };
    // Position and weights take 24 bytes, the bone bytes 4, and normal and texture coordinates 20.
    // The sum must equal the stride of 48 given to the buffer.
    static_assert(sizeof(SkinnedVertex) == 48, "layout 0x111C");
    auto buffer = device->CreateDeviceVertexBuffer(SceneGraph::FVF_SKINNED_MESH, 48, 3);
    ASSERT_TRUE(buffer);
    auto* v = buffer->LockAs<SkinnedVertex>();
    ASSERT_TRUE(v);
    const float xy[3][2] = {{50, 50}, {150, 50}, {100, 150}};
    // All three corners carry the same values, so interpolation cannot change them. Index bytes 51
    // and 204 come back as red and green, and the weight 0.5 becomes about 128 in blue.
    for (int i = 0; i < 3; ++i) v[i] = {xy[i][0], xy[i][1], 0, {0.25f, 0.5f, 0.25f}, {51, 7, 9, 204}, 0, 0, 1, 0, 0};
    buffer->Unlock();
    program.Upload();
    program.Bind();
    device->DrawDeviceBuffer(Render::PRIMITIVE_TRIANGLES, buffer);
    program.Unbind();
    const uint32_t p = Pixel(100, 80);
    EXPECT_NEAR(51, int(p >> 16 & 0xFF), 1);
    EXPECT_NEAR(204, int(p >> 8 & 0xFF), 1);
    EXPECT_NEAR(128, int(p & 0xFF), 1);
}

TEST_F(ShaderTest, SkinningNeedsProgramsTheBoneLimitAndTheDefaultShader) {
    EXPECT_TRUE(device->SupportsVertexShader(2, 0));
    EXPECT_TRUE(device->SupportsPixelShader(2, 0));
    EXPECT_FALSE(device->SupportsVertexShader(3, 0));
    EXPECT_FALSE(device->IsSkinningSupported(10));  // nobody knows "SkinningDefault" yet
    std::string asked;
    // Says yes to each name and keeps the last one asked for. It refers to a local variable, so it
    // must not be called after this test ends.
    Render::SetHasShaderHook([&asked](const std::string& name) {
        asked = name;
        return true;
    });
    GLint components = 0;
    glGetIntegerv(GL_MAX_VERTEX_UNIFORM_COMPONENTS, &components);
    // The expected answer depends on the driver: 83 bones need 83 * 3 + 4 = 253 vectors of four
    // components. 84 bones are refused whatever the driver offers.
    EXPECT_EQ(components / 4 >= 83 * 3 + 4, device->IsSkinningSupported(83));
    EXPECT_EQ("SkinningDefault", asked);
    EXPECT_FALSE(device->IsSkinningSupported(84));
}

}  // namespace
