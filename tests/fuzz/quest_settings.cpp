// The quest screen's settings file: the input is "Quest_Settings.xml". A screen
// is made on it; its panels slide in, take the mouse and draw on a hidden
// window, then slide out again.

#include <cstdlib>
#include <memory>
#include <string>

#include "MM/Manager.h"
#include "app/TypeRegistration.h"
#include "fuzz/DeviceFuzzing.h"
#include "fuzz/FuzzSupport.h"
#include "game/quest/screen/QuestWidget.h"
#include "game/widgets/WidgetKitOffers.h"
#include "gui/WidgetTypes.h"
#include "platform/GLWindow.h"
#include "render/RenderDeviceImpl.h"

namespace {

void OpenWindow()
{
    static std::unique_ptr<Platform::GLWindow> window;
    if (window)
        return;
    // The panels are widgets of the kit.
    for (const auto& offer : GUI::WidgetTypeOffers())
        Core::widgetFactory.Register(offer.first, offer.second);
    for (const auto& offer : WidgetKitWidgetOffers())
        Core::widgetFactory.Register(offer.first, offer.second);
    // Mesa's JIT rasteriser crashes under the guard-page allocator the seeds
    // also run with; the plain software one draws the same.
    setenv("GALLIUM_DRIVER", "softpipe", 0);
    // The panels' buttons reach the sound system; it is shut down before its
    // own destructor would open a device at exit.
    MM::Manager::Instance();
    std::atexit([] { MM::Manager::Instance().Shutdown(); });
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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    OpenWindow();
    // No sound of the last input's buttons plays on into this one.
    MM::Manager::Instance().Stop();
    fuzz::WriteWorkFile("Quest_Settings.xml", fuzz::Bytes(data, size));
    QuestWidget screen("QuestWidgetName", nullptr);
    screen.ShowPanels();
    for (const IPoint& pt : {IPoint(30, 540), IPoint(30, 30), IPoint(400, 300)}) {
        screen.Update(0.25f);
        screen.MouseMove(pt);
        screen.MouseDown(pt);
        screen.MouseUp(pt);
    }
    screen.Update(0.6f);
    screen.Draw();
    screen.HidePanels();
    screen.Update(0.6f);
    screen.Draw();
    return 0;
}
