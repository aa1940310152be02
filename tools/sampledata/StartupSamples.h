#pragma once

#include <string>

namespace sampledata {

// The start-up's pictures: two splash JPEGs in "../screenbranding/" (the second
// narrower than 800, with its "_left." side picture) and "../fsdata/splash1.jpg"
// beside the installation, and the load screen's background, faeries, gauge
// and logo in "textures/load/". Returns the number of files that failed.
int WriteStartupSamples(const std::string& installation);

}  // namespace sampledata
