// The quest regions' mouse routing and the action lists' update, each beside
// the plain work it stands on. MouseMove and Click go to 40 outline regions
// stacked at one place over 256 x 256 ring pictures, at the rings' empty
// middle, so every region's shape test runs and misses; beside them, 40
// descriptor ContainsPoint calls. Forty action lists of ten waiting actions
// are updated per frame; beside them, a bare loop over the same actions'
// start times. The ratio counters are the quest routines' time over the
// plain work's.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/XmlDocument.h"
#include "game/quest/QuestAction.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestItemSet.h"
#include "game/quest/QuestRegion.h"
#include "game/quest/QuestSplitItem.h"
#include "render/PngWriter.h"
#include "render/ResourceManagerImpl.h"
#include "render/device_fixture.h"
#include "support/TempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRegions = 40;
constexpr int kLists = 40;
constexpr int kActionsPerList = 10;

// A ring picture (opaque between radii 60 and 120) loaded with its mask on a
// hidden window, in a working folder of its own.
struct Level {
    // Each step needs the ones before it: the upload needs the window, the descriptors are built
    // after their picture is loaded, and items, splits and regions each take references to the
    // objects built earlier.
    Level()
    {
        window = OpenDeviceWindow(800, 600);
        std::vector<unsigned char> pixels(256 * 256 * 4, 0);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                // Compares squared distances from (128, 128), so no root is needed. The middle has
                // d = 0, below 3600, and stays transparent; pixel (218, 128) has d = 8100, between
                // 3600 and 14400, and turns opaque white.
                const int dx = x - 128, dy = y - 128, d = dx * dx + dy * dy;
                if (d >= 60 * 60 && d <= 120 * 120)
                    for (int c = 0; c < 4; ++c)
                        pixels[(static_cast<std::size_t>(y) * 256 + x) * 4 + c] = 255;
            }
        Render::WritePngBgraBottomUp(folder.Path() + "/ring.png", 256, 256, pixels.data());
        std::ofstream(folder.Path() + "/list.xml")
            << "<Resources><Textures2D group='RegionBench' basePath='" << folder.Path() << "/'>"
            << "<texture2D id='auto_Air_bench_region' path='ring.png' biteMask='true'/></Textures2D></Resources>";
        Core::resourceManager.LoadResourceFile(folder.Path() + "/list.xml");
        Core::resourceManager.UploadGroup("RegionBench");
        // The working folder belongs to the whole process. The relative QuestLevels paths below
        // are created, written and read inside the temporary folder.
        std::filesystem::current_path(folder.Path());
        std::filesystem::create_directories("QuestLevels");

        std::string objects = "<objects>";
        // Only the ids differ, o0 to o39 and r100 to r139; the shared position is the point the
        // mouse benchmark uses.
        for (int i = 0; i < kRegions; ++i)
            objects += "<picture objectId='o" + std::to_string(i) +
                       "' textureId='bench_region' x='400' y='300' angle='0' xZoom='1' yZoom='1' alpha='255' "
                       "color='#FFFFFF' enabled='true' visible='true'><attributes regionId='r" +
                       std::to_string(100 + i) + "' type='outline'/></picture>";
        // Written after the regions, so that indexes 0 to 39 in the descriptor list are the
        // regions when the plain loop reads them with At.
        objects += "<picture objectId='pic' textureId='bench_region' x='0' y='0' angle='0' xZoom='1' yZoom='1' "
                   "alpha='0' color='#FFFFFF' enabled='false' visible='false'/></objects>";
        TiXmlDocument document;
        Xml::ParsePaddedText(document, objects);
        descriptors.Build(document.RootElement(), "auto_Air_");
        items = std::make_unique<QuestItemSet>(descriptors);
        splits = std::make_unique<QuestSplitItemList>(descriptors, *items);
        regions = std::make_unique<QuestRegions>(descriptors, *items, *splits);

        std::ofstream actions("QuestLevels/BenchActions.xml");
        actions << "<actions>";
        // The names g0 to g39 are the ones BM_ActionListsUpdate looks up again, so the two must
        // change together.
        for (int l = 0; l < kLists; ++l) {
            actions << "<gesture id='g" << l << "'>";
            // Each list alternates five "enableitem" with five "show" actions. Their start is near
            // 1.0e6, some 62 million updates of 0.016 away, so they keep waiting through the run.
            for (int a = 0; a < kActionsPerList; ++a)
                actions << "<action type='" << (a % 2 ? "show" : "enableitem") << "' objectId='pic' itemId='pic' "
                        << "start='" << 1.0e6 + a << "' duration='1'/>";
            actions << "</gesture>";
        }
        actions << "</actions>";
        // This stream has a name and would stay open to the end of the constructor, so it is
        // closed by hand before the file is read.
        actions.close();
        regions->ReadActionsFile("QuestLevels/BenchActions.xml");
    }
    // Members are destroyed after this body has run, so regions, splits and items are reset here,
    // in reverse order of building, to go while the window still exists.
    ~Level()
    {
        regions.reset();
        splits.reset();
        items.reset();
        CloseDeviceWindow(window);
    }

    // The first member, so it exists before the constructor body writes into it and is removed
    // after the other members.
    testsupport::TempFolder folder{"quest-region-bench-"};
    std::unique_ptr<Platform::GLWindow> window;
    QuestItemDescriptorList descriptors;
    std::unique_ptr<QuestItemSet> items;
    std::unique_ptr<QuestSplitItemList> splits;
    std::unique_ptr<QuestRegions> regions;
};

// Built on the first call and shared by both benchmarks until the program exits, so changes made
// to it by one run are still there in the next.
Level& TheLevel()
{
    static Level level;
    return level;
}

void BM_RegionsMouseMoveAndClick(benchmark::State& state)
{
    Level& level = TheLevel();
    const IPoint middle(400, 300);
    Clock::duration routed{}, plain{};
    int hits = 0;
    // Both halves run in each iteration and are clocked separately, so a slow spell of the machine
    // tends to touch both.
    for (auto _ : state) {
        const auto start = Clock::now();
        level.regions->MouseMove(middle);
        benchmark::DoNotOptimize(level.regions->Click(middle, nullptr));
        const auto between = Clock::now();
        // The sum goes to DoNotOptimize, which keeps the compiler from dropping the calls.
        for (int i = 0; i < kRegions; ++i)
            hits += level.descriptors.At(static_cast<std::size_t>(i))->ContainsPoint(middle);
        benchmark::DoNotOptimize(hits);
        const auto end = Clock::now();
        routed += between - start;
        plain += end - between;
    }
    // A ratio of summed times, not a mean of ratios: 30 ms routed against 10 ms plain gives 3.
    state.counters["ratio_to_contains_point"] =
        static_cast<double>(routed.count()) / static_cast<double>(plain.count());
}
BENCHMARK(BM_RegionsMouseMoveAndClick)->Unit(benchmark::kMicrosecond);

void BM_ActionListsUpdate(benchmark::State& state)
{
    Level& level = TheLevel();
    std::vector<QuestActions*> lists;
    // Looks up and starts the lists before the timed loop, so neither cost is counted.
    for (int l = 0; l < kLists; ++l) {
        QuestActions* list = level.regions->FindRegion("g" + std::to_string(l))->GetActions();
        list->Start();
        lists.push_back(list);
    }
    Clock::duration updated{}, bare{};
    float waiting = 0.0f;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (QuestActions* list : lists)
            list->Update(0.016f);
        const auto between = Clock::now();
        // Visits the same 400 actions, 40 lists of 10, doing just the comparison of time with
        // start.
        for (QuestActions* list : lists)
            for (const auto& action : list->Actions())
                waiting += list->GetTime() < action->GetStart() ? 1.0f : 0.0f;
        benchmark::DoNotOptimize(waiting);
        const auto end = Clock::now();
        updated += between - start;
        bare += end - between;
    }
    state.counters["ratio_to_start_loop"] = static_cast<double>(updated.count()) / static_cast<double>(bare.count());
}
BENCHMARK(BM_ActionListsUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
