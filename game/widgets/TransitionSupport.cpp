/*
 * Supplies the small steps that screen transitions are built from: typed reads from a VariableSet,
 * lookups of fade layers and widgets, and actions on the layer stack, scripts, the render device
 * and the player file. The readers check the kind first and answer a missing key or wrong kind
 * with a fallback, null or false; Tint, Send and PushLayers accept the resulting nulls and skip
 * them. The hooks and the offset source, two function-local statics filled in from outside, are
 * the only state kept here.
 */
#include "game/widgets/TransitionSupport.h"

#include "app/LuaRuntime.h"
#include "foundation/Log.h"
#include "foundation/Message.h"
#include "foundation/VariableSet.h"
#include "game/state/GameInfo.h"
#include "game/widgets/TransitionHooks.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "gui/Widget.h"
#include "render/RenderDeviceImpl.h"

namespace {

// Built on first use, so a source may be set even during the static initialisation of another
// translation unit.
std::function<IPoint()>& OffsetSource()
{
    static std::function<IPoint()> source;
    return source;
}

}  // namespace

TransitionHooks& GetTransitionHooks()
{
    static TransitionHooks hooks;
    return hooks;
}

void SetLayerOffsetSource(std::function<IPoint()> source) { OffsetSource() = std::move(source); }

// The source runs on each call and nothing is cached, so a changed offset shows at once. The test
// is needed because calling an empty std::function throws.
IPoint GetLayerOffset() { return OffsetSource() ? OffsetSource()() : IPoint(); }

namespace Transition {

bool HasKind(const VariableSet& vars, const std::string& key, int kind)
{
    // findName comes first, so getKind is asked only about a key that exists.
    return vars.findName(key) && vars.getKind(key) == kind;
}

bool ReadBool(const VariableSet& vars, const std::string& key, bool fallback)
{
    if (!HasKind(vars, key, VariableSet::kBool))
        return fallback;
    return const_cast<VariableSet&>(vars).getBool(key);
}

std::string ReadString(const VariableSet& vars, const std::string& key, const std::string& fallback)
{
    return HasKind(vars, key, VariableSet::kString) ? vars.getString(key) : fallback;
}

GUI::Widget* ReadWidget(const VariableSet& vars, const std::string& key, bool required)
{
    // A key of the right kind can still hold null; the check below covers that case too.
    GUI::Widget* widget = HasKind(vars, key, VariableSet::kWidget) ? vars.getWidget(key) : nullptr;
    if (!widget && required)
        LogError("Transition key \"" + key + "\" is missing or not a widget");
    return widget;
}

// On false `out` is left untouched, so a colour put there beforehand survives as the default.
bool ReadColor(const VariableSet& vars, const std::string& key, Color& out, bool required)
{
    if (!HasKind(vars, key, VariableSet::kColor)) {
        if (required)
            LogError("Transition key \"" + key + "\" is missing or not a colour");
        return false;
    }
    out = vars.getColor(key);
    return true;
}

Layer* ReadLayer(const VariableSet& vars, const std::string& key)
{
    if (!HasKind(vars, key, VariableSet::kString))
        return nullptr;
    return Core::gui.getLayer(vars.getString(key));
}

GUI::Widget* FindFadeWidget(const std::string& layerName, const std::string& widgetName)
{
    if (!Core::gui.IsLayerLoaded(layerName)) {
        LogError("Transition layer is missing: " + layerName);
        return nullptr;
    }
    GUI::Widget* widget = Core::gui.getLayer(layerName)->getWidget(widgetName);
    if (!widget)
        LogError("Transition widget is missing: " + layerName + "/" + widgetName);
    return widget;
}

bool PushLayerIfLoaded(const std::string& name)
{
    if (!Core::gui.IsLayerLoaded(name))
        return false;
    Core::screen.pushLayer(Core::gui.getLayer(name));
    return true;
}

void Tint(GUI::Widget* widget, const Color& color)
{
    if (widget)
        widget->setColor(color);
}

void Send(GUI::Widget* widget, const std::string& publisher)
{
    if (widget)
        widget->AcceptMessage(Message(publisher));
}

void Call(const std::string& function)
{
    if (!function.empty())
        CallLuaFunction(function);
}

void StopFaerieShowEffect()
{
    if (GetTransitionHooks().stopFaerieShowEffect)
        GetTransitionHooks().stopFaerieShowEffect();
}

void ClearBoundFlags()
{
    if (Render::device)
        Render::device->ClearBoundFlags();
}

void SavePlayerFile()
{
    // The cast gives null both for no instance and for another IGameInfo type; either way nothing
    // is saved.
    if (auto* info = dynamic_cast<GameInfo*>(IGameInfo::Instance()))
        info->Save();
}

// Pushes in argument order and skips nulls: (a, null, c) pushes a, then c.
void PushLayers(Layer* layer1, Layer* layer2, Layer* layer3)
{
    for (Layer* layer : {layer1, layer2, layer3}) {
        if (layer)
            Core::screen.pushLayer(layer);
    }
}

}  // namespace Transition
