// The program itself started headless on installation folders of the test's own.

#include "installation_support.h"

#include "platform/CrashHandler.h"

#include <gtest/gtest.h>

namespace {

using gameapp_test::Installation;
using gameapp_test::kStopSoon;
using gameapp_test::Mark;

// Each text after the one before it.
void ExpectInOrder(const std::string& text, const std::vector<std::string>& parts)
{
    // Where the next search begins: just behind the last part found.
    std::size_t at = 0;
    for (const std::string& part : parts) {
        const std::size_t found = text.find(part, at);
        // ASSERT leaves only this helper, not the test that called it; the parts after the missing
        // one are not looked for.
        ASSERT_NE(found, std::string::npos) << part << " (in order) in " << text;
        // Stepping over the whole part makes each one need a place of its own: "ab" then "b" is
        // not found in "ab", because the second search starts at 2.
        at = found + part.size();
    }
}

TEST(RunInstallation, WithoutSettingsItEndsAtOnceAndWritesNoLog)
{
    Installation installation;
    // Taking the settings away is the whole case: the game must end with 0 before it opens a log.
    installation.Remove("Settings.xml");
    EXPECT_EQ(installation.Run(), 0);
    EXPECT_FALSE(std::filesystem::exists(installation.DataPath("log.htm")));
}

TEST(RunInstallation, InlineLoadingRunsStopsAndSavesThePlayerFile)
{
    Installation installation;
    installation.Write("start.lua", kStopSoon);
    EXPECT_EQ(installation.Run(), 0);
    // The system information has to stand between the start and the shutdown, so the order is
    // checked and not just the presence of each text.
    ExpectInOrder(installation.Log(),
                  {"Version: ", "Application start!", "System information", "OS: ", "Memory: ",
                   "Application shutdown!"});
    EXPECT_NE(gameapp_test::ReadText(installation.DataPath("GameInfo.xml")).find("GameTime"), std::string::npos);
}

TEST(RunInstallation, StopWhileTheThreadedStartScriptRunsEndsAtOnce)
{
    Installation installation("<Settings loadStream='true'/>");
    // The mark comes after the stop in the same script, so its file would show that the script was
    // allowed to go on.
    installation.Write("start.lua", "StopApplication()\n" + Mark("after", "'still running'"));
    EXPECT_EQ(installation.Run(), 0);
    const std::string log = installation.Log();
    EXPECT_NE(log.find("Application start!"), std::string::npos);
    // This way out does not pass the ordinary shutdown: the exit code is 0, yet the log has a
    // start line and no shutdown line.
    EXPECT_EQ(log.find("Application shutdown!"), std::string::npos);
    EXPECT_FALSE(installation.Exists("after"));
}

TEST(RunInstallation, AThreadedStartScriptLoadingListsLeavesTheFramesRunning)
{
    Installation installation("<Settings loadStream='true'/>");
    installation.Write("List.xml", "<Resources><Fonts/><Textures/></Resources>");
    // Tick plans itself again after every call, so the global "frames" grows only while the main
    // loop turns. It is global because start.lua, another script, reads it.
    installation.Write("Preload_Start.lua", "frames = 0\n"
                                            "function Tick() frames = frames + 1 timeMachine:doString('Tick()', 1) end\n"
                                            "timeMachine:doString('Tick()', 1)\n");
    // Frames counted while the script runs: without them the loop ends stalled.
    installation.Write("start.lua", "local before = frames\n"
                                    "local started = os.time()\n"
                                    "while frames < before + 5 and os.time() - started < 5 do\n"
                                    "  LoadResource('List.xml')\n"
                                    "end\n" +
                                        Mark("frames", "frames >= before + 5 and 'ran' or 'stalled'") +
                                        "StopApplication()\n");
    EXPECT_EQ(installation.Run(), 0);
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("frames")), "ran");
}

TEST(RunInstallation, ASecondInstanceEndsWhileTheFirstRunsOn)
{
    Installation installation;
    // The first instance reports that it is up and then stays for two seconds, the time in which
    // the second has to come and go.
    installation.Write("start.lua", Mark("first", "'up'") + "timeMachine:doString('StopApplication()', 2000)\n");
    const pid_t first = installation.Start();
    // At most 400 waits of 10 ms, four seconds in all.
    for (int i = 0; i < 400 && !installation.Exists("first"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(installation.Exists("first"));

    // The second start uses the same installation folder and must end with 0 while the first is
    // still there.
    EXPECT_EQ(installation.Run({}, 10.0), 0);
    int status = 0;
    // With WNOHANG waitpid returns 0 for a child that is still running, so 0 here means the first
    // instance is alive. It is collected by the Wait below.
    EXPECT_EQ(waitpid(first, &status, WNOHANG), 0) << "the first instance ended too";
    EXPECT_EQ(Installation::Wait(first), 0);
}

TEST(RunInstallation, SigtermAndSigintEndItAsClosingTheWindowDoes)
{
    for (const int signal : {SIGTERM, SIGINT}) {
        // A new installation for each signal, so neither the "running" file nor the log of the
        // first round can answer for the second.
        Installation installation;
        // Marked from the main loop, so the loop is running when the signal comes.
        installation.Write("start.lua", "function MarkRunning()\n" + Mark("running", "'yes'") +
                                            "end\ntimeMachine:doString('MarkRunning()', 1)\n");
        const pid_t game = installation.Start();
        for (int i = 0; i < 400 && !installation.Exists("running"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(installation.Exists("running"));
        kill(game, signal);
        // An exit code of 0 shows that the signal was handled: a process killed by it would have
        // no exit code of its own.
        EXPECT_EQ(Installation::Wait(game), 0) << signal;
        EXPECT_NE(installation.Log().find("Application shutdown!"), std::string::npos) << signal;
    }
}

TEST(RunInstallation, TheModeChoosesTheStartScript)
{
    // The mode counts only as the first argument and only with two dashes; the two middle cases
    // break one rule each and fall back to start.lua. The script's name need not follow the
    // mode's: test_sound starts start_test.lua.
    const struct {
        std::vector<std::string> arguments;
        const char* script;
    } cases[] = {
        {{"--mode=book"}, "start_book.lua"},
        {{"x", "--mode=book"}, "start.lua"},
        {{"-mode=book"}, "start.lua"},
        {{"--mode=test_sound"}, "start_test.lua"},
    };
    for (const auto& c : cases) {
        Installation installation;
        // All the scripts are there and each writes its own name, so a wrong choice shows which
        // one ran instead.
        for (const char* script : {"start.lua", "start_book.lua", "start_test.lua"})
            installation.Write(script, Mark("ran", std::string("'") + script + "'") + kStopSoon);
        EXPECT_EQ(installation.Run(c.arguments), 0) << c.script;
        EXPECT_EQ(gameapp_test::ReadText(installation.Path("ran")), c.script);
    }
}

TEST(RunInstallation, ScriptsFindTheEnginesGlobalsAndFunctions)
{
    Installation installation;
    // Every name that is nil in _G is added to one text, so a failure lists all the missing ones
    // at once. With none missing the mark is empty.
    installation.Write("start.lua",
                       "local missing = ''\n"
                       "for _, name in ipairs({'GUI', 'Screen', 'controlFactory', 'kernel', 'messageManager',\n"
                       "    'timeMachine', 'luaThreadManager', 'SetMaxFps', 'SetCustomCursor', 'ResetSplash',\n"
                       "    'SetWindowedMode', 'SetFullscreenMode', 'StopApplication', 'CloseApplication',\n"
                       "    'LoadResource', 'UploadResourceGroup', 'ReleaseResourceGroup', 'UploadResource',\n"
                       "    'ReleaseResource', 'LoadText', 'ClearTexts', 'RunLuaThread', 'Thread', 'Message'}) do\n"
                       "  if _G[name] == nil then missing = missing .. name .. ' ' end\n"
                       "end\n" +
                           Mark("missing", "missing") + kStopSoon);
    EXPECT_EQ(installation.Run(), 0);
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("missing")), "");
}

TEST(RunInstallation, CloseApplicationEndsTheLoopAndShutsDown)
{
    Installation installation;
    // Called from the main loop after 50 ms, not from the start script, so it is a running loop
    // that has to end.
    installation.Write("start.lua", "timeMachine:doString('CloseApplication()', 50)\n");
    EXPECT_EQ(installation.Run(), 0);
    EXPECT_NE(installation.Log().find("Application shutdown!"), std::string::npos);
}

TEST(RunInstallation, ARunTimeErrorInTheGuiLibraryEndsWithOneAfterItIsLogged)
{
    Installation installation;
    // Takes the place of the installation's gui.lua. The error has to stop the start before
    // start.lua, whose mark must therefore be missing.
    installation.Write("gui.lua", "error('broken gui library')\n");
    installation.Write("start.lua", Mark("ran", "'start'") + kStopSoon);
    EXPECT_EQ(installation.Run(), 1);
    EXPECT_NE(installation.Log().find("broken gui library"), std::string::npos);
    EXPECT_FALSE(installation.Exists("ran"));
}

TEST(RunInstallation, TheStartAfterACrashReportsItsDumpOnce)
{
    Installation installation("<Settings NeedZipLog='true'/>");
    installation.Write("start.lua", kStopSoon);
    const std::string data = installation.DataPath("");
    // The game has not run here yet, so the folder for the dump is made by hand.
    std::filesystem::create_directories(data);
    const pid_t child = fork();
    if (child == 0) {
        // The log's path is joined without a separator, so the data path has to end with one.
        Platform::InstallCrashHandler(data, data + "log.htm");
        raise(SIGSEGV);
        // Reached only if raise returns; the 0 would then fail the check on the child's result
        // below.
        _exit(0);
    }
    ASSERT_LT(Installation::Wait(child), -2);

    EXPECT_EQ(installation.Run(), 0);
    const std::string first = installation.Log();
    EXPECT_NE(first.find("Crash dump of an earlier run: "), std::string::npos) << first;
    EXPECT_NE(first.find("CRASHDUMP"), std::string::npos);

    // The same folder again, with no crash in between: the dump was reported by the run before and
    // must not come up a second time.
    EXPECT_EQ(installation.Run(), 0);
    EXPECT_EQ(installation.Log().find("Crash dump of an earlier run: "), std::string::npos);
}

}  // namespace
