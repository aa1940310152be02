#pragma once

#include <string>

namespace sampledata {

// The level decorations' pictures in "textures/decorations/": a bush, a
// stone, a leaf, a cone, a flag, a lamp and its light, a tree, a bridge's
// planks, ropes and posts, and a lava stream. Returns the number of files
// that failed.
int WriteDecorationSamples(const std::string& installation);

}  // namespace sampledata
