#pragma once
// The script class "Effect" with the widgets' "AddEffect", and the free
// functions "LoadEffects" and "LoadEffectsGroup".

struct lua_State;

void RegisterEffectScriptClass(lua_State* L);
void RegisterEffectScriptFunctions(lua_State* L);
