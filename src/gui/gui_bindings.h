#pragma once

struct lua_State;

// The free functions "LoadText" (file name; the OpenDocument form, then the
// XML Spreadsheet form; returns whether one was read) and "ClearTexts".
void RegisterTextTableScriptFunctions(lua_State* L);

// The classes "GUIManager", "Layer" and "Widget", then "getWidget" and
// "setWidget" of "VariableSet", which is registered before them. The value
// classes the members take ("IPoint", "Color", "Message") come first.
void RegisterGuiScriptClasses(lua_State* L);
// The global object "GUI", among the globals at the end of the registration.
void RegisterGuiGlobals(lua_State* L);
