#pragma once

#include <string>

namespace sampledata {

// The match-3 field's sounds in "sounds/": the looped energy tones
// "energy_move1.ogg" .. "energy_move4.ogg" (one per book) and the source
// opening chimes "do_bonus1.ogg" .. "do_bonus4.ogg". Returns the number of
// files that could not be written.
int WriteFieldSoundSamples(const std::string& installation);

}  // namespace sampledata
