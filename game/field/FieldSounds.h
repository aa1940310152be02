#pragma once
// The field's sound calls. They go to the sound system; a listener, when one
// is set, hears every name first (the field's tests record them).

#include <functional>
#include <string>

namespace FieldSounds {

// speed is 1 for a sample played at its own speed.
using Listener = std::function<void(const std::string& name, float speed)>;
void SetListener(Listener listener);

// The sample once, not looping.
void Play(const std::string& name);
void PlayAtSpeed(const std::string& name, float speed);

}  // namespace FieldSounds
