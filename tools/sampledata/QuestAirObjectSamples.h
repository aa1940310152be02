#pragma once

#include <string>

namespace sampledata {

// The Air quest objects' pictures ("textures/quest/air/"): the tree, its
// branches and leaves, the altar's stone, flash and crystal, the airship and
// its propeller, the cloud, the hatch, the windmill's sails, the lever parts,
// the movie's pictures, the grass and the butterfly's wing; and the two
// thunder sounds. Returns the number of files that failed.
int WriteQuestAirObjectSamples(const std::string& installation);

}  // namespace sampledata
