#pragma once

#include <string>

namespace sampledata {

// The cursor's three pictures ("textures/cur_normal.png" and its kin) and the
// five streamed shapes ("cursors/<shape>.anim"). Returns the number of files
// that failed.
int WriteCursorSamples(const std::string& installation);

}  // namespace sampledata
