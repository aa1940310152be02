#pragma once

#include <string>

namespace sampledata {

// The stock widgets' pictures in "textures/widgets/": button faces with clear
// corners, check-box states, the slider's track, fill and manipulator, the
// progress bar's back and front, a panel, and the extras button's round face
// and shadow. Returns the number of files
// that failed.
int WriteWidgetSamples(const std::string& installation);

}  // namespace sampledata
