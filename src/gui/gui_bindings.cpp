#include "gui/gui_bindings.h"

#include <stdexcept>
#include <string>

#include "app/TypeRegistration.h"
#include "app/bind/Bind.h"
#include "foundation/VariableSet.h"
#include "gui/ControllerManager.h"
#include "gui/MessageManagerImpl.h"
#include "render/ResourceManagerImpl.h"

namespace {

bool LoadText(const std::string& path)
{
    return Core::resourceManager.LoadTextTableOds(path) || Core::resourceManager.LoadTextTableXml(path);
}

void ClearTexts() { Core::resourceManager.ClearTexts(); }

IController* CreateController(const Core::ControllerFactory& factory, const std::string& typeName,
                              VariableSet& variables)
{
    return Core::kernel.KeepUnclaimed(factory.Create(typeName, variables));
}

void AddController(Core::ControllerManager& manager, IController* controller)
{
    if (!controller)
        throw std::runtime_error("addController: no controller");
    if (!manager.ClaimController(controller))
        throw std::runtime_error("addController: the controller is not waiting to be added (" + controller->name +
                                 ")");
}

}  // namespace

void RegisterTextTableScriptFunctions(lua_State* L)
{
    Bind::Module(L).def("LoadText", &LoadText).def("ClearTexts", &ClearTexts);
}

void RegisterControllerScriptClasses(lua_State* L)
{
    Bind::Class<Core::ControllerManager>(L, "ControllerManager").def("addController", &AddController);
    Bind::Class<Core::ControllerFactory>(L, "TControllerFactory").def("Create", &CreateController);
    Bind::Class<IController>(L, "IController");
}

void RegisterMessageManagerScriptClass(lua_State* L)
{
    Bind::Class<Core::MessageManagerImpl>(L, "MessageManager")
        .def("putMessage", &Core::MessageManagerImpl::putMessage)
        .def("ClearAll", &Core::MessageManagerImpl::ClearAll);
}
