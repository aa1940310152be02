#pragma once

#include <string>

namespace sampledata {

// The stock widgets' pictures in "textures/widgets/": button faces with clear
// corners, check-box states, the slider's track, fill and manipulator, the
// progress bar's back and front, and a panel. Returns the number of files
// that failed.
int WriteWidgetSamples(const std::string& installation);

}  // namespace sampledata
