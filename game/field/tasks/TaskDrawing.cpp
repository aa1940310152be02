/*
 * Fills the target or the application's screen with translucent black through one helper, which
 * does nothing without a device or at zero alpha.
 */
#include "game/field/tasks/TaskDrawing.h"

#include <cmath>

#include "app/Application.h"
#include "foundation/Color.h"
#include "foundation/IRect.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/RenderDeviceImpl.h"

namespace taskdraw {

namespace {

void FillBlack(int width, int height, float alpha)
{
    if (!Render::device || alpha <= 0)
        return;
    Render::device->EnableTexturing(false);
    // Clamping keeps the byte from wrapping: 0.5 gives 128, and 1.2 gives 255 rather than 50.
    Render::PushColor(Color(0, 0, 0, static_cast<std::uint8_t>(std::lround(Clamp01(alpha) * 255))));
    Render::DrawRect(IRect(0, 0, width, height));
    Render::PopColor();
    Render::device->EnableTexturing(true);
}

}  // namespace

void FillTargetBlack(float alpha)
{
    if (Render::device)
        FillBlack(Render::device->GetTargetWidth(), Render::device->GetTargetHeight(), alpha);
}

void FillScreenBlack(float alpha)
{
    const Core::Application* app = Core::Application::Get();
    // Without an application the render target's size is used instead.
    if (app)
        FillBlack(app->GetWidth(), app->GetHeight(), alpha);
    else
        FillTargetBlack(alpha);
}

}  // namespace taskdraw
