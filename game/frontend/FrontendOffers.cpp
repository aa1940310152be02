#include "game/frontend/FrontendOffers.h"

#include "game/frontend/FrontendWidgets.h"
#include "game/frontend/MainMenu.h"

Core::TypeOffers<Core::WidgetFactory> FrontendWidgetOffers()
{
    using F = Core::WidgetFactory;
    return {
        {"Options", &F::Make<Options>},
        {"Profiles", &F::Make<Profiles>},
        {"MainMenu", &F::Make<MainMenu>},
    };
}
