// A quest level as the quest screen loads it: the input is a level file and,
// after a form feed, its actions file (without one, the input is both). The
// screen loads them, runs a frame, takes the mouse and draws on a hidden
// window, then clears the level.

#include <cstdlib>
#include <memory>
#include <string>

#include "MM/Manager.h"
#include "fuzz/DeviceFuzzing.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/QuestFuzzing.h"
#include "game/quest/registration/RegisterItemClasses.h"
#include "game/quest/screen/QuestWidget.h"
#include "platform/GLWindow.h"
#include "render/RenderDeviceImpl.h"

namespace {

QuestWidget& Screen()
{
    static std::unique_ptr<Platform::GLWindow> window;
    static std::unique_ptr<QuestWidget> screen;
    if (!window) {
        // Mesa's JIT rasteriser crashes under the guard-page allocator the
        // seeds also run with; the plain software one draws the same.
        setenv("GALLIUM_DRIVER", "softpipe", 0);
        // No sound device: the actions and the windmill's thunder reach the
        // sound system, whose start-up is not clean under the guard-page
        // allocator; shut down, it opens none, also not at exit.
        MM::Manager::Instance().Shutdown();
        std::atexit([] { screen.reset(); });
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
        fuzz::WriteWorkFile("Quest_Settings.xml",
                            "<Q><QuestSettings><quest number='0' name='Air' draw_up_interface='true'/></QuestSettings></Q>");
        std::filesystem::create_directories("QuestLevels");
        fuzz::WriteQuestScreenPictures();
        // The game's item classes, so that their readers of level elements run.
        Quest::RegisterItemClasses();
    }
    // A screen of its own for each input, made as before the first one.
    screen.reset();
    screen = std::make_unique<QuestWidget>("QuestWidgetName", nullptr);
    return *screen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuestWidget& screen = Screen();
    const std::string input = fuzz::Bytes(data, size);
    const std::size_t cut = input.find('\f');
    const std::string level = fuzz::WriteWorkFile("fuzz_level.xml", input.substr(0, cut));
    // Without a form feed the level file is also the actions file: one write.
    const std::string actions =
        cut == std::string::npos ? level : fuzz::WriteWorkFile("fuzz_actions.xml", input.substr(cut + 1));
    screen.LoadLevel(level, actions, "auto_Air_");
    screen.loaded = true;
    FUZZ_CHECK(screen.descriptors && screen.items && screen.splitItems && screen.regions && screen.drawList);
    screen.ShowPanels();
    screen.Update(0.25f);
    screen.MouseMove(IPoint(444, 47));
    screen.MouseDown(IPoint(444, 47));
    screen.MouseDown(IPoint(300, 300));
    screen.MouseUp(IPoint(300, 300));
    screen.Update(0.25f);
    screen.Draw();
    screen.ClearQuest();
    FUZZ_CHECK(!screen.loaded && !screen.items);
    return 0;
}
