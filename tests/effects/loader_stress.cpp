// A loader thread reads an effect file and starts effects while the main
// thread runs the observer and draws, as a threaded start script does.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "app/LuaRuntime.h"
#include "effects_support.h"
#include "foundation/Log.h"
#include "particles/EffectLibrary.h"
#include "particles/effects/EffectObserver.h"
#include "particles/effects/EffectsContainer.h"
#include "render/device_fixture.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

namespace {

// The folder is made once the device is up and removed before the device goes down, so the effect
// files a test writes live inside the device's lifetime.
class LoaderStress : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        folder_ = std::make_unique<effectstest::WorkFolder>();
    }
    void TearDown() override
    {
        folder_.reset();
        DeviceTest::TearDown();
    }
    std::unique_ptr<effectstest::WorkFolder> folder_;
};

TEST_F(LoaderStress, LoadsStartsUpdatesAndDrawsAtOnce)
{
    std::string effects;
    // The alternating flag puts both settings into the file: E0 gets "false", E1 gets "true".
    for (int i = 0; i < 30; ++i)
        effects += "<Effect name='E" + std::to_string(i) +
                   "'><ParticleSystem numOfParticles='20' lifeInitial='0.2' needStartDeadCounter='" +
                   (i % 2 ? "true" : "false") + "' deadCountTime='0.3'/></Effect>";
    testsupport::WriteFile("fx.xml", "<Effects version='2'>" + effects + "</Effects>");

    Core::EffectObserver observer;
    std::vector<std::unique_ptr<EffectsContainer>> owners; // under the script lock
    std::atomic<bool> done{false};
    std::thread loader([&] {
        EffectLibrary::Instance().Load("fx.xml", "Common");
        for (int round = 0; round < 200; ++round) {
            std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
            // Round 0 makes the first owner, so back() is valid from the start. Owners are added
            // at rounds 0, 10 up to 190 and one is erased at 49, 99, 149 and 199, so 20 are made
            // and 16 are left.
            if (round % 10 == 0)
                owners.push_back(std::make_unique<EffectsContainer>(observer));
            owners.back()->AddEffect("E" + std::to_string(round % 30));
            if (round % 50 == 49)
                owners.erase(owners.begin());
        }
        done = true;
    });
    int frames = 0;
    // A loader that finishes early still leaves at least five frames to run.
    while (!done || frames < 5) {
        // The update runs outside the script lock, so it overlaps with effects being added and
        // owners being destroyed on the loader thread; the lock below covers the walk over the
        // owners.
        observer.Update(0.05f);
        std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
        for (const auto& owner : owners)
            owner->Draw();
        ++frames;
    }
    loader.join();
    owners.clear();
    // With the owners gone, one update retires what they left, and a step of 0 is enough for that.
    observer.Update(0.0f);
    EXPECT_EQ(observer.LiveCount(), 0u);
    EXPECT_EQ(EffectLibrary::Instance().Count(), 30u);
}

} // namespace
