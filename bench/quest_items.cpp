// The quest item set's hit test and a descriptor's opaque centre, each beside
// the plain work it stands on. ItemAt walks 200 enabled 256 x 256 pictures
// stacked at one place whose middle is transparent, so every item runs its
// whole ring of 44 point tests and misses; beside it, 200 direct texture hit
// tests. GetOpaqueCentre scans a 512 x 512 picture (a fresh descriptor each
// time); beside it, one plain pass over the picture's mask. The ratio
// counters are the quest routines' time over the plain work's.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/XmlDocument.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestItemSet.h"
#include "game/quest/QuestObject.h"
#include "render/PngWriter.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"
#include "render/device_fixture.h"
#include "support/TempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

// A ring picture (opaque between radii 60 and 120) and a 512 x 512 one with an
// opaque disc, loaded with their masks on a hidden window.
struct Pictures {
    Pictures()
    {
        window = OpenDeviceWindow(800, 600);
        Write("ring.png", 256, [](int x, int y) {
            const int dx = x - 128, dy = y - 128, d = dx * dx + dy * dy;
            return d >= 60 * 60 && d <= 120 * 120;
        });
        Write("disc.png", 512, [](int x, int y) { return (x - 300) * (x - 300) + (y - 200) * (y - 200) < 150 * 150; });
        std::ofstream(folder.Path() + "/list.xml")
            << "<Resources><Textures2D group='QuestBench' basePath='" << folder.Path() << "/'>"
            << "<texture2D id='auto_Air_bench_ring' path='ring.png' biteMask='true'/>"
            << "<texture2D id='auto_Air_bench_disc' path='disc.png' biteMask='true'/></Textures2D></Resources>";
        Core::resourceManager.LoadResourceFile(folder.Path() + "/list.xml");
        Core::resourceManager.UploadGroup("QuestBench");
        std::filesystem::current_path(folder.Path());
    }
    ~Pictures() { CloseDeviceWindow(window); }

    template <class Opaque>
    void Write(const std::string& name, int size, Opaque opaque)
    {
        std::vector<unsigned char> pixels(static_cast<std::size_t>(size) * size * 4, 0);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (opaque(x, y))
                    for (int c = 0; c < 4; ++c)
                        pixels[(static_cast<std::size_t>(y) * size + x) * 4 + c] = 255;
        Render::WritePngBgraBottomUp(folder.Path() + "/" + name, size, size, pixels.data());
    }

    testsupport::TempFolder folder{"quest-bench-"};
    std::unique_ptr<Platform::GLWindow> window;
};

Pictures& ThePictures()
{
    static Pictures pictures;
    return pictures;
}

std::string Picture(const std::string& id, const std::string& texture)
{
    return "<picture objectId='" + id + "' textureId='" + texture +
           "' x='400' y='300' angle='15' xZoom='1' yZoom='1' alpha='255' color='#FFFFFF' enabled='true' "
           "visible='true'/>";
}

void BM_ItemSetItemAt(benchmark::State& state)
{
    ThePictures();
    std::string objects = "<objects>";
    for (int i = 0; i < 200; ++i)
        objects += Picture("item" + std::to_string(1000 + i), "bench_ring");
    objects += "</objects>";
    TiXmlDocument document;
    Xml::ParsePaddedText(document, objects);
    QuestItemDescriptorList list;
    list.Build(document.RootElement(), "auto_Air_");
    QuestItemSet set(list);
    Render::Texture* texture = Core::resourceManager.GetTexture("auto_Air_bench_ring");

    Clock::duration itemAt{}, direct{};
    int hits = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(set.ItemAt(IPoint(400, 300)));
        const auto middle = Clock::now();
        for (int i = 0; i < 200; ++i)
            hits += texture->HitTest(128 + (i & 7), 128);
        benchmark::DoNotOptimize(hits);
        const auto end = Clock::now();
        itemAt += middle - start;
        direct += end - middle;
    }
    state.counters["ratio_to_hit_tests"] = static_cast<double>(itemAt.count()) / static_cast<double>(direct.count());
    state.counters["items"] = static_cast<double>(set.Items().size());
}
BENCHMARK(BM_ItemSetItemAt)->Unit(benchmark::kMicrosecond);

void BM_DescriptorOpaqueCentre(benchmark::State& state)
{
    ThePictures();
    TiXmlDocument document;
    Xml::ParsePaddedText(document, Picture("disc", "bench_disc"));
    Render::Texture* texture = Core::resourceManager.GetTexture("auto_Air_bench_disc");
    const Render::Image& image = texture->image;

    Clock::duration centre{}, pass{};
    long opaque = 0;
    for (auto _ : state) {
        QuestItemDescriptor descriptor(document.RootElement(), "auto_Air_");
        const auto start = Clock::now();
        benchmark::DoNotOptimize(descriptor.GetOpaqueCentre());
        const auto middle = Clock::now();
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x)
                opaque += !image.IsMaskTransparent(x, y);
        benchmark::DoNotOptimize(opaque);
        const auto end = Clock::now();
        centre += middle - start;
        pass += end - middle;
    }
    state.counters["ratio_to_mask_pass"] = static_cast<double>(centre.count()) / static_cast<double>(pass.count());
}
BENCHMARK(BM_DescriptorOpaqueCentre)->Unit(benchmark::kMicrosecond);

}  // namespace
