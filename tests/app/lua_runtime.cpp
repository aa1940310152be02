/*
 * Feeds Lua source to the runtime as files, strings and calls by name, and judges the outcome by
 * what a script leaves behind: globals, log entries and the height of the Lua stack. The tests
 * share one interpreter, so globals set by one are still there for the next, while the log starts
 * empty each time. A script failure is expected to be logged and answered with a default value,
 * after which scripts go on running. Further tests cover the rendering of values as text and the
 * lock that keeps a second thread out of the interpreter.
 */
#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

#include "foundation/LanguageSettings.h"
#include "lua_support.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

class LuaRuntime : public LuaTest {};

// A trace without frames, as reported when no Lua function is on the stack. It is a single log
// entry despite its line breaks, so a caught error adds three entries: heading, indented message
// and trace.
const std::string kEmptyTrace = "LUA Stack Trace:\n  \n------";

TEST_F(LuaRuntime, SyntaxErrorInFileLogsCompileErrorAndRunsNothing) {
    WriteFile("bad.lua", "ran = true\nx = = 1\n");
    Lua_RunFile(std::string("bad.lua"));
    // Lua compiles the whole chunk before running it, so even the valid first line has no effect.
    EXPECT_TRUE(Global("ran").is_nil());
    EXPECT_THAT(LogLines(), ElementsAre("LUA: Compile error. File: " + std::string("bad.lua"),
                                        "  " + std::string("bad.lua") + ":2: unexpected symbol near '='", kEmptyTrace));
}

TEST_F(LuaRuntime, MissingFileIsACompileError) {
    Lua_RunFile(std::string("missing.lua"));
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "LUA: Compile error. File: " + std::string("missing.lua"));
    EXPECT_THAT(lines[1], StartsWith("  cannot open " + std::string("missing.lua")));
}

TEST_F(LuaRuntime, FileRunsAndDefinesGlobals) {
    WriteFile("good.lua", "answer = 6 * 7\n");
    Lua_RunFile("good.lua");
    EXPECT_EQ(GlobalAs<int>("answer"), 42);
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(LuaRuntime, LanguageFolderIsTriedBeforeThePlainPath) {
    WriteFile("de/lang.lua", "which = 'de'");
    WriteFile("lang.lua", "which = 'plain'");
    WriteFile("only.lua", "which = 'only plain'");
    Core::LanguageSettings::SetLanguageFolder("de/");
    Lua_RunFile("lang.lua");
    EXPECT_EQ(GlobalAs<std::string>("which"), "de");
    Lua_RunFile("only.lua");
    EXPECT_EQ(GlobalAs<std::string>("which"), "only plain");
    // The folder setting lives outside the fixture, so switching it off both checks the plain path
    // and keeps the setting from reaching later tests.
    Core::LanguageSettings::DisableLanguageFolder();
    Lua_RunFile("lang.lua");
    EXPECT_EQ(GlobalAs<std::string>("which"), "plain");
}

TEST_F(LuaRuntime, NamesFromDataMatchTheDiskInAnyCase) {
    WriteFile("Scripts/Mixed.lua", "mixed = true");
    // By absolute path: the file layer caches folder listings by name.
    Lua_RunFile(dir_ / "scripts\\MIXED.lua");
    EXPECT_TRUE(GlobalAs<bool>("mixed"));
}

TEST_F(LuaRuntime, DoStringOfIncompleteStatementLogsTheText) {
    Lua_DoString("x = ");
    EXPECT_THAT(LogLines(), ElementsAre("LUA: DoString call error (x = )",
                                        "  [string \"x = \"]:1: unexpected symbol near '<eof>'", kEmptyTrace));
}

TEST_F(LuaRuntime, DoStringRunTimeErrorIsLoggedAndPlayGoesOn) {
    // The doubled backslash reaches Lua as an escape. Heading and chunk name therefore show the
    // source text unbroken, while the message holds a real line break, after which the log indents
    // by two spaces.
    Lua_DoString("error('first\\nsecond')");
    Lua_DoString("after = 1");
    EXPECT_THAT(LogLines(), ElementsAre("LUA: DoString call error (error('first\\nsecond'))",
                                        "  [string \"error('first\\nsecond')\"]:1: first\n  second", kEmptyTrace));
    EXPECT_EQ(GlobalAs<int>("after"), 1);
    EXPECT_EQ(lua_gettop(Lua_MainState), 0);
}

TEST_F(LuaRuntime, CallOfMissingGlobalLogsBothTracesAndReturnsZero) {
    // Two entries come from the error function, which runs while the failing call is still on the
    // stack. Three more come from the catch point, where the stack has unwound and the trace has
    // no frames left.
    EXPECT_EQ(CallLuaFunction<int>("NoSuchFunction", 1), 0);
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 5u);
    // At the point of failure: the error function's lines.
    EXPECT_EQ(lines[0], "  attempt to call a nil value");
    EXPECT_THAT(lines[1], StartsWith("LUA Stack Trace:\n"));
    // At the catch point.
    EXPECT_EQ(lines[2], "LUA: Error in call NoSuchFunction: lua runtime error");
    EXPECT_EQ(lines[3], "  attempt to call a nil value");
    EXPECT_EQ(lines[4], kEmptyTrace);
    EXPECT_EQ(lua_gettop(Lua_MainState), 0);
}

// Globals whose __index raises for unknown names (the "strict" idiom): every
// look-up the runtime makes for itself fails inside a protected call, is
// logged, and play goes on. Each case runs in a child process, which would end
// with code 1 if an error escaped to the panic function.
TEST_F(LuaRuntime, FailingGlobalLookUpsAreLoggedAndPlayGoesOn) {
    // The handler calls error, which exists in _G and so does not trigger __index again. The
    // missing name goes into the message, which shows the cases below which look-up failed.
    const std::string strict = "setmetatable(_G, {__index = function(t, k) error('undefined ' .. k) end})";
    // An action with nothing to compare returns true and is judged by its log. The logged pieces
    // are searched for in the joined log, so their order is not checked.
    const struct {
        const char* name;
        std::string setup;
        std::function<bool()> action;  // true when the result is the default
        std::vector<std::string> logged;
    } cases[] = {
        {"call of a missing function", strict, [] { return CallLuaFunction<int>("NoSuchFunction", 1) == 0; },
         {"LUA: Error in call NoSuchFunction: lua runtime error", "undefined NoSuchFunction"}},
        {"script error reported without getfenv", "getfenv = nil " + strict,
         [] {
             Lua_DoString("error('broken script')");
             return true;
         },
         {"broken script", "LUA: Error in call getfenv: lua runtime error", "undefined getfenv"}},
        {"text of a table without tostring", "v = {1, print} tostring = nil " + strict,
         [] { return Lua_ValueToText(Global("v")) == "{ ?, ?}"; }, {}},
        {"call from a script thread", strict, [] {
             Lua_DoString("coroutine.wrap(function() CallByName('Missing') end)()");
             return true;
         },
         {"LUA: Error in call Missing: lua runtime error", "undefined Missing"}},
    };
    Bind::Module(Lua_MainState).def("CallByName", [](const std::string& name) { CallLuaFunction(name); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The child takes its changes to _G with it, so the parent keeps tostring and getfenv for
        // later tests. Exit code 2 means a result other than the default or a value left on the
        // stack. _Exit skips destructors and the flushing of streams, so the log entries have to
        // be in the file by then.
        EXPECT_EXIT(
            {
                Lua_DoString(c.setup);
                const bool isDefault = c.action();
                std::_Exit(isDefault && lua_gettop(Lua_MainState) == 0 ? 0 : 2);
            },
            ::testing::ExitedWithCode(0), "");
        // The child wrote to the same log file, so its entries can be read here. Reopening the log
        // afterwards empties it for the next case.
        std::string log;
        for (const std::string& line : LogLines()) log += line + "\n";
        for (const std::string& piece : c.logged) EXPECT_THAT(log, HasSubstr(piece));
        Log::Instance().Open(dir_ / "log.htm", true);
    }
}

TEST_F(LuaRuntime, CallByNameConvertsEachResultType) {
    Lua_DoString(R"(
        function Int(a, b) return a + b end
        function Float() return 0.25 end
        function Str(s) return s .. "!" end
        function Bool(s) return s == "yes" end
        function Table() return {1, 2} end
        function Nothing() end
    )");
    EXPECT_EQ(CallLuaFunction<int>("Int", 2, 3), 5);
    EXPECT_FLOAT_EQ(CallLuaFunction<float>("Float"), 0.25f);
    EXPECT_EQ(CallLuaFunction<std::string>("Str", std::string("hi")), "hi!");
    EXPECT_TRUE(CallLuaFunctionWithStringBool("Bool", "yes"));
    EXPECT_FALSE(CallLuaFunctionWithStringBool("Bool", "no"));
    EXPECT_EQ(CallLuaFunction<Bind::Object>("Table").type(), LUA_TTABLE);
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(LuaRuntime, ResultOfWrongTypeOrNoneIsACastError) {
    // Both calls succeed and only the conversion fails, giving false and an empty string. Each
    // failed cast logs three entries, so the second report starts at index 3.
    Lua_DoString("function Nothing() end function Number() return 5 end");
    EXPECT_FALSE(CallLuaFunctionWithStringBool("Nothing", "x"));
    EXPECT_EQ(CallLuaFunction<std::string>("Number"), "");  // a number is no string
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "LUA: Cast error: unable to make cast to bool");
    EXPECT_EQ(lines[3], "LUA: Cast error: unable to make cast to string");
    EXPECT_EQ(lua_gettop(Lua_MainState), 0);
}

TEST_F(LuaRuntime, FixedInstancesCallTheirFunctions) {
    Lua_DoString(R"(
        function GetCurrentTutorialState(name) return "state of " .. name end
        function StartLevelBGM(level) bgm = level end
        function OnFinishEndCard() return true end
    )");
    EXPECT_EQ(CallLuaGetCurrentTutorialState("water"), "state of water");
    CallLuaStartLevelBGM(7);
    EXPECT_EQ(GlobalAs<int>("bgm"), 7);
    EXPECT_TRUE(CallLuaOnFinishEndCard());
    EXPECT_EQ(CallLuaGetfenv().type(), LUA_TTABLE);
    CallLuaFunctionWithString("StartLevelBGM", "text");
    EXPECT_EQ(GlobalAs<std::string>("bgm"), "text");
}

TEST_F(LuaRuntime, ErrorTraceListsFramesAndLocals) {
    Lua_DoString(R"(
        function Inner(n)
            local label = "deep"
            error("inner failed")
        end
        function Outer() local count = 3 Inner(count) end
    )");
    CallLuaFunction("Outer");
    const auto lines = LogLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "  [string \"...\"]:4: inner failed");
    EXPECT_THAT(lines[1], HasSubstr("\n  [string \"...\"](4): Inner\n    > n = 3\n    > label = \"deep\""));
    EXPECT_THAT(lines[1], HasSubstr("\n  [string \"...\"](6): \n    > count = 3"));
}

TEST_F(LuaRuntime, ExceptionOfBoundFunctionBecomesTheScriptError) {
    Bind::Module(Lua_MainState).def("Explode", [](const std::string& what) -> int {
        throw std::runtime_error("exploded: " + what);
    });
    Lua_DoString("function CallsExplode() return Explode('now') end");
    EXPECT_EQ(CallLuaFunction<int>("CallsExplode"), 0);
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "  exploded: now");
    EXPECT_EQ(lines[2], "LUA: Error in call CallsExplode: lua runtime error");
}

TEST_F(LuaRuntime, CurrentStateIsRestoredWhenAnErrorPasses) {
    // The new coroutine stays on the main stack until the pop at the end, which keeps the
    // collector from freeing it.
    lua_State* coroutine = lua_newthread(Lua_MainState);
    {
        std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
        try {
            // The scope makes the coroutine current. Its destructor must put the main state back
            // during unwinding, or later calls would run on the wrong state.
            LuaCurrentStateScope scope(coroutine);
            throw std::runtime_error("unwinding");
        } catch (const std::runtime_error&) {
        }
    }
    EXPECT_EQ(Lua_CurrentState, Lua_MainState);
    lua_pop(Lua_MainState, 1);
}

struct TextCase {
    const char* script;  // sets `v`
    std::string text;
};

class LuaValueText : public LuaTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(LuaValueText, RendersValue) {
    Lua_DoString(GetParam().script);
    EXPECT_EQ(Lua_ValueToText(Global("v")), GetParam().text);
}

// Strings are quoted, and a line break in one is followed by two spaces. String keys are quoted
// too, number keys are not, and an array item shows its index.
INSTANTIATE_TEST_SUITE_P(
    Values, LuaValueText,
    ::testing::Values(TextCase{"v = nil", "nil"}, TextCase{"v = 1.5", "1.5"}, TextCase{"v = true", "true"},
                      TextCase{"v = 'a\\nb'", "\"a\n  b\""}, TextCase{"v = {}", "{}"},
                      TextCase{"v = {a = 1}", "{ \"a\" = 1}"}, TextCase{"v = {'x'}", "{ 1 = \"x\"}"},
                      TextCase{"v = {{}}", "{ 1 = {}}"}));

TEST_F(LuaRuntime, ValueTextOfNoValueIsEmptyAndFunctionsAreBracketed) {
    EXPECT_EQ(Lua_ValueToText(Bind::Object()), "");
    Lua_DoString("v = print");
    EXPECT_THAT(Lua_ValueToText(Global("v")), StartsWith("[function: "));
    lua_pushthread(Lua_MainState);
    EXPECT_EQ(Lua_ValueToText(Bind::Object(Lua_MainState, -1)), "Main thread");
    lua_pop(Lua_MainState, 1);
}

TEST_F(LuaRuntime, LongTablesBreakIntoLinesOfAtMostHundredCharacters) {
    // An entry such as 10 = "entry number 10" takes 22 characters plus a comma and a space, so
    // about four fit on a line. Forty entries and the lines of the two braces thus give more than
    // ten lines.
    Lua_DoString("v = {} for i = 1, 40 do v[i] = 'entry number ' .. i end");
    const std::string text = Lua_ValueToText(Global("v"));
    ASSERT_EQ(text.substr(0, 5), "{\n   ");
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) EXPECT_LE(line.size(), 102u) << line;
    EXPECT_GT(count, 10);
    EXPECT_EQ(text.back(), '}');
}

TEST_F(LuaRuntime, NestedTablesIndentByTwoSpacesPerLevel) {
    Lua_DoString("v = {inner = {} } for i = 1, 30 do v.inner[i] = 'item ' .. i end");
    const std::string text = Lua_ValueToText(Global("v"));
    // Entries are indented by three spaces at the first level and five at the second, closing
    // braces by none and two.
    EXPECT_THAT(text, StartsWith("{\n   \"inner\" = {\n     "));
    EXPECT_THAT(text, HasSubstr("\n  }\n}"));
}

TEST_F(LuaRuntime, CyclesAndGlobalsStayFinite) {
    // A table met again inside itself is written as {...}. _G contains itself under its own name,
    // so the same rule applies to it, and its text is also limited in length.
    Lua_DoString("v = {} v.self = v");
    EXPECT_EQ(Lua_ValueToText(Global("v")), "{ \"self\" = {...}}");
    const std::string globals = Lua_ValueToText(Bind::globals(Lua_MainState));
    EXPECT_LE(globals.size(), 4096u + 3u);
    EXPECT_THAT(globals, HasSubstr("{...}"));
    // An error with _G among the locals is logged, not a crash.
    Lua_DoString("local g = _G local self = v error('with big locals')");
    EXPECT_THAT(LogLines().at(0), HasSubstr("with big locals"));
}

TEST_F(LuaRuntime, DeepRecursionErrorTraceIsCut) {
    // This is no tail call, so each level keeps its own frame: 500 down to 0 makes 501, more than
    // the trace prints.
    Lua_DoString("function Down(n) if n == 0 then error('bottom') end Down(n - 1) end");
    CallLuaFunction("Down", 500);
    const auto lines = LogLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_THAT(lines[1], HasSubstr("\n  ...\n------"));
}

TEST_F(LuaRuntime, SecondThreadWaitsForTheScriptLock) {
    std::atomic<bool> done{false};
    // Declared outside the locked block, because joining while the lock is held would wait for a
    // thread that waits for the lock.
    std::thread other;
    {
        std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
        Lua_DoString("order = 'main'");
        other = std::thread([&] {
            Lua_DoString("order = order .. ', other'");
            done = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(done);
        // The mutex is recursive, so its owner can still run scripts. The sleep gave the other
        // thread time to block; without the lock its text could already stand in the middle.
        Lua_DoString("order = order .. ', main again'");
    }
    other.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(GlobalAs<std::string>("order"), "main, main again, other");
}

}  // namespace
