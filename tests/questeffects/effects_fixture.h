#pragma once
// What the flight and letter tests share: the headless device, the log in a
// folder of the test's own, the sample installation's lists (its dot, tick and
// mark pictures, the "BookText" font, the effects and the hint sound) read in
// its folder, the sounds the flights play, and a game state with a player.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "foundation/files_fixture.h"
#include "game/questeffects/FindEffectSounds.h"
#include "game/state/GameInfo.h"
#include "particles/EffectLibrary.h"
#include "render/ResourceManagerImpl.h"
#include "render/device_fixture.h"
#include "support/TempFolder.h"

namespace questtest {

class SampleTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(VANTOREL_SAMPLE_DIR);
        if (!loaded_) {
            Core::resourceManager.LoadResourceFile("Resources.xml");
            loaded_ = true;
        }
        EffectLibrary::Instance().Clear();
        EffectLibrary::Instance().Load("Effects.xml", "Common");
        FindEffectSounds::SetListener([this](const std::string& name) { sounds_.push_back(name); });
        math::SeedRand(1);
    }

    void TearDown() override
    {
        FindEffectSounds::SetListener(nullptr);
        EffectLibrary::Instance().Clear();
        std::filesystem::current_path(previous_);
        DeviceTest::TearDown();
    }

    // A game state with the active player "Anna", in a save folder of its own.
    GameInfo& MakePlayer()
    {
        info_ = std::make_unique<GameInfo>();
        info_->SetSaveFolder(save_.Path());
        info_->AddNewPlayer("Anna");
        info_->setActivePlayer("Anna");
        return *info_;
    }

    files_test::LogCapture log_;
    std::vector<std::string> sounds_;
    std::unique_ptr<GameInfo> info_;

private:
    static inline bool loaded_ = false;
    std::filesystem::path previous_;
    testsupport::TempFolder save_{"questeffects"};
};

}  // namespace questtest
