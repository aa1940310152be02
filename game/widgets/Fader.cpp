/*
 * Fades a widget and its direct children from the colour it had at construction to "To", and can
 * zoom a layer along with it. Update advances the phase time; IsFinished reports the end at 1 and
 * does the closing work there: scale, layer, end handler, final colour.
 */
#include "game/widgets/Fader.h"

#include "app/Input.h"
#include "app/LuaRuntime.h"
#include "app/SoundOutput.h"
#include "foundation/VariableSet.h"
#include "game/widgets/TransitionSupport.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "gui/Widget.h"

#include <algorithm>
#include <mutex>

using namespace Transition;

Fader::Fader(VariableSet& vars) : IController("Fader varset")
{
    widget_ = ReadWidget(vars, "Widget", true);
    const bool hasTo = ReadColor(vars, "To", to_, true);
    // Without a widget or a target colour Update does nothing and IsFinished ends at once, still
    // removing the layer and calling the handler.
    broken_ = !widget_ || !hasTo;
    popLayer_ = ReadBool(vars, "PopLayer", false);
    hasLayer_ = HasKind(vars, "Layer", VariableSet::kString);
    layerName_ = ReadString(vars, "Layer");
    hasEndHandler_ = HasKind(vars, "EndHandler", VariableSet::kString);
    endHandler_ = ReadString(vars, "EndHandler");
    if (HasKind(vars, "FaderType", VariableSet::kString)) {
        nameScaled_ = ReadString(vars, "NameScaled");
        if (vars.getString("FaderType") == "Scaled") {
            scaled_ = true;
            Core::GetSoundOutput()->PlaySample("WindowFade");
        }
    }
    if (widget_)
        from_ = widget_->GetColor();
}

Layer* Fader::ZoomLayer() const
{
    // An empty "NameScaled" falls back to the main layer. The name is looked up on each call, so a
    // layer unloaded meanwhile gives null and no stale pointer.
    const std::string name = nameScaled_.empty() ? Core::screen.getMainLayerName() : nameScaled_;
    return !name.empty() && Core::gui.IsLayerLoaded(name) ? Core::gui.getLayer(name) : nullptr;
}

void Fader::TintAll(const Color& color)
{
    if (!widget_)
        return;
    widget_->setColor(color);
    for (GUI::Widget* child : widget_->GetChildren())
        child->setColor(color);
}

void Fader::Update(float dt)
{
    std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
    if (broken_)
        return;
    if (scaled_) {
        if (Layer* layer = ZoomLayer()) {
            // With popLayer_ the layer grows from 1.0 to 1.2, otherwise it shrinks from 1.2 to
            // 1.0; both pass 1.1 at time 0.5. The clamp catches a last step beyond 1.
            const float s = popLayer_ ? 1.0f + 0.2f * time : 1.2f - 0.2f * time;
            layer->scale = std::clamp(s, 1.0f, 1.2f);
        }
    }
    // The colour uses the phase of the frame before.
    TintAll(math::LerpColor(to_, from_, time));
    time += speed_ * dt;
}

bool Fader::IsFinished()
{
    std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
    if (!broken_ && time < 1.0f)
        return false;
    if (Layer* layer = ZoomLayer())
        layer->scale = 1.0f;
    // The layer leaves before the end handler runs, so the handler finds the stack without it.
    if (popLayer_) {
        if (hasLayer_)
            Core::screen.RemoveLayer(layerName_);
        else
            Core::screen.popLayer();
    }
    if (hasEndHandler_)
        Call(endHandler_);
    // Update tints before it advances time, so the exact end colour is set here.
    if (!broken_)
        TintAll(to_);
    // The layers may have changed under a resting mouse, so its position is sent again to refresh
    // the hover.
    Core::screen.MouseMove(Core::Input::GetMousePos());
    return true;
}
