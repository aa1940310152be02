// The sample installation started headless, its own start script checked.

#include "installation_support.h"

#include <gtest/gtest.h>

namespace {

using gameapp_test::Installation;

// The sample installation, its start script kept as "sample_start.lua" for the
// test's own "start.lua" to run first.
void CopySample(Installation& installation)
{
    std::filesystem::copy(VANTOREL_SAMPLE_DIR, installation.Path(""),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(installation.Path("start.lua"), installation.Path("sample_start.lua"));
}

TEST(RunSample, TheSampleStartsShowsItsFirstLayerAndStops)
{
    Installation installation;
    CopySample(installation);
    installation.Write("start.lua", "dofile('sample_start.lua')\n" +
                                        gameapp_test::Mark("first", "Screen:isLayerOnScreen('MainMenu') and "
                                                                    "'Start on screen' or 'Start missing'") +
                                        gameapp_test::kStopSoon);

    EXPECT_EQ(installation.Run(), 0);
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("first")), "Start on screen");
    const std::string log = installation.Log();
    EXPECT_NE(log.find("Application shutdown!"), std::string::npos);
    EXPECT_EQ(log.find("LUA: "), std::string::npos) << log;
    EXPECT_NE(log.find("Random draws: "), std::string::npos) << log;
    EXPECT_NE(log.find("Player: "), std::string::npos) << log;
    EXPECT_EQ(log.find("Not found text"), std::string::npos) << log;
}

TEST(RunSample, TheVideoScreensShowTheirWidgets)
{
    Installation installation;
    CopySample(installation);
    // The screens come at once instead of after the transitions.
    installation.Write("start.lua",
                       "dofile('sample_start.lua')\nShowVideoScreen()\n" +
                           gameapp_test::Mark("video", "Screen:isLayerOnScreen('VideoScreen') and "
                                                       "GUI:getLayer('VideoScreen'):getWidget('SampleVideo') and "
                                                       "'video shown' or 'video missing'") +
                           "ShowMovieScreen()\n" +
                           gameapp_test::Mark("movie", "Screen:isLayerOnScreen('MovieScreen') and "
                                                       "GUI:getLayer('MovieScreen'):getWidget('Movie') and "
                                                       "'movie shown' or 'movie missing'") +
                           gameapp_test::kStopSoon);
    EXPECT_EQ(installation.Run(), 0);
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("video")), "video shown");
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("movie")), "movie shown");
    const std::string log = installation.Log();
    EXPECT_EQ(log.find("LUA: "), std::string::npos) << log;
    EXPECT_EQ(log.find("Unknown widget type: VideoWidget"), std::string::npos) << log;
    EXPECT_EQ(log.find("Unknown widget type: MovieVideoPlayer"), std::string::npos) << log;
    EXPECT_EQ(log.find("FinalSkip"), std::string::npos) << log;
}

TEST(RunSample, ACrossFadeSwapsToTheOtherScreen)
{
    Installation installation;
    CopySample(installation);
    const std::string check = gameapp_test::Mark(
        "after", "(Screen:isLayerOnScreen('StockWidgets') and not Screen:isLayerOnScreen('MainMenu') and "
                 "not Screen:isLayerOnScreen('Cross')) and 'swapped' or 'not swapped'");
    installation.Write("start.lua", "dofile('sample_start.lua')\n"
                                    "GUI:LoadLayers('Layers/StockWidgets.xml')\n"
                                    "CrossFadeTo('StockWidgets')\n"
                                    "function CheckSwap()\n" +
                                        check +
                                        "StopApplication()\nend\n"
                                        "timeMachine:doString('CheckSwap()', 1200)\n");
    EXPECT_EQ(installation.Run(), 0) << installation.Log();
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("after")), "swapped");
    const std::string log = installation.Log();
    EXPECT_EQ(log.find("LUA: "), std::string::npos) << log;
    EXPECT_EQ(log.find("Transition layer is missing"), std::string::npos) << log;
}

// The first screen shows the player, the level and the screen; the level
// and difficulty tables of the sample are read at the start without a word.
TEST(RunSample, TheFirstScreenShowsThePlayersPlace)
{
    Installation installation;
    CopySample(installation);
    // The sample player file's profile "Guest" stands at level 12.
    const std::string check = gameapp_test::Mark(
        "place", "gameInfo:getProperty('MenuScreen', '?') .. ' ' .. gameInfo:getProperty('MenuPlayerLevel', '?') .. "
                 "' ' .. tostring(GUI:getLayer('MainMenu'):getWidget('PlayerInfo') ~= nil)");
    installation.Write("start.lua", "dofile('sample_start.lua')\n"
                                    "function CheckPlace()\n" +
                                        check +
                                        "StopApplication()\nend\n"
                                        "timeMachine:doString('CheckPlace()', 1100)\n");
    EXPECT_EQ(installation.Run(), 0) << installation.Log();
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("place")), "MainMenu 12 true");
    const std::string log = installation.Log();
    EXPECT_EQ(log.find("LUA: "), std::string::npos) << log;
    EXPECT_EQ(log.find("The level table"), std::string::npos) << log;
    EXPECT_EQ(log.find("The difficulty settings"), std::string::npos) << log;
    EXPECT_EQ(log.find("\"Level\" skipped"), std::string::npos) << log;
}

}  // namespace

namespace {

// The buttons' press messages, as a click on each posts it.
std::string Press(const std::string& button)
{
    return "messageManager:putMessage(Message('" + button + "', 'press'))\n";
}

TEST(RunSample, TheButtonsCrossFadeToTheOtherScreenAndBack)
{
    Installation installation;
    std::filesystem::copy(VANTOREL_SAMPLE_DIR, installation.Path(""),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(installation.Path("start.lua"), installation.Path("sample_start.lua"));
    const auto onScreen = [](const std::string& layer) { return "Screen:isLayerOnScreen('" + layer + "')"; };
    installation.Write(
        "start.lua",
        // The start's demos stop: the first screen alone, as a click finds it.
        "dofile('sample_start.lua')\n"
        "transitionsRunning = false\n"
        "Screen:Clear()\n"
        "Screen:pushLayer('MainMenu')\n" +
            Press("Fades") +
            // The panel zooms in over the first screen; its button starts the cross-fade.
            "function PressCrossFade()\n" +
            gameapp_test::Mark("panel", onScreen("FadesPanel") + " and " + onScreen("MainMenu") +
                                            " and 'panel' or 'no panel'") +
            Press("ByCrossFade") + "end\n" +
            "function PressBack()\n" +
            gameapp_test::Mark("there", onScreen("StockWidgets") + " and not " + onScreen("MainMenu") + " and not " +
                                            onScreen("FadesPanel") + " and not " + onScreen("Cross") +
                                            " and 'there' or 'not there'") +
            Press("Back") + "end\n" +
            "function CheckBack()\n" +
            gameapp_test::Mark("back", onScreen("MainMenu") + " and not " + onScreen("StockWidgets") + " and not " +
                                           onScreen("Cross") + " and 'back' or 'not back'") +
            "StopApplication()\nend\n"
            "timeMachine:doString('PressCrossFade()', 500)\n"
            "timeMachine:doString('PressBack()', 1800)\n"
            "timeMachine:doString('CheckBack()', 3100)\n");
    EXPECT_EQ(installation.Run(), 0) << installation.Log();
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("panel")), "panel");
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("there")), "there");
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("back")), "back");
    const std::string log = installation.Log();
    EXPECT_EQ(log.find("LUA: "), std::string::npos) << log;
    EXPECT_EQ(log.find("Transition "), std::string::npos) << log;
    EXPECT_EQ(log.find("Not found text"), std::string::npos) << log;
}

TEST(RunSample, TheKitScreenOpensFromTheFirstScreenAndItsKeysReachTheScript)
{
    Installation installation;
    std::filesystem::copy(VANTOREL_SAMPLE_DIR, installation.Path(""),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(installation.Path("start.lua"), installation.Path("sample_start.lua"));
    // The first screen's "Kit" press, then F5 as the input layer hands it to the layer.
    installation.Write("start.lua",
                       "dofile('sample_start.lua')\n"
                       "StartLayerHandler(Message('Kit', 'press'))\n"
                       "GUI:getLayer('WidgetKit'):getWidget('KitKeys'):AcceptMessage(Message('KeyPress', '-116'))\n"
                       "function CheckKit()\n" +
                           gameapp_test::Mark("kit", "Screen:isLayerOnScreen('WidgetKit') and 'kit shown' or "
                                                     "'kit missing'") +
                           "StopApplication()\nend\n"
                           "timeMachine:doString('CheckKit()', 300)\n");
    EXPECT_EQ(installation.Run(), 0) << installation.Log();
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("kit")), "kit shown");
    const std::string log = installation.Log();
    EXPECT_EQ(log.find("LUA: "), std::string::npos) << log;
    EXPECT_EQ(log.find("Unknown widget type"), std::string::npos) << log;
    EXPECT_NE(log.find("WidgetKit: KitRefresh"), std::string::npos) << log;
    EXPECT_NE(log.find("WidgetKit: note F5 pressed"), std::string::npos) << log;
}

}  // namespace

namespace {

TEST(RunSample, TheCartoonPlaysOnItsScreen)
{
    Installation installation;
    const std::string game = installation.Path("");
    std::filesystem::copy(VANTOREL_SAMPLE_DIR, game,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(installation.Path("start.lua"), installation.Path("sample_start.lua"));
    // "Cartoon" pressed on the first screen; a few frames later the scene has moved on.
    installation.Write("start.lua",
                       "dofile('sample_start.lua')\nStartLayerHandler(Message('Mult', 'press'))\n" +
                           gameapp_test::Mark("shown", "Screen:isLayerOnScreen('Mult') and 'cartoon shown' or "
                                                       "'cartoon missing'") +
                           "function MarkPlayed()\n" +
                           gameapp_test::Mark("played", "Cartoon.sky.sun.y > 60 and 'sun risen' or 'sun still'") +
                           "end\ntimeMachine:doString('MarkPlayed() StopApplication()', 200)\n");
    EXPECT_EQ(installation.Run(), 0);
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("shown")), "cartoon shown");
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("played")), "sun risen");
    const std::string log = installation.Log();
    EXPECT_EQ(log.find("LUA"), std::string::npos) << log;
    EXPECT_EQ(log.find("Unknown widget type"), std::string::npos) << log;
    EXPECT_EQ(log.find("Not found"), std::string::npos) << log;
}

}  // namespace

namespace {

TEST(RunSample, TheIntroButtonPlaysTheCutSceneUntilItFinishes)
{
    Installation installation;
    std::filesystem::copy(VANTOREL_SAMPLE_DIR, installation.Path(""),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(installation.Path("start.lua"), installation.Path("sample_start.lua"));
    // The button's press, a second of the intro, then a skip: "Finished" takes the screen away.
    installation.Write("start.lua",
                       "dofile('sample_start.lua')\n"
                       "StartLayerHandler(Message('Intro', 'press'))\n" +
                           gameapp_test::Mark("shown", "Screen:isLayerOnScreen('IntroScreen') and "
                                                       "GUI:getLayer('IntroScreen'):getWidget('IntroPlayer') and "
                                                       "'intro shown' or 'intro missing'") +
                           "function SkipIntro()\n"
                           "  GUI:getLayer('IntroScreen'):getWidget('IntroPlayer'):AcceptMessage(Message('SkipScene'))\n"
                           "  timeMachine:doString('CheckIntro()', 400)\n"
                           "end\n"
                           "function CheckIntro()\n" +
                           gameapp_test::Mark("after", "(not Screen:isLayerOnScreen('IntroScreen') and "
                                                       "Screen:isLayerOnScreen('MainMenu')) and "
                                                       "table.concat(introMessages, ' ') or 'still there'") +
                           "StopApplication()\nend\n"
                           "timeMachine:doString('SkipIntro()', 600)\n");
    EXPECT_EQ(installation.Run(), 0);
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("shown")), "intro shown");
    EXPECT_NE(gameapp_test::ReadText(installation.Path("after")).find("Finished"), std::string::npos);
    const std::string log = installation.Log();
    EXPECT_EQ(log.find("LUA: "), std::string::npos) << log;
    EXPECT_EQ(log.find("Unknown widget type: MoviePlayerWidget"), std::string::npos) << log;
    EXPECT_EQ(log.find("Not found text"), std::string::npos) << log;
    EXPECT_EQ(log.find("Image not found clips/"), std::string::npos) << log;
    for (const char* problem : {"Movie clip", "Movie object", "Movie resources"})
        EXPECT_EQ(log.find(problem), std::string::npos) << log;
    EXPECT_EQ(log.find("MoviePlayerWidget"), std::string::npos) << log;
}

TEST(RunSample, TheAchievementsModeShowsTheSampleProfilesPlates)
{
    Installation installation;
    std::filesystem::copy(VANTOREL_SAMPLE_DIR, installation.Path(""),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(installation.Path("start_achievements.lua"), installation.Path("sample_achievements.lua"));
    installation.Write("start_achievements.lua",
                       "dofile('sample_achievements.lua')\n" +
                           gameapp_test::Mark("shown", "Screen:isLayerOnScreen('AchievementsLayer') and "
                                                       "GUI:getLayer('AchievementsLayer'):getWidget('AchievementsWidget') "
                                                       "and 'shown' or 'missing'") +
                           gameapp_test::kStopSoon);
    EXPECT_EQ(installation.Run({"--mode=achiev"}), 0);
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("shown")), "shown");
    const std::string log = installation.Log();
    EXPECT_NE(log.find("Achievements of: Guest"), std::string::npos) << log;
    for (const char* fault : {"LUA: ", "Unknown widget type", "Not found text", "achievements settings file",
                              "AchievementsLayer не найден", "Image not found ach", "Image not found Ach"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
}

}  // namespace
