// The program on a copy of the sample: the faerie animation editor opened from
// the editors' screen ("--mode=editor", which starts without the faeries) and
// saving through its own buttons, and opened by the main menu's request.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game_app/installation_support.h"

namespace {

using gameapp_test::Installation;
using gameapp_test::Mark;
using gameapp_test::ReadText;

// The replaced text is 17 characters long, 13 for the name and 4 for the equals sign, the quotes
// and the digit. If the setting is not found in that form, the settings are returned unchanged.
std::string SettingsWithoutSplashes()
{
    std::string settings = ReadText(std::string(VANTOREL_SAMPLE_DIR) + "/Settings.xml");
    const std::size_t at = settings.find("numOfSplashes=\"3\"");
    if (at != std::string::npos)
        settings.replace(at, 17, "numOfSplashes=\"0\"");
    return settings;
}

// Each fragment is part of a message that must not appear. All are tried even after one is found,
// and the whole log is printed with the failure.
void ExpectCleanLog(const std::string& log)
{
    for (const char* fault : {"LUA: ", "Unknown widget type", "refused", "no \"", "cannot be read"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
}

// The sample's script is renamed and run from a replacement, which then presses the editor's
// button. The rest is scheduled with the time machine, so it runs once the program is going. Each
// Mark leaves its result in a file that is read after the program has ended.
TEST(FaerieEditorRun, FromTheEditorsScreenSavingThroughItsButtons)
{
    Installation installation;
    installation.CopySample(SettingsWithoutSplashes());
    std::filesystem::rename(installation.Path("start_editor.lua"), installation.Path("sample_editor.lua"));
    // The order inside the script matters: the name and the length are set before SaveAnim, and
    // the last mark comes after the way back, so that it sees the layer closed.
    installation.Write(
        "start_editor.lua",
        "dofile('sample_editor.lua')\n"
        "EditorsHandler(Message('FaerieEditorButton', 'press'))\n"
        "function FaerieMark()\n" +
            Mark("editor", "Screen:isLayerOnScreen('FaerieEditor') and 'editor' or 'none'") +
            Mark("faerie", "earth_faerie and 'earth' or 'none'") +
            "  GUI:getLayer('AnimName'):getWidget('Name'):AcceptMessage(Message('Set', 'RunSaved'))\n"
            "  FaerieEditorHandler(Message('IncAnimLength', 'press'))\n"  // 0.25 s to 0.5 s
            "  FaerieEditorPartsHandler(Message('SaveAnim', 'press'))\n"
            "  FaerieEditorHandler(Message('FaerieEditorBack', 'press'))\n" +
            Mark("left", "Screen:isLayerOnScreen('FaerieEditor') and 'still open' or 'closed'") +
            "  StopApplication()\n"
            "end\n"
            "timeMachine:doString('FaerieMark()', 30)\n");
    EXPECT_EQ(installation.Run({"--mode=editor"}), 0);
    EXPECT_EQ(ReadText(installation.Path("editor")), "editor");
    EXPECT_EQ(ReadText(installation.Path("faerie")), "earth");
    EXPECT_EQ(ReadText(installation.Path("left")), "closed");
    // The earth faerie's animations are kept in the air faerie's folder. The name typed in the
    // script must be there with its new length, and "Wave" shows that the others were not lost.
    const std::string database = ReadText(installation.Path("Faeries/Air/AirAnimations.xml"));
    EXPECT_NE(database.find("<Animation length=\"0.5\" name=\"RunSaved\">"), std::string::npos) << database;
    EXPECT_NE(database.find("name=\"Wave\""), std::string::npos);
    ExpectCleanLog(installation.Log());
}

TEST(FaerieEditorRun, TheMainMenusRequestOpensIt)
{
    Installation installation;
    installation.CopySample(SettingsWithoutSplashes());
    std::filesystem::rename(installation.Path("start.lua"), installation.Path("sample_start.lua"));
    // The same wrapping, this time of the normal start script and without a mode argument. The
    // request goes straight to the main menu's handler, and the list of animations must come up
    // together with the editor.
    installation.Write("start.lua",
                       "dofile('sample_start.lua')\n"
                       "function FaerieMark()\n"
                       "  MainMenuFunc(Message('Run faerie editor'))\n" +
                           Mark("editor", "Screen:isLayerOnScreen('FaerieEditor') and 'editor' or 'none'") +
                           Mark("list", "Screen:isLayerOnScreen('FaerieEditorSelectAnimation') and 'list' or 'none'") +
                           "  StopApplication()\n"
                           "end\n"
                           "timeMachine:doString('FaerieMark()', 30)\n");
    EXPECT_EQ(installation.Run({}), 0);
    EXPECT_EQ(ReadText(installation.Path("editor")), "editor");
    EXPECT_EQ(ReadText(installation.Path("list")), "list");
    ExpectCleanLog(installation.Log());
}

}  // namespace
