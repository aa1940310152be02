#include "gui/gui_bindings.h"

#include <string>

#include "app/bind/Bind.h"
#include "render/ResourceManagerImpl.h"

namespace {

bool LoadText(const std::string& path)
{
    return Core::resourceManager.LoadTextTableOds(path) || Core::resourceManager.LoadTextTableXml(path);
}

void ClearTexts() { Core::resourceManager.ClearTexts(); }

}  // namespace

void RegisterTextTableScriptFunctions(lua_State* L)
{
    Bind::Module(L).def("LoadText", &LoadText).def("ClearTexts", &ClearTexts);
}
