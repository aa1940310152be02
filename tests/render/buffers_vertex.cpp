// VertexBuffer and VertexBufferIndexed: layouts, sizes, bounds, device buffers
// and what they draw.
#include "device_fixture.h"

#include <cstring>

#include <epoxy/gl.h>

#include "render/VertexBuffer.h"
#include "scenegraph/DeviceBuffer.h"
#include "scenegraph/VertexLayout.h"

namespace {

using Render::device;
using V = math::Vector3;

// Checks the two vertex buffer kinds at two levels: first their vertex and index lists, which need
// no window, then the GL buffers behind them and the pixels they draw. The plain kind spends six
// vertices on a quad, the indexed kind four vertices and six indices. A buffer is sized first,
// then filled through setters that ignore positions outside that size, then drawn. The drawing
// tests run on the DeviceTest fixture, whose SetUp opens the window they need.
const Color White(255, 255, 255, 255);

TEST(VertexBufferSizes, QuadAndIndexCounts)
{
    VertexBuffer plain;
    plain.ResizeQuads(10);
    EXPECT_EQ(60, plain.GetVertexCount());
    EXPECT_EQ(60u, plain.GetVertices().size());

    VertexBufferIndexed indexed;
    indexed.ResizeQuads(10);
    EXPECT_EQ(40, indexed.GetVertexCount());
    EXPECT_EQ(60, indexed.GetIndexCount());
    EXPECT_EQ(60u, indexed.GetIndices().size());

    // An index count of 0 asks for the count to be derived from whole quads: 5 vertices make 5 / 4
    // = 1 quad, so 6 indices, and the odd vertex adds none.
    for (auto [vertices, indices] : {std::pair{4, 6}, {5, 6}, {0, 0}}) {
        indexed.ResizeWithIndices(vertices, 0);
        EXPECT_EQ(indices, indexed.GetIndexCount()) << vertices;
    }
    // A nonzero count is taken as given: 9, not the 12 that two quads would derive.
    indexed.ResizeWithIndices(8, 9);
    EXPECT_EQ(9, indexed.GetIndexCount());
}

TEST(VertexBufferLayout, SixVerticesOrFourWithIndicesPerQuad)
{
    const Color c1(1, 2, 3, 4), c2(5, 6, 7, 8), c3(9, 10, 11, 12), c4(13, 14, 15, 16);
    const V p1(0, 10, 0), p2(10, 10, 0), p3(0, 0, 0), p4(10, 0, 1);

    VertexBuffer plain;
    plain.ResizeQuads(2);
    plain.SetQuad(1, p1, p2, p3, p4, c1, c2, c3, c4, 0.1f, 0.9f, 0.2f, 0.8f);
    const Render::Vertex* v = &plain.GetVertices()[6];
    // The corners come as p1, p2, p3 and p2, p3, p4, so p2 and p3 appear twice. The z of 1 tells
    // p4 apart from a wrongly repeated corner.
    const float expected[6][3] = {{0, 10, 0}, {10, 10, 0}, {0, 0, 0}, {10, 10, 0}, {0, 0, 0}, {10, 0, 1}};
    const uint32_t colors[6] = {c1.ToArgb(), c2.ToArgb(), c3.ToArgb(), c2.ToArgb(), c3.ToArgb(), c4.ToArgb()};
    const float uvs[6][2] = {{0.1f, 0.2f}, {0.9f, 0.2f}, {0.1f, 0.8f}, {0.9f, 0.2f}, {0.1f, 0.8f}, {0.9f, 0.8f}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(expected[i][0], v[i].x) << i;
        EXPECT_EQ(expected[i][1], v[i].y) << i;
        EXPECT_EQ(expected[i][2], v[i].z) << i;
        EXPECT_EQ(colors[i], v[i].color) << i;
        EXPECT_EQ(uvs[i][0], v[i].u) << i;
        EXPECT_EQ(uvs[i][1], v[i].v) << i;
    }
    EXPECT_EQ(0x04010203u, v[0].color);  // packed ARGB

    VertexBufferIndexed indexed;
    indexed.ResizeQuads(3);
    indexed.SetQuadOneColor(2, p1, p2, p3, p4, c1, 0, 1, 0, 1);
    // Quad 2 owns indices 12 to 17 and vertices 8 to 11. Its second triangle runs 9, 11, 10, which
    // winds the same way as its first.
    const std::vector<uint16_t> quad2(indexed.GetIndices().begin() + 12, indexed.GetIndices().end());
    EXPECT_EQ((std::vector<uint16_t>{8, 9, 10, 9, 11, 10}), quad2);
    EXPECT_EQ(10.0f, indexed.GetVertices()[9].x);
    EXPECT_EQ(1.0f, indexed.GetVertices()[11].z);
}

// Writes outside the sized lists are ignored; counts stay within the lists.
TEST(VertexBufferBounds, OutOfRangeWritesAndCountsAreRefused)
{
    VertexBuffer plain;
    plain.ResizeQuads(1);
    const std::vector<Render::Vertex> before = plain.GetVertices();
    plain.SetQuadOneColor(1, V(), V(), V(), V(1, 1, 1), White, 0, 1, 0, 1);
    plain.SetQuadOneColor(-1, V(), V(), V(), V(1, 1, 1), White, 0, 1, 0, 1);
    plain.SetRectQuad(5, 0, 0, 1, 1, White);
    plain.SetVertex(6, 1, 2, 3, 0, 0, 0);
    plain.SetVertex(-1, 1, 2, 3, 0, 0, 0);
    // Comparing raw bytes with the copy catches a stray write in whichever field it lands. Quad 1
    // would begin at vertex 6, one past the end.
    EXPECT_EQ(0, std::memcmp(before.data(), plain.GetVertices().data(), before.size() * sizeof(Render::Vertex)));
    plain.SetVertex(5, 1, 2, 3, 0xAABBCCDDu, 4, 5);
    EXPECT_EQ(0xAABBCCDDu, plain.GetVertices()[5].color);
    // Counts are clamped, not rejected: 100 becomes the list's 6 and -3 becomes 0.
    plain.SetVertexCount(100);
    EXPECT_EQ(6, plain.GetVertexCount());
    plain.SetVertexCount(-3);
    EXPECT_EQ(0, plain.GetVertexCount());

    VertexBufferIndexed indexed;
    indexed.ResizeWithIndices(4, 0);
    indexed.SetIndex(6, 7);
    indexed.SetIndex(5, 3);
    EXPECT_EQ(3, indexed.GetIndices()[5]);
    indexed.SetIndexCount(1000);
    EXPECT_EQ(6, indexed.GetIndexCount());
    indexed.SetRotatedQuad(1, 0, 0, 1, 1, 0, White, 0, 1, 0, 1);  // beyond the one quad
    EXPECT_EQ(6u, indexed.GetIndices().size());

    // Past the quads 16-bit indices address, setters write nothing.
    indexed.ResizeQuads(VertexBufferIndexed::MaxQuads + 1);
    indexed.SetRectQuad(VertexBufferIndexed::MaxQuads - 1, 0, 0, 1, 1, White);
    indexed.SetRectQuad(VertexBufferIndexed::MaxQuads, 0, 0, 1, 1, White);
    const size_t last = size_t(VertexBufferIndexed::MaxQuads) * 6;
    // Slot last - 2 is the fifth index of the last addressable quad and names its fourth vertex:
    // (MaxQuads - 1) * 4 + 3 = 65535, the highest value 16 bits hold. The next quad would start at
    // 65536, which wraps to 0.
    EXPECT_EQ(65535, indexed.GetIndices()[last - 2]);
    EXPECT_EQ((std::vector<uint16_t>(6, 0)), std::vector<uint16_t>(indexed.GetIndices().begin() + last,
                                                                    indexed.GetIndices().end()));
}

TEST(VertexBufferLayout, RotatedQuads)
{
    VertexBuffer plain;
    plain.ResizeQuads(2);
    // Angle 0 keeps the rectangle's corners bit for bit.
    plain.SetRotatedQuad(0, 10.1f, 20.3f, 7.7f, 3.3f, 0.0f, White, 0, 1, 0, 1);
    plain.SetRectQuad(1, 10.1f - 7.7f * 0.5f, 20.3f - 3.3f * 0.5f, 7.7f, 3.3f, White);
    const auto& v = plain.GetVertices();
    EXPECT_EQ(10.1f - 7.7f * 0.5f, v[0].x);
    EXPECT_EQ(20.3f - 3.3f * 0.5f, v[0].y);
    EXPECT_EQ(10.1f + 7.7f * 0.5f, v[5].x);
    EXPECT_EQ(20.3f + 3.3f * 0.5f, v[5].y);

    // A quarter turn about the centre: (x, y) offsets become (-y, x).
    VertexBufferIndexed indexed;
    indexed.ResizeQuads(1);
    // Half the size is (2, 1). The corner at (-2, -1) turns to (1, -2), which from the centre (5,
    // 5) lands on (6, 3). The float angle is not exactly a quarter turn, hence the tolerance.
    indexed.SetRotatedQuad(0, 5, 5, 4, 2, 1.5707964f, Color(1, 2, 3, 4), 0, 1, 0, 1);
    const auto& r = indexed.GetVertices();
    EXPECT_NEAR(6.0f, r[0].x, 1e-5f);  // corner (-2, -1) from the centre
    EXPECT_NEAR(3.0f, r[0].y, 1e-5f);
    EXPECT_NEAR(4.0f, r[3].x, 1e-5f);  // corner (2, 1)
    EXPECT_NEAR(7.0f, r[3].y, 1e-5f);
    EXPECT_EQ(0x04010203u, r[2].color);

    // The scales act about the centre: half sizes 2 * 2 = 4 and 1 * 3 = 3 give corners (1, 2) and
    // (9, 8). r refers to the live list, so it shows the new values.
    indexed.SetScaledRotatedQuad(0, 5, 5, 4, 2, 2.0f, 3.0f, 0.0f, White, 0, 1, 0, 1);
    EXPECT_NEAR(1.0f, r[0].x, 1e-5f);
    EXPECT_NEAR(2.0f, r[0].y, 1e-5f);
    EXPECT_NEAR(9.0f, r[3].x, 1e-5f);
    EXPECT_NEAR(8.0f, r[3].y, 1e-5f);
}

using BufferDrawing = DeviceTest;

TEST_F(BufferDrawing, DeviceBuffersFollowTheSize)
{
    VertexBuffer plain;
    plain.ResizeQuads(2);
    EXPECT_NE(0u, plain.GetDeviceBuffer());
    EXPECT_EQ(12, plain.GetDeviceBufferVertices());
    plain.Resize(0);
    EXPECT_EQ(0u, plain.GetDeviceBuffer());

    VertexBufferIndexed indexed;
    indexed.ResizeQuads(1);
    EXPECT_NE(0u, indexed.GetDeviceIndexBuffer());
    // A copy must own buffers of its own; with shared names, releasing one object would take the
    // storage from the other.
    const VertexBufferIndexed copy(indexed);
    EXPECT_NE(0u, copy.GetDeviceBuffer());
    EXPECT_NE(indexed.GetDeviceBuffer(), copy.GetDeviceBuffer());
    EXPECT_NE(indexed.GetDeviceIndexBuffer(), copy.GetDeviceIndexBuffer());

}

// Names made under an earlier window belong to a context that is gone:
// releasing them later frees nothing in the new one.
TEST_F(BufferDrawing, StaleNamesAreDroppedNotFreed)
{
    VertexBuffer old;
    old.ResizeQuads(1);
    auto oldMesh = device->CreateDeviceVertexBuffer(SceneGraph::FVF_MESH, 32, 3);
    ASSERT_TRUE(oldMesh);
    // The device is released while its window still exists, and the old window goes before SetUp
    // opens the next. old and oldMesh outlive both steps, still holding names from the dead
    // context.
    device->End2D();
    device->ReleaseDevice();
    window_.reset();
    SetUp();  // a new window and context

    VertexBuffer fresh;
    // New buffers are made before the stale ones are released because a new context may hand out
    // the same numbers again; deleting by a stale number would then destroy one of these.
    fresh.ResizeQuads(1);
    const auto freshMesh = device->CreateDeviceVertexBuffer(SceneGraph::FVF_MESH, 32, 3);
    ASSERT_TRUE(freshMesh);
    oldMesh.reset();
    old.Resize(0);
    EXPECT_EQ(0u, old.GetDeviceBuffer());
    old.ResizeQuads(1);  // usable again under the new binding
    EXPECT_NE(0u, old.GetDeviceBuffer());
    EXPECT_TRUE(glIsBuffer(fresh.GetDeviceBuffer()));
    EXPECT_TRUE(glIsBuffer(freshMesh->GetBuffer()));

    fresh.SetRectQuad(0, 0, 0, 4, 4, Color(0, 0, 255, 255));
    fresh.UploadCount(0);
    fresh.Draw(0);
    EXPECT_EQ(0xFF0000FFu, Pixel(2, 2));
}

TEST_F(BufferDrawing, BothKindsDrawTheirQuadsAndCountsCanBeLowered)
{
    VertexBuffer plain;
    plain.ResizeQuads(2);
    plain.SetRectQuad(0, 0, 0, 10, 10, Color(255, 0, 0, 255));
    plain.SetRectQuad(1, 20, 0, 10, 10, Color(255, 0, 0, 255));
    plain.UploadCount(0);
    EXPECT_FALSE(plain.IsDirty());
    plain.Draw(6);  // the first quad only

    VertexBufferIndexed indexed;
    indexed.ResizeQuads(2);
    indexed.SetRectQuad(0, 40, 0, 10, 10, Color(0, 255, 0, 255));
    indexed.SetRectQuad(1, 60, 0, 10, 10, Color(0, 255, 0, 255));
    indexed.UploadCount(0);
    // Counts lowered after the upload need no second one: Draw(0) takes the current counts, here
    // one quad, so the square at x = 60 stays undrawn.
    indexed.SetVertexCount(4);
    indexed.SetIndexCount(6);
    indexed.Draw(0);

    const Render::FrameImage f = Render::ReadFrame();
    EXPECT_EQ(0xFFFF0000u, f.At(5, 5));
    EXPECT_EQ(0xFF000000u, f.At(25, 5));
    EXPECT_EQ(0xFF00FF00u, f.At(45, 5));
    EXPECT_EQ(0xFF000000u, f.At(65, 5));
}

TEST_F(BufferDrawing, TintedDrawScalesAlphaAndKeepsTheVertices)
{
    VertexBuffer plain;
    plain.ResizeQuads(1);
    plain.SetRectQuad(0, 0, 0, 10, 10, Color(255, 255, 255, 255));
    device->SetColorARGB(0x80FFFFFFu);
    plain.DrawTinted();
    EXPECT_EQ(0xFFFFFFFFu, plain.GetVertices()[0].color);
    // A draw that has to change the colours does not count as an upload of the list; the opaque
    // white draw below does, and clears the flag.
    EXPECT_TRUE(plain.IsDirty());
    EXPECT_NEAR(128, (Pixel(5, 5) >> 16) & 0xFF, 1);  // half white over black

    device->SetColorARGB(0xFFFFFFFFu);
    plain.DrawTinted();
    EXPECT_FALSE(plain.IsDirty());
    EXPECT_EQ(0xFFFFFFFFu, Pixel(5, 5));
}

TEST_F(BufferDrawing, DepthTestedStripAndFanDrawFromMemory)
{
    VertexBuffer strip;
    strip.Resize(4);
    const uint32_t c = 0xFF0000FFu;
    strip.SetVertex(0, 0, 10, 0, c, 0, 0);
    strip.SetVertex(1, 10, 10, 0, c, 0, 0);
    strip.SetVertex(2, 0, 0, 0, c, 0, 0);
    strip.SetVertex(3, 10, 0, 0, c, 0, 0);
    strip.SetPrimitiveCount(2);
    device->DrawStripDepthTested(strip);
    VertexBuffer fan(strip);
    for (int i = 0; i < 4; ++i)
        fan.GetVertices()[size_t(i)].x += 20;
    // Strip order is top left, top right, bottom left, bottom right. Unswapped, the fan's second
    // triangle would miss the pixel at (28, 2).
    std::swap(fan.GetVertices()[2], fan.GetVertices()[3]);  // fan order around the square
    device->DrawFanDepthTested(fan);
    const Render::FrameImage f = Render::ReadFrame();
    EXPECT_EQ(c, f.At(2, 8));
    EXPECT_EQ(c, f.At(8, 2));
    EXPECT_EQ(c, f.At(22, 8));
    EXPECT_EQ(c, f.At(28, 2));
    device->EnableDepthTest(false);
}

// Binding the window sizes the particles' shared buffer for 300 quads.
TEST_F(BufferDrawing, ParticleBufferIsSizedForThreeHundredQuads)
{
    // The test sizes nothing itself: 300 * 4 = 1200 vertices and 300 * 6 = 1800 indices are in
    // place once SetUp has bound the window.
    VertexBufferIndexed& particles = GetParticleVertexBuffer();
    EXPECT_EQ(1200, particles.GetVertexCount());
    EXPECT_EQ(1800, particles.GetIndexCount());
    EXPECT_NE(0u, particles.GetDeviceBuffer());
    EXPECT_NE(0u, particles.GetDeviceIndexBuffer());
}

}  // namespace
