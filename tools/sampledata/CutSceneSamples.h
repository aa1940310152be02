#pragma once

#include <string>

namespace sampledata {

// The intro cut-scene's pictures below "clips/intro/": a dusk sky, a hill, a
// sheet of 4 x 2 bird frames of 64 x 64 and eight numbered star frames
// "star_1.png" .. "star_8.png" (one digit: the digits of start + count). Returns the number of files that failed.
int WriteCutSceneSamples(const std::string& installation);

}  // namespace sampledata
