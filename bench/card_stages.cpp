// A book page's stage of 20 layers (12 fading pictures, 7 effects, a morph)
// updated and drawn per frame through its layers and stage, beside the same
// pictures, effects and morph updated and drawn directly ("ratio").

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "book/card_support.h"
#include "game/book/CardLayerTexture.h"
#include "game/decorations/MorphMap.h"
#include "particles/ParticleModule.h"
#include "particles/ParticleSystemVer2.h"
#include "render/ColorStack.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"
#include "render_harness.h"
#include "sampledata/PictureWriters.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

namespace {

constexpr int kPictures = 12;
constexpr int kEffects = 7;
constexpr float kFrame = 1.0f / 60.0f;

// Made on first use and kept until the process exits, so the resource files written into it stay
// available to later runs.
const testsupport::TempFolder& Folder()
{
    static const testsupport::TempFolder folder("vantorel-bench-card-");
    return folder;
}

// The pictures, the effect and the morph the page names, once per process.
void AddResources()
{
    // The library may call the benchmark function several times while it settles the iteration
    // count; the flag keeps the ids from being registered again.
    static bool added = false;
    if (added)
        return;
    added = true;
    for (int i = 0; i < kPictures; ++i) {
        const std::string id = "bench_card_" + std::to_string(i);
        const std::string path = Folder() / (id + ".png");
        // The pictures are opaque greys that grow lighter with the index: picture 1 is 0x151515
        // and picture 11 is 0xE7E7E7.
        sampledata::SaveBytes(path, sampledata::EncodePng(sampledata::Picture(64, 64, 0xFF000000u | (i * 0x151515u))));
        Core::resourceManager.AddTexture(path, id, "CardBench", true, false);
    }
    ParticleEffect sparks;
    sparks.name = "BenchSparks";
    auto emitter = std::make_unique<ParticleSystemVer2>();
    emitter->lifeInitial = 1.5f;
    emitter->numOfParticles = 30;
    emitter->emitterType = EMITTER_RECT;
    emitter->size1 = 60.0f;
    emitter->size2 = 60.0f;
    sparks.AddEmitter(std::move(emitter));
    cardtest::LoadEffects(Folder() / "fx.xml", {&sparks});
    // Two triangles make up one 64-pixel square. Source and destination corners are equal, so the
    // shape stays still while the morph goes from picture 0 to picture 1.
    testsupport::WriteFile(Folder() / "Morphs.xml",
                           "<M><Morpher name='bench_card_morph' lifetime='2' position='0,0' "
                           "src_texture_id='bench_card_0' dst_texture_id='bench_card_1'>"
                           "<vertex src='0,0,0' dst='0,0,0'/><vertex src='63,0,0' dst='63,0,0'/>"
                           "<vertex src='0,63,0' dst='0,63,0'/><vertex src='63,63,0' dst='63,63,0'/>"
                           "<triangle indices='0,1,2'/><triangle indices='1,3,2'/></Morpher></M>");
    MorphMap::Get().Load(Folder() / "Morphs.xml");
}

// The order here fixes the layer indices used later: pictures 0 to 11, effects 12 to 18, the morph
// 19. Pictures fill four columns and three rows, so picture 7 sits at x = 3 * 70 = 210, y = 1 *
// 120 = 120.
std::string PageLayers()
{
    std::string xml = "<Layers>";
    for (int i = 0; i < kPictures; ++i)
        xml += "<Texture textureId='bench_card_" + std::to_string(i) + "' x='" + std::to_string(i % 4 * 70) +
               "' y='" + std::to_string(i / 4 * 120) + "'/>";
    for (int i = 0; i < kEffects; ++i)
        xml += "<Effect effectId='BenchSparks' x='" + std::to_string(40 * i) + "' y='200'/>";
    xml += "<Morpher morpherId='bench_card_morph' x='100' y='300' cycled='1'/></Layers>";
    return xml;
}

// Fades that last the whole run, effects started at once, the morph cycling.
std::string PageStage()
{
    std::string xml = "<Stage>";
    // The fade time is far longer than a run, so no picture reaches full alpha and turns into a
    // cheaper, finished layer in mid-measurement. After 600 frames, or 10 s, alpha is only 0.0001.
    for (int i = 0; i < kPictures; ++i)
        xml += "<ShowTexture textureId='bench_card_" + std::to_string(i) + "' time='100000' delay='0'/>";
    xml += "<StartEffect effectId='BenchSparks' delay='0'/><ShowMorpher morpherId='bench_card_morph' delay='0'/>"
           "</Stage>";
    return xml;
}

void CardStageFrame(benchmark::State& state)
{
    bench::WithScreen<bench::HeadlessDevice>(state, [&](bench::HeadlessDevice& screen) {
        // Kept for the process: the effect's emitter holds the fallback picture.
        CreateFallbackParticleTexture();
        AddResources();
        cardtest::FakeCard card;
        cardtest::XmlText layers(PageLayers());
        // The layers are loaded before the stage is made, since the stage's entries refer to them
        // by id.
        card.LoadLayers(layers.Root());
        cardtest::XmlText stageXml(PageStage());
        CardStage stage(stageXml.Root(), card);
        stage.Start();
        // Starts at 1 because the stage's own entry covers the first effect; this reaches layers
        // 13 to 18.
        for (int i = 1; i < kEffects; ++i)  // one id names them all: start the rest too
            card.layers[std::size_t(kPictures + i)]->Show(0.0f);

        // The same pictures, effects and morph without layers or stage.
        std::vector<Render::Texture*> pictures;
        std::vector<IPoint> places;
        for (int i = 0; i < kPictures; ++i) {
            pictures.push_back(Core::resourceManager.GetTexture("bench_card_" + std::to_string(i)));
            // Positions are read back from the loaded layers, so both sides draw at the same
            // places even if the layout in PageLayers changes.
            places.push_back(card.layers[std::size_t(i)]->GetPosition());
        }
        std::vector<std::unique_ptr<ParticleEffect>> effects;
        for (int i = 0; i < kEffects; ++i) {
            // Each effect needs its own copy, because every one has its own position and is
            // advanced separately.
            effects.push_back(EffectLibrary::Instance().Copy("BenchSparks"));
            effects.back()->SetPosition(FPoint(float(40 * i), 200.0f));
            effects.back()->Reset();
        }
        const std::shared_ptr<Morpher> morph = MorphMap::Get().Find("bench_card_morph");
        float elapsed = 0.0f;

        // One frame through the card: layers move first, then the stage, then everything is drawn.
        // The begin, texturing and end calls match the baseline's, so they weigh the same on both
        // sides.
        const auto measured = [&] {
            screen.BeginFrame();
            Render::device->EnableTexturing(true);
            card.Update(kFrame);
            stage.Update(kFrame);
            card.Draw();
            screen.EndFrame();
        };
        const auto baseline = [&] {
            screen.BeginFrame();
            Render::device->EnableTexturing(true);
            elapsed += kFrame;
            // Repeats the linear fade of ShowTexture by hand, using the same 100000 as PageStage;
            // change the two together.
            const float alpha = elapsed / 100000.0f;
            for (int i = 0; i < kPictures; ++i) {
                // Each push needs its pop within the same turn of the loop, or the alphas would
                // pile up from picture to picture.
                Render::PushAlpha(alpha);
                pictures[std::size_t(i)]->Draw(places[std::size_t(i)]);
                Render::PopAlpha();
            }
            for (const auto& effect : effects) {
                effect->Update(kFrame);
                // Every effect gets its own clip to the card area, and the morph another, so eight
                // push and pop pairs are part of the baseline's cost.
                Render::device->PushClipRect(CardArea(), true, true, true, true);
                effect->Draw();
                Render::device->PopClipRect();
            }
            morph->Update(kFrame);
            Render::device->PushClipRect(CardArea(), true, true, true, true);
            morph->Draw();
            Render::device->PopClipRect();
            screen.EndFrame();
        };
        // Five untimed rounds of each take first-use costs out of the ratio and advance both sides
        // by the same 5/60 s.
        for (int i = 0; i < 5; ++i) {
            measured();
            baseline();
        }
        bench::RunWithRatio(state, measured, baseline);
        // Should read 20; another number means the page did not load as laid out.
        state.counters["layers"] = double(card.layers.size());
    });
}

}  // namespace

// Wall-clock time, not processor time, decides how many iterations are run.
BENCHMARK(CardStageFrame)->UseRealTime();
