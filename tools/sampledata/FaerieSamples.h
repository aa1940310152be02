#pragma once

#include <string>

namespace sampledata {

// The air faerie's flat pictures in "Faeries/Air/textures/": body parts, the
// skirt cloth, six eye frames, blink lids, three wing pictures and a shadow.
// Returns the number of files that failed.
int WriteFaerieSamples(const std::string& installation);

}  // namespace sampledata
