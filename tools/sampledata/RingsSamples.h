#pragma once

#include <string>

namespace sampledata {

// The rings puzzles' sixteen pictures in "textures/field/": the three
// 256 x 256 stone covers, the ring bodies and their shading as atlases of four
// 256 x 256 cells (entry 1 lower right, 2 lower left, 3 upper right, 4 upper
// left), the connector pieces and their under-layers (82 x 82), a tube
// segment and its under-layer (24 x 22), the two glass pictures (40 x 22) and
// the centre glint; and the sounds "sounds/rings_stop.ogg" and
// "sounds/drag_move.ogg". Returns the number of files that failed.
int WriteRingsSamples(const std::string& installation);

}  // namespace sampledata
