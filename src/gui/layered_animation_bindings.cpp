#include "gui/layered_animation_bindings.h"

#include "app/LuaRuntime.h"
#include "app/bind/Bind.h"
#include "gui/LayerSet.h"
#include "gui/LayeredAnimation.h"

#include <map>
#include <string>

namespace {

// The set whose table each scene global holds. Main thread only.
std::map<std::string, const LayerSet*>& Publishers()
{
    static std::map<std::string, const LayerSet*> publishers;
    return publishers;
}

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
    Publishers()[set.name] = &set;
}

void WithdrawSceneTable(const LayerSet& set)
{
    const auto found = Publishers().find(set.name);
    if (found == Publishers().end() || found->second != &set)
        return;
    Publishers().erase(found);
    std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
    if (lua_State* L = Lua_MainState) {
        lua_pushnil(L);
        lua_setglobal(L, set.name.c_str());
    }
}
