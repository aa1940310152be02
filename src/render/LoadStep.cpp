#include "render/LoadStep.h"

#include <memory>
#include <mutex>

namespace Core {

namespace {

std::mutex& HookMutex() {
    static std::mutex mutex;
    return mutex;
}
// Shared so that a step in progress keeps its hook while another is set.
std::shared_ptr<std::function<void()>>& StepHook() {
    static std::shared_ptr<std::function<void()>> hook;
    return hook;
}

}  // namespace

void SetLoadStepHook(std::function<void()> hook) {
    auto next = hook ? std::make_shared<std::function<void()>>(std::move(hook)) : nullptr;
    std::lock_guard<std::mutex> lock(HookMutex());
    StepHook() = std::move(next);
}

void AdvanceLoadStep() {
    std::shared_ptr<std::function<void()>> hook;
    {
        std::lock_guard<std::mutex> lock(HookMutex());
        hook = StepHook();
    }
    if (hook) (*hook)();
}

}  // namespace Core
