// Version-2 emitters of 300 particles each, N = 1, 10, 100 per frame, headless:
// (and version-3 emitters of the same settings beside them, one of whose
// particles each carry a child emitter of 10 particles)
// the update and the draw per particle and frame, and the heap allocations per
// frame after warm-up. DirectQuads writes the same number of quads straight into
// the shared particle buffer and draws them, so the emitter's own share is the
// ratio of the per_particle figures.
#include "render_harness.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "foundation/Random.h"
#include "particles/ParticleModule.h"
#include "particles/ParticleSystemVer2.h"
#include "particles/ParticleSystemVer3.h"
#include "render/Image.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"

namespace {

// Each benchmark hands a frame body to RunFrames, which builds a Scene and times that body alone.
// The Scene constructor opens the device, makes the texture, seeds the generator, steps the
// emitters and draws one frame, so one-time costs fall before the measured loop. The replaced
// operator new at the end of the file feeds this counter; RunFrames takes its difference across
// the loop and SetCounters divides it by the frames. The emitters hold the Scene's texture by raw
// pointer, so the Scene must outlive them.
std::atomic<long long> allocations{0};

constexpr int kParticles = 300;
constexpr int kTextureSize = 32;
constexpr float kStep = 1.0f / 60.0f;
// At 1/60 s per step this is 2 s of simulated time, past the longest lifetime of 1 + 0.5 s, so the
// first generation of particles has died and been replaced before timing starts.
constexpr int kWarmUpFrames = 120;

void PrintScenario()
{
    // The benchmark library may call a benchmark function several times while it settles the
    // iteration count; the flag keeps the scenario to one print per process.
    static std::once_flag printed;
    std::call_once(printed, [] {
        std::printf("Scenario: %d particles per emitter, N emitters (1, 10, 100), one %d x %d texture, "
                    "additive blending, position mode, rectangle 400 x 300, lifetime 1 +- 0.5 s, "
                    "time step %.6f s, 800 x 600 offscreen frame\n",
                    kParticles, kTextureSize, kTextureSize, double(kStep));
    });
}

enum class Kind { Ver2, Ver3, Ver3WithChildren };
constexpr int kChildParticles = 10;

// With children this gives 300 * (1 + 10) = 3300, counting a full child emitter for each parent
// particle. It is only the divisor of per_particle, so a child with fewer live particles makes
// that figure look lower.
int ParticlesPerEmitter(Kind kind) { return kind == Kind::Ver3WithChildren ? kParticles * (1 + kChildParticles) : kParticles; }

std::unique_ptr<AbstractParticleSystem> MakeEmitter(Kind kind, Render::Texture* texture)
{
    if (kind == Kind::Ver2) {
        auto e = std::make_unique<ParticleSystemVer2>();
        e->numOfParticles = kParticles;
        e->lifeInitial = 1.0f;
        e->lifeVariation = 0.5f;
        e->additive = true;
        e->emitterType = EMITTER_RECT;
        // The same rectangle as shapeSize1 and shapeSize2 in the version-3 branch. Change both
        // branches together, or the two versions no longer do comparable work.
        e->size1 = 400.0f;
        e->size2 = 300.0f;
        e->Track(TRACK_X).SetDefault(0.0f, 40.0f);
        e->Track(TRACK_Y).SetDefault(0.0f, 40.0f);
        e->Track(TRACK_ALPHA).SetDefault(40.0f, 20.0f);
        e->SetParticleTexture(texture);
        return e;
    }
    auto e = std::make_unique<ParticleSystemVer3>();
    e->numOfParticles = kParticles;
    e->lifeInitial = 1.0f;
    e->lifeVariation = 0.5f;
    e->additive = true;
    e->emitterType = EMITTER_RECT;
    e->shapeSize1 = 400.0f;
    e->shapeSize2 = 300.0f;
    e->Track(TRACK_X).SetDefault(0.0f, 40.0f);
    e->Track(TRACK_Y).SetDefault(0.0f, 40.0f);
    e->Track(TRACK_SIZE).SetDefault(5.0f, 0.0f); // the version-2 default size
    e->Track(TRACK_SIZE).removal = 0.0f;
    e->Track(TRACK_ALPHA).SetDefault(40.0f, 20.0f);
    e->SetParticleTexture(texture);
    if (kind == Kind::Ver3WithChildren) {
        auto child = std::make_unique<ParticleSystemVer3>();
        // The child's lifeInitial, emitterType, size and alpha are left unset here, so it runs on
        // the class's own defaults for them.
        child->numOfParticles = kChildParticles;
        child->lifeVariation = 0.5f;
        child->additive = true;
        child->Track(TRACK_X).SetDefault(0.0f, 10.0f);
        child->Track(TRACK_Y).SetDefault(0.0f, 10.0f);
        child->SetParticleTexture(texture);
        e->children.push_back(std::move(child));
    }
    return e;
}

// Members are destroyed from the bottom up: emitters, then the texture they point to, then the
// device. Keep anything that needs the GL context below frame.
struct Scene {
    bench::HeadlessDevice frame{800, 600};
    std::unique_ptr<Render::Texture> texture;
    std::vector<std::unique_ptr<AbstractParticleSystem>> emitters;

    explicit Scene(int count, Kind kind = Kind::Ver2)
    {
        // Without a device the texture stays null and no emitter is made; RunFrames checks
        // frame.Ok() before it touches either.
        if (!frame.Ok())
            return;
        {
            // Held over both the creation and the upload. The mutex is recursive, so code called
            // in this block may lock it again on the same thread.
            std::lock_guard<std::recursive_mutex> guard(Render::DecodeBufferLock());
            texture = Render::Texture::TextureOfSize(kTextureSize, kTextureSize, 255);
            texture->Upload(false);
        }
        // A fixed seed set before the first emitter is made gives runs of the same kind and count
        // the same random sequence.
        math::SeedRand(1);
        for (int i = 0; i < count; ++i) {
            auto e = MakeEmitter(kind, texture.get());
            e->SetPosition(400.0f, 300.0f);
            e->Reset();
            emitters.push_back(std::move(e));
        }
        for (int f = 0; f < kWarmUpFrames; ++f)
            Update();
        // One untimed draw, so that whatever is set up on first use is not charged to the first
        // measured frame.
        frame.BeginFrame();
        Draw();
        frame.EndFrame();
    }
    ~Scene() { emitters.clear(); }

    void Update()
    {
        for (auto& e : emitters)
            e->Update(kStep);
    }
    void Draw()
    {
        for (auto& e : emitters)
            e->Draw();
    }
};

void SetCounters(benchmark::State& state, long long allocated, int particlesPerEmitter)
{
    const double frames = double(state.iterations());
    // kIsRate divides by the elapsed seconds and kInvert turns the result over, giving seconds per
    // particle and frame. For example, 1000 frames of 10 emitters with 300 particles are 3,000,000
    // particle updates; in 3 s that shows as 1 microsecond. range(0) is used rather than the
    // emitter count, because DirectQuads runs with zero emitters.
    state.counters["per_particle"] = benchmark::Counter(frames * double(state.range(0)) * particlesPerEmitter,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = double(allocated) / frames;
}

// Runs the frame body over a scene of range(0) emitters (none for the direct
// quads) and reports the counters.
template <class Body>
void RunFrames(benchmark::State& state, int emitters, Body body, Kind kind = Kind::Ver2)
{
    PrintScenario();
    Scene scene(emitters, kind);
    if (!scene.frame.Ok()) {
        // Returning here leaves out the loop and the counters, which would otherwise divide by
        // frames that never ran.
        state.SkipWithError("no GL window");
        return;
    }
    // Read after the Scene is built, so set-up and warm-up allocations stay out of the figure.
    const long long before = allocations.load();
    for (auto _ : state)
        body(scene);
    // The second load is evaluated before SetCounters is entered, so the allocations made for the
    // counter entries are not counted.
    SetCounters(state, allocations.load() - before, ParticlesPerEmitter(kind));
}

void EmitterUpdate(benchmark::State& state)
{
    RunFrames(state, int(state.range(0)), [](Scene& scene) { scene.Update(); });
}

void EmitterDraw(benchmark::State& state)
{
    // Nothing updates the emitters between iterations, so each frame draws the particles where the
    // warm-up left them.
    RunFrames(state, int(state.range(0)), [](Scene& scene) {
        scene.frame.BeginFrame();
        scene.Draw();
        scene.frame.EndFrame();
    });
}

// Version 3 beside version 2: update and draw of one frame.
void FrameOf(benchmark::State& state, Kind kind)
{
    RunFrames(
        state, int(state.range(0)),
        [](Scene& scene) {
            scene.Update();
            scene.frame.BeginFrame();
            scene.Draw();
            scene.frame.EndFrame();
        },
        kind);
}
void FrameVer2(benchmark::State& state) { FrameOf(state, Kind::Ver2); }
void FrameVer3(benchmark::State& state) { FrameOf(state, Kind::Ver3); }
void FrameVer3WithChildren(benchmark::State& state) { FrameOf(state, Kind::Ver3WithChildren); }

// The draw's floor: the same quads, colours and texture, with no emitter.
void DirectQuads(benchmark::State& state)
{
    const int batches = int(state.range(0));
    VertexBufferIndexed& buffer = GetParticleVertexBuffer();
    const Color colour(255, 255, 255, 40);
    // Zero emitters leave a Scene with only the device and the texture. The default Kind still
    // gives 300 particles per emitter, which matches the quads in one batch.
    RunFrames(state, 0, [&](Scene& scene) {
        scene.frame.BeginFrame();
        scene.texture->Bind(0, 0);
        Render::device->SetBlendMode(2);
        for (int b = 0; b < batches; ++b) {
            for (int n = 0; n < kParticles; ++n) {
                // 37 shares no factor with 400, nor 53 with 300, so the quads of a batch all get
                // different x and different y within the emitters' rectangle around (400, 300).
                // For b = 0 and n = 11, 407 % 400 = 7 gives x = 207, and 583 % 300 = 283 gives y =
                // 433.
                const float x = 200.0f + float((n * 37 + b * 11) % 400);
                const float y = 150.0f + float((n * 53 + b * 7) % 300);
                // The scale 10 / 32 = 0.3125 brings the 32-texel texture down to 10 pixels a side.
                buffer.SetScaledRotatedQuad(n, x, y, float(kTextureSize), float(kTextureSize), 10.0f / kTextureSize,
                                            10.0f / kTextureSize, 0.0f, colour, 0.0f, 1.0f, 0.0f, 1.0f);
            }
            buffer.SetVertexCount(4 * kParticles);
            buffer.SetIndexCount(6 * kParticles);
            // Each batch rewrites the same buffer from quad 0, so it has to be uploaded and drawn
            // before the next batch overwrites it.
            buffer.UploadCount(-1);
            buffer.Draw(-1);
        }
        // Put back so that mode 2 does not carry over into EndFrame and the next frame.
        Render::device->SetBlendMode(0);
        scene.frame.EndFrame();
    });
}

} // namespace

// UseRealTime makes the library use wall-clock time, for the per_particle rate as well, so time
// spent waiting on the driver counts.
BENCHMARK(EmitterUpdate)->Arg(1)->Arg(10)->Arg(100)->UseRealTime();
BENCHMARK(EmitterDraw)->Arg(1)->Arg(10)->Arg(100)->UseRealTime();
BENCHMARK(DirectQuads)->Arg(1)->Arg(10)->Arg(100)->UseRealTime();
BENCHMARK(FrameVer2)->Arg(1)->UseRealTime();
BENCHMARK(FrameVer3)->Arg(1)->UseRealTime();
BENCHMARK(FrameVer3WithChildren)->Arg(1)->UseRealTime();

// Every heap allocation of the process is counted. GCC takes the replaced
// operators for a mismatch of malloc and delete where it inlines them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    // Relaxed order is enough, since only the total matters and no other data is published through
    // it.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Both forms of delete must go to free, because the memory came from malloc.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
