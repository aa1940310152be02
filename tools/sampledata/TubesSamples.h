#pragma once

#include <string>

namespace sampledata {

// The tubes puzzles' pictures in "textures/field/": the plain and the glass
// tube atlases "tubes_solid.png" and "tubes_solid2.png" (44-pixel cells on a
// 55-pixel pitch, 4 x 9 cells, the end sign at x 121..165, 118..173 pixels
// above the bottom), the tiling substrate "puzzles_substrate.png" and its
// frame pieces "puzzles_substrate_scope.png"; and the turning sound
// "sounds/rotate_tube.ogg". Returns the number of files that failed.
int WriteTubesSamples(const std::string& installation);

}  // namespace sampledata
