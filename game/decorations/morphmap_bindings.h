#pragma once
// The morph map in the scripts: the class "MorphMap" with "Load" and
// "Reload", and the global "morphMap".

struct lua_State;

void RegisterMorphMapScriptClass(lua_State* L);
void RegisterMorphMapGlobal(lua_State* L);
