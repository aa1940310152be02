#pragma once

struct lua_State;

// The free functions "LoadText" (file name; the OpenDocument form, then the
// XML Spreadsheet form; returns whether one was read) and "ClearTexts".
void RegisterTextTableScriptFunctions(lua_State* L);
