/*
 * Runs screen changes that hide the old layers, swap them while covered and reveal the new ones.
 * One clock, time, drives it: below 1 the cover appears, at 1 the layers change, and at 2 the
 * cover is removed. Update does the work and IsFinished reports the end; the level-complete
 * variant adds a delay before the fade and a wait after it. The methods that run script handlers
 * hold the script lock, which is recursive, so the same thread may take it again.
 */
#include "game/widgets/CrossFade.h"

#include "app/LuaRuntime.h"
#include "foundation/Message.h"
#include "foundation/VariableSet.h"
#include "game/state/GameInfo.h"
#include "game/widgets/TransitionHooks.h"
#include "game/widgets/TransitionSupport.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "gui/Widget.h"

#include <mutex>

using namespace Transition;

namespace {

const Color kClear(0, 0, 0, 0);
const Color kBlack(0, 0, 0, 255);
const Color kWhiteClear(255, 255, 255, 0);
const Color kWhite(255, 255, 255, 255);

// a at t <= 0, b at t >= 1.
Color Blend(const Color& a, const Color& b, float t) { return math::LerpColor(b, a, t); }

bool IsExtras()
{
    auto* info = dynamic_cast<GameInfo*>(IGameInfo::Instance());
    // A missing game info, or one of another class, counts as not extras.
    return info && info->IsExtras();
}

}  // namespace

// --- CrossFade ---

CrossFade::CrossFade(VariableSet& vars) : IController("CrossFade varset")
{
    layer1_ = ReadLayer(vars, "Layer1");
    layer2_ = ReadLayer(vars, "Layer2");
    layer3_ = ReadLayer(vars, "Layer3");
    needResetHint_ = ReadBool(vars, "NeedResetHint", true);
    needReleaseResources_ = ReadBool(vars, "NeedReleaseResources", true);
    endHandler_ = ReadString(vars, "EndHandler");
    crossHandler_ = ReadString(vars, "CrossHandler");
    PushLayerIfLoaded("Cross");
    fadeWidget_ = FindFadeWidget("Cross", "BlackScreen");
    Tint(fadeWidget_, kClear);
}

void CrossFade::Swap()
{
    StopFaerieShowEffect();
    ClearBoundFlags();
    // Clearing also removes the cover layer, so it is pushed again last, above the new layers. The
    // cross handler runs in between, while the old layers are gone and the new ones are not yet
    // there.
    Core::screen.Clear();
    Call("ResetFadeScreens");
    Call(crossHandler_);
    SavePlayerFile();
    PushLayers(layer1_, layer2_, layer3_);
    PushLayerIfLoaded("Cross");
}

void CrossFade::StepFade(float dt)
{
    // At double speed each half lasts 0.5 seconds.
    time += 2.0f * dt;
    if (!switched_ && time >= 1.0f) {
        // The first update past 1 only paints full black and returns, so the slow swap happens
        // behind a black frame. With dt 0.3 the time goes 0.6, 1.2 (black), 1.8 (swap, then blend
        // at 0.8) and 2.4 (finished).
        if (!darkReached_) {
            darkReached_ = true;
            Tint(fadeWidget_, kBlack);
            return;
        }
        switched_ = true;
        Swap();
    }
    if (time >= 2.0f && !finished_) {
        finished_ = true;
        Core::screen.RemoveLayer("Cross");
        return;
    }
    Tint(fadeWidget_, time < 1.0f ? Blend(kClear, kBlack, time) : Blend(kBlack, kClear, time - 1.0f));
}

void CrossFade::Update(float dt)
{
    std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
    StepFade(dt);
}

bool CrossFade::IsFinished()
{
    std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
    if (finished_)
        Call(endHandler_);
    return finished_;
}

// --- CrossFadeWithLogo ---

CrossFadeWithLogo::CrossFadeWithLogo(VariableSet& vars) : CrossFade(vars)
{
    // The base constructor has already pushed the black cover and stored its widget; both give way
    // to the logo here.
    Core::screen.RemoveLayer("Cross");
    PushLayerIfLoaded("CrossFadeLogo");
    fadeWidget_ = FindFadeWidget("CrossFadeLogo", "CrossFadeLogo");
    Tint(fadeWidget_, kClear);
    Send(fadeWidget_, "Upload");
    Send(fadeWidget_, "Init");
    darkReached_ = false;
}

void CrossFadeWithLogo::Update(float dt)
{
    std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
    time += dt;
    if (!switched_ && time >= 1.0f) {
        if (!darkReached_) {
            darkReached_ = true;
            Tint(fadeWidget_, kWhite);
            return;
        }
        switched_ = true;
        Timer timer;
        timer.Start();
        Core::screen.Clear();
        Call("ResetFadeScreens");
        Call(crossHandler_);
        PushLayers(layer1_, layer2_, layer3_);
        PushLayerIfLoaded("CrossFadeLogo");
        Send(fadeWidget_, "Dissapear");
        // The logo stays until 3 s after the swap began, load time included.
        const float elapsed = timer.GetElapsedTime();
        if (elapsed < 3.0f)
            time = elapsed - 2.0f;
    }
    if (time >= 2.0f && !finished_) {
        finished_ = true;
        Core::screen.RemoveLayer("CrossFadeLogo");
        return;
    }
    // time can fall below 1 again after the swap; darkReached_ then keeps the logo from fading in
    // a second time.
    if (time < 1.0f && !darkReached_)
        Tint(fadeWidget_, Blend(kWhiteClear, kWhite, time));
    else if (time > 1.0f)
        Tint(fadeWidget_, Blend(kWhite, kWhiteClear, time - 1.0f));
}

bool CrossFadeWithLogo::IsFinished()
{
    std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
    if (finished_) {
        Call(endHandler_);
        Send(fadeWidget_, "Release");
    }
    return finished_;
}

// --- CrossFadeWithLevelComplete ---

CrossFadeWithLevelComplete::CrossFadeWithLevelComplete(VariableSet& vars) : CrossFade(vars)
{
    extras_ = IsExtras();
    // For extras the black cover is taken off and pushed again after the panel, so that it lies
    // above it.
    if (extras_)
        Core::screen.RemoveLayer("Cross");
    if (GUI::Widget* panel = Panel())
        panel->AcceptMessage(Message("Init"));
    PushLayerIfLoaded("LevelComplete");
    if (extras_) {
        // Already below zero, so the end handler and done_ follow in the same update that finishes
        // the fade.
        remaining_ = -1.0f;
        PushLayerIfLoaded("Cross");
    }
}

GUI::Widget* CrossFadeWithLevelComplete::Panel() const
{
    if (!Core::gui.IsLayerLoaded("LevelComplete"))
        return nullptr;
    return Core::gui.getLayer("LevelComplete")->getWidget("LevelComplete");
}

void CrossFadeWithLevelComplete::Update(float dt)
{
    std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
    const auto& complete = GetTransitionHooks().lastReceiverComplete;
    // The delay runs down only once the hook reports completion, or when no hook is set; until it
    // is used up the fade does not start.
    if (!complete || complete())
        delay_ -= dt;
    if (delay_ > 0.0f)
        return;
    delay_ = 0.0f;
    if (!finished_)
        StepFade(dt);
    GUI::Widget* panel = Panel();
    if (time < 1.0f && panel)
        panel->AcceptMessage(Message("Alpha", static_cast<int>(time * 255.0f)));
    if (switched_ && !bookSent_) {
        if (!extras_) {
            // The swap cleared the screen, so the panel's layer has to be pushed again; bookSent_
            // limits this to one time.
            PushLayerIfLoaded("LevelComplete");
            if (panel)
                panel->AcceptMessage(Message("Book"));
        }
        bookSent_ = true;
    }
    if (finished_) {
        remaining_ -= dt;
        // The end handler runs while up to 2.2 seconds of the wait are left, before done_ is set.
        if (remaining_ < 2.2f && !endHandlerCalled_) {
            endHandlerCalled_ = true;
            Call(endHandler_);
        }
        if (remaining_ <= 0.0f) {
            remaining_ = 0.0f;
            done_ = true;
            if (!extras_)
                Core::screen.RemoveLayer("LevelComplete");
        }
    }
}

// Does not call the end handler, because Update has always called it by the time done_ is true.
bool CrossFadeWithLevelComplete::IsFinished() { return done_; }
