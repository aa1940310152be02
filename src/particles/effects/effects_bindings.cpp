#include "particles/effects/effects_bindings.h"

#include <stdexcept>
#include <string>

#include "app/ScriptLockRelease.h"
#include "app/bind/Bind.h"
#include "gui/Widget.h"
#include "particles/EffectLibrary.h"

namespace {

void LoadEffectsGroup(const std::string& file, const std::string& group)
{
    bool loaded = false;
    {
        // A long file on a loader thread freezes neither the splash nor the loop.
        Core::ScriptLockRelease unlocked;
        loaded = EffectLibrary::Instance().Load(file, group);
    }
    if (!loaded)
        throw std::runtime_error("loading effect '" + file + "' failed");
}

void LoadEffects(const std::string& file) { LoadEffectsGroup(file, "Common"); }

} // namespace

void RegisterEffectScriptClass(lua_State* L)
{
    // An opaque handle: the effect may retire while a script still holds it.
    Bind::Class<ParticleEffect>(L, "Effect");
    Bind::Class<GUI::Widget>(L, "Widget").def("AddEffect", &GUI::Widget::AddEffect);
}

void RegisterEffectScriptFunctions(lua_State* L)
{
    Bind::Module(L).def("LoadEffects", &LoadEffects).def("LoadEffectsGroup", &LoadEffectsGroup);
}
