#pragma once

#include <string>

namespace sampledata {

// The Earth quest minigames' pictures ("textures/quest/earth/mini_*"): the
// mirror's shards, glare, shading, sky, frame, base, sand heap and the spot
// that opens it; the locks' panel, chain, ring, locks and keys. Returns the
// number of files that failed.
int WriteQuestMinigameSamples(const std::string& installation);

}  // namespace sampledata
