#pragma once
// The one place that fixes the order of the script registration. Each step is
// one registrar of one subsystem, taking the interpreter. The engine's and the
// game's steps are slots named here; a subsystem fills its slot at start-up
// (libraries above this one cannot be called from here), and a slot still
// empty registers nothing.

#include <functional>
#include <string>
#include <vector>

struct lua_State;

namespace Core {

using ScriptRegistrar = std::function<void(lua_State*)>;

// The engine's steps, in order: classes, free functions, then globals.
extern const std::vector<std::string> kEngineScriptSteps;
// The game's steps before the engine's, and its globals after them.
extern const std::vector<std::string> kGameScriptSteps;
extern const std::vector<std::string> kGameScriptGlobals;

// Fills a slot of one of the lists; a name no list holds is logged and ignored.
void SetScriptRegistrar(const std::string& step, ScriptRegistrar registrar);
bool HasScriptRegistrar(const std::string& step);
// Empties every slot (tests).
void ClearScriptRegistrars();

// Runs the filled slots of one list in its order.
void RunScriptSteps(lua_State* L, const std::vector<std::string>& steps);

// The engine's own registrars (messages, delayed jobs, script threads, the
// application's free functions and the globals of this library) into their slots.
void FillEngineScriptRegistrars();

// Core::Application::RegisterScriptApi: the engine's list.
void RegisterEngineScriptApi(lua_State* L);

}  // namespace Core
