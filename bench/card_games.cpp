// One find of a 256 x 256 opaque hidden object (the pulse start and the
// crumble into dots) against a plain pass over the same hit mask that counts
// its opaque texels. "ratio" is the find's time over the pass's; "bytes" and
// "allocations" are what one find allocates; "dots" is its dot count.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "game/cardgames/HoItem.h"
#include "game/cardgames/HoPictureFile.h"
#include "render/PngWriter.h"
#include "render_harness.h"
#include "support/TempFolder.h"

namespace {

std::atomic<long long> allocations{0};
std::atomic<long long> allocatedBytes{0};

void FindVersusMaskPass(benchmark::State& state)
{
    testsupport::TempFolder folder("vantorel-bench-cardgames-");
    const std::string picture = folder.Path() + "/opaque.png";
    std::vector<unsigned char> pixels(256 * 256 * 4, 0xFF);
    Render::WritePngBgraBottomUp(picture, 256, 256, pixels.data());
    const std::string file = folder.Path() + "/objects.xml";
    std::ofstream(file) << "<Scene><Resources><t id=\"t\" path=\"" << picture
                        << "\"/></Resources><objects><picture textureId=\"t\" x=\"150\" y=\"200\" angle=\"0\" "
                           "xZoom=\"1\" yZoom=\"1\" visible=\"true\" enabled=\"true\" color=\"#FFFFFFFF\" "
                           "alpha=\"255\" objectId=\"a\" name=\"\" group=\"\"/></objects></Scene>";
    Ho::PictureFile pictureFile(file);
    auto items = Ho::ReadPictureItems(pictureFile);
    if (items.size() != 1 || items[0]->TexelRows() != 256) {
        state.SkipWithError("the picture did not load");
        return;
    }
    Ho::Item& item = *items[0];
    math::SeedRand(1);

    const auto find = [&] { item.StartFoundPulse(nullptr); };
    long long opaque = 0;
    const auto pass = [&] {
        long long n = 0;
        for (int row = 0; row < item.TexelRows(); ++row)
            for (int col = 0; col < item.TexelColumns(); ++col)
                n += item.IsOpaqueTexel(row, col);
        opaque = n;
        benchmark::DoNotOptimize(opaque);
    };
    bench::RunWithRatio(state, find, pass);

    const long long bytesBefore = allocatedBytes.load();
    const long long countBefore = allocations.load();
    find();
    state.counters["bytes"] = static_cast<double>(allocatedBytes.load() - bytesBefore);
    state.counters["allocations"] = static_cast<double>(allocations.load() - countBefore);
    state.counters["dots"] = static_cast<double>(item.GetDots().size());
    state.counters["opaque"] = static_cast<double>(opaque);
}
BENCHMARK(FindVersusMaskPass)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// Every heap allocation of the process is counted with its size. GCC takes
// the replaced operators for a mismatch of malloc and delete where it inlines them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    allocatedBytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
