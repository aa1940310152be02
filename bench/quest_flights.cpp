// The found-item flights. Building one on a 512 x 512 picture samples every
// pixel's mask; beside it, one plain pass over the same mask. And a frame of
// the sample's Air scene (update, draw, finish) with three flights running
// beside the same frame with none. The ratio counters are the first time
// over the second.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/XmlDocument.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestObject.h"
#include "game/quest/QuestSplitItem.h"
#include "game/quest/screen/QuestFoundController.h"
#include "game/quest/screen/QuestWidget.h"
#include "particles/EffectLibrary.h"
#include "render/PngWriter.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"
#include "render/device_fixture.h"
#include "support/TempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

// A 512 x 512 picture with an opaque disc, the sample's lists and effects.
struct World {
    World()
    {
        // The window comes first, because the texture uploads below need its GL context.
        window = OpenDeviceWindow(800, 600);
        std::vector<unsigned char> pixels(512u * 512u * 4u, 0);
        // The disc of radius 200 covers about 125,700 of the 262,144 pixels, so a little under
        // half of the mask is opaque. All four channels are set, making it white.
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x)
                if ((x - 256) * (x - 256) + (y - 256) * (y - 256) < 200 * 200)
                    for (int c = 0; c < 4; ++c)
                        pixels[(static_cast<std::size_t>(y) * 512 + x) * 4 + c] = 255;
        Render::WritePngBgraBottomUp(folder.Path() + "/disc.png", 512, 512, pixels.data());
        std::ofstream(folder.Path() + "/list.xml")
            << "<Resources><Textures2D group='FlightBench' basePath='" << folder.Path() << "/'>"
            << "<texture2D id='auto_Air_bench_disc' path='disc.png' biteMask='true'/></Textures2D></Resources>";
        Core::resourceManager.LoadResourceFile(folder.Path() + "/list.xml");
        Core::resourceManager.UploadGroup("FlightBench");
        // The relative names below resolve against the sample folder. The current folder is not
        // put back, so it stays there for whatever runs next in the process.
        std::filesystem::current_path(VANTOREL_SAMPLE_DIR);
        Core::resourceManager.LoadResourceFile("Resources.xml");
        Core::resourceManager.LoadResourceFile("QuestResources.xml");
        EffectLibrary::Instance().Load("Effects.xml", "Common");
    }
    ~World() { CloseDeviceWindow(window); }

    testsupport::TempFolder folder{"flight-bench-"};
    std::unique_ptr<Platform::GLWindow> window;
};

World& TheWorld()
{
    // Built on the first call by whichever benchmark runs first, then shared by both and kept
    // until the process exits.
    static World world;
    return world;
}

void BM_FoundFlightBuild(benchmark::State& state)
{
    // Called only for its effect: the texture looked up below does not exist until the world is
    // built.
    TheWorld();
    TiXmlDocument document;
    Xml::ParsePaddedText(document, "<picture objectId='disc' textureId='bench_disc' x='200' y='200' angle='0' "
                                   "xZoom='1' yZoom='1' alpha='255' color='#FFFFFF' enabled='true' visible='true'/>");
    // The prefix joined to the textureId "bench_disc" gives "auto_Air_bench_disc", the id used in
    // the resource list.
    QuestItemDescriptor descriptor(document.RootElement(), "auto_Air_");
    const Render::Image& image = Core::resourceManager.GetTexture("auto_Air_bench_disc")->image;
    FlightPanel panel;
    panel.origin = FPoint(600.0f, 50.0f);

    Clock::duration build{}, pass{};
    long opaque = 0;
    std::size_t points = 0;
    for (auto _ : state) {
        // A fresh item for each iteration, made before the clock is read, so its cost stays out of
        // the build time.
        QuestItem item(&descriptor);
        const auto start = Clock::now();
        // The constructor is the whole of the measured build; no widget is needed for it.
        QuestFoundController flight(nullptr, item, panel);
        const auto middle = Clock::now();
        for (int x = 0; x < 512; ++x)
            for (int y = 0; y < 512; ++y)
                opaque += !image.IsMaskTransparent(x, y);
        // Keeps the compiler from dropping the mask loop, whose sum is otherwise unused.
        benchmark::DoNotOptimize(opaque);
        const auto end = Clock::now();
        // Read after the last clock reading, so the lookup belongs to neither sum.
        points = flight.GetSparklePoints().size();
        build += middle - start;
        pass += end - middle;
    }
    // Both sums cover the same iterations, so the tick unit cancels out. The library's own
    // microseconds cover the whole iteration, build and mask pass together; only this counter
    // tells them apart.
    state.counters["ratio_to_mask_pass"] = static_cast<double>(build.count()) / static_cast<double>(pass.count());
    state.counters["sparkle_points"] = static_cast<double>(points);
}
BENCHMARK(BM_FoundFlightBuild)->Unit(benchmark::kMicrosecond);

// Three pieces of the Air scene set flying into their slots.
void StartFlights(QuestWidget& screen)
{
    // The quest is started afresh on every call, so a later top-up finds pieces to send off again.
    screen.StartQuest(0);
    int started = 0;
    // The loops run on to the end, but the count stops new flights after the third piece.
    for (const auto& entry : screen.splitItems->Entries())
        for (const auto& piece : entry.item->GetPieces())
            if (started < 3) {
                piece.item->StartTimer();
                screen.flights.push_back(
                    std::make_shared<QuestFoundController>(&screen, *piece.item, PanelOf(*entry.item, *piece.item)));
                ++started;
            }
}

void BM_AirSceneWithFlights(benchmark::State& state)
{
    TheWorld();
    QuestWidget screen("QuestWidgetName", nullptr);
    StartFlights(screen);
    const float dt = 1.0f / 60.0f;
    const auto frame = [&] {
        screen.Update(dt);
        Render::device->BeginScene();
        screen.Draw();
        Render::device->EndScene();
        // Waits until the GPU has finished, so a frame's drawing is charged to that frame and not
        // to the next one timed.
        glFinish();
    };
    Clock::duration with{}, without{};
    for (auto _ : state) {
        // Flights that end leave fewer than three; they are replaced with the library's timer
        // paused, and before this function's own clock starts.
        if (screen.flights.size() < 3) {
            state.PauseTiming();
            StartFlights(screen);
            state.ResumeTiming();
        }
        // The same screen draws both frames: the flights are set aside for the first and handed
        // back for the second. The scene therefore moves on two steps per iteration and the
        // flights only one.
        auto running = std::move(screen.flights);
        // A moved-from vector may hold anything valid, so it is cleared to make sure the first
        // frame has no flights.
        screen.flights.clear();
        const auto start = Clock::now();
        frame();
        const auto middle = Clock::now();
        screen.flights = std::move(running);
        frame();
        const auto end = Clock::now();
        without += middle - start;
        with += end - middle;
    }
    state.counters["ratio_to_no_flights"] = static_cast<double>(with.count()) / static_cast<double>(without.count());
}
BENCHMARK(BM_AirSceneWithFlights)->Unit(benchmark::kMicrosecond);

}  // namespace
