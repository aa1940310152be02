#include "game/decorations/morphmap_bindings.h"

#include <string>

#include "app/ScriptLockRelease.h"
#include "app/bind/Bind.h"
#include "game/decorations/MorphMap.h"

namespace {

// A long file on a loader thread freezes neither the splash nor the loop.
void Load(MorphMap& map, const std::string& fileName)
{
    Core::ScriptLockRelease unlocked;
    map.Load(fileName);
}

void Reload(MorphMap& map, const std::string& fileName)
{
    Core::ScriptLockRelease unlocked;
    map.Reload(fileName);
}

}  // namespace

void RegisterMorphMapScriptClass(lua_State* L)
{
    Bind::Class<MorphMap>(L, "MorphMap").def("Load", &Load).def("Reload", &Reload);
}

void RegisterMorphMapGlobal(lua_State* L) { Bind::Module(L).global("morphMap", &MorphMap::Get()); }
