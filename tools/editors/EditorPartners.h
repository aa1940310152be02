#pragma once
// The level editor's dialogs talk to their partners (the field, the other
// palettes, the confirmation text) by layer and widget name, at once. A
// partner whose layer is not loaded, or who is missing from it, gets nothing.

#include <string>

#include "foundation/Message.h"

namespace GUI {
class Widget;
}
class Layer;

namespace EditorPartners {

// Null, silently, when the layer is not loaded or holds no such widget.
GUI::Widget* Find(const std::string& layer, const std::string& widget);
Layer* FindLayer(const std::string& layer);
// Hands the message to the widget's AcceptMessage; false when it is missing.
bool Send(const std::string& layer, const std::string& widget, const Message& message);

}  // namespace EditorPartners
