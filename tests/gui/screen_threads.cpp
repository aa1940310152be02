// A loader-thread script changing the stack and putting messages while the
// main thread runs frames: no deadlock, nothing lost track of.

#include "screen_support.h"

#include "app/LuaHandlerFunc.h"
#include "app/bind/Bind.h"
#include "foundation/foundation_bindings.h"
#include "render/device_fixture.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace screentest;

namespace {

// Ends the process when the test has not finished in time: a deadlocked
// thread cannot be joined, and a hang must fail rather than stall the run.
class Watchdog
{
public:
    explicit Watchdog(std::chrono::seconds limit)
        : thread_([this, limit] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (!done_.wait_for(lock, limit, [this] { return finished_; })) {
                  std::fprintf(stderr, "screen stress test did not finish: deadlock?\n");
                  std::_Exit(1);
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

class ScreenThreads : public ScreenTest
{
protected:
    struct Device : DeviceTest {
        void TestBody() override {}
        using DeviceTest::SetUp;
        using DeviceTest::TearDown;
    };
    static void SetUpTestSuite()
    {
        ScreenTest::SetUpTestSuite();
        RegisterMessageScriptClasses(Lua_MainState);
    }
    void SetUp() override
    {
        ScreenTest::SetUp();
        device_.SetUp();
    }
    void TearDown() override
    {
        device_.TearDown();
        ScreenTest::TearDown();
    }
    Device device_;
};

}  // namespace

TEST_F(ScreenThreads, LoaderScriptAndMainLoopShareTheScreenWithoutDeadlock)
{
    Lua_DoString("delivered = 0 function OnStress(m) delivered = delivered + 1 end");
    LoadLayers("<Layer name=\"Base\"><Script>OnStress</Script></Layer>"
               "<Layer name=\"Top\" inputTransparent=\"true\"><Script>OnStress</Script></Layer>");
    Layer* base = gui_.GetLayer("Base", false);
    Layer* top = gui_.GetLayer("Top", false);
    // Script handlers, not the recording ones: the main thread calls into Lua.
    gui_.ForEachLayer([](Layer& layer) {
        layer.SetHandler(std::make_unique<LuaHandlerFunc>("OnStress"));
    });
    screen_->pushLayer(base);

    Watchdog watchdog(std::chrono::seconds(60));
    std::atomic<bool> loaderDone{false};
    std::atomic<int> heldInside{0};
    std::thread loader([&] {
        for (int i = 0; i < 1500; ++i) {
            std::lock_guard<std::recursive_mutex> script(Lua_ScriptLock);  // as a loader-thread script runs
            EXPECT_FALSE(Core::ScreenImpl::IsLockHeldByThisThread());
            screen_->pushLayer(top);
            queue_.putMessage(Message("fromLoader", std::to_string(i)));
            queue_.putMessage(Message("post:posted"));
            if (i % 7 == 0)
                screen_->appendLayer("Top", "", 0);
            if (i % 11 == 0)
                screen_->eliminateLayer("Top", "", 0x80);
            screen_->popLayer();
            if (screen_->GetLayers().empty())
                screen_->pushLayer(base);
            if (i % 3 == 0)
                std::this_thread::yield();
        }
        loaderDone = true;
    });

    int frames = 0;
    while (!loaderDone || frames < 10) {
        screen_->DispatchMessages();
        screen_->MouseMove(IPoint(frames % 800, 300));
        screen_->Update(0.02f);
        screen_->Draw();
        queue_.putMessage(Message("fromMain"));
        queue_.FlushPosted();
        if (Core::ScreenImpl::IsLockHeldByThisThread())
            ++heldInside;
        ++frames;
    }
    loader.join();
    EXPECT_EQ(heldInside.load(), 0);
    EXPECT_GT(frames, 0);

    // The screen is whole: a last frame delivers to what is on it.
    screen_->Clear();
    screen_->pushLayer(base);
    for (int i = 0; i < 40 && screen_->HasTransitions(); ++i)
        screen_->Update(0.1f);
    Lua_DoString("delivered = 0");
    queue_.putMessage(Message("last"));
    screen_->DispatchMessages();
    EXPECT_EQ(Bind::cast<int>(Bind::globals(Lua_MainState)["delivered"]), 1);
}
