// The sample's first screen drawn per frame, headless, with the transitions'
// covers over it: the loading logo in its shine phase and the circle fader
// opening its hole ("Fade_Out" half-way). PlainScreen draws the same frame
// without them; "ratio" on CoveredScreen is its frame time over the plain
// frame's, measured in the same run.
#include "render_harness.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>

#include "app/LuaRuntime.h"
#include "app/ScriptRegistration.h"
#include "foundation/Message.h"
#include "game/app/MyApplication.h"
#include "game/state/GameInfo.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "gui/Widget.h"
#include "render/ResourceManagerImpl.h"
#include "support/TempFolder.h"

namespace {

void PrintScenario()
{
    // Both benchmarks call this, and the framework may enter each of them more than once; the flag
    // keeps the text to one printing per process.
    static std::once_flag printed;
    std::call_once(printed, [] {
        std::printf("Scenario: the sample's \"MainMenu\" layer on an 800 x 600 offscreen frame; covered: the "
                    "\"CrossFadeLogo\" layer in its shine (0.5 s after \"Dissapear\") and the \"CircleFader\" layer "
                    "in \"Fade_Out\" at p = 0.5 over it\n");
    });
}

// The sample installation loaded as its preload and start do, on its own
// device; the layers stay loaded for the whole run.
struct SampleScreen {
    // The first member is constructed first and destroyed last, so the GL context is there before
    // the application and outlasts it.
    bench::HeadlessDevice frame{800, 600};
    testsupport::TempFolder save{"vantorel-bench-fades-"};
    // Taken before the constructor body changes the working directory, so that the destructor can
    // restore it.
    std::filesystem::path saved = std::filesystem::current_path();
    GameInfo gameInfo;
    std::unique_ptr<MyApplication> app;
    // Stays false when the constructor returns early, and the benchmarks check it before they
    // touch a layer.
    bool ok = false;

    SampleScreen()
    {
        if (!frame.Ok() || !save.Made())
            return;
        // The resource, text and layer files below are named by relative paths, so the working
        // directory has to be the sample's folder before they load.
        std::filesystem::current_path(VANTOREL_SAMPLE_DIR);
        gameInfo.SetSaveFolder(save.Path());
        app = std::make_unique<MyApplication>(gameInfo, false);
        app->SetSaveTextureInfo(false);
        app->SetSize(800, 600);
        app->RegisterTypes();
        Core::FillEngineScriptRegistrars();
        // The Lua state is global, so one that already exists is kept and only gets the engine's
        // API registered.
        if (!Lua_MainState)
            Lua_CreateState();
        Core::RegisterEngineScriptApi(Lua_MainState);
        Core::resourceManager.LoadResourceFile("Resources.xml");
        Core::resourceManager.LoadTextTableXml("Texts.xml");
        Core::gui.LoadLayers("Layers/Fades.xml");
        Core::gui.LoadLayers("Layers/Start.xml");
        ok = Core::gui.IsLayerLoaded("MainMenu") && Core::gui.IsLayerLoaded("CrossFadeLogo") &&
             Core::gui.IsLayerLoaded("CircleFader");
        if (!ok)
            return;

        GUI::Widget* logo = Core::gui.getLayer("CrossFadeLogo")->getWidget("CrossFadeLogo");
        logo->AcceptMessage(Message("Upload"));
        logo->AcceptMessage(Message("Dissapear"));
        logo->setColor(Color(255, 255, 255, 255));
        // The messages start the logo's disappearance, and this single step carries it half a
        // second in. Draw() never calls Update, so the logo stays at this point and every measured
        // frame shows the same picture.
        logo->Update(0.5f);
        GUI::Widget* circle = Core::gui.getLayer("CircleFader")->getWidget("CircleFader");
        Message in("Fade_In");
        // The hole is centred on (400, 300), the middle of the 800 x 600 frame.
        in.getVariables().setPoint("pos", IPoint(400, 300));
        circle->AcceptMessage(in);
        circle->AcceptMessage(Message("Fade_Out"));
        // One step of about 1.33 takes the fader to the p = 0.5 named in the scenario text, where
        // it then stays, as the logo does.
        circle->Update(0.4f / 0.3f);
    }
    ~SampleScreen()
    {
        // The screen lets go of its layers before the GUI drops them, and the application goes
        // after both. All of this runs while frame is alive, because members are destroyed after
        // the destructor body.
        Core::screen.Clear();
        Core::gui.Clear();
        app.reset();
        std::filesystem::current_path(saved);
    }

    // Clearing first makes repeated calls give the same stack instead of piling layers up. The
    // covers are pushed after the menu, so they lie over it.
    void Show(bool covered)
    {
        Core::screen.Clear();
        Core::screen.pushLayer("MainMenu");
        if (covered) {
            Core::screen.pushLayer("CrossFadeLogo");
            Core::screen.pushLayer("CircleFader");
        }
    }
    void Draw()
    {
        frame.BeginFrame();
        Core::screen.Draw();
        frame.EndFrame();
    }
};

SampleScreen& Sample()
{
    // Built on the first call and shared by both benchmarks, so the sample is loaded once, outside
    // the timed loops.
    static SampleScreen sample;
    return sample;
}

void CoveredScreen(benchmark::State& state)
{
    PrintScenario();
    SampleScreen& sample = Sample();
    if (!sample.ok) {
        state.SkipWithError("no GL window or no sample layers");
        return;
    }
    sample.Show(true);
    // One frame is drawn untimed, so work done only on a first draw stays out of the measurement.
    sample.Draw();
    for (auto _ : state)
        sample.Draw();
    const int frames = int(std::max<benchmark::IterationCount>(state.iterations(), 10));
    const double covered = bench::SecondsPerFrame(frames, [&] { sample.Draw(); });
    // The covers come off only after the covered frames are timed. The screen is left plain, which
    // is why each benchmark calls Show for itself at its start.
    sample.Show(false);
    const double plain = bench::SecondsPerFrame(frames, [&] { sample.Draw(); });
    // With 3 ms covered and 2 ms plain the ratio is 1.5; a plain time of zero gives 0 instead of a
    // division by zero.
    state.counters["ratio"] = plain > 0.0 ? covered / plain : 0.0;
}

void PlainScreen(benchmark::State& state)
{
    PrintScenario();
    SampleScreen& sample = Sample();
    if (!sample.ok) {
        state.SkipWithError("no GL window or no sample layers");
        return;
    }
    // Needed even though CoveredScreen ends on the plain screen: when this benchmark runs alone,
    // no layer has been pushed yet.
    sample.Show(false);
    for (auto _ : state)
        sample.Draw();
}

}  // namespace

BENCHMARK(CoveredScreen)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainScreen)->UseRealTime()->Unit(benchmark::kMicrosecond);
