/*
 * Pairs three widget type names with the factory's Make function for the matching class; the table
 * holds function pointers, so no widget is built here.
 */
#include "game/state/screens/AchievementScreenOffers.h"

#include "game/state/screens/AchievementsBlocks.h"
#include "game/state/screens/AchievementsSlider.h"
#include "game/state/screens/AchievementsWidget.h"

Core::TypeOffers<Core::WidgetFactory> AchievementScreenOffers()
{
    using F = Core::WidgetFactory;
    return {
        {"AchievementsWidget", &F::Make<AchievementsWidget>},
        {"AchievementsBlocks", &F::Make<AchievementsBlocks>},
        {"AchievementsSlider", &F::Make<AchievementsSlider>},
    };
}
