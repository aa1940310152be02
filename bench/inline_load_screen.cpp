// The inline load screen's cost per loaded resource, headless: a resource list
// of 300 textures (not uploaded, so the list reading itself is measured) read
// with the load screen stepping after every entry, against the same list read
// with no load screen, in the same run. "ratio" is stepping time over plain.

#include "app/Application.h"
#include "foundation/Log.h"
#include "game/widgets/NoTreadLoadSreen.h"
#include "gui/GUIManager.h"
#include "render/LoadStep.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kEntries = 300;

class BenchApplication : public Core::Application {
public:
    BenchApplication() : Core::Application(false, nullptr)
    {
        SetSaveTextureInfo(false);
        SetMaxFps(0);
    }
    ~BenchApplication() override { EndLoop(); }
};

// A working folder with the layer "LoadScreen" and one list per group, so that
// each read adds new entries.
class Folder {
public:
    Folder()
    {
        saved_ = std::filesystem::current_path();
        std::filesystem::current_path(temp_.Path());
        std::ofstream("load.xml") << "<Layers><Layer name='LoadScreen'><Controls><SolidRect name='Back'>"
                                     "<rectangle x='0' y='0' width='800' height='600'/></SolidRect></Controls>"
                                     "</Layer></Layers>";
    }
    ~Folder() { std::filesystem::current_path(saved_); }

    // The list of the round: textures "<round>_<i>" of a group never uploaded.
    static std::string List(int round)
    {
        const std::string name = "list" + std::to_string(round) + ".xml";
        std::ofstream list(name);
        list << "<Resources><Textures group='Bench" << round << "' upload='false'>";
        for (int i = 0; i < kEntries; ++i)
            list << "<texture id='t" << round << "_" << i << "' path='missing" << i << ".png'/>";
        list << "</Textures></Resources>";
        return name;
    }

private:
    testsupport::TempFolder temp_{"vantorel-bench-load-"};
    std::filesystem::path saved_;
};

void BM_ListWithLoadScreenAgainstWithout(benchmark::State& state)
{
    Folder folder;
    BenchApplication app;
    app.SetSize(800, 600);
    Render::device->SetScreenSize(800, 600);
    app.Start(false);
    if (!app.GetMainWindow()) {
        state.SkipWithError("no window");
        return;
    }
    Core::gui.LoadLayers("load.xml");
    NoTreadLoadSreen screen(app);
    screen.Start();
    Core::SetLoadStepHook([&app] { app.AdvanceLoadScreen(); });

    int round = 0;
    double stepping = 0.0, plain = 0.0;
    for (auto _ : state) {
        const std::string first = Folder::List(round++);
        const std::string second = Folder::List(round++);
        app.SetLoadScreen(&screen);
        auto start = Clock::now();
        Core::resourceManager.LoadResourceFile(first);
        stepping += std::chrono::duration<double>(Clock::now() - start).count();
        app.SetLoadScreen(nullptr);
        start = Clock::now();
        Core::resourceManager.LoadResourceFile(second);
        plain += std::chrono::duration<double>(Clock::now() - start).count();
    }
    Core::SetLoadStepHook(nullptr);
    Core::gui.Clear();
    state.counters["stepping_us_per_resource"] = stepping / state.iterations() / kEntries * 1e6;
    state.counters["plain_us_per_resource"] = plain / state.iterations() / kEntries * 1e6;
    state.counters["ratio"] = plain > 0.0 ? stepping / plain : 0.0;
}
BENCHMARK(BM_ListWithLoadScreenAgainstWithout)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
