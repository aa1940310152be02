// Letter box, viewport, clip planes and the transforms GL receives, on the
// headless 800 x 600 back buffer.
#include "device_fixture.h"

#include <epoxy/gl.h>

namespace {

using Render::device;
using V = math::Vector3;

constexpr uint32_t Black = 0xFF000000u;
constexpr uint32_t Ink = 0xFF3366CCu;

void ExpectRect(const FRect& expected, const FRect& actual)
{
    EXPECT_NEAR(expected.xStart, actual.xStart, 0.01f);
    EXPECT_NEAR(expected.xEnd, actual.xEnd, 0.01f);
    EXPECT_NEAR(expected.yStart, actual.yStart, 0.01f);
    EXPECT_NEAR(expected.yEnd, actual.yEnd, 0.01f);
}

void ExpectViewport(const IRect& expected, const IRect& actual)
{
    EXPECT_EQ(expected.x, actual.x);
    EXPECT_EQ(expected.y, actual.y);
    EXPECT_EQ(expected.width, actual.width);
    EXPECT_EQ(expected.height, actual.height);
}

TEST_F(DeviceTest, LetterBoxInFullScreenOnly)
{
    // A 4:3 screen on a 16:9 full-screen back buffer: bars left and right.
    device->Reset(false, 1280, 720);
    EXPECT_TRUE(device->IsTargetNarrowerThanWindow());
    EXPECT_FALSE(device->IsTargetWiderThanWindow());
    ExpectRect(FRect(160, 1120, 0, 720), device->GetContentRect());
    ExpectRect(FRect(133.33f, 933.33f, 0, 600), device->GetContentRectInTargetUnits());
    device->SetViewport(0, 0, 800, 600);
    ExpectViewport(IRect(160, 0, 960, 720), device->GetViewport());
    device->ResetViewport();
    ExpectViewport(IRect(0, 0, 1280, 720), device->GetViewport());

    // A wider screen on 4:3: bars above and below.
    device->SetScreenSize(1116, 600);
    device->Reset(false, 800, 600);
    EXPECT_TRUE(device->IsTargetWiderThanWindow());
    ExpectRect(FRect(0, 800, 84.95f, 515.05f), device->GetContentRect());
    ExpectRect(FRect(0, 1116, 118.5f, 718.5f), device->GetContentRectInTargetUnits());

    // Windowed: the whole window, whatever the aspects.
    device->SetScreenSize(800, 600);
    device->Reset(true, 1280, 720);
    EXPECT_FALSE(device->IsTargetNarrowerThanWindow());
    EXPECT_FALSE(device->IsTargetWiderThanWindow());
    ExpectRect(FRect(0, 1280, 0, 720), device->GetContentRect());
    ExpectViewport(IRect(0, 0, 1280, 720), device->GetViewport());

    device->Reset(true, Width, Height);
    device->Begin2D();
}

// Reset is told the new back buffer in drawable pixels; the window has already
// been placed by the main window, so a reset must not resize it (on a HiDPI
// screen that would grow the window at every reset).
TEST_F(DeviceTest, ResetLeavesTheWindowAlone)
{
    const Platform::WindowSize before = window_->GetWindowSize();
    device->Reset(true, 2 * Width, 2 * Height);
    const Platform::WindowSize after = window_->GetWindowSize();
    EXPECT_EQ(before.width, after.width);
    EXPECT_EQ(before.height, after.height);
    EXPECT_FALSE(window_->IsFullScreen());
    ExpectViewport(IRect(0, 0, 2 * Width, 2 * Height), device->GetViewport());
    device->Reset(true, Width, Height);
}

// The viewport's y counts from the top of the target, as the engine's layouts expect.
TEST_F(DeviceTest, ViewportInPixels)
{
    device->Begin2DInViewport(150, 28, 500, 340);
    ExpectViewport(IRect(150, 28, 500, 340), device->GetViewport());
    FillRect(0, 0, 500, 340, Ink);
    device->End2D();
    const Render::FrameImage f = Render::ReadFrame();
    const int bottom = Height - 28 - 340;
    EXPECT_EQ(Ink, f.At(150, bottom));
    EXPECT_EQ(Ink, f.At(649, bottom + 339));
    EXPECT_EQ(Black, f.At(149, bottom + 100));
    EXPECT_EQ(Black, f.At(650, bottom + 100));
    EXPECT_EQ(Black, f.At(300, bottom - 1));
    EXPECT_EQ(Black, f.At(300, bottom + 340));
    device->ResetViewportToTarget();
}

TEST_F(DeviceTest, ProjectPointGivesPixelsFromTheTop)
{
    device->SaveTransforms();
    const FPoint bottomLeft = device->ProjectPoint(V(0, 0, 0));
    const FPoint topRight = device->ProjectPoint(V(800, 600, 0));
    EXPECT_NEAR(0, bottomLeft.x, 1e-3f);
    EXPECT_NEAR(600, bottomLeft.y, 1e-3f);
    EXPECT_NEAR(800, topRight.x, 1e-3f);
    EXPECT_NEAR(0, topRight.y, 1e-3f);
}

TEST_F(DeviceTest, ClipRectanglesFollowTheWorldTransform)
{
    const IRect rect(100, 100, 50, 40);
    device->PopClipRect();  // empty history: nothing happens
    device->PushClipRect(rect, true, true, true, true);
    FillRect(0, 0, Width, Height, Ink);
    Render::FrameImage f = Render::ReadFrame();
    EXPECT_EQ(Ink, f.At(100, 100));
    EXPECT_EQ(Ink, f.At(149, 139));
    for (auto [x, y] : {std::pair{99, 120}, {150, 120}, {120, 99}, {120, 140}})
        EXPECT_EQ(Black, f.At(x, y)) << x << ", " << y;

    device->PopClipRect();

    // Left edges only, the second moved by the world transform; pops restore.
    device->SetMatrixMode(Render::MATRIX_WORLD);
    device->PushClipRect(IRect(0, 0, 10, 10), true, false, false, false);  // left edge at x 0
    device->Translate(V(300, 0, 0));
    device->PushClipRect(IRect(0, 0, 10, 10), true, false, false, false);  // left edge at x 300
    device->LoadIdentity();
    FillRect(0, 300, Width, 10, Ink);
    device->PopClipRect();
    device->PopClipRect();
    FillRect(0, 400, Width, 10, Ink);
    f = Render::ReadFrame();
    EXPECT_EQ(Black, f.At(299, 305));
    EXPECT_EQ(Ink, f.At(300, 305));
    EXPECT_EQ(Ink, f.At(0, 405));
}

// Texture transforms reach GL as 2D transforms of (s, t): the offset replaces
// the old transform, the uniform scale keeps the offset.
TEST_F(DeviceTest, TextureTransformsReachGL)
{
    device->SetMatrixMode(Render::MATRIX_TEXTURE0);
    device->Scale(7, 7, 7);
    device->Translate(V(0.25f, 0.5f, 9));
    device->ScaleUniform(2);
    device->SetMatrixMode(Render::MATRIX_WORLD);
    device->FlushTransforms();
    GLfloat m[16];
    glActiveTexture(GL_TEXTURE0);
    glGetFloatv(GL_TEXTURE_MATRIX, m);
    const GLfloat expected[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0.25f, 0.5f, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(expected[i], m[i]) << i;
    device->SetMatrixMode(Render::MATRIX_TEXTURE0);
    device->LoadIdentity();
    device->SetMatrixMode(Render::MATRIX_WORLD);
}

// Projections keep depth 0..1 in front of the eye: what lies between the eye
// and the near plane is clipped, as with the engine's projections.
TEST_F(DeviceTest, PerspectiveClipsInFrontOfTheNearPlane)
{
    device->SetMatrixMode(Render::MATRIX_PROJECTION);
    device->PushMatrix();
    device->SetPerspectiveProjection(-1, 1, -0.75f, 0.75f, 1, 100);
    device->SetMatrixMode(Render::MATRIX_WORLD);
    const uint32_t c = Ink;
    for (float z : {-0.9f, -2.0f}) {
        // A triangle around the view axis at distance -z.
        const Render::Vertex tri[3] = {{-0.4f * -z, -0.3f * -z, z, c}, {0.4f * -z, -0.3f * -z, z, c},
                                       {0.0f, 0.3f * -z, z, c}};
        device->DrawTriangles(tri, 3);
        const uint32_t centre = Pixel(400, 300);
        if (z > -1)
            EXPECT_EQ(Black, centre) << "in front of the near plane";
        else
            EXPECT_EQ(c, centre);
    }
    device->SetMatrixMode(Render::MATRIX_PROJECTION);
    device->PopMatrix();
    device->SetMatrixMode(Render::MATRIX_WORLD);
}

}  // namespace
