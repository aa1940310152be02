// The program on a copy of the sample in "--mode=editor": developer mode for
// that run only, the editors' screen, and the morphing editor saving into the
// copy's storage and reloading it on leaving.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game_app/installation_support.h"

namespace {

using gameapp_test::Installation;
using gameapp_test::Mark;
using gameapp_test::ReadText;

// The sample's settings with its splash screens turned off, so that a run goes straight to its
// start script.
std::string SettingsWithoutSplashes()
{
    std::string settings = ReadText(std::string(VANTOREL_SAMPLE_DIR) + "/Settings.xml");
    const std::size_t at = settings.find("numOfSplashes=\"3\"");
    // The 17 characters are numOfSplashes="3" in full. The check above is needed because replace
    // throws when it is given npos; without a match the settings are returned unchanged.
    if (at != std::string::npos)
        settings.replace(at, 17, "numOfSplashes=\"0\"");
    return settings;
}

TEST(EditorModeRun, OpensTheEditorsInDeveloperModeForTheRunOnly)
{
    Installation installation;
    installation.CopySample(SettingsWithoutSplashes());
    // Taken away first, so that finding the file after the run proves that the run wrote it.
    installation.Remove("MorphersDB.bin");
    // The sample's script moves aside and is called from its replacement. The test's lines thus
    // run after the real start-up and in the same Lua state.
    std::filesystem::rename(installation.Path("start_editor.lua"), installation.Path("sample_editor.lua"));
    // The first marks and the button press run at once, while EditorMark is handed to the time
    // machine and runs later, when the editor is open. Inside it the order counts: load before the
    // edit, save before "escape", and StopApplication last, as it ends the run.
    installation.Write(
        "start_editor.lua",
        "dofile('sample_editor.lua')\n" +
            Mark("developer", "gameInfo:IsDeveloperMode() and 'on' or 'off'") +
            Mark("screen", "Screen:isLayerOnScreen('Editors') and 'editors' or 'none'") +
            "EditorsHandler(Message('MorphingEditorButton', 'press'))\n"
            "function EditorMark()\n" +
            Mark("editor", "Screen:isLayerOnScreen('MorphingEditor') and 'editor' or 'none'") +
            "  local layer = GUI:getLayer('MorphingEditor')\n"
            "  local editor = layer:getWidget('MorphingEditor')\n"
            "  editor:AcceptMessage(Message('grid add nodes'))\n"
            "  editor:AcceptMessage(Message('load', 'stone_to_logo'))\n"
            "  editor:AcceptMessage(Message('lifetime', 'inc'))\n"
            "  editor:AcceptMessage(Message('save', 'edited'))\n"
            "  editor:AcceptMessage(Message('escape'))\n" +
            Mark("left", "Screen:isLayerOnScreen('MorphingEditor') "
                                                                          "and 'still open' or 'closed'") +
            "  StopApplication()\n"
            "end\n"
            "timeMachine:doString('EditorMark()', 30)\n");
    // Returns when the program has ended, so the marks, the storage and the log can be read
    // afterwards.
    EXPECT_EQ(installation.Run({"--mode=editor"}), 0);
    EXPECT_EQ(ReadText(installation.Path("developer")), "on");
    EXPECT_EQ(ReadText(installation.Path("screen")), "editors");
    EXPECT_EQ(ReadText(installation.Path("editor")), "editor");
    EXPECT_EQ(ReadText(installation.Path("left")), "closed");
    const std::string storage = ReadText(installation.Path("MorphersDB.xml"));
    // Saving under a new name adds an entry and leaves the loaded one in place.
    EXPECT_NE(storage.find("name=\"stone_to_logo\""), std::string::npos) << storage;
    // The copy keeps both textures of "stone_to_logo" and has the lifetime reached by the single
    // "inc".
    EXPECT_NE(storage.find("name=\"edited\" src_texture_id=\"#stone\" dst_texture_id=\"#logo\" lifetime=\"3\""),
              std::string::npos)
        << storage;
    // "escape" reloaded the storage, which wrote a fresh twin.
    EXPECT_TRUE(installation.Exists("MorphersDB.bin"));
    const std::string player = ReadText(installation.DataPath("GameInfo.xml"));
    // The player's own option stays off; the run's switch is never stored.
    EXPECT_EQ(player.find("name=\"DevMode\" type=\"bool\" value=\"1\""), std::string::npos) << player;
    EXPECT_EQ(player.find("temp:"), std::string::npos) << player;
    const std::string log = installation.Log();
    // A script error or a refused step would not change the exit code by itself, so the log is
    // searched for their wording.
    for (const char* fault : {"LUA: ", "Unknown widget type", "refused", "not saved"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
}

TEST(EditorModeRun, TheMainMenusEditorCallOpensTheMorphingEditor)
{
    Installation installation;
    installation.CopySample(SettingsWithoutSplashes());
    // The same wrapping as for the editors' script, here with the normal start script, since this
    // run is given no mode.
    std::filesystem::rename(installation.Path("start.lua"), installation.Path("sample_start.lua"));
    // What the main menu's F4 calls in developer mode.
    installation.Write("start.lua", "dofile('sample_start.lua')\n"
                                    "MainMenuFunc(Message('Run morphing editor'))\n"
                                    "function EditorMark()\n" +
                                        Mark("editor", "Screen:isLayerOnScreen('MorphingEditor') and 'editor' or "
                                                       "'none'") +
                                        "  StopApplication()\nend\ntimeMachine:doString('EditorMark()', 30)\n");
    // Started without arguments, so the editor can only be opened by the script's own MainMenuFunc
    // call.
    EXPECT_EQ(installation.Run(), 0);
    EXPECT_EQ(ReadText(installation.Path("editor")), "editor");
    const std::string log = installation.Log();
    EXPECT_EQ(log.find("LUA: "), std::string::npos) << log;
}

}  // namespace
