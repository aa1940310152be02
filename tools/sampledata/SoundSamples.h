#pragma once

#include <string>

namespace sampledata {

// The installation's sounds in "sounds/": a click, a chime and a music track
// that loops without a seam. Returns the number of files that failed.
int WriteSoundSamples(const std::string& installation);

}  // namespace sampledata
