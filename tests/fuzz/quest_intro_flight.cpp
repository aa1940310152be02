// The quest screen's transition from a book page: the input is
// "BookIntroQuest.xml". The flight reads it, runs forward and then backward
// over a screen with no level, and draws on a hidden window.

#include <cstdlib>
#include <memory>
#include <string>

#include "MM/Manager.h"
#include "fuzz/DeviceFuzzing.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/QuestFuzzing.h"
#include "game/quest/screen/QuestIntroFlight.h"
#include "game/quest/screen/QuestWidget.h"
#include "platform/GLWindow.h"
#include "render/RenderDeviceImpl.h"
#include "render/RenderTargetHolder.h"

namespace {

QuestWidget& Screen()
{
    static std::unique_ptr<Platform::GLWindow> window;
    static std::unique_ptr<QuestWidget> screen;
    if (!window) {
        // Mesa's JIT rasteriser crashes under the guard-page allocator the
        // seeds also run with; the plain software one draws the same.
        setenv("GALLIUM_DRIVER", "softpipe", 0);
        // The screen reaches the sound system; it is shut down before its own
        // destructor would open a device at exit.
        MM::Manager::Instance();
        std::atexit([] {
            screen.reset();
            MM::Manager::Instance().Shutdown();
        });
        Platform::GLWindowDesc desc;
        desc.hidden = true;
        // Drawn as on an 800 x 600 screen; the software rasteriser fills only the
        // small window's corner.
        desc.width = fuzz::kSmallWindowWidth;
        desc.height = fuzz::kSmallWindowHeight;
        window = Platform::GLWindow::Create(desc);
        FUZZ_CHECK(window);
        Render::RenderDeviceImpl& device = *Render::device;
        device.SetScreenSize(800, 600);
        device.BindWindowDX(window.get(), 800, 600);
        device.SetMatrixMode(Render::MATRIX_WORLD);
        device.LoadIdentity();
        device.BeginScene();
        device.Begin2D();
        fuzz::WriteQuestScreenPictures();
    }
    // A screen of its own for each input, made as before the first one, and
    // no sound of the last one playing on.
    screen.reset();
    MM::Manager::Instance().Stop();
    fuzz::WriteWorkFile("BookIntroQuest.xml", "");
    screen = std::make_unique<QuestWidget>("QuestWidgetName", nullptr);
    // The flight draws the screen into a target as large as the screen, made
    // and cleared for each input; one as small as the window reads the same
    // file and costs a hundredth.
    screen->renderTarget = std::make_unique<Render::RenderTargetHolder>(fuzz::kSmallWindowWidth,
                                                                        fuzz::kSmallWindowHeight, false, false);
    return *screen;
}

// Steps the flight until it rests, drawing its first step only (software
// drawing is most of a run's time); a flight that never ends within its steps
// is forced to rest.
void Run(QuestWidget& screen, QuestIntroFlight& flight, int direction)
{
    flight.SetDirection(direction);
    flight.Start();
    FUZZ_CHECK(flight.IsRunning());
    for (int step = 0; step < 8 && flight.IsRunning(); ++step) {
        screen.Update(0.3f);
        flight.Update(0.3f);
        if (step == 0)
            flight.Draw();
    }
    if (flight.IsRunning())
        flight.SetState(QuestIntroFlight::kIdle);
    FUZZ_CHECK(!flight.IsRunning());
    flight.Draw();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuestWidget& screen = Screen();
    fuzz::WriteWorkFile("BookIntroQuest.xml", fuzz::Bytes(data, size));
    QuestIntroFlight& flight = *screen.bookFrames;
    flight.LoadSettings();
    Run(screen, flight, QuestIntroFlight::kForward);
    Run(screen, flight, QuestIntroFlight::kBackward);
    screen.ShowPanels();
    return 0;
}
