/*
 * Describes the thread manager, the threads and the functions that start or find them to the
 * binding layer. Classes and functions are registered in one step and the manager object is
 * published in another, so that its class is known by then.
 */
#include "app/luathread_bindings.h"

#include "app/LuaThreadManager.h"
#include "app/bind/Bind.h"

void RegisterLuaThreadScriptApi(lua_State* L) {
    Bind::Class<LuaThreadManager>(L, "LuaThreadManager")
        .def("TerminateAll", &LuaThreadManager::TerminateAll)
        .def("Pause", &LuaThreadManager::Pause)
        .def("Unpause", &LuaThreadManager::Unpause)
        .def("isEmpty", &LuaThreadManager::isEmpty);

    // The three definitions of "RunLuaThread" form one overloaded function, told apart by their
    // arguments. With none the script gets an empty LuaThreadPtr; with one, the second parameter
    // becomes an empty Object, which is not the same as nil.
    Bind::Module(L)
        .def("RunLuaThread", [] { return LuaThreadPtr(); })
        .def("RunLuaThread", [](const Bind::Object& function) { return RunLuaThread(function, Bind::Object()); })
        .def("RunLuaThread", &RunLuaThread)
        .def("Thread", &CurrentLuaThread);

    // Threads are held by LuaThreadPtr, the type the argumentless "RunLuaThread" returns. Only
    // Wait and WaitAdd carry the Bind::yield tag.
    Bind::Class<LuaThread, Bind::Bases<>, LuaThreadPtr>(L, "LuaThread")
        .def("Wait", &LuaThread::Wait, Bind::yield)
        .def("WaitAdd", &LuaThread::WaitAdd, Bind::yield)
        .def("SetWait", &LuaThread::SetWait)
        .def("ResetWait", &LuaThread::ResetWait)
        .def("isFinished", &LuaThread::isFinished)
        .def("Local", &LuaThread::Local)
        .def("hasChildren", &LuaThread::hasChildren)
        .def("Pause", &LuaThread::Pause)
        .def("Unpause", &LuaThread::Unpause)
        .def("PauseChildren", &LuaThread::PauseChildren)
        .def("UnpauseChildren", &LuaThread::UnpauseChildren)
        .def("Terminate", &LuaThread::Terminate)
        .def("TerminateChildren", &LuaThread::TerminateChildren)
        .def("Attach", &LuaThread::Attach)
        .def("Detach", &LuaThread::Detach)
        .def("DetachChildren", &LuaThread::DetachChildren);
}

// Passes the address, so scripts work on the same manager as the C++ code.
void RegisterLuaThreadGlobals(lua_State* L) { Bind::Module(L).global("luaThreadManager", &luaThreadManager); }
