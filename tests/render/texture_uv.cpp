// UV mapping through the stage-0 texture, and the atlas frames of sprite sheets.
#include <gtest/gtest.h>

#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

namespace {

using Render::device;

void ExpectRect(const FRect& expected, const FRect& actual) {
    EXPECT_FLOAT_EQ(expected.xStart, actual.xStart);
    EXPECT_FLOAT_EQ(expected.xEnd, actual.xEnd);
    EXPECT_FLOAT_EQ(expected.yStart, actual.yStart);
    EXPECT_FLOAT_EQ(expected.yEnd, actual.yEnd);
}

// No window is needed: binding without GL only keeps the bookkeeping.
TEST(TextureUV, MapThroughTheStageZeroTexture) {
    FRect position(10, 20, 30, 40), uv(0, 1, 0, 1);
    device->ClearBoundFlags();
    device->MapUVRect(position, uv);
    ExpectRect(FRect(0, 1, 0, 1), uv);

    Render::Texture padded;  // 300 x 200 in 512 x 256
    padded.width = 300;
    padded.height = 200;
    padded.allocatedWidth = 512;
    padded.allocatedHeight = 256;
    padded.uvScaleX = 300.0f / 512;
    padded.uvScaleY = 200.0f / 256;
    padded.hasUVScale = true;
    device->BindTexture(&padded, 0, 0);
    device->MapUVRect(position, uv);
    ExpectRect(FRect(0, 300.0f / 512, 0, 200.0f / 256), uv);
    ExpectRect(FRect(10, 20, 30, 40), position);

    FRect only(0.5f, 1, 0, 0.5f);
    device->MapUVRectOnly(only);
    ExpectRect(FRect(150.0f / 512, 300.0f / 512, 0, 100.0f / 256), only);
    FPoint a(1, 1), b(0.5f, 0);
    device->MapUVPair(a, b);
    EXPECT_FLOAT_EQ(300.0f / 512, a.x);
    EXPECT_FLOAT_EQ(200.0f / 256, a.y);
    EXPECT_FLOAT_EQ(150.0f / 512, b.x);
    EXPECT_FLOAT_EQ(0.0f, b.y);
    padded.Release();
}

// The atlas is 256 x 128; the frame is 40 x 30 with 20 x 10 of content at 8
// from its left and 5 from its top, packed at (100, 50) from the atlas's top left.
class AtlasFrame : public ::testing::Test {
protected:
    void SetUp() override {
        atlas_.width = 256;
        atlas_.height = 128;
    }
    Render::Texture atlas_;
};

TEST_F(AtlasFrame, WithoutMarginsMapsLinearlyAndKeepsThePosition) {
    Render::PartialTexture frame(&atlas_, 100, 50, 40, 30, 0, 0, 40, 30);
    EXPECT_TRUE(frame.HasUVScale());
    FRect position(0, 40, 0, 30), uv(0, 1, 0, 1);
    frame.ScaleUVRect(position, uv);
    ExpectRect(FRect(0, 40, 0, 30), position);
    ExpectRect(FRect(100.0f / 256, 140.0f / 256, 48.0f / 128, 78.0f / 128), uv);
}

TEST_F(AtlasFrame, MarginsClipTheRectangleToTheContent) {
    Render::PartialTexture frame(&atlas_, 100, 50, 20, 10, 8, 5, 40, 30);
    // The whole frame: every edge lies in a margin.
    FRect position(0, 40, 0, 30), uv(0, 1, 0, 1);
    frame.ScaleUVRect(position, uv);
    ExpectRect(FRect(8, 28, 15, 25), position);
    ExpectRect(FRect(100.0f / 256, 120.0f / 256, 68.0f / 128, 78.0f / 128), uv);

    // Inside the content nothing is clipped: the left half of the content.
    FRect inner(0, 10, 0, 10), innerUV(8.0f / 40, 18.0f / 40, 15.0f / 30, 25.0f / 30);
    frame.ScaleUVRect(inner, innerUV);
    ExpectRect(FRect(0, 10, 0, 10), inner);
    ExpectRect(FRect(100.0f / 256, 110.0f / 256, 68.0f / 128, 78.0f / 128), innerUV);

    // Half of the left margin: the position moves by half of it.
    FRect half(0, 40, 0, 30), halfUV(4.0f / 40, 1, 0, 1);
    frame.ScaleUVRect(half, halfUV);
    EXPECT_FLOAT_EQ(4.0f, half.xStart);
}

}  // namespace
