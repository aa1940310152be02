// The quest screen's frame on the sample's Air scene: its passes, the frame,
// the top panel with its slots and lights, drawn per frame, beside the same
// pictures drawn plainly at their places (the scene's objects, the four frame
// pictures, the panel, the slot masks, frames and lights). Each half ends
// with a one-pixel read-back, so that the device has drawn what it was given.
// The ratio counter is the screen's time over the plain drawing's.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/TypeRegistration.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestObject.h"
#include "game/quest/QuestSupport.h"
#include "game/quest/screen/QuestWidget.h"
#include "game/widgets/WidgetKitOffers.h"
#include "gui/WidgetTypes.h"
#include "render/FrameCapture.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"
#include "render/device_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Scene {
    Scene()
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
        screen->StartQuest(0);
        screen->ShowPanels();
        for (int i = 0; i < 10; ++i)
            screen->Update(0.1f);
        for (QuestObject* object : *screen->drawList)
            if (auto* item = dynamic_cast<QuestItem*>(object); item && item->IsVisible())
                if (QuestItemDescriptor* d = item->GetDescriptor(); d && d->GetTexture())
                    plain.push_back({d->GetTexture(), d->GetPosition()});
        const auto add = [this](Render::Texture* t, float x, float y, bool centred) {
            if (!t)
                return;
            const IRect r = t->GetRect();
            plain.push_back({t, centred ? FPoint(x, y) : FPoint(x + r.width / 2.0f, y + r.height / 2.0f)});
        };
        add(screen->frameTop, 0, 595, false);
        add(screen->frameBottom, 17, 0, false);
        add(screen->frameLeft, -3, 0, false);
        add(screen->frameRight, 777, 0, false);
        add(screen->panelTexture, 265, 0, false);
        for (int i = 0; i < QuestWidget::kSlots; ++i) {
            const IPoint c = screen->slotCentres[i];
            const IPoint l = screen->lightCentres[i];
            add(screen->slotMask, float(c.x), float(c.y), true);
            add(screen->slotFrames[i], float(c.x), float(c.y), true);
            add(screen->redLight, float(l.x), float(l.y), true);
        }
    }
    ~Scene()
    {
        screen.reset();
        CloseDeviceWindow(window);
    }

    struct Placed {
        Render::Texture* texture;
        FPoint centre;
    };
    std::unique_ptr<Platform::GLWindow> window;
    std::unique_ptr<QuestWidget> screen;
    std::vector<Placed> plain;
};

void BM_QuestScreenFrame(benchmark::State& state)
{
    static Scene scene;
    Clock::duration drawn{}, bare{};
    for (auto _ : state) {
        const auto start = Clock::now();
        scene.screen->Draw();
        benchmark::DoNotOptimize(Render::ReadFrame(0, 0, 1, 1));
        const auto between = Clock::now();
        for (const Scene::Placed& p : scene.plain)
            DrawTextureCentered(*p.texture, false, p.centre);
        benchmark::DoNotOptimize(Render::ReadFrame(0, 0, 1, 1));
        const auto end = Clock::now();
        drawn += between - start;
        bare += end - between;
    }
    state.counters["pictures"] = static_cast<double>(scene.plain.size());
    state.counters["ratio_to_plain_pictures"] = static_cast<double>(drawn.count()) / static_cast<double>(bare.count());
}
BENCHMARK(BM_QuestScreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
