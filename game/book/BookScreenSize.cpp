/*
 * Measures anew on each call; without an application the render device must already exist, as it
 * is used unchecked.
 */
#include "game/book/BookScreenSize.h"

#include "app/Application.h"
#include "render/RenderDeviceImpl.h"

IPoint BookContentSize()
{
    if (const Core::Application* application = Core::Application::Get())
        return IPoint(application->GetWidth(), application->GetHeight());
    return IPoint(Render::device->GetTargetWidth(), Render::device->GetTargetHeight());
}
