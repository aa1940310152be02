#pragma once

#include <string>

namespace sampledata {

// The achievements screen's pictures in "textures/achievements/": the plate
// frames, the progress circle and its fill, the question sign, the separator
// line, the column's background, the slider's bar, knob and arrows, and one
// picture per achievement. Returns the number of files that failed.
int WriteAchievementSamples(const std::string& installation);

}  // namespace sampledata
