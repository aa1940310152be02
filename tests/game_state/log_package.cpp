/*
 * Checks that the save folder is packed into a zip under the documents folder, and that a report
 * target is opened only when it is a web address. The fixture points XDG_DOCUMENTS_DIR at a
 * temporary folder before each test and puts the old value back afterwards. A test fills the save
 * folder, calls PackAndReportLogs with a callback that records each target instead of opening it,
 * then reads the archive or the log. The last test drives the folder lookup alone and arranges the
 * environment itself.
 */
#include "game/state/LogPackage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "foundation/ZipArchive.h"
#include "platform/DataFolder.h"
#include "state_fixture.h"

namespace {

using statetest::Contains;
using statetest::WriteFile;

// A member of zero length gives an empty string, while a name that ReadFile refuses leaves as its
// exception, so the two stay distinct.
std::string Member(ZipArchive& zip, const std::string& name)
{
    std::vector<char> bytes;
    zip.ReadFile(name, bytes);
    return std::string(bytes.begin(), bytes.end());
}

class LogPackage : public statetest::StateTest {
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        ASSERT_TRUE(documents_.Made());
        // getenv may point into storage that setenv replaces, so the value is copied before the
        // variable changes. The flag tells a variable that was set but empty from one that was not
        // set at all.
        const char* previous = std::getenv("XDG_DOCUMENTS_DIR");
        hadDocuments_ = previous != nullptr;
        if (previous)
            previousDocuments_ = previous;
        ::setenv("XDG_DOCUMENTS_DIR", documents_.Path().c_str(), 1);
    }

    void TearDown() override
    {
        if (hadDocuments_)
            ::setenv("XDG_DOCUMENTS_DIR", previousDocuments_.c_str(), 1);
        else
            ::unsetenv("XDG_DOCUMENTS_DIR");
        StateTest::TearDown();
    }

    std::string ZipPath() const { return documents_ / "Korvane Entertainment/Vantorel/log.zip"; }

    testsupport::TempFolder documents_{"state_documents"};
    bool hadDocuments_ = false;
    std::string previousDocuments_;
};

TEST_F(LogPackage, PacksTheSaveFolderIntoTheDocumentsFolder)
{
    EXPECT_EQ(LogZipPath(), ZipPath());
    std::filesystem::create_directories(save_ / "Log/CommonLog");
    WriteFile(save_ / "log.htm", "<html>log</html>");
    WriteFile(save_ / "Log/CommonLog/level1.csv", "a;b\n1;2\n");
    WriteFile(save_ / "empty.txt", "");
    std::filesystem::create_directories(documents_ / "Korvane Entertainment/Vantorel");
    // Not a zip, so the reads below succeed only if packing replaces it.
    WriteFile(ZipPath(), "an old package");

    auto info = MakeInfo();
    info->Load();
    // Set before Save, so the same flag that asks for the package can also be found in the packed
    // GameInfo.xml.
    info->SetGlobalBool("NeedZipLog", true);
    ASSERT_TRUE(info->Save());
    std::vector<std::string> opened;
    info->PackAndReportLogs([&](const std::string& target) {
        opened.push_back(target);
        return true;
    });
    EXPECT_TRUE(opened.empty()) << "\"GoToSite\" is false when missing";

    ZipArchive zip(ZipPath());
    EXPECT_EQ(Member(zip, "log.htm"), "<html>log</html>");
    EXPECT_EQ(Member(zip, "Log/CommonLog/level1.csv"), "a;b\n1;2\n");
    EXPECT_EQ(Member(zip, "empty.txt"), "");
    EXPECT_TRUE(Contains(Member(zip, "GameInfo.xml"), "name=\"NeedZipLog\" type=\"bool\" value=\"1\""));
    std::vector<char> none;
    // The folder itself is not a readable member; its name appears only in the paths of the files
    // below it.
    EXPECT_THROW(zip.ReadFile("Log", none), std::runtime_error);
    std::size_t inFolder = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(ZipPath()).parent_path()))
        ++inFolder;
    EXPECT_EQ(inFolder, 1u) << "no temporary file is left beside the package";
}

TEST_F(LogPackage, OpensOnlyWebAddresses)
{
    WriteFile(save_ / "note.txt", "x");
    // The scheme decides, in upper or lower case. A local path is refused even when the file
    // exists, as note.txt does.
    const struct {
        std::string target;
        bool opens;
    } cases[] = {
        {"https://example.invalid/report", true},
        {"HTTP://example.invalid/", true},
        {"file:///etc/passwd", false},
        {"/bin/sh", false},
        {save_ / "note.txt", false},
        {"calc.exe", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        auto info = MakeInfo();
        info->SetGlobalBool("GoToSite", true);
        info->SetGlobalString("ZipReportTo", c.target);
        std::vector<std::string> opened;
        info->PackAndReportLogs([&](const std::string& target) {
            opened.push_back(target);
            return true;
        });
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
        EXPECT_FALSE(std::filesystem::exists(ZipPath())) << "\"NeedZipLog\" is false when missing";
    }
    EXPECT_TRUE(Contains(LogText(), "Not opening \"calc.exe\": only http and https addresses are opened"));
}

TEST(DocumentsFolder, ComesFromTheUserDirsFile)
{
    testsupport::TempFolder config("state_config");
    ASSERT_TRUE(config.Made());
    const char* keep[] = {"XDG_DOCUMENTS_DIR", "XDG_CONFIG_HOME", "HOME"};
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* name : keep) {
        const char* value = std::getenv(name);
        saved.emplace_back(name, value ? value : "");
    }
    ::unsetenv("XDG_DOCUMENTS_DIR");
    ::setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    ::setenv("HOME", "/home/player", 1);
    // The comment line is skipped, $HOME is replaced and a slash is added, which turns
    // $HOME/Dokumente into /home/player/Dokumente/.
    statetest::WriteFile(config / "user-dirs.dirs", "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    EXPECT_EQ(Platform::GetUserDocumentsFolder(), "/home/player/Dokumente/");
    // Without a documents entry the result falls back to Documents under HOME.
    statetest::WriteFile(config / "user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n");
    EXPECT_EQ(Platform::GetUserDocumentsFolder(), "/home/player/Documents/");
    for (const auto& [name, value] : saved) {
        if (value.empty())
            ::unsetenv(name.c_str());
        else
            ::setenv(name.c_str(), value.c_str(), 1);
    }
}

}  // namespace
