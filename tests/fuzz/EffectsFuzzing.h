#pragma once

// Effects started by what an input made stay in the shared observer, marked
// finished, until its next frame retires them: a driver retires them before
// the input ends, so that an input leaves nothing behind.

#include "particles/effects/EffectObserver.h"

namespace fuzz {

inline void RetireFinishedEffects() { Core::effectObserver.Update(0.0f); }

}  // namespace fuzz
