// The sample installation started headless, its own start script checked.

#include "installation_support.h"

#include "game/app/GameMain.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>

namespace {

using gameapp_test::Installation;

// The sample's settings with another splash count and loading mode.
std::string SampleSettings(int splashes, bool threaded)
{
    std::string settings = gameapp_test::ReadText(std::string(VANTOREL_SAMPLE_DIR) + "/Settings.xml");
    const auto replace = [&settings](const std::string& from, const std::string& to) {
        const std::size_t at = settings.find(from);
        if (at != std::string::npos) settings.replace(at, from.size(), to);
    };
    replace("numOfSplashes=\"3\"", "numOfSplashes=\"" + std::to_string(splashes) + "\"");
    replace("loadStream=\"false\"", threaded ? "loadStream=\"true\"" : "loadStream=\"false\"");
    return settings;
}

// The sample's start script, then the test's lines.
void WrapStartScript(const Installation& installation, const std::string& after)
{
    std::filesystem::rename(installation.Path("start.lua"), installation.Path("sample_start.lua"));
    installation.Write("start.lua", "dofile('sample_start.lua')\n" + after);
}

// The whole game in a child of the test, with a thread that presses the left
// button every 60 ms until the file "stop-pressing" appears: a player who
// clicks through the splashes and the load screen.
int RunPressing(const Installation& installation, double timeoutSeconds = 120.0)
{
    const pid_t child = fork();
    if (child == 0) {
        installation.EnterAsChild();
        std::thread([] {
            while (!std::filesystem::exists("stop-pressing")) {
                std::this_thread::sleep_for(std::chrono::milliseconds(60));
                for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
                    SDL_Event press{};
                    press.type = type;
                    press.button.button = SDL_BUTTON_LEFT;
                    press.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
                    press.button.clicks = 1;
                    SDL_PushEvent(&press);  // fails harmlessly before the window exists
                }
            }
        }).detach();
        _exit(GameMain(""));
    }
    return Installation::Wait(child, timeoutSeconds);
}

// Once the first screen has come: what is on the screen, then "ShutDown" to
// the load screen's widget ends the run.
const std::string kAtFirstScreen =
    "local sampleFirstScreen = OnFirstScreen\n"
    "function OnFirstScreen()\n"
    "  sampleFirstScreen()\n" +
    gameapp_test::Mark("first", "(Screen:isLayerOnScreen('MainMenu') and not Screen:isLayerOnScreen('LoadScreen') "
                                "and 'MainMenu on screen' or 'MainMenu missing') .. (firstRun and ', first run' or '')") +
    gameapp_test::Mark("stop-pressing", "''") +
    "  timeMachine:doString(\"GUI:getLayer('LoadScreen'):getWidget('LoadScreen'):AcceptMessage(Message('ShutDown'))\","
    " 300)\n"
    "end\n";

TEST(RunSample, SplashesLoadScreenAndAClickHandOverToTheFirstScreen)
{
    const struct {
        const char* name;
        int splashes;  // -1: the sample's own settings
        bool threaded;
    } cases[] = {{"inline", -1, false}, {"loadStream", 1, true}};
    for (const auto& c : cases) {
        Installation installation;
        installation.CopySample(c.splashes < 0 ? "" : SampleSettings(c.splashes, c.threaded));
        // A player who has played before: the click zooms into the menu.
        installation.Write("GameInfo.xml", "<?xml version=\"1.0\"?><root version=\"Vantorel 30.09.2008\">"
                                           "<GameInfo version=\"1\"/><Players><Player name=\"Ann\"/></Players>"
                                           "<ActivePlayer name=\"Ann\"/></root>");
        WrapStartScript(installation, kAtFirstScreen);

        EXPECT_EQ(RunPressing(installation), 0) << c.name << installation.Log();
        EXPECT_EQ(gameapp_test::ReadText(installation.Path("first")), "MainMenu on screen") << c.name;
        const std::string log = installation.Log();
        EXPECT_NE(log.find("End load"), std::string::npos) << c.name;
        EXPECT_NE(log.find("Count load res: "), std::string::npos) << c.name;
        EXPECT_NE(log.find("Not find texture: decoMoss"), std::string::npos) << c.name;
        EXPECT_NE(log.find("Application shutdown!"), std::string::npos) << c.name;
        EXPECT_EQ(log.find("LUA: "), std::string::npos) << c.name << log;
        EXPECT_EQ(log.find("Not found text"), std::string::npos) << c.name << log;
        EXPECT_EQ(log.find("the splash stage is skipped"), std::string::npos) << c.name;
        EXPECT_NE(gameapp_test::ReadText(installation.DataPath("GameInfo.xml")).find("GameTime"), std::string::npos)
            << c.name << ": the player file is saved";
    }
}

TEST(RunSample, WithoutAProfileTheClickFadesToBlackAndStartsAFirstRun)
{
    Installation installation;
    installation.CopySample(SampleSettings(1, false));
    WrapStartScript(installation, kAtFirstScreen);
    EXPECT_EQ(RunPressing(installation), 0) << installation.Log();
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("first")), "MainMenu on screen, first run");
    EXPECT_NE(installation.Log().find("Start: First run"), std::string::npos);
}

// The later tests go to the first screen at once, without splashes.
void CopyWithoutSplashes(const Installation& installation, const std::string& after)
{
    installation.CopySample(SampleSettings(0, false));
    WrapStartScript(installation, "Screen:popLayer()\nScreen:pushLayer('MainMenu')\nOnFirstScreen()\n" + after);
}

TEST(RunSample, TheSampleStartsShowsItsFirstLayerAndStops)
{
    Installation installation;
    CopyWithoutSplashes(installation, gameapp_test::Mark("first", "Screen:isLayerOnScreen('MainMenu') and "
                                                                  "'Start on screen' or 'Start missing'") +
                                          gameapp_test::kStopSoon);

    EXPECT_EQ(installation.Run({}, 60.0), 0);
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
    // The screens come at once instead of after the transitions.
    CopyWithoutSplashes(installation,
                        "ShowVideoScreen()\n" +
                            gameapp_test::Mark("video", "Screen:isLayerOnScreen('VideoScreen') and "
                                                        "GUI:getLayer('VideoScreen'):getWidget('SampleVideo') and "
                                                        "'video shown' or 'video missing'") +
                            "ShowMovieScreen()\n" +
                            gameapp_test::Mark("movie", "Screen:isLayerOnScreen('MovieScreen') and "
                                                        "GUI:getLayer('MovieScreen'):getWidget('Movie') and "
                                                        "'movie shown' or 'movie missing'") +
                            gameapp_test::kStopSoon);
    EXPECT_EQ(installation.Run({}, 60.0), 0);
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("video")), "video shown");
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("movie")), "movie shown");
    const std::string log = installation.Log();
    EXPECT_EQ(log.find("LUA: "), std::string::npos) << log;
    EXPECT_EQ(log.find("Unknown widget type: VideoWidget"), std::string::npos) << log;
    EXPECT_EQ(log.find("Unknown widget type: MovieVideoPlayer"), std::string::npos) << log;
    EXPECT_EQ(log.find("FinalSkip"), std::string::npos) << log;
}

}  // namespace

namespace {

TEST(RunSample, ACrossFadeSwapsToTheOtherScreen)
{
    Installation installation;
    const std::string check = gameapp_test::Mark(
        "after", "(Screen:isLayerOnScreen('StockWidgets') and not Screen:isLayerOnScreen('MainMenu') and "
                 "not Screen:isLayerOnScreen('Cross')) and 'swapped' or 'not swapped'");
    CopyWithoutSplashes(installation, "GUI:LoadLayers('Layers/StockWidgets.xml')\n"
                                      "CrossFadeTo('StockWidgets')\n"
                                      "function CheckSwap()\n" +
                                          check +
                                          "StopApplication()\nend\n"
                                          "timeMachine:doString('CheckSwap()', 1200)\n");
    EXPECT_EQ(installation.Run({}, 60.0), 0) << installation.Log();
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("after")), "swapped");
    const std::string log = installation.Log();
    EXPECT_EQ(log.find("LUA: "), std::string::npos) << log;
    EXPECT_EQ(log.find("Transition layer is missing"), std::string::npos) << log;
}

}  // namespace
