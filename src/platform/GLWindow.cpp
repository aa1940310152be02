#include "platform/GLWindow.h"

#include "foundation/Log.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <epoxy/glx.h>

#include <cstdlib>
#include <cstring>

namespace Platform {

namespace {

// Attributes are global in SDL; every creation sets all of them.
void SetContextAttributes(bool shareWithCurrent, int depthBits) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, shareWithCurrent ? 1 : 0);
}

struct CreatedWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

// Tries a 24-bit depth buffer first, then the 16 bits the device needs at least.
CreatedWindow CreateWindowWithContext(const char* title, int x, int y, int w, int h,
                                      Uint32 flags, bool share) {
    CreatedWindow made;
    for (int depth : {24, 16}) {
        SetContextAttributes(share, depth);
        made.window = SDL_CreateWindow(title, x, y, w, h, flags | SDL_WINDOW_OPENGL);
        if (!made.window) continue;
        made.context = SDL_GL_CreateContext(made.window);
        if (made.context) return made;
        SDL_DestroyWindow(made.window);
        made.window = nullptr;
    }
    return made;
}

}  // namespace

bool InitVideo() {
    // Never shut down, and the GL library stays loaded while no window exists,
    // so the driver is set up once per process.
    static const bool ready = [] {
        // The software renderer's linear fast path, as Debian 12's Mesa
        // 22.3.6 (deb12u2) builds it, draws a texture under a translucent
        // vertex colour as if no texture were bound: every fade comes out
        // white. Read when the driver loads; a value the user set stays.
        setenv("LP_PERF", "no_linear", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            LogError(std::string("SDL video init failed: ") + SDL_GetError());
            return false;
        }
        if (SDL_GL_LoadLibrary(nullptr) != 0)
            LogError(std::string("Can't load the OpenGL library: ") + SDL_GetError());
        return true;
    }();
    return ready;
}

std::unique_ptr<GLWindow> GLWindow::Create(const GLWindowDesc& desc) {
    if (!InitVideo()) return nullptr;

    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= desc.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (desc.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    CreatedWindow made = CreateWindowWithContext(desc.title.c_str(), desc.x, desc.y, desc.width,
                                                 desc.height, flags, false);
    if (!made.context) {
        LogError(std::string("Can't create the OpenGL 2.1 window: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<GLWindow> window(new GLWindow());
    window->window_ = made.window;
    window->context_ = made.context;
    window->SetSwapInterval(desc.swapInterval);
    return window;
}

GLWindow::~GLWindow() {
    if (SDL_GL_GetCurrentContext() == context_) SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
}

bool GLWindow::MakeCurrent() { return SDL_GL_MakeCurrent(window_, context_) == 0; }

void GLWindow::SwapBuffers() {
    // A swap flushes a real window's frame, but a window backed by a pixel
    // buffer (the headless video driver) swaps nothing: without the flush a
    // software driver queues frame after frame until something forces them all
    // at once, a stall of seconds in whatever draw comes then.
    glFlush();
    SDL_GL_SwapWindow(window_);
}

bool GLWindow::SetSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

WindowSize GLWindow::GetDrawableSize() const {
    WindowSize size;
    SDL_GL_GetDrawableSize(window_, &size.width, &size.height);
    return size;
}

bool GLWindow::GetServerDrawableSize(WindowSize& size) const {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0 || SDL_GL_GetCurrentWindow() != window_) return false;
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (!display || !drawable) return false;
    unsigned int width = 0, height = 0;
    glXQueryDrawable(display, drawable, GLX_WIDTH, &width);
    glXQueryDrawable(display, drawable, GLX_HEIGHT, &height);
    if (width == 0 || height == 0) return false;
    size.width = static_cast<int>(width);
    size.height = static_cast<int>(height);
    return true;
}

WindowSize GLWindow::GetWindowSize() const {
    WindowSize size;
    SDL_GetWindowSize(window_, &size.width, &size.height);
    return size;
}

void GLWindow::SetWindowSize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

void GLWindow::SetPosition(int x, int y) { SDL_SetWindowPosition(window_, x, y); }

void GLWindow::CenterInUsableBounds() {
    SDL_Rect area;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &area) != 0) return;
    WindowSize size = GetWindowSize();
    int x = area.x + (area.w - size.width) / 2;
    int y = area.y + (area.h - size.height) / 2;
    // Kept inside the work area, the top-left corner first.
    if (x + size.width > area.x + area.w) x = area.x + area.w - size.width;
    if (y + size.height > area.y + area.h) y = area.y + area.h - size.height;
    if (x < area.x) x = area.x;
    if (y < area.y) y = area.y;
    SDL_SetWindowPosition(window_, x, y);
}

bool GLWindow::SetFullScreen(bool fullScreen) {
    return SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

bool GLWindow::IsFullScreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void GLWindow::Show() { SDL_ShowWindow(window_); }

void GLWindow::Raise() { SDL_RaiseWindow(window_); }

void GLWindow::Restore() { SDL_RestoreWindow(window_); }

bool GLWindow::IsMinimized() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
}

bool GLWindow::HasInputFocus() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void GLWindow::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

void GLWindow::CaptureMouse(bool capture) { SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE); }

bool GLWindow::IsMouseInside() const {
    int gx = 0, gy = 0, wx = 0, wy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(window_, &wx, &wy);
    WindowSize size = GetWindowSize();
    return gx >= wx && gy >= wy && gx < wx + size.width && gy < wy + size.height;
}

unsigned GLWindow::GetId() const { return SDL_GetWindowID(window_); }

std::unique_ptr<LoaderContext> GLWindow::CreateLoaderContext() {
    if (!MakeCurrent()) {
        LogError(std::string("Can't make the main GL context current: ") + SDL_GetError());
        return nullptr;
    }
    CreatedWindow made = CreateWindowWithContext("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN, true);
    // Creating a context makes it current; the main thread keeps drawing with its own.
    MakeCurrent();
    if (!made.context) {
        LogError(std::string("Can't create a loader GL context: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<LoaderContext> loader(new LoaderContext());
    loader->window_ = made.window;
    loader->context_ = made.context;
    return loader;
}

LoaderContext::~LoaderContext() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
}

bool LoaderContext::MakeCurrent() { return SDL_GL_MakeCurrent(window_, context_) == 0; }

void LoaderContext::Release() {
    if (SDL_GL_GetCurrentContext() == context_) SDL_GL_MakeCurrent(window_, nullptr);
    // SDL keeps per-thread state (the current context) that a plain thread must free.
    SDL_TLSCleanup();
}

bool HasCurrentGLContext() { return SDL_GL_GetCurrentContext() != nullptr; }

}  // namespace Platform
