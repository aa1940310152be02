#pragma once
// What the render device asks of the resource manager, which fills these in
// when it starts. Empty hooks answer "nothing there".

#include <functional>
#include <string>

namespace Render {

// Uploads a whole resource group: the device calls it when a texture of that
// group is bound before it was uploaded.
void SetGroupUploadHook(std::function<void(const std::string& group)> hook);
// Whether a shader of that name is known ("SkinningDefault" for skinning).
void SetHasShaderHook(std::function<bool(const std::string& name)> hook);

// Calls of the device; false while the hook is empty (nothing was asked).
bool UploadGroupThroughHook(const std::string& group);
bool HasShaderThroughHook(const std::string& name);

}  // namespace Render
