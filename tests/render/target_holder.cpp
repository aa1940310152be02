// Render target holders: sizes, the drawn region's UVs, re-making lost targets
// and the drawing-speed test.
#include <gtest/gtest.h>

#include "device_fixture.h"
#include "feedback_recorder.h"
#include "render/PerformanceTest.h"
#include "render/RenderTargetHolder.h"
#include "render/Target.h"

namespace {

using Render::device;

// The largest texture coordinates of everything drawn by the call.
template <class Draw>
std::pair<float, float> MaxUV(Draw draw) {
    float s = 0, t = 0;
    // Both maxima start at 0, so a call that draws nothing gives (0, 0) and negative coordinates
    // never show in the result.
    for (const auto& p : feedback::Record(draw))
        for (const auto& q : p.points) s = std::max(s, q.s), t = std::max(t, q.t);
    return {s, t};
}

TEST_F(DeviceTest, HolderRegionUsesTheUsedPartOfAPowerOfTwoTexture) {
    // A 300 x 200 request sits in a 512 x 256 texture when powers of two are forced, so the full
    // region must end at u = 300 / 512 = 0.586 and v = 200 / 256 = 0.781. Without forcing, the
    // texture fits exactly and both ends are 1.
    const struct {
        bool pow2;
        int textureWidth, textureHeight;
        float uEnd, vEnd;
    } cases[] = {{true, 512, 256, 300.0f / 512, 200.0f / 256}, {false, 300, 200, 1.0f, 1.0f}};
    for (const auto& c : cases) {
        // Set before the holder exists, so that whatever it makes is made under this setting.
        device->ForcePow2Textures(c.pow2);
        Render::RenderTargetHolder holder(300, 200, true, false);
        EXPECT_EQ(c.textureWidth, holder.GetTextureRect().width);
        EXPECT_EQ(c.textureHeight, holder.GetTextureRect().height);
        EXPECT_EQ(300, holder.GetRect().width);
        EXPECT_EQ(c.pow2, holder.IsScaled());
        const auto uv = MaxUV([&] { holder.DrawRegion(IRect(0, 0, 300, 200), IPoint(10, 20)); });
        EXPECT_FLOAT_EQ(c.uEnd, uv.first) << c.pow2;
        EXPECT_FLOAT_EQ(c.vEnd, uv.second) << c.pow2;
    }
    // The setting lives on the device and outlasts the holders. The loop uses only EXPECT checks,
    // so this line is reached even after a mismatch.
    device->ForcePow2Textures(false);
}

TEST_F(DeviceTest, HolderShowsWhatWasDrawnIntoIt) {
    Render::RenderTargetHolder holder(64, 32, true, false);
    EXPECT_FALSE(holder.HasContent());
    holder.BeginRender(Color(0, 0, 255, 255));
    FillRect(32, 0, 32, 32, 0xFFFF0000u);
    holder.EndRender();
    EXPECT_TRUE(holder.HasContent());
    EXPECT_FALSE(holder.WasRecreated());
    device->Begin2D();
    // Screen column x shows holder column x - 100 + 16: 105 shows 21 (blue) and 125 shows 41
    // (red). 133 would show 49, which is red too, so black there proves the region was cut at 32
    // columns.
    holder.DrawRegion(IRect(16, 0, 32, 32), IPoint(100, 100));  // half blue, half red
    const Render::FrameImage f = Render::ReadFrame();
    EXPECT_EQ(0xFF0000FFu, f.At(105, 110));
    EXPECT_EQ(0xFFFF0000u, f.At(125, 110));
    EXPECT_EQ(0xFF000000u, f.At(133, 110));
}

TEST_F(DeviceTest, LostTargetIsMadeAnewAndNewOneIsKept) {
    {
        // Never made: releasing makes and deletes nothing (4 MiB would show).
        const int memory = device->GetUsedVideoMemoryMB();
        Render::RenderTargetHolder unused(1024, 1024, true, false);
        unused.Release();
        EXPECT_EQ(memory, device->GetUsedVideoMemoryMB());
        // Asking for the requested size must not make the target either, hence the second memory
        // check.
        EXPECT_EQ(1024, unused.GetRequestedRect().width);
        EXPECT_EQ(memory, device->GetUsedVideoMemoryMB());
    }
    Render::RenderTargetHolder holder(64, 64, true, false);
    // Asked before it was drawn, the target stays and still needs its picture.
    Render::Target* first = holder.EnsureTarget();
    holder.GetRect();
    EXPECT_FALSE(holder.HasContent());
    EXPECT_EQ(first, holder.EnsureTarget());
    // Making a target is not drawing it: the flag stays set until a BeginRender and EndRender pair
    // has filled the picture.
    EXPECT_TRUE(holder.WasRecreated());

    holder.BeginRender(Color(0, 0, 0, 255));
    holder.EndRender();
    EXPECT_TRUE(holder.HasContent());
    EXPECT_FALSE(holder.WasRecreated());
    holder.EnsureTarget()->Invalidate();
    EXPECT_TRUE(holder.WasRecreated());  // a new target in place of the lost one
    Render::Target* again = holder.EnsureTarget();
    EXPECT_TRUE(again->IsValid());
    EXPECT_TRUE(again->needsContent);
    EXPECT_FALSE(holder.HasContent());
}

TEST_F(DeviceTest, PerformanceTestTimesItsRunsAndCleansUp) {
    // Read outside the inner scope, so the last check also covers what the destructor gives back.
    const int before = device->GetUsedVideoMemoryMB();
    {
        Render::PerformanceTest test;
        EXPECT_GT(device->GetUsedVideoMemoryMB(), before);
        // Timings vary between machines, so only their sign is checked.
        EXPECT_GT(test.Run(50), 0.0);
        EXPECT_GT(test.Average(20, 2), 0.0);
        EXPECT_FALSE(device->IsRenderingToTarget());
    }
    EXPECT_EQ(before, device->GetUsedVideoMemoryMB());
}

}  // namespace
