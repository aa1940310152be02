/*
 * Binds four member functions of Core::TimeMachine, each under its C++ name; it describes the
 * class and creates no object.
 */
#include "app/timemachine_bindings.h"

#include "app/TimeMachine.h"
#include "app/bind/Bind.h"

void RegisterTimeMachineScriptClass(lua_State* L)
{
    Bind::Class<Core::TimeMachine>(L, "TimeMachine")
        .def("doString", &Core::TimeMachine::doString)
        .def("doMessage", &Core::TimeMachine::doMessage)
        .def("getState", &Core::TimeMachine::getState)
        .def("cancelJob", &Core::TimeMachine::cancelJob);
}
