// Frame meshes drawn headless through the mesh camera.
#include <gtest/gtest.h>

#include "framemesh/mesh_support.h"
#include "render/RenderTargetHolder.h"
#include "render/device_fixture.h"
#include "render/feedback_recorder.h"
#include "scenegraph/mesh/MeshCamera.h"

namespace {

using meshtest::LoadedMesh;
using meshtest::MeshSpec;
using Render::device;

// Each test loads its own mesh and draws it through one shared camera, then reads pixels or
// recorded vertices back. The camera stands 10 units along z from the quad at z 0.
class MeshPixels : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        camera_.SetOffset(math::Vector3(0, 0, 10));
    }
    void TearDown() override
    {
        // The switch is device state, so it is put back here for the tests that follow, even when
        // one stops halfway.
        device->ForcePow2Textures(false);
        DeviceTest::TearDown();
    }
    void DrawSeen(FrameMesh& mesh)
    {
        device->EnableTexturing(true);
        camera_.Begin();
        mesh.Draw();
        camera_.End();
    }
    MeshCamera camera_;
};

TEST_F(MeshPixels, TargetTexturedQuadInTheMiddle)
{
    // The mesh keeps a pointer to this holder. Declared first, the holder is destroyed last.
    Render::RenderTargetHolder face(64, 64, true, true);
    face.BeginRender(Color(255, 0, 0, 255));
    face.EndRender();
    LoadedMesh loaded{MeshSpec()};
    FrameMesh& mesh = loaded.mesh;
    EXPECT_EQ(device->GetMatrixMode(), Render::MATRIX_WORLD);
    // Taken before any drawing, so a push in Begin without its pop in End would show as a
    // different depth.
    const int depth = device->GetMatrixStackDepth(Render::MATRIX_PROJECTION);

    DrawSeen(mesh);  // neither texture nor target: nothing
    EXPECT_EQ(Pixel(400, 300), 0xFF000000u);

    mesh.SetRenderTarget(&face);
    DrawSeen(mesh);
    EXPECT_EQ(device->GetMatrixMode(), Render::MATRIX_WORLD);
    EXPECT_EQ(device->GetMatrixStackDepth(Render::MATRIX_PROJECTION), depth);
    // Half size 1 at distance 10 under a half width of 2.217: 45% of the half screen.
    EXPECT_EQ(Pixel(400, 300), 0xFFFF0000u);
    // 1 / 2.217 of 400 pixels is about 180, so the edges lie near x 580 and y 480: 570 is inside,
    // 590 outside.
    EXPECT_EQ(Pixel(400 + 170, 300 + 170), 0xFFFF0000u);
    EXPECT_EQ(Pixel(400 + 190, 300), 0xFF000000u);
    EXPECT_EQ(Pixel(10, 10), 0xFF000000u);

    // The world matrix is replaced, not multiplied: a translation on the
    // stack does not move the mesh; its own offset does.
    device->ClearDepth();
    // Without this the first quad's red would still fill x 500.
    FillRect(0, 0, 800, 600, 0xFF000000u);
    device->Translate(math::Vector3(5, 0, 0));
    // The quad now spans x -2.5 to -0.5, ending near pixel 310. With the translation multiplied
    // in, it would leave the screen on the right.
    mesh.SetOffset(math::Vector3(-1.5f, 0, 0));
    DrawSeen(mesh);
    device->LoadIdentity();
    EXPECT_EQ(Pixel(400 + 100, 300), 0xFF000000u);
    EXPECT_EQ(Pixel(400 - 200, 300), 0xFFFF0000u);
}

TEST_F(MeshPixels, PaddedPicturesAreSampledInTheirUsedPart)
{
    const struct {
        bool pow2;
        float uEnd, vEnd;
    } cases[] = {{true, 100.0f / 128, 60.0f / 64}, {false, 1.0f, 1.0f}};
    for (const auto& c : cases) {
        // Set before the holder is built, so that its texture gets the size for this case: 100x60
        // is padded to 128x64, or kept.
        device->ForcePow2Textures(c.pow2);
        EXPECT_EQ(device->NeedsPow2Textures(), c.pow2);
        Render::RenderTargetHolder face(100, 60, true, false);
        face.BeginRender(Color(0, 255, 0, 255));
        face.EndRender();
        LoadedMesh loaded{MeshSpec()};
        FrameMesh& mesh = loaded.mesh;
        mesh.SetRenderTarget(&face);
        float uMax = 0, vMax = 0;
        device->EnableTexturing(true);
        camera_.Begin();
        // The largest recorded coordinates show how far into the texture the drawing reaches.
        for (const auto& p : feedback::Record([&] { mesh.Draw(); }))
            for (const auto& q : p.points)
                uMax = std::max(uMax, q.s), vMax = std::max(vMax, q.t);
        camera_.End();
        EXPECT_FLOAT_EQ(uMax, c.uEnd) << c.pow2;
        EXPECT_FLOAT_EQ(vMax, c.vEnd) << c.pow2;
        // The array keeps the file's coordinates.
        float fileMax = 0;
        for (const Render::Vertex& v : mesh.GetVertexBuffer().GetVertices())
            fileMax = std::max(fileMax, v.u);
        EXPECT_EQ(fileMax, 1.0f);
    }
}

}  // namespace
