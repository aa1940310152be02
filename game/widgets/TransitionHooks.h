#pragma once
// What the screen transitions need of subsystems built above them. An empty
// hook does nothing or counts as met.

#include "foundation/IPoint.h"

#include <functional>

struct TransitionHooks {
    // Ends the current faerie's show effect before the stack is cleared.
    std::function<void()> stopFaerieShowEffect;
    // True when no field runs, the field has no receiver, or its last
    // receiver is active and full.
    std::function<bool()> lastReceiverComplete;
};

TransitionHooks& GetTransitionHooks();

// The play-area offset inside the window; (0, 0) until the application sets it.
void SetLayerOffsetSource(std::function<IPoint()> source);
IPoint GetLayerOffset();
