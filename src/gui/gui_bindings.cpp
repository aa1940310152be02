#include "gui/gui_bindings.h"

#include <string>

#include "app/bind/Bind.h"
#include "foundation/VariableSet.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/Widget.h"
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

void RegisterGuiScriptClasses(lua_State* L)
{
    using GetLayer = Layer* (Core::GUIManager::*)(const std::string&);

    Bind::Class<Core::GUIManager>(L, "GUIManager")
        .def("getLayer", static_cast<GetLayer>(&Core::GUIManager::getLayer))
        .def("LoadLayers", &Core::GUIManager::LoadLayers)
        .def("ReloadLayers", &Core::GUIManager::ReloadLayers);

    Bind::Class<Layer>(L, "Layer")
        .def("getWidget", &Layer::getWidget)
        .def("SetAllowDeinit", &Layer::SetAllowDeinit)
        .def("IsAllowDeinit", &Layer::IsAllowDeinit)
        .def("BroadcastMessage", &Layer::BroadcastMessage);

    Bind::Class<GUI::Widget>(L, "Widget")
        .def("getChild", &GUI::Widget::getChild)
        .def("setPosition", &GUI::Widget::setPosition)
        .def("isVisible", &GUI::Widget::isVisible)
        .def("setVisible", &GUI::Widget::setVisible)
        .def("setUpdate", &GUI::Widget::setUpdate)
        .def("setColor", &GUI::Widget::setColor)
        .def("QueryState", &GUI::Widget::QueryState)
        .def("AcceptMessage", &GUI::Widget::AcceptMessage);

    Bind::Class<VariableSet>(L, "VariableSet")
        .def("getWidget", &VariableSet::getWidget)
        .def("setWidget", &VariableSet::setWidget);
}

void RegisterGuiGlobals(lua_State* L) { Bind::Module(L).global("GUI", &Core::gui); }
