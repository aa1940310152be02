#include "gui/WidgetTypes.h"

#include "gui/VideoWidget.h"

namespace GUI {

Core::TypeOffers<Core::WidgetFactory> WidgetTypeOffers()
{
    return {{"VideoWidget", &Core::WidgetFactory::Make<VideoWidget>}};
}

}  // namespace GUI
