#pragma once

struct lua_State;

// Registers the classes "LuaThreadManager" and "LuaThread" and the functions
// "RunLuaThread" and "Thread".
void RegisterLuaThreadScriptApi(lua_State* L);
// Sets the global object "luaThreadManager".
void RegisterLuaThreadGlobals(lua_State* L);
