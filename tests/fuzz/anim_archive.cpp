// A streamed animation's ".anim" archive: its index read, its frames loaded,
// decoded, composed and hit-tested. Whatever the archive holds, the canvas is
// at most 2048 x 2048 and every frame lies inside it.

#include <stdexcept>

#include "fuzz/FuzzSupport.h"
#include "render/AnimDataProvider.h"

namespace {

constexpr int kMaxFramesTried = 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string base = fuzz::WriteWorkFile("fuzz.anim", fuzz::Bytes(data, size));
    base.resize(base.size() - 5);
    Render::AnimDataProvider provider(base);
    const int count = provider.GetFrameCount();
    FUZZ_CHECK(count >= 0);
    if (count > 0) {
        FUZZ_CHECK(provider.GetCanvasWidth() >= 1 && provider.GetCanvasWidth() <= 2048);
        FUZZ_CHECK(provider.GetCanvasHeight() >= 1 && provider.GetCanvasHeight() <= 2048);
    }
    try {
        provider.Load();
    } catch (const std::runtime_error&) {
    }
    const std::size_t canvasBytes = std::size_t(provider.GetCanvasWidth()) * std::size_t(provider.GetCanvasHeight()) * 4;
    for (int i = -1; i < std::min(provider.GetFrameCount(), kMaxFramesTried) + 1; ++i) {
        try {
            provider.DecodeFrame(i);
        } catch (const std::runtime_error& e) {
            FUZZ_CHECK(std::string(e.what()).find("jpeg decoding failed") != std::string::npos ||
                       std::string(e.what()).find("cannot") != std::string::npos);
        }
        if (provider.ComposeFrame(i))
            FUZZ_CHECK(provider.Canvas().size() == canvasBytes);
        for (int p : {-1, 0, 1, 63, 2047, 4096})
            provider.IsOpaqueAt(i, p, p / 2);
    }
    provider.Unload();
    return 0;
}
