/*
 * Implements the window's and the input state's outward interfaces with classes that turn calls
 * into short strings, which tests compare as whole lists. Order and repetition therefore count,
 * and changing the wording of a string breaks the tests that expect it. Plain queries such as
 * sizes and the pause state are answered without leaving a trace. Each fake keeps its own list, so
 * the order between two fakes can't be read from them.
 */
#pragma once
// Stand-ins for the render device, the screen, the message queue and the
// application, recording what the window and the input state ask of them.

#include "app/WindowLinks.h"
#include "foundation/Message.h"

#include <algorithm>
#include <string>
#include <vector>

namespace InputTest {

// A 800 x 600 picture letter-boxed in a 1280 x 720 back buffer.
class FakeDevice : public Core::WindowDevice {
public:
    // Left, right, then the vertical extent. 600 lines stretched to 720 are a factor of 1.2, so
    // 800 columns take 960 and leave 160 on either side.
    FRect content{160.0f, 1120.0f, 0.0f, 720.0f};
    int targetWidth = 800, targetHeight = 600;
    std::vector<std::string> calls;

    FRect GetContentRect() const override { return content; }
    int GetTargetWidth() const override { return targetWidth; }
    int GetTargetHeight() const override { return targetHeight; }
    IRect FindDisplayMode(int width, int height) override {
        calls.push_back("FindDisplayMode " + std::to_string(width) + "x" + std::to_string(height));
        // The same mode is returned whatever size is asked for.
        return IRect(0, 0, 1280, 720);
    }
    void BindWindow(Platform::GLWindow*, int width, int height) override {
        calls.push_back("BindWindow " + std::to_string(width) + "x" + std::to_string(height));
    }
    void Reset(bool windowed, int width, int height) override {
        calls.push_back(std::string("Reset ") + (windowed ? "windowed " : "full ") + std::to_string(width) +
                        "x" + std::to_string(height));
    }
    void ReleaseDevice() override { calls.push_back("ReleaseDevice"); }
};

class FakeScreen : public Core::InputScreen {
public:
    std::vector<std::string> calls;

    // Builds texts such as "move 400,299", with the point as the input state converted it.
    static std::string At(const char* what, const IPoint& p) {
        return std::string(what) + " " + std::to_string(p.x) + "," + std::to_string(p.y);
    }
    void MouseMove(const IPoint& p) override { calls.push_back(At("move", p)); }
    void MouseDown(const IPoint& p) override { calls.push_back(At("down", p)); }
    void MouseUp(const IPoint& p) override { calls.push_back(At("up", p)); }
    void MouseDoubleClick(const IPoint& p) override { calls.push_back(At("double", p)); }
    void MouseWheel(int step) override { calls.push_back("wheel " + std::to_string(step)); }
    void KeyPress(int code) override { calls.push_back("key " + std::to_string(code)); }
    // The key-down codes a widget of the screen takes as its own.
    std::vector<int> taken;
    // Expects positive codes, although the same key down is recorded by KeyPress as a negative
    // one: 'F' is listed as 70 and arrives as -70. The question itself isn't recorded.
    bool TakesKey(int code) override { return std::find(taken.begin(), taken.end(), code) != taken.end(); }
};

class FakeMessages : public Core::MessageSink {
public:
    std::vector<std::string> publishers;
    // Keeps the publisher alone, which is enough to tell "Escape" from "Enter".
    void putMessage(const Message& message) override { publishers.push_back(message.getPublisher()); }
};

class FakeApplication : public Core::WindowApplication {
public:
    // Tests may set this directly to start out paused without adding a "pause" entry.
    bool paused = false;
    std::vector<std::string> calls;

    bool IsPaused() const override { return paused; }
    void SetPause(bool pause) override {
        // The flag has to follow the call, because later events ask IsPaused and act on the
        // answer. Repeated calls with the same value are recorded again.
        paused = pause;
        calls.push_back(pause ? "pause" : "resume");
    }
    void Stop() override { calls.push_back("stop"); }
    void DrawFrame() override { calls.push_back("draw"); }
    // The same 800 x 600 as the fake device's target.
    int GetWidth() const override { return 800; }
    int GetHeight() const override { return 600; }
    void SetFullScreen(bool full) override { calls.push_back(full ? "full screen field" : "windowed field"); }
    void SetCustomCursorShown(bool) override { calls.push_back("custom cursor"); }
    void OnWindowModeApplied() override { calls.push_back("mode applied"); }
    void RunKeyScript(int code) override { calls.push_back("script " + std::to_string(code)); }
};

}  // namespace InputTest
