#pragma once

#include <string>

namespace sampledata {

// The magic dust's and the Water quest objects' pictures: the Earth scene's
// dust patch, its eight flowers and the moving beetle; the Water
// scene's river and bed, the show's pictures, both waterfalls, the spline
// leaf, the cart with its wheels and top, and the stones with their pieces.
// Returns the number of files that failed.
int WriteQuestWaterSamples(const std::string& installation);

}  // namespace sampledata
