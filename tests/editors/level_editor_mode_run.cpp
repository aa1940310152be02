// The program on a copy of the sample in "--mode=editor": "Level editor"
// opens "t01" in the field's editor with the level editor's dialogs loaded;
// the field's F5 brings up the map editor, whose F5 closes it and rewrites
// the copy's "GameMaps.xml".

#include <gtest/gtest.h>

#include <string>

#include "game_app/installation_support.h"

namespace {

using gameapp_test::Installation;
using gameapp_test::Mark;
using gameapp_test::ReadText;

// The program runs unattended, so the start script drives it: each step queues the next on the
// time machine and leaves its finding in a marker file. The test reads the markers, the log and
// the rewritten maps after the program has ended.
TEST(LevelEditorModeRun, TheLevelEditorOpensALevelAndTheMapEditorWritesItsMaps)
{
    Installation installation;
    std::string settings = ReadText(std::string(VANTOREL_SAMPLE_DIR) + "/Settings.xml");
    // The pattern is 17 characters long, the length replaced below. Without splashes the program
    // gets to the editor sooner; if the text is not found, the settings stay as they are.
    const std::size_t at = settings.find("numOfSplashes=\"3\"");
    if (at != std::string::npos)
        settings.replace(at, 17, "numOfSplashes=\"0\"");
    installation.CopySample(settings);
    const std::string before = ReadText(installation.Path("GameMaps.xml"));
    // The sample's own script is kept under another name, so the new one can run it first and then
    // add the test's steps.
    std::filesystem::rename(installation.Path("start_editor.lua"), installation.Path("sample_editor.lua"));
    // The order is FieldF5, MapEditorUp, MapEditorGone, each queued 300 after the one before, so a
    // dialog has time to open or close before its marker is taken. Key -116 is F5, and the last
    // step stops the program.
    installation.Write(
        "start_editor.lua",
        "dofile('sample_editor.lua')\n"
        "EditorsHandler(Message('LevelEditorButton', 'press'))\n"
        "local field = GUI:getLayer('GameLayer'):getWidget('GameField')\n" +
            Mark("opened", "Screen:isLayerOnScreen('GameLayer') and 'field' or 'none'") +
            "function MapEditorUp()\n" +
            Mark("mapeditor", "Screen:isLayerOnScreen('GameMapEditor') and 'shown' or 'none'") +
            "  GUI:getLayer('GameMapEditor'):getWidget('GameMapEditor'):AcceptMessage(Message('KeyPress', '-116'))\n"
            "  timeMachine:doString('MapEditorGone()', 300)\n"
            "end\n"
            "function MapEditorGone()\n" +
            Mark("closed", "Screen:isLayerOnScreen('GameMapEditor') and 'still open' or 'closed'") +
            "  StopApplication()\n"
            "end\n"
            "function FieldF5()\n"
            "  field:AcceptMessage(Message('KeyPress', '-116'))\n"
            "  timeMachine:doString('MapEditorUp()', 300)\n"
            "end\n"
            "timeMachine:doString('FieldF5()', 300)\n");
    EXPECT_EQ(installation.Run({"--mode=editor"}), 0);
    EXPECT_EQ(ReadText(installation.Path("opened")), "field");
    EXPECT_EQ(ReadText(installation.Path("mapeditor")), "shown");
    const std::string log = installation.Log();
    EXPECT_EQ(ReadText(installation.Path("closed")), "closed") << log;
    const std::string after = ReadText(installation.Path("GameMaps.xml"));
    EXPECT_NE(after, before) << "written again";
    EXPECT_NE(after.find("<Map level=\"t01\">"), std::string::npos) << after;
    // One decoration is compared with all its attributes, so a value lost or reformatted between
    // reading and writing shows up here.
    EXPECT_NE(after.find("id=\"#MapTree\" x=\"640\" y=\"200\" angle=\"-12.5\" scale=\"0.75\" alpha=\"0.8\" flipx=\"1\""),
              std::string::npos)
        << after;
    EXPECT_NE(log.find("LevelEditor: t01 is open in the field's editor"), std::string::npos);
    // The markers can be right although something failed on the way, so the log is searched for
    // these texts too, and printed if one is found.
    for (const char* fault : {"LUA: ", "Unknown widget type", "refused", "is not written", "would not read back"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
}

}  // namespace
