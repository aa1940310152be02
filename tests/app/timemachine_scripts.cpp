/*
 * Exercises scheduler jobs whose body is Lua source, and the scheduler as scripts see it. The
 * classes are registered once for the suite, while each test publishes its own machine as a script
 * global. Job scripts append to the global `ran`, and message jobs end up in `delivered`.
 */
#include "app/TimeMachine.h"
#include "app/timemachine_bindings.h"
#include "foundation/foundation_bindings.h"
#include "lua_support.h"

#include <vector>

using ::testing::Contains;

namespace {

// Script jobs on the process's one interpreter, with the scheduler bound as
// the script global "timeMachine".
class TimeMachineScriptTest : public LuaTest
{
protected:
    static void SetUpTestSuite()
    {
        LuaTest::SetUpTestSuite();
        RegisterMessageScriptClasses(Lua_MainState);
        RegisterTimeMachineScriptClass(Lua_MainState);
    }
    void SetUp() override
    {
        LuaTest::SetUp();
        // The global refers to this test's own machine, so it has to be set again for each test;
        // the machine of the test before is gone.
        Bind::Module(Lua_MainState).global("timeMachine", &machine);
        machine.SetMessageSink([this](const Message& m) { delivered.push_back(m); });
        // The interpreter outlives a single test, so text left by an earlier one must be cleared.
        Lua_DoString("ran = ''");
    }

    static std::string Ran() { return GlobalAs<std::string>("ran"); }

    Core::TimeMachine machine;
    std::vector<Message> delivered;
};

}  // namespace

TEST_F(TimeMachineScriptTest, ScriptJobSchedulingAZeroDelayJobRunsBothInOneUpdate)
{
    machine.doString("ran = ran .. 'a'; second = timeMachine:doString(\"ran = ran .. 'b'\", 0)", 500);
    machine.Update(0.25f);
    EXPECT_EQ(Ran(), "");
    // At 500 ms the outer job, id 1, appends 'a' and schedules job 2 with no delay, which runs
    // before this Update returns.
    machine.Update(0.25f);
    EXPECT_EQ(Ran(), "ab");
    EXPECT_EQ(GlobalAs<int>("second"), 2);
    EXPECT_EQ(machine.getState(2), Core::TimeMachine::kHasRun);
}

TEST_F(TimeMachineScriptTest, ScriptsUseTheStatesAndMessages)
{
    Lua_DoString("waiting = timeMachine:doMessage(Message('Hint', 'faerie', 3), 100)\n"
                 "gone = timeMachine:doString('ran = ran .. \"never\"', 100)\n"
                 "states = timeMachine:getState(waiting) .. timeMachine:cancelJob(gone) .. timeMachine:getState(gone)"
                 " .. timeMachine:getState(99)");
    // The states are joined as text: 0 for the waiting job, 0 as the state before the cancel, -1
    // for the cancelled id and -1 for the unused id 99.
    EXPECT_EQ(GlobalAs<std::string>("states"), "00-1-1");

    machine.Update(0.1f);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_TRUE(delivered[0].is("Hint", "faerie"));
    EXPECT_EQ(delivered[0].getIntegerParam(), 3);
    EXPECT_EQ(Ran(), "");
}

TEST_F(TimeMachineScriptTest, FailingScriptIsLoggedAndCountsAsRun)
{
    // The source breaks off after the operator, so it does not compile. The job still counts as
    // run, and the next due job is not held up.
    const int id = machine.doString("ran = ran ..", 0);
    const int next = machine.doString("ran = ran .. 'next'", 0);
    machine.Update(0.0f);
    EXPECT_THAT(LogLines(), Contains("LUA: DoString call error (ran = ran ..)"));
    EXPECT_EQ(machine.getState(id), Core::TimeMachine::kHasRun);
    EXPECT_EQ(machine.getState(next), Core::TimeMachine::kHasRun);
    EXPECT_EQ(Ran(), "next");
}
