#pragma once

#include <string>

namespace sampledata {

// The match-3 field's pictures: the 128 energy caustics in
// "textures/energy/<element>/", the water style's 32 caustics, the style tiles,
// backgrounds, outline atlas, map pictures and buttons, book frames and
// tooltip pieces in "textures/field/", and five small streamed fish in
// "animations/fish/". Returns the number of files that failed.
int WriteFieldSamples(const std::string& installation);

}  // namespace sampledata
