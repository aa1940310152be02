/*
 * Does the whole swap in a single Update, in the order clear, cross handler, push, save. After
 * that finished_ turns further updates into no-ops and lets IsFinished call the end handler.
 */
#include "game/widgets/CrossFadeTime.h"

#include "app/LuaRuntime.h"
#include "game/widgets/TransitionSupport.h"
#include "gui/ScreenImpl.h"

#include <mutex>

using namespace Transition;

CrossFadeTime::CrossFadeTime(VariableSet& vars) : IController("CrossFadeTime varset")
{
    layer1_ = ReadLayer(vars, "Layer1");
    needResetHint_ = ReadBool(vars, "NeedResetHint", true);
    needReleaseResources_ = ReadBool(vars, "NeedReleaseResources", true);
    endHandler_ = ReadString(vars, "EndHandler");
    crossHandler_ = ReadString(vars, "CrossHandler");
}

void CrossFadeTime::Update(float /*dt*/)
{
    std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
    if (finished_)
        return;
    StopFaerieShowEffect();
    // The stack is cleared first, so the cross handler runs between the old layers and the new
    // one.
    Core::screen.Clear();
    Call("ResetFadeScreens");
    Call(crossHandler_);
    PushLayers(layer1_, nullptr, nullptr);
    SavePlayerFile();
    finished_ = true;
}

bool CrossFadeTime::IsFinished()
{
    std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
    if (finished_)
        Call(endHandler_);
    return finished_;
}
