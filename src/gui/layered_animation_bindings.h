#pragma once

struct lua_State;
class LayerSet;

// The classes "LayerSet", "AnimLayer" and "LayerObject" (every object kind is
// a "LayerObject" to scripts; its "color" is the object's own) and the free
// functions "SetIdTextScene", "SetAlpha" and "SetSpeed". "Color" comes first.
void RegisterLayeredAnimationScriptApi(lua_State* L);

// The global named after the set: a table of its layers by name, each a table
// of "layer" (the layer) and then its objects by name, so an object named
// "layer" replaces the layer's entry. Nothing without an interpreter.
void PublishSceneTable(const LayerSet& set);

// A set going away clears its global while it still holds the set's table
// (a later set or a script may have put something else there): the table
// reaches the set's objects themselves.
void WithdrawSceneTable(const LayerSet& set);
