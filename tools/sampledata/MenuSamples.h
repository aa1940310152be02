#pragma once
// The main menu scene's pictures: the items' stills, their hit masks (opaque
// shapes on clear ground), the book's table shadow, the candle, the pyramid's
// shadow and the windmill's fan and hub.

#include <string>

namespace sampledata {

// The number of files that could not be written.
int WriteMenuSamples(const std::string& installation);

}  // namespace sampledata
