#pragma once

// The one Lua interpreter of the process: creating it, running files and text
// chunks, calling global script functions by name, and turning every script
// failure into log lines with a stack trace. Failures are logged here and never
// reach the caller as exceptions, except that a run-time error in a script file
// run directly by engine code (no script call around it) ends the process with
// exit code 1 once it is logged.

#include <mutex>
#include <string>

#include "app/bind/Bind.h"

// The interpreter created at start-up; never closed.
extern lua_State* Lua_MainState;
// Where calls from engine code go: the main state, or the coroutine of the
// script thread being resumed. Read and switched only under Lua_ScriptLock.
extern lua_State* Lua_CurrentState;
// Only the thread holding it runs script code. The outermost engine lock: never
// start waiting for it while holding the screen, resource, sound or log lock.
extern std::recursive_mutex Lua_ScriptLock;

// Points Lua_CurrentState at `L` for a scope and restores it on the way out,
// also when an exception passes. The caller holds Lua_ScriptLock.
class LuaCurrentStateScope {
public:
    explicit LuaCurrentStateScope(lua_State* L) : saved_(Lua_CurrentState) { Lua_CurrentState = L; }
    ~LuaCurrentStateScope() { Lua_CurrentState = saved_; }
    LuaCurrentStateScope(const LuaCurrentStateScope&) = delete;
    LuaCurrentStateScope& operator=(const LuaCurrentStateScope&) = delete;

private:
    lua_State* saved_;
};

void Lua_CreateState();
// Pushes the compiled chunk of the script file onto L, or the error message;
// returns the load status. The packs come first, then the language folder,
// then the plain path with the file layer's rules. Takes no lock.
int LoadScriptChunk(lua_State* L, const std::string& path);
// Looks in the tar packs, then in the language folder, then at the plain path.
void Lua_RunFile(const std::string& path);
void Lua_DoString(const std::string& text);
void Lua_DoString(const char* text);

// Writes `text` (when not empty), then runs Lua_ErrorHandler on `L`.
void Lua_ReportError(lua_State* L, const std::string& text);
// Writes the value on top of the stack and a stack trace; returns 1 and leaves
// the stack as it was. The error function of every protected call.
int Lua_ErrorHandler(lua_State* L);
std::string Lua_StackTrace(lua_State* L, bool withLocals);
// The text form of any script value; empty for no value. Cycles and depth are
// cut short ("{...}") and long texts end in "...".
std::string Lua_ValueToText(const Bind::Object& value);
// A black, time-stamped log line.
void Lua_LogLine(const std::string& text);

// Reports a failed call by name: the line "LUA: Error in call <name>: <what>",
// then the error value on top of `L` and a trace. Used by CallLuaFunction.
void Lua_ReportCallError(lua_State* L, const char* name, const char* what);

// Calls the global script function `name` on Lua_CurrentState with the
// arguments; returns its result converted to R, or R's zero value after
// logging when the call fails or the result does not convert (a missing
// result included). Holds Lua_ScriptLock for the whole call.
template <class R = void, class... A>
R CallLuaFunction(const char* name, const A&... args) {
    std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
    lua_State* L = Lua_CurrentState;
    if (!L) return R();
    const int top = lua_gettop(L);
    try {
        return Bind::call_function<R>(L, name, args...);
    } catch (const Bind::Error& e) {
        Lua_ReportCallError(e.state(), name, e.what());
    } catch (const Bind::CastError& e) {
        Lua_ReportError(e.state(), std::string("LUA: Cast error: ") + e.what());
    } catch (const std::exception& e) {
        Lua_ReportCallError(L, name, e.what());
    }
    lua_settop(L, top);
    return R();
}

template <class R = void, class... A>
R CallLuaFunction(const std::string& name, const A&... args) {
    return CallLuaFunction<R>(name.c_str(), args...);
}

void CallLuaFunctionWithString(const char* name, const std::string& text);
// The string-to-bool instance ("CheckFaerieMouseDown"): false when the call fails.
bool CallLuaFunctionWithStringBool(const char* name, const std::string& text);
// "GetCurrentTutorialState"(faerie name): empty when the call fails.
std::string CallLuaGetCurrentTutorialState(const std::string& faerieName);
// "StartLevelBGM"(level).
void CallLuaStartLevelBGM(int level);
// "OnFinishEndCard"(): false when the call fails.
bool CallLuaOnFinishEndCard();
// "getfenv"(0): the environment of the current state; empty without interpreter.
Bind::Object CallLuaGetfenv();
