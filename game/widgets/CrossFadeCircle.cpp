/*
 * Runs a layer swap as a sequence of flags: darkReached_, then switched_, then finished_. The
 * constructor reads the layers and handlers and sends the circle "Fade_In" with its centre point.
 * Update waits on CircleDone before each stage, so the circle sets the pace and dt is not used.
 * Once finished_ is set, Update does nothing more and IsFinished calls the end handler.
 */
#include "game/widgets/CrossFadeCircle.h"

#include "app/LuaRuntime.h"
#include "foundation/Log.h"
#include "foundation/Message.h"
#include "foundation/VariableSet.h"
#include "game/widgets/CircleFader.h"
#include "game/widgets/TransitionSupport.h"
#include "gui/ScreenImpl.h"
#include "render/RenderDeviceImpl.h"

#include <mutex>

using namespace Transition;

CrossFadeCircle::CrossFadeCircle(VariableSet& vars) : IController("noname")
{
    layer1_ = ReadLayer(vars, "Layer1");
    layer2_ = ReadLayer(vars, "Layer2");
    layer3_ = ReadLayer(vars, "Layer3");
    endHandler_ = ReadString(vars, "EndHandler");
    crossHandler_ = ReadString(vars, "CrossHandler");
    onPushLayers_ = ReadString(vars, "OnPushLayers");
    // The upper-right corner of the render target by default.
    IPoint center;
    if (HasKind(vars, "CenterPoint", VariableSet::kIPoint))
        center = vars.getPoint("CenterPoint");
    else if (Render::device)
        center = IPoint(Render::device->GetTargetWidth(), Render::device->GetTargetHeight());
    hasLayer_ = PushLayerIfLoaded("CircleFader");
    GUI::Widget* widget = FindFadeWidget("CircleFader", "CircleFader");
    circle_ = dynamic_cast<CircleFader*>(widget);
    if (widget && !circle_)
        LogError("Transition widget is not a CircleFader: CircleFader/CircleFader");
    if (circle_) {
        Message message("Fade_In");
        message.getVariables().setPoint("pos", center);
        circle_->AcceptMessage(message);
    }
}

// A missing circle counts as done, so the swap still goes through without a fader: the first
// Update marks the dark, the second swaps and finishes.
bool CrossFadeCircle::CircleDone() const { return !circle_ || circle_->IsDone(); }

void CrossFadeCircle::Update(float /*dt*/)
{
    std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
    if (finished_)
        return;
    if (!switched_ && CircleDone()) {
        // The first pass only tints the circle opaque black and returns. The swap therefore waits
        // for the next Update.
        if (!darkReached_) {
            darkReached_ = true;
            Tint(circle_, Color(0, 0, 0, 255));
            return;
        }
        switched_ = true;
        Core::screen.Clear();
        Call(crossHandler_);
        PushLayers(layer1_, layer2_, layer3_);
        Call(onPushLayers_);
        // The circle's layer goes on again after the new layers and both handlers, so that it
        // covers them when "Fade_Out" starts.
        hasLayer_ = PushLayerIfLoaded("CircleFader");
        Send(circle_, "Fade_Out");
    }
    if (switched_ && CircleDone()) {
        finished_ = true;
        // By name: a script may have put a layer over the circle's while it opened.
        if (hasLayer_)
            Core::screen.RemoveLayer("CircleFader");
    }
}

bool CrossFadeCircle::IsFinished()
{
    std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
    if (finished_)
        Call(endHandler_);
    return finished_;
}
