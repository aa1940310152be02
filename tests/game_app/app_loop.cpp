// The main loop on a real window, with the timer's counter driven by hand.

#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/TimeFactor.h"
#include "game/app/PlainLoadScreen.h"
#include "render/LoadScreen.h"
#include "foundation/Timer.h"
#include "platform/GLWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace {

// Runs the application's loop one pass at a time while the tests move its clock, so frame times
// are chosen instead of measured. LoopApplication records the updates, draws and start script that
// the loop asks for. A test normally calls StartLoop and then Frame, which takes waiting events,
// advances the clock and runs a pass. The counter and the speed factor are shared by all the
// tests, so the fixture sets them up and puts them back around each one.
constexpr std::int64_t kTicksPerSecond = 1000000;
std::int64_t fakeTicks = 0;
std::int64_t FakeCounter() { return fakeTicks; }
// Half a second adds 500000 ticks; a fraction of a tick is cut off.
void Advance(float seconds) { fakeTicks += static_cast<std::int64_t>(seconds * kTicksPerSecond); }

class LoopApplication : public Core::Application {
public:
    LoopApplication() : Core::Application(false, nullptr) { SetSaveTextureInfo(false); }
    // Ends the loop while the overrides and the recorded fields still exist; in the base
    // destructor they would be gone.
    ~LoopApplication() override { EndLoop(); }

    void Update(float dt) override { updates.push_back(dt); }
    void ShowSplashesAndPreload() override
    {
        // Calling an empty std::function throws, and most tests set none.
        if (splash) splash(*this);
    }
    void RunStartScript() override { startScriptRan = true; }
    void DrawBeforeScreen() override { ++draws; }

    std::vector<float> updates;
    int draws = 0;
    bool startScriptRan = false;
    std::function<void(LoopApplication&)> splash;
};

class MainLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before the application is made and removed after it is destroyed, so its whole
        // life runs on the fake clock.
        Timer::SetCounter(&FakeCounter, kTicksPerSecond);
        fakeTicks = 1000 * kTicksPerSecond;
        Core::timeFactor.Reset();
        app_ = std::make_unique<LoopApplication>();
    }
    void TearDown() override
    {
        app_.reset();
        Core::timeFactor.Reset();
        Timer::SetCounter(nullptr, 0);
    }
    // Start, the events of the new window taken, the loop begun.
    void StartLoop()
    {
        app_->Start(false);
        ASSERT_TRUE(app_->GetMainWindow());
        app_->TakeWaitingEvents();
        app_->BeginLoop();
    }
    // One pass that works a frame of `seconds`.
    void Frame(float seconds)
    {
        app_->TakeWaitingEvents();
        Advance(seconds);
        ASSERT_TRUE(app_->RunPass());
    }
    void PushWindowEvent(Uint8 kind)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = kind;
        // The event carries the window's own id, so a window must exist before this is called.
        event.window.windowID = app_->GetMainWindow()->GetWindow()->GetId();
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    std::unique_ptr<LoopApplication> app_;
};

TEST_F(MainLoop, ALongFrameMovesTheGameByATenthOfASecondTimesTheSpeed)
{
    StartLoop();
    Frame(0.5f);
    ASSERT_EQ(app_->updates.size(), 1u);
    EXPECT_FLOAT_EQ(app_->updates[0], 0.1f);

    Core::timeFactor.Faster();
    const float factor = Core::timeFactor.GetFactor();
    ASSERT_NE(factor, 1.0f);
    Frame(0.5f);
    ASSERT_EQ(app_->updates.size(), 2u);
    // The cap comes before the speed: 0.5 is cut to 0.1 and then multiplied. Capping last would
    // hide a factor above 1.
    EXPECT_FLOAT_EQ(app_->updates[1], 0.1f * factor);
}

TEST_F(MainLoop, TheLimiterPlansTheRestOfTheFrameBudget)
{
    const struct {
        float worked;
        float planned;
    } cases[] = {{0.004f, 0.006f}, {0.012f, 0.0f}, {0.010f, 0.0f}};
    // At 100 frames a second the budget is 0.010. Working 0.004 leaves 0.006, and an overrun of
    // 0.002 plans no sleep, not a negative one.
    for (const auto& c : cases) {
        // The new application is built before the assignment destroys the old one, so two exist
        // for a moment.
        app_ = std::make_unique<LoopApplication>();
        ASSERT_EQ(app_->GetMaxFps(), 100);
        StartLoop();
        Frame(c.worked);
        EXPECT_NEAR(app_->GetPlannedSleep(), c.planned, 1e-5f) << c.worked;
    }
}

TEST_F(MainLoop, ADrawIntervalDrawsOnePassInSoManyAndUpdatesEveryPass)
{
    const struct {
        int interval;
        int draws;
    } cases[] = {{1, 6}, {3, 2}, {4, 1}, {0, 6}, {-2, 6}};
    // Six passes at interval 3 draw twice and at interval 4 once. Zero and negative intervals draw
    // on every pass, like 1.
    for (const auto& c : cases) {
        app_ = std::make_unique<LoopApplication>();
        app_->SetDrawInterval(c.interval);
        StartLoop();
        for (int i = 0; i < 6; ++i)
            Frame(0.01f);
        EXPECT_EQ(app_->updates.size(), 6u) << c.interval;
        EXPECT_EQ(app_->draws, c.draws) << c.interval;
    }
}

TEST_F(MainLoop, NothingUpdatesWhilePausedAndResumingMakesNoLongFrame)
{
    StartLoop();
    Frame(0.01f);
    ASSERT_EQ(app_->updates.size(), 1u);

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(app_->RunPass());
    ASSERT_TRUE(app_->IsPaused());
    // Three seconds pass unseen. If they reached the next update, it would be the capped 0.1 and
    // not the 0.02 expected below.
    for (int i = 0; i < 3; ++i) {
        Advance(1.0f);
        ASSERT_TRUE(app_->RunPass());
    }
    EXPECT_EQ(app_->updates.size(), 1u);

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_TRUE(app_->RunPass());
    ASSERT_FALSE(app_->IsPaused());
    Frame(0.02f);
    ASSERT_EQ(app_->updates.size(), 2u);
    EXPECT_NEAR(app_->updates[1], 0.02f, 1e-4f);
}

TEST_F(MainLoop, AQuitDuringTheSplashStageEndsStartBeforeTheStartScript)
{
    int passes = 0;
    app_->splash = [&passes](LoopApplication& app) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        // The bound makes a quit that is never noticed fail the test instead of hanging it.
        while (app.IsInSplash() && passes < 1000) {
            app.RunSplashPass();
            ++passes;
        }
    };
    app_->Start(false);
    EXPECT_LT(passes, 1000);
    EXPECT_FALSE(app_->IsRunning());
    EXPECT_FALSE(app_->startScriptRan);
    EXPECT_TRUE(app_->IsLoading());
}

TEST_F(MainLoop, StopEndsTheLoopOnItsNextPassAndCloseDestroysTheWindow)
{
    StartLoop();
    Frame(0.01f);
    app_->Stop();
    EXPECT_FALSE(app_->RunPass());

    app_ = std::make_unique<LoopApplication>();
    StartLoop();
    app_->RequestCloseWindow();
    EXPECT_FALSE(app_->RunPass());
    EXPECT_EQ(app_->GetMainWindow(), nullptr);
}

class CountingLoadScreen : public Core::LoadScreen {
public:
    void Start() override {}
    void Step() override { ++steps; }
    int steps = 0;
};

TEST_F(MainLoop, LoadStepsCountOnEveryThreadAndStepTheScreenOnlyOnTheMainOne)
{
    CountingLoadScreen screen;
    app_->SetLoadScreen(&screen);
    app_->AdvanceLoadScreen();
    // Joined at once, so both counters are settled before they are read.
    std::thread([this] { app_->AdvanceLoadScreen(); }).join();
    EXPECT_EQ(app_->GetLoadSteps(), 2);
    EXPECT_EQ(screen.steps, 1);
    // The screen is a local and dies before the application, which must not keep its address.
    app_->SetLoadScreen(nullptr);
}

TEST_F(MainLoop, TheInlineLoadScreenPresentsAtMostEveryTwentiethOfASecond)
{
    PlainLoadScreen screen(*app_);
    screen.Start();
    EXPECT_EQ(screen.GetPresentedCount(), 1);
    Advance(0.02f);
    screen.Step();
    Advance(0.02f);
    screen.Step();
    EXPECT_EQ(screen.GetPresentedCount(), 1);
    // The earlier steps came 0.02 and 0.04 after Start's picture, under the 0.05 limit; this one
    // comes at 0.06 and presents.
    Advance(0.02f);
    screen.Step();
    EXPECT_EQ(screen.GetPresentedCount(), 2);
}

}  // namespace
