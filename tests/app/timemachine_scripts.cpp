#include "app/LuaRuntime.h"
#include "app/TimeMachine.h"
#include "app/timemachine_bindings.h"
#include "foundation/Log.h"
#include "foundation/foundation_bindings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <unistd.h>

namespace {

// Script jobs on the process's one interpreter, with the scheduler bound as
// the script global "timeMachine".
class TimeMachineScriptTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        dir_ = std::filesystem::temp_directory_path() / ("timemachine_lua_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        Log::Instance().Open((dir_ / "log.htm").string(), true);
        Lua_CreateState();
        RegisterMessageScriptClasses(Lua_MainState);
        RegisterTimeMachineScriptClass(Lua_MainState);
    }
    static void TearDownTestSuite()
    {
        Log::Instance().Close();
        std::filesystem::remove_all(dir_);
    }
    void SetUp() override
    {
        logStart_ = LogText().size();
        Bind::Module(Lua_MainState).global("timeMachine", &machine);
        machine.SetMessageSink([this](const Message& m) { delivered.push_back(m); });
        Lua_DoString("ran = ''");
    }

    static std::string LogText()
    {
        std::ifstream in(dir_ / "log.htm");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string NewLog() const { return LogText().substr(logStart_); }
    static std::string Ran()
    {
        lua_getglobal(Lua_MainState, "ran");
        std::string value = lua_tostring(Lua_MainState, -1);
        lua_pop(Lua_MainState, 1);
        return value;
    }

    static std::filesystem::path dir_;
    std::size_t logStart_ = 0;
    Core::TimeMachine machine;
    std::vector<Message> delivered;
};

std::filesystem::path TimeMachineScriptTest::dir_;

}  // namespace

TEST_F(TimeMachineScriptTest, ScriptJobSchedulingAZeroDelayJobRunsBothInOneUpdate)
{
    machine.doString("ran = ran .. 'a'; second = timeMachine:doString(\"ran = ran .. 'b'\", 0)", 500);
    machine.Update(0.25f);
    EXPECT_EQ(Ran(), "");
    machine.Update(0.25f);
    EXPECT_EQ(Ran(), "ab");
    lua_getglobal(Lua_MainState, "second");
    EXPECT_EQ(lua_tointeger(Lua_MainState, -1), 2);
    lua_pop(Lua_MainState, 1);
    EXPECT_EQ(machine.getState(2), Core::TimeMachine::kHasRun);
}

TEST_F(TimeMachineScriptTest, ScriptsUseTheStatesAndMessages)
{
    Lua_DoString("waiting = timeMachine:doMessage(Message('Hint', 'faerie', 3), 100)\n"
                 "gone = timeMachine:doString('ran = ran .. \"never\"', 100)\n"
                 "states = timeMachine:getState(waiting) .. timeMachine:cancelJob(gone) .. timeMachine:getState(gone)"
                 " .. timeMachine:getState(99)");
    lua_getglobal(Lua_MainState, "states");
    EXPECT_STREQ(lua_tostring(Lua_MainState, -1), "00-1-1");
    lua_pop(Lua_MainState, 1);

    machine.Update(0.1f);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_TRUE(delivered[0].is("Hint", "faerie"));
    EXPECT_EQ(delivered[0].getIntegerParam(), 3);
    EXPECT_EQ(Ran(), "");
}

TEST_F(TimeMachineScriptTest, FailingScriptIsLoggedAndCountsAsRun)
{
    const int id = machine.doString("ran = ran ..", 0);
    const int next = machine.doString("ran = ran .. 'next'", 0);
    machine.Update(0.0f);
    EXPECT_NE(NewLog().find("LUA: DoString call error (ran = ran ..)"), std::string::npos) << NewLog();
    EXPECT_EQ(machine.getState(id), Core::TimeMachine::kHasRun);
    EXPECT_EQ(machine.getState(next), Core::TimeMachine::kHasRun);
    EXPECT_EQ(Ran(), "next");
}
