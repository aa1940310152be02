// The book's hand-over frame to a quest: the quest screen starts the Air
// quest and the "QuestLayer" group is uploaded, beside uploading the same
// group alone. Each run begins with the quest cleared and the group released.
// The ratio counter is the hand-over's time over the upload's: the hitch the
// frame has beyond the upload it cannot avoid.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "game/quest/screen/QuestWidget.h"
#include "game/widgets/WidgetKitOffers.h"
#include "gui/WidgetTypes.h"
#include "render/FrameCapture.h"
#include "render/ResourceManagerImpl.h"
#include "render/device_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Handover {
    Handover()
    {
        window = OpenDeviceWindow(800, 600);
        std::filesystem::current_path(VANTOREL_SAMPLE_DIR);
        for (const auto& offer : GUI::WidgetTypeOffers())
            Core::widgetFactory.Register(offer.first, offer.second);
        for (const auto& offer : WidgetKitWidgetOffers())
            Core::widgetFactory.Register(offer.first, offer.second);
        Core::resourceManager.LoadResourceFile("Resources.xml");
        Core::resourceManager.LoadResourceFile("Match3Resources.xml");
        Core::resourceManager.LoadResourceFile("QuestResources.xml");
        Core::resourceManager.UploadGroup("Common");
        Core::resourceManager.UploadGroup("Match3");
        screen = std::make_unique<QuestWidget>("QuestWidgetName", nullptr);
    }
    ~Handover()
    {
        screen.reset();
        CloseDeviceWindow(window);
    }
    void Reset()
    {
        screen->ClearQuest();
        Core::resourceManager.ReleaseGroup("QuestLayer");
        benchmark::DoNotOptimize(Render::ReadFrame(0, 0, 1, 1));
    }

    std::unique_ptr<Platform::GLWindow> window;
    std::unique_ptr<QuestWidget> screen;
};

void BM_BookHandoverToQuest(benchmark::State& state)
{
    static Handover scene;
    Clock::duration handover{}, upload{};
    for (auto _ : state) {
        scene.Reset();
        auto start = Clock::now();
        scene.screen->StartQuest(0);
        Core::resourceManager.UploadGroup("QuestLayer");
        benchmark::DoNotOptimize(Render::ReadFrame(0, 0, 1, 1));
        handover += Clock::now() - start;

        scene.Reset();
        start = Clock::now();
        Core::resourceManager.UploadGroup("QuestLayer");
        benchmark::DoNotOptimize(Render::ReadFrame(0, 0, 1, 1));
        upload += Clock::now() - start;
    }
    state.counters["ratio_to_upload_alone"] = static_cast<double>(handover.count()) / static_cast<double>(upload.count());
}
BENCHMARK(BM_BookHandoverToQuest)->Unit(benchmark::kMillisecond);

}  // namespace
