/*
 * Pairs each icon strip's type name with the factory function that makes it, as a list for
 * registration.
 */
#include "game/book/IconStripOffers.h"

#include "game/book/BonusIconsListWidget.h"
#include "game/book/CardIconsListWidget.h"

Core::TypeOffers<Core::WidgetFactory> IconStripWidgetOffers()
{
    using F = Core::WidgetFactory;
    return {
        {"CardIconsListWidget", &F::Make<CardIconsListWidget>},
        {"BonusIconsListWidget", &F::Make<BonusIconsListWidget>},
    };
}
