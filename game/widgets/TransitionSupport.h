#pragma once
// Shared pieces of the screen transitions: reading keys without throwing on a
// wrong kind, finding the fade layers, and the steps of the stack swap.

#include "foundation/Color.h"

#include <string>

class VariableSet;
class Layer;
namespace GUI {
class Widget;
}

namespace Transition {

// Each returns the fallback when the key is missing or of another kind.
bool ReadBool(const VariableSet& vars, const std::string& key, bool fallback);
std::string ReadString(const VariableSet& vars, const std::string& key, const std::string& fallback = "");
// Null for a missing, null or other-kind key; `required` logs it.
GUI::Widget* ReadWidget(const VariableSet& vars, const std::string& key, bool required);
bool ReadColor(const VariableSet& vars, const std::string& key, Color& out, bool required);
bool HasKind(const VariableSet& vars, const std::string& key, int kind);
// The loaded layer of the name under `key`, or null.
Layer* ReadLayer(const VariableSet& vars, const std::string& key);

// The layer's widget, logging a missing layer or widget once.
GUI::Widget* FindFadeWidget(const std::string& layerName, const std::string& widgetName);
// False when no such layer is loaded.
bool PushLayerIfLoaded(const std::string& name);
void Tint(GUI::Widget* widget, const Color& color);
void Send(GUI::Widget* widget, const std::string& publisher);
void Call(const std::string& function);

void StopFaerieShowEffect();
void ClearBoundFlags();
void SavePlayerFile();
void PushLayers(Layer* layer1, Layer* layer2, Layer* layer3);

}  // namespace Transition
