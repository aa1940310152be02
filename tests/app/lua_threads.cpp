/*
 * Starts script coroutines with RunLuaThread and drives them by calling luaThreadManager.Update by
 * hand, so waits depend on the sum of the dt values and not on the clock. RunLuaThread only
 * registers a thread; an update starts its body, and later ones count down waits, resume bodies
 * and drop ended threads. Results come back through Lua globals, which can also keep a thread
 * object alive after the manager has dropped it. The fixture ends the remaining threads after each
 * test, so a body may loop forever.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include "lua_support.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

class LuaThreads : public LuaTest {
protected:
    static void Frames(int count, float dt) {
        for (int i = 0; i < count; ++i) luaThreadManager.Update(dt);
    }
    static bool Flag(const char* name) { return Global(name).type() == LUA_TBOOLEAN && GlobalAs<bool>(name); }
};

TEST_F(LuaThreads, WaitResumesAfterItsTimeAndReturnsTheTimePassed) {
    Lua_DoString(R"(
        waits = {}
        RunLuaThread(function()
            for i = 1, 3 do waits[i] = Thread():Wait(1.0) end
            done = true
        end)
    )");
    Frames(1, 0.25f);  // starts the body, which waits at once
    // The starting frame does not count towards the wait. Eleven frames of 0.25 s make 2.75 s,
    // just short of three waits of 1 s; the twelfth completes the third wait and the body runs to
    // its end.
    Frames(11, 0.25f);
    EXPECT_FALSE(Flag("done"));
    Frames(1, 0.25f);
    EXPECT_TRUE(Flag("done"));
    for (int i = 1; i <= 3; ++i) EXPECT_FLOAT_EQ(Bind::cast<float>(Global("waits")[i]), 1.0f);
}

TEST_F(LuaThreads, WaitReturnsTheActualElapsedTime) {
    Lua_DoString(R"(
        waits = {}
        RunLuaThread(function() for i = 1, 2 do waits[i] = Thread():Wait(1.0) end end)
    )");
    Frames(1, 0.0f);
    // After three frames only 0.9 s have passed, so the wait ends on the fourth and reports 1.2 s,
    // not the requested 1.0. The second wait starts from there and is still open.
    Frames(4, 0.3f);  // 1.2 s passes before the first wait is over
    EXPECT_FLOAT_EQ(Bind::cast<float>(Global("waits")[1]), 1.2f);
    EXPECT_TRUE(Global("waits")[2].is_nil());
}

TEST_F(LuaThreads, WaitAddKeepsAnExactPeriodOverUnevenFrames) {
    Lua_DoString(R"(
        ticks = 0
        RunLuaThread(function() while true do ticks = ticks + 1 Thread():WaitAdd(0.5) end end)
    )");
    // Uneven steps make a wait overrun a little, and WaitAdd has to make up for that in the next
    // period. Ten seconds then hold 20 periods, plus the tick at the start.
    const float pattern[] = {0.013f, 0.021f, 0.034f, 0.008f, 0.05f};
    float total = 0.0f;
    for (int i = 0; total < 10.0f; ++i) {
        const float dt = pattern[i % 5];
        luaThreadManager.Update(dt);
        total += dt;
    }
    EXPECT_NEAR(GlobalAs<int>("ticks"), 21, 1);  // one at the start, then every half second
}

TEST_F(LuaThreads, RunLuaThreadTakesTheLocalTableOnEitherSide) {
    Lua_DoString(R"(
        RunLuaThread(function() first = Thread():Local().v end, {v = 1})
        RunLuaThread({v = 2}, function() second = Thread():Local().v end)
        RunLuaThread(function() third = Thread():Local() end)
        none = RunLuaThread()
        nilBody = RunLuaThread(nil)
        unknown = RunLuaThread("NoSuchGlobal")
    )");
    // A call without a body returns nil, but an unknown global name still returns a thread, which
    // is finished after this update. The same update runs the three bodies and drops their
    // threads.
    Frames(1, 0.1f);
    EXPECT_EQ(GlobalAs<int>("first"), 1);
    EXPECT_EQ(GlobalAs<int>("second"), 2);
    EXPECT_EQ(Global("third").type(), LUA_TTABLE);
    EXPECT_TRUE(Global("none").is_nil());
    EXPECT_TRUE(Global("nilBody").is_nil());
    EXPECT_TRUE(GlobalAs<LuaThread*>("unknown")->isFinished());
    EXPECT_TRUE(luaThreadManager.isEmpty());
}

TEST_F(LuaThreads, BodyByGlobalNameAndThreadIsNilOnTheMainState) {
    Lua_DoString(R"(
        function Body() inside = Thread() ~= nil end
        RunLuaThread("Body")
        outside = Thread() == nil
    )");
    Frames(1, 0.1f);
    EXPECT_TRUE(Flag("inside"));
    EXPECT_TRUE(Flag("outside"));
}

TEST_F(LuaThreads, ThreadThatIsNoThreadIsACastError) {
    // Thread() goes by the name _thread, here a number. It is cleared in the same chunk because
    // the global would otherwise mislead later tests.
    Lua_DoString("_thread = 5 found = Thread() _thread = nil");
    EXPECT_TRUE(Global("found").is_nil());
    const auto lines = LogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "LUA: Cast error: unable to make cast to LuaThread*");
}

TEST_F(LuaThreads, LastReferenceCollectedInsideAnotherThread) {
    Lua_DoString("t = RunLuaThread(function() end)");
    Frames(2, 0.1f);  // finished and dropped: the script holds the last reference
    // The manager has let go of the first thread, so clearing t and collecting destroys it in the
    // middle of an update, while another coroutine is running.
    Lua_DoString("RunLuaThread(function() t = nil collectgarbage() collected = true end)");
    Frames(2, 0.1f);
    EXPECT_TRUE(Flag("collected"));
    EXPECT_TRUE(luaThreadManager.isEmpty());
}

TEST_F(LuaThreads, CoroutineKeptByAScriptOutlivesItsThread) {
    // Here co refers to the Lua coroutine and t to the thread object that owns it. Once the object
    // is collected the coroutine lives on, but its text is empty.
    Lua_DoString("t = RunLuaThread(function() co = coroutine.running() end)");
    Frames(2, 0.1f);
    EXPECT_THAT(Lua_ValueToText(Global("co")), StartsWith("Thread("));  // finished, not yet destroyed
    Lua_DoString("t = nil collectgarbage()");
    EXPECT_EQ(Lua_ValueToText(Global("co")), "");  // belongs to no thread any more
    Lua_DoString("co = nil");
}

TEST_F(LuaThreads, ChildrenRunUnderTheirParentAndEndWithIt) {
    Lua_DoString(R"(
        childTicks = 0
        parent = RunLuaThread(function()
            child = RunLuaThread(function() while true do childTicks = childTicks + 1 Thread():Wait(0.1) end end)
            Thread():Wait(100)
        end)
    )");
    // Frame 1 runs the parent, which creates the child; frame 2 starts the child and frame 3
    // resumes it, hence two ticks. Terminating the parent marks the child finished at once, and
    // the next update removes both.
    Frames(3, 0.1f);
    EXPECT_TRUE(Bind::cast<LuaThread*>(Global("parent"))->hasChildren());
    EXPECT_EQ(Bind::cast<LuaThread*>(Global("child"))->GetParent(), Bind::cast<LuaThread*>(Global("parent")));
    EXPECT_EQ(GlobalAs<int>("childTicks"), 2);  // started in the frame after its parent
    Lua_DoString("parent:Terminate()");
    EXPECT_TRUE(Bind::cast<LuaThread*>(Global("child"))->isFinished());
    Frames(1, 0.1f);
    EXPECT_TRUE(luaThreadManager.isEmpty());
    EXPECT_EQ(GlobalAs<int>("childTicks"), 2);
}

TEST_F(LuaThreads, DetachedChildOutlivesItsParent) {
    Lua_DoString(R"(
        childTicks = 0
        parent = RunLuaThread(function()
            child = RunLuaThread(function() while true do childTicks = childTicks + 1 Thread():Wait(0.1) end end)
            Thread():Wait(100)
        end)
    )");
    Frames(2, 0.1f);
    Lua_DoString("detached = child:Detach() parent:Terminate()");
    EXPECT_EQ(GlobalAs<LuaThread*>("detached"), GlobalAs<LuaThread*>("child"));
    EXPECT_EQ(GlobalAs<LuaThread*>("child")->GetParent(), nullptr);
    // The child had ticked once before it was detached, and three more frames bring it to four.
    Frames(3, 0.1f);
    EXPECT_FALSE(GlobalAs<LuaThread*>("parent")->hasChildren());
    EXPECT_EQ(GlobalAs<int>("childTicks"), 4);
    EXPECT_FALSE(luaThreadManager.isEmpty());
}

TEST_F(LuaThreads, ParentWithEndedBodyStaysUntilItsChildIsDropped) {
    Lua_DoString(R"(
        parent = RunLuaThread(function() RunLuaThread(function() Thread():Wait(1.0) end) end)
    )");
    // The plain pointer stays valid because the global still holds a reference. A thread whose
    // body has ended counts as finished only when its children are gone too.
    LuaThread* parent = GlobalAs<LuaThread*>("parent");
    Frames(2, 0.5f);  // the parent's body has ended, the child waits
    EXPECT_FALSE(parent->isFinished());
    EXPECT_FALSE(luaThreadManager.isEmpty());
    Frames(2, 0.5f);  // the child ends and is dropped, then the parent
    EXPECT_TRUE(parent->isFinished());
    EXPECT_TRUE(luaThreadManager.isEmpty());
}

TEST_F(LuaThreads, PauseChildrenAlsoStopsTheThreadItself) {
    Lua_DoString(R"(
        ticks = 0
        t = RunLuaThread(function() while true do ticks = ticks + 1 Thread():Wait(0) end end)
    )");
    // Wait(0) is due again at the next update, so ticks counts the frames in which the thread ran.
    Frames(2, 0.1f);
    Lua_DoString("t:PauseChildren()");
    Frames(3, 0.1f);
    EXPECT_EQ(GlobalAs<int>("ticks"), 2);
    Lua_DoString("t:UnpauseChildren()");
    Frames(1, 0.1f);
    EXPECT_EQ(GlobalAs<int>("ticks"), 3);
    luaThreadManager.Pause();
    Frames(2, 0.1f);
    luaThreadManager.Unpause();
    EXPECT_EQ(GlobalAs<int>("ticks"), 3);
}

TEST_F(LuaThreads, StopFunctionRunsOnceInTheSameEnvironment) {
    Lua_DoString(R"(
        stops = 0
        t = RunLuaThread(function()
            Thread():Local().mark = 7
            Thread():Local().OnStopFunc = function() stops = stops + 1 seen = Thread():Local().mark end
        end)
    )");
    // The body has ended, but OnStopFunc still has to run in a later update with the same local
    // table. Only then is the thread finished and the table released.
    Frames(1, 0.1f);
    EXPECT_FALSE(Bind::cast<LuaThread*>(Global("t"))->isFinished());  // the stop function is due
    Frames(3, 0.1f);
    EXPECT_EQ(GlobalAs<int>("stops"), 1);
    EXPECT_EQ(GlobalAs<int>("seen"), 7);
    EXPECT_TRUE(Bind::cast<LuaThread*>(Global("t"))->Local().is_nil());
}

TEST_F(LuaThreads, SetWaitAndResetWaitMoveTheNextResume) {
    Lua_DoString(R"(
        ticks = 0
        t = RunLuaThread(function() while true do ticks = ticks + 1 Thread():Wait(100) end end)
    )");
    Frames(1, 0.1f);
    Lua_DoString("t:SetWait(0.3)");
    // SetWait replaces the 100 s: two frames of 0.1 s fall short of 0.3 and the third reaches it.
    // ResetWait makes the thread due at the next update, even one of zero length.
    Frames(2, 0.1f);
    EXPECT_EQ(GlobalAs<int>("ticks"), 1);
    Frames(1, 0.1f);
    EXPECT_EQ(GlobalAs<int>("ticks"), 2);
    Lua_DoString("t:ResetWait()");
    Frames(1, 0.0f);
    EXPECT_EQ(GlobalAs<int>("ticks"), 3);
}

TEST_F(LuaThreads, TerminateFromInsideKeepsTheCoroutineUntilTheResumeReturns) {
    // Terminate does not stop the code that calls it: the body runs on to its next Wait, which
    // never returns. The coroutine must stay referenced until then, or collectgarbage would free
    // the stack it is running on.
    Lua_DoString(R"(
        t = RunLuaThread(function()
            Thread():Terminate()
            collectgarbage()
            after = true
            Thread():Wait(1)
            never = true
        end)
    )");
    Frames(3, 1.0f);
    EXPECT_TRUE(Flag("after"));
    EXPECT_TRUE(Global("never").is_nil());
    EXPECT_TRUE(luaThreadManager.isEmpty());
    EXPECT_EQ(Bind::cast<LuaThread*>(Global("t"))->GetState(), nullptr);
}

TEST_F(LuaThreads, TerminateAllFromInsideAThread) {
    // The call comes while the manager is walking its threads, with one created before the caller
    // and one after it.
    Lua_DoString(R"(
        RunLuaThread(function() Thread():Wait(100) end)
        RunLuaThread(function() luaThreadManager:TerminateAll() Thread():Wait(0) never = true end)
        RunLuaThread(function() Thread():Wait(100) end)
    )");
    Frames(3, 0.1f);
    EXPECT_TRUE(Global("never").is_nil());
    EXPECT_TRUE(luaThreadManager.isEmpty());
}

TEST_F(LuaThreads, ErrorAtStartIsLoggedWithTheBody) {
    Lua_DoString("RunLuaThread(function() error('broken body') end)");
    Frames(1, 0.1f);
    const auto lines = LogLines();
    // An error inside a thread gives three entries, not the five of a failed call by name. The
    // heading shows the function because it failed when started, not when resumed after a wait.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_THAT(lines[0], StartsWith("LUA: Error in resume_function [function: "));
    EXPECT_THAT(lines[0], HasSubstr("]: lua runtime error"));
    EXPECT_EQ(lines[1], "  [string \"RunLuaThread(function() error('broken body'...\"]:1: broken body");
    EXPECT_THAT(lines[2], HasSubstr("\n  In Thread("));
    Frames(1, 0.1f);
    EXPECT_TRUE(luaThreadManager.isEmpty());
}

TEST_F(LuaThreads, ErrorAfterAWaitIsLoggedWithTheCoroutinesTrace) {
    Lua_DoString(R"(
        function Failing()
            local step = "second"
            Thread():Wait(0.1)
            error("failed in " .. step)
        end
        RunLuaThread(Failing)
    )");
    // Lua leaves the stack of a failed coroutine as it was, so the trace can still list its
    // locals.
    Frames(2, 0.1f);
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "LUA: Error in resume: lua runtime error");
    EXPECT_THAT(lines[1], HasSubstr("failed in second"));
    EXPECT_THAT(lines[2], HasSubstr("> step = \"second\""));
    EXPECT_THAT(lines[2], HasSubstr("In Thread("));
}

TEST_F(LuaThreads, StopFunctionAfterAnErrorCannotStart) {
    Lua_DoString(R"(
        RunLuaThread(function()
            Thread():Local().OnStopFunc = function() stopped = true end
            error("body failed")
        end)
    )");
    // The stop function would run on the body's coroutine, which is dead after the error. The
    // second report, from index 3, says so, and the thread is dropped all the same.
    Frames(3, 0.1f);
    EXPECT_TRUE(Global("stopped").is_nil());
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_THAT(lines[3], StartsWith("LUA: Error in resume_function [function: "));
    EXPECT_EQ(lines[4], "  cannot resume non-suspended coroutine");
    EXPECT_TRUE(luaThreadManager.isEmpty());
}

TEST_F(LuaThreads, DescribeShowsTheFlagsAndTheLocalTable) {
    Lua_DoString("t = RunLuaThread(function() Thread():Wait(1) end, {k = 'v'})");
    LuaThread* thread = GlobalAs<LuaThread*>("t");
    EXPECT_THAT(thread->Describe(), HasSubstr(", !finished, !running, !paused, parent = 0,\n local = { \"k\" = \"v\"})"));
    Frames(1, 0.1f);
    thread->Pause();
    EXPECT_THAT(thread->Describe(), HasSubstr(", !finished, running, paused, parent = 0,"));
    lua_State* coroutine = thread->GetState();
    // lua_pushthread puts a coroutine on its own stack, so the value has to be moved to the main
    // one. The Object keeps hold of it after the pop.
    lua_pushthread(coroutine);
    lua_xmove(coroutine, Lua_MainState, 1);
    const Bind::Object value(Lua_MainState, -1);
    lua_pop(Lua_MainState, 1);
    EXPECT_THAT(Lua_ValueToText(value), StartsWith("Thread("));
    EXPECT_THAT(Lua_ValueToText(value), HasSubstr(") = 0x"));
}

TEST_F(LuaThreads, UpdateHoldsTheScriptLockForTheWholeWalk) {
    std::thread other;
    Bind::Module(Lua_MainState).def("StartOtherThread", [&other] {
        // Update holds the lock here, so the new thread blocks in Lua_DoString until the walk is
        // over. The sleep gives it time to get that far; without the lock its word could land
        // before the others.
        other = std::thread([] { Lua_DoString("order = order .. ' other'"); });
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    });
    Lua_DoString(R"(
        order = ""
        RunLuaThread(function() StartOtherThread() order = order .. " first" end)
        RunLuaThread(function() order = order .. " second" end)
    )");
    Frames(1, 0.1f);
    other.join();
    EXPECT_EQ(GlobalAs<std::string>("order"), " first second other");
}

}  // namespace
