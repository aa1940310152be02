#pragma once
// The game started in the test's own process on a copy of the sample, with no
// display and no sound device: it goes straight to "SampleScreens", steps frames of
// a fixed length through the timer's test clock, and takes the mouse the real
// way, as events in SDL's queue. It runs on the test's main thread. The doubles
// of FieldDoubles.h stand in for the seams the game leaves empty; the task
// queue is the game's own.

#include <functional>
#include <memory>
#include <string>

#include "foundation/IPoint.h"
#include "support/TempFolder.h"

class GameField;
class GameInfo;
class MyApplication;

namespace fieldharness {

class PlayHarness {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    PlayHarness();
    ~PlayHarness();
    PlayHarness(const PlayHarness&) = delete;
    PlayHarness& operator=(const PlayHarness&) = delete;

    // Copies the sample, starts the game with the generator seeded, and runs
    // until `firstLayer` is on screen; false when it never comes. One game per
    // process: the resource tables outlive it (CTest runs each test alone), so
    // a second start fails.
    bool Start(unsigned seed = 1);

    // One frame of `frameTime` seconds.
    void Frame();
    void Frames(int count);
    // Frames until the condition holds, at most `seconds` of game time.
    bool RunUntil(const std::function<bool()>& condition, float seconds);

    // Screen points with y growing upwards, as the game's widgets see them.
    void MoveMouse(const IPoint& point);
    void Press(const IPoint& point);
    void Release(const IPoint& point);
    void Click(const IPoint& point);
    // The centre of a widget of a loaded layer on the screen, (-1, -1) when missing.
    IPoint WidgetCentre(const std::string& layer, const std::string& widget) const;
    // Where a board square's centre is on screen at the field's scroll.
    IPoint SquarePoint(int col, int row) const;

    GameField* Field() const;
    GameInfo& Info() { return *info_; }
    MyApplication& Application() { return *app_; }
    std::string LogText() const;
    std::string Path(const std::string& name) const;

    float frameTime = 1.0f / 60.0f;
    // One frame in this many is drawn; the game updates every frame. Drawing
    // is nearly all of a headless frame's cost on the software rasterizer; a
    // test that reads the picture draws the frame it reads itself, or sets 1.
    int drawInterval = 8;
    // The test's own lines after the sample's start script, set before Start;
    // empty: straight to "SampleScreens" without the splashes. Start then waits
    // for `firstLayer` on screen.
    std::string startScript;
    std::string firstLayer = "SampleScreens";
    // The folder of the player file, the saves and the log, set before Start;
    // empty: a fresh one beside the game's copy. A later run (in another
    // process) may be given an earlier run's folder and finds its files.
    std::string dataFolder;
    // The window's width, set before Start: a wider one centres the 800 x 600
    // play area in it, as the game does on a wide display.
    int windowWidth = kWidth;

private:
    void PushMouse(unsigned type, const IPoint& point);

    testsupport::TempFolder folder_{"vantorel-play-"};
    std::string savedFolder_;
    std::unique_ptr<GameInfo> info_;
    std::unique_ptr<MyApplication> app_;
    bool started_ = false;
};

}  // namespace fieldharness
