#pragma once
// The program's OpenGL window and the shared contexts of the loader threads.
// Everything SDL stays behind this header: callers see opaque handles only.

#include <memory>
#include <string>

struct SDL_Window;

namespace Platform {

// Brings SDL video up on the first call (from the main thread) and keeps it for
// the rest of the process. False when it cannot start (no display, no driver);
// logged once. Start-up calls it before it asks for display modes.
bool InitVideo();

struct WindowSize {
    int width = 0;
    int height = 0;
};

struct GLWindowDesc {
    std::string title = "Vantorel";
    int x = 0;
    int y = 0;
    int width = 800;     // window size in window coordinates
    int height = 600;
    bool fullScreen = false;  // full screen over the desktop mode
    bool hidden = false;      // never shown: tests and headless tools
    int swapInterval = 0;     // 0 = immediate, 1 = vertical sync
};

class LoaderContext;

// A window with an OpenGL 2.1 compatibility context (double-buffered, depth of
// at least 16 bits). The context is current on the creating thread afterwards.
class GLWindow {
public:
    // Null (with a log line) when the window or its context cannot be made.
    static std::unique_ptr<GLWindow> Create(const GLWindowDesc& desc);
    ~GLWindow();
    GLWindow(const GLWindow&) = delete;
    GLWindow& operator=(const GLWindow&) = delete;

    // Makes the main context current on the calling thread.
    bool MakeCurrent();
    // The frame is submitted to the driver, then shown.
    void SwapBuffers();
    bool SetSwapInterval(int interval);

    // Back buffer in pixels (differs from the window size on HiDPI screens).
    WindowSize GetDrawableSize() const;
    // The drawable's size as the X server has it, when the window draws
    // through GLX; false elsewhere. SDL's sizes follow its requests: with no
    // window manager to carry out a full-screen request, the window keeps its
    // size while SDL reports the desktop's.
    bool GetServerDrawableSize(WindowSize& size) const;
    WindowSize GetWindowSize() const;
    void SetWindowSize(int width, int height);
    void SetPosition(int x, int y);
    void CenterInUsableBounds();
    bool SetFullScreen(bool fullScreen);
    bool IsFullScreen() const;
    void Show();
    void Raise();
    // Back from maximised or minimised to the normal size.
    void Restore();
    bool IsMinimized() const;
    bool HasInputFocus() const;
    void SetTitle(const std::string& title);
    void CaptureMouse(bool capture);
    // The system cursor lies inside the window.
    bool IsMouseInside() const;
    // SDL's id of the window, to match events to it.
    unsigned GetId() const;
    SDL_Window* GetSdlWindow() const { return window_; }

    // A context shared with this one on a hidden 1 x 1 window of its own. Call on
    // the main thread; the main context stays current. Null on failure (logged).
    std::unique_ptr<LoaderContext> CreateLoaderContext();

private:
    GLWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

// A loader thread's GL context. Created and destroyed on the main thread;
// the loader thread calls MakeCurrent when it starts and Release as the last
// thing before it ends (it also frees SDL's data for that thread).
class LoaderContext {
public:
    ~LoaderContext();
    LoaderContext(const LoaderContext&) = delete;
    LoaderContext& operator=(const LoaderContext&) = delete;

    bool MakeCurrent();
    void Release();

private:
    friend class GLWindow;
    LoaderContext() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

// True when the calling thread has a GL context current (GL objects may be freed).
bool HasCurrentGLContext();

}  // namespace Platform
