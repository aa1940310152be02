#include "app/LuaHandlerFunc.h"
#include "app/LuaMessageCall.h"
#include "app/LuaRuntime.h"
#include "foundation/Log.h"
#include "foundation/Message.h"
#include "foundation/foundation_bindings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <unistd.h>

namespace {

// One interpreter for the whole process, as in the game; each test reads the
// log lines written since it started.
class LuaHandlerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        dir_ = std::filesystem::temp_directory_path() / ("message_lua_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        Log::Instance().Open((dir_ / "log.htm").string(), true);
        Lua_CreateState();
        RegisterMessageScriptClasses(Lua_MainState);
    }
    static void TearDownTestSuite()
    {
        Log::Instance().Close();
        std::filesystem::remove_all(dir_);
    }
    void SetUp() override { logStart_ = LogText().size(); }

    static std::string LogText()
    {
        std::ifstream in(dir_ / "log.htm");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string NewLog() const { return LogText().substr(logStart_); }

    static std::string GlobalString(const char* name)
    {
        lua_getglobal(Lua_MainState, name);
        const char* text = lua_tostring(Lua_MainState, -1);
        std::string value = text ? text : "<nil>";
        lua_pop(Lua_MainState, 1);
        return value;
    }

    static std::filesystem::path dir_;
    std::size_t logStart_ = 0;
};

std::filesystem::path LuaHandlerTest::dir_;

}  // namespace

TEST_F(LuaHandlerTest, ScriptReadsTheMessage)
{
    Lua_DoString("function OnMenuMessage(m) got = m:getPublisher() .. ':' .. m:getData() .. ':' .. m:getIntegerParam()"
                 " .. ':' .. m:getVariables():getString('who') end");
    Message message("Escape", "menu", 2);
    message.getVariables().setString("who", "player");

    const std::unique_ptr<MessageFunc> handler = std::make_unique<LuaHandlerFunc>("OnMenuMessage");
    handler->Invoke(message);
    EXPECT_EQ(GlobalString("got"), "Escape:menu:2:player");
    EXPECT_EQ(NewLog(), "");
}

TEST_F(LuaHandlerTest, FunctionIsLookedUpAtEveryCall)
{
    LuaHandlerFunc handler("LateHandler");
    Lua_DoString("function LateHandler(m) late = 'first ' .. m:getPublisher() end");
    handler.Invoke(Message("a"));
    EXPECT_EQ(GlobalString("late"), "first a");
    Lua_DoString("function LateHandler(m) late = 'second ' .. m:getPublisher() end");
    handler.Invoke(Message("b"));
    EXPECT_EQ(GlobalString("late"), "second b");
}

TEST_F(LuaHandlerTest, MissingOrFailingHandlerIsLogged)
{
    LuaHandlerFunc missing("NoSuchHandler");
    EXPECT_NO_THROW(missing.Invoke(Message("x")));
    EXPECT_NE(NewLog().find("LUA: Error in call NoSuchHandler: lua runtime error"), std::string::npos) << NewLog();

    Lua_DoString("function BrokenHandler(m) error('handler broke on ' .. m:getPublisher()) end");
    LuaHandlerFunc broken("BrokenHandler");
    EXPECT_NO_THROW(broken.Invoke(Message("y")));
    const std::string log = NewLog();
    EXPECT_NE(log.find("LUA: Error in call BrokenHandler: "), std::string::npos) << log;
    EXPECT_NE(log.find("handler broke on y"), std::string::npos) << log;
}

TEST_F(LuaHandlerTest, DoNothingHandler)
{
    MessageFunc handler;
    handler.Invoke(Message("anything"));
    EXPECT_EQ(NewLog(), "");
}

TEST_F(LuaHandlerTest, OnInitMiniGameGivesTheIntroTime)
{
    Lua_DoString("function OnInitMiniGame(m) if m:is('hidden') then return 1.5 + m:getIntegerParam() end end");
    EXPECT_FLOAT_EQ(CallLuaOnInitMiniGame(Message("hidden", 2)), 3.5f);
    EXPECT_EQ(NewLog(), "");

    EXPECT_EQ(CallLuaOnInitMiniGame(Message("riddles", 2)), 0.0f) << "no number returned";
    EXPECT_NE(NewLog().find("LUA: Cast error: "), std::string::npos) << NewLog();
}
