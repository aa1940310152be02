// The game's application opening links: an Internet shortcut is read and only
// its address, under the link rule, reaches the desktop; the desktop is never
// really started here.

#include "game/app/MyApplication.h"
#include "game/state/GameInfo.h"
#include "gui/widget_support.h"
#include "platform/ShellOpen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Stands between the two steps of the link path: OpenWebAddress notes what was asked for and then
// runs the real rule, OpenOnDesktop notes what came through it. An address found in the first list
// but not in the second was refused in between.
class RecordingApplication : public MyApplication {
public:
    explicit RecordingApplication(GameInfo& info) : MyApplication(info, false) {}
    void OpenWebAddress(const std::string& address) override
    {
        addresses.push_back(address);
        // The base call runs the link rule itself; without it no address would ever get as far as
        // OpenOnDesktop.
        MyApplication::OpenWebAddress(address);
    }
    bool OpenOnDesktop(const std::string& target) override
    {
        desktop.push_back(target);
        // The base method is not called, so no program starts, and the caller gets the result the
        // test has chosen.
        return desktopWorks;
    }
    std::vector<std::string> addresses;
    std::vector<std::string> desktop;
    bool desktopWorks = true;
};

class OpenLinks : public guitest::LayerFileTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since dir_ is used in the lines below.
        LayerFileTest::SetUp();
        guitest::EnsureLuaState();
        gameInfo_ = std::make_unique<GameInfo>();
        gameInfo_->SetSaveFolder(dir_.Path());
        app_ = std::make_unique<RecordingApplication>(*gameInfo_);
        // The game runs one folder below the shortcut, as the installation does.
        std::filesystem::create_directories(dir_ / "Base");
        // The working folder belongs to the whole process; from here "../x" names a file directly
        // in dir_.
        std::filesystem::current_path(dir_ / "Base");
    }
    void TearDown() override
    {
        // The application was built on a reference to the GameInfo, so it goes first.
        app_.reset();
        gameInfo_.reset();
        LayerFileTest::TearDown();
    }
    void WriteShortcut(const std::string& url) const
    {
        WriteFile("website.url", "[InternetShortcut]\r\nURL=" + url + "\r\n");
    }

    std::unique_ptr<GameInfo> gameInfo_;
    std::unique_ptr<RecordingApplication> app_;
};

TEST_F(OpenLinks, ShortcutsOpenOnlyTheAddressesTheRuleAccepts)
{
    // The prefix has 20 characters, so the whole is 20 + max - 19 = max + 1: one character over
    // the limit.
    const std::string tooLong = "https://example.org/" + std::string(Platform::kMaxWebAddressLength - 19, 'a');
    const struct {
        std::string file;      // the shortcut's whole text
        // Refused addresses are listed here too, because the recording happens before the rule is
        // applied.
        std::string address;   // what reaches OpenWebAddress
        bool opened;
    } cases[] = {
        {"[InternetShortcut]\r\nURL=https://example.org/x\r\n", "https://example.org/x", true},
        {"[InternetShortcut]\nURL=file:///etc/passwd\n", "file:///etc/passwd", false},
        {"[InternetShortcut]\nURL=javascript:x\n", "javascript:x", false},
        {"[InternetShortcut]\nURL=C:\\a.exe\n", "C:\\a.exe", false},
        {"[InternetShortcut]\nURL=http://a b\n", "http://a b", false},
        {"[InternetShortcut]\nURL=https://\n", "https://", false},
        {"[InternetShortcut]\nURL=" + tooLong + "\n", tooLong, false},
        {"[InternetShortcut]\nURL=\n", "", false},
        {"[Other]\nURL=https://example.org/x\n", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.substr(0, 60));
        WriteFile("website.url", c.file);
        app_->addresses.clear();
        app_->desktop.clear();
        // The log grows over all the cases, so each case compares the count before and after its
        // own call.
        const int refusalsBefore = LogCount("Not opening");
        app_->OpenExternalFile("..\\website.url");
        // A list of one element even where the address is empty: the method must be called once
        // with "", not left out.
        EXPECT_EQ(app_->addresses, std::vector<std::string>{c.address});
        if (c.opened)
            EXPECT_EQ(app_->desktop, std::vector<std::string>{c.address});
        else
            EXPECT_TRUE(app_->desktop.empty());
        EXPECT_EQ(LogCount("Not opening") - refusalsBefore, c.opened ? 0 : 1);
    }
    EXPECT_EQ(LogCount("ShellExecuteEx failed!"), 0);
}

TEST_F(OpenLinks, TheShortcutFileItselfNeverReachesTheDesktop)
{
    // The extension is in capitals here, and the file must still be read as a shortcut. The
    // missing one leaves nothing in either list, while the text file is handed over under the path
    // it was given.
    WriteFile("Site.URL", "[InternetShortcut]\nURL=https://example.org/x\n");
    WriteFile("manual.txt", "text");
    app_->OpenExternalFile("../Site.URL");
    app_->OpenExternalFile("../missing.url");
    app_->OpenExternalFile("../manual.txt");
    EXPECT_EQ(app_->addresses, std::vector<std::string>{"https://example.org/x"});
    const std::vector<std::string> desktop = {"https://example.org/x", "../manual.txt"};
    EXPECT_EQ(app_->desktop, desktop);
    EXPECT_EQ(LogCount("Not opening"), 0);
}

TEST_F(OpenLinks, AFailedHandOverIsLoggedWithTheAddress)
{
    // The address passes the rule, then the hand-over reports failure, which is what leads to the
    // log line.
    app_->desktopWorks = false;
    app_->OpenWebAddress("https://example.org/x");
    EXPECT_EQ(LogCount("https://example.org/x ShellExecuteEx failed!"), 1);
}

}  // namespace
