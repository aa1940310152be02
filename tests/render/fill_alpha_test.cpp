// The alpha test of reference 1, and blending, left out of the draws where
// they change nothing: every pixel of a frame drawn with GL holding them as
// asked for is the same as with the device leaving them out, over a busy
// background, for sprites scaled, rotated, faded, of soft-edged, faint and
// opaque textures. Where the test does change pixels (faded texels, a
// reference above 1, blends that move the destination at alpha 0) GL keeps it.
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

// Opaque texels of every colour, of a size that is not a power of two.
std::unique_ptr<Render::Texture> MakeOpaqueTexture()
{
    auto texture = MakeTexture(23, 41, [](int x, int y) {
        return 0xFF000000u | uint32_t(x * 11 & 0xFF) << 16 | uint32_t(y * 6 & 0xFF) << 8 | uint32_t((x + y) * 5 & 0xFF);
    });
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
        opaque_ = MakeOpaqueTexture();
    }
    void TearDown() override
    {
        for (auto* t : {background_.get(), soft_.get(), faint_.get(), opaque_.get()})
            t->Release();
        device->SetFillShortcuts(true);
        device->SetAlphaTest(1);
        device->SetBlendMode(Render::BLEND_ALPHA);
        device->EnableTexturing(true);
        DeviceTest::TearDown();
    }

    // The background, then the case's sprites: unscaled, scaled up and down,
    // turned, overlapping. Returns whether GL held the alpha test at the end.
    bool Draw(const Case& c, bool shortcut)
    {
        device->SetFillShortcuts(shortcut);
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

    std::unique_ptr<Render::Texture> background_, soft_, faint_, opaque_;

    // Every pixel of the case's frame the same with and without the
    // shortcuts; whether GL held the alpha test with them.
    void ExpectSameFrames(const Case& c)
    {
        SCOPED_TRACE(c.name);
        const bool heldWith = Draw(c, false);
        const Render::FrameImage with = Render::ReadFrame();
        EXPECT_EQ(heldWith, c.reference != 0);
        const bool heldWithout = Draw(c, true);
        const Render::FrameImage without = Render::ReadFrame();
        EXPECT_EQ(heldWithout, !c.leftOut && c.reference != 0);
        ASSERT_EQ(with.pixels.size(), without.pixels.size());
        int differing = 0;
        for (size_t i = 0; i < with.pixels.size(); ++i)
            differing += with.pixels[i] != without.pixels[i];
        EXPECT_EQ(differing, 0);
    }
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
    for (const Case& c : cases)
        ExpectSameFrames(c);
}

// Opaque texels under opaque vertices go without blending; the rest keep it.
TEST_F(FillAlphaTest, OpaqueDrawsLookTheSameWithoutBlending)
{
    using namespace Render;
    const Case cases[] = {
        {"opaque texels, opaque vertices", opaque_.get(), kTexelTimesVertex, BLEND_ALPHA, 1, 255, false, true},
        {"opaque texels, no alpha test", opaque_.get(), kTexelTimesVertex, BLEND_ALPHA, 0, 255, false, false},
        {"opaque texels, reference above 1", opaque_.get(), kTexelTimesVertex, BLEND_ALPHA, 200, 255, false, false},
        {"opaque texels, half-alpha vertices", opaque_.get(), kTexelTimesVertex, BLEND_ALPHA, 0, 128, false, false},
        {"opaque texels alone, half-alpha vertices", opaque_.get(), kTexelAlpha, BLEND_ALPHA, 0, 128, false, false},
        {"opaque texels, additive", opaque_.get(), kTexelTimesVertex, BLEND_ADDITIVE, 0, 255, false, false},
        {"untextured, opaque vertices", nullptr, kTexelTimesVertex, BLEND_ALPHA, 0, 255, false, false},
    };
    for (const Case& c : cases)
        ExpectSameFrames(c);
}

// A texture put in opaque and then given translucent pixels is blended again.
TEST_F(FillAlphaTest, ATextureMadeTranslucentAfterUploadIsBlended)
{
    std::vector<uint32_t> pixels(size_t(opaque_->width) * size_t(opaque_->height));
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint32_t(i * 37 % 256) << 24 | 0x3080F0u;
    device->CopyPixelsToTexture(opaque_.get(), reinterpret_cast<const unsigned char*>(pixels.data()),
                                pixels.size() * 4);
    ExpectSameFrames({"changed texels", opaque_.get(), kTexelTimesVertex, Render::BLEND_ALPHA, 0, 255, false, false});
    void* locked = nullptr;
    opaque_->Release();
    opaque_ = MakeOpaqueTexture();
    ASSERT_TRUE(device->LockTexture(opaque_.get(), &locked));
    std::memcpy(locked, pixels.data(), pixels.size() * 4);
    device->UnlockTexture(opaque_.get());
    ExpectSameFrames({"locked texels", opaque_.get(), kTexelTimesVertex, Render::BLEND_ALPHA, 0, 255, false, false});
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
