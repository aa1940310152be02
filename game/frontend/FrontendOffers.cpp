/*
 * Pairs the type names of the front end's widgets with the factory functions that make them, as
 * one table returned by value.
 */
#include "game/frontend/FrontendOffers.h"

#include "game/frontend/Credits.h"
#include "game/frontend/FinalScreen.h"
#include "game/frontend/FrontendWidgets.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MainMenuFirstPlane.h"
#include "game/frontend/MoreKorvaneGamesWidget.h"
#include "game/frontend/IntroStairsWidget.h"
#include "game/frontend/PulsingHoleWidget2.h"
#include "game/frontend/TextWidget.h"

Core::TypeOffers<Core::WidgetFactory> FrontendWidgetOffers()
{
    using F = Core::WidgetFactory;
    // Each entry instantiates F::Make for its class, so a new widget needs its header included
    // above as well as a line here.
    return {
        {"Options", &F::Make<Options>},
        {"Profiles", &F::Make<Profiles>},
        {"MainMenu", &F::Make<MainMenu>},
        {"MainMenuFirstPlane", &F::Make<MainMenuFirstPlane>},
        {"Credits", &F::Make<Credits>},
        {"FinalScreen", &F::Make<FinalScreen>},
        {"MoreKorvaneGamesWidget", &F::Make<MoreKorvaneGamesWidget>},
        {"TextWidget", &F::Make<TextWidget>},
        {"IntroStairsWidget", &F::Make<IntroStairsWidget>},
        {"PulsingHoleWidget2", &F::Make<PulsingHoleWidget2>},
    };
}
