#pragma once

// A hidden 800 x 600 window bound to the device once, in 2D mode, for the
// targets that draw.

#include <cstdlib>
#include <memory>

#include "fuzz/FuzzSupport.h"
#include "platform/GLWindow.h"
#include "render/RenderDeviceImpl.h"

namespace fuzz {

inline void OpenHiddenDevice()
{
    static std::unique_ptr<Platform::GLWindow> window = [] {
        // Mesa's JIT rasteriser crashes under the guard-page allocator the
        // seeds also run with; the plain software one draws the same.
        setenv("GALLIUM_DRIVER", "softpipe", 0);
        Platform::GLWindowDesc desc;
        desc.hidden = true;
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
