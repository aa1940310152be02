#pragma once
// Queries on the displays: modes, the work area and the DPI scale. Each call
// brings SDL video up when it is not yet (InitVideo).

#include <vector>

namespace Platform {

struct DisplayMode {
    int width = 0;
    int height = 0;
    int refreshRate = 0;  // Hz, 0 when unknown
};

struct DisplayBounds {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Every mode of display 0 as SDL lists it (largest first); empty without video.
std::vector<DisplayMode> GetDisplayModes();
// The desktop mode of display 0; false without video.
bool GetDesktopDisplayMode(DisplayMode& mode);
// The work area of display 0 (the desktop less panels); false without video.
bool GetUsableBounds(DisplayBounds& bounds);
// Horizontal logical pixels per inch over 96; 1 when unknown or lower.
float GetDpiScale();

}  // namespace Platform
