#include "game/field/FieldWidgetOffers.h"

#include "game/field/GameField.h"

Core::TypeOffers<Core::WidgetFactory> FieldWidgetOffers()
{
    using F = Core::WidgetFactory;
    return {{"GameField", &F::Make<GameField>}};
}
