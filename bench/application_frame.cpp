// The application's own cost, headless: a main-loop pass on an idle screen of
// one layer against a bare device frame, and the start-up to the first frame
// against making the window and device alone. Each reports the ratio.

#include "app/Application.h"
#include "foundation/Log.h"
#include "game/app/ScreenServices.h"
#include "gui/GUIManager.h"
#include "gui/ScreenImpl.h"
#include "platform/GLWindow.h"
#include "render/RenderDeviceImpl.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

using Clock = std::chrono::steady_clock;

// Wires the frame services in for the length of one run. The services object is a member, so it is
// not yet built while the base constructor runs; that is why it is handed over in the body.
class BenchApplication : public Core::Application {
public:
    BenchApplication() : Core::Application(false, nullptr)
    {
        SetSaveTextureInfo(false);
        SetFrameServices(&services_);
        // A frame cap would put waiting time into the passes being timed.
        SetMaxFps(0);
    }
    ~BenchApplication() override
    {
        EndLoop();
        // Members are destroyed before the base class, so the pointer is cleared here, after the
        // loop has ended, while services_ still exists.
        SetFrameServices(nullptr);
    }

private:
    ScreenServices services_;
};

// A working folder with one plain layer file.
class Folder {
public:
    Folder()
    {
        // The working directory belongs to the whole process, so the old one is kept and the
        // destructor restores it. That body runs before temp_ is destroyed, so the process has
        // left the folder by then.
        saved_ = std::filesystem::current_path();
        std::filesystem::current_path(temp_.Path());
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // LoadLayers reads it.
        std::ofstream("layers.xml") << "<Layers><Layer name='Idle'/></Layers>";
    }
    ~Folder() { std::filesystem::current_path(saved_); }

private:
    testsupport::TempFolder temp_{"vantorel-bench-app-"};
    std::filesystem::path saved_;
};

// Returns the total for all frames, not the time of one. Making the window and releasing the
// device stay outside the clock. Without a window it returns 0, which the caller's ratio guards
// against.
double BareFrameSeconds(int frames)
{
    Platform::GLWindowDesc desc;
    desc.hidden = true;
    auto window = Platform::GLWindow::Create(desc);
    if (!window) return 0.0;
    Render::RenderDeviceImpl& device = *Render::device;
    device.SetScreenSize(800, 600);
    device.BindWindowDX(window.get(), 800, 600);
    const auto start = Clock::now();
    for (int i = 0; i < frames; ++i) {
        device.ResetViewport();
        device.BeginScene();
        device.ResetViewportToTarget();
        device.Begin2D();
        device.End2D();
        device.EndScene();
        device.Present();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    device.ReleaseDevice();
    return seconds;
}

void BM_LoopPassAgainstBareFrame(benchmark::State& state)
{
    Folder folder;
    constexpr int kFrames = 200;
    double loop = 0.0, bare = 0.0;
    for (auto _ : state) {
        {
            // The inner scope destroys the application before the bare frames use the same global
            // device.
            BenchApplication app;
            app.SetSize(800, 600);
            Render::device->SetScreenSize(800, 600);
            app.Start(false);
            Core::gui.LoadLayers("layers.xml");
            Core::screen.pushLayer("Idle");
            app.BeginLoop();
            const auto start = Clock::now();
            for (int i = 0; i < kFrames; ++i) app.RunPass();
            loop += std::chrono::duration<double>(Clock::now() - start).count();
            Core::screen.PopAllLayers();
            Core::gui.Clear();
        }
        bare += BareFrameSeconds(kFrames);
    }
    // With 5 iterations of 200 passes, a loop total of 0.5 s gives 0.5 / 5 / 200 * 1e6 = 500
    // microseconds a frame.
    state.counters["loop_us_per_frame"] = loop / state.iterations() / kFrames * 1e6;
    state.counters["bare_us_per_frame"] = bare / state.iterations() / kFrames * 1e6;
    state.counters["ratio"] = bare > 0.0 ? loop / bare : 0.0;
}
BENCHMARK(BM_LoopPassAgainstBareFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StartToFirstFrameAgainstWindowAndDevice(benchmark::State& state)
{
    Folder folder;
    double started = 0.0, alone = 0.0;
    for (auto _ : state) {
        {
            // The clock starts before the constructor, so construction counts towards the
            // start-up; destruction comes after the reading and does not.
            const auto start = Clock::now();
            BenchApplication app;
            app.SetSize(800, 600);
            Render::device->SetScreenSize(800, 600);
            app.Start(false);
            app.BeginLoop();
            app.RunPass();
            started += std::chrono::duration<double>(Clock::now() - start).count();
        }
        const auto start = Clock::now();
        Platform::GLWindowDesc desc;
        auto window = Platform::GLWindow::Create(desc);
        Render::device->BindWindowDX(window.get(), 800, 600);
        // The device lets go of the window before the window is destroyed, and both steps fall
        // inside the timed span.
        Render::device->ReleaseDevice();
        window.reset();
        alone += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["start_ms"] = started / state.iterations() * 1e3;
    state.counters["window_device_ms"] = alone / state.iterations() * 1e3;
    state.counters["ratio"] = alone > 0.0 ? started / alone : 0.0;
}
BENCHMARK(BM_StartToFirstFrameAgainstWindowAndDevice)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
