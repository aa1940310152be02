#pragma once
// The sound calls of the flights. They go to the sound system; a listener,
// when one is set, hears every name first (the tests record them).

#include <functional>
#include <string>

namespace FindEffectSounds {

using Listener = std::function<void(const std::string& name)>;
void SetListener(Listener listener);

// The sample once, not looping.
void Play(const std::string& name);

}  // namespace FindEffectSounds
