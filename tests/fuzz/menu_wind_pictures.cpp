// "MenuAnimation.xml" from the bytes: loaded into the wind-bent pictures,
// advanced, then drawn and drawn with the vertex marks on a hidden window.

#include <cstdlib>
#include <memory>

#include "fuzz/DeviceFuzzing.h"
#include "fuzz/FuzzSupport.h"
#include "game/frontend/WindPictures.h"
#include "platform/GLWindow.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"

namespace {

bool Prepare()
{
    // Mesa's JIT rasteriser crashes under the guard-page allocator the seeds
    // also run with; the plain software one draws the same.
    setenv("GALLIUM_DRIVER", "softpipe", 0);
    Platform::GLWindowDesc desc;
    desc.hidden = true;
    // Drawn as on an 800 x 600 screen; the software rasteriser fills only the
    // small window's corner.
    desc.width = fuzz::kSmallWindowWidth;
    desc.height = fuzz::kSmallWindowHeight;
    static std::unique_ptr<Platform::GLWindow> window = Platform::GLWindow::Create(desc);
    FUZZ_CHECK(window);
    Render::RenderDeviceImpl& device = *Render::device;
    device.SetScreenSize(800, 600);
    device.BindWindowDX(window.get(), 800, 600);
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.LoadIdentity();
    device.BeginScene();
    device.Begin2D();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool prepared = Prepare();
    (void)prepared;
    WindPictures set(fuzz::WriteWorkFile("MenuAnimation.xml", fuzz::Bytes(data, size)));
    for (int frame = 0; frame < 5; ++frame) {
        set.Update(frame == 2 ? 1000.5f : 0.13f);
        set.Draw();
        set.DrawDebug();
    }
    return 0;
}
