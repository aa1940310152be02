#pragma once

#include <string>

namespace sampledata {

// The main menu's 3D book page pictures ("textures/mainmenu/inside_pages.png"
// open, "inside_pages_closed.png" sealed) and the wind-bent curtain
// ("textures/mainmenu/curtain.png"). Returns the number of files that failed.
int WriteMenuBookSamples(const std::string& installation);

}  // namespace sampledata
