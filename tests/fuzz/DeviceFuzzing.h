#pragma once

// A hidden window bound to the device once as an 800 x 600 screen, in 2D mode,
// for the targets that draw. The window itself is small: everything is drawn
// as on the full screen, but the software rasteriser fills only its corner.

#include <cstdlib>
#include <memory>

#include "fuzz/FuzzSupport.h"
#include "platform/GLWindow.h"
#include "render/RenderDeviceImpl.h"

namespace fuzz {

// The size of the drawing targets' windows; the device is told 800 x 600.
constexpr int kSmallWindowWidth = 80;
constexpr int kSmallWindowHeight = 60;

inline void OpenHiddenDevice()
{
    static std::unique_ptr<Platform::GLWindow> window = [] {
        // Mesa's JIT rasteriser crashes under the guard-page allocator the
        // seeds also run with; the plain software one draws the same.
        setenv("GALLIUM_DRIVER", "softpipe", 0);
        Platform::GLWindowDesc desc;
        desc.hidden = true;
        desc.width = kSmallWindowWidth;
        desc.height = kSmallWindowHeight;
        std::unique_ptr<Platform::GLWindow> made = Platform::GLWindow::Create(desc);
        FUZZ_CHECK(made);
        Render::RenderDeviceImpl& device = *Render::device;
        device.SetScreenSize(800, 600);
        device.BindWindowDX(made.get(), 800, 600);
        device.SetMatrixMode(Render::MATRIX_WORLD);
        device.LoadIdentity();
        device.BeginScene();
        device.Begin2D();
        return made;
    }();
}

}  // namespace fuzz
