// The stage combine codes on two stages, the default combination, texturing
// off and the texture factor, read back from a target that keeps alpha.
#include <algorithm>
#include <functional>

#include "render/Target.h"
#include "texture_helpers.h"

namespace {

using Render::device;
using texturetest::DrawQuad;
using texturetest::MakeSolidTexture;

struct Rgba {
    float r, g, b, a;
};

Rgba Unpack(uint32_t argb) {
    return {float(argb >> 16 & 0xFF) / 255, float(argb >> 8 & 0xFF) / 255, float(argb & 0xFF) / 255,
            float(argb >> 24) / 255};
}

// Draws into a 64 x 64 target with alpha and reads pixels back from it.
class StageTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        target_ = device->CreateTarget(64, 64, true, false);
        device->BeginRenderToTarget(target_, Color(0, 0, 0, 0));
        device->SetBlendMode(Render::BLEND_REPLACE);
    }
    void TearDown() override {
        device->EndRenderToTarget();
        device->DeleteTarget(target_);
        DeviceTest::TearDown();
    }
    // The pixel of a 2 x 2 quad drawn at (x, 10) with the vertex colour.
    static Rgba DrawAndRead(int x, uint32_t vertexColor) {
        DrawQuad(float(x), 10, 2, 2, vertexColor);
        return Unpack(Pixel(x, 10));
    }
    static void ExpectNear(const Rgba& expected, const Rgba& actual) {
        const float tolerance = 2.5f / 255;
        EXPECT_NEAR(expected.r, actual.r, tolerance);
        EXPECT_NEAR(expected.g, actual.g, tolerance);
        EXPECT_NEAR(expected.b, actual.b, tolerance);
        EXPECT_NEAR(expected.a, actual.a, tolerance);
    }

    Render::Target* target_ = nullptr;
};

constexpr uint32_t kVertex = 0x80FFFFFFu;   // white, alpha 128
constexpr uint32_t kCurrent = 0xA0C86428u;  // stage 0's texture: (200, 100, 40, 160)
constexpr uint32_t kTexture = 0x403C78FAu;  // stage 1's texture: (60, 120, 250, 64)

float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

struct CombineCase {
    uint32_t code;
    // Channel from CURRENT c, TEXTURE t, vertex alpha va, texture alpha ta.
    std::function<float(float c, float t, float va, float ta)> colour;
    std::function<float(float c, float t, float va)> alpha;
};

// Stage 0 selects its texture (colour and alpha) as CURRENT; stage 1 combines
// its own texture with it by the code (0 as a whole: the default, modulate).
TEST_F(StageTest, EveryCombineCodeOnTheSecondStage) {
    auto current = MakeSolidTexture(kCurrent);
    auto texture = MakeSolidTexture(kTexture);
    const auto keepColour = [](float c, float, float, float) { return c; };
    const auto keepAlpha = [](float c, float, float) { return c; };
    const CombineCase cases[] = {
        {0x0000, [](float c, float t, float, float) { return c * t; }, [](float c, float t, float) { return c * t; }},
        {0x0001, keepColour, [](float, float t, float) { return t; }},
        {0x0100, [](float, float t, float, float) { return t; }, keepAlpha},
        {0x0200, [](float c, float t, float, float) { return c * t; }, keepAlpha},
        {0x0300, [](float c, float t, float, float) { return c * (1 - t); }, keepAlpha},
        {0x0400, [](float c, float t, float, float) { return Clamp01(c + t); }, keepAlpha},
        {0x0500, [](float c, float t, float, float) { return Clamp01(c - t); }, keepAlpha},
        {0x0600, [](float c, float t, float va, float) { return t * va + c * (1 - va); }, keepAlpha},
        {0x0700, [](float c, float t, float, float ta) { return t * ta + c * (1 - ta); }, keepAlpha},
        {0x0002, keepColour, [](float c, float t, float) { return c * t; }},
        {0x0003, keepColour, [](float c, float t, float) { return c * (1 - t); }},
        {0x0004, keepColour, [](float c, float t, float) { return Clamp01(c + t); }},
        {0x0005, keepColour, [](float c, float t, float) { return Clamp01(c - t); }},
        {0x0006, keepColour, [](float c, float t, float va) { return t * va + c * (1 - va); }},
        {0x0402, [](float c, float t, float, float) { return Clamp01(c + t); },
         [](float c, float t, float) { return c * t; }},
    };
    const Rgba c = Unpack(kCurrent), t = Unpack(kTexture), v = Unpack(kVertex);
    int x = 0;
    for (const CombineCase& test : cases) {
        SCOPED_TRACE(::testing::Message() << "code 0x" << std::hex << test.code);
        current->Bind(0, 0x0101);
        texture->Bind(1, test.code);
        const Rgba expected{test.colour(c.r, t.r, v.a, t.a), test.colour(c.g, t.g, v.a, t.a),
                            test.colour(c.b, t.b, v.a, t.a), test.alpha(c.a, t.a, v.a)};
        ExpectNear(expected, DrawAndRead(x, kVertex));
        x += 3;
    }
}

// Codes outside the table leave their half of the stage as it was.
TEST_F(StageTest, UnknownCodesLeaveTheStageAlone) {
    auto current = MakeSolidTexture(kCurrent);
    auto texture = MakeSolidTexture(kTexture);
    current->Bind(0, 0x0101);
    texture->Bind(1, 0x0402);
    const Rgba before = DrawAndRead(0, kVertex);
    texture->Bind(1, 0x0909);
    ExpectNear(before, DrawAndRead(4, kVertex));
}

// Mode 0 multiplies by the vertex colour (adds when the texture's colour
// operation is not 1); texturing off draws the vertex colour; on again restores
// the texture.
TEST_F(StageTest, DefaultCombinationAndTexturingOff) {
    auto texture = MakeSolidTexture(kCurrent);
    const uint32_t vertex = 0xC0804020u;
    const Rgba c = Unpack(kCurrent), v = Unpack(vertex);
    texture->Bind(0, 0);
    ExpectNear({c.r * v.r, c.g * v.g, c.b * v.b, c.a * v.a}, DrawAndRead(0, vertex));

    device->EnableTexturing(false);
    EXPECT_EQ(nullptr, device->GetBoundTexture());
    ExpectNear(v, DrawAndRead(4, vertex));
    device->EnableTexturing(true);
    EXPECT_EQ(texture.get(), device->GetBoundTexture());
    ExpectNear({c.r * v.r, c.g * v.g, c.b * v.b, c.a * v.a}, DrawAndRead(8, vertex));

    auto adding = MakeSolidTexture(kCurrent);
    adding->colorOperation = 0;
    adding->Bind(0, 0);
    ExpectNear({Clamp01(c.r + v.r), Clamp01(c.g + v.g), Clamp01(c.b + v.b), c.a * v.a}, DrawAndRead(12, vertex));
}

// Without a texture the factor multiplies the vertex colour; with one it takes
// the vertex colour's place beside the texture.
TEST_F(StageTest, ColourAsTextureFactor) {
    const uint32_t factor = 0x80FF8040u;
    const uint32_t vertex = 0xFF808080u;
    const Rgba f = Unpack(factor), v = Unpack(vertex);
    device->SetColorARGB(factor);
    device->UseColorAsTextureFactor();
    ExpectNear({f.r * v.r, f.g * v.g, f.b * v.b, f.a * v.a}, DrawAndRead(0, vertex));

    auto texture = MakeSolidTexture(kTexture);
    texture->Bind(0, 0);
    device->UseColorAsTextureFactor();
    const Rgba t = Unpack(kTexture);
    ExpectNear({f.r * t.r, f.g * t.g, f.b * t.b, f.a * t.a}, DrawAndRead(4, vertex));
}

}  // namespace
