#pragma once

struct lua_State;

// Registers the script classes "Message" and "VariableSet". The value classes
// their members take ("Color", "IPoint", "Vector3") are registered before
// them; "Widget" adds getWidget/setWidget to "VariableSet" once it exists.
void RegisterMessageScriptClasses(lua_State* L);
