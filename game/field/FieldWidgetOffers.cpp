/*
 * Pairs each widget type name with the factory function that makes the widget.
 */
#include "game/field/FieldWidgetOffers.h"

#include "game/field/GameField.h"
#include "game/field/LevelCompleteWidget.h"

Core::TypeOffers<Core::WidgetFactory> FieldWidgetOffers()
{
    using F = Core::WidgetFactory;
    return {{"GameField", &F::Make<GameField>}, {"LevelComplete", &F::Make<LevelCompleteWidget>}};
}
