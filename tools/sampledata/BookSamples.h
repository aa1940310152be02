#pragma once
// The book's title fonts and pictures: the level title's font "BookLevelName",
// the lose text's font "LoseLifeText" and the title panel "#StartTextSpot".

#include <string>

namespace sampledata {

// The number of files that could not be written.
int WriteBookSamples(const std::string& installation);

}  // namespace sampledata
