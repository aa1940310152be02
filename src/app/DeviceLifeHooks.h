#pragma once
// Work tied to the render device's life: every onBound runs once the main
// window has bound the device, every onReleasing (in reverse order of
// adding) before the device is released.

#include <functional>

namespace Core {

void AddDeviceLifeHooks(std::function<void()> onBound, std::function<void()> onReleasing);
void RunDeviceBoundHooks();
void RunDeviceReleasingHooks();
// Forgets every hook (tests).
void ClearDeviceLifeHooks();

}  // namespace Core
