// Many sprites of 1 x 1 pixel per headless frame, so that filling costs
// nothing and the per-draw cost shows: each sprite binds its texture and draws
// its quad through the device's immediate path (SpritesImmediate, batching on;
// SpritesUnbatched, every draw at once), against the same quads as one
// DrawTriangles call (SpritesOneDraw). "ratio" on the first two is the one
// draw's frame time over theirs, measured in the same run: 1 is the floor.
#include "render_harness.h"

#include <cstdio>
#include <mutex>

#include "render/Texture.h"

namespace {

constexpr int FrameWidth = 800;
constexpr int FrameHeight = 600;

void PrintScenario()
{
    static std::once_flag printed;
    std::call_once(printed, [] {
        std::printf("Scenario: N sprites of 1 x 1 pixel of one 4 x 4 texture on a %d x %d offscreen frame, each "
                    "Texture::Bind + DrawQuadVertices; one draw: the same quads as one DrawTriangles call\n",
                    FrameWidth, FrameHeight);
    });
}

std::unique_ptr<Render::Texture> MakeTexture()
{
    auto texture = std::make_unique<Render::Texture>();
    Render::Image& image = texture->image;
    image.width = image.height = 4;
    image.bytesPerPixel = 4;
    image.pixelFormat = Render::PIXEL_8888;
    image.hasAlpha = true;
    texture->width = texture->allocatedWidth = 4;
    texture->height = texture->allocatedHeight = 4;
    auto* pixels = reinterpret_cast<uint32_t*>(Render::decodeBuffer);
    for (int i = 0; i < 16; ++i)
        pixels[i] = 0xFFFFFFFFu;
    texture->Upload();
    return texture;
}

// Quads of one pixel spread over the frame, four vertices each in strip order.
std::vector<Render::Vertex> MakeSprites(int count)
{
    std::vector<Render::Vertex> v;
    v.reserve(size_t(count) * 4);
    for (int i = 0; i < count; ++i) {
        const float x = float(i * 7 % FrameWidth);
        const float y = float(i * 13 % FrameHeight);
        const uint32_t c = 0xFF000000u | uint32_t(i * 2654435761u) >> 8;
        v.push_back({x, y + 1, 0, c, 0, 1});
        v.push_back({x + 1, y + 1, 0, c, 1, 1});
        v.push_back({x, y, 0, c, 0, 0});
        v.push_back({x + 1, y, 0, c, 1, 0});
    }
    return v;
}

struct Scene {
    bench::HeadlessDevice frame{FrameWidth, FrameHeight};
    std::unique_ptr<Render::Texture> texture;
    std::vector<Render::Vertex> quads, list;

    explicit Scene(int count)
    {
        if (!frame.Ok())
            return;
        texture = MakeTexture();
        quads = MakeSprites(count);
        list = bench::ToTriangleList(quads);
    }
    ~Scene()
    {
        if (texture)
            texture->Release();
    }
    bool Ok() const { return frame.Ok(); }

    void DrawImmediate()
    {
        frame.BeginFrame();
        for (size_t q = 0; q < quads.size(); q += 4) {
            texture->Bind(0, 0);
            Render::device->DrawQuadVertices(&quads[q]);
        }
        frame.EndFrame();
    }
    void DrawOne()
    {
        frame.BeginFrame();
        texture->Bind(0, 0);
        Render::device->DrawTriangles(list.data(), int(list.size()));
        frame.EndFrame();
    }
};

void Immediate(benchmark::State& state, bool batching)
{
    PrintScenario();
    Scene scene(int(state.range(0)));
    if (!scene.Ok()) {
        state.SkipWithError("no GL window");
        return;
    }
    Render::device->SetBatching(batching);
    // The loop times the immediate frames; the ratio is turned into the one
    // draw's share, so that 1 means as fast as the one draw.
    bench::RunWithRatio(state, [&] { scene.DrawImmediate(); }, [&] { scene.DrawOne(); });
    const double slower = state.counters["ratio"];
    state.counters["ratio"] = slower > 0.0 ? 1.0 / slower : 0.0;
    bench::SetDrawCallCounters(state, [&] { scene.DrawImmediate(); });
    Render::device->SetBatching(true);
    bench::SetFrameCounters(state, int(state.range(0)));
}

void SpritesImmediate(benchmark::State& state) { Immediate(state, true); }
void SpritesUnbatched(benchmark::State& state) { Immediate(state, false); }

void SpritesOneDraw(benchmark::State& state)
{
    PrintScenario();
    Scene scene(int(state.range(0)));
    if (!scene.Ok()) {
        state.SkipWithError("no GL window");
        return;
    }
    for (auto _ : state)
        scene.DrawOne();
    bench::SetFrameCounters(state, int(state.range(0)));
}

}  // namespace

BENCHMARK(SpritesImmediate)->Arg(10000)->Arg(50000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SpritesUnbatched)->Arg(10000)->Arg(50000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SpritesOneDraw)->Arg(10000)->Arg(50000)->UseRealTime()->Unit(benchmark::kMillisecond);
