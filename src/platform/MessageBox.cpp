/*
 * Hands error boxes from the log to SDL. The sink keeps the window pointer and the installing
 * thread's id by value, and works out at each call whether a display exists and whether the box
 * may have a parent.
 */
#include "platform/MessageBox.h"

#include "foundation/MessageBoxSink.h"
#include "platform/GLWindow.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <thread>

namespace Platform {

namespace {

// A box needs a display: not with the offscreen or dummy driver.
bool CanShowBoxes() {
    // Before SDL's video is up, only the environment can tell which driver is asked for, so errors
    // during startup are judged too.
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver()
                                                      : std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
        return false;
    return SDL_WasInit(SDL_INIT_VIDEO) || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

}  // namespace

void InstallMessageBoxSink(const GLWindow* mainWindow) {
    SDL_Window* parent = mainWindow ? mainWindow->GetSdlWindow() : nullptr;
    const std::thread::id mainThread = std::this_thread::get_id();
    SetMessageBoxSink([parent, mainThread](const std::string& caption, const std::string& text) {
        if (!CanShowBoxes()) return;
        SDL_Window* owner = std::this_thread::get_id() == mainThread ? parent : nullptr;
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), owner);
    });
}

}  // namespace Platform
