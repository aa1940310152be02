// The resource manager's overhead: a group of 200 small textures uploaded
// through the manager (list entry, group upload, the factory's decode and
// upload) against decoding and uploading the same files directly. Each
// iteration times both; the counter "ratio" is manager time / direct time.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "render_harness.h"
#include "render/Image.h"
#include "render/PngWriter.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"
#include "support/TempFolder.h"

namespace {

constexpr int kTextures = 200;
// Each picture is 32 x 32 pixels of 4 bytes, or 4096 bytes before PNG encoding.
constexpr int kSize = 32;

// Writes the PNG files and the XML list that names them. Both sides of the comparison read these
// same files, the manager through list and the direct pass through paths.
struct Fixture {
    testsupport::TempFolder folder{"vantorel-bench-groups-"};
    std::vector<std::string> paths;
    std::string list;

    Fixture() {
        // The constructor has no benchmark state to report to, so a failure to set up the files
        // ends the process.
        if (!folder.Made()) std::abort();
        std::vector<unsigned char> pixels(kSize * kSize * 4);
        std::string xml = "<Resources><Textures group=\"Bench\" upload=\"false\">";
        for (int i = 0; i < kTextures; ++i) {
            // The cast keeps the value modulo 256: p = 100 in picture 5 gives 705, stored as 193.
            // Adding i makes the pictures differ, since the 200 indices stay below 256.
            for (std::size_t p = 0; p < pixels.size(); ++p) pixels[p] = static_cast<unsigned char>(p * 7 + i);
            const std::string path = folder / ("t" + std::to_string(i) + ".png");
            if (!Render::WritePngBgraBottomUp(path, kSize, kSize, pixels.data())) std::abort();
            paths.push_back(path);
            xml += "<texture id=\"t" + std::to_string(i) + "\" path=\"" + path + "\"/>";
        }
        list = folder / "list.xml";
        std::FILE* file = std::fopen(list.c_str(), "wb");
        if (!file) std::abort();
        xml += "</Textures></Resources>";
        std::fwrite(xml.data(), 1, xml.size(), file);
        std::fclose(file);
    }
};

using Clock = std::chrono::steady_clock;

void ManagerVersusDirect(benchmark::State& state) {
    bench::HeadlessDevice device;
    if (!device.Ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    // Static because the framework may call this function several times while it looks for an
    // iteration count; the files are written on the first call that has a context.
    static Fixture fixture;
    Core::ResourceManagerImpl manager;
    manager.LoadResourceFile(fixture.list);
    std::vector<std::unique_ptr<Render::Texture>> direct(kTextures);
    for (int i = 0; i < kTextures; ++i) {
        direct[i] = std::make_unique<Render::Texture>();
        direct[i]->path = fixture.paths[i];
    }

    double managerSeconds = 0.0;
    double directSeconds = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        // The release belongs to the timed part and also returns the group to its starting state,
        // so that the next iteration has to upload it again.
        manager.UploadGroup("Bench");
        manager.ReleaseGroup("Bench");
        const auto middle = Clock::now();
        {
            // Pixels pass from LoadImage to Upload through the shared decode buffer, so the lock
            // has to span both calls; another thread decoding in between would replace them. The
            // block ends the lock before the end time is taken.
            std::lock_guard<std::recursive_mutex> lock(Render::DecodeBufferLock());
            for (auto& texture : direct) {
                texture->LoadImage();
                texture->Upload(true);
            }
            for (auto& texture : direct) texture->Release();
        }
        const auto end = Clock::now();
        const double managerPart = std::chrono::duration<double>(middle - start).count();
        managerSeconds += managerPart;
        directSeconds += std::chrono::duration<double>(end - middle).count();
        // Only the manager's part counts as iteration time. If it takes 12 ms and the direct pass
        // 10 ms, the iteration reports 12 ms and adds to a ratio of 1.2.
        state.SetIterationTime(managerPart);
    }
    state.counters["manager_ms"] = benchmark::Counter(managerSeconds * 1000.0 / double(state.iterations()));
    state.counters["direct_ms"] = benchmark::Counter(directSeconds * 1000.0 / double(state.iterations()));
    state.counters["ratio"] = benchmark::Counter(directSeconds > 0 ? managerSeconds / directSeconds : 0.0);
}
// The minimum of one second is measured in manual time, so the run lasts longer on the clock: the
// direct passes are not counted towards it.
BENCHMARK(ManagerVersusDirect)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
