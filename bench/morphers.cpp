// Texture morphs: one 5,001-vertex morph updated and drawn per frame under an
// alpha of 128, beside the same triangle list drawn from one plain vertex
// buffer ("ratio"), with the heap allocations per frame; and a file of 100
// morphs loaded from its binary twin beside the same file loaded from its XML.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "foundation/FileAccess.h"
#include "game/decorations/MorphMap.h"
#include "game/decorations/Morpher.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"
#include "render_harness.h"
#include "sampledata/PictureWriters.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

namespace {

// Raised by the operator new at the end of the file. The constant initialiser makes it ready
// before any dynamic initialiser can allocate.
std::atomic<long long> allocations{0};

constexpr int kTriangles = 1667;  // 5,001 grid vertices

// The folder is made on the first call and shared by the picture and the morph files until the
// process ends.
const testsupport::TempFolder& Folder()
{
    static const testsupport::TempFolder folder("vantorel-bench-morph-");
    return folder;
}

// Both benchmarks call this, and the library may enter a benchmark function several times while it
// settles the iteration count. The flag keeps the picture from being written and registered again.
void AddPicture()
{
    static bool added = false;
    if (added)
        return;
    added = true;
    const std::string path = Folder() / "bench_picture.png";
    sampledata::SaveBytes(path, sampledata::EncodePng(sampledata::Picture(256, 128, 0xFF80A0C0u)));
    Core::resourceManager.AddTexture(path, "bench_picture", "MorphBench", true, false);
}

// Triangles in rows over the picture; every third corner curves.
Morpher::Description BigMorph()
{
    Morpher::Description d;
    d.sourceTextureId = d.destinationTextureId = "bench_picture";
    d.lifetime = 2.0f;
    d.sourceFading = true;
    // Sixty triangles go in a row, each 4 texels wide and high. Triangle 61 starts at (4, 4), and
    // the last, 1666, at (184, 108), so the whole grid stays inside the 256 x 128 picture.
    for (int t = 0; t < kTriangles; ++t) {
        const float x = float(t % 60) * 4.0f;
        const float y = float(t / 60) * 4.0f;
        const float corners[3][2] = {{x, y}, {x + 4, y}, {x, y + 4}};
        for (int k = 0; k < 3; ++k) {
            Render::Vertex s;
            s.x = corners[k][0];
            s.y = corners[k][1];
            if (k == 0) {
                s.u = 0.5f;
                s.v = 0.1f;
            }
            // The end vertex starts as a copy and moves by (3, 2), so a corner at (4, 4) ends at
            // (7, 6). Its u and v are zeroed, which leaves the curve values in the source list
            // alone.
            Render::Vertex e = s;
            e.x += 3.0f;
            e.y += 2.0f;
            e.u = e.v = 0.0f;
            d.sourceList.push_back(s);
            d.destinationList.push_back(e);
        }
    }
    return d;
}

void MorphFrame(benchmark::State& state)
{
    bench::WithScreen<bench::HeadlessDevice>(state, [&](bench::HeadlessDevice& screen) {
        AddPicture();
        Morpher morph(BigMorph());
        // At 1/60 s a frame the 2 s lifetime is used up after 120 frames, and the measurement can
        // run far longer, so the morph has to repeat.
        morph.cycled = true;
        morph.Start();
        VertexBuffer plain;
        plain.Resize(3 * kTriangles);
        // The baseline gets the source vertices once and never changes them. It therefore draws
        // the same number of triangles without the blending.
        for (int i = 0; i < 3 * kTriangles; ++i)
            plain.GetVertices()[std::size_t(i)] = morph.GetSourceVertex(i);
        Render::Texture* picture = Core::resourceManager.GetTexture("bench_picture");

        const auto measured = [&] {
            screen.BeginFrame();
            Render::device->SetColorARGB(0x80FFFFFFu);
            morph.Update(1.0f / 60.0f);
            morph.Draw();
            screen.EndFrame();
        };
        const auto baseline = [&] {
            screen.BeginFrame();
            Render::device->SetColorARGB(0x80FFFFFFu);
            picture->Bind(0, 0);
            plain.UploadCount(0);
            plain.Draw(0);
            screen.EndFrame();
        };
        for (int i = 0; i < 3; ++i)
            measured();  // the first draw makes the device buffer
        // Read after the warm-up frames, so one-time setup is left out, and before the ratio run,
        // so the baseline's allocations are left out too. 100 allocations over the 50 counted
        // frames would report 2.
        const long long before = allocations.load();
        constexpr int kCounted = 50;
        for (int i = 0; i < kCounted; ++i)
            measured();
        state.counters["allocations_per_frame"] = double(allocations.load() - before) / kCounted;
        bench::RunWithRatio(state, measured, baseline);
        state.counters["vertices"] = 3 * kTriangles;
        // The colour is device state that both frames leave at half alpha, so it is set back to
        // opaque white for whatever draws next.
        Render::device->SetColorARGB(0xFFFFFFFFu);
    });
}

std::string HundredMorphs()
{
    std::string xml = "<Morphers>";
    for (int m = 0; m < 100; ++m) {
        xml += "<Morpher name='m" + std::to_string(m) +
               "' lifetime='1.5' position='10,20' src_texture_id='bench_picture' dst_texture_id='bench_picture'>";
        // The 25 vertices form a 5 x 5 grid. Vertex 7 is column 2, row 1, so it goes from (40, 20)
        // to (42, 19).
        for (int v = 0; v < 25; ++v)
            xml += "<vertex src='" + std::to_string(v % 5 * 20) + "," + std::to_string(v / 5 * 20) +
                   ",0' p='0.5' q='0.1' dst='" + std::to_string(v % 5 * 21) + "," + std::to_string(v / 5 * 19) +
                   ",0'/>";
        // The modulo keeps the largest index at 19 + 5 = 24, the last vertex. From t = 20 on the
        // triangles repeat the first ones.
        for (int t = 0; t < 32; ++t)
            xml += "<triangle indices='" + std::to_string(t % 20) + "," + std::to_string(t % 20 + 1) + "," +
                   std::to_string(t % 20 + 5) + "'/>";
        xml += "</Morpher>";
    }
    return xml + "</Morphers>";
}

void LoadHundred(benchmark::State& state)
{
    AddPicture();
    const std::string xml = Folder() / "Hundred.xml";
    const std::string twin = Folder() / "Hundred.bin";
    testsupport::WriteFile(xml, HundredMorphs());
    // A twin left by an earlier entry into this function is removed, so the load below starts from
    // the new XML.
    RemoveFile(twin);
    MorphMap().Load(xml);  // writes the twin
    const auto fromTwin = [&] {
        // A new map per run makes each load start empty. Looking up the last morph keeps the
        // result in use.
        MorphMap map;
        map.Load(xml);
        benchmark::DoNotOptimize(map.Find("m99"));
    };
    // Without its twin the file has to be parsed as XML. This side's time also covers deleting the
    // twin and writing it anew, as the load does that each time.
    const auto fromXml = [&] {
        RemoveFile(twin);
        MorphMap map;
        map.Load(xml);
        benchmark::DoNotOptimize(map.Find("m99"));
    };
    // "ratio": the XML's time over the twin's.
    bench::RunWithRatio(state, fromXml, fromTwin);
}

}  // namespace

BENCHMARK(MorphFrame)->UseRealTime();
BENCHMARK(LoadHundred)->UseRealTime();

// Every heap allocation of the process is counted. GCC takes the replaced
// operators for a mismatch of malloc and delete where it inlines them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    // Relaxed order is enough because only the total matters and no other data is published
    // through the counter.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, while operator new must return a valid pointer for size zero, so
    // one byte is requested instead.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Memory from the operator above comes from malloc, so both the plain and the sized delete must
// hand it to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
