// The sample installation started headless, its own start script checked.

#include "installation_support.h"
#include "support/SampleLog.h"

#include "game/app/GameMain.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace {

using gameapp_test::Installation;

// The sample's settings with another splash count and loading mode.
std::string SampleSettings(int splashes, bool threaded)
{
    std::string settings = gameapp_test::ReadText(std::string(VANTOREL_SAMPLE_DIR) + "/Settings.xml");
    // Changes the first place where the text stands and leaves the settings alone if it is not
    // there, so the texts below must match the sample's file to the letter.
    const auto replace = [&settings](const std::string& from, const std::string& to) {
        const std::size_t at = settings.find(from);
        if (at != std::string::npos) settings.replace(at, from.size(), to);
    };
    // With splashes = 1 the attribute becomes numOfSplashes="1".
    replace("numOfSplashes=\"3\"", "numOfSplashes=\"" + std::to_string(splashes) + "\"");
    // Without threading the text is replaced by itself, which leaves the sample's value.
    replace("loadStream=\"false\"", threaded ? "loadStream=\"true\"" : "loadStream=\"false\"");
    return settings;
}

// The sample's start script, then the test's lines.
void WrapStartScript(const Installation& installation, const std::string& after)
{
    // The move has to come before the write, which would otherwise overwrite the sample's script.
    std::filesystem::rename(installation.Path("start.lua"), installation.Path("sample_start.lua"));
    // dofile runs the sample's script in the same Lua state, so the lines after it find its
    // functions and can put their own in the place of a global one such as OnFirstScreen.
    installation.Write("start.lua", "dofile('sample_start.lua')\n" + after);
}

// The whole game in a child of the test, with a thread that presses the left
// button every 60 ms until the file "stop-pressing" appears: a player who
// clicks through the splashes and the load screen.
int RunPressing(const Installation& installation, double timeoutSeconds = Installation::kRunTimeout,
                const std::function<void()>& inChild = nullptr)
{
    // Forked here and not through Run, because the clicks are pushed into SDL's event queue, which
    // belongs to the game's own process.
    const pid_t child = fork();
    if (child == 0) {
        // Comes first: the relative file names used below, "stop-pressing" among them, are meant
        // inside the installation.
        installation.EnterAsChild();
        // The caller's chance to prepare the game's process, for example to register a widget
        // type, before GameMain loads any layer.
        if (inChild) inChild();
        // GameMain keeps the main thread to itself, so the clicks come from a second one. It is
        // detached and never joined; _exit ends it together with the process.
        std::thread([] {
            // A script writes this file with Mark, so the game itself decides when the player lets
            // go of the button.
            while (!std::filesystem::exists("stop-pressing")) {
                std::this_thread::sleep_for(std::chrono::milliseconds(60));
                for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
                    // Zeroed, so the click lies at 0, 0: it stands for a click anywhere, not for
                    // one on a certain button.
                    SDL_Event press{};
                    press.type = type;
                    press.button.button = SDL_BUTTON_LEFT;
                    press.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
                    press.button.clicks = 1;
                    SDL_PushEvent(&press);  // fails harmlessly before the window exists
                }
            }
        }).detach();
        // The exit code is GameMain's result, which the parent gets from Wait. The exit handlers
        // inherited from the test program are passed over.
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
    gameapp_test::Mark("first", "(Screen:isLayerOnScreen('LoadScreen') and 'LoadScreen still there' or "
                                "Screen:getMainLayerName() .. ' on screen') .. (firstRun and ', first run' or '')") +
    gameapp_test::Mark("stop-pressing", "''") +
    "  timeMachine:doString(\"GUI:getLayer('LoadScreen'):getWidget('LoadScreen'):AcceptMessage(Message('ShutDown'))\","
    " 300)\n"
    "end\n";

TEST(RunSample, SplashesLoadScreenAndAClickHandOverToTheFirstScreen)
{
    // The same way to the menu twice: once as the sample is delivered, once with a single splash
    // and the loading on a thread.
    const struct {
        const char* name;
        int splashes;  // -1: the sample's own settings
        bool threaded;
    } cases[] = {{"inline", -1, false}, {"loadStream", 1, true}};
    for (const auto& c : cases) {
        Installation installation;
        // An empty text leaves the settings as the sample has them; SampleSettings is asked only
        // for the second case.
        installation.CopySample(c.splashes < 0 ? "" : SampleSettings(c.splashes, c.threaded));
        // A player who has played before: the click zooms into the menu.
        installation.Write("GameInfo.xml", "<?xml version=\"1.0\"?><root version=\"Vantorel 30.09.2008\">"
                                           "<GameInfo version=\"1\"/><Players><Player name=\"Ann\"/></Players>"
                                           "<ActivePlayer name=\"Ann\"/></root>");
        // Only after CopySample, since the script that is renamed has to be there.
        WrapStartScript(installation, kAtFirstScreen);

        EXPECT_EQ(RunPressing(installation), 0) << c.name << installation.Log();
        // The mark would read "LoadScreen still there" if the load screen had stayed, and would
        // end in ", first run" if the player had not been found. The exact text rules out both.
        EXPECT_EQ(gameapp_test::ReadText(installation.Path("first")), "MainMenu on screen") << c.name;
        const std::string log = installation.Log();
        // These two lines come from the load itself: they show that it ran to its end and was
        // counted.
        EXPECT_NE(log.find("End load"), std::string::npos) << c.name;
        EXPECT_NE(log.find("Count load res: "), std::string::npos) << c.name;
        EXPECT_EQ(log.find("Not find texture"), std::string::npos) << c.name << log;
        EXPECT_NE(log.find("Application shutdown!"), std::string::npos) << c.name;
        EXPECT_EQ(log.find("LUA: "), std::string::npos) << c.name << log;
        EXPECT_EQ(log.find("Not found text"), std::string::npos) << c.name << log;
        // The splashes must really have been shown; a start that passes over them would reach the
        // menu as well.
        EXPECT_EQ(log.find("the splash stage is skipped"), std::string::npos) << c.name;
        EXPECT_NE(gameapp_test::ReadText(installation.DataPath("GameInfo.xml")).find("GameTime"), std::string::npos)
            << c.name << ": the player file is saved";
    }
}

// Nothing takes the screen from the first one unless the player asks: ten
// seconds of game time after the hand-over, with no input, it is still on top.
TEST(RunSample, TheFirstScreenStaysOnTopWithoutInput)
{
    Installation installation;
    // No splashes, but the load screen still waits for a click, so the run needs the pressing
    // thread for its first part.
    installation.CopySample(SampleSettings(0, false));
    // The old OnFirstScreen is kept in a local and called from the new one, so the sample's own
    // work is done first. Then "stop-pressing" ends the clicks, and the check follows 10000 ms
    // later with no input in between.
    WrapStartScript(installation,
                    "local sampleFirstScreen = OnFirstScreen\n"
                    "function OnFirstScreen()\n"
                    "  sampleFirstScreen()\n" +
                        gameapp_test::Mark("stop-pressing", "''") +
                        "  timeMachine:doString('CheckStillThere()', 10000)\n"
                        "end\n"
                        "function CheckStillThere()\n" +
                        gameapp_test::Mark("later", "Screen:getMainLayerName() .. (GUI:getLayer('MainMenu'):getWidget("
                                                    "'StartGame') and ', its button there' or '')") +
                        "  StopApplication()\n"
                        "end\n");
    EXPECT_EQ(RunPressing(installation), 0) << installation.Log();
    // The button is looked for as well, since a menu on top without its widgets would give the
    // same layer name.
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("later")), "MainMenu, its button there");
    EXPECT_EQ(installation.Log().find("LUA: "), std::string::npos) << installation.Log();
}

// Without a profile the first run begins on the profiles screen.
TEST(RunSample, WithoutAProfileTheClickOpensTheProfilesScreenForAFirstRun)
{
    Installation installation;
    installation.CopySample(SampleSettings(1, false));
    // The file is there but its list of players is empty: that alone makes it a first run.
    installation.Write("GameInfo.xml", "<?xml version=\"1.0\"?><root version=\"Vantorel 30.09.2008\">"
                                       "<GameInfo version=\"1\"/><Players/></root>");
    WrapStartScript(installation, kAtFirstScreen);
    EXPECT_EQ(RunPressing(installation), 0) << installation.Log();
    // The same mark as in the test with a player, now with the other screen and the first-run
    // ending.
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("first")), "Profiles on screen, first run");
    EXPECT_NE(installation.Log().find("Start: First run"), std::string::npos);
}

// The later tests go to the sample screens' page at once, without splashes.
void CopyWithoutSplashes(const Installation& installation, const std::string& after)
{
    installation.CopySample(SampleSettings(0, false));
    // The page is pushed and OnFirstScreen called by the script itself, so no click is needed and
    // the tests can use Run instead of RunPressing.
    WrapStartScript(installation, "Screen:popLayer()\nScreen:pushLayer('SampleScreens')\nOnFirstScreen()\n" + after);
}

// The sample at its sample screens' page, its start script kept as "sample_start.lua"
// for the test's own "start.lua" to run first.
void CopySample(const Installation& installation)
{
    // Unlike the helper above, this one leaves no start.lua behind: the caller has to write one,
    // and its first line should run "sample_start.lua".
    installation.CopySample(SampleSettings(0, false));
    std::filesystem::rename(installation.Path("start.lua"), installation.Path("sample_first_start.lua"));
    // This makes a chain of three scripts: the test's start.lua runs this one, which runs the
    // sample's own and then changes over to the page.
    installation.Write("sample_start.lua", "dofile('sample_first_start.lua')\nScreen:popLayer()\n"
                                           "Screen:pushLayer('SampleScreens')\nOnFirstScreen()\n");
}

TEST(RunSample, TheSampleStartsShowsItsFirstLayerAndStops)
{
    Installation installation;
    // The mark is taken while the start script still runs, right after the page was pushed; no
    // frame is needed for it.
    CopyWithoutSplashes(installation, gameapp_test::Mark("first", "Screen:isLayerOnScreen('SampleScreens') and "
                                                                  "'Start on screen' or 'Start missing'") +
                                          gameapp_test::kStopSoon);

    EXPECT_EQ(installation.Run(), 0);
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("first")), "Start on screen");
    const std::string log = installation.Log();
    EXPECT_NE(log.find("Application shutdown!"), std::string::npos);
    EXPECT_EQ(log.find("LUA: "), std::string::npos) << log;
    // Lines the start has to leave in the log even in so short a run.
    EXPECT_NE(log.find("Random draws: "), std::string::npos) << log;
    EXPECT_NE(log.find("Player: "), std::string::npos) << log;
    EXPECT_EQ(log.find("Not found text"), std::string::npos) << log;
}

TEST(RunSample, TheGalleryButtonOpensTheKitGallery)
{
    Installation installation;
    const std::string game = installation.Path("");
    // The installation already holds files of its own, and without overwrite_existing the copy
    // would throw at the first that exists on both sides. The sample's settings are taken over as
    // they are.
    std::filesystem::copy(VANTOREL_SAMPLE_DIR, game,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(installation.Path("start.lua"), installation.Path("sample_start.lua"));
    // The press as the button posts it; the check once the screen has had its first frames.
    installation.Write("start.lua",
                       "dofile('sample_start.lua')\nSampleScreensHandler(Message('Gallery', 'press'))\n"
                       "function GalleryMark()\n" +
                           gameapp_test::Mark("gallery", "Screen:isLayerOnScreen('KitGallery') and "
                                                         "GUI:getLayer('KitGallery'):getWidget('Profiles'):QueryState("
                                                         "Message('CurrentItem')):getData() ~= '' and "
                                                         "'gallery shown' or 'gallery missing'") +
                           "end\ntimeMachine:doString('GalleryMark()', 20)\n" + gameapp_test::kStopSoon);
    EXPECT_EQ(installation.Run(), 0);
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("gallery")), "gallery shown");
    const std::string log = installation.Log();
    EXPECT_EQ(log.find("LUA: "), std::string::npos) << log;
    EXPECT_EQ(log.find("Unknown widget type"), std::string::npos) << log;
    // The name of a widget must not turn up in the log, whatever the message around it.
    EXPECT_EQ(log.find("ExtrasButton"), std::string::npos) << log;
    EXPECT_EQ(log.find("Not found text"), std::string::npos) << log;
}

TEST(RunSample, TheVideoScreensShowTheirWidgets)
{
    Installation installation;
    // The screens come at once instead of after the transitions.
    CopyWithoutSplashes(installation,
                        "dofile('Scripts/transitions.lua')\nShowVideoScreen()\n" +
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
    // The type is named, so the log fails this check only for the widget that plays the video.
    EXPECT_EQ(log.find("Unknown widget type: VideoWidget"), std::string::npos) << log;
    EXPECT_EQ(log.find("Unknown widget type: MovieVideoPlayer"), std::string::npos) << log;
    EXPECT_EQ(log.find("FinalSkip"), std::string::npos) << log;
}

TEST(RunSample, ACrossFadeSwapsToTheOtherScreen)
{
    Installation installation;
    // Three conditions in one: the new screen is there, the old one is gone, and the "Cross" layer
    // that carries the fade has been taken off again.
    const std::string check = gameapp_test::Mark(
        "after", "(Screen:isLayerOnScreen('StockWidgets') and not Screen:isLayerOnScreen('SampleScreens') and "
                 "not Screen:isLayerOnScreen('Cross')) and 'swapped' or 'not swapped'");
    // The target's layers are loaded first, because the cross-fade is given only the layer's name.
    // The check waits 1200 ms so that the fade is over by then.
    CopyWithoutSplashes(installation, "GUI:LoadLayers('Layers/StockWidgets.xml')\n"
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

// The sample screens' page shows the player, the level and the screen; the level
// and difficulty tables of the sample are read at the start without a word.
TEST(RunSample, TheSampleScreensShowThePlayersPlace)
{
    Installation installation;
    CopySample(installation);
    // The sample player file's profile "Guest" stands at level 12.
    const std::string check = gameapp_test::Mark(
        "place", "gameInfo:getProperty('MenuScreen', '?') .. ' ' .. gameInfo:getProperty('MenuPlayerLevel', '?') .. "
                 "' ' .. tostring(GUI:getLayer('SampleScreens'):getWidget('PlayerInfo') ~= nil)");
    // The look comes after 1100 ms, once the page has had time to fill in its properties.
    installation.Write("start.lua", "dofile('sample_start.lua')\n"
                                    "function CheckPlace()\n" +
                                        check +
                                        "StopApplication()\nend\n"
                                        "timeMachine:doString('CheckPlace()', 1100)\n");
    EXPECT_EQ(installation.Run(), 0) << installation.Log();
        // The page alone, without the menu under it, is no screen of the game's.
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("place")), " 12 true");
    const std::string log = installation.Log();
    EXPECT_EQ(log.find("LUA: "), std::string::npos) << log;
    // The texts with which the tables would complain; a table that was read leaves none of them.
    EXPECT_EQ(log.find("The level table"), std::string::npos) << log;
    EXPECT_EQ(log.find("The difficulty settings"), std::string::npos) << log;
    EXPECT_EQ(log.find("\"Level\" skipped"), std::string::npos) << log;
}

}  // namespace

namespace {

// The buttons' press messages, as a click on each posts it.
std::string Press(const std::string& button)
{
    // Queued and not handled on the spot: a script that presses a button goes on first, so what
    // the press brings is looked at in a later call. The name must not hold a single quote.
    return "messageManager:putMessage(Message('" + button + "', 'press'))\n";
}

TEST(RunSample, TheButtonsCrossFadeToTheOtherScreenAndBack)
{
    Installation installation;
    CopySample(installation);
    // A Lua condition as text; the marks below join several of them, so one mark can ask for what
    // is there and for what is gone.
    const auto onScreen = [](const std::string& layer) { return "Screen:isLayerOnScreen('" + layer + "')"; };
    // "Fades" is pressed at the start, "ByCrossFade" at 500 ms and "Back" at 1800 ms; the last
    // look is at 3100 ms. Each cross-fade has 1300 ms to finish. Each function writes its mark
    // before it presses the next button, so the mark shows the state the previous press led to.
    installation.Write(
        "start.lua",
        // The start's demos stop: the page alone, as a click finds it.
        "dofile('sample_start.lua')\n"
        "transitionsRunning = false\n"
        "Screen:Clear()\n"
        "Screen:pushLayer('SampleScreens')\n" +
            Press("Fades") +
            // The panel zooms in over the page; its button starts the cross-fade.
            "function PressCrossFade()\n" +
            gameapp_test::Mark("panel", onScreen("FadesPanel") + " and " + onScreen("SampleScreens") +
                                            " and 'panel' or 'no panel'") +
            Press("ByCrossFade") + "end\n" +
            "function PressBack()\n" +
            gameapp_test::Mark("there", onScreen("StockWidgets") + " and not " + onScreen("SampleScreens") + " and not " +
                                            onScreen("FadesPanel") + " and not " + onScreen("Cross") +
                                            " and 'there' or 'not there'") +
            Press("Back") + "end\n" +
            "function CheckBack()\n" +
            gameapp_test::Mark("back", onScreen("SampleScreens") + " and not " + onScreen("StockWidgets") + " and not " +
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
    // With the space at its end the text fits messages that begin with this word, whichever
    // transition they are about.
    EXPECT_EQ(log.find("Transition "), std::string::npos) << log;
    EXPECT_EQ(log.find("Not found text"), std::string::npos) << log;
}

// "Transitions" opens the screen of the screen's own transitions; its "Back"
// cross-fades to the sample screens' page, and the steps stop.
TEST(RunSample, TheTransitionsButtonOpensItsScreenAndBackReturnsForGood)
{
    Installation installation;
    CopySample(installation);
    // Writes the name of the top layer and adds " over SampleScreens" if the page is still on the
    // screen under another one. A plain "TransitionDusk" therefore also says that the page has
    // gone.
    const auto layers = [](const char* name) {
        return gameapp_test::Mark(name, "Screen:getMainLayerName() .. (Screen:getMainLayerName() ~= 'SampleScreens' and "
                                        "Screen:isLayerOnScreen('SampleScreens') and ' over SampleScreens' or '')");
    };
    // "Back" is pressed at 3000 ms and the page looked for at 4500 ms. The last look, at 9000 ms,
    // leaves 4500 ms more in which a step still planned would bring its screen back.
    installation.Write("start.lua", "dofile('sample_start.lua')\n" + Press("Transitions") +
                                        "function AtFirstStep()\n" + layers("opened") + Press("Back") +
                                        "end\n"
                                        "function Returned()\n" +
                                        layers("returned") +
                                        "end\n"
                                        "function Later()\n" +
                                        layers("later") +
                                        "StopApplication()\nend\n"
                                        "timeMachine:doString('AtFirstStep()', 3000)\n"
                                        "timeMachine:doString('Returned()', 4500)\n"
                                        "timeMachine:doString('Later()', 9000)\n");
    EXPECT_EQ(installation.Run(), 0) << installation.Log();
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("opened")), "TransitionDusk");
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("returned")), "SampleScreens");
    // The same answer as at 4500 ms: no later step has taken the screen away from the page.
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("later")), "SampleScreens");
    const std::string log = installation.Log();
    EXPECT_EQ(log.find("LUA: "), std::string::npos) << log;
    EXPECT_EQ(log.find("Not found text"), std::string::npos) << log;
}

TEST(RunSample, TheQuitButtonEndsTheGame)
{
    Installation installation;
    CopySample(installation);
    // Nothing in this script stops the game. Only the button's press can end the run, so an exit
    // code of 0 is already the main part of the proof.
    installation.Write("start.lua", "dofile('sample_start.lua')\n" + Press("Quit"));
    EXPECT_EQ(installation.Run(), 0);
    EXPECT_NE(installation.Log().find("Application shutdown!"), std::string::npos) << installation.Log();
}

TEST(RunSample, TheKitScreenOpensFromTheSampleScreensAndItsKeysReachTheScript)
{
    Installation installation;
    CopySample(installation);
    // The page's "Kit" press, then F5 as the input layer hands it to the layer.
    installation.Write("start.lua",
                       "dofile('sample_start.lua')\n"
                       "SampleScreensHandler(Message('Kit', 'press'))\n"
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
    // The two lines come from the script's side, so they show that the key went through the widget
    // and was answered there.
    EXPECT_NE(log.find("WidgetKit: KitRefresh"), std::string::npos) << log;
    EXPECT_NE(log.find("WidgetKit: note F5 pressed"), std::string::npos) << log;
}

}  // namespace

namespace {

TEST(RunSample, TheCartoonPlaysOnItsScreen)
{
    Installation installation;
    CopySample(installation);
    // "Cartoon" pressed on the page; a few frames later the scene has moved on.
    installation.Write("start.lua",
                       "dofile('sample_start.lua')\nSampleScreensHandler(Message('Mult', 'press'))\n" +
                           gameapp_test::Mark("shown", "Screen:isLayerOnScreen('Mult') and 'cartoon shown' or "
                                                       "'cartoon missing'") +
                           "function MarkPlayed()\n" +
                           gameapp_test::Mark("played", "Cartoon.sky.sun.y > 60 and 'sun risen' or 'sun still'") +
                           "end\ntimeMachine:doString('MarkPlayed() StopApplication()', 200)\n");
    EXPECT_EQ(installation.Run(), 0);
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("shown")), "cartoon shown");
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("played")), "sun risen");
    const std::string log = installation.Log();
    // Searched without the colon here, so any line with the word counts, not only the usual error
    // lines.
    EXPECT_EQ(log.find("LUA"), std::string::npos) << log;
    EXPECT_EQ(log.find("Unknown widget type"), std::string::npos) << log;
    EXPECT_EQ(log.find("Not found"), std::string::npos) << log;
}

}  // namespace

namespace {

// The intro button's three screens, each left by what a click would post:
// the movie's "CloseWindow", the cut-scene's "Finished", the stairs scene's
// "Finished"; then the main menu.
TEST(RunSample, TheIntroGoesFromTheMovieThroughTheCutSceneAndTheStairsToTheMainMenu)
{
    Installation installation;
    CopySample(installation);
    // Asks for the layer and for the widget in it: a layer without its widget is reported as
    // missing too.
    const auto on = [](const char* layer, const char* widget) {
        return std::string("Screen:isLayerOnScreen('") + layer + "') and GUI:getLayer('" + layer + "'):getWidget('" +
               widget + "') and '" + layer + " shown' or '" + layer + " missing'";
    };
    // Each function looks at its screen, posts the message that ends it and plans the next one:
    // the movie closes at 300 ms, the cut-scene is looked at 400 ms later, the stairs 600 ms after
    // that and the menu after another 400, about 1700 ms in all. Planning step by step keeps every
    // look behind the message it depends on.
    installation.Write(
        "start.lua",
        "dofile('sample_start.lua')\n"
        "SampleScreensHandler(Message('Intro', 'press'))\n" +
            gameapp_test::Mark("movie", on("IntroMovie", "IntroVideo")) +
            "function IntroCloseMovie()\n"
            "  putMessageToLayer(Message('CloseWindow'), 'IntroMovie')\n"
            "  timeMachine:doString('IntroEndCutScene()', 400)\n"
            "end\n"
            "function IntroEndCutScene()\n" +
            gameapp_test::Mark("cutscene", on("MoviePlayer", "MoviePlayerWidget") +
                                               " .. (Screen:isLayerOnScreen('IntroMovie') and ', movie left' or '')") +
            "  putMessageToLayer(Message('Finished'), 'MoviePlayer')\n"
            "  timeMachine:doString('IntroEndStairs()', 600)\n"
            "end\n"
            "function IntroEndStairs()\n" +
            gameapp_test::Mark("stairs", on("IntroStairs", "IntroStairsWidget") +
                                             " .. (Screen:isLayerOnScreen('MoviePlayer') and ', cut-scene left' or '')") +
            "  putMessageToLayer(Message('Finished'), 'IntroStairs')\n"
            "  timeMachine:doString('IntroCheckMenu()', 400)\n"
            "end\n"
            "function IntroCheckMenu()\n" +
            gameapp_test::Mark("after", "(Screen:isLayerOnScreen('MainMenu') and not Screen:isLayerOnScreen('IntroStairs') "
                                        "and 'menu ' or 'not on the menu ') .. introStep .. ': ' .. "
                                        "table.concat(introMessages, ' ')") +
            "StopApplication()\nend\n"
            "timeMachine:doString('IntroCloseMovie()', 300)\n");
    EXPECT_EQ(installation.Run(), 0);
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("movie")), "IntroMovie shown");
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("cutscene")), "MoviePlayer shown");
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("stairs")), "IntroStairs shown");
    const std::string after = gameapp_test::ReadText(installation.Path("after"));
    // rfind with position 0 can only match at the start, so this is a test of the beginning: the
    // menu is on the screen, the stairs are gone, and introStep has come to "done".
    EXPECT_EQ(after.rfind("menu done: ", 0), 0u) << after;
    // The rest of the mark is the list of messages the script received; both kinds of ending must
    // be among them.
    for (const char* step : {"CloseWindow", "Finished"})
        EXPECT_NE(after.find(step), std::string::npos) << after;
    const std::string log = installation.Log();
    for (const char* problem : {"LUA: ", "Unknown widget type", "Not found text", "Image not found", "Movie clip",
                                "Movie object", "Movie resources", "MoviePlayerWidget", "Intro stairs:",
                                "IntroStairsWidget", "not found"})
        EXPECT_EQ(log.find(problem), std::string::npos) << problem << "\n" << log;
}

TEST(RunSample, TheAchievementsModeShowsTheSampleProfilesPlates)
{
    Installation installation;
    installation.CopySample(SampleSettings(0, false));
    // The mode "achiev" starts from start_achievements.lua, so this script is the one moved aside
    // and wrapped.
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
    // The profile is named in the log, so the plates shown are those of "Guest" and not of an
    // empty player.
    EXPECT_NE(log.find("Achievements of: Guest"), std::string::npos) << log;
    for (const char* fault : {"LUA: ", "Unknown widget type", "Not found text", "achievements settings file",
                              "AchievementsLayer не найден", "Image not found ach", "Image not found Ach"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
}

// Each developer mode's start script of the sample, started briefly: the
// screen on top once it has settled, and what the mode leaves behind.
TEST(RunSample, EachDeveloperModeStartsOnItsScreen)
{
    // Pieces of Lua, not values: they are joined here into one expression that the game works out
    // when the mark is taken.
    const std::string top = "Screen:getMainLayerName()";
    // Adds its words only while developer mode is on. "menu" expects the plain name although it
    // has this piece, so there the mode must be off.
    const std::string developer = " .. (gameInfo:IsDeveloperMode() and ', developer mode' or '')";
    const struct {
        const char* mode;
        const char* script;
        std::string mark;      // Lua text, or empty for the mode that ends by itself
        const char* expected;
    } cases[] = {
        {"menu", "start_menu.lua", top + developer, "MainMenu"},
        {"fastquest", "start_fastquest.lua", top + " .. (GUI:getLayer('MainMenu') and ', the menu loaded' or '')",
         "QuestLayer, the menu loaded"},
        {"fastload", "start_fastload.lua",
         top + " .. (GUI:getLayer('DebugLayer') and ', its developer layer' or '')" + developer,
         "LoadScreen, its developer layer, developer mode"},
        {"test_sound", "start_test.lua", top + " .. ', mode ' .. gameInfo:GetMode()" + developer,
         "SoundTest, mode editor, developer mode"},
        {"part", "update_particle_res.lua", "", nullptr},
    };
    for (const auto& c : cases) {
        Installation installation;
        installation.CopySample(SampleSettings(0, false));
        // Only the modes that stay on a screen get a wrapper with a mark and a stop after 500 ms.
        // The particle update runs its script untouched and has to end by itself.
        if (!c.mark.empty()) {
            std::filesystem::rename(installation.Path(c.script), installation.Path("sample_mode.lua"));
            installation.Write(c.script, "dofile('sample_mode.lua')\nfunction ModeMark()\n" +
                                             gameapp_test::Mark("top", c.mark) +
                                             "  StopApplication()\nend\ntimeMachine:doString('ModeMark()', 500)\n");
        }
        EXPECT_EQ(installation.Run({std::string("--mode=") + c.mode}), 0) << c.mode;
        const std::string log = installation.Log();
        // A null text marks the mode without a screen, which is judged by the file it writes and
        // by its log.
        if (c.expected) {
            EXPECT_EQ(gameapp_test::ReadText(installation.Path("top")), c.expected) << c.mode;
        } else {
            // The particle update: every effect library read, the groups written at exit.
            const std::string groups = gameapp_test::ReadText(installation.Path("ParticleGroups.xml"));
            EXPECT_NE(groups.find("<group name=\"Common\">"), std::string::npos) << groups;
            EXPECT_NE(groups.find("Textures/Particles/sparks.png"), std::string::npos) << groups;
            EXPECT_NE(log.find("load_atlas false"), std::string::npos) << log;
        }
        for (const char* fault : {"LUA: ", "Unknown widget type", "Not found text", "Image not found", "не найден"})
            EXPECT_EQ(log.find(fault), std::string::npos) << c.mode << ": " << fault << "\n" << log;
    }
}

}  // namespace

namespace {

TEST(RunSample, TheMatch3ButtonOpensTheField)
{
    Installation installation;
    const std::string game = installation.Path("");
    // Copied with the sample's own settings; overwriting is allowed because the installation
    // already has files of the same names.
    std::filesystem::copy(VANTOREL_SAMPLE_DIR, game,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(installation.Path("start.lua"), installation.Path("sample_start.lua"));
    // The field is opened by a direct call of the handler and looked at 20 ms later from the main
    // loop. The layer and its "GameField" widget must both be there.
    installation.Write("start.lua",
                       "dofile('sample_start.lua')\nSampleScreensHandler(Message('Match3', 'press'))\n"
                       "function FieldMark()\n" +
                           gameapp_test::Mark("field", "Screen:isLayerOnScreen('GameLayer') and "
                                                       "GUI:getLayer('GameLayer'):getWidget('GameField') and "
                                                       "'field shown' or 'field missing'") +
                           "end\ntimeMachine:doString('FieldMark()', 20)\n" + gameapp_test::kStopSoon);
    EXPECT_EQ(installation.Run(), 0);
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("field")), "field shown");
    const std::string log = installation.Log();
    EXPECT_EQ(log.find("LUA: "), std::string::npos) << log;
    EXPECT_EQ(log.find("Unknown widget type"), std::string::npos) << log;
    EXPECT_EQ(log.find("field settings keep their defaults"), std::string::npos) << log;
    EXPECT_EQ(log.find("has no streamed animation"), std::string::npos) << log;
    // Each of these resources is asked for by its id, so a failure names the one that could not be
    // found.
    for (const char* id : {"id=Map", "id=Book", "id=FieldTooltip", "id=GameMap", "id=Fon", "id=LevelScope",
                           "id=clown", "id=nemo"})
        EXPECT_EQ(log.find(std::string("Resource not found. ") + id), std::string::npos) << id;
}

}  // namespace

#include "app/TypeRegistration.h"
#include "game/faerie/Faerie.h"
#include "game/widgets/SpeechWindow.h"
#include "gui/Widget.h"
#include "render/FrameCapture.h"

#include <fstream>

namespace {

// Drawn above the faerie screen in the game's child: notes whether the air
// faerie moved while shown, and whether her open bubble covers its place on
// the screen with something other than the backdrop.
class FaerieScreenProbe : public GUI::Widget {
public:
    FaerieScreenProbe(const std::string& name, const TiXmlElement* xml) : Widget(name, xml) {}

    // Works out two facts on the way through the frames and leaves a file for each, once. The
    // start script waits for the bubble's file; the test reads both after the game has ended.
    void Draw() override
    {
        Faerie* air = Faerie::Find("air");
        // Before she is loaded there is nothing to find, and while she comes or goes her position
        // would not speak for the flight on the screen.
        if (!air || air->state != Faerie::Shown)
            return;
        if (!seen_) {
            seen_ = true;
            // The place where she was first seen shown is kept and never renewed, so even a slow
            // flight adds up to a difference in the end.
            first_ = air->position;
        } else if (!moved_ && (air->position.x != first_.x || air->position.y != first_.y)) {
            moved_ = true;
            std::ofstream("faerie-moved") << "moved";
        }
        SpeechWindow* bubble = air->GetSpeechWindow();
        // The cheap questions come first, since reading the whole frame back is slow; the bubble
        // is tested for null before it is asked whether it is shown.
        if (bubbled_ || !air->hint.IsOpen() || !bubble || !bubble->IsShown())
            return;
        // The points the bubble answers for, on the 800 x 600 screen.
        const Render::FrameImage image = Render::ReadFrame(0, 0, 800, 600);
        // If the read-back gives no picture the loops do not run, inside stays 0 and the test
        // below fails, so a later frame tries again.
        int inside = 0, covered = 0;
        // Every third point in both directions: 267 by 200, so 53,400 points instead of 480,000.
        for (int y = 0; y < image.height; y += 3)
            for (int x = 0; x < image.width; x += 3)
                if (bubble->HitTest(IPoint(x, y))) {
                    ++inside;
                    // The mask takes the alpha away before the comparison with the backdrop's
                    // colour; a point that differs from it adds 1.
                    covered += (image.At(x, y) & 0xFFFFFFu) != 0x283C5Au;
                }
        // More than 50 points must belong to the bubble, so a tiny one proves nothing, and more
        // than nine tenths of them must be covered. With 100 points inside, 91 are enough (910 >
        // 900) and 90 are not.
        if (inside > 50 && covered * 10 > inside * 9) {
            bubbled_ = true;
            std::ofstream("faerie-bubble") << "bubble drawn";
        }
    }

private:
    bool seen_ = false, moved_ = false, bubbled_ = false;
    // Has a meaning only once seen_ is set.
    FPoint first_;
};

TEST(RunSample, TheFaerieButtonShowsTheAirFaerieFlyingAndSpeaking)
{
    Installation installation;
    installation.CopySample(SampleSettings(0, false));
    // The element's name is the one the widget type is registered under in the child.
    installation.Write("probe.xml", "<Layers><Layer name='FaerieProbe'><Controls><FaerieScreenProbe name='P'/>"
                                    "</Controls></Layer></Layers>");
    // All of this happens when the first screen comes, after the clicks have been called off. The
    // probe's layer is pushed after the faerie screen, so it draws last and reads back a picture
    // with the bubble in it. The looks are 500 ms apart, so the script gives up after about 30
    // seconds.
    WrapStartScript(installation,
                    "local sampleFirstScreen = OnFirstScreen\n"
                    "function OnFirstScreen()\n"
                    "  sampleFirstScreen()\n" +
                        gameapp_test::Mark("stop-pressing", "''") +
                        "  SampleScreensHandler(Message('Faerie', 'press'))\n"
                        "  GUI:LoadLayers('probe.xml')\n"
                        "  Screen:pushLayer('FaerieProbe')\n" +
                        gameapp_test::Mark("shown", "Screen:isLayerOnScreen('FaerieScreen') and 'faerie screen' or "
                                                    "'no faerie screen'") +
                        "  CheckFaerieScreen()\n"
                        "end\n"
                        // Until the bubble has been seen, for at most 60 looks.
                        "local looks = 0\n"
                        "function CheckFaerieScreen()\n"
                        "  looks = looks + 1\n"
                        "  local seen = io.open('faerie-bubble')\n"
                        "  if seen then seen:close() end\n"
                        "  if seen or looks > 60 then StopApplication() else\n"
                        "    timeMachine:doString('CheckFaerieScreen()', 500) end\n"
                        "end\n");
    EXPECT_EQ(RunPressing(installation, Installation::kRunTimeout,
                          [] { Core::widgetFactory.Register<FaerieScreenProbe>("FaerieScreenProbe"); }),
              0)
        << installation.Log();
    // The screen's mark is taken at once; the other two files come from the probe and exist only
    // if it saw the flight and the bubble.
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("shown")), "faerie screen");
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("faerie-moved")), "moved");
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("faerie-bubble")), "bubble drawn");
    // The messages about awaited menu pieces are taken out first, since the search below looks for
    // words as general as "Not found".
    const std::string log = testsupport::WithoutAwaitedMenuPieces(installation.Log());
    for (const char* bad : {"LUA", "ERROR", "Not found", "Unknown widget type", "Faerie description", "Effect \""})
        EXPECT_EQ(log.find(bad), std::string::npos) << bad << "\n" << log;
}

}  // namespace
