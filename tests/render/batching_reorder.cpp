// Draws of different textures held side by side: a draw joins an earlier
// batch of its texture only when nothing drawn since overlaps it. Every case
// draws the same frame as the device with batching off, in fewer draws where
// the rectangles keep apart.
#include <functional>
#include <string>
#include <vector>

#include "texture_helpers.h"

namespace {

using Render::device;
using texturetest::MakeSolidTexture;

class BatchingReorder : public DeviceTest {
protected:
    static constexpr int kShownWidth = 240;
    static constexpr int kShownHeight = 64;

    // The frame the body draws (from a cleared one) and its GL draw calls.
    static Render::FrameImage Drawn(const std::function<void()>& body, int* calls)
    {
        device->End2D();
        device->EndScene();
        device->BeginScene();
        device->Begin2D();
        device->ClearBoundFlags();  // every bind of the body reaches the device
        body();
        device->FlushBatch();
        *calls = device->GetDrawCallCount();
        return Render::ReadFrame(0, 0, kShownWidth, kShownHeight);
    }
    static void Quad(Render::Texture& texture, float x, float w = 20, float h = 20)
    {
        texture.Bind(0, 0);
        FillRect(x, 10, w, h, 0xFFFFFFFFu);
    }
};

struct ReorderCase {
    std::string name;
    std::function<void()> body;
    int draws;  // with batching on
};

TEST_F(BatchingReorder, DrawsJoinEarlierBatchesOnlyPastWhatTheyDoNotOverlap)
{
    // Half transparent, so that the order of overlapping draws shows.
    auto a = MakeSolidTexture(0x80FF0000u);
    auto b = MakeSolidTexture(0x8000FF00u);
    auto quadrants = texturetest::MakeQuadrantTexture(2);
    quadrants->Upload();
    const std::vector<unsigned char> red = {0x00, 0x00, 0xFF, 0x80}, blue = {0xFF, 0x00, 0x00, 0x80};

    const std::vector<ReorderCase> cases = {
        {"apart", [&] {
             Quad(*a, 10);
             Quad(*b, 40);
             Quad(*a, 70);
             Quad(*b, 100);
         }, 2},
        {"each overlaps the one before", [&] {
             Quad(*a, 10);
             Quad(*b, 20);
             Quad(*a, 25);
             Quad(*b, 35);
         }, 4},
        // The second a passes b; the last a cannot pass the b that covers it.
        {"until a later draw covers it", [&] {
             Quad(*a, 10);
             Quad(*b, 40);
             Quad(*a, 70);
             Quad(*b, 85);
             Quad(*a, 95);
         },
         3},
        {"edges that touch", [&] {
             Quad(*a, 10);
             Quad(*b, 30);
             Quad(*a, 50);
         }, 3},
        {"a moved draw is checked where it lands",
         [&] {
             Quad(*a, 10);
             Quad(*b, 70);
             device->PushMatrix();
             device->Translate(math::Vector3(60, 0, 0));
             Quad(*a, 10);
             device->PopMatrix();
         },
         3},
        {"a state change sends everything held",
         [&] {
             Quad(*a, 10);
             Quad(*b, 40);
             device->EnableCulling(true);
             Quad(*a, 70);
             device->EnableCulling(false);
         },
         3},
        // Blend modes are held side by side like textures: a flashing caption
        // (each letter plain, then again additive) takes a draw per mode.
        {"each letter plain then additive, apart",
         [&] {
             for (int i = 0; i < 6; ++i) {
                 Quad(*a, 10 + 30 * i);
                 device->SetBlendMode(Render::BLEND_ADDITIVE);
                 Quad(*a, 10 + 30 * i);
                 device->SetBlendMode(Render::BLEND_ALPHA);
             }
         },
         2},
        {"each letter plain then additive, overlapping the next",
         [&] {
             for (int i = 0; i < 4; ++i) {
                 Quad(*a, 10 + 15 * i);
                 device->SetBlendMode(Render::BLEND_ADDITIVE);
                 Quad(*a, 10 + 15 * i);
                 device->SetBlendMode(Render::BLEND_ALPHA);
             }
         },
         8},
        // The modes past additive need the alpha test, which ends the batch
        // once; the way back joins the five batches after it, and the last
        // draw covers the first ones.
        {"every mode in turn, two textures, apart then over the first",
         [&] {
             for (int mode = Render::BLEND_ALPHA; mode <= Render::BLEND_INVERSE; ++mode) {
                 device->SetBlendMode(mode);
                 Quad(mode % 2 ? *a : *b, 10 + 22 * mode);
             }
             for (int mode = Render::BLEND_INVERSE; mode >= Render::BLEND_ALPHA; --mode) {
                 device->SetBlendMode(mode);
                 Quad(mode % 2 ? *a : *b, 120 + 22 * mode);
             }
             device->SetBlendMode(Render::BLEND_ADDITIVE);
             Quad(*a, 15, 60);
             device->SetBlendMode(Render::BLEND_ALPHA);
         },
         7},
        {"a mode set and set back before any draw",
         [&] {
             Quad(*a, 10);
             device->SetBlendMode(Render::BLEND_MULTIPLY);
             device->SetBlendMode(Render::BLEND_ALPHA);
             Quad(*a, 40);
         },
         1},
        // What GL holds after the batches is the mode last asked for: a draw
        // that goes past the batch blends with it.
        {"a draw outside the batch after held modes",
         [&] {
             Quad(*a, 10);
             device->SetBlendMode(Render::BLEND_ADDITIVE);
             Quad(*b, 40);
             device->SetBlendMode(Render::BLEND_ALPHA);
             device->DrawLine(math::Vector3(35, 20, 0), math::Vector3(65, 20, 0));
             Quad(*a, 70);
         },
         4},
        {"lit draws give no box",
         [&] {
             device->EnableLighting(true);
             Quad(*a, 10);
             Quad(*b, 40);
             Quad(*a, 70);
             device->EnableLighting(false);
         },
         3},
        {"new pixels for a held texture",
         [&] {
             device->CopyPixelsToTexture(a.get(), red.data(), red.size());
             Quad(*a, 10);
             Quad(*b, 40);
             device->CopyPixelsToTexture(a.get(), blue.data(), blue.size());
             Quad(*a, 70);
             device->CopyPixelsToTexture(a.get(), red.data(), red.size());
         },
         3},
        {"another sampler for a held texture",
         [&] {
             quadrants->filter = 0;
             Quad(*quadrants, 10, 40, 40);
             Quad(*b, 60);
             quadrants->filter = 1;
             Quad(*quadrants, 100, 40, 40);
             quadrants->filter = 0;
         },
         3},
    };
    for (const ReorderCase& c : cases) {
        SCOPED_TRACE(c.name);
        int unbatchedCalls = 0, calls = 0;
        device->SetBatching(false);
        const Render::FrameImage expected = Drawn(c.body, &unbatchedCalls);
        device->SetBatching(true);
        const Render::FrameImage frame = Drawn(c.body, &calls);
        EXPECT_EQ(c.draws, calls);
        ASSERT_EQ(expected.pixels.size(), frame.pixels.size());
        int differing = 0, firstX = -1, firstY = -1;
        for (size_t i = 0; i < frame.pixels.size(); ++i)
            if (frame.pixels[i] != expected.pixels[i] && differing++ == 0) {
                firstX = int(i % size_t(frame.width));
                firstY = int(i / size_t(frame.width));
            }
        EXPECT_EQ(0, differing) << "first at " << firstX << ", " << firstY;
    }
    a->Release();
    b->Release();
    quadrants->Release();
}

// Batches of many quads reach GL in several draws, each counted from its own
// first vertex; two textures side by side interleave their vertices in the
// block, so each draw's range also holds the other batch's vertices.
TEST_F(BatchingReorder, LongBatchesDrawTheirQuadsInRuns)
{
    auto a = MakeSolidTexture(0x80FFFFFFu);
    auto b = MakeSolidTexture(0xC0FFFFFFu);
    const auto quad = [](float x, float y, uint32_t argb) {
        const Render::Vertex v[4] = {{x, y + 2, 0, argb, 0, 1},
                                     {x + 2, y + 2, 0, argb, 1, 1},
                                     {x, y, 0, argb, 0, 0},
                                     {x + 2, y, 0, argb, 1, 0}};
        device->DrawQuadVertices(v);
    };
    const auto tint = [](int i) { return 0xFF000000u | (uint32_t(i + 1) * 2654435761u) >> 8; };
    // 800 quads a side: two runs each.
    const auto sides = [&] {
        for (int i = 0; i < 800; ++i) {
            const float x = float(i % 50 * 2), y = float(i / 50 * 4 + i % 2 * 2);
            a->Bind(0, 0);
            quad(x, y, tint(i));
            b->Bind(0, 0);
            quad(x + 130, y, tint(i + 800));
        }
    };
    // One texture in two blend modes: each mode's batch sets its blend once for all its runs.
    const auto modes = [&] {
        a->Bind(0, 0);
        for (int i = 0; i < 800; ++i) {
            const float x = float(i % 50 * 2), y = float(i / 50 * 4 + i % 2 * 2);
            quad(x, y, tint(i));
            device->SetBlendMode(Render::BLEND_ADDITIVE);
            quad(x + 130, y, tint(i + 800));
            device->SetBlendMode(Render::BLEND_ALPHA);
        }
    };
    const auto alone = [&] {
        a->Bind(0, 0);
        for (int i = 0; i < 800; ++i)
            quad(float(i % 50 * 2), float(i / 50 * 4 + i % 2 * 2), tint(i));
    };
    // One list longer than a run keeps a run of its own; the quad after it starts the next.
    const auto list = [&] {
        std::vector<Render::Vertex> v;
        for (int i = 0; i < 1000; ++i) {
            const float x = float(i % 100 * 2), y = float(i / 100 * 2);
            const uint32_t c = tint(i);
            const Render::Vertex q[4] = {{x, y + 2, 0, c, 0, 1}, {x + 2, y + 2, 0, c, 1, 1}, {x, y, 0, c, 0, 0},
                                         {x + 2, y, 0, c, 1, 0}};
            for (int k : {0, 1, 2, 2, 1, 3})
                v.push_back(q[k]);
        }
        a->Bind(0, 0);
        device->DrawTriangles(v.data(), int(v.size()));
        quad(220, 40, 0xFF00FF00u);
    };
    const std::vector<ReorderCase> cases = {
        {"one texture", alone, 2}, {"two textures side by side", sides, 4}, {"two blend modes side by side", modes, 4},
        {"a long list", list, 2}};
    for (bool bgra : {true, false}) {
        device->AllowBgraArrays(bgra);
        for (const ReorderCase& c : cases) {
            SCOPED_TRACE(c.name + (bgra ? "" : ", colours swizzled"));
            int unbatchedCalls = 0, calls = 0;
            device->SetBatching(false);
            const Render::FrameImage expected = Drawn(c.body, &unbatchedCalls);
            device->SetBatching(true);
            const Render::FrameImage frame = Drawn(c.body, &calls);
            EXPECT_EQ(c.draws, calls);
            EXPECT_TRUE(frame.pixels == expected.pixels);
            EXPECT_NE(expected.At(1, 1), expected.At(3, 1)) << "the quads do not show";
        }
    }
    device->AllowBgraArrays(true);
    a->Release();
    b->Release();
}

}  // namespace
