// A layered animation per frame, headless: 100 pictures (64 x 64, turned and
// scaled) in 4 layers, every object advanced and the scene drawn in its
// viewport under the background. DirectQuads draws 100 textured quads of the
// same picture straight through the device; "ratio" on LayeredScene is its
// frame time over the direct quads' frame time, measured in the same run.
#include "render_harness.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/NumberText.h"
#include "gui/ControllerManager.h"
#include "gui/LayeredAnimation.h"
#include "render/PngWriter.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"
#include "support/TempFolder.h"

namespace {

constexpr int kLayers = 4;
constexpr int kPerLayer = 25;
// 4 layers of 25 give 100 objects, the number of quads the direct drawing uses too.
constexpr int kObjects = kLayers * kPerLayer;

// Both benchmarks call this, and the library may enter a benchmark function several times while it
// settles the iteration count; the once flag keeps the text to one print per process.
void PrintScenario()
{
    static std::once_flag printed;
    std::call_once(printed, [] {
        std::printf("Scenario: %d pictures of 64 x 64 in %d layers, turned and scaled, advanced and drawn in the "
                    "500 x 340 viewport under an 800 x 600 background; direct: %d quads of the picture; 800 x 600 "
                    "offscreen frame\n",
                    kObjects, kLayers, kObjects);
    });
}

// Fixture for both benchmarks. The frame is declared first, so the GL context is made before the
// other members and destroyed after them. If the context or folder fails, the constructor stops
// early, the pointers stay null and Ok() returns false.
struct Scene {
    bench::HeadlessDevice frame{800, 600};
    testsupport::TempFolder folder{"vantorel-bench-mult-"};
    // Taken before the constructor body changes the working directory, so the destructor has the
    // right place to return to even after an early stop.
    std::filesystem::path saved = std::filesystem::current_path();
    std::unique_ptr<LayeredAnimation> widget;
    Render::Texture* picture = nullptr;

    Scene()
    {
        if (!frame.Ok() || !folder.Made())
            return;
        // All four channels are 0xC0, alpha included, so the picture is partly transparent; the
        // background below is all zero and therefore fully transparent.
        std::vector<unsigned char> pixels(64 * 64 * 4, 0xC0);
        Render::WritePngBgraBottomUp(folder / "picture.png", 64, 64, pixels.data());
        std::vector<unsigned char> background(800 * 600 * 4, 0);
        Render::WritePngBgraBottomUp(folder / "background.png", 800, 600, background.data());
        Core::resourceManager.AddTexture(folder / "picture.png", "benchMultPicture", "benchMult", false, false);
        Core::resourceManager.AddTexture(folder / "background.png", "MultBackground", "benchMult", false, false);
        Core::resourceManager.UploadGroup("benchMult");
        picture = Core::resourceManager.GetTexture("benchMultPicture");

        std::string layers;
        // Object names o0 to o24 repeat in each layer, while the layer names l0 to l3 differ. Each
        // object refers to the one shared picture.
        for (int l = 0; l < kLayers; ++l) {
            layers += "<Layer name='l" + IntToString(l) + "'>";
            for (int i = 0; i < kPerLayer; ++i)
                layers += "<Texture name='o" + IntToString(i) + "' texture='#benchMultPicture'/>";
            layers += "</Layer>";
        }
        // The XML is written under a relative name, so the directory has to change first. The
        // stream closes at the end of its statement, before the widget is created.
        std::filesystem::current_path(folder.Path());
        std::ofstream("mults.xml") << "<Mults><LayerSet name='Bench'>" << layers << "</LayerSet></Mults>";
        widget = std::make_unique<LayeredAnimation>("Mult");
        widget->AcceptMessage(Message("Upload"));
        widget->AcceptMessage(Message("Play"));
        // The counter runs on across layers and fills a 10 x 10 grid: object 37 gets x = 7 * 50 +
        // 25 = 375, y = 3 * 34 + 17 = 119 and angle 259. The last centre, (475, 323), still lies
        // within the 500 x 340 viewport.
        int n = 0;
        for (const auto& layer : widget->GetSet()->layers)
            for (const auto& object : layer->objects) {
                object->x = float(n % 10 * 50 + 25);
                object->y = float(n / 10 * 34 + 17);
                object->angle = float(n * 7);
                object->scale = 0.75f;
                ++n;
            }
    }
    // The widget goes before the texture group it draws from. The working directory is restored
    // here, before the folder member is destroyed.
    ~Scene()
    {
        widget.reset();
        Core::kernel.Clear();
        Core::resourceManager.ReleaseGroup("benchMult");
        std::filesystem::current_path(saved);
    }

    bool Ok() const { return frame.Ok() && picture && widget && widget->GetPlayer(); }

    // Advances by a fixed 1/60 second, so the animation's progress depends on the number of frames
    // drawn and not on how fast they run.
    void DrawScene()
    {
        frame.BeginFrame();
        widget->GetPlayer()->Update(1.0f / 60.0f);
        widget->Draw();
        frame.EndFrame();
    }
    // Uses the same 50 x 34 spacing without turning or scaling: quad 37 is drawn at (500, 334).
    void DrawQuads()
    {
        frame.BeginFrame();
        for (int i = 0; i < kObjects; ++i)
            picture->Draw(IPoint(150 + i % 10 * 50, 232 + i / 10 * 34));
        frame.EndFrame();
    }
};

void LayeredScene(benchmark::State& state)
{
    PrintScenario();
    Scene scene;
    if (!scene.Ok()) {
        state.SkipWithError("no GL window");
        return;
    }
    // One frame before the timed loop keeps first-use costs out of the measurement.
    scene.DrawScene();
    for (auto _ : state)
        scene.DrawScene();
    // The ratio is averaged over at least 10 frames: 3 iterations still give 10, while 500 give
    // 500. Both sides use the same count.
    const int frames = int(std::max<benchmark::IterationCount>(state.iterations(), 10));
    const double layered = bench::SecondsPerFrame(frames, [&] { scene.DrawScene(); });
    const double quads = bench::SecondsPerFrame(frames, [&] { scene.DrawQuads(); });
    state.counters["ratio"] = quads > 0.0 ? layered / quads : 0.0;
}

void DirectQuads(benchmark::State& state)
{
    PrintScenario();
    Scene scene;
    if (!scene.Ok()) {
        state.SkipWithError("no GL window");
        return;
    }
    for (auto _ : state)
        scene.DrawQuads();
}

}  // namespace

// Wall-clock time is used, so time spent waiting outside the CPU thread is counted as well.
BENCHMARK(LayeredScene)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(DirectQuads)->UseRealTime()->Unit(benchmark::kMicrosecond);
