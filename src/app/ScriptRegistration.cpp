/*
 * Keeps one map from step name to registrar and runs the filled steps in the order of a given
 * list, so the order in which slots are filled has no effect. SetScriptRegistrar checks a name
 * against the three lists, and RunScriptSteps looks up each name of its list and passes over the
 * empty slots. A slot has to be filled before its list is run; a registrar set later waits for the
 * next run.
 */
#include "app/ScriptRegistration.h"

#include "app/TimeMachine.h"
#include "app/application_bindings.h"
#include "app/bind/Bind.h"
#include "app/luathread_bindings.h"
#include "app/timemachine_bindings.h"
#include "foundation/Log.h"
#include "foundation/foundation_bindings.h"

#include <algorithm>
#include <map>

namespace Core {

// Each string is one key, commas included, and has to match the name given to SetScriptRegistrar
// letter for letter. "TimeMachine" (the class) and "timeMachine" (the global) are two separate
// steps.
const std::vector<std::string> kEngineScriptSteps = {
    // Classes.
    "Spline, IPoint, Color",
    "Message, VariableSet",
    "ScreenImpl",
    "GUIManager, Layer, Widget",
    "Effect",
    "ControllerManager, TControllerFactory, IController",
    // Free functions: the application's, then the text tables'.
    "application functions",
    "getPeriod, ease, lerp",
    "LoadText, ClearTexts",
    "LoadEffects, LoadEffectsGroup",
    "SoundSystem",
    "MessageManager",
    "TimeMachine",
    "Vector3",
    "FPoint",
    "LuaThreadManager, RunLuaThread, Thread, LuaThread",
    "layered animations",
    // Globals, in this order.
    "GUI",
    "Screen",
    "Sound",
    "controlFactory",
    "kernel",
    "messageManager",
    "timeMachine",
    "luaThreadManager",
};

const std::vector<std::string> kGameScriptSteps = {
    "GetMemSize",
    "DebuggingFaerie, Faerie",
    "GameInfo",
    "MorphMap",
    "FileExists, Clothes_SetGravity, Clothes_SetDefaultWind",
    "game functions",
};

const std::vector<std::string> kGameScriptGlobals = {
    "gameInfo", "morphMap", "earth_faerie", "fire_faerie", "air_faerie", "water_faerie",
};

namespace {

std::map<std::string, ScriptRegistrar>& Registrars()
{
    static std::map<std::string, ScriptRegistrar> registrars;
    return registrars;
}

bool IsListed(const std::string& step)
{
    for (const auto* list : {&kEngineScriptSteps, &kGameScriptSteps, &kGameScriptGlobals})
        if (std::find(list->begin(), list->end(), step) != list->end()) return true;
    return false;
}

}  // namespace

void SetScriptRegistrar(const std::string& step, ScriptRegistrar registrar)
{
    if (!IsListed(step)) {
        LogError("Script registration has no step " + step);
        return;
    }
    // Filling a slot again replaces its registrar. An empty function is stored too, and
    // HasScriptRegistrar then reports the slot as filled.
    Registrars()[step] = std::move(registrar);
}

bool HasScriptRegistrar(const std::string& step) { return Registrars().count(step) != 0; }

void ClearScriptRegistrars() { Registrars().clear(); }

void RunScriptSteps(lua_State* L, const std::vector<std::string>& steps)
{
    for (const std::string& step : steps) {
        const auto it = Registrars().find(step);
        // Calling an empty std::function throws, so a slot holding one is passed over like a
        // missing one.
        if (it != Registrars().end() && it->second) it->second(L);
    }
}

// Covers only part of the engine's list: steps such as "ScreenImpl" or "GUI" stay empty until
// something else fills them. A name changed here but not in the list is logged and its step
// registers nothing.
void FillEngineScriptRegistrars()
{
    SetScriptRegistrar("Spline, IPoint, Color", &RegisterValueScriptClasses);
    SetScriptRegistrar("Message, VariableSet", &RegisterMessageScriptClasses);
    SetScriptRegistrar("application functions", &RegisterApplicationScriptFunctions);
    SetScriptRegistrar("getPeriod, ease, lerp", &RegisterMathScriptFunctions);
    SetScriptRegistrar("TimeMachine", &RegisterTimeMachineScriptClass);
    SetScriptRegistrar("Vector3", &RegisterVector3ScriptClass);
    SetScriptRegistrar("FPoint", &RegisterFPointScriptClass);
    SetScriptRegistrar("LuaThreadManager, RunLuaThread, Thread, LuaThread", &RegisterLuaThreadScriptApi);
    SetScriptRegistrar("timeMachine", [](lua_State* L) { Bind::Module(L).global("timeMachine", &timeMachine); });
    SetScriptRegistrar("luaThreadManager", &RegisterLuaThreadGlobals);
}

void RegisterEngineScriptApi(lua_State* L) { RunScriptSteps(L, kEngineScriptSteps); }

}  // namespace Core
