#pragma once
// A hidden 800 x 600 window bound to the global device for each test, in 2D
// mode over the whole back buffer, cleared to black.

#include <gtest/gtest.h>

#include <memory>

#include "platform/GLWindow.h"
#include "render/FrameCapture.h"
#include "render/RenderDeviceImpl.h"

// A hidden window of that size bound to the global device, in 2D mode over
// the whole back buffer, the colour white; null when none can be made.
inline std::unique_ptr<Platform::GLWindow> OpenDeviceWindow(int width, int height)
{
    Platform::GLWindowDesc desc;
    desc.width = width;
    desc.height = height;
    desc.hidden = true;
    std::unique_ptr<Platform::GLWindow> window = Platform::GLWindow::Create(desc);
    if (!window)
        return window;
    Render::RenderDeviceImpl& d = *Render::device;
    d.SetScreenSize(width, height);
    d.BindWindowDX(window.get(), width, height);
    d.SetColorARGB(0xFFFFFFFFu);
    d.EnableTexturing(false);
    d.SetMatrixMode(Render::MATRIX_WORLD);
    d.LoadIdentity();
    d.BeginScene();
    d.Begin2D();
    return window;
}

inline void CloseDeviceWindow(std::unique_ptr<Platform::GLWindow>& window)
{
    Render::RenderDeviceImpl& d = *Render::device;
    if (window) {
        d.End2D();
        d.EndScene();
        d.ReleaseDevice();
    }
    window.reset();
}

// An axis-aligned rectangle (x, y from the bottom-left) in one colour.
inline void FillDeviceRect(float x, float y, float w, float h, uint32_t argb)
{
    Render::device->DrawQuadRectUV(math::Vector3(x, y + h, 0), math::Vector3(x + w, y + h, 0), math::Vector3(x, y, 0),
                                   math::Vector3(x + w, y, 0), argb, argb, argb, argb, FRect(0, 1, 0, 1));
}

class DeviceTest : public ::testing::Test {
protected:
    static constexpr int Width = 800;
    static constexpr int Height = 600;

    void SetUp() override
    {
        window_ = OpenDeviceWindow(Width, Height);
        ASSERT_TRUE(window_);
    }

    void TearDown() override { CloseDeviceWindow(window_); }

    static void FillRect(float x, float y, float w, float h, uint32_t argb) { FillDeviceRect(x, y, w, h, argb); }

    static uint32_t Pixel(int x, int y) { return Render::ReadFrame(x, y, 1, 1).At(0, 0); }

    std::unique_ptr<Platform::GLWindow> window_;
};
