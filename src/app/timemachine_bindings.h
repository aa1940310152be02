#pragma once

struct lua_State;

// Registers the script class "TimeMachine" ("doString", "doMessage",
// "getState", "cancelJob"); "Message" is registered before it. The global
// object "timeMachine" is bound with the other globals.
void RegisterTimeMachineScriptClass(lua_State* L);
