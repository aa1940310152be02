#pragma once
// The render device as the main window and the input state see it.

#include "app/WindowLinks.h"

namespace Render {
class RenderDeviceInterface;
}

namespace Core {

class RenderDeviceWindowLink : public WindowDevice {
public:
    explicit RenderDeviceWindowLink(Render::RenderDeviceInterface& device) : device_(device) {}

    FRect GetContentRect() const override;
    int GetTargetWidth() const override;
    int GetTargetHeight() const override;
    IRect FindDisplayMode(int width, int height) override;
    void BindWindow(Platform::GLWindow* window, int width, int height) override;
    void Reset(bool windowed, int width, int height) override;
    void ReleaseDevice() override;

private:
    Render::RenderDeviceInterface& device_;
};

}  // namespace Core
