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

// "ScreenImpl": the stack, transition and snapshot operations and the two
// queries, those taking a layer as a "Layer" or by name.
void RegisterScreenScriptClass(lua_State* L);

// "ControllerManager" ("addController"), "TControllerFactory" ("Create") and
// "IController" (no members). A controller made by "Create" belongs to no one
// until "addController" hands it to the manager; until then the manager keeps
// it among the unclaimed ones. Adding nil, or a controller that is not waiting
// to be added, is a script error.
void RegisterControllerScriptClasses(lua_State* L);

// "MessageManager" ("putMessage", "ClearAll"); "Message" is registered before it.
void RegisterMessageManagerScriptClass(lua_State* L);
