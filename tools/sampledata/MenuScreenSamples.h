#pragma once
// The main menu screen's own pictures: the study's background, the shade under
// the welcome line, the base under the buttons, the logo's four layers and the
// light that pulses over the sealed book on a first run.

#include <string>

namespace sampledata {

// The number of files that could not be written.
int WriteMenuScreenSamples(const std::string& installation);

}  // namespace sampledata
