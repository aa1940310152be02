// One field frame drawn headless on a 200 x 200 level with 3500 live energy
// parts and every square holding a chip and energy, without post effects and
// with them, beside two raw GL loops. The counter "ratio" is the field frame's
// time over a raw loop drawing the triangles the direct frame hands to GL,
// recorded once: the same places, colours, texture coordinates, textures and
// fill state, in the frame's order, one indexed draw per run of the same state
// over its distinct vertices.
// "ratio_grid" is its time over as many small quads on a grid (8 x 6 px, one
// texture, one draw each), which fill a fraction of the field's pixels.
// With post effects the sample's programs are set up as the field sets them
// up (InitPostEffects), so the frame is the update's step 21 (the energy
// haze's pictures, the field into target A, one wave's pass) and the screen
// showing A; without the programs that benchmark is skipped, not faked.
// FieldFramePostEffectsInPlay steps the field's clock and energy phase each
// frame as play does, so the haze's pictures are drawn every frame.
#include "draw_recorder.h"
#include "render_harness.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>

#include "game/field/FieldServices.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"
#include "game/field/SquareTextures.h"
#include "render/ResourceManagerImpl.h"
#include "render/FrameCapture.h"
#include "render/Texture.h"

namespace {

constexpr int FrameWidth = 800;
constexpr int FrameHeight = 600;

std::unique_ptr<Render::Texture> MakeTexture(int size, uint32_t ink)
{
    auto texture = std::make_unique<Render::Texture>();
    Render::Image& image = texture->image;
    image.width = image.height = size;
    image.bytesPerPixel = 4;
    image.pixelFormat = Render::PIXEL_8888;
    image.hasAlpha = true;
    texture->width = texture->allocatedWidth = size;
    texture->height = texture->allocatedHeight = size;
    auto* pixels = reinterpret_cast<uint32_t*>(Render::decodeBuffer);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels[y * size + x] = ((x ^ y) & 8) ? ink : 0xFFFFFFFFu;
    texture->Upload();
    return texture;
}

struct FieldScene {
    std::unique_ptr<Render::Texture> chips = MakeTexture(256, 0xFF3366CCu);
    std::unique_ptr<Render::Texture> floor = MakeTexture(256, 0xFF505050u);
    std::unique_ptr<Render::Texture> part = MakeTexture(16, 0xFFFFFFFFu);
    std::unique_ptr<Render::Texture> caustic = MakeTexture(64, 0xFF60A0FFu);
    std::unique_ptr<GameField> field;

    FieldScene()
    {
        FieldServices::Get() = FieldServices();
        FieldViewRect = IRect(0, 0, FrameWidth, FrameHeight);
        field = std::make_unique<GameField>("GameField");
        GetSquareTextures().chips = chips.get();
        field->styleTextures[5] = floor.get();
        field->textures["#EnergyPart"] = part.get();
        for (auto& element : field->energyCaustics)
            for (auto*& frame : element)
                frame = caustic.get();
        field->squares.reserve(GameField::kBoardSize * GameField::kBoardSize);
        for (int c = 0; c < GameField::kBoardSize; ++c)
            for (int r = 0; r < GameField::kBoardSize; ++r) {
                Square square(c, r);
                square.chip = (c + r) % 20;
                square.energyCount[0] = 100;
                square.layerFull[0] = true;
                square.layerFill[0] = 1;
                field->squares.push_back(square);
            }
        field->RebuildBoard();
        // The parts all in view, so none is culled.
        for (int i = 0; i < EnergyPool::kSize; ++i) {
            EnergyPart& p = field->energyParts.parts[static_cast<std::size_t>(i)];
            p.alive = true;
            p.layer = 0;
            p.value = 200;
            p.subX = (i * 7) % 180;
            p.subY = (i * 13) % 130;
            p.drawX = static_cast<float>(p.subX) * 4.4f;
            p.drawY = static_cast<float>(p.subY) * 4.4f;
        }
    }
    ~FieldScene()
    {
        GetSquareTextures().chips = nullptr;
        field.reset();
        for (auto* t : {chips.get(), floor.get(), part.get(), caustic.get()})
            t->Release();
    }
    // Floor, energy frames, chips of the draw range and the parts: the quads one frame draws.
    int QuadsPerFrame() const
    {
        const IRect range = field->GetDrawRange();
        return range.width * range.height * 3 + EnergyPool::kSize;
    }
};

void RawQuads(int n, bench::HeadlessDevice& frame)
{
    static std::unique_ptr<Render::Texture> texture = MakeTexture(64, 0xFF3366CCu);
    const std::vector<Render::Vertex> quads = bench::MakeTintedQuads(n, FrameWidth, FrameHeight);
    struct Presenting {
        bench::HeadlessDevice& frame;
        ~Presenting()
        {
            if (frame.Presented())
                frame.EndRawFrame();
        }
    } present{frame};
    bench::RawFrame raw(FrameWidth, FrameHeight, !frame.Presented());
    const auto* base = reinterpret_cast<const unsigned char*>(quads.data());
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glVertexPointer(3, GL_FLOAT, sizeof(Render::Vertex), base + offsetof(Render::Vertex, x));
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof(Render::Vertex), base + offsetof(Render::Vertex, color));
    glClientActiveTexture(GL_TEXTURE0);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Render::Vertex), base + offsetof(Render::Vertex, u));
    glBindTexture(GL_TEXTURE_2D, texture->deviceTexture);
    for (GLint first = 0; first + 4 <= GLint(quads.size()); first += 4)
        glDrawArrays(GL_TRIANGLE_STRIP, first, 4);
}

void RecordedQuads(const bench::RecordedFrame& recorded, bench::HeadlessDevice& frame)
{
    {
        bench::RawFrame raw(FrameWidth, FrameHeight, !frame.Presented());
        bench::DrawRecorded(recorded);
    }
    if (frame.Presented())
        frame.EndRawFrame();
}

// Pixels where the raw loop's picture differs from the frame's: 0 when the
// recording repeats the frame.
template <class Frame>
int FloorPixelsDiffering(const bench::RecordedFrame& recorded, bench::HeadlessDevice& frame, Frame direct)
{
    const bool presented = frame.Presented();
    frame.SetPresented(false);
    direct();
    const Render::FrameImage drawn = Render::ReadFrame();
    RecordedQuads(recorded, frame);
    const Render::FrameImage floor = Render::ReadFrame();
    frame.SetPresented(presented);
    int differ = 0;
    for (size_t i = 0; i < drawn.pixels.size() && i < floor.pixels.size(); ++i)
        differ += drawn.pixels[i] != floor.pixels[i] ? 1 : 0;
    return differ + int(drawn.pixels.size() != floor.pixels.size());
}

void FieldFrame(benchmark::State& state, bool postEffects, bool clockRuns = false, bool presented = false)
{
    bench::HeadlessDevice frame(FrameWidth, FrameHeight);
    if (!frame.Ok()) {
        state.SkipWithError("no GL window");
        return;
    }
    frame.SetPresented(presented);
    // The sample's programs and post-effect pictures, uploaded on this device.
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(VANTOREL_SAMPLE_DIR);
    Core::resourceManager.LoadResourceFile("Match3Resources.xml");
    Core::resourceManager.UploadGroup("Common");
    std::filesystem::current_path(saved);
    FieldScene scene;
    GameField& field = *scene.field;
    // The direct frame's draws, recorded after one frame that sets up what the
    // first draw makes once.
    const bool hadPostEffects = field.postEffectsOn;
    field.postEffectsOn = false;
    const auto direct = [&] {
        frame.BeginFrame();
        field.Draw();
        frame.EndFrame();
    };
    direct();
    const bench::RecordedFrame recorded = bench::RecordFrame(direct);
    field.postEffectsOn = hadPostEffects;
    const int floorDiffers = FloorPixelsDiffering(recorded, frame, direct);
    if (postEffects) {
        field.InitPostEffects();
        if (!field.postEffectsOn || !field.energyHazeOn) {
            state.SkipWithError("the device builds no post-effect program");
            Core::resourceManager.ReleaseGroup("Common");
            return;
        }
        FieldWave wave;
        wave.x = 400;
        wave.y = 300;
        wave.parameter = 1000;
        wave.peak = wave.amplitude = 0.03f;
        wave.radius = 60;
        wave.hold = 0.2f;
        wave.time = 0.1f;  // radius 30; the frames pass no time, so it stays
        wave.end = 1e9f;
        field.waves.push_back(wave);
    } else {
        field.postEffectsOn = false;
    }
    const int quads = scene.QuadsPerFrame();
    auto measured = [&] {
        frame.BeginFrame();
        if (clockRuns) {
            field.fieldTime += 1.0f / 60.0f;
            field.energyPhase += 0.5f / 60.0f;
        }
        if (postEffects)
            field.RunPostEffectFrame(0.0f);
        field.Draw();
        frame.EndFrame();
    };
    bench::RunWithRatio(state, measured, [&] { RecordedQuads(recorded, frame); });
    {
        const int frames = int(std::max<benchmark::IterationCount>(state.iterations(), 10));
        const double measuredTime = bench::SecondsPerFrame(frames, measured);
        const double gridTime = bench::SecondsPerFrame(frames, [&] { RawQuads(quads, frame); });
        state.counters["ratio_grid"] = gridTime > 0.0 ? measuredTime / gridTime : 0.0;
    }
    state.counters["quads"] = quads;
    state.counters["floor_triangles"] = recorded.Triangles();
    state.counters["floor_vertices"] = double(recorded.vertices.size());
    state.counters["vertices"] = double(recorded.handedVertices);
    state.counters["floor_pixels"] = recorded.pixels;
    state.counters["floor_draws"] = double(recorded.runs.size());
    state.counters["floor_skipped"] = recorded.skippedDraws;
    state.counters["floor_differs"] = floorDiffers;
    bench::SetDrawCallCounters(state, measured);
    if (postEffects) {
        state.counters["wave_passes"] = field.postFrames > 0 ? double(field.wavePassesRun) / field.postFrames : 0.0;
        state.counters["haze_ready"] = field.hazeReady ? 1 : 0;
        state.counters["haze_kept"] = field.postFrames > 0 ? double(field.hazeKeeps) / field.postFrames : 0.0;
    }
    field.ReleasePostEffects();
    Core::resourceManager.ReleaseGroup("Common");
}

void FieldFrameDirect(benchmark::State& state) { FieldFrame(state, false); }
void FieldFramePostEffects(benchmark::State& state) { FieldFrame(state, true); }
void FieldFramePostEffectsInPlay(benchmark::State& state) { FieldFrame(state, true, true); }
void FieldFrameDirectPresented(benchmark::State& state) { FieldFrame(state, false, false, true); }
void FieldFramePostEffectsInPlayPresented(benchmark::State& state) { FieldFrame(state, true, true, true); }

}  // namespace

BENCHMARK(FieldFrameDirect)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FieldFramePostEffects)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FieldFramePostEffectsInPlay)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FieldFrameDirectPresented)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FieldFramePostEffectsInPlayPresented)->Unit(benchmark::kMillisecond)->UseRealTime();
