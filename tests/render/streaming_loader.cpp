// A streamed animation drawn on the main thread while a loader thread, with a
// GL context of its own, reads lists and uploads their groups.

#include <atomic>
#include <thread>

#include "device_fixture.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"
#include "streaming_support.h"
#include "texture_helpers.h"

#if defined(__SANITIZE_ADDRESS__)
// LeakSanitizer's thread tracer faults on the GL driver's worker threads once
// two contexts have drawn at the same time, so this program runs without its
// leak check (AddressSanitizer itself stays on).
extern "C" int __lsan_is_turned_off() { return 1; }
#endif

using namespace streamtest;

namespace {

class StreamingLoader : public DeviceTest {
protected:
    LoggedFolder folder;
};

// A loader thread reads lists and uploads their groups of textures while the
// main thread draws a streamed animation: each shows its own pictures.
TEST_F(StreamingLoader, DrawingBesideALoaderUploadingGroups)
{
    constexpr int kGroups = 8;
    const uint32_t groupColours[kGroups] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u,
                                            0xFF00FFFFu, 0xFFFF00FFu, 0xFF808080u, 0xFFFFFFFFu};
    for (int g = 0; g < kGroups; ++g) {
        const std::string id = "t" + std::to_string(g);
        ASSERT_TRUE(sampledata::SaveBytes(folder / (id + ".png"), sampledata::EncodePng(Solid(64, 64, groupColours[g]))));
        SaveText(folder / (id + ".xml"), "<Resources><Textures group=\"G" + std::to_string(g) +
                                             "\" upload=\"false\" basePath=\"" + folder.dir.PathWithSlash() +
                                             "\"><texture id=\"" + id + "\" path=\"" + id +
                                             ".png\"/></Textures></Resources>");
    }
    auto a = Make(WriteColours(folder, "a", {kRed, kGreen, kBlue}));
    a->Upload();
    Core::ResourceManagerImpl manager;
    auto loaderContext = window_->CreateLoaderContext();
    ASSERT_TRUE(loaderContext);
    std::atomic<bool> done{false};
    std::thread loader([&] {
        if (loaderContext->MakeCurrent()) {
            for (int g = 0; g < kGroups; ++g) {
                manager.LoadResourceFile(folder / ("t" + std::to_string(g) + ".xml"));
                manager.UploadGroup("G" + std::to_string(g));
            }
            loaderContext->Release();
        }
        done = true;
    });
    const uint32_t colours[] = {kRed, kGreen, kBlue};
    for (int i = 0; !done.load() || i < 30; ++i) {
        a->GoTo(i % 3);
        a->DrawAt(IPoint(10, 10));
        ASSERT_TRUE(Shows(Pixel(42, 42), colours[i % 3])) << i;
    }
    loader.join();
    for (int g = 0; g < kGroups; ++g) {
        Render::Texture* texture = manager.GetTexture("t" + std::to_string(g));
        ASSERT_TRUE(texture->uploaded) << g;
        texture->Bind(0, 0);
        texturetest::DrawQuad(float(100 + 8 * g), 200, 4, 4);
        EXPECT_EQ(Pixel(101 + 8 * g, 201), groupColours[g]) << "texture " << g;
    }
}

}  // namespace
