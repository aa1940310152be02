#pragma once
// The game's free script functions, in their steps of the registration.

#include <cstdint>
#include <string>

struct lua_State;

// "GetMemSize".
void RegisterMemSizeScriptFunction(lua_State* L);
// "FileExists" (the cloth functions join this step with the faerie model).
void RegisterFileScriptFunctions(lua_State* L);
// "GetContentHeight", "GetContentWidth", "GetGameTime", "Log_WriteMessage",
// "Random", "GetTime", "StartTimer", "putMessageToLayer", "isLayerOnScreen".
void RegisterGameScriptFunctions(lua_State* L);

// "Used memory: <M> <RRR>K" of a working set of that many bytes.
std::string UsedMemoryText(std::uint64_t bytes);
// The process's resident set size in bytes; 0 when it cannot be read.
std::uint64_t WorkingSetBytes();
