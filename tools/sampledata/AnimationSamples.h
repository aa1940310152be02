#pragma once
// The sample installation's animations: a grid texture of numbered cells,
// numbered frame files, a sheet animation, a streamed ".anim" archive, a
// sheet-backed streamed animation and a layered picture with its pieces.

#include <string>

namespace sampledata {

// Writes them below the installation folder; returns how many failed.
int WriteAnimationSamples(const std::string& installation);

}  // namespace sampledata
