#pragma once

struct lua_State;

// The class "SoundSystem" and the global "Sound".
void RegisterSoundSystemScriptClass(lua_State* L);
void RegisterSoundGlobal(lua_State* L);
