/*
 * Owns the game window and turns its platform events into pauses, input and window mode changes.
 * Lost focus, a minimised window and a running move or resize each keep the game paused, and
 * ResumeWhenFree ends the pause only when none of them holds. The event handlers only note a wish
 * for another window mode in modeSwitchPending_; SetWindowed does the switch and, when it
 * succeeds, resets the device to the size the window really got. Key presses reach the input as
 * negative codes, typed text as positive bytes of the language's code page.
 */
#include "app/MainWindow.h"

#include "app/Input.h"
#include "app/WindowLinks.h"
#include "foundation/LanguageSettings.h"
#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "platform/Display.h"
#include "platform/Events.h"
#include "platform/GLWindow.h"

#include <iconv.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace Core {

namespace {

// Virtual-key codes. Enter and Escape equal their control characters, so OnKeyDown can pass the
// same number on as typed text.
constexpr int kEnter = 13, kEscape = 27, kF4 = 115, kF10 = 121;

// Typed text as bytes of the settings' code page; a character the page lacks is
// dropped. One converter for the page in use, opened again when it changes; a
// page that cannot be converted is logged once and types nothing.
class CodePageEncoder {
public:
    CodePageEncoder() = default;
    // A copy would close the same iconv handle a second time.
    CodePageEncoder(const CodePageEncoder&) = delete;
    CodePageEncoder& operator=(const CodePageEncoder&) = delete;
    ~CodePageEncoder() { Close(); }

    std::string Encode(const std::string& utf8, int codePage) {
        if (codePage != codePage_) Open(codePage);
        if (!IsOpen()) return "";
        std::string out;
        char* in = const_cast<char*>(utf8.data());
        std::size_t inLeft = utf8.size();
        while (inLeft > 0) {
            char buffer[16];
            char* outPtr = buffer;
            std::size_t outLeft = sizeof(buffer);
            const std::size_t result = iconv(handle_, &in, &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
            // A full buffer (E2BIG) just means another round, as iconv has moved `in` and `inLeft`
            // past what it converted. Other errors stop at the offending character: for a euro
            // sign the page lacks, bytes E2 82 AC, `skip` grows from 1 to 3 over the two
            // continuation bytes.
            if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
            // Skip the one character that cannot be written (or a broken byte).
            std::size_t skip = 1;
            while (skip < inLeft && (static_cast<unsigned char>(in[skip]) & 0xC0) == 0x80) ++skip;
            in += skip;
            inLeft -= skip;
        }
        // Back to the initial shift state for pages that have one.
        char buffer[16];
        char* outPtr = buffer;
        std::size_t outLeft = sizeof(buffer);
        // The handle is used again, so the next text must find it in the initial state too.
        iconv(handle_, nullptr, nullptr, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        return out;
    }

private:
    bool IsOpen() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    void Close() {
        if (IsOpen()) iconv_close(handle_);
        handle_ = reinterpret_cast<iconv_t>(-1);
    }
    void Open(int codePage) {
        Close();
        // Stored even when opening fails, so a bad page is tried and logged once and not for every
        // typed text.
        codePage_ = codePage;
        handle_ = iconv_open(IconvCodePageName(codePage).c_str(), "UTF-8");
        if (!IsOpen()) LogError("Cannot convert text to code page " + std::to_string(codePage));
    }

    iconv_t handle_ = reinterpret_cast<iconv_t>(-1);
    int codePage_ = -1;
};

}  // namespace

MainWindow::MainWindow(bool windowed, const std::string& title, const std::string& className,
                       WindowApplication& application, WindowDevice& device, InputState& input)
    : application_(application), device_(device), input_(input), className_(className),
      windowed_(windowed) {
    // Must come first: ComputeWindowRect fits the window into workArea_.
    TakeWorkArea();
    const IRect rect = ComputeWindowRect(windowed);
    Platform::GLWindowDesc desc;
    desc.title = title;
    desc.width = rect.width;
    desc.height = rect.height;
    desc.fullScreen = !windowed;
    window_ = Platform::GLWindow::Create(desc);
    if (!window_) return;
    if (windowed) window_->CenterInUsableBounds();
    const IRect client = GetClientRect();
    device_.BindWindow(window_.get(), client.width, client.height);
}

MainWindow::~MainWindow() {
    if (!window_) return;
    // The body runs before the members are destroyed, so the device lets go while window_ still
    // exists.
    device_.ReleaseDevice();
}

void MainWindow::TakeWorkArea() {
    Platform::DisplayBounds area;
    if (Platform::GetUsableBounds(area)) workArea_ = IRect(area.x, area.y, area.width, area.height);
}

IRect MainWindow::ComputeWindowRect(bool windowed) {
    // While the constructor runs there is no window yet and the size comes from the application;
    // later mode switches use the device's target size.
    const int width = window_ ? device_.GetTargetWidth() : application_.GetWidth();
    const int height = window_ ? device_.GetTargetHeight() : application_.GetHeight();
    if (!windowed) {
        const IRect mode = device_.FindDisplayMode(width, height);
        return IRect(0, 0, mode.width, mode.height);
    }
    // The window manager adds the frame, so the window is the client size.
    return FitToWorkArea(width, height, Platform::GetDpiScale(), workArea_);
}

// Applies the DPI scale, then shrinks by the smaller of the two ratios, so both sides fit and the
// proportions stay. For example, 1024x512 at scale 2 becomes 2048x1024; a work area of 1024x768
// gives ratios 0.5 and 0.75, so the result is 1024x512. An empty work area counts as unknown and
// limits nothing.
IRect MainWindow::FitToWorkArea(int width, int height, float dpiScale, const IRect& workArea) {
    const int w = static_cast<int>(width * dpiScale);
    const int h = static_cast<int>(height * dpiScale);
    if (workArea.width <= 0 || workArea.height <= 0 || (workArea.width >= w && workArea.height >= h))
        return IRect(0, 0, w, h);
    const float rw = static_cast<float>(workArea.width) / w;
    const float rh = static_cast<float>(workArea.height) / h;
    if (rh > rw) return IRect(0, 0, workArea.width, static_cast<int>(h * rw));
    return IRect(0, 0, static_cast<int>(w * rh), workArea.height);
}

void MainWindow::SetWindowed(bool windowed) {
    if (windowed == windowed_ || !window_) return;
    // Set ahead of the switch; the branch for a failed full screen takes both this and the
    // application's flag back.
    windowed_ = windowed;
    application_.SetFullScreen(!windowed);
    if (!windowed) {
        // Full screen covers the desktop mode; no rectangle to place.
        const IRect before = GetClientRect();
        window_->SetFullScreen(true);
        window_->Raise();
        if (!FullScreenTook(before)) {
            // Nothing resized the window (no window manager): it stays windowed,
            // drawn and hit at the size it really has.
            LogError("Full screen is not available: the window kept its size");
            window_->SetFullScreen(false);
            windowed_ = true;
            application_.SetFullScreen(false);
            application_.OnWindowModeApplied();
            return;
        }
        const IRect client = GetClientRect();
        device_.Reset(false, client.width, client.height);
        application_.SetCustomCursorShown(true);
    } else {
        window_->SetFullScreen(false);
        window_->Restore();
        const IRect rect = ComputeWindowRect(true);
        window_->SetWindowSize(rect.width, rect.height);
        window_->Show();
        window_->Raise();
        const IRect client = GetClientRect();
        device_.Reset(true, client.width, client.height);
        window_->CenterInUsableBounds();
    }
    application_.OnWindowModeApplied();
}

// Compares the size from before the switch with the one the window system reports, in up to 25
// tries 10 ms apart, so the calling thread can block for about a quarter of a second. Any change
// counts as success; it need not match the size asked for.
bool MainWindow::FullScreenTook(const IRect& before) {
    const IRect asked = GetClientRect();
    // The client size is the same as before the switch, so there is no change to wait for.
    if (asked.width == before.width && asked.height == before.height) return true;
    // The server's answer comes once the window manager has resized the window.
    for (int wait = 0; wait < 25; ++wait) {
        Platform::WindowSize real;
        // Without a size from the server nothing can be checked, and the switch is taken as done.
        if (!window_->GetServerDrawableSize(real)) return true;
        if (real.width != before.width || real.height != before.height) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

bool MainWindow::IsMouseInClient() const { return window_ && window_->IsMouseInside(); }

IRect MainWindow::GetClientRect() const {
    if (!window_) return IRect();
    const Platform::WindowSize size = window_->GetDrawableSize();
    return IRect(0, 0, size.width, size.height);
}

void MainWindow::BringToFront() {
    if (!window_) return;
    window_->Show();
    window_->Raise();
}

void MainWindow::WindowProc(const Platform::Event& event) {
    using Platform::EventType;
    switch (event.type) {
    case EventType::Quit:
    case EventType::Close: application_.Stop(); break;
    case EventType::Maximized:
        // The maximise box asks for full screen.
        if (windowed_) modeSwitchPending_ = true;
        break;
    case EventType::FocusLost:
        focused_ = false;
        application_.SetPause(true);
        break;
    case EventType::Minimized:
        minimized_ = true;
        application_.SetPause(true);
        break;
    case EventType::FocusGained:
        focused_ = true;
        ResumeWhenFree();
        break;
    case EventType::Restored:
        minimized_ = false;
        focused_ = true;
        ResumeWhenFree();
        break;
    case EventType::Moved:
    case EventType::Resized: OnSizeMove(); break;
    case EventType::Exposed:
        if (application_.IsPaused()) application_.DrawFrame();
        break;
    case EventType::DisplayChanged: TakeWorkArea(); break;
    case EventType::KeyDown: OnKeyDown(event); break;
    // Releases pass even with Alt held, unlike presses. A key pressed before Alt would otherwise
    // stay down in the input state.
    case EventType::KeyUp: input_.SetKeyDown(event.virtualKey, false); break;
    case EventType::Text:
        if (!event.alt) OnText(event.text);
        break;
    case EventType::MouseMove: input_.OnMouseMove(event.x, event.y); break;
    case EventType::ButtonDown:
    case EventType::ButtonUp: OnButton(event); break;
    case EventType::Wheel: input_.OnWheel(event.wheelDelta); break;
    }
}

// Each event clears only its own reason. If focus returns while the window is still minimised,
// nothing resumes until Restored arrives.
void MainWindow::ResumeWhenFree() {
    if (!minimized_ && focused_ && !sizeMoving_) application_.SetPause(false);
}

void MainWindow::OnSizeMove() {
    // Stamped on every move or resize, before the early return: the end of a drag is recognised
    // only by kSizeMoveQuiet passing without another such event.
    lastSizeMove_ = std::chrono::steady_clock::now();
    if (sizeMoving_) return;
    sizeMoving_ = true;
    // Paused already (out of focus, minimised): that pause keeps its own end.
    if (application_.IsPaused()) return;
    pausedBySizeMove_ = true;
    application_.SetPause(true);
    application_.DrawFrame();
}

void MainWindow::EndSizeMoveWhenQuiet(std::chrono::steady_clock::time_point now) {
    if (!sizeMoving_ || now - lastSizeMove_ < kSizeMoveQuiet) return;
    sizeMoving_ = false;
    if (!pausedBySizeMove_) return;
    pausedBySizeMove_ = false;
    // Not a plain unpause, because focus may have been lost during the move. sizeMoving_ has to be
    // cleared by now, as ResumeWhenFree tests it.
    ResumeWhenFree();
}

void MainWindow::OnKeyDown(const Platform::Event& event) {
    const int code = event.virtualKey;
    if (code <= 0) return;
    // System keys: Alt, F10 and anything pressed with Alt.
    if (event.alt || code == 18 || code == kF10) {
        if (code == kEnter) modeSwitchPending_ = true;
        else if (code == kF4) application_.Stop();
        return;
    }
    input_.SetKeyDown(code, true);
    // A key that a text field or a developer key takes is not a key-map key.
    if (code < 91 && !input_.ScreenTakesKey(code)) application_.RunKeyScript(code);
    // The sign tells keys from characters: F4 arrives as -115, while a typed "s" is 115.
    input_.OnChar(-code);
    // Text input carries no control characters; these keys type them.
    if (code == 8 || code == 9 || code == kEnter || code == kEscape) input_.OnChar(code);
}

void MainWindow::OnText(const std::string& utf8) {
    // Text events come on the main thread only.
    static CodePageEncoder encoder;
    // The bytes are read as unsigned, so 0xE9 arrives as 233 and not as -23, which would look like
    // a key code. Values below 32 are left out; OnKeyDown sends the control characters for
    // Backspace, Tab, Enter and Escape.
    for (unsigned char byte : encoder.Encode(utf8, LanguageSettings::GetCodePage()))
        if (byte >= 32) input_.OnChar(byte);
}

void MainWindow::OnButton(const Platform::Event& event) {
    const bool down = event.type == Platform::EventType::ButtonDown;
    const bool left = event.button == Platform::MouseButton::Left;
    if (!left && event.button != Platform::MouseButton::Right) return;
    // In a quick series, left presses 1 and 3 go on as OnLeftDown, 2 and 4 as OnDoubleClick; an
    // even right press is dropped. The release after each press is still reported.
    if (down && event.clicks % 2 == 0) {
        // The second press of a double click is the double click alone.
        if (left) input_.OnDoubleClick();
        return;
    }
    if (down) {
        if (left) input_.OnLeftDown();
        else input_.OnRightDown();
    } else {
        if (left) input_.OnLeftUp();
        else input_.OnRightUp();
    }
    if (window_) window_->CaptureMouse(down);
}

}  // namespace Core
