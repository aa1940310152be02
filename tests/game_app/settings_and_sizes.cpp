/*
 * Checks the helpers that turn outside input into start values: the settings element into
 * StartupSettings, the display size into a window width and layer offset, the command line into a
 * mode, the mode into a script name, and meminfo text into one printed line. The larger tests are
 * tables run by one loop, which prints the row's input when it fails. The tests share no objects;
 * the process-wide locale is the one thing a test changes, and it puts it back.
 */
#include "game/app/GameMain.h"
#include "game/app/MyApplication.h"
#include "game/app/Settings.h"
#include "game/state/GameInfo.h"

#include <gtest/gtest.h>

#include <locale>

namespace {

// Returns the settings even when parsing failed: EXPECT_TRUE records the failure and carries on,
// whereas an ASSERT_ macro returns without a value and so cannot be used in this function.
StartupSettings Parse(const std::string& attributes)
{
    StartupSettings settings;
    std::string error;
    EXPECT_TRUE(ParseSettings("<Settings " + attributes + "/>", settings, error)) << error;
    return settings;
}

TEST(SettingsFile, MissingAttributesTakeTheirDefaults)
{
    const StartupSettings s = Parse("");
    EXPECT_EQ(s.path, "");
    EXPECT_EQ(s.locale, "");
    EXPECT_EQ(s.textSpeed, 0.0f);
    EXPECT_EQ(s.codepage, 0);
    EXPECT_FALSE(s.loadStream);
    EXPECT_TRUE(s.advertisement);
    EXPECT_TRUE(s.mkgMainMenu);
    EXPECT_EQ(s.mkgType, "not_draw");
    EXPECT_FALSE(s.showEndMult);
    EXPECT_FALSE(s.hasAppName);
    EXPECT_TRUE(s.clearLog);
    EXPECT_TRUE(s.saveGfxFileInfo);
    EXPECT_FALSE(s.goToSite);
    EXPECT_FALSE(s.needZipLog);
    EXPECT_EQ(s.screensaver, "");
}

// The check is a plain function pointer, which works because the lambdas in the table capture
// nothing.
struct KindCase {
    const char* attributes;
    bool (*check)(const StartupSettings&);
};

// clearLog and advertisement default to true, so their rows show that a text which is not accepted
// reads as false and does not leave the default in place. '2,5' gives 2 because reading stops at
// the comma, and 'true ' fails for its trailing blank.
TEST(SettingsFile, EachKindReadsItsWay)
{
    const KindCase cases[] = {
        // int: "%d", a leading number or 0
        {"codepage='1251'", [](const StartupSettings& s) { return s.codepage == 1251; }},
        {"codepage=' -12abc'", [](const StartupSettings& s) { return s.codepage == -12; }},
        {"numOfSplashes='x3'", [](const StartupSettings& s) { return s.numOfSplashes == 0; }},
        // float: "%f" in the C locale
        {"textSpeed='1.5'", [](const StartupSettings& s) { return s.textSpeed == 1.5f; }},
        {"textSpeed='2,5'", [](const StartupSettings& s) { return s.textSpeed == 2.0f; }},
        {"textSpeed='fast'", [](const StartupSettings& s) { return s.textSpeed == 0.0f; }},
        // bool: exactly "true" or "1"
        {"loadStream='1'", [](const StartupSettings& s) { return s.loadStream; }},
        {"loadStream='TRUE'", [](const StartupSettings& s) { return !s.loadStream; }},
        {"clearLog='false'", [](const StartupSettings& s) { return !s.clearLog; }},
        {"clearLog='yes'", [](const StartupSettings& s) { return !s.clearLog; }},
        // "true"-test: the whole text is "true"
        {"advertisement='1'", [](const StartupSettings& s) { return !s.advertisement; }},
        {"GoToSite='true'", [](const StartupSettings& s) { return s.goToSite; }},
        {"NeedZipLog='true '", [](const StartupSettings& s) { return !s.needZipLog; }},
        // text, an empty one included
        {"app_name=''", [](const StartupSettings& s) { return s.hasAppName && s.appName.empty(); }},
        {"mkg_type='draw'", [](const StartupSettings& s) { return s.mkgType == "draw"; }},
        {"screensaver='saver.bin'", [](const StartupSettings& s) { return s.screensaver == "saver.bin"; }},
        {"locale='Russian' path='..'",
         [](const StartupSettings& s) { return s.locale == "Russian" && s.path == ".."; }},
        // the collector logo needs premium
        {"show_collector_logo='true'", [](const StartupSettings& s) { return !s.showCollectorLogo; }},
        {"premium='true' show_collector_logo='true'", [](const StartupSettings& s) { return s.showCollectorLogo; }},
    };
    for (const KindCase& c : cases) EXPECT_TRUE(c.check(Parse(c.attributes))) << c.attributes;
}

TEST(SettingsFile, NumbersIgnoreTheUsersLocale)
{
    std::locale previous;
    try {
        // A missing locale throws in the constructor, before global() runs, so the skip leaves the
        // process locale unchanged.
        std::locale::global(std::locale("de_DE.UTF-8"));
    } catch (const std::runtime_error&) {
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    }
    // German uses a decimal comma, so a read that followed the locale would stop at the point and
    // give 0.
    const StartupSettings s = Parse("textSpeed='0.75'");
    std::locale::global(previous);
    EXPECT_EQ(s.textSpeed, 0.75f);
}

TEST(SettingsFile, TextThatIsNoDocumentIsRefused)
{
    for (const char* text : {"", "not xml", "<Settings path='a'", "<!-- only a comment -->"}) {
        StartupSettings settings;
        std::string error;
        EXPECT_FALSE(ParseSettings(text, settings, error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

// The expected widths equal 600 * w / h, rounded and held to the range: 1920x1080 gives 1066.7, so
// 1067; 1280x1024 gives 750, raised to 800; 2560x1080 gives 1422, cut to 1116. The offset is half
// of what exceeds 800, rounded down: (1067 - 800) / 2 = 133. A display of 0x0 has no ratio and
// gets the minimum.
TEST(WindowSize, FollowsTheDisplaysShapeBetween800And1116)
{
    const struct {
        int w, h, width, offsetX;
    } cases[] = {
        {1920, 1080, 1067, 133}, {1280, 1024, 800, 0}, {2560, 1080, 1116, 158},
        {1024, 768, 800, 0},     {1366, 768, 1067, 133}, {1000, 600, 1000, 100},
        {0, 0, 800, 0},
    };
    for (const auto& c : cases) {
        const int width = WindowWidthForDisplay(c.w, c.h);
        EXPECT_EQ(width, c.width) << c.w << "x" << c.h;
        EXPECT_EQ(LayerOffsetForWidth(width), IPoint(c.offsetX, 0)) << c.w << "x" << c.h;
    }
}

TEST(CommandLine, OnlyALeadingModeArgumentSetsTheMode)
{
    // The program name in argv[0] is left out of the joined line, so a count of 1 yields an empty
    // string.
    const char* argv[] = {"vantorel", "--mode=book", "x"};
    EXPECT_EQ(JoinCommandLine(3, argv), "--mode=book x");
    EXPECT_EQ(JoinCommandLine(1, argv), "");

    const struct {
        const char* line;
        const char* mode;
    } cases[] = {
        {"--mode=book", "book"}, {"--mode=book x", "book x"}, {"x --mode=book", ""},
        {"-mode=book", ""},      {"--mode=", ""},             {"", ""},
    };
    for (const auto& c : cases) {
        // A new GameInfo for each row, so that a mode set by one row cannot hide that the next one
        // sets none.
        GameInfo gameInfo;
        gameInfo.SetModeFromArgument(c.line);
        EXPECT_EQ(gameInfo.GetMode(), c.mode) << c.line;
    }
}

TEST(StartScripts, ComeFromTheMode)
{
    const struct {
        const char* mode;
        const char* script;
    } cases[] = {
        {"book", "start_book.lua"},        {"part", "update_particle_res.lua"}, {"editor", "start_editor.lua"},
        {"test_sound", "start_test.lua"},  {"quest", "start_quest.lua"},        {"fastquest", "start_fastquest.lua"},
        {"menu", "start_menu.lua"},        {"achiev", "start_achievements.lua"}, {"fastload", "start_fastload.lua"},
        {"", "start.lua"},                 {"Book", "start.lua"},
    };
    for (const auto& c : cases) EXPECT_EQ(MyApplication::StartScriptForMode(c.mode), c.script) << c.mode;
}

}  // namespace

#include "app/SystemInfo.h"

namespace {

TEST(SystemInformation, MemoryComesFromMeminfoInKiB)
{
    EXPECT_EQ(Core::MemoryLineFrom("MemTotal:       16316412 kB\nMemFree:  100 kB\nMemAvailable:   9876543 kB\n"),
              "Memory: 16316412K total, 9876543K free");
    // A key must match as a whole, so "MemTotalX" is passed over, and a missing "MemAvailable"
    // prints 0.
    EXPECT_EQ(Core::MemoryLineFrom("MemTotalX: 5 kB\nMemTotal: 7 kB\n"), "Memory: 7K total, 0K free");
    EXPECT_EQ(Core::MemoryLineFrom(""), "Memory: 0K total, 0K free");
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(Core::OperatingSystemLine().rfind("OS: ", 0), 0u);
}

}  // namespace
