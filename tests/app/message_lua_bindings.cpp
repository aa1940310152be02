/*
 * Exercises the script side of messages and their variable sets: a Lua chunk builds objects, calls
 * their methods and leaves the results in globals, which C++ reads back as strings and compares.
 * The last test goes the other way and hands a C++ message to a Lua function. A new Lua state per
 * test keeps globals from carrying over.
 */
#include "foundation/Message.h"
#include "foundation/foundation_bindings.h"

#include "app/bind/Bind.h"

#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A bare state with the two classes and the value classes their members use.
class MessageScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        L = luaL_newstate();
        luaL_openlibs(L);
        Bind::open(L);
        RegisterValueScriptClasses(L);
        RegisterVector3ScriptClass(L);
        RegisterMessageScriptClasses(L);
    }
    void TearDown() override { lua_close(L); }

    // Runs the chunk; "" on success, else the error text.
    std::string Run(const char* chunk)
    {
        if (luaL_dostring(L, chunk) == 0)
            return "";
        // The error text belongs to Lua and may be freed after the pop, so it is copied first.
        std::string error = lua_tostring(L, -1);
        lua_pop(L, 1);
        return error;
    }
    std::string GlobalString(const char* name)
    {
        lua_getglobal(L, name);
        // lua_tostring gives null for nil and booleans, which is why the chunks below pass
        // booleans through tostring before storing them.
        const char* text = lua_tostring(L, -1);
        std::string value = text ? text : "<nil>";
        lua_pop(L, 1);
        return value;
    }

    lua_State* L = nullptr;
};

}  // namespace

TEST_F(MessageScriptTest, ConstructorsAreToldApartByArgumentTypes)
{
    // A string as second argument becomes the data and a number the integer parameter; what is not
    // given stays empty or 0. Message b therefore adds an empty field and 7, seen as the double
    // comma in the result.
    ASSERT_EQ(Run("local a = Message('pub', 'data')\n"
                  "local b = Message('pub', 7)\n"
                  "local c = Message('pub', 'data', 3)\n"
                  "local d = Message('only')\n"
                  "r = table.concat({a:getData(), a:getIntegerParam(), b:getData(), b:getIntegerParam(),"
                  " c:getData(), c:getIntegerParam(), d:getPublisher(), d:getTargetLayer()}, ',')"),
              "");
    EXPECT_EQ(GlobalString("r"), "data,0,,7,data,3,only,");
}

TEST_F(MessageScriptTest, IsAndTargetLayer)
{
    // Names are compared with regard to case, and with a second argument the data has to match as
    // well.
    ASSERT_EQ(Run("local m = Message('Start', 'level')\n"
                  "m:setTargetLayer('GameLayer')\n"
                  "r = tostring(m:is('Start')) .. tostring(m:is('start')) .. tostring(m:is('Start', 'level'))"
                  " .. tostring(m:is('Start', 'x')) .. m:getTargetLayer()"),
              "");
    EXPECT_EQ(GlobalString("r"), "truefalsetruefalseGameLayer");
}

TEST_F(MessageScriptTest, VariablesAreTheMessagesOwnSet)
{
    // getVariables hands out the set inside the message and not a copy: n, set through one call,
    // is read through another. The set must also stay usable through v once m is cleared and
    // garbage is collected.
    ASSERT_EQ(Run("local m = Message('p')\n"
                  "m:getVariables():setInt('n', 5)\n"
                  "local v = m:getVariables()\n"
                  "m = nil\n"
                  "collectgarbage()\n"
                  "v:setString('s', 'kept')\n"
                  "r = v:getInt('n') .. v:getString('s')"),
              "");
    EXPECT_EQ(GlobalString("r"), "5kept");
}

TEST_F(MessageScriptTest, EveryScriptKindRoundTrips)
{
    ASSERT_EQ(Run("local v = VariableSet()\n"
                  "v:setBool('b', true) v:setInt('i', -4) v:setFloat('f', 0.5) v:setString('s', 'x')\n"
                  "v:setColor('c', Color(1, 2, 3, 4)) v:setPoint('p', IPoint(5, 6)) v:setVector3('v', Vector3(7, 8, 9))\n"
                  "r = table.concat({tostring(v:getBool('b')), v:getInt('i'), v:getFloat('f'), v:getString('s'),"
                  " v:getColor('c').a, v:getPoint('p').y, v:getVector3('v').z, tostring(v:findName('missing'))}, ',')\n"
                  "v:eraseName('s')\n"
                  "r = r .. ',' .. tostring(v:findName('s'))\n"
                  "v:reset()\n"
                  "r = r .. ',' .. tostring(v:findName('b'))"),
              "");
    EXPECT_EQ(GlobalString("r"), "true,-4,0.5,x,4,6,9,false,false,false");
}

TEST_F(MessageScriptTest, GettersOfMissingNamesAndWrongKinds)
{
    // getBool on a missing name adds it, so flag is found right afterwards, whereas getInt returns
    // 0 and leaves n absent. Reading a string as an int raises a script error and leaves the
    // stored text unchanged.
    ASSERT_EQ(Run("local v = VariableSet()\n"
                  "r = tostring(v:getBool('flag')) .. tostring(v:findName('flag')) .. v:getInt('n') .. v:getString('s')"
                  " .. tostring(v:findName('n'))\n"
                  "v:setString('s', 'text')\n"
                  "local ok, err = pcall(function() return v:getInt('s') end)\n"
                  "failed = tostring(ok) .. ' ' .. type(err)\n"
                  "kept = v:getString('s')"),
              "");
    EXPECT_EQ(GlobalString("r"), "falsetrue0false");
    EXPECT_EQ(GlobalString("failed"), "false string");
    EXPECT_EQ(GlobalString("kept"), "text");
}

TEST_F(MessageScriptTest, EngineMessageReachesAScriptFunction)
{
    ASSERT_EQ(Run("function OnMessage(m) seen = m:getPublisher() .. '/' .. m:getVariables():getString('who') end"), "");
    Message message("Click", "button", 1);
    message.getVariables().setString("who", "player");
    Bind::call_function<void>(L, "OnMessage", message);
    EXPECT_EQ(GlobalString("seen"), "Click/player");
}
