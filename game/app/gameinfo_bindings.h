#pragma once

struct lua_State;

// The script class "GameInfo" over the game state.
void RegisterGameInfoScriptClass(lua_State* L);
// The global "gameInfo": the application's game state.
void RegisterGameInfoGlobal(lua_State* L);
