/*
 * Answers the intro widgets' small questions from the global game state, application and GUI, with
 * a fallback where one is absent.
 */
#include "game/frontend/IntroSupport.h"

#include "app/Application.h"
#include "game/state/GameInfo.h"
#include "game/state/IGameInfo.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"

namespace Intro {

bool DeveloperMode()
{
    GameInfo* info = dynamic_cast<GameInfo*>(IGameInfo::Instance());
    return info && info->IsDeveloperMode();
}

int WindowWidth()
{
    Core::Application* app = Core::Application::Get();
    return app ? app->GetWidth() : 800;
}

int WindowHeight()
{
    Core::Application* app = Core::Application::Get();
    return app ? app->GetHeight() : 600;
}

GUI::Widget* FindWidget(const std::string& layer, const std::string& widget)
{
    // Asked first, so getLayer is called just for a loaded layer; its result is still tested for
    // null.
    if (!Core::gui.IsLayerLoaded(layer))
        return nullptr;
    Layer* found = Core::gui.getLayer(layer);
    return found ? found->getWidget(widget) : nullptr;
}

}  // namespace Intro
