// The inline loading's load screen on a real window, with the timer's counter
// driven by hand: how often it updates and draws its layer, one event per
// step, and a quit while loading.

#include "app/Application.h"
#include "app/Input.h"
#include "app/MainWindow.h"
#include "app/TypeRegistration.h"
#include "foundation/Timer.h"
#include "game/widgets/NoTreadLoadSreen.h"
#include "gui/GUIManager.h"
#include "gui/Widget.h"
#include "platform/GLWindow.h"
#include "support/TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace {

// Runs the inline load screen against a counter that moves only when a test calls Advance, so the
// redraw times are exact. A probe widget in the loaded layer notes the time steps it is given and
// counts its draws in globals, which the fixture resets before each test. Each Step either takes
// one waiting event or, when enough time has gathered, updates and draws the layer. The quit test
// runs in a child process, because there the step is meant to end the process.
constexpr std::int64_t kTicksPerSecond = 1000000;
std::int64_t fakeTicks = 0;
std::int64_t FakeCounter() { return fakeTicks; }
// One tick is a microsecond here, so Advance(0.02f) adds 20000 ticks.
void Advance(float seconds) { fakeTicks += static_cast<std::int64_t>(seconds * kTicksPerSecond); }

// What the layer's widget was given.
std::vector<float> updates;
int draws = 0;

class StepProbe : public GUI::Widget {
public:
    StepProbe(const std::string& name, TiXmlElement* xml) : Widget(name, xml) {}
    void Update(float dt) override { updates.push_back(dt); }
    void Draw() override { ++draws; }
};

class LoadingApplication : public Core::Application {
public:
    LoadingApplication() : Core::Application(false, nullptr) { SetSaveTextureInfo(false); }
    void RegisterTypes() override
    {
        // The probe's type has to be known before load.xml is read, which names it as an element.
        Core::Application::RegisterTypes();
        Core::widgetFactory.Register<StepProbe>("StepProbe");
    }
    // The inline loading happens in the start script, before loading ends.
    void RunStartScript() override
    {
        // The fixture leaves the function unset, and calling an empty std::function would throw.
        if (whileLoading) whileLoading(*this);
    }
    std::function<void(LoadingApplication&)> whileLoading;
};

// Writes to the current directory, so the caller must already be in its temporary folder. The
// unnamed stream closes at the end of its statement, which puts the text on disk before LoadLayers
// reads it.
void WriteLoadLayer()
{
    std::ofstream("load.xml") << "<Layers><Layer name='LoadScreen'><Controls><StepProbe name='Probe'/></Controls>"
                                 "</Layer></Layers>";
    Core::gui.LoadLayers("load.xml");
}

void PushMouseMove(Core::Application& app, int x)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    // The event carries the main window's own id, as a real mouse move over it would.
    event.motion.windowID = app.GetMainWindow()->GetWindow()->GetId();
    event.motion.x = x;
    event.motion.y = 10;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

class InlineLoadScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.Made());
        saved_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.Path());
        // Set before the application exists, so no time is measured with one counter and compared
        // with the other.
        Timer::SetCounter(&FakeCounter, kTicksPerSecond);
        fakeTicks = 1000 * kTicksPerSecond;
        updates.clear();
        draws = 0;
        app_ = std::make_unique<LoadingApplication>();
        app_->Start(false);
        ASSERT_TRUE(app_->GetMainWindow());
        // Events left over from opening the window would each use up a step, and a step that takes
        // an event draws nothing.
        app_->TakeWaitingEvents();
        WriteLoadLayer();
        screen_ = std::make_unique<NoTreadLoadSreen>(*app_);
        screen_->Start();
        ASSERT_TRUE(screen_->GetLayer());
    }
    void TearDown() override
    {
        // The screen was given the application by reference and so goes first. The directory is
        // left last, before dir_ is destroyed with its folder.
        screen_.reset();
        Core::gui.Clear();
        app_.reset();
        Timer::SetCounter(nullptr, 0);
        std::filesystem::current_path(saved_);
    }

    testsupport::TempFolder dir_{"vantorel-inline-"};
    std::filesystem::path saved_;
    std::unique_ptr<LoadingApplication> app_;
    std::unique_ptr<NoTreadLoadSreen> screen_;
};

TEST_F(InlineLoadScreen, ItRedrawsAtMostEveryTwentiethAndGivesTheLayerAtMost51Milliseconds)
{
    // The time gathers as 0.02, 0.04, 0.06, and the third step passes a twentieth and draws. The
    // half second draws once and starts again from zero: were its rest carried over, the 0.04 step
    // would draw too. That step and the 0.0 one wait, and 0.011 more makes 0.051.
    const struct {
        float advance;
        int draws;  // in all, after this step
    } steps[] = {{0.02f, 0}, {0.02f, 0}, {0.02f, 1}, {0.5f, 2}, {0.04f, 2}, {0.0f, 2}, {0.011f, 3}};
    for (const auto& step : steps) {
        Advance(step.advance);
        screen_->Step();
        EXPECT_EQ(draws, step.draws) << step.advance;
    }
    ASSERT_EQ(updates.size(), 3u);
    // Gathered times of 0.06, 0.5 and 0.051 all reach the widget as the same largest step.
    for (float dt : updates) EXPECT_FLOAT_EQ(dt, NoTreadLoadSreen::kMaxLayerStep);
    EXPECT_EQ(screen_->GetPending(), 0.0f);
}

TEST_F(InlineLoadScreen, EachStepTakesOneEventAndThenNothingElse)
{
    for (int x : {10, 20, 30}) PushMouseMove(*app_, x);
    for (int x : {10, 20, 30}) {
        // A whole second is more than enough for a redraw, so it is the event alone that keeps the
        // step from drawing.
        Advance(1.0f);
        screen_->Step();
        EXPECT_EQ(Core::Input::GetMousePos().x, x);
        EXPECT_EQ(draws, 0) << "a step with an event draws nothing";
    }
    Advance(1.0f);
    screen_->Step();
    // Four seconds have passed by now, yet they bring one draw and not several.
    EXPECT_EQ(draws, 1);
}

TEST(InlineLoadScreenQuit, AQuitWhileLoadingEndsTheProcessWithCodeZero)
{
    testsupport::TempFolder dir("vantorel-inline-quit-");
    ASSERT_TRUE(dir.Made());
    // The child changes directory and exits without touching the test process. Its exit codes tell
    // the failures apart: 5 no directory, 6 no layer, 3 the step returned, 4 Start returned. It
    // leaves by _exit, which skips the exit handlers inherited from the test program.
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(dir.Path().c_str()) != 0) _exit(5);
        LoadingApplication app;
        app.whileLoading = [](LoadingApplication& loading) {
            WriteLoadLayer();
            NoTreadLoadSreen screen(loading);
            screen.Start();
            if (!screen.GetLayer()) _exit(6);
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            screen.Step();
            _exit(3);  // the step came back
        };
        app.Start(false);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit code, so this is settled before the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
