#include "lua_support.h"

namespace {

using ::testing::HasSubstr;

class LuaExit : public LuaTest {};

// A run-time error in a file that engine code runs directly ends the process
// with exit code 1 once the error and its trace are in the log.
TEST_F(LuaExit, RunTimeErrorInTopLevelFileEndsTheProcessAfterLogging) {
    WriteFile("start.lua", "local phase = 'start'\nerror('start script failed')\n");
    EXPECT_EXIT(Lua_RunFile("start.lua"), ::testing::ExitedWithCode(1), "");
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "  start.lua:2: start script failed");
    EXPECT_THAT(lines[1], HasSubstr("start.lua(2): \n    > phase = \"start\""));
}

// Run from inside a script call, the same error belongs to that call.
TEST_F(LuaExit, RunTimeErrorInFileRunFromScriptGoesToTheCall) {
    WriteFile("inner.lua", "error('inner failed')\n");
    Bind::Module(Lua_MainState).def("RunInner", [] { Lua_RunFile("inner.lua"); });
    Lua_DoString("function CallsRunInner() RunInner() end");
    CallLuaFunction("CallsRunInner");
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "  inner.lua:1: inner failed");
    EXPECT_EQ(lines[2], "LUA: Error in call CallsRunInner: lua runtime error");
    // The lock taken by the file runner was released on the way out.
    EXPECT_TRUE(Lua_ScriptLock.try_lock());
    Lua_ScriptLock.unlock();
}

}  // namespace
