#pragma once
// The main menu scene's moving pieces: the clock's dial parts, the feather,
// the tassel sheet, the lights and rays, the dust mote, the clouds, the
// shark's mask and front and the wizard's four finger overlays.

#include <string>

namespace sampledata {

// The number of files that could not be written.
int WriteMenuSceneSamples(const std::string& installation);

}  // namespace sampledata
