#include "game/widgets/NoTreadLoadSreen.h"

#include "app/Application.h"
#include "app/MainWindow.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "platform/Events.h"
#include "render/RenderDeviceImpl.h"

// Locks. The resource manager calls Step inside its locked sections, and the
// inline start script holds the script lock meanwhile; an event taken here
// reaches the screen through its guard (script lock, then screen lock), the
// reverse of the usual order script -> screen -> manager. That is safe only
// because on the inline path no other thread loads or runs scripts: with
// threaded loading the application installs no load screen, and loader
// threads only count their steps. Every lock a step takes again is one this
// thread already holds (all are recursive), never another thread's.

NoTreadLoadSreen::NoTreadLoadSreen(Core::Application& application) : application_(application) {}

void NoTreadLoadSreen::Start()
{
    layer_ = Core::gui.getLayer("LoadScreen");
    pending_ = 0.0f;
    timer_.Start();
}

void NoTreadLoadSreen::Step()
{
    if (!layer_) return;
    application_.ApplyPendingModeSwitch();

    // One event per step, handed to the window as the main loop does. A quit
    // stops the application, which ends the process at once while loading.
    if (Platform::EventPump* pump = application_.GetEventPump()) {
        Platform::Event event;
        if (pump->Poll(event)) {
            if (Core::MainWindow* window = application_.GetMainWindow()) window->WindowProc(event);
            return;
        }
    }

    pending_ += timer_.GetElapsedTime();
    if (pending_ > kRedrawEvery) pending_ = kMaxLayerStep;
    timer_.Start();
    if (pending_ <= kRedrawEvery) return;
    layer_->Update(pending_);
    pending_ = 0.0f;
    DrawFrame();
}

void NoTreadLoadSreen::DrawFrame()
{
    // No letter box, cursor or overlay: the layer alone, unshifted.
    Render::RenderDeviceImpl& device = *Render::device;
    device.EnableAlphaBlending(true);
    device.SetBlendMode(0);
    device.ResetViewport();
    device.BeginScene();
    device.ResetViewportToTarget();
    device.Begin2D();
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PushMatrix();
    layer_->Draw(1.0f, 0.0f);
    device.PopMatrix();
    device.End2D();
    device.EndScene();
    device.Present();
}
