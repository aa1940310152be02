// The extras button: its lift under the mouse, presses on opaque pixels only,
// the installation folder from the per-user configuration, and "Execute"
// opening a document or starting the screensaver without a shell.

#include "kit_support.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/Application.h"
#include "app/Input.h"
#include "foundation/files_fixture.h"
#include "game/widgets/ExtrasButton.h"

namespace {

// Opaque but for a clear 5 x 5 corner at the lower left.
uint32_t Corner(int x, int y) { return x < 5 && y < 5 ? 0x00000000u : 0xFFFF0000u; }

// Takes the place of the application while a test runs: paths the button asks to open are kept in
// order and nothing is launched. The tests don't hand it to the button, so it has to be
// constructed before "Execute" is sent and live until the check.
class OpenRecorder : public Core::Application {
public:
    OpenRecorder() : Core::Application(false, nullptr) {}
    void OpenExternalFile(const std::string& path) override { opened.push_back(path); }
    stocktest::Lines opened;
};

// Fixture that points XDG_CONFIG_HOME into the test's own folder, so the registry file read is the
// one a test wrote and not the user's. The variable and the screensaver name belong to the whole
// process, which is why both are put back in TearDown.
class Extras : public kittest::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        AddPicture("exPicture", 40, 40, Corner);
        // The shadow is opaque everywhere, including under the picture's clear corner, where the
        // drawing test looks for it.
        AddPicture("exShadow", 40, 40, [](int, int) { return 0xFF202020u; });
        const char* config = std::getenv("XDG_CONFIG_HOME");
        // The value is copied before setenv below, because the pointer from getenv may not survive
        // a change of the variable.
        savedConfig_ = config ? config : "";
        // An unset variable and an empty one both give an empty string here; this flag tells them
        // apart when restoring.
        hadConfig_ = config != nullptr;
        setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        GUI::ExtrasButton::SetScreensaverFileName("");
    }

    void TearDown() override
    {
        if (hadConfig_)
            setenv("XDG_CONFIG_HOME", savedConfig_.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        // The name is static and outlives the button, so a later test would otherwise start with
        // this test's program.
        GUI::ExtrasButton::SetScreensaverFileName("");
        KitTest::TearDown();
    }

    // Loads one button whose 40 x 40 picture covers 100 to 139 on both axes. The attributes go
    // straight behind the link's closing quote, so they must begin with a space. The link keeps
    // its backslash so that "Execute" has to convert it.
    GUI::ExtrasButton& Button(const std::string& name = "ex", const std::string& attributes = "")
    {
        LoadControls("<ExtrasButton name=\"" + name + "\" link=\"Docs\\Readme.txt\"" + attributes +
                     "><position x=\"100\" y=\"100\"/><state texture=\"exPicture\" shadow=\"exShadow\"/>"
                     "</ExtrasButton>");
        return Get<GUI::ExtrasButton>(name);
    }

    // The values are placed in the file as they are, so the caller writes well-formed XML. A
    // second call replaces the whole file, and the temporary stream closes it before returning, so
    // a read straight afterwards sees the new text.
    void WriteRegistry(const std::string& values)
    {
        std::filesystem::create_directories(dir_ / "config/Korvane Entertainment/Vantorel");
        std::ofstream(dir_ / "config/Korvane Entertainment/Vantorel/Registry.xml", std::ios::binary)
            << "<Registry>" << values << "</Registry>";
    }

    // An installation below the test's folder: "inst/Base" with a document,
    // and the screensaver folder beside "Base".
    std::string MakeInstallation()
    {
        std::filesystem::create_directories(dir_ / "inst/Base/Docs");
        std::filesystem::create_directories(dir_ / "inst/screenbranding/ScreenSaver");
        std::ofstream(dir_ / "inst/Base/Docs/Readme.txt") << "read me";
        // The closing slash is needed because "Base" is joined on without a separator: "/opt/v/"
        // becomes "/opt/v/Base\".
        const std::string install = (dir_ / "inst") + "/";
        WriteRegistry("<Value name=\"InstallPath\" type=\"REG_SZ\" data=\"" + install + "\"/>");
        return install;
    }

    // A program that leaves a file beside itself when it runs.
    std::filesystem::path MakeProgram(const std::string& name, bool executable)
    {
        const std::filesystem::path path = std::filesystem::path(dir_ / "inst/screenbranding/ScreenSaver") / name;
        // $0 is the script's own path, so "saver run.sh" leaves "saver run.sh.ran" in the same
        // folder. The stream is closed at the end of this statement; Linux refuses to execute a
        // file that is still open for writing.
        std::ofstream(path) << "#!/bin/sh\necho ran > \"$0.ran\"\n";
        chmod(path.c_str(), executable ? 0755 : 0644);
        return path;
    }

    // The program runs in its own process, so its mark is polled for: 200 waits of 10 ms, about
    // two seconds at most. The last look catches a file that appeared during the final wait.
    static bool AppearsSoon(const std::filesystem::path& path)
    {
        for (int i = 0; i < 200 && !std::filesystem::exists(path); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return std::filesystem::exists(path);
    }

    std::string savedConfig_;
    bool hadConfig_ = false;
};

TEST_F(Extras, HoverLiftsItAndLeavingLowersIt)
{
    GUI::ExtrasButton& b = Button();
    EXPECT_EQ(b.GetRect(), IRect(100, 100, 40, 40)) << "the picture's size";
    b.MouseMove({120, 120});
    EXPECT_TRUE(b.IsMouseOver());
    EXPECT_EQ(sounds_->played, stocktest::Lines{"ButtonOnMouse"});
    b.MouseMove({121, 121});
    EXPECT_EQ(sounds_->played.size(), 1u) << "only on entering";
    // Two updates of 0.1 s would add up to 0.2, but the hover time stops at 0.15, where the lift
    // is complete: scale 1.03 and shadow offset (5, -5).
    b.Update(0.1f);
    b.Update(0.1f);
    EXPECT_FLOAT_EQ(b.GetHoverTime(), 0.15f);
    EXPECT_FLOAT_EQ(b.GetScale(), 1.03f);
    EXPECT_FLOAT_EQ(b.GetShadowOffset().x, 5.0f);
    EXPECT_FLOAT_EQ(b.GetShadowOffset().y, -5.0f);

    b.MouseMove({300, 300});
    EXPECT_FALSE(b.IsMouseOver());
    // Half of the 0.15 s leaves half of the lift: 1 + 0.03 / 2 = 1.015.
    b.Update(0.075f);
    EXPECT_NEAR(b.GetScale(), 1.015f, 1e-4f) << "half way down at half the time";
    b.Update(0.075f);
    EXPECT_FLOAT_EQ(b.GetScale(), 1.0f);
    EXPECT_FLOAT_EQ(b.GetShadowOffset().x, 0.0f);

    // The point is pixel (2, 2) of the picture: inside the rectangle, but in the clear corner.
    b.MouseMove({102, 102});
    EXPECT_FALSE(b.IsMouseOver()) << "a clear pixel is not on the button";
}

TEST_F(Extras, PressesOnlyOnOpaquePixels)
{
    GUI::ExtrasButton& b = Button();
    // Empties the queue first, so that the checks below see only what the presses send.
    TakeMessages();
    EXPECT_FALSE(b.MouseDown({102, 102}));
    b.MouseUp({102, 102});
    EXPECT_TRUE(TakeMessages().empty()) << "the clear corner sends nothing";
    EXPECT_TRUE(sounds_->played.empty());

    EXPECT_TRUE(b.MouseDown({120, 120}));
    EXPECT_EQ(sounds_->played, stocktest::Lines{"ButtonClick"});
    EXPECT_EQ(cursor_.calls.back(), "normal");
    b.MouseUp({120, 120});
    EXPECT_EQ(TakeMessages(), (stocktest::Lines{"ex down", "ex press"}));
    EXPECT_EQ(b.GetPosition(), IPoint(100, 100)) << "never dragged";

    // This sets the shared input state, and nothing in the test releases the button again, so the
    // check stands last.
    Core::Input::State().OnRightDown();
    EXPECT_FALSE(b.MouseDown({120, 120})) << "not while the right button is held";
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(Extras, WithoutATextureItLogsAndTakesNoPress)
{
    // The capture must exist before the layout is loaded, since the complaint is logged while the
    // button is read.
    files_test::LogCapture log;
    LoadControls("<ExtrasButton name=\"bare\"><position x=\"10\" y=\"10\"/><state shadow=\"exShadow\"/>"
                 "</ExtrasButton>");
    auto& b = Get<GUI::ExtrasButton>("bare");
    EXPECT_EQ(log.Count("ExtrasButton bare"), 1);
    EXPECT_FALSE(b.MouseDown({10, 10}));
    b.MouseMove({10, 10});
    EXPECT_FALSE(b.IsMouseOver());
    // The shadow's texture is given, yet without a picture nothing at all may be drawn.
    b.DrawTree();
    EXPECT_EQ(Pixel(10, 10), kittest::kBlack);
}

TEST_F(Extras, DrawsLiftedWithItsShadow)
{
    GUI::ExtrasButton& b = Button("plain");
    // Without blending the clear corner would overwrite the shadow that the second probe looks
    // for.
    Render::device->EnableAlphaBlending(true);
    b.DrawTree();
    ExpectColor(Pixel(120, 120), 255, 0, 0);
    ExpectColor(Pixel(101, 101), 32, 32, 32);  // the shadow under the clear corner
    b.MouseMove({120, 120});
    // One update of the full 0.15 s completes the lift, so the shadow has its whole offset.
    b.Update(0.15f);
    b.DrawTree();
    // The shadow moved by (5, -5) shows below the picture's lower edge.
    ExpectColor(Pixel(130, 97), 32, 32, 32);
}

TEST_F(Extras, InstallPathFromTheConfiguration)
{
    // Each text goes through the parser alone, without a file. Only a non-empty REG_SZ value named
    // InstallPath directly under Registry gives a path; another type, another root, no data or
    // broken XML gives an empty string.
    struct Case {
        const char* text;
        std::string path;
    } cases[] = {
        {"<Registry><Value name=\"InstallPath\" type=\"REG_SZ\" data=\"C:\\Games\\\"/></Registry>", "C:\\Games\\Base\\"},
        {"<Registry><Value name=\"Other\" type=\"REG_SZ\" data=\"x\"/>"
         "<Value name=\"InstallPath\" type=\"REG_SZ\" data=\"/opt/v/\"/></Registry>",
         "/opt/v/Base\\"},
        {"<Registry><Value name=\"InstallPath\" type=\"REG_DWORD\" data=\"12\"/></Registry>", ""},
        {"<Registry><Value name=\"InstallPath\" type=\"REG_SZ\" data=\"\"/></Registry>", ""},
        {"<Registry><Value name=\"InstallPath\" type=\"REG_SZ\"/></Registry>", ""},
        {"<Registry/>", ""},
        {"<Other><Value name=\"InstallPath\" type=\"REG_SZ\" data=\"x\"/></Other>", ""},
        {"<Registry><Value name=\"InstallPath\" type=\"REG_SZ\" data=\"x", ""},
        // Cut inside a character: once read past the text's end.
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Registry><Value name=\"\xC3", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InstallPathFromRegistryText(c.text), c.path) << c.text;

    files_test::LogCapture log;
    EXPECT_EQ(GetRegistryInstallPath(), "") << "no file";
    WriteRegistry("<Value name=\"InstallPath\" type=\"REG_DWORD\" data=\"12\"/>");
    EXPECT_EQ(GetRegistryInstallPath(), "");
    // Neither an absent file nor an unusable value is logged; only a path that was found is, once.
    EXPECT_EQ(log.Count("GetRegistryInstallPath"), 0);
    WriteRegistry("<Value name=\"InstallPath\" type=\"REG_SZ\" data=\"C:\\Games\\\"/>");
    EXPECT_EQ(GetRegistryInstallPath(), "C:\\Games\\Base\\");
    EXPECT_EQ(log.Count("GetRegistryInstallPath: answer == C:\\Games\\Base\\"), 1);
}

TEST_F(Extras, ExecuteOpensTheDocumentBelowTheInstallation)
{
    OpenRecorder application;
    const std::string install = MakeInstallation();
    // The folder ends in "Base\" and the link holds a backslash, but the path handed on has
    // forward slashes, so it names the real file on disk.
    Button().AcceptMessage(Message("Execute"));
    EXPECT_EQ(application.opened, stocktest::Lines{install + "Base/Docs/Readme.txt"});

    files_test::LogCapture log;
    std::filesystem::remove(dir_ / "inst/Base/Docs/Readme.txt");
    Get<GUI::ExtrasButton>("ex").AcceptMessage(Message("Execute"));
    EXPECT_EQ(application.opened.size(), 1u) << "a missing document is refused";
    EXPECT_EQ(log.Count("ExtrasButton ex: no document"), 1);
    Get<GUI::ExtrasButton>("ex").AcceptMessage(Message("Other"));
    EXPECT_EQ(application.opened.size(), 1u);
}

TEST_F(Extras, ExecuteStartsTheScreensaverAndIgnoresTheLink)
{
    OpenRecorder application;
    MakeInstallation();
    const std::filesystem::path program = MakeProgram("saver run.sh", true);
    // The button's name decides: "Screensaver" starts the program, although this button carries
    // the same link as the others.
    GUI::ExtrasButton& saver = Button("Screensaver");
    saver.AcceptMessage(Message("Execute"));  // no program is named yet

    GUI::ExtrasButton::SetScreensaverFileName("saver run.sh");
    saver.AcceptMessage(Message("Execute"));
    EXPECT_TRUE(AppearsSoon(program.string() + ".ran")) << "the space stays inside its one argument";
    EXPECT_TRUE(application.opened.empty()) << "the link is not opened";

    files_test::LogCapture log;
    const std::filesystem::path plain = MakeProgram("plain.sh", false);
    GUI::ExtrasButton::SetScreensaverFileName("plain.sh");
    saver.AcceptMessage(Message("Execute"));
    EXPECT_EQ(log.Count("not an executable file"), 1);
    GUI::ExtrasButton::SetScreensaverFileName("missing.sh");
    saver.AcceptMessage(Message("Execute"));
    EXPECT_EQ(log.Count("ExtrasButton Screensaver: no screensaver"), 1);
    // Gives a wrongly started program time to leave its mark; checking at once could pass too
    // early.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(std::filesystem::exists(plain.string() + ".ran"));
    EXPECT_EQ(std::filesystem::remove(program.string() + ".ran"), true) << "it ran once";
}

}  // namespace
