/*
 * Passes each WindowDevice call on unchanged to the render device given at construction,
 * BindWindow going to BindWindowDX. The link holds that device by reference and does not own it,
 * so the device has to outlive the link.
 */
#include "app/RenderDeviceWindowLink.h"

#include "render/RenderDeviceInterface.h"

namespace Core {

FRect RenderDeviceWindowLink::GetContentRect() const { return device_.GetContentRect(); }

int RenderDeviceWindowLink::GetTargetWidth() const { return device_.GetTargetWidth(); }

int RenderDeviceWindowLink::GetTargetHeight() const { return device_.GetTargetHeight(); }

IRect RenderDeviceWindowLink::FindDisplayMode(int width, int height) {
    return device_.FindDisplayMode(width, height);
}

void RenderDeviceWindowLink::BindWindow(Platform::GLWindow* window, int width, int height) {
    device_.BindWindowDX(window, width, height);
}

void RenderDeviceWindowLink::Reset(bool windowed, int width, int height) {
    device_.Reset(windowed, width, height);
}

void RenderDeviceWindowLink::ReleaseDevice() { device_.ReleaseDevice(); }

}  // namespace Core
