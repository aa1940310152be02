#include "gui/WidgetTypes.h"

#include "gui/Panel.h"
#include "gui/SmoothButton.h"
#include "gui/StaticText.h"
#include "gui/VideoWidget.h"

namespace GUI {

Core::TypeOffers<Core::WidgetFactory> WidgetTypeOffers()
{
    using Factory = Core::WidgetFactory;
    return {
        {"Button", &Factory::Make<SmoothButton>},
        {"OldButton", &Factory::Make<Button>},
        {"EditBox", &Factory::Make<EditBox>},
        {"ListBox", &Factory::Make<TextList>},
        {"CheckBox", &Factory::Make<CheckButton>},
        {"Panel", &Factory::Make<Panel>},
        {"Slider", &Factory::Make<Slider>},
        {"Text", &Factory::Make<StaticText>},
        {"SolidRect", &Factory::Make<SolidRect>},
        {"ProgressBar", &Factory::Make<ProgressBar>},
        {"VideoWidget", &Factory::Make<VideoWidget>},
    };
}

}  // namespace GUI
