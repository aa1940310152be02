#pragma once

#include <string>

namespace sampledata {

// The Air quest's first pictures ("textures/quest/air/"): the background,
// the feather and the crystal with their pieces, the gate's outline, the
// glow the gate's actions show, and the quest tooltip's mask. Returns the
// number of files that failed.
int WriteQuestAirSamples(const std::string& installation);

}  // namespace sampledata
