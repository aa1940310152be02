// When the device's batch ends: state calls that set the value GL holds keep
// it, changes end it; 2D draws keep it across world matrix changes, 3D draws
// do not; the size limit; loader threads leave the drawing thread's batch alone.
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "render/ColorStack.h"
#include "texture_helpers.h"

namespace {

using Render::device;
using texturetest::MakeSolidTexture;

// Batched and unbatched frames are compared pixel for pixel under a moved
// world. The software renderer's general path puts a textured edge of a quad
// moved by GL and of the same quad moved on the CPU a rounding apart; its
// linear path, which the platform layer turns off for the game, gives both
// the same pixels, and these scenes hold no fade that path draws wrong.
const bool kLinearPath = (setenv("LP_PERF", "", 1), true);

class BatchingState : public DeviceTest {
protected:
    // GL draw calls of what the body draws in a frame of its own.
    static int DrawCallsOf(const std::function<void()>& body)
    {
        device->End2D();
        device->EndScene();
        device->BeginScene();
        device->Begin2D();
        body();
        device->FlushBatch();
        return device->GetDrawCallCount();
    }
    static void Quad(float x = 10) { FillRect(x, 10, 8, 8, 0xFFFFFFFFu); }
};

struct StateCase {
    std::string name;
    std::function<void()> same;    // sets what GL holds already
    std::function<void()> change;  // sets another value
    std::function<void()> restore;  // back to the first value (also set before the case)
};

TEST_F(BatchingState, SettingTheHeldValueKeepsTheBatchAndAChangeEndsIt)
{
    auto texture = MakeSolidTexture(0xFF808080u);
    auto other = MakeSolidTexture(0xFF404040u);
    const std::vector<StateCase> cases = {
        {"blend mode", [] { device->SetBlendMode(Render::BLEND_ALPHA); },
         [] { device->SetBlendMode(Render::BLEND_ADDITIVE); }, [] { device->SetBlendMode(Render::BLEND_ALPHA); }},
        {"alpha blending", [] { device->EnableAlphaBlending(true); }, [] { device->EnableAlphaBlending(false); },
         [] { device->EnableAlphaBlending(true); }},
        {"alpha test", [] { device->SetAlphaTest(device->GetAlphaTestRef()); }, [] { device->SetAlphaTest(100); },
         [] { device->SetAlphaTest(1); }},
        {"depth test", [] { device->EnableDepthTest(false); }, [] { device->EnableDepthTest(true); },
         [] { device->EnableDepthTest(false); }},
        {"culling", [] { device->EnableCulling(false); }, [] { device->EnableCulling(true); },
         [] { device->EnableCulling(false); }},
        {"fog", [] { device->EnableFog(false); }, [] { device->EnableFog(true); }, [] { device->EnableFog(false); }},
        {"fog parameters", [] { device->SetFog(0.0f, 1.0f, 1.0f, 3, 0, Color(1, 47, 141, 255)); },
         [] { device->SetFog(0.0f, 2.0f, 1.0f, 3, 0, Color(1, 47, 141, 255)); },
         [] { device->SetFog(0.0f, 1.0f, 1.0f, 3, 0, Color(1, 47, 141, 255)); }},
        {"lighting", [] { device->EnableLighting(false); }, [] { device->EnableLighting(true); },
         [] { device->EnableLighting(false); }},
        {"viewport", [] { device->SetViewport(0, 0, Width, Height); }, [] { device->SetViewport(0, 0, 400, 300); },
         [] { device->ResetViewportToTarget(); }},
        {"clip rectangle",
         [] {
             device->PushClipRect(IRect(0, 0, 100, 100), false, false, false, false);  // no edge
             device->PopClipRect();
         },
         [] { device->PushClipRect(IRect(0, 0, 100, 100), true, true, true, true); },
         [] { device->PopClipRect(); }},
        {"texture", [&] { texture->Bind(0, 0); }, [&] { other->Bind(0, 0); }, [] {}},
        {"texturing", [] { device->EnableTexturing(true); }, [] { device->EnableTexturing(false); },
         [] { device->EnableTexturing(true); }},
        {"texture matrix", [] {
             device->SetMatrixMode(Render::MATRIX_TEXTURE0);
             device->LoadIdentity();
             device->SetMatrixMode(Render::MATRIX_WORLD);
         },
         [] {
             device->SetMatrixMode(Render::MATRIX_TEXTURE0);
             device->Translate(math::Vector3(0.5f, 0, 0));
             device->SetMatrixMode(Render::MATRIX_WORLD);
         },
         [] {
             device->SetMatrixMode(Render::MATRIX_TEXTURE0);
             device->LoadIdentity();
             device->SetMatrixMode(Render::MATRIX_WORLD);
         }},
        {"shader", [] { device->BindShader(nullptr); }, nullptr, [] {}},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto drawn = [&](const std::function<void()>& between) {
            return DrawCallsOf([&] {
                texture->Bind(0, 0);
                Quad(10);
                between();
                Quad(30);
            });
        };
        c.restore();
        EXPECT_EQ(1, drawn(c.same));
        if (c.change) {
            EXPECT_EQ(2, drawn(c.change));
            c.restore();
        }
    }
    texture->Release();
    other->Release();
}

TEST_F(BatchingState, TwoDimensionalDrawsKeepTheBatchAcrossTransformsAndThreeDimensionalOnesDoNot)
{
    const auto moved = [] {
        for (int i = 0; i < 5; ++i) {
            device->PushMatrix();
            device->Translate(math::Vector3(float(i * 20), 0, 0));
            device->ScaleUniform(1.0f + 0.1f * i);
            device->Rotate(math::Vector3(0, 0, 1), float(i * 10));
            Quad();
            device->PopMatrix();
        }
    };
    EXPECT_EQ(1, DrawCallsOf(moved));

    // Lighting reads the modelview for the normals: every change is a state change.
    EXPECT_EQ(5, DrawCallsOf([&] {
        device->EnableLighting(true);
        moved();
        device->EnableLighting(false);
    }));

    // A perspective projection is 3D.
    EXPECT_EQ(5, DrawCallsOf([&] {
        device->SetMatrixMode(Render::MATRIX_PROJECTION);
        device->PushMatrix();
        device->SetPerspectiveProjection(-1, 1, -1, 1, 1, 100);
        device->SetMatrixMode(Render::MATRIX_WORLD);
        moved();
        device->SetMatrixMode(Render::MATRIX_PROJECTION);
        device->PopMatrix();
        device->SetMatrixMode(Render::MATRIX_WORLD);
    }));
}

TEST_F(BatchingState, BatchEndsAtItsSizeLimitAndAHugeDrawGoesAlone)
{
    // 16384 quads fill the 65536 vertices of one batch, which reaches GL in
    // draws of 682 quads (4092 indices); the next quad starts a batch.
    EXPECT_EQ((16384 + 681) / 682 + 1, DrawCallsOf([] {
        for (int i = 0; i < 16385; ++i)
            FillRect(float(i % 100), float(i / 100 % 100), 1, 1, 0xFF00FF00u);
    }));
    std::vector<Render::Vertex> many(70002, Render::Vertex{10, 10, 0, 0xFFFFFFFFu, 0, 0});
    EXPECT_EQ(3, DrawCallsOf([&] {
        Quad();
        device->DrawTriangles(many.data(), int(many.size()));
        Quad();
    }));
    // Off, every call is a draw of its own.
    device->SetBatching(false);
    EXPECT_EQ(3, DrawCallsOf([] {
        Quad(10);
        Quad(30);
        Quad(50);
    }));
    device->SetBatching(true);
}

// Triangle lists whose quads come as (a, b, c), (c, b, d) keep each quad's
// four vertices once in the batch. The picture is the one drawn without the
// batch: pairs sharing their vertices, pairs that only nearly repeat them, a
// lone triangle at the end, behind a quad already in the batch and under a
// moved world matrix.
TEST_F(BatchingState, QuadsGivenAsTriangleListsDrawAsTheirTriangles)
{
    auto texture = texturetest::MakeTexture(8, 8, [](int x, int y) {
        return 0x80000000u | uint32_t(x * 32) << 16 | uint32_t(y * 32) << 8 | uint32_t((x ^ y) * 16);
    });
    std::vector<Render::Vertex> list;
    const auto quad = [&list](float x, float y, float s, uint32_t colour, bool nearly) {
        const Render::Vertex a{x, y, 0, colour, 0, 0}, b{x + s, y, 0, colour ^ 0x00FF0000u, 1, 0},
            c{x, y + s, 0, colour ^ 0x0000FF00u, 0, 1}, d{x + s, y + s, 0, colour ^ 0x000000FFu, 1, 1};
        Render::Vertex c2 = c;
        if (nearly)
            c2.color ^= 1;  // one bit off: two triangles that share nothing
        for (const Render::Vertex& v : {a, b, c, c2, b, d})
            list.push_back(v);
    };
    for (int i = 0; i < 12; ++i)
        quad(float(20 + 30 * i), float(40 + 7 * i), float(12 + i), 0xC0204060u + uint32_t(i) * 0x00101010u, i % 4 == 3);
    // One colour: a long gradient may round a step apart where the world
    // goes into the vertices, which is not what this checks.
    list.push_back({500, 100, 0, 0xFF40C020u, 0, 0});
    list.push_back({560, 100, 0, 0xFF40C020u, 1, 0});
    list.push_back({500, 160, 0, 0xFF40C020u, 0, 1});

    const Render::Vertex first[4] = {{5, 18, 0, 0xFFFFFFFFu, 0, 0}, {13, 18, 0, 0xFFFFFFFFu, 1, 0},
                                     {5, 10, 0, 0xFFFFFFFFu, 0, 1}, {13, 10, 0, 0xC0FFFFFFu, 1, 1}};
    const auto draw = [&] {
        texture->Bind(0, 0);
        device->DrawQuadVertices(first);
        device->PushMatrix();
        device->Translate(math::Vector3(3.25f, 17.5f, 0));
        device->DrawTriangles(list.data(), int(list.size()));
        device->PopMatrix();
    };
    device->SetBatching(false);
    const int unbatchedCalls = DrawCallsOf(draw);
    const Render::FrameImage alone = Render::ReadFrame();
    device->SetBatching(true);
    EXPECT_EQ(1, DrawCallsOf(draw));
    EXPECT_EQ(2, unbatchedCalls);
    const Render::FrameImage batched = Render::ReadFrame();
    ASSERT_EQ(alone.pixels.size(), batched.pixels.size());
    int differ = 0;
    for (size_t i = 0; i < alone.pixels.size(); ++i)
        differ += alone.pixels[i] != batched.pixels[i] ? 1 : 0;
    EXPECT_EQ(0, differ);
    // Something was drawn: the first quad's middle and the lone triangle.
    EXPECT_NE(0xFF000000u, batched.At(29, 63));
    EXPECT_NE(0xFF000000u, batched.At(513, 127));
}

// A loader thread draws nothing, but uploads and releases textures on a
// context of its own meanwhile: that leaves the drawing thread's batch whole.
TEST_F(BatchingState, LoaderThreadWorkLeavesTheDrawingThreadsBatch)
{
    auto loader = window_->CreateLoaderContext();
    ASSERT_TRUE(loader);
    auto shown = MakeSolidTexture(0xFF00FF00u);
    auto loaded = texturetest::MakeTexture(4, 4, [](int, int) { return 0xFFFF0000u; });
    auto dropped = MakeSolidTexture(0xFF0000FFu);
    const int calls = DrawCallsOf([&] {
        shown->Bind(0, 0);
        Quad(10);
        std::thread thread([&] {
            if (!loader->MakeCurrent())
                return;
            loaded->Upload();
            dropped->Release();
            device->FlushBatch();  // not this thread's batch: nothing happens
            loader->Release();
        });
        thread.join();
        shown->Bind(0, 0);
        Quad(30);
        EXPECT_EQ(0, device->GetDrawCallCount());
        EXPECT_EQ(0xFF00FF00u, Pixel(12, 12));
        EXPECT_EQ(0xFF00FF00u, Pixel(32, 12));
    });
    EXPECT_EQ(1, calls);
    EXPECT_TRUE(loaded->uploaded);
    loaded->Release();
    shown->Release();
}

}  // namespace
