/*
 * Gives Lua scripts global functions for the frame cap, cursor, window mode, shutdown and resource
 * handling. The application functions look the Application up on every call and do nothing while
 * there is none. The resource functions all go through one template, which holds a
 * ScriptLockRelease for the length of the manager call.
 */
#include "app/application_bindings.h"

#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/ScriptLockRelease.h"
#include "app/bind/Bind.h"
#include "render/ResourceManagerImpl.h"

#include <string>

namespace {

using Core::Application;

void SetMaxFps(int fps)
{
    // Zero and negative values are ignored, so the earlier cap stays.
    if (fps > 0 && Application::Get()) Application::Get()->SetMaxFps(fps);
}

void SetCustomCursor(bool enabled)
{
    if (Application::Get()) Application::Get()->SetCustomCursorEnabled(enabled);
}

// Does nothing, but keeps the name callable: a script calling an unregistered name would fail on a
// nil value.
void ResetSplash() {}

void SwitchWindowMode(bool windowed)
{
    Application* application = Application::Get();
    if (!application || !application->GetMainWindow()) return;
    // Pause and Resume must stay paired around the switch, so early returns belong above this
    // line.
    application->GetTimer().Pause();
    application->GetMainWindow()->SetWindowed(windowed);
    application->GetTimer().Resume();
}

void SetWindowedMode() { SwitchWindowMode(true); }
void SetFullscreenMode() { SwitchWindowMode(false); }

void StopApplication()
{
    if (Application::Get()) Application::Get()->Stop();
}

void CloseApplication()
{
    if (Application::Get()) Application::Get()->RequestCloseWindow();
}

// A resource call that lets the script lock go while it works.
template <void (Core::ResourceManagerImpl::*Work)(const std::string&)>
void Unlocked(const std::string& name)
{
    // A named local, so it lives until the manager call has returned; an unnamed temporary would
    // end before the call began.
    Core::ScriptLockRelease unlocked;
    (Core::resourceManager.*Work)(name);
}

using Manager = Core::ResourceManagerImpl;

}  // namespace

void RegisterApplicationScriptFunctions(lua_State* L)
{
    Bind::Module(L)
        .def("SetMaxFps", &SetMaxFps)
        .def("SetCustomCursor", &SetCustomCursor)
        .def("ResetSplash", &ResetSplash)
        .def("SetWindowedMode", &SetWindowedMode)
        .def("SetFullscreenMode", &SetFullscreenMode)
        .def("StopApplication", &StopApplication)
        .def("CloseApplication", &CloseApplication)
        .def("LoadResource", &Unlocked<&Manager::LoadResourceFile>)
        .def("UploadResourceGroup", &Unlocked<&Manager::UploadGroup>)
        .def("ReleaseResourceGroup", &Unlocked<&Manager::ReleaseGroup>)
        .def("UploadResource", &Unlocked<&Manager::UploadResource>)
        .def("ReleaseResource", &Unlocked<&Manager::ReleaseResource>);
}
