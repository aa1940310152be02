// The program on a copy of the sample in "--mode=editor", opening the
// decoration palette and the render test from the editors' screen.

#include <gtest/gtest.h>

#include <string>

#include "game_app/installation_support.h"

namespace {

using gameapp_test::Installation;
using gameapp_test::Mark;
using gameapp_test::ReadText;

// Runs the whole program once with a script that presses the editors' buttons and writes what it
// finds into small files. These are read only after the program has ended.
TEST(DeveloperWidgetsRun, EditorsScreenOpensThePaletteAndTheRenderTest)
{
    Installation installation;
    std::string settings = ReadText(std::string(VANTOREL_SAMPLE_DIR) + "/Settings.xml");
    // The search text is 17 characters long, the length replaced below. If the sample's settings
    // read differently, they are used as they are.
    const std::size_t splashes = settings.find("numOfSplashes=\"3\"");
    if (splashes != std::string::npos)
        settings.replace(splashes, 17, "numOfSplashes=\"0\"");
    installation.CopySample(settings);
    // The rename must come between the copy and the write: the new start script takes the old name
    // and runs the sample's own script through dofile.
    std::filesystem::rename(installation.Path("start_editor.lua"), installation.Path("sample_editor.lua"));
    const std::string list = "GUI:getLayer('EditorList'):getWidget('List')";
    // The palette button is pressed while the script loads. The rest is a chain of timed calls:
    // PaletteMark queues RenderTestMark, which queues StopApplication. Each function is global,
    // because the time machine runs its call later from plain text.
    installation.Write(
        "start_editor.lua",
        "dofile('sample_editor.lua')\n"
        "EditorsHandler(Message('DecorationsButton', 'press'))\n"
        "function PaletteMark()\n" +
            Mark("palette", "Screen:isLayerOnScreen('EditorList') and 'open' or 'none'") +
            Mark("first", list + ":QueryState(Message('CurrentItem')):getData()") +
            "  DeveloperWidgetsHandler(Message('Tab5', 'press'))\n" +
            Mark("tab5", list + ":QueryState(Message('CurrentItem')):getData()") +
            "  " + list + ":AcceptMessage(Message('Set', 'FireFlag'))\n"
            "  timeMachine:doString('RenderTestMark()', 20)\n"
            "end\n"
            "function RenderTestMark()\n"
            "  DeveloperWidgetsHandler(Message('DeveloperWidgetsClose', 'press'))\n"
            "  EditorsHandler(Message('RenderTestButton', 'press'))\n" +
            Mark("render", "Screen:isLayerOnScreen('RenderTest') and 'open' or 'none'") +
            Mark("editors", "Screen:isLayerOnScreen('Editors') and 'under it' or 'replaced'") +
            Mark("float", "(GUI:getLayer('RenderTest'):getWidget('FloatImageSpot') and 'spot ' or 'no spot ') .."
                          "(GUI:getLayer('RenderTest'):getWidget('FloatImagePicture') and 'picture' or 'no picture')") +
            "  timeMachine:doString('StopApplication()', 20)\n"
            "end\n"
            "timeMachine:doString('PaletteMark()', 30)\n");
    EXPECT_EQ(installation.Run({"--mode=editor"}), 0);
    EXPECT_EQ(ReadText(installation.Path("palette")), "open");
    EXPECT_EQ(ReadText(installation.Path("first")), "LeafyBush");  // tab 1 at the first frame
    EXPECT_EQ(ReadText(installation.Path("tab5")), "FireFlag");
    EXPECT_EQ(ReadText(installation.Path("render")), "open");
    EXPECT_EQ(ReadText(installation.Path("editors")), "replaced");
    EXPECT_EQ(ReadText(installation.Path("float")), "spot picture");
    const std::string log = installation.Log();
    // These messages would not change the exit code, so the log is searched for them, and a
    // failure prints all of it.
    for (const char* fault : {"LUA: ", "Unknown widget type", "Image not found", "no widget", "Float image:"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
    // The sample's four prototypes on tab 0 are the only errors, one line each.
    const auto count = [&log](const std::string& piece) {
        // Counts every place the text occurs, starting the next search one character after the
        // last hit.
        int n = 0;
        for (std::size_t at = log.find(piece); at != std::string::npos; at = log.find(piece, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("has tab 0, not 1 to 18; left out"), 4) << log;
    // With both counts at 4, an error of another kind would raise only this one.
    EXPECT_EQ(count("ERROR"), 4) << log;
}

}  // namespace
