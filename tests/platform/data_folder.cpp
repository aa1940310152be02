/*
 * Checks how the player's data folder is chosen from the environment and how it is created on
 * disk. The fixture saves three variables before each test and puts them back afterwards, so the
 * tests may change them freely. The creating tests work below a temporary folder.
 */
#include "platform/DataFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (std::size_t i = 0; i < 3; ++i) {
            const char* value = std::getenv(kNames[i]);
            // A null pointer must not reach std::string. The separate flag keeps an unset variable
            // apart from an empty one, so TearDown can restore either state exactly.
            saved_[i] = value ? value : "";
            hadValue_[i] = value != nullptr;
        }
        ASSERT_TRUE(temp_.Made());
    }
    void TearDown() override {
        for (std::size_t i = 0; i < 3; ++i) {
            if (hadValue_[i]) setenv(kNames[i], saved_[i].c_str(), 1);
            else unsetenv(kNames[i]);
        }
    }
    static constexpr const char* kNames[3] = {"VANTOREL_DATA_DIR", "XDG_DATA_HOME", "HOME"};
    std::string saved_[3];
    bool hadValue_[3] = {};
    testsupport::TempFolder temp_{"vantorel-data-"};
};

// Each step changes one variable and leaves the others set, so a result also shows which variable
// outranks which.
TEST_F(DataFolderTest, OverrideThenXdgDataHomeThenHome) {
    setenv("HOME", "/home/player", 1);
    unsetenv("XDG_DATA_HOME");
    unsetenv("VANTOREL_DATA_DIR");
    EXPECT_EQ("/home/player/.local/share/Korvane Entertainment/Vantorel/", Platform::GetUserDataFolder());
    setenv("XDG_DATA_HOME", "relative/data", 1);  // ignored: not absolute
    EXPECT_EQ("/home/player/.local/share/Korvane Entertainment/Vantorel/", Platform::GetUserDataFolder());
    setenv("XDG_DATA_HOME", "/data/", 1);
    EXPECT_EQ("/data/Korvane Entertainment/Vantorel/", Platform::GetUserDataFolder());
    setenv("VANTOREL_DATA_DIR", "/tmp/run", 1);
    EXPECT_EQ("/tmp/run/", Platform::GetUserDataFolder());
    setenv("VANTOREL_DATA_DIR", "", 1);  // empty: no override
    EXPECT_EQ("/data/Korvane Entertainment/Vantorel/", Platform::GetUserDataFolder());
}

TEST_F(DataFolderTest, CreatesThePrivateFolderWithItsSubFolders) {
    // Two levels below the temporary folder are still missing, so the call has to make parents as
    // well.
    const std::string root = temp_ / "Korvane Entertainment/Vantorel/";
    ASSERT_TRUE(Platform::CreateDataFolders(root));
    ASSERT_TRUE(Platform::CreateDataFolders(root));  // existing folders are passed over
    for (const char* sub : {"", "ScreenShots", "Log", "Log/CommonLog", "CRASHDUMP"}) {
        struct stat info {};
        ASSERT_EQ(0, stat((root + sub).c_str(), &info)) << sub;
        EXPECT_TRUE(S_ISDIR(info.st_mode)) << sub;
    }
    struct stat info {};
    ASSERT_EQ(0, stat(root.c_str(), &info));
    // The mask 077 keeps the bits of group and others: mode 0700 gives 0, while 0755 would leave
    // 055.
    EXPECT_EQ(0u, info.st_mode & 077) << "the data folder is the player's alone";
}

TEST_F(DataFolderTest, ReportsAFolderThatCannotBeMade) {
    // Nothing can be created below a regular file, whatever rights the user running the test has.
    const std::string file = temp_ / "plain-file";
    std::fclose(std::fopen(file.c_str(), "w"));
    EXPECT_FALSE(Platform::CreateDataFolders(file + "/Vantorel/"));
}

}  // namespace
