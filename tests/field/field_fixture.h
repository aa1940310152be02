#pragma once

// A working folder with "Levels/" and a log of a test's own, the field's
// services emptied before and after, and the controller manager cleared.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "foundation/Log.h"
#include "foundation/Random.h"
#include "game/field/FieldServices.h"
#include "game/field/GameField.h"
#include "game/state/GameInfo.h"
#include "gui/ControllerManager.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

namespace fieldtest {

using testsupport::ReadFile;
using testsupport::WriteFile;

class FieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work_.Made());
        savedFolder_ = std::filesystem::current_path();
        std::filesystem::current_path(work_.Path());
        std::filesystem::create_directories("Levels");
        std::filesystem::create_directories(work_ / "logs");
        Log::Instance().Open(work_ / "logs/log.htm", true);
        FieldServices::Get() = FieldServices();
        Core::kernel.Clear();
        math::SeedRand(1);
    }

    void TearDown() override
    {
        Core::kernel.Clear();
        FieldServices::Get() = FieldServices();
        Log::Instance().Close();
        std::filesystem::current_path(savedFolder_);
    }

    void WriteLevel(const std::string& name, const std::string& text) const { WriteFile(work_ / ("Levels/" + name + ".xml"), text); }
    std::string ReadLevel(const std::string& name) const { return ReadFile(work_ / ("Levels/" + name + ".xml")); }

    std::string LogText() const { return ReadFile(work_ / "logs/log.htm"); }
    int LogCount(const std::string& part) const
    {
        const std::string text = LogText();
        int count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++count;
        return count;
    }
    // The log escapes the markup of the refusal line.
    static std::string RefusedLine(const std::string& name)
    {
        return "Can not load level &lt;b&gt;'" + name + "'&lt;/b&gt;";
    }

    // A game state with one player at the level, the tables read from the
    // working folder.
    std::unique_ptr<GameInfo> MakeInfo(int level) const
    {
        std::filesystem::create_directories(work_ / "save");
        auto info = std::make_unique<GameInfo>();
        info->SetSaveFolder(work_ / "save");
        info->AddNewPlayer("Anna");
        info->SetLevel(level);
        return info;
    }

    testsupport::TempFolder work_{"vantorel-field-"};
    std::filesystem::path savedFolder_;
};

}  // namespace fieldtest
