#pragma once

// What the book's fuzz targets share: a hidden window bound to the device
// once, in 2D mode, and the page fonts of known metrics.

#include <cstdlib>
#include <memory>

#include "fuzz/DeviceFuzzing.h"
#include "fuzz/FuzzSupport.h"
#include "MM/Manager.h"
#include "platform/GLWindow.h"
#include "render/RenderDeviceImpl.h"
#include "support/TestFont.h"

namespace fuzz {

// A target may ask for a smaller window than the drawing targets' own: the
// size is the first caller's.
inline void OpenBookDevice(int width = kSmallWindowWidth, int height = kSmallWindowHeight)
{
    static std::unique_ptr<Platform::GLWindow> window = [width, height] {
        // Mesa's plain rasteriser: its JIT one does not survive the
        // guard-page allocator of the seed checks, and it keeps the frame's
        // draws in blocks it frees only once they fill a scene, so that an
        // input would leave them behind and libFuzzer scan for leaks after it.
        setenv("GALLIUM_DRIVER", "softpipe", 0);
        // The music dip reaches the sound system; shut it before its exit
        // would open a device, which the guard-page allocator cannot stand.
        MM::Manager::Instance();
        std::atexit([] { MM::Manager::Instance().Shutdown(); });
        Platform::GLWindowDesc desc;
        // Small: the book is drawn as on an 800 x 600 screen, but the software
        // rasteriser fills only the window's corner.
        desc.width = width;
        desc.height = height;
        desc.hidden = true;
        std::unique_ptr<Platform::GLWindow> made = Platform::GLWindow::Create(desc);
        FUZZ_CHECK(made);
        Render::RenderDeviceImpl& d = *Render::device;
        d.SetScreenSize(800, 600);
        d.BindWindowDX(made.get(), 800, 600);
        d.SetMatrixMode(Render::MATRIX_WORLD);
        d.LoadIdentity();
        d.BeginScene();
        d.Begin2D();
        testsupport::LoadTestFont("BookText", 20, 10, 5, {'!', 0x439});
        testsupport::LoadTestFont("BookTitle", 30, 12, 6);
        return made;
    }();
    (void)window;
}

}  // namespace fuzz
