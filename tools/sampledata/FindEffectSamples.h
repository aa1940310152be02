#pragma once

#include <string>

namespace sampledata {

// The pictures, font and sound of the flights, find dots and title list:
// "textures/finds/adot.png" (a 16-pixel soft white dot with an opaque core),
// "textures/finds/hidden_object_tick.png" (a 24-pixel green tick),
// "textures/finds/std_indicator.png" (a 32-pixel ring), the font "BookText"
// in "font/" and the sound "sounds/hint_fly.ogg". Returns the number of files
// that failed.
int WriteFindEffectSamples(const std::string& installation);

}  // namespace sampledata
