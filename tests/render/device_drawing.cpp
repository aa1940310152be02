// Immediate drawing into a headless 800 x 600 back buffer, checked pixel by pixel.
#include "device_fixture.h"

#include <tuple>

#include "render/VertexBuffer.h"

namespace {

using Render::device;

constexpr uint32_t Black = 0xFF000000u;
constexpr uint32_t Ink = 0xFF3366CCu;  // distinct channels catch swapped colour bytes

// 1 x 1 quads on a checker pattern over the whole screen land on exactly
// their pixel, edges and corners included.
TEST_F(DeviceTest, UnitQuadsLandPixelForPixel)
{
    for (int y = 0; y < Height; ++y)
        for (int x = y % 2; x < Width; x += 2)
            FillRect(float(x), float(y), 1, 1, Ink);
    const Render::FrameImage frame = Render::ReadFrame();
    ASSERT_EQ(Width, frame.width);
    ASSERT_EQ(Height, frame.height);
    int wrong = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            if (frame.At(x, y) != ((x + y) % 2 == 0 ? Ink : Black) && wrong++ < 5)
                ADD_FAILURE() << "pixel " << x << ", " << y << " is " << std::hex << frame.At(x, y);
    EXPECT_EQ(0, wrong);
}

// Lines between pixel centres (+0.5) cover the pixels from the first end up to,
// not including, the last.
TEST_F(DeviceTest, LinesAtPixelCentresCoverTheirRowOrColumn)
{
    device->SetColorARGB(Ink);
    device->DrawLine(math::Vector3(10.5f, 20.5f, 0), math::Vector3(30.5f, 20.5f, 0));
    device->DrawLine(math::Vector3(50.5f, 5.5f, 0), math::Vector3(50.5f, 15.5f, 0));
    const Render::FrameImage f = Render::ReadFrame();
    for (int x = 10; x < 30; ++x) {
        EXPECT_EQ(Ink, f.At(x, 20)) << x;
        EXPECT_EQ(Black, f.At(x, 19)) << x;
        EXPECT_EQ(Black, f.At(x, 21)) << x;
    }
    EXPECT_EQ(Black, f.At(9, 20));
    for (int y = 5; y < 15; ++y) {
        EXPECT_EQ(Ink, f.At(50, y)) << y;
        EXPECT_EQ(Black, f.At(49, y)) << y;
        EXPECT_EQ(Black, f.At(51, y)) << y;
    }
}

uint8_t Channel(uint32_t argb, int shift) { return uint8_t(argb >> shift); }

struct BlendCase {
    int mode;
    int expected[3];  // r, g, b over the background
};

// Source (200, 100, 50, alpha 128) over the background (100, 150, 200).
class BlendModes : public DeviceTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendModes, GiveTheirResultOverAKnownBackground)
{
    const BlendCase c = GetParam();
    device->SetBlendMode(Render::BLEND_REPLACE);
    FillRect(0, 0, 64, 64, 0xFF6496C8u);
    device->SetBlendMode(c.mode);
    EXPECT_EQ(c.mode, device->GetBlendMode());
    FillRect(16, 16, 32, 32, 0x80C86432u);
    const uint32_t p = Pixel(30, 30);
    EXPECT_NEAR(c.expected[0], Channel(p, 16), 1) << "mode " << c.mode;
    EXPECT_NEAR(c.expected[1], Channel(p, 8), 1) << "mode " << c.mode;
    EXPECT_NEAR(c.expected[2], Channel(p, 0), 1) << "mode " << c.mode;
    EXPECT_EQ(0xFF6496C8u, Pixel(8, 8) | 0xFF000000u);
}

INSTANTIATE_TEST_SUITE_P(AllModes, BlendModes,
                         ::testing::Values(BlendCase{0, {150, 125, 125}},   // s * a + d * (1 - a)
                                           BlendCase{1, {78, 59, 39}},      // s * d
                                           BlendCase{2, {200, 200, 225}},   // s * a + d
                                           BlendCase{3, {200, 100, 50}},    // s
                                           BlendCase{4, {22, 91, 161}}));   // d * (1 - s)

// An unknown mode is stored and leaves the factors of the last known one.
TEST_F(DeviceTest, UnknownBlendModeIsOnlyStored)
{
    device->SetBlendMode(Render::BLEND_REPLACE);
    FillRect(0, 0, 8, 8, 0xFF6496C8u);
    device->SetBlendMode(Render::BLEND_ADDITIVE);
    device->SetBlendMode(7);
    EXPECT_EQ(7, device->GetBlendMode());
    FillRect(0, 0, 8, 8, 0x80C86432u);
    EXPECT_NEAR(200, Channel(Pixel(4, 4), 16), 1);
}

// Alpha 0 draws nothing: the alpha test drops it even with replace blending,
// and the single-colour triangles skip it. Colored triangles still draw.
TEST_F(DeviceTest, AlphaZeroDrawsNothing)
{
    device->SetBlendMode(Render::BLEND_REPLACE);
    FillRect(0, 0, 16, 16, 0x00FFFFFFu);
    EXPECT_EQ(Black, Pixel(8, 8));

    device->SetAlpha(0);
    EXPECT_EQ(0x00FFFFFFu, device->GetColorARGB());
    const FPoint uv;
    device->DrawTriangle(20, 0, 40, 0, 20, 20, uv, uv, uv);
    device->DrawTriangleTex2(20, 0, 40, 0, 20, 20, uv, uv, uv, uv, uv, uv);
    EXPECT_EQ(Black, Pixel(22, 2));
    device->DrawTriangleColored(20, 0, 40, 0, 20, 20, uv, uv, uv, Ink, Ink, Ink);
    EXPECT_EQ(Ink, Pixel(22, 2));

    // The test passes alpha equal to the reference and above, nothing below.
    for (auto [reference, alpha, drawn] : {std::tuple{1, 1, true}, {128, 127, false}, {128, 128, true}}) {
        device->SetAlphaTest(reference);
        FillRect(50, 0, 8, 8, Black);
        FillRect(50, 0, 8, 8, uint32_t(alpha) << 24 | 0xFFFFFFu);
        EXPECT_EQ(drawn ? 0xFFFFFFFFu : Black, Pixel(54, 4)) << reference << " " << alpha;
    }

    device->SetAlphaTest(0);
    EXPECT_EQ(0, device->GetAlphaTestRef());
    FillRect(0, 0, 16, 16, 0x00FFFFFFu);
    EXPECT_EQ(0xFFFFFFFFu, Pixel(8, 8));  // the back buffer keeps no alpha
    device->SetAlphaTest(1);
}

// Every immediate call draws its primitive from memory at the given place.
TEST_F(DeviceTest, EveryImmediateCallDraws)
{
    const uint32_t c = Ink;
    const FPoint uv;
    device->SetColorARGB(c);
    Render::Vertex quad[4] = {{0, 10, 0, c, 0, 0}, {10, 10, 0, c, 0, 0}, {0, 0, 0, c, 0, 0}, {10, 0, 0, c, 0, 0}};
    device->DrawQuadVertices(quad);
    Render::VertexTex2 quad2[4] = {{20, 10, 0, c}, {30, 10, 0, c}, {20, 0, 0, c}, {30, 0, 0, c}};
    device->DrawQuadTex2(quad2);
    Render::VertexTex3 quad3[4] = {{40, 10, 0, c}, {50, 10, 0, c}, {40, 0, 0, c}, {50, 0, 0, c}};
    device->DrawQuadTex3(quad3);
    device->DrawQuadUV(math::Vector3(60, 10, 0), math::Vector3(70, 10, 0), math::Vector3(60, 0, 0),
                       math::Vector3(70, 0, 0), c, c, c, c, uv, uv, uv, uv);
    const Render::Vertex list[6] = {{80, 0, 0, c}, {90, 0, 0, c}, {80, 10, 0, c},
                                    {90, 0, 0, c}, {90, 10, 0, c}, {80, 10, 0, c}};
    device->DrawTriangles(list, 7);  // the seventh vertex makes no triangle
    device->DrawTriangle(100, 0, 110, 0, 100, 10, uv, uv, uv);
    const Render::FrameImage f = Render::ReadFrame();
    for (int x : {5, 25, 45, 65, 85, 102})
        EXPECT_EQ(c, f.At(x, 2)) << x;
    for (int x : {15, 35, 55, 75, 95})
        EXPECT_EQ(Black, f.At(x, 2)) << x;
}

// Without BGRA colour arrays the colours are swizzled on the CPU: the same pixels.
TEST_F(DeviceTest, CpuColourSwizzleGivesTheSamePixels)
{
    device->AllowBgraArrays(false);
    FillRect(3, 3, 1, 1, Ink);
    VertexBuffer buffer;
    buffer.ResizeQuads(1);
    buffer.SetRectQuad(0, 10, 10, 2, 2, Color(0x33, 0x66, 0xCC, 255));
    buffer.UploadCount(0);
    buffer.Draw(0);
    VertexBufferIndexed indexed;
    indexed.ResizeQuads(1);
    indexed.SetRectQuad(0, 20, 20, 2, 2, Color(0x33, 0x66, 0xCC, 255));
    indexed.UploadCount(0);
    indexed.Draw(0);
    device->AllowBgraArrays(true);
    FillRect(5, 3, 1, 1, Ink);
    const Render::FrameImage f = Render::ReadFrame();
    for (auto [x, y] : {std::pair{3, 3}, {5, 3}, {10, 10}, {11, 11}, {20, 20}, {21, 21}})
        EXPECT_EQ(Ink, f.At(x, y)) << x << ", " << y;
    EXPECT_EQ(Black, f.At(4, 3));
}

// Drawn from memory, an index that names no vertex refuses the whole draw
// instead of reading past the vertex list.
TEST_F(DeviceTest, CpuColourSwizzleRefusesIndicesPastTheVertices)
{
    device->AllowBgraArrays(false);
    VertexBufferIndexed indexed;
    indexed.ResizeQuads(1);
    indexed.SetRectQuad(0, 20, 20, 2, 2, Color(0x33, 0x66, 0xCC, 255));
    indexed.SetIndex(4, 60000);
    indexed.UploadCount(0);
    indexed.Draw(0);
    device->AllowBgraArrays(true);
    EXPECT_EQ(Black, Pixel(20, 20));
}

// Culling drops the triangles that appear clockwise on the back buffer. A
// target holds its picture the other way up from the surface a top-down device
// draws into, so there the logically counter-clockwise ones go.
TEST_F(DeviceTest, CullingDropsClockwiseTriangles)
{
    const FPoint uv;
    auto drawPair = [&] {
        device->DrawTriangleColored(0, 0, 0, 10, 10, 0, uv, uv, uv, Ink, Ink, Ink);     // clockwise
        device->DrawTriangleColored(20, 0, 30, 0, 20, 10, uv, uv, uv, Ink, Ink, Ink);   // counter-clockwise
    };
    device->EnableCulling(true);
    drawPair();
    EXPECT_EQ(Black, Pixel(2, 2));
    EXPECT_EQ(Ink, Pixel(22, 2));

    Render::Target* target = device->CreateTarget(64, 64, false, false);
    ASSERT_TRUE(target);
    device->BeginRenderToTarget(target, Color(0, 0, 0, 255));
    drawPair();
    const Render::FrameImage inTarget = Render::ReadFrame();
    device->EndRenderToTarget();
    device->DeleteTarget(target);
    ASSERT_EQ(64, inTarget.width);
    EXPECT_EQ(Ink, inTarget.At(2, 2));
    EXPECT_EQ(Black, inTarget.At(22, 2));

    device->EnableCulling(false);
    drawPair();
    EXPECT_EQ(Ink, Pixel(2, 2));
}

// Tints in the vertex colours reach the frame unchanged (byte order included).
TEST_F(DeviceTest, VertexColoursInterpolateAcrossAQuad)
{
    device->DrawQuadRectUV(math::Vector3(0, 1, 0), math::Vector3(256, 1, 0), math::Vector3(0, 0, 0),
                           math::Vector3(256, 0, 0), 0xFFFF0000u, 0xFF0000FFu, 0xFFFF0000u, 0xFF0000FFu,
                           FRect(0, 1, 0, 1));
    const uint32_t left = Pixel(0, 0), right = Pixel(255, 0);
    EXPECT_GE(Channel(left, 16), 250);
    EXPECT_LE(Channel(left, 0), 5);
    EXPECT_LE(Channel(right, 16), 5);
    EXPECT_GE(Channel(right, 0), 250);
}

}  // namespace
