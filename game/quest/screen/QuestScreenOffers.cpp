/*
 * Pairs the type name "QuestWidget" with the factory that makes the quest screen's widget.
 */
#include "game/quest/screen/QuestScreenOffers.h"

#include "game/quest/screen/QuestWidget.h"

Core::TypeOffers<Core::WidgetFactory> QuestScreenOffers()
{
    using F = Core::WidgetFactory;
    return {
        {"QuestWidget", &F::Make<QuestWidget>},
    };
}
