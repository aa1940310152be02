#include "tools/editors/EditorOffers.h"

Core::TypeOffers<Core::WidgetFactory> EditorWidgetOffers()
{
    return {};
}
