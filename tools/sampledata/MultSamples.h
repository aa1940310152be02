#pragma once

#include <string>

namespace sampledata {

// The round button's pictures in "textures/widgets/" (ball, gauge, text plate
// and its shadow, the two ball shadows, the board) and the layered
// animation's in "textures/mult/": the frame over the scene with its window
// at (150, 28) 500 x 340, the 1024 x 512 symbol sheet of 52 x 52 cells, a sun
// and a cloud. Returns the number of files that failed.
int WriteMultSamples(const std::string& installation);

}  // namespace sampledata
