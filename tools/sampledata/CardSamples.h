#pragma once
// The book's level cards: the title font "BookTitle" and the pictures of the
// four element cards, each a turn-page picture and two pieces shown stage by
// stage.

#include <string>

namespace sampledata {

// The number of files that could not be written.
int WriteCardSamples(const std::string& installation);

}  // namespace sampledata
