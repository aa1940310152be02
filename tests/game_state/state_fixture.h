#pragma once

// A save folder, an installation folder and a log of a test's own, a play
// timer the test drives by hand, and small file helpers.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "foundation/Log.h"
#include "foundation/SafeWrite.h"
#include "foundation/Timer.h"
#include "game/state/GameInfo.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

namespace statetest {

inline std::int64_t g_ticks = 0;
inline std::int64_t FakeTicks() { return g_ticks; }

using testsupport::ReadFile;
using testsupport::WriteFile;

inline bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class StateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(save_.Made() && install_.Made() && logs_.Made());
        g_ticks = 0;
        Timer::SetCounter(&FakeTicks, 1000);
        Log::Instance().Open(logs_ / "log.htm", true);
    }

    void TearDown() override
    {
        if (!savedFolder_.empty())
            std::filesystem::current_path(savedFolder_);
        Log::Instance().Close();
        Timer::SetCounter(nullptr, 0);
        SetSafeWriteFaultHook(nullptr);
    }

    // A game state on the save folder, with the installation's default file.
    std::unique_ptr<GameInfo> MakeInfo() const
    {
        auto info = std::make_unique<GameInfo>();
        info->SetSaveFolder(save_.Path());
        info->SetDefaultPlayerFile(install_ / "GameInfo.xml");
        return info;
    }

    std::unique_ptr<GameInfo> LoadFrom(const std::string& text) const
    {
        WriteFile(PlayerFile(), text);
        auto info = MakeInfo();
        info->Load();
        return info;
    }

    // The installation folder as the working folder, where the game reads its
    // tables; the old one comes back at the end of the test.
    void WorkInInstallation()
    {
        if (savedFolder_.empty())
            savedFolder_ = std::filesystem::current_path();
        std::filesystem::current_path(install_.Path());
    }

    int LogCount(const std::string& part) const
    {
        const std::string text = LogText();
        int count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++count;
        return count;
    }

    std::string PlayerFile() const { return save_ / "GameInfo.xml"; }
    std::string LogText() const { return ReadFile(logs_ / "log.htm"); }

    std::size_t FilesInSave() const
    {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(save_.Path()))
            ++count;
        return count;
    }

    testsupport::TempFolder save_{"state_save"};
    testsupport::TempFolder install_{"state_install"};
    testsupport::TempFolder logs_{"state_logs"};
    std::filesystem::path savedFolder_;
};

}  // namespace statetest
