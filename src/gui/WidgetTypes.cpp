/*
 * Builds the table that pairs widget type names with the factory functions making their classes.
 */
#include "gui/WidgetTypes.h"

#include "gui/DelegateWidget.h"
#include "gui/LayeredAnimation.h"
#include "gui/Panel.h"
#include "gui/RoundButton.h"
#include "gui/SmoothButton.h"
#include "gui/StaticText.h"
#include "gui/TimeFactorWidget.h"
#include "gui/VideoWidget.h"

namespace GUI {

Core::TypeOffers<Core::WidgetFactory> WidgetTypeOffers()
{
    using Factory = Core::WidgetFactory;
    // The name and the class can differ: "Button" makes a SmoothButton, while the Button class
    // goes by "OldButton", and "ListBox" makes a TextList. Check the right-hand side before
    // changing a class on the strength of its type name. A new type needs a row here and its
    // header above.
    return {
        {"Button", &Factory::Make<SmoothButton>},
        {"OldButton", &Factory::Make<Button>},
        {"EditBox", &Factory::Make<EditBox>},
        {"ListBox", &Factory::Make<TextList>},
        {"CheckBox", &Factory::Make<CheckButton>},
        {"Panel", &Factory::Make<Panel>},
        {"Slider", &Factory::Make<Slider>},
        {"Text", &Factory::Make<StaticText>},
        {"LayeredAnimation", &Factory::Make<LayeredAnimation>},
        {"RoundButton", &Factory::Make<RoundButton>},
        {"SolidRect", &Factory::Make<SolidRect>},
        {"VideoWidget", &Factory::Make<VideoWidget>},
        {"TimeFactorWidget", &Factory::Make<TimeFactorWidget>},
        {"ProgressBar", &Factory::Make<ProgressBar>},
        {"DelegateWidget", &Factory::Make<DelegateWidget>},
    };
}

}  // namespace GUI
