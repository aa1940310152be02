#pragma once

#include <string>

namespace sampledata {

// The ending's pictures in "textures/ending/" (the final screen's sky, clouds,
// town and frame, the credits' spark and picture label), and the
// cross-promotion panel's: its icon frame in "textures/mkg/", the icons and
// the button's three states in "../screenbranding/advertisement/". Returns the
// number of files that failed.
int WriteEndingSamples(const std::string& installation);

}  // namespace sampledata
