/*
 * Covers the key map from XML to running script. ReadMap feeds XML text straight to Read, the
 * KeyMapFile tests go through Load with a real file in a temporary working folder, and the last
 * test runs a bound script in Lua.
 */
#include "app/KeyMap.h"
#include "app/LuaRuntime.h"
#include "foundation/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <tinyxml.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace {

Core::KeyMap ReadMap(const char* xml) {
    TiXmlDocument document;
    document.Parse(xml);
    EXPECT_FALSE(document.Error()) << document.ErrorDesc();
    Core::KeyMap map;
    // A text without a root element gives an empty map, so a parse failure is reported by the
    // check above and not by a crash here.
    if (document.RootElement()) map.Read(*document.RootElement());
    return map;
}

TEST(KeyMapRead, OnlyTheFirstCharacterNamesTheKeyAndLaterEntriesWin) {
    const Core::KeyMap map = ReadMap(
        "<KeyMap>"
        "<Key key='a' script='lower'/>"          // lower case: code 97, beyond the scripts
        "<Key key='A' script='first'/>"
        "<Key key='Escape' script='escape'/>"    // 'E', not the Escape key
        "<Key key='1' script='digit'/>"
        "<Key key='A' script='second'/>"
        "<Key key='' script='empty'/>"
        "<Key script='no key'/>"
        "<Key key='Z'/>"                         // no script: an empty one
        "<Other key='B' script='not a Key'/>"
        "</KeyMap>");
    EXPECT_EQ("second", map.Get('A'));
    EXPECT_EQ("escape", map.Get('E'));
    EXPECT_EQ("digit", map.Get('1'));
    // "Escape" was bound under its first letter, code 69, so code 27 has no script.
    EXPECT_EQ("", map.Get(27));
    EXPECT_EQ("", map.Get('B'));
    EXPECT_EQ("", map.Get('Z'));
    EXPECT_EQ("", map.Get(0));
    EXPECT_EQ("", map.Get(97));
    EXPECT_EQ("", map.Get(-1));
}

// A working folder of its own with the given "KeyMap.xml" (none for null) and the log.
class KeyMapFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.Made());
        // The old folder must be read before changing it, as TearDown returns to it.
        ASSERT_NE(nullptr, getcwd(previous_, sizeof(previous_)));
        ASSERT_EQ(0, chdir(folder_.Path().c_str()));
        Log::Instance().Open(folder_ / "log.htm", true);
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the log is closed and the
        // folder left while folder_ still exists.
        Log::Instance().Close();
        EXPECT_EQ(0, chdir(previous_));
    }
    void Write(const char* text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // Load reads it.
        std::ofstream("KeyMap.xml") << text;
    }
    std::string LogText() const {
        // Reads the log while it is still open for writing.
        std::ifstream in(folder_ / "log.htm");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    testsupport::TempFolder folder_{"vantorel-keymap-"};
    char previous_[4096] = {};
};

TEST_F(KeyMapFile, LoadsTheWorkingFoldersKeyMap) {
    Write("<KeyMap>\r\n<Key key='S' script='Screenshot()'/>\r\n</KeyMap>");
    Core::KeyMap map;
    map.Load();
    EXPECT_EQ("Screenshot()", map.Get('S'));
    EXPECT_EQ(std::string::npos, LogText().find("KeyMap"));
}

TEST_F(KeyMapFile, MissingKeyMapBindsNothingSilently) {
    Core::KeyMap map;
    map.Load();
    EXPECT_EQ("", map.Get('S'));
    EXPECT_EQ(std::string::npos, LogText().find("ERROR"));
}

TEST_F(KeyMapFile, BrokenKeyMapLogsItsErrorAndBindsNothing) {
    // The closing tag is missing. The complete Key element before the error must not be bound
    // either.
    Write("<KeyMap><Key key='S' script='Screenshot()'/>");
    Core::KeyMap map;
    map.Load();
    EXPECT_EQ("", map.Get('S'));
    EXPECT_NE(std::string::npos, LogText().find("Can't load KeyMap.xml!")) << LogText();
}

TEST(KeyMapRun, BoundScriptRunsInTheLuaState) {
    Lua_CreateState();
    // The global starts as nil, hence the "or 0"; each run adds one, so two runs of 'K' give 2 and
    // 'L' adds nothing.
    const Core::KeyMap map = ReadMap("<KeyMap><Key key='K' script='keyMapProbe = (keyMapProbe or 0) + 1'/></KeyMap>");
    map.Run('K');
    map.Run('K');
    map.Run('L');  // nothing bound
    // CallLuaFunction calls by name, so a small function hands the global back.
    Lua_DoString("function KeyMapProbeValue() return keyMapProbe end");
    EXPECT_EQ(2, CallLuaFunction<int>("KeyMapProbeValue"));
}

}  // namespace
