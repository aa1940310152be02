#pragma once
// The game's free script functions, in their steps of the registration.

struct lua_State;

// "GetMemSize".
void RegisterMemSizeScriptFunction(lua_State* L);
// "FileExists" (the cloth functions join this step with the faerie model).
void RegisterFileScriptFunctions(lua_State* L);
// "GetContentHeight", "GetContentWidth", "GetGameTime", "Log_WriteMessage",
// "Random", "GetTime", "StartTimer", "putMessageToLayer", "isLayerOnScreen".
void RegisterGameScriptFunctions(lua_State* L);
