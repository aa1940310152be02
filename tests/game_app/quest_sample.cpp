// The sample's quest screen run headless: the first screen's "Quest" button
// brings the Air scene and its "Menu" button returns to the first screen;
// "--mode=quest" opens the scene at once, and every scene loads cleanly.

#include "installation_support.h"
#include "support/SampleLog.h"

#include <gtest/gtest.h>

namespace {

using gameapp_test::Installation;

// Edits the settings as plain text: only the exact text with a count of 3 is replaced, and
// settings without it come back unchanged.
std::string SettingsWithoutSplashes()
{
    std::string settings = gameapp_test::ReadText(std::string(VANTOREL_SAMPLE_DIR) + "/Settings.xml");
    const std::string from = "numOfSplashes=\"3\"";
    const std::size_t at = settings.find(from);
    if (at != std::string::npos)
        settings.replace(at, from.size(), "numOfSplashes=\"0\"");
    return settings;
}

// One line of Lua that puts the press in the message queue. The name goes between single quotes as
// it is, so it must not hold a quote itself.
std::string Press(const std::string& button) { return "messageManager:putMessage(Message('" + button + "', 'press'))\n"; }

void ExpectCleanLog(const std::string& text)
{
    // The awaited menu messages are taken out first, or the search below would stop on them. The
    // search minds upper and lower case, which is why "Not found text" stands beside "not found".
    const std::string log = testsupport::WithoutAwaitedMenuPieces(text);
    for (const char* bad : {"LUA: ", "ERROR", "Unknown widget type", "Not found text", "not found", "Image not found"})
        EXPECT_EQ(log.find(bad), std::string::npos) << bad << "\n" << log;
}

TEST(QuestSample, TheQuestButtonOpensTheAirSceneAndMenuReturnsToTheMainMenu)
{
    Installation installation;
    installation.CopySample(SettingsWithoutSplashes());
    // The sample's script must be moved before the test writes its own under the same name; the
    // new one then runs it through dofile.
    std::filesystem::rename(installation.Path("start.lua"), installation.Path("sample_start.lua"));
    // Gives a Lua condition as text, to be joined with "and" and "not" inside a mark.
    const auto onScreen = [](const std::string& layer) { return "Screen:isLayerOnScreen('" + layer + "')"; };
    // The press is queued while the script runs. At 1800 ms CheckQuest writes its mark and presses
    // "Menu", which leaves another 1800 ms for the way back before CheckBack looks and stops the
    // game. Each mark needs the new layer to be there and the old one gone.
    installation.Write(
        "start.lua",
        "dofile('sample_start.lua')\n"
        "Screen:popLayer()\n"
        "Screen:pushLayer('SampleScreens')\n"
        "OnFirstScreen()\n" +
            Press("Quest") +
            "function CheckQuest()\n" +
            gameapp_test::Mark("quest", onScreen("QuestLayer") + " and not " + onScreen("SampleScreens") +
                                            " and 'quest' or 'no quest'") +
            Press("Menu") + "end\n" +
            "function CheckBack()\n" +
            gameapp_test::Mark("back", onScreen("MainMenu") + " and not " + onScreen("QuestLayer") +
                                           " and 'back' or 'not back'") +
            "StopApplication()\nend\n"
            "timeMachine:doString('CheckQuest()', 1800)\n"
            "timeMachine:doString('CheckBack()', 3600)\n");
    EXPECT_EQ(installation.Run(), 0) << installation.Log();
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("quest")), "quest");
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("back")), "back");
    const std::string log = installation.Log();
    EXPECT_NE(log.find("AirQuestEvent: OnInitQuest"), std::string::npos) << log;
    ExpectCleanLog(log);
}

TEST(QuestSample, TheQuestModeShowsTheAirSceneAndEachSceneLoadsCleanly)
{
    Installation installation;
    installation.CopySample(SettingsWithoutSplashes());
    // This mode starts from start_quest.lua, so that is the script to wrap here.
    std::filesystem::rename(installation.Path("start_quest.lua"), installation.Path("sample_quest.lua"));
    // NextScene plans its own next call: scenes 1, 2 and 3 come at 500, 800 and 1100 ms, and the
    // call with 4 at 1400 ms stops the game. The log line follows InitQuestScreen, so it is
    // written only after that call has returned.
    installation.Write("start_quest.lua",
                       "dofile('sample_quest.lua')\n" +
                           gameapp_test::Mark("shown", "Screen:isLayerOnScreen('QuestLayer') and 'shown' or 'missing'") +
                           "function NextScene(element)\n"
                           "  if element > 3 then StopApplication() return end\n"
                           "  InitQuestScreen(element)\n"
                           "  Log_WriteMessage('Scene ' .. element .. ' shown')\n"
                           "  timeMachine:doString('NextScene(' .. (element + 1) .. ')', 300)\n"
                           "end\n"
                           "timeMachine:doString('NextScene(1)', 500)\n");
    EXPECT_EQ(installation.Run({"--mode=quest"}), 0) << installation.Log();
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("shown")), "shown");
    const std::string log = installation.Log();
    EXPECT_NE(log.find("AirQuestEvent: OnInitQuest"), std::string::npos) << log;
    // Since each scene is planned by the one before it, the third line also shows that the first
    // two were passed.
    EXPECT_NE(log.find("Scene 3 shown"), std::string::npos) << log;
    ExpectCleanLog(log);
}

}  // namespace
