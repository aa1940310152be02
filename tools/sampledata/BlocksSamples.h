#pragma once

#include <string>

namespace sampledata {

// The blocks puzzles' pictures in "textures/field/": the tiling face
// "blocks_solid.png" and its shine mask "blocks_solid_mask.png" (128 pixels),
// the outline pieces "blocks_scope.png" and their shadow
// "blocks_scope_shadow.png" (256 x 128, the outline-piece layout); and the
// sounds "sounds/drag_move.ogg" and "sounds/drag_stop.ogg". Returns the
// number of files that failed.
int WriteBlocksSamples(const std::string& installation);

}  // namespace sampledata
