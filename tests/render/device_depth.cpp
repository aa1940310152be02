// The depth test: GL is spared it while the surface holds only the far value
// of its clear and nothing writes depth, and it comes back wherever depth was
// written, so that what lies behind stays hidden.
#include <epoxy/gl.h>

#include "device_fixture.h"
#include "render/Target.h"
#include "render/VertexBuffer.h"

namespace {

using Render::device;

constexpr uint32_t Red = 0xFFFF0000u;
constexpr uint32_t Blue = 0xFF0000FFu;
constexpr float Near = -500.0f;  // nearer than 0 under the 2D projection
constexpr float Far = 500.0f;

class DepthTest : public DeviceTest {
protected:
    // The next frame, with the depth state the device starts with (test on,
    // writes off).
    static void NextFrame()
    {
        device->End2D();
        device->EndScene();
        device->BeginScene();
        device->Begin2D();
    }

    // A square at that depth; writes depth only while the depth test is on.
    static void Square(float x, float y, float size, float z, uint32_t argb)
    {
        const Render::Vertex v[4] = {{x, y + size, z, argb, 0, 1},
                                     {x + size, y + size, z, argb, 1, 1},
                                     {x, y, z, argb, 0, 0},
                                     {x + size, y, z, argb, 1, 0}};
        device->DrawQuadVertices(v);
    }

    // A far square through the depth-tested strip, which turns the test on and
    // leaves depth writes as they were.
    static void FarSquareDepthTested(float x, float y, float size, uint32_t argb)
    {
        VertexBuffer strip;
        strip.Resize(4);
        strip.SetVertex(0, x, y + size, Far, argb, 0, 1);
        strip.SetVertex(1, x + size, y + size, Far, argb, 1, 1);
        strip.SetVertex(2, x, y, Far, argb, 0, 0);
        strip.SetVertex(3, x + size, y, Far, argb, 1, 0);
        strip.SetPrimitiveCount(2);
        device->DrawStripDepthTested(strip);
    }

    // A near red square written into the depth buffer at (10, 10)-(30, 30).
    static void WriteNearSquare()
    {
        device->EnableDepthTest(true);
        Square(10, 10, 20, Near, Red);
        device->EnableDepthTest(false);
    }

    static bool GLTests()
    {
        device->FlushBatch();
        return glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
    }
};

TEST_F(DepthTest, AfterAClearNothingIsTestedAndAllIsDrawn)
{
    FarSquareDepthTested(10, 10, 20, Blue);
    EXPECT_FALSE(GLTests());
    EXPECT_EQ(Blue, Pixel(20, 20));
    // With writes on, the test is GL's again.
    device->EnableDepthTest(true);
    Square(40, 10, 20, Far, Red);
    EXPECT_TRUE(GLTests());
    EXPECT_EQ(Red, Pixel(50, 20));
    device->EnableDepthTest(false);
}

TEST_F(DepthTest, WrittenDepthHidesWhatLiesBehindUntilTheNextFrame)
{
    WriteNearSquare();
    FarSquareDepthTested(0, 0, 40, Blue);
    EXPECT_TRUE(GLTests());
    EXPECT_EQ(Red, Pixel(20, 20));
    EXPECT_EQ(Blue, Pixel(5, 5));
    EXPECT_EQ(Blue, Pixel(35, 35));

    NextFrame();
    FarSquareDepthTested(0, 0, 40, Blue);
    EXPECT_FALSE(GLTests());
    EXPECT_EQ(Blue, Pixel(20, 20));
    device->EnableDepthTest(false);
}

TEST_F(DepthTest, ATargetHasItsOwnDepthAndTheWindowKeepsWhatWasWritten)
{
    WriteNearSquare();
    Render::Target* target = device->CreateTarget(64, 64, true, true);
    ASSERT_NE(nullptr, target);
    device->BeginRenderToTarget(target, Color(0, 0, 0, 255));
    FarSquareDepthTested(0, 0, 40, Blue);
    EXPECT_FALSE(GLTests());
    EXPECT_EQ(Blue, Pixel(20, 20));
    device->EndRenderToTarget();
    device->DeleteTarget(target);

    FarSquareDepthTested(0, 0, 40, Blue);
    EXPECT_TRUE(GLTests());
    EXPECT_EQ(Red, Pixel(20, 20));
    EXPECT_EQ(Blue, Pixel(5, 5));
    device->EnableDepthTest(false);
}

TEST_F(DepthTest, ADepthClearOfPartOfTheSurfaceKeepsTheRestTested)
{
    WriteNearSquare();
    // Clears the left half of the square's depth only.
    device->SetViewport(0, 0, 20, Height);
    device->ClearDepth();
    device->ResetViewportToTarget();
    FarSquareDepthTested(0, 0, 40, Blue);
    EXPECT_TRUE(GLTests());
    EXPECT_EQ(Blue, Pixel(15, 20));
    EXPECT_EQ(Red, Pixel(25, 20));

    // A clear of the whole surface leaves nothing to test.
    WriteNearSquare();
    device->ClearDepth();
    FarSquareDepthTested(0, 0, 40, Blue);
    EXPECT_FALSE(GLTests());
    EXPECT_EQ(Blue, Pixel(25, 20));
    device->EnableDepthTest(false);
}

}  // namespace
