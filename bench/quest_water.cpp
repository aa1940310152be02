// The sample's Water scene updated and drawn per frame with its river,
// picture show, both waterfalls, spline effect and leaf, cart and rock fall
// running, beside drawing the same items' pictures plainly at their places;
// and a dust patch with 1,000 flowers updated and drawn beside drawing the
// same 1,000 flower pictures plainly. "ratio" is the objects' frame time over
// the plain pictures'; "draws" counts the objects' frame's GL draw calls.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestItemSet.h"
#include "game/quest/QuestObject.h"
#include "game/quest/registration/RegisterItemClasses.h"
#include "game/quest/water/QuestDust.h"
#include "game/widgets/MessageReceiver.h"
#include "particles/EffectLibrary.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"
#include "render_harness.h"

namespace {

// The scene's objects list read from the sample, in the sample's folder.
struct Scene {
    explicit Scene(const std::string& level, const std::string& prefix)
    {
        std::filesystem::current_path(VANTOREL_SAMPLE_DIR);
        static const bool loaded = [] {
            Core::resourceManager.LoadResourceFile("QuestResources.xml");
            EffectLibrary::Instance().Load("Effects.xml", "Common");
            Quest::RegisterItemClasses();
            return true;
        }();
        (void)loaded;
        auto document = Xml::LoadDocument(level);
        const TiXmlElement* root = document ? document->RootElement() : nullptr;
        list.Build(root ? root->FirstChildElement("objects") : nullptr, prefix);
        items = std::make_unique<QuestItemSet>(list);
    }

    void Draw() const
    {
        for (QuestItem* item : items->ItemsInFileOrder())
            item->Draw();
    }

    // The same pictures drawn plainly where the items stand.
    void DrawPlain() const
    {
        for (QuestItem* item : items->ItemsInFileOrder()) {
            const QuestItemDescriptor* d = item->GetDescriptor();
            if (Render::Texture* texture = d->GetTexture()) {
                const IRect rect = texture->GetRect();
                texture->Draw(IPoint(static_cast<int>(d->GetPosition().x) - rect.width / 2,
                                     static_cast<int>(d->GetPosition().y) - rect.height / 2));
            }
        }
    }

    QuestItemDescriptorList list;
    std::unique_ptr<QuestItemSet> items;
};

void WaterSceneVersusPictures(benchmark::State& state)
{
    bench::HeadlessDevice headless;
    if (!headless.Ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    math::SeedRand(1);
    Scene scene("QuestLevels/QuestWater.xml", "auto_Water_");
    for (const char* id : {"water_river", "water_show", "water_fall1", "water_fall2", "water_spline_fx", "water_leaf"})
        MessageReceiver_Send(id, "show");
    MessageReceiver_Send("water_stones", "destroy");
    // Into the running states: the reveal done, the waterfalls flowing, a stone breaking.
    for (int i = 0; i < 120; ++i)
        scene.items->UpdateAll(1.0f / 60.0f);
    const auto frame = [&] {
        headless.BeginFrame();
        scene.items->UpdateAll(1.0f / 60.0f);
        scene.Draw();
        headless.EndFrame();
    };
    const auto plain = [&] {
        headless.BeginFrame();
        scene.DrawPlain();
        headless.EndFrame();
    };
    bench::RunWithRatio(state, frame, plain);
    state.counters["items"] = double(scene.items->ItemsInFileOrder().size());
    bench::SetDrawCallCounters(state, frame);
}
BENCHMARK(WaterSceneVersusPictures)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void DustWithThousandFlowersVersusPictures(benchmark::State& state)
{
    bench::HeadlessDevice headless;
    if (!headless.Ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    math::SeedRand(1);
    Scene scene("QuestLevels/QuestEarth.xml", "auto_Earth_");
    auto* dust = dynamic_cast<Quest::QuestDust*>(scene.items->Find("earth_dust"));
    if (!dust) {
        state.SkipWithError("no dust patch in the Earth scene");
        return;
    }
    // 1,000 flowers in distinct cells over the screen, grown.
    for (int i = 0; i < 1000; ++i)
        dust->PlantFlower(FPoint(static_cast<float>(20 + (i % 40) * 19), static_cast<float>(20 + (i / 40) * 22)));
    for (int i = 0; i < 90; ++i)
        dust->Update(1.0f / 60.0f);
    std::vector<std::pair<Render::Texture*, IPoint>> pictures;
    for (const auto& [cell, flower] : dust->Flowers())
        pictures.emplace_back(flower->GetTexture(), IPoint(flower->GetX(), flower->GetY()));
    const auto frame = [&] {
        headless.BeginFrame();
        dust->Update(1.0f / 60.0f);
        dust->Draw();
        headless.EndFrame();
    };
    const auto plain = [&] {
        headless.BeginFrame();
        for (const auto& [texture, at] : pictures)
            texture->Draw(at);
        headless.EndFrame();
    };
    bench::RunWithRatio(state, frame, plain);
    state.counters["flowers"] = double(dust->Flowers().size());
    bench::SetDrawCallCounters(state, frame);
}
BENCHMARK(DustWithThousandFlowersVersusPictures)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
