#pragma once

struct lua_State;

// The free functions on the application and the resources: "SetMaxFps",
// "SetCustomCursor", "ResetSplash", "SetWindowedMode", "SetFullscreenMode",
// "StopApplication", "CloseApplication", "LoadResource",
// "UploadResourceGroup", "ReleaseResourceGroup", "UploadResource" and
// "ReleaseResource". On a loader thread the resource functions let the
// script lock go while they work.
void RegisterApplicationScriptFunctions(lua_State* L);
