#include "gui/WidgetTypes.h"

namespace GUI {

Core::TypeOffers<Core::WidgetFactory> WidgetTypeOffers() { return {}; }

}  // namespace GUI
