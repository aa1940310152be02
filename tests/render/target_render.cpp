// Render targets drawn into, drawn, read back and re-made; colour picking.
#include "render/Target.h"
#include "texture_helpers.h"

namespace {

using Render::device;
using texturetest::DrawQuad;
using texturetest::MakeTexture;

constexpr uint32_t Red = 0xFFFF0000u;
constexpr uint32_t Green = 0xFF00FF00u;
constexpr uint32_t Blue = 0xFF0000FFu;
constexpr uint32_t Black = 0xFF000000u;

void ExpectViewport(const IRect& expected) {
    const IRect v = device->GetViewport();
    EXPECT_EQ(expected.x, v.x);
    EXPECT_EQ(expected.y, v.y);
    EXPECT_EQ(expected.width, v.width);
    EXPECT_EQ(expected.height, v.height);
}

TEST_F(DeviceTest, TargetIsDrawnReadBackAndUsedAsTexture) {
    Render::Target* target = device->CreateTarget(64, 32, true, false);
    ASSERT_NE(0u, target->texture);
    EXPECT_TRUE(target->NeedsRedraw());
    device->BeginRenderToTarget(target, Color(0, 0, 255, 255));
    EXPECT_FALSE(target->NeedsRedraw());
    EXPECT_EQ(64, device->GetTargetWidth());
    ExpectViewport(IRect(0, 0, 64, 32));
    FillRect(10, 5, 8, 4, Red);  // y up inside the target as on screen
    device->EndRenderToTarget();
    EXPECT_EQ(Width, device->GetTargetWidth());
    ExpectViewport(IRect(0, 0, Width, Height));

    device->Begin2D();  // the target's projection is gone with its frame
    target->Draw(FPoint(100, 200));
    Render::FrameImage frame = Render::ReadFrame();
    EXPECT_EQ(Red, frame.At(110, 205));
    EXPECT_EQ(Red, frame.At(117, 208));
    EXPECT_EQ(Blue, frame.At(118, 205));
    EXPECT_EQ(Blue, frame.At(100, 200));
    EXPECT_EQ(Blue, frame.At(163, 231));
    EXPECT_EQ(Black, frame.At(164, 231));
    EXPECT_EQ(Black, frame.At(100, 232));

    auto texture = MakeTexture(64, 32, [](int, int) { return Black; });
    texture->Upload();
    ASSERT_TRUE(device->ReadTargetToTexture(target, texture.get()));
    const auto picture = [&](int x, int y) {
        uint32_t p;
        std::memcpy(&p, texture->image.pixels.get() + (std::size_t(y) * 64 + x) * 4, 4);
        return p;
    };
    EXPECT_EQ(Red, picture(10, 5));
    EXPECT_EQ(Blue, picture(9, 5));
    EXPECT_EQ(Blue, picture(10, 9));
    texture->Bind(0, 0);
    DrawQuad(300, 300, 64, 32);
    frame = Render::ReadFrame();
    EXPECT_EQ(Red, frame.At(310, 305));
    EXPECT_EQ(Blue, frame.At(309, 305));
    device->End2D();
    device->DeleteTarget(target);
    EXPECT_EQ(nullptr, target);
    texture->Release();
}

// Begun kept, a target draws over the picture it holds: only what is drawn changes.
TEST_F(DeviceTest, AKeptTargetDrawsOverItsPicture) {
    Render::Target* target = device->CreateTarget(64, 32, true, false);
    device->BeginRenderToTarget(target, Color(0, 0, 255, 255));
    FillRect(10, 5, 8, 4, Red);
    device->EndRenderToTarget();
    device->BeginRenderToTargetKept(target);
    EXPECT_FALSE(target->NeedsRedraw());
    ExpectViewport(IRect(0, 0, 64, 32));
    FillRect(30, 5, 8, 4, Green);
    device->EndRenderToTarget();
    ExpectViewport(IRect(0, 0, Width, Height));
    device->Begin2D();
    target->Draw(FPoint(100, 200));
    const Render::FrameImage frame = Render::ReadFrame();
    EXPECT_EQ(Red, frame.At(110, 205));
    EXPECT_EQ(Green, frame.At(130, 205));
    EXPECT_EQ(Blue, frame.At(120, 205));
    EXPECT_EQ(Blue, frame.At(100, 200));
    device->End2D();
    device->DeleteTarget(target);
}

// Read back into a texture of another size than the power-of-two picture, the
// texture keeps its size: drawn at that size it shows the target 1:1.
TEST_F(DeviceTest, ReadBackKeepsTheTexturesSize) {
    Render::Target* target = device->CreateTarget(48, 24, true, false);
    device->BeginRenderToTarget(target, Color(0, 0, 255, 255));
    FillRect(10, 5, 8, 4, Red);
    device->EndRenderToTarget();

    auto texture = MakeTexture(48, 24, [](int, int) { return Black; });
    texture->filter = 0;
    texture->Upload();
    ASSERT_TRUE(device->ReadTargetToTexture(target, texture.get()));
    EXPECT_EQ(64u, texture->image.width);  // the picture is the power-of-two one
    EXPECT_EQ(32u, texture->image.height);
    EXPECT_EQ(48, texture->allocatedWidth);

    device->Begin2D();
    texture->Bind(0, 0);
    DrawQuad(300, 300, 48, 24);
    const Render::FrameImage frame = Render::ReadFrame();
    EXPECT_EQ(Red, frame.At(310, 305));
    EXPECT_EQ(Red, frame.At(317, 308));
    EXPECT_EQ(Blue, frame.At(309, 305));
    EXPECT_EQ(Blue, frame.At(318, 305));
    EXPECT_EQ(Blue, frame.At(347, 323));
    device->End2D();
    device->DeleteTarget(target);
    texture->Release();
}

// Two colours, one above the other: the pick reads the row where y was drawn.
TEST_F(DeviceTest, PickColorReadsThePixelDrawnAtThePoint) {
    EXPECT_EQ(0xFFFFFFu, device->PickColor(IPoint(5, 5)));  // no picking frame yet
    device->CreatePickTarget();
    EXPECT_TRUE(device->IsPickPending());
    ASSERT_NE(nullptr, device->GetPickTarget());
    device->SetBlendMode(Render::BLEND_REPLACE);
    FillRect(0, 0, float(Width), 300, Red);
    FillRect(0, 300, float(Width), 300, Green);
    EXPECT_EQ(0xFF0000u, device->PickColor(IPoint(5, 100)));
    EXPECT_FALSE(device->IsPickPending());
    EXPECT_FALSE(device->IsRenderingToTarget());
    EXPECT_EQ(0x00FF00u, device->PickColor(IPoint(5, 500)));
    EXPECT_EQ(0xFFFFFFu, device->PickColor(IPoint(-1, 100)));
}

// A mode switch keeps the GL objects but shows what a reset does: every target
// needs content, the pick target is gone, registered textures must be filled.
TEST_F(DeviceTest, ModeSwitchMarksTargetsAndDropsThePickTarget) {
    Render::Target* target = device->CreateTarget(32, 32, false, true);
    device->BeginRenderToTarget(target, Color(0, 0, 0, 255));
    device->EndRenderToTarget();
    device->CreatePickTarget();
    device->PickColor(IPoint(0, 0));
    auto dynamic = MakeTexture(4, 4, [](int, int) { return Red; });
    dynamic->SetDynamic(true);
    dynamic->Upload();
    ASSERT_TRUE(dynamic->uploaded);

    device->Reset(true, Width, Height);
    EXPECT_EQ(nullptr, device->GetPickTarget());
    EXPECT_EQ(0xFFFFFFu, device->PickColor(IPoint(0, 0)));
    EXPECT_TRUE(target->IsValid());
    EXPECT_TRUE(target->NeedsRedraw());
    EXPECT_FALSE(dynamic->uploaded);
    EXPECT_NE(0u, dynamic->deviceTexture);  // GL lost nothing

    // Needing content alone keeps the target; a lost one is made anew.
    Render::Target* kept = target;
    EXPECT_TRUE(Render::RecreateTargetIfLost(target));
    EXPECT_EQ(kept, target);
    target->Invalidate();
    EXPECT_TRUE(Render::RecreateTargetIfLost(target));
    ASSERT_NE(nullptr, target);
    EXPECT_TRUE(target->IsValid());
    EXPECT_TRUE(target->NeedsRedraw());
    EXPECT_NE(0u, target->texture);
    EXPECT_NE(0u, target->depthSurface);
    device->DeleteTarget(target);
    dynamic->Release();
}

// On a device that needs powers of two a 300 x 200 target is 512 x 256 and
// draws only its requested part.
TEST_F(DeviceTest, PowerOfTwoTargetScalesToItsUsedPart) {
    device->ForcePow2Textures(true);
    Render::Target* target = device->CreateTarget(300, 200, true, false);
    device->ForcePow2Textures(false);
    EXPECT_EQ(512, target->actualWidth);
    EXPECT_EQ(256, target->actualHeight);
    EXPECT_TRUE(target->IsScaled());
    FPoint corner(300, 200);
    target->ScalePoint(corner);
    EXPECT_FLOAT_EQ(300.0f * 300 / 512, corner.x);
    EXPECT_FLOAT_EQ(200.0f * 200 / 256, corner.y);

    device->BeginRenderToTarget(target, Color(0, 0, 255, 255));
    device->SetBlendMode(Render::BLEND_REPLACE);
    FillRect(299, 199, 1, 1, Red);  // the requested picture's top-right pixel
    FillRect(300, 0, 212, 256, Green);
    device->EndRenderToTarget();
    device->Begin2D();
    device->SetBlendMode(Render::BLEND_REPLACE);
    target->filter = 0;
    target->Draw(FPoint(0, 0));
    const Render::FrameImage frame = Render::ReadFrame();
    EXPECT_EQ(Red, frame.At(299, 199));
    EXPECT_EQ(Blue, frame.At(298, 199));
    EXPECT_EQ(Black, frame.At(300, 100));  // nothing of the unused part shows
    EXPECT_EQ(Black, frame.At(100, 200));
    device->End2D();
    device->DeleteTarget(target);
}

}  // namespace
