#pragma once

#include <string>

namespace sampledata {

// The quest screen's pictures ("textures/quest/"): the wide-screen
// background, the frame's top and bottom, the top panel, the slots' mask and
// frame, the lights, the tick, the solved badge and the gear's frames; and the
// Fire, Earth and Water scenes' pictures. Returns the number of files that
// failed.
int WriteQuestScreenSamples(const std::string& installation);

}  // namespace sampledata
