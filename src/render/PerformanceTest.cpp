/*
 * Measures how long a batch of random tinted, textured quads takes to draw into an offscreen
 * target. The constructor obtains the target and texture once, so their creation stays outside the
 * time Run measures. Average calls Run repeatedly, and the destructor gives both resources back.
 */
#include "render/PerformanceTest.h"

#include <epoxy/gl.h>

#include <chrono>
#include <mutex>

#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "render/ColorStack.h"
#include "render/Image.h"
#include "render/RenderDeviceImpl.h"
#include "render/Target.h"
#include "render/Texture.h"

namespace Render {

PerformanceTest::PerformanceTest() {
    target_ = device->CreateTarget(512, 512, true, true);
    // Held across creation and upload, so no other holder of the lock can run between the two.
    std::lock_guard<std::recursive_mutex> lock(DecodeBufferLock());
    texture_ = Texture::TextureOfSize(256, 256, 255);
    texture_->Upload();
}

PerformanceTest::~PerformanceTest() {
    device->DeleteTarget(target_);
    texture_->Release();
}

double PerformanceTest::Run(int count) {
    const auto start = std::chrono::steady_clock::now();
    device->BeginRenderToTarget(target_, Color(255, 0, 0, 255));
    device->SetBlendMode(BLEND_ALPHA);
    for (int i = 0; i < count; ++i) {
        const int x = math::RandomInt(512);
        const int y = math::RandomInt(512);
        const int w = math::RandomIntBetween(100, 256);
        const int h = math::RandomIntBetween(100, 256);
        const float u0 = math::RandFraction(), u1 = math::RandFraction();
        const float v0 = math::RandFraction(), v1 = math::RandFraction();
        PushColor(Color(uint8_t(math::RandomInt(256)), uint8_t(math::RandomInt(256)), uint8_t(math::RandomInt(256)),
                        uint8_t(math::RandomInt(256))));
        PushAlpha(math::RandomBetween(0.7f, 1.0f));
        // Quads may overhang the target: x 500 with w 200 ends at 700, past 512. The random
        // texture coordinates may also run backwards, which mirrors the picture.
        texture_->DrawInRect(IRect(x, y, w, h), FRect(u0, u1, v0, v1));
        PopAlpha();
        PopColor();
    }
    device->EndRenderToTarget();
    // GL queues the quads: the time counts only once they are drawn.
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double PerformanceTest::Average(int count, int runs) {
    // Also keeps the division below away from zero.
    if (runs <= 0) return 0.0;
    double sum = 0.0;
    for (int i = 0; i < runs; ++i) sum += Run(count);
    return sum / runs;
}

}  // namespace Render
