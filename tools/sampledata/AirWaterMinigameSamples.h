#pragma once

#include <string>

namespace sampledata {

// The Air quest's cog and crystal games' pictures ("textures/quest/air/mini_*")
// and the Water quest's lever game's ("textures/quest/water/": the fixed
// "water_mini_*" and "richag_start_*" pictures, the board, a bolt and the
// spot that opens it). Returns the number of files that failed.
int WriteAirWaterMinigameSamples(const std::string& installation);

}  // namespace sampledata
