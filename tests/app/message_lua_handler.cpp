/*
 * Exercises calls from C++ into script functions that take a message. The tests define a global
 * Lua function, invoke it through a handler built from the function's name, and read the outcome
 * back from script globals or the captured log. A call that fails is reported in the log and does
 * not throw.
 */
#include "app/LuaHandlerFunc.h"
#include "app/LuaMessageCall.h"
#include "foundation/Message.h"
#include "foundation/foundation_bindings.h"
#include "lua_support.h"

#include <memory>

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// The process's one interpreter with the message classes, as in the game.
class LuaHandlerTest : public LuaTest
{
protected:
    static void SetUpTestSuite()
    {
        LuaTest::SetUpTestSuite();
        RegisterMessageScriptClasses(Lua_MainState);
    }
};

}  // namespace

TEST_F(LuaHandlerTest, ScriptReadsTheMessage)
{
    Lua_DoString("function OnMenuMessage(m) got = m:getPublisher() .. ':' .. m:getData() .. ':' .. m:getIntegerParam()"
                 " .. ':' .. m:getVariables():getString('who') end");
    Message message("Escape", "menu", 2);
    message.getVariables().setString("who", "player");

    const std::unique_ptr<MessageFunc> handler = std::make_unique<LuaHandlerFunc>("OnMenuMessage");
    handler->Invoke(message);
    EXPECT_EQ(GlobalAs<std::string>("got"), "Escape:menu:2:player");
    EXPECT_THAT(LogLines(), IsEmpty());
}

TEST_F(LuaHandlerTest, FunctionIsLookedUpAtEveryCall)
{
    // The handler is made before the function exists, so a lookup at construction would find
    // nothing. Redefining the function between the two calls shows that the result of the first
    // lookup is not kept either.
    LuaHandlerFunc handler("LateHandler");
    Lua_DoString("function LateHandler(m) late = 'first ' .. m:getPublisher() end");
    handler.Invoke(Message("a"));
    EXPECT_EQ(GlobalAs<std::string>("late"), "first a");
    Lua_DoString("function LateHandler(m) late = 'second ' .. m:getPublisher() end");
    handler.Invoke(Message("b"));
    EXPECT_EQ(GlobalAs<std::string>("late"), "second b");
}

TEST_F(LuaHandlerTest, MissingOrFailingHandlerIsLogged)
{
    LuaHandlerFunc missing("NoSuchHandler");
    EXPECT_NO_THROW(missing.Invoke(Message("x")));
    EXPECT_THAT(LogLines(), Contains("LUA: Error in call NoSuchHandler: lua runtime error"));

    Lua_DoString("function BrokenHandler(m) error('handler broke on ' .. m:getPublisher()) end");
    LuaHandlerFunc broken("BrokenHandler");
    EXPECT_NO_THROW(broken.Invoke(Message("y")));
    // One failure gives two lines: the general one names the function, and another carries the
    // script's own error text.
    const auto lines = LogLines();
    EXPECT_THAT(lines, Contains("LUA: Error in call BrokenHandler: lua runtime error"));
    EXPECT_THAT(lines, Contains(HasSubstr("handler broke on y")));
}

TEST_F(LuaHandlerTest, DoNothingHandler)
{
    // The base class can be used by itself as a handler that ignores its message.
    MessageFunc handler;
    handler.Invoke(Message("anything"));
    EXPECT_THAT(LogLines(), IsEmpty());
}

TEST_F(LuaHandlerTest, OnInitMiniGameGivesTheIntroTime)
{
    Lua_DoString("function OnInitMiniGame(m) if m:is('hidden') then return 1.5 + m:getIntegerParam() end end");
    // The publisher matches "hidden", so the script returns 1.5 + 2 = 3.5.
    EXPECT_FLOAT_EQ(CallLuaOnInitMiniGame(Message("hidden", 2)), 3.5f);
    EXPECT_THAT(LogLines(), IsEmpty());

    // For "riddles" the function ends without a return value. The cast to a number fails, is
    // logged, and the result falls back to 0.
    EXPECT_EQ(CallLuaOnInitMiniGame(Message("riddles", 2)), 0.0f) << "no number returned";
    EXPECT_THAT(LogLines(), Contains(HasSubstr("LUA: Cast error: ")));
}
