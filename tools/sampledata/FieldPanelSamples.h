#pragma once

#include <string>

namespace sampledata {

// The game panel's pictures in "textures/field/": its seven frame pieces,
// the time bar's tube, liquid, front layers, warning band and cap, and the
// chip-set strip with its stands. Returns the number of files that failed.
int WriteFieldPanelSamples(const std::string& installation);

}  // namespace sampledata
