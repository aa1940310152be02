/*
 * Copies SDL's answers about display 0 into the engine's own structs, so callers need no SDL
 * types. When a bool query fails it leaves the caller's struct untouched.
 */
#include "platform/Display.h"

#include "platform/GLWindow.h"

#include <SDL.h>

namespace Platform {

std::vector<DisplayMode> GetDisplayModes() {
    std::vector<DisplayMode> modes;
    if (!InitVideo()) return modes;
    // SDL reports an error as a negative count; the loop then runs zero times and the list stays
    // empty.
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) == 0)
            modes.push_back({mode.w, mode.h, mode.refresh_rate});
    }
    return modes;
}

bool GetDesktopDisplayMode(DisplayMode& mode) {
    SDL_DisplayMode desktop;
    if (!InitVideo() || SDL_GetDesktopDisplayMode(0, &desktop) != 0) return false;
    mode = {desktop.w, desktop.h, desktop.refresh_rate};
    return true;
}

bool GetUsableBounds(DisplayBounds& bounds) {
    SDL_Rect area;
    if (!InitVideo() || SDL_GetDisplayUsableBounds(0, &area) != 0) return false;
    bounds = {area.x, area.y, area.w, area.h};
    return true;
}

float GetDpiScale() {
    float hdpi = 0.0f;
    // X servers often derive the DPI from a wrong physical size; a desktop's
    // logical DPI is never below 96.
    if (!InitVideo() || SDL_GetDisplayDPI(0, nullptr, &hdpi, nullptr) != 0 || hdpi <= 96.0f)
        return 1.0f;
    // For example, 144 DPI gives 1.5. The test above keeps the result from falling below 1.
    return hdpi / 96.0f;
}

}  // namespace Platform
