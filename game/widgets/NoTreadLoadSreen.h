#pragma once
// The load screen of the inline loading: after each loaded resource it takes
// at most one window event and, at most every 0.05 s, updates and draws the
// layer "LoadScreen" as one whole frame of its own.

#include "foundation/Timer.h"
#include "render/LoadScreen.h"

class Layer;

namespace Core {
class Application;
}

class NoTreadLoadSreen : public Core::LoadScreen {
public:
    static constexpr float kRedrawEvery = 0.05f;
    // The most time one redraw gives the layer.
    static constexpr float kMaxLayerStep = 0.051f;

    explicit NoTreadLoadSreen(Core::Application& application);

    // Finds the layer "LoadScreen" (logged by the registry when missing).
    void Start() override;
    void Step() override;

    Layer* GetLayer() const { return layer_; }
    float GetPending() const { return pending_; }

private:
    void DrawFrame();

    Core::Application& application_;
    Layer* layer_ = nullptr;
    float pending_ = 0.0f;
    Timer timer_;
};
