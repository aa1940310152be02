/*
 * Makes layered animation sets reachable from Lua: registration binds the types and the subtitle
 * setters, and publishing a set builds a global table that points at its live layers and objects.
 * Publishing also files that table in the Lua registry under the set's address, and withdrawing
 * reads it back to decide whether the global is still the set's own. Both work on the main state
 * under the script lock, and the set's name must stay the same between them.
 */
#include "gui/layered_animation_bindings.h"

#include "app/LuaRuntime.h"
#include "app/bind/Bind.h"
#include "gui/LayerSet.h"
#include "gui/LayeredAnimation.h"

namespace {

// The registry keeps each set's table under the set's address, so that the
// set can tell whether the global still holds it.
void* TableKey(const LayerSet& set) { return const_cast<LayerSet*>(&set); }

}  // namespace

void RegisterLayeredAnimationScriptApi(lua_State* L)
{
    Bind::Class<LayerSet>(L, "LayerSet").def("getLayer", &LayerSet::getLayer);

    Bind::Class<AnimLayer>(L, "AnimLayer")
        .def_readwrite("x", &AnimLayer::x)
        .def_readwrite("y", &AnimLayer::y)
        .def_readwrite("scale", &AnimLayer::scale)
        .def_readwrite("isVisible", &AnimLayer::isVisible)
        .def("getObject", &AnimLayer::getObject);

    Bind::Class<LayerObject>(L, "LayerObject")
        .def_readwrite("x", &LayerObject::x)
        .def_readwrite("y", &LayerObject::y)
        .def_readwrite("rotX", &LayerObject::rotX)
        .def_readwrite("rotY", &LayerObject::rotY)
        .def_readwrite("scale", &LayerObject::scale)
        .def_readwrite("scaleX", &LayerObject::scaleX)
        .def_readwrite("scaleY", &LayerObject::scaleY)
        .def_readwrite("angle", &LayerObject::angle)
        .def_readwrite("isVisible", &LayerObject::isVisible)
        .def_readwrite("color", &LayerObject::color)
        .def("Do", [](LayerObject& object, const std::string& command) { object.Command(command); });

    // These write the one shared sceneSubtitle, so a later call replaces what an earlier one
    // stored.
    Bind::Module(L)
        .def("SetIdTextScene",
             [](int scene, int x, int y) {
                 sceneSubtitle.scene = scene;
                 sceneSubtitle.x = x;
                 sceneSubtitle.y = y;
             })
        .def("SetAlpha", [](int alpha) { sceneSubtitle.alpha = alpha; })
        .def("SetSpeed", [](int speed) { sceneSubtitle.speed = speed; });
}

void PublishSceneTable(const LayerSet& set)
{
    std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
    lua_State* L = Lua_MainState;
    if (!L)
        return;
    Bind::Object scene = Bind::newtable(L);
    for (const auto& layer : set.layers) {
        Bind::Object entry = Bind::newtable(L);
        entry.set("layer", layer.get());
        for (const auto& object : layer->objects)
            entry.set(object->name, object.get());
        scene.set(layer->name, entry);
    }
    Bind::globals(L).set(set.name, scene);
    // The global is read back to put the table itself on the stack as the value; lua_rawset then
    // pops key and value.
    lua_pushlightuserdata(L, TableKey(set));
    lua_getglobal(L, set.name.c_str());
    lua_rawset(L, LUA_REGISTRYINDEX);
}

void WithdrawSceneTable(const LayerSet& set)
{
    std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
    lua_State* L = Lua_MainState;
    if (!L)
        return;
    lua_pushlightuserdata(L, TableKey(set));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_isnil(L, -1)) {
        lua_getglobal(L, set.name.c_str());
        // Tables compare by identity. If sets A and B are both named "intro" and B was published
        // last, withdrawing A finds B's table and leaves the global alone.
        if (lua_rawequal(L, -1, -2)) {
            lua_pushnil(L);
            lua_setglobal(L, set.name.c_str());
        }
        lua_pop(L, 1);
        // The entry goes in either case: it would keep the table alive, and a later set at the
        // same address would find it.
        lua_pushlightuserdata(L, TableKey(set));
        lua_pushnil(L);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
    // Pops what lua_rawget left, nil or table, so the stack ends at its starting height.
    lua_pop(L, 1);
}
