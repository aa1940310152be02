/*
 * Gives each test built on FolderTest a current directory of its own, so relative paths land
 * there, and a log in a second folder, apart from the test's files. SetUp remembers the old
 * directory, and TearDown closes the log and goes back.
 */
#pragma once
// A working folder and a log of a test's own, for the field's readers.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/Log.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

namespace fieldtest {

using testsupport::ReadFile;
using testsupport::WriteFile;

class FolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.Made() && logs_.Made());
        saved_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.Path());
        Log::Instance().Open(logs_ / "log.htm", true);
    }

    void TearDown() override
    {
        Log::Instance().Close();
        std::filesystem::current_path(saved_);
    }

    void Write(const std::string& name, const std::string& text) const { WriteFile(dir_ / name, text); }

    std::string LogText() const { return ReadFile(logs_ / "log.htm"); }
    int LogCount(const std::string& part) const
    {
        const std::string text = LogText();
        int count = 0;
        // Each search goes on after the last match, so overlapping matches count once. The part
        // must not be empty, or the search would stay in place and never end.
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++count;
        return count;
    }

    testsupport::TempFolder dir_{"field_files"};
    testsupport::TempFolder logs_{"field_logs"};
    std::filesystem::path saved_;
};

}  // namespace fieldtest
