// Many sprites per headless frame: of 1 x 1 pixel, so that filling costs
// nothing and the per-draw cost shows, and of 32 x 32 pixels, where filling
// is most of the frame. Each sprite binds its texture and draws its quad
// through the device's immediate path (SpritesImmediate, batching on;
// SpritesUnbatched, every draw at once), against the same quads as one
// DrawTriangles call (SpritesOneDraw). "ratio" on the first two is the one
// draw's frame time over theirs, measured in the same run: 1 is the floor.
// SpritesPresented and SpritesOneDrawPresented end each frame with the
// window's swap, as the game does, instead of waiting for GL: the driver then
// draws a frame while the next one is built, as it does in play.
// The arguments are the sprite count and the sprite size in pixels.
#include "render_harness.h"

#include <algorithm>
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
        std::printf("Scenario: N sprites of S x S pixels (arguments N/S) of one texture, S x S with a clear "
                    "outside its circle (4 x 4 white below that), on a %d x %d offscreen frame, each "
                    "Texture::Bind + DrawQuadVertices; one draw: the same quads as one DrawTriangles call\n",
                    FrameWidth, FrameHeight);
    });
}

// A square texture of that side: white inside a circle, clear outside it, as a
// round sprite has (one of 4 x 4 is all white).
std::unique_ptr<Render::Texture> MakeTexture(int side)
{
    auto texture = std::make_unique<Render::Texture>();
    Render::Image& image = texture->image;
    image.width = image.height = side;
    image.bytesPerPixel = 4;
    image.pixelFormat = Render::PIXEL_8888;
    image.hasAlpha = true;
    texture->width = texture->allocatedWidth = side;
    texture->height = texture->allocatedHeight = side;
    auto* pixels = reinterpret_cast<uint32_t*>(Render::decodeBuffer);
    const float r = side * 0.5f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float dx = x + 0.5f - r, dy = y + 0.5f - r;
            pixels[y * side + x] = side <= 4 || dx * dx + dy * dy <= r * r ? 0xFFFFFFFFu : 0x00FFFFFFu;
        }
    texture->Upload();
    return texture;
}

// Quads of size x size pixels spread over the frame, four vertices each in
// strip order.
std::vector<Render::Vertex> MakeSprites(int count, int size)
{
    const float s = float(size);
    std::vector<Render::Vertex> v;
    v.reserve(size_t(count) * 4);
    for (int i = 0; i < count; ++i) {
        const float x = float(i * 7 % (FrameWidth - size + 1));
        const float y = float(i * 13 % (FrameHeight - size + 1));
        const uint32_t c = 0xFF000000u | uint32_t(i * 2654435761u) >> 8;
        v.push_back({x, y + s, 0, c, 0, 1});
        v.push_back({x + s, y + s, 0, c, 1, 1});
        v.push_back({x, y, 0, c, 0, 0});
        v.push_back({x + s, y, 0, c, 1, 0});
    }
    return v;
}

struct Scene {
    bench::HeadlessDevice frame{FrameWidth, FrameHeight};
    std::unique_ptr<Render::Texture> texture;
    std::vector<Render::Vertex> quads, list;

    Scene(int count, int size)
    {
        if (!frame.Ok())
            return;
        texture = MakeTexture(std::max(size, 4));
        quads = MakeSprites(count, size);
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

void Immediate(benchmark::State& state, bool batching, bool presented = false)
{
    PrintScenario();
    Scene scene(int(state.range(0)), int(state.range(1)));
    if (!scene.Ok()) {
        state.SkipWithError("no GL window");
        return;
    }
    scene.frame.SetPresented(presented);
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
void SpritesPresented(benchmark::State& state) { Immediate(state, true, true); }

void OneDraw(benchmark::State& state, bool presented)
{
    PrintScenario();
    Scene scene(int(state.range(0)), int(state.range(1)));
    if (!scene.Ok()) {
        state.SkipWithError("no GL window");
        return;
    }
    scene.frame.SetPresented(presented);
    for (auto _ : state)
        scene.DrawOne();
    glFinish();  // presented frames still in the driver are not the next benchmark's
    bench::SetFrameCounters(state, int(state.range(0)));
}

void SpritesOneDraw(benchmark::State& state) { OneDraw(state, false); }
void SpritesOneDrawPresented(benchmark::State& state) { OneDraw(state, true); }

}  // namespace

// Sprite count and size in pixels.
void Scenes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"sprites", "px"})->Args({10000, 1})->Args({50000, 1})->Args({10000, 32});
    b->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(SpritesImmediate)->Apply(Scenes);
BENCHMARK(SpritesUnbatched)->Apply(Scenes);
BENCHMARK(SpritesOneDraw)->Apply(Scenes);
BENCHMARK(SpritesPresented)->Apply(Scenes);
BENCHMARK(SpritesOneDrawPresented)->Apply(Scenes);
