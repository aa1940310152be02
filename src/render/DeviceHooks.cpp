#include "render/DeviceHooks.h"

#include <mutex>

namespace Render {

namespace {

// Set once at start-up, read from the main thread and the loader threads.
std::mutex& HookMutex() {
    static std::mutex mutex;
    return mutex;
}
std::function<void(const std::string&)>& GroupUploadHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}
std::function<bool(const std::string&)>& HasShaderHook() {
    static std::function<bool(const std::string&)> hook;
    return hook;
}

}  // namespace

void SetGroupUploadHook(std::function<void(const std::string& group)> hook) {
    std::lock_guard<std::mutex> lock(HookMutex());
    GroupUploadHook() = std::move(hook);
}

void SetHasShaderHook(std::function<bool(const std::string& name)> hook) {
    std::lock_guard<std::mutex> lock(HookMutex());
    HasShaderHook() = std::move(hook);
}

bool UploadGroupThroughHook(const std::string& group) {
    std::function<void(const std::string&)> hook;
    {
        std::lock_guard<std::mutex> lock(HookMutex());
        hook = GroupUploadHook();
    }
    // Called without the lock: the upload binds and uploads textures itself.
    if (!hook) return false;
    hook(group);
    return true;
}

bool HasShaderThroughHook(const std::string& name) {
    std::function<bool(const std::string&)> hook;
    {
        std::lock_guard<std::mutex> lock(HookMutex());
        hook = HasShaderHook();
    }
    return hook && hook(name);
}

}  // namespace Render
