#pragma once
// The book's panel icons (sixteen level icons with their inactive twins, the
// socket, the lock, the selected frame, four extras icons), the title page's
// menu side, and the page meshes of the title and laminating page turners.

#include <string>

namespace sampledata {

// The number of files that could not be written.
int WriteBookPanelSamples(const std::string& installation);

}  // namespace sampledata
