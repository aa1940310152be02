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
    if (fps > 0 && Application::Get()) Application::Get()->SetMaxFps(fps);
}

void SetCustomCursor(bool enabled)
{
    if (Application::Get()) Application::Get()->SetCustomCursorEnabled(enabled);
}

void ResetSplash() {}

void SwitchWindowMode(bool windowed)
{
    Application* application = Application::Get();
    if (!application || !application->GetMainWindow()) return;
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

void LoadResource(const std::string& path)
{
    Core::ScriptLockRelease unlocked;
    Core::resourceManager.LoadResourceFile(path);
}

void UploadResourceGroup(const std::string& group)
{
    Core::ScriptLockRelease unlocked;
    Core::resourceManager.UploadGroup(group);
}

void ReleaseResourceGroup(const std::string& group)
{
    Core::ScriptLockRelease unlocked;
    Core::resourceManager.ReleaseGroup(group);
}

void UploadResource(const std::string& id)
{
    Core::ScriptLockRelease unlocked;
    Core::resourceManager.UploadResource(id);
}

void ReleaseResource(const std::string& id)
{
    Core::ScriptLockRelease unlocked;
    Core::resourceManager.ReleaseResource(id);
}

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
        .def("LoadResource", &LoadResource)
        .def("UploadResourceGroup", &UploadResourceGroup)
        .def("ReleaseResourceGroup", &ReleaseResourceGroup)
        .def("UploadResource", &UploadResource)
        .def("ReleaseResource", &ReleaseResource);
}
