#pragma once
// An 800 x 600 window filled by the picture, so that window points map
// straight to back-buffer points: what tests connect to the input state to
// place the mouse.

#include "app/WindowLinks.h"
#include "foundation/FRect.h"
#include "foundation/IRect.h"

namespace testsupport {

class PlainWindowDevice : public Core::WindowDevice {
public:
    FRect GetContentRect() const override { return FRect(0.0f, 800.0f, 0.0f, 600.0f); }
    int GetTargetWidth() const override { return 800; }
    int GetTargetHeight() const override { return 600; }
    IRect FindDisplayMode(int, int) override { return IRect(0, 0, 800, 600); }
    void BindWindow(Platform::GLWindow*, int, int) override {}
    void Reset(bool, int, int) override {}
    void ReleaseDevice() override {}
};

}  // namespace testsupport
