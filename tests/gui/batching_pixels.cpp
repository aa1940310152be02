// The device's batch changes no pixel: every scene is drawn with batching off
// (each draw at once) and on, and the read-backs are compared. The batched
// frame takes far fewer GL draw calls.

#include "gui_support.h"
#include "widget_support.h"

#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/Layer.h"
#include "gui/TText.h"
#include "gui/Widget.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/FrameCapture.h"
#include "render/Target.h"
#include "render/FontTable.h"
#include "render/TextPrint.h"

namespace {

using Render::device;

// Batched and unbatched frames are compared pixel for pixel under a moved
// world. The software renderer's general path puts a textured edge of a quad
// moved by GL and of the same quad moved on the CPU a rounding apart; its
// linear path, which the platform layer turns off for the game, gives both
// the same pixels, and these scenes hold no fade that path draws wrong.
const bool kLinearPath = (setenv("LP_PERF", "", 1), true);

// A picture with a caption: its texture at its place, the caption inside.
class Sprite : public GUI::Widget {
public:
    Sprite(const std::string& name, const IRect& rect, Render::Texture* texture, const std::string& caption)
        : Widget(name, rect), texture_(texture), caption_(caption)
    {
    }
    void Draw() override
    {
        texture_->Bind(0, 0);
        Render::DrawRectUV(GetRect(), FRect(0, 1, 0, 1));
        caption_.Draw(float(GetRect().x + 2), float(GetRect().y + 2));
    }

private:
    Render::Texture* texture_;
    TText caption_;
};

class BatchingPixels : public guitest::FontTest {
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        // Two textures that show which one is drawn, with alpha for the test and blending.
        checker_ = texturetest::MakeTexture(16, 16, [](int x, int y) {
            return ((x ^ y) & 4) ? 0xFF3366CCu : 0x80FFCC33u;
        });
        checker_->Upload();
        ramp_ = texturetest::MakeTexture(16, 16, [](int x, int y) {
            return uint32_t(x * 16 + 8) << 24 | uint32_t(y * 16) << 16 | 0x0080FFu;
        });
        ramp_->Upload();
        target_ = device->CreateTarget(64, 64, true, false);
    }
    void TearDown() override
    {
        device->SetBatching(true);
        device->DeleteTarget(target_);
        checker_->Release();
        ramp_->Release();
        FontTest::TearDown();
    }

    // What a scene leaves to compare: the read-backs it took and the frame.
    struct Result {
        std::vector<Render::FrameImage> images;
        int drawCalls = 0;
    };

    Result DrawScene(const std::function<void(Result&)>& scene, bool batching)
    {
        device->End2D();
        device->EndScene();
        device->SetBatching(batching);
        device->BeginScene();
        device->Begin2D();
        device->SetColorARGB(0xFFFFFFFFu);
        device->EnableTexturing(true);
        Result result;
        scene(result);
        result.images.push_back(Render::ReadFrame());
        result.drawCalls = device->GetDrawCallCount();
        return result;
    }

    // Quads of both textures in turn, each with its own corner colours.
    void AlternatingQuads(float x0, float y0, int count)
    {
        for (int i = 0; i < count; ++i) {
            (i % 2 ? ramp_ : checker_)->Bind(0, 0);
            const float x = x0 + float(i % 10) * 21.0f, y = y0 + float(i / 10) * 21.0f;
            const uint32_t c = 0xFF000000u | uint32_t(i * 2654435761u) >> 8;
            device->DrawQuadRectUV(math::Vector3(x, y + 20, 0), math::Vector3(x + 20, y + 20, 0),
                                   math::Vector3(x, y, 0), math::Vector3(x + 20, y, 0), c, 0xFFFFFFFFu, c,
                                   0xC0FFFFFFu, FRect(0, 1, 0, 1));
        }
    }

    // Quads of one texture, so that a batch can hold them all.
    void SameTextureQuads(float x0, float y0, int count)
    {
        for (int i = 0; i < count; ++i) {
            checker_->Bind(0, 0);
            const int x = int(x0) + i % 20 * 9, y = int(y0) + i / 20 * 9;
            Render::PushColor(Color(uint8_t(40 + i * 7), 200, uint8_t(255 - i * 3), 230));
            Render::DrawRectUV(IRect(x, y, 8, 8), FRect(0, 1, 0, 1));
            Render::PopColor();
        }
    }

    std::unique_ptr<Render::Texture> checker_, ramp_;
    Render::Target* target_ = nullptr;
};

// Per channel, at most one level apart: the world matrix applied on the CPU
// may round differently from GL's.
int CountDifferentPixels(const Render::FrameImage& a, const Render::FrameImage& b)
{
    if (a.width != b.width || a.height != b.height)
        return -1;
    int different = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        for (int shift : {24, 16, 8, 0})
            if (std::abs(int(a.pixels[i] >> shift & 0xFF) - int(b.pixels[i] >> shift & 0xFF)) > 1) {
                ++different;
                break;
            }
    return different;
}

TEST_F(BatchingPixels, EveryPieceOfTheSceneLooksTheSameWithAndWithoutTheBatch)
{
    Layer layer;
    layer.position = math::Vector3(300, 200, 0);
    layer.scale = 1.5f;
    GUI::Widget* parent = layer.AddWidget(std::make_unique<Sprite>("parent", IRect(0, 0, 60, 40), checker_.get(), "ab"));
    for (int i = 0; i < 6; ++i) {
        auto child = std::make_unique<Sprite>("c" + std::to_string(i), IRect(10 + i * 22, 45, 20, 20),
                                              (i % 2 ? ramp_ : checker_).get(), "x");
        parent->AddChild(child.get());
        layer.AddWidget(std::move(child));
    }

    const std::vector<std::pair<const char*, std::function<void(Result&)>>> cases = {
        {"coloured quads of two alternating textures", [&](Result&) { AlternatingQuads(10, 10, 60); }},
        {"one texture, tinted, bound again for every quad", [&](Result&) { SameTextureQuads(10, 300, 200); }},
        {"blend modes, each set twice",
         [&](Result&) {
             device->EnableTexturing(false);
             Render::PushColor(Color(120, 60, 200, 255));
             Render::DrawRect(IRect(0, 0, 400, 100));
             Render::PopColor();
             device->EnableTexturing(true);
             for (int mode = 0; mode <= 4; ++mode) {
                 device->SetBlendMode(mode);
                 device->SetBlendMode(mode);
                 SameTextureQuads(float(mode * 80), 10, 40);
             }
             device->SetBlendMode(Render::BLEND_ALPHA);
         }},
        {"alpha test",
         [&](Result&) {
             device->SetAlphaTest(128);
             AlternatingQuads(10, 10, 20);
             device->SetAlphaTest(128);
             SameTextureQuads(10, 100, 40);
             device->SetAlphaTest(1);
             SameTextureQuads(10, 200, 40);
         }},
        {"clip rectangle",
         [&](Result&) {
             device->PushClipRect(IRect(30, 30, 100, 70), true, true, true, true);
             SameTextureQuads(10, 10, 200);
             device->PopClipRect();
             device->PushClipRect(IRect(30, 30, 100, 70), true, true, true, true);
             SameTextureQuads(10, 200, 40);
             device->PopClipRect();
             SameTextureQuads(200, 10, 40);
         }},
        {"render target switch",
         [&](Result&) {
             SameTextureQuads(10, 10, 40);
             device->BeginRenderToTarget(target_, Color(0, 0, 80, 255));
             SameTextureQuads(0, 0, 40);
             device->EndRenderToTarget();
             device->Begin2D();
             target_->Draw(FPoint(300, 300));
             SameTextureQuads(10, 100, 40);
             device->End2D();
         }},
        {"translated and scaled widget tree", [&](Result&) { layer.Draw(); }},
        {"text",
         [&](Result&) {
             Render::BindFont("default");
             for (int i = 0; i < 8; ++i)
                 Render::PrintText(20.0f, 300.0f + float(i) * 22, "line " + std::to_string(i), 1.0f + 0.1f * i);
             Render::PrintTextRaw(300, 300, "raw text", 1.3f);
             Render::PrintTextGlow(4, 0.5f, Color(255, 200, 0, 255), FPoint(300, 400), "glowing", 0, 1.0f, 0, false,
                                   false);
             TText rich("rich text in words");
             rich.Draw(300, 450);
         }},
        {"read-back mid-frame",
         [&](Result& result) {
             SameTextureQuads(10, 10, 100);
             result.images.push_back(Render::ReadFrame(0, 0, 200, 100));
             AlternatingQuads(10, 60, 10);
             result.images.push_back(Render::ReadFrame(0, 0, 200, 100));
             SameTextureQuads(10, 200, 100);
         }},
    };

    std::vector<std::function<void(Result&)>> all;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        const Result off = DrawScene(c.second, false);
        const Result on = DrawScene(c.second, true);
        ASSERT_EQ(off.images.size(), on.images.size());
        for (size_t i = 0; i < off.images.size(); ++i)
            EXPECT_EQ(0, CountDifferentPixels(off.images[i], on.images[i])) << "read-back " << i;
        EXPECT_LE(on.drawCalls, off.drawCalls);
        all.push_back(c.second);
    }

    // The whole scene in one frame.
    const auto whole = [&](Result& result) {
        for (const auto& piece : all)
            piece(result);
    };
    const Result off = DrawScene(whole, false);
    const Result on = DrawScene(whole, true);
    ASSERT_EQ(off.images.size(), on.images.size());
    for (size_t i = 0; i < off.images.size(); ++i)
        EXPECT_EQ(0, CountDifferentPixels(off.images[i], on.images[i])) << "read-back " << i;
    std::cout << "Whole scene: " << off.drawCalls << " GL draw calls without the batch, " << on.drawCalls
              << " with it\n";
    RecordProperty("draw_calls_unbatched", off.drawCalls);
    RecordProperty("draw_calls_batched", on.drawCalls);
    EXPECT_LE(on.drawCalls * 4, off.drawCalls);
}


// A run of like draws joins its batch without the state checks: a change of
// state after such a run, and going back after it, still shows in the next
// draws. The runs overlap, so that blending and the alpha test show too.
TEST_F(BatchingPixels, AStateChangeAfterARunOfLikeDrawsShows)
{
    struct Change {
        const char* name;
        std::function<void()> change, restore;
    };
    const auto matrix = [](int mode, const std::function<void()>& body) {
        device->SetMatrixMode(mode);
        body();
        device->SetMatrixMode(Render::MATRIX_WORLD);
    };
    const std::vector<Change> changes = {
        {"alpha test", [] { device->SetAlphaTest(200); }, [] { device->SetAlphaTest(1); }},
        {"world matrix", [] { device->PushMatrix(), device->Translate(math::Vector3(5, 3, 0)); },
         [] { device->PopMatrix(); }},
        {"world matrix set in GL by hand",
         [] {
             device->PushMatrix();
             device->ScaleUniform(1.5f);
             device->FlushTransforms();
         },
         [] { device->PopMatrix(); }},
        {"projection",
         [&] {
             matrix(Render::MATRIX_PROJECTION, [] {
                 device->PushMatrix();
                 device->SetOrthoProjection(float(Width) * 2, float(Height) * 2, 0, 1);
             });
         },
         [&] { matrix(Render::MATRIX_PROJECTION, [] { device->PopMatrix(); }); }},
        {"texture matrix", [&] { matrix(Render::MATRIX_TEXTURE0, [] { device->Translate(math::Vector3(0.25f, 0, 0)); }); },
         [&] { matrix(Render::MATRIX_TEXTURE0, [] { device->LoadIdentity(); }); }},
        {"blend mode", [] { device->SetBlendMode(Render::BLEND_ADDITIVE); },
         [] { device->SetBlendMode(Render::BLEND_ALPHA); }},
        {"alpha blending", [] { device->EnableAlphaBlending(false); }, [] { device->EnableAlphaBlending(true); }},
        {"depth test", [] { device->EnableDepthTest(true); }, [] { device->EnableDepthTest(false); }},
        {"lighting", [] { device->EnableLighting(true); }, [] { device->EnableLighting(false); }},
        {"texturing", [] { device->EnableTexturing(false); }, [] { device->EnableTexturing(true); }},
        {"combine mode", [&] { checker_->BindDefault(); }, [&] { checker_->Bind(0, 0); }},
        // The other texture's draws pending, then the first one's again.
        {"texture", [&] { ramp_->Bind(0, 0); }, [&] { checker_->Bind(0, 0); }},
        {"vertex alpha", [] { Render::PushColor(Color(255, 255, 255, 255)); }, [] { Render::PopColor(); }},
        {"render target",
         [&] {
             device->BeginRenderToTarget(target_, Color(0, 0, 80, 255));
             device->Begin2D();
         },
         [&] {
             device->End2D();
             device->EndRenderToTarget();
             device->Begin2D();
             target_->Draw(FPoint(300, 300));
         }},
    };
    // Quads of one texture and alpha, checker_ bound before the first; the
    // change's own binds hold for its run.
    const auto run = [&](float x, float y, bool bind) {
        for (int i = 0; i < 24; ++i) {
            if (bind)
                checker_->Bind(0, 0);
            const float qx = x + float(i % 12) * 9, qy = y + float(i / 12) * 9;
            Render::DrawRectUV(IRect(int(qx), int(qy), 12, 12), FRect(0, 1, 0, 1));
        }
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        const auto scene = [&](Result&) {
            Render::PushColor(Color(200, 230, 255, 200));
            run(10, 10, true);
            c.change();
            run(14, 14, false);
            c.restore();
            run(18, 18, false);
            run(22, 22, true);
            Render::PopColor();
        };
        const Result off = DrawScene(scene, false);
        const Result on = DrawScene(scene, true);
        ASSERT_EQ(off.images.size(), on.images.size());
        for (size_t i = 0; i < off.images.size(); ++i)
            EXPECT_EQ(0, CountDifferentPixels(off.images[i], on.images[i])) << "read-back " << i;
    }
}

}  // namespace
