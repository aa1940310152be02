// The alpha test of reference 1 left out of the draws where it changes
// nothing: every pixel of a frame drawn with GL holding the test is the same
// as with the device leaving it out, over a busy background, for sprites
// scaled, rotated, faded and of soft-edged textures. Where the test does
// change pixels (faded texels, a reference above 1, blends that move the
// destination at alpha 0) GL keeps it.
#include <epoxy/gl.h>

#include <cmath>

#include "texture_helpers.h"

namespace {

using Render::device;
using texturetest::MakeTexture;

constexpr uint32_t kTexelTimesVertex = 0;  // bind mode 0: alpha of texel x vertex
constexpr uint32_t kTexelAlpha = 0x0201;   // colour texel x vertex, alpha the texel's

// Soft round edge of odd size (not a power of two): every alpha from 0 up,
// with the smallest ones (1, 2, 3) on the rim.
std::unique_ptr<Render::Texture> MakeSoftTexture()
{
    auto texture = MakeTexture(37, 29, [](int x, int y) {
        const float dx = (x + 0.5f - 18.5f) / 18.5f, dy = (y + 0.5f - 14.5f) / 14.5f;
        const float d = std::sqrt(dx * dx + dy * dy);
        const int a = d >= 1.0f ? 0 : std::min(255, int((1.0f - d) * 300.0f) + 1);
        return uint32_t(a) << 24 | uint32_t(x * 7 & 0xFF) << 16 | uint32_t(y * 9 & 0xFF) << 8 | 0xC0u;
    });
    texture->Upload();
    return texture;
}

// Texels of alpha 0 and 1 only, the bottom of the test's range.
std::unique_ptr<Render::Texture> MakeFaintTexture()
{
    auto texture = MakeTexture(16, 16, [](int x, int y) { return ((x + y) % 3 == 0 ? 0x01FFFFFFu : 0x00FFFFFFu); });
    texture->Upload();
    return texture;
}

// Every colour and channel busy, so that a fragment that should have been
// dropped shows wherever it lands.
std::unique_ptr<Render::Texture> MakeBackground()
{
    auto texture = MakeTexture(64, 64, [](int x, int y) {
        return 0xFF000000u | uint32_t((x * 37 + y * 11) & 0xFF) << 16 | uint32_t((x * 5 + y * 53) & 0xFF) << 8 |
               uint32_t((x ^ y) * 4 & 0xFF);
    });
    texture->addressMode = 0;
    texture->Upload();
    return texture;
}

struct Sprite {
    float x, y, size, angle;  // centre, side in pixels, turn in radians
    uint32_t colors[4];
};

void DrawSprite(const Sprite& s)
{
    const float c = std::cos(s.angle) * s.size * 0.5f, n = std::sin(s.angle) * s.size * 0.5f;
    // Corners in strip order: bottom-left, bottom-right, top-left, top-right.
    const float cx[4] = {-1, 1, -1, 1}, cy[4] = {-1, -1, 1, 1};
    const float u[4] = {0, 1, 0, 1}, v[4] = {0, 0, 1, 1};
    Render::Vertex q[4];
    for (int k = 0; k < 4; ++k)
        q[k] = {s.x + cx[k] * c - cy[k] * n, s.y + cx[k] * n + cy[k] * c, 0, s.colors[k], u[k], v[k]};
    device->DrawQuadVertices(q);
}

struct Case {
    const char* name;
    Render::Texture* texture;  // null: untextured quads
    uint32_t mode;
    int blend;
    int reference;
    uint32_t alpha;    // of the vertices
    bool vertexRamp;   // vertex alphas 0, 1, 2, 3 on the corners
    bool leftOut;      // the device is expected to leave the test out
};

class FillAlphaTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        background_ = MakeBackground();
        soft_ = MakeSoftTexture();
        faint_ = MakeFaintTexture();
    }
    void TearDown() override
    {
        for (auto* t : {background_.get(), soft_.get(), faint_.get()})
            t->Release();
        device->SetAlphaTestShortcut(true);
        device->SetAlphaTest(1);
        device->SetBlendMode(Render::BLEND_ALPHA);
        device->EnableTexturing(true);
        DeviceTest::TearDown();
    }

    // The background, then the case's sprites: unscaled, scaled up and down,
    // turned, overlapping. Returns whether GL held the alpha test at the end.
    bool Draw(const Case& c, bool shortcut)
    {
        device->SetAlphaTestShortcut(shortcut);
        device->SetAlphaTest(0);
        device->SetBlendMode(Render::BLEND_ALPHA);
        device->EnableTexturing(true);
        background_->Bind(0, 0);
        FillRect(0, 0, float(Width), float(Height), 0xFFFFFFFFu);
        device->SetAlphaTest(c.reference);
        device->SetBlendMode(c.blend);
        if (c.texture) {
            c.texture->Bind(0, c.mode);
        } else {
            device->EnableTexturing(false);
        }
        for (int i = 0; i < 60; ++i) {
            const uint32_t a = c.alpha;
            const uint32_t rgb = (uint32_t(i) * 2654435761u >> 8) & 0xFFFFFFu;
            Sprite s{60.0f + float(i % 10) * 70.0f + float(i) * 0.37f, 60.0f + float(i / 10) * 85.0f, 0, 0, {}};
            s.size = 13.0f + float(i % 7) * 17.3f;
            s.angle = float(i % 5) * 0.41f;
            for (int k = 0; k < 4; ++k)
                s.colors[k] = (c.vertexRamp ? uint32_t(k) : a) << 24 | rgb;
            DrawSprite(s);
        }
        device->FlushBatch();
        return glIsEnabled(GL_ALPHA_TEST) == GL_TRUE;
    }

    std::unique_ptr<Render::Texture> background_, soft_, faint_;
};

TEST_F(FillAlphaTest, LeavesTheTestOutOnlyWhereEveryPixelStaysTheSame)
{
    using namespace Render;
    const Case cases[] = {
        {"soft texels, opaque vertices", soft_.get(), kTexelTimesVertex, BLEND_ALPHA, 1, 255, false, true},
        {"soft texels, additive", soft_.get(), kTexelTimesVertex, BLEND_ADDITIVE, 1, 255, false, true},
        {"faint texels, opaque vertices", faint_.get(), kTexelTimesVertex, BLEND_ALPHA, 1, 255, false, true},
        {"faint texels alone, faded vertices", faint_.get(), kTexelAlpha, BLEND_ALPHA, 1, 128, false, true},
        {"soft texels alone, faded vertices", soft_.get(), kTexelAlpha, BLEND_ALPHA, 1, 128, false, true},
        {"untextured, one vertex alpha", nullptr, kTexelTimesVertex, BLEND_ALPHA, 1, 128, false, true},
        {"faint texels times half-alpha vertices", faint_.get(), kTexelTimesVertex, BLEND_ALPHA, 1, 128, false, false},
        {"faint texels times faded vertices", faint_.get(), kTexelTimesVertex, BLEND_ALPHA, 1, 200, false, false},
        {"untextured, vertex alphas 0 to 3", nullptr, kTexelTimesVertex, BLEND_ALPHA, 1, 255, true, false},
        {"reference above 1", soft_.get(), kTexelTimesVertex, BLEND_ALPHA, 128, 255, false, false},
        {"multiplying blend", faint_.get(), kTexelTimesVertex, BLEND_MULTIPLY, 1, 255, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool heldWith = Draw(c, false);
        const FrameImage with = ReadFrame();
        EXPECT_TRUE(heldWith);
        const bool heldWithout = Draw(c, true);
        const FrameImage without = ReadFrame();
        EXPECT_EQ(heldWithout, !c.leftOut);
        ASSERT_EQ(with.pixels.size(), without.pixels.size());
        int differing = 0;
        for (size_t i = 0; i < with.pixels.size(); ++i)
            differing += with.pixels[i] != without.pixels[i];
        EXPECT_EQ(differing, 0);
    }
}

// The scenes show a fragment of alpha 1/255: a test of reference 2, which
// drops the faint texels, changes pixels. So only the test that drops alpha 0
// alone may go.
TEST_F(FillAlphaTest, AFragmentOfAlphaOneShows)
{
    Case faint{"", faint_.get(), kTexelTimesVertex, Render::BLEND_ALPHA, 2, 255, false, false};
    EXPECT_TRUE(Draw(faint, true));
    const Render::FrameImage tested = Render::ReadFrame();
    faint.reference = 0;
    Draw(faint, true);
    const Render::FrameImage plain = Render::ReadFrame();
    EXPECT_NE(tested.pixels, plain.pixels);
}

// A draw that needs the test after ones that do without it gets it in GL,
// and one that does without it joins held draws that have it, unchanged.
TEST_F(FillAlphaTest, DrawsNeedingTheTestAfterOnesWithoutGetIt)
{
    Case mixed{"", faint_.get(), kTexelTimesVertex, Render::BLEND_ALPHA, 1, 255, false, true};
    const auto frame = [&](bool shortcut) {
        Draw(mixed, shortcut);
        Sprite s{400, 300, 200, 0.3f, {0xC8FFFFFFu, 0xC8FFFFFFu, 0xC8FFFFFFu, 0xC8FFFFFFu}};
        DrawSprite(s);
        s.angle = 0.7f;
        s.colors[0] = s.colors[1] = s.colors[2] = s.colors[3] = 0xFF00FFFFu;
        DrawSprite(s);
        device->FlushBatch();
        return Render::ReadFrame();
    };
    const Render::FrameImage with = frame(false);
    const Render::FrameImage without = frame(true);
    EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_EQ(with.pixels, without.pixels);
}

}  // namespace
