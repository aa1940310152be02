/*
 * Exposes the GUI, screen, controller and message classes and the text table to Lua through Bind,
 * one registration function for each group. Most entries bind a member function directly; free
 * functions stand in where a call needs a check or an ownership step. A controller created by a
 * script is first kept by the kernel as unclaimed, and addController then has the manager claim
 * it.
 */
#include "gui/gui_bindings.h"

#include "app/ScriptLockRelease.h"

#include <stdexcept>
#include <string>

#include "app/TypeRegistration.h"
#include "app/bind/Bind.h"
#include "foundation/VariableSet.h"
#include "gui/ControllerManager.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/MessageManagerImpl.h"
#include "gui/ScreenImpl.h"
#include "gui/Widget.h"
#include "render/ResourceManagerImpl.h"

namespace {

bool LoadText(const std::string& path)
{
    // The guard lives until the return, so it covers both load attempts; code in its scope must
    // not touch the Lua state.
    Core::ScriptLockRelease unlocked;
    // The XML reader runs only when the ODS reader reports failure, and the result is false when
    // both fail.
    return Core::resourceManager.LoadTextTableOds(path) || Core::resourceManager.LoadTextTableXml(path);
}

void ClearTexts() { Core::resourceManager.ClearTexts(); }

IController* CreateController(const Core::ControllerFactory& factory, const std::string& typeName,
                              VariableSet& variables)
{
    // A script may drop the result without adding it to a manager, so the kernel keeps track of
    // the controller until it is claimed.
    return Core::kernel.KeepUnclaimed(factory.Create(typeName, variables));
}

// Both refusals throw, so a normal return means that the manager has claimed the controller.
void AddController(Core::ControllerManager& manager, IController* controller)
{
    if (!controller)
        throw std::runtime_error("addController: no controller");
    // Not waiting means possibly deleted already: nothing is read from it.
    if (!manager.ClaimController(controller))
        throw std::runtime_error("addController: the controller is not waiting to be added");
}

}  // namespace

void RegisterTextTableScriptFunctions(lua_State* L)
{
    Bind::Module(L).def("LoadText", &LoadText).def("ClearTexts", &ClearTexts);
}

void RegisterGuiScriptClasses(lua_State* L)
{
    using GetLayer = Layer* (Core::GUIManager::*)(const std::string&);

    // The cast selects the overload that takes a name and returns a plain Layer pointer.
    Bind::Class<Core::GUIManager>(L, "GUIManager")
        .def("getLayer", static_cast<GetLayer>(&Core::GUIManager::getLayer))
        .def("LoadLayers", &Core::GUIManager::LoadLayers)
        .def("ReloadLayers", &Core::GUIManager::ReloadLayers);

    Bind::Class<Layer>(L, "Layer")
        .def("getWidget", &Layer::getWidget)
        .def("SetAllowDeinit", &Layer::SetAllowDeinit)
        .def("IsAllowDeinit", &Layer::IsAllowDeinit)
        .def("BroadcastMessage", &Layer::BroadcastMessage);

    // QueryState and AcceptMessage are virtual, so a call through this base class reaches the
    // override of the actual widget: a "Play" message sent from a script restarts a VideoWidget.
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

// Scripts get the address of the engine's own object, so their calls act on the same layers the
// engine uses.
void RegisterGuiGlobals(lua_State* L) { Bind::Module(L).global("GUI", &Core::gui); }

void RegisterScreenScriptClass(lua_State* L)
{
    using Screen = Core::ScreenImpl;
    using ByLayer = void (Screen::*)(Layer*);
    using ByName = void (Screen::*)(const std::string&);
    using MoveLayer = void (Screen::*)(Layer*, const std::string&, int);
    using MoveByName = void (Screen::*)(const std::string&, const std::string&, int);
    using EliminateTop = void (Screen::*)(const std::string&, int);

    // Several names are registered twice, and the arguments tell the two apart. fadeToLayer and
    // pushLayer take either a Layer or its name first; eliminateLayer takes one string and a
    // number, or two strings and a number. Each cast must name its overload exactly, as a bare
    // member address would be ambiguous.
    Bind::Class<Screen>(L, "ScreenImpl")
        .def("fadeToLayer", static_cast<MoveLayer>(&Screen::fadeToLayer))
        .def("fadeToLayer", static_cast<MoveByName>(&Screen::fadeToLayer))
        .def("appendLayer", static_cast<MoveLayer>(&Screen::appendLayer))
        .def("appendLayer", static_cast<MoveByName>(&Screen::appendLayer))
        .def("eliminateLayer", static_cast<EliminateTop>(&Screen::eliminateLayer))
        .def("eliminateLayer", static_cast<MoveByName>(&Screen::eliminateLayer))
        .def("eliminateLayers", &Screen::eliminateLayers)
        .def("pushLayer", static_cast<ByLayer>(&Screen::pushLayer))
        .def("pushLayer", static_cast<ByName>(&Screen::pushLayer))
        .def("popLayer", &Screen::popLayer)
        .def("setDebugLayer", static_cast<ByLayer>(&Screen::setDebugLayer))
        .def("setDebugLayer", static_cast<ByName>(&Screen::setDebugLayer))
        .def("Clear", &Screen::Clear)
        .def("RemoveLayer", &Screen::RemoveLayer)
        .def("StoreSnapShot", &Screen::StoreSnapShot)
        .def("LoadSnapShot", &Screen::LoadSnapShot)
        .def("isLayerOnScreen", &Screen::isLayerOnScreen)
        .def("getMainLayerName", &Screen::getMainLayerName);
}

void RegisterControllerScriptClasses(lua_State* L)
{
    // AddController takes the manager as its first parameter, which lets a free function serve as
    // a method.
    Bind::Class<Core::ControllerManager>(L, "ControllerManager").def("addController", &AddController);
    Bind::Class<Core::ControllerFactory>(L, "TControllerFactory").def("Create", &CreateController);
    // Registered without methods: scripts can hold a controller and pass it to addController, but
    // call nothing on it.
    Bind::Class<IController>(L, "IController");
}

void RegisterMessageManagerScriptClass(lua_State* L)
{
    // The script name drops the "Impl" of the class, whereas the screen class above keeps it.
    Bind::Class<Core::MessageManagerImpl>(L, "MessageManager")
        .def("putMessage", &Core::MessageManagerImpl::putMessage)
        .def("ClearAll", &Core::MessageManagerImpl::ClearAll);
}
