// The effect observer over 5,000 live effects (50 owners of 100 each, half of
// the owners not drawing), beside the same updates and draws over a plain
// vector of effect copies; and starting effects by name from a library of 500
// prototypes, beside copying them out of a vector. Headless; every effect holds
// one endless version-2 emitter of 4 particles.
#include "render_harness.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "particles/EffectLibrary.h"
#include "particles/effects/EffectObserver.h"
#include "particles/effects/EffectsContainer.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

namespace {

// Measures two jobs, each done two ways: a frame over 5,000 live effects, and the start of one
// effect by name. One way goes through the observer and its containers, the other through plain
// vectors. Each benchmark ensures the shared prototypes are loaded and builds its effects before
// the timed loop. The frame pair needs its headless device first; the starting pair draws nothing
// and makes none. NameOf and the index arithmetic beside it give both ways the same prototypes in
// the same order.
constexpr int kOwners = 50;
constexpr int kPerOwner = 100;
constexpr int kPrototypes = 500;
constexpr float kStep = 1.0f / 60.0f;

// The library holds E0 .. E499 for the whole run.
void LoadPrototypes()
{
    // The benchmark library may call a function several times to settle its iteration count, and
    // any of the four may run first. Without the flag each call would load the file and print the
    // scenario again.
    static std::once_flag loaded;
    std::call_once(loaded, [] {
        testsupport::TempFolder folder("vantorel-bench-effects-");
        std::string effects;
        for (int i = 0; i < kPrototypes; ++i)
            effects += "<Effect name='E" + std::to_string(i) +
                       "'><ParticleSystem numOfParticles='4' lifeInitial='1' emitterType='point'/></Effect>";
        const std::string path = folder.Path() + "/fx.xml";
        testsupport::WriteFile(path, "<Effects version='2'>" + effects + "</Effects>");
        math::SeedRand(1);
        EffectLibrary::Instance().Load(path, "Common");
        std::printf("Scenario: %d effects on %d owners, half of the owners drawing; %d prototypes\n",
                    kOwners * kPerOwner, kOwners, kPrototypes);
    });
}

// Wraps, so 5,000 effects share 500 prototypes, ten each: owner 5's first effect is number 500,
// and 500 % 500 = 0 gives E0 again.
std::string NameOf(int i) { return "E" + std::to_string(i % kPrototypes); }

void BM_ObserverFrame(benchmark::State& state)
{
    bench::HeadlessDevice frame(800, 600);
    if (!frame.Ok()) {
        state.SkipWithError("no GL window");
        return;
    }
    LoadPrototypes();
    // Declared before the owners built on it, so reverse destruction takes the containers down
    // while the observer still exists.
    Core::EffectObserver observer;
    std::vector<std::unique_ptr<EffectsContainer>> owners;
    for (int o = 0; o < kOwners; ++o) {
        owners.push_back(std::make_unique<EffectsContainer>(observer));
        for (int i = 0; i < kPerOwner; ++i)
            owners.back()->AddEffect(NameOf(o * kPerOwner + i));
    }
    for (auto _ : state) {
        frame.BeginFrame();
        observer.Update(kStep);
        for (int o = 0; o < kOwners; o += 2)
            owners[std::size_t(o)]->Draw();
        frame.EndFrame();
    }
    state.counters["live"] = double(observer.LiveCount());
    // An inverted rate is seconds per effect: a 1 ms frame gives 1 ms / 5,000 = 200 ns. Undrawn
    // effects count in the divisor here and in the plain run, so both figures scale alike with
    // frame time.
    state.counters["per_effect"] = benchmark::Counter(double(state.iterations()) * kOwners * kPerOwner,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PlainVectorFrame(benchmark::State& state)
{
    bench::HeadlessDevice frame(800, 600);
    if (!frame.Ok()) {
        state.SkipWithError("no GL window");
        return;
    }
    LoadPrototypes();
    std::vector<std::unique_ptr<ParticleEffect>> effects;
    for (int i = 0; i < kOwners * kPerOwner; ++i) {
        effects.push_back(EffectLibrary::Instance().Copy(NameOf(i)));
        effects.back()->Reset();
    }
    for (auto _ : state) {
        frame.BeginFrame();
        // The drawing half: owners 0, 2, 4 ... hold effects [o * 100, o * 100 + 100).
        for (int o = 0; o < kOwners; o += 2)
            for (int i = 0; i < kPerOwner; ++i)
                effects[std::size_t(o * kPerOwner + i)]->Update(kStep);
        // A second pass, so that every update comes before the first draw, as in the observer's
        // frame.
        for (int o = 0; o < kOwners; o += 2)
            for (int i = 0; i < kPerOwner; ++i)
                effects[std::size_t(o * kPerOwner + i)]->Draw();
        frame.EndFrame();
    }
    state.counters["per_effect"] = benchmark::Counter(double(state.iterations()) * kOwners * kPerOwner,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_StartByName(benchmark::State& state)
{
    LoadPrototypes();
    Core::EffectObserver observer;
    auto owner = std::make_unique<EffectsContainer>(observer);
    int i = 0;
    for (auto _ : state) {
        // 7 shares no factor with 500, so all prototypes are used before one repeats: E0, E7, E14,
        // and at i = 72, 504 % 500 gives E4.
        benchmark::DoNotOptimize(owner->AddEffect(NameOf(i * 7)));
        if (++i % 1000 == 0) {
            state.PauseTiming();
            // The new container is built before the assignment destroys the old one, so both
            // briefly exist on the observer. The update comes after the swap and its zero step
            // advances no simulated time.
            owner = std::make_unique<EffectsContainer>(observer);
            observer.Update(0.0f);
            state.ResumeTiming();
        }
    }
}

void BM_CopyFromVector(benchmark::State& state)
{
    LoadPrototypes();
    std::vector<std::unique_ptr<ParticleEffect>> prototypes;
    for (int p = 0; p < kPrototypes; ++p)
        prototypes.push_back(EffectLibrary::Instance().Copy(NameOf(p)));
    std::vector<std::unique_ptr<ParticleEffect>> started;
    // Room for a full batch: the vector is emptied at 1,000 and clear keeps its capacity, so no
    // timed push_back has to grow it.
    started.reserve(1000);
    int i = 0;
    for (auto _ : state) {
        started.push_back(std::make_unique<ParticleEffect>(*prototypes[std::size_t((i * 7) % kPrototypes)]));
        started.back()->Reset();
        if (++i % 1000 == 0) {
            state.PauseTiming();
            started.clear();
            state.ResumeTiming();
        }
    }
}

} // namespace

BENCHMARK(BM_ObserverFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainVectorFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartByName)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_CopyFromVector)->Unit(benchmark::kNanosecond);
