#pragma once

struct lua_State;

// The value classes, in their places of the registration order. Scripts get
// their own copies of these objects.
// "Spline" (a float spline path), "IPoint" and "Color".
void RegisterValueScriptClasses(lua_State* L);
// "Vector3" and "FPoint", registered later than the others.
void RegisterVector3ScriptClass(lua_State* L);
void RegisterFPointScriptClass(lua_State* L);

// The maths functions "getPeriod", "ease" and "lerp".
void RegisterMathScriptFunctions(lua_State* L);

// Registers the script classes "Message" and "VariableSet". The value classes
// their members take ("Color", "IPoint", "Vector3") are registered before
// them; "Widget" adds getWidget/setWidget to "VariableSet" once it exists.
void RegisterMessageScriptClasses(lua_State* L);
