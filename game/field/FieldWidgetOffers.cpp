#include "game/field/FieldWidgetOffers.h"

Core::TypeOffers<Core::WidgetFactory> FieldWidgetOffers()
{
    // "GameField" joins with the field's construction from its layer element.
    return {};
}
