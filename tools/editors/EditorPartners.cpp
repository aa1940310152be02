#include "tools/editors/EditorPartners.h"

#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/Widget.h"

namespace EditorPartners {

Layer* FindLayer(const std::string& layer)
{
    // getLayer logs a missing layer; a dialog without its partner is normal.
    return Core::gui.IsLayerLoaded(layer) ? Core::gui.getLayer(layer) : nullptr;
}

GUI::Widget* Find(const std::string& layer, const std::string& widget)
{
    Layer* found = FindLayer(layer);
    return found ? found->getWidget(widget) : nullptr;
}

bool Send(const std::string& layer, const std::string& widget, const Message& message)
{
    GUI::Widget* partner = Find(layer, widget);
    if (!partner)
        return false;
    partner->AcceptMessage(message);
    return true;
}

}  // namespace EditorPartners
