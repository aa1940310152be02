/*
 * Keeps two lists of callbacks in one function-local object, which is built on first use, so hooks
 * may be added during static initialisation.
 */
#include "app/DeviceLifeHooks.h"

#include <utility>
#include <vector>

namespace Core {
namespace {

struct Hooks {
    std::vector<std::function<void()>> bound;
    std::vector<std::function<void()>> releasing;
};

Hooks& TheHooks()
{
    static Hooks hooks;
    return hooks;
}

}  // namespace

void AddDeviceLifeHooks(std::function<void()> onBound, std::function<void()> onReleasing)
{
    // An empty function is dropped, because calling it later would throw.
    if (onBound) TheHooks().bound.push_back(std::move(onBound));
    if (onReleasing) TheHooks().releasing.push_back(std::move(onReleasing));
}

void RunDeviceBoundHooks()
{
    // A hook must not add another bound hook here: growing the vector invalidates this loop's
    // iterators.
    for (const auto& hook : TheHooks().bound) hook();
}

void RunDeviceReleasingHooks()
{
    const auto& releasing = TheHooks().releasing;
    for (auto it = releasing.rbegin(); it != releasing.rend(); ++it) (*it)();
}

void ClearDeviceLifeHooks()
{
    TheHooks().bound.clear();
    TheHooks().releasing.clear();
}

}  // namespace Core
