#pragma once

#include <string>

namespace sampledata {

// The Fire quest minigames' pictures ("textures/quest/fire/mini_*"): the
// untangling board with its book, clamps, holes' nodes, ropes and spark; the
// shelf board with its shelves, candle, books, their symbols and sides, and
// the spots that open both. Returns the number of files that failed.
int WriteFireMinigameSamples(const std::string& installation);

}  // namespace sampledata
