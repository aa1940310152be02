#pragma once

#include <string>

namespace sampledata {

// The faerie characters' sounds in "sounds/": "faerie_show.ogg",
// "faerie_hide.ogg", the wing loop "faerie_wing.ogg" and the speech bubble's
// "dialog_window.ogg"; and the speech bubble's pictures in
// "textures/faerie_speech/". Returns the number of files that failed.
int WriteFaerieCharacterSamples(const std::string& installation);

}  // namespace sampledata
