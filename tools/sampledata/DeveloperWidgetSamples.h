#pragma once
// The developer widgets' fonts and pictures: the palette's "TitlePanel", the
// render test's "AntiquaBold20", the palette's tab buttons and the highlight
// that blinks over the current one.

#include <string>

namespace sampledata {

// Returns how many files failed.
int WriteDeveloperWidgetSamples(const std::string& installation);

}  // namespace sampledata
