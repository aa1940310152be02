/*
 * Exercises calls from C++ into Lua through Bind: typed arguments and results, failed casts,
 * failed calls, and handles to Lua values. Each test gets a fresh state with one bound class and a
 * few small script functions, which are called by name. The lua_gettop checks hold the rule that a
 * call leaves the stack as it found it, also when its result cannot be cast. A call that fails
 * inside Lua differs: its error value stays on the stack for the caller to pop.
 */
#include <memory>

#include "bind_support.h"

using ::testing::HasSubstr;

namespace {

struct Token {
    int id = 0;
};

class Calls : public BindTest {
protected:
    Calls() {
        Bind::Class<Token>(L, "Token").def_readwrite("id", &Token::id);
        Run(R"(
            function Add(a, b) return a + b end
            function Echo(v) return v end
            function Nothing() end
            function Fail(text) error(text) end
            function NextId(t) return t.id + 1 end
            function SetId(t, id) t.id = id end
        )");
    }
};

TEST_F(Calls, TypedArgumentsAndResults) {
    EXPECT_EQ(Bind::call_function<int>(L, "Add", 2, 3), 5);
    EXPECT_DOUBLE_EQ(Bind::call_function<double>(L, "Add", 0.25, 0.5), 0.75);
    EXPECT_EQ(Bind::call_function<std::string>(L, "Echo", "text"), "text");
    // The string has a zero byte in the middle, so it must travel by length; a conversion that
    // stops at the terminator would return just "a".
    EXPECT_EQ(Bind::call_function<std::string>(L, "Echo", std::string("a\0b", 3)), std::string("a\0b", 3));
    EXPECT_TRUE(Bind::call_function<bool>(L, "Echo", true));
    // A function without results reads as nil when the caller asks for an Object.
    EXPECT_EQ(Bind::call_function<Bind::Object>(L, "Nothing").type(), LUA_TNIL);
    Bind::call_function(L, "Nothing");
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(Calls, ClassValuesAreCopiedAndPointersReferred) {
    Token token{41};
    EXPECT_EQ(Bind::call_function<int>(L, "NextId", token), 42);
    Bind::call_function(L, "SetId", token, 7);  // the script changes its own copy
    EXPECT_EQ(token.id, 41);
    Bind::call_function(L, "SetId", &token, 7);
    EXPECT_EQ(token.id, 7);
    EXPECT_EQ(Bind::call_function<Token*>(L, "Echo", &token), &token);
    EXPECT_EQ(Bind::call_function<Token*>(L, "Echo", Bind::Object()), nullptr);  // nil is null
    auto shared = std::make_shared<Token>();
    EXPECT_EQ(Bind::call_function<std::shared_ptr<Token>>(L, "Echo", shared), shared);
}

// `expected` does two jobs: it selects the result type that the test asks for, and it is the type
// name expected in the error text.
struct CastCase {
    const char* function;
    const char* expected;
};

// Deriving from Calls gives the parameterised test the same script functions.
class CastErrors : public Calls, public ::testing::WithParamInterface<CastCase> {};

TEST_P(CastErrors, WrongOrMissingResultIsACastError) {
    try {
        if (std::string(GetParam().expected) == "number")
            Bind::call_function<int>(L, GetParam().function, "x");
        else if (std::string(GetParam().expected) == "bool")
            Bind::call_function<bool>(L, GetParam().function, "x");
        else if (std::string(GetParam().expected) == "string")
            Bind::call_function<std::string>(L, GetParam().function, 5);
        else
            Bind::call_function<Token*>(L, GetParam().function, 5);
        FAIL() << "no cast error";
    } catch (const Bind::CastError& e) {
        EXPECT_EQ(std::string(e.what()), std::string("unable to make cast to ") + GetParam().expected);
        EXPECT_EQ(e.state(), L);
    }
    EXPECT_EQ(lua_gettop(L), 0);
}

// "Nothing" covers a missing result, the others a result of the wrong type. Echo returning 5 is
// refused as a string, although Lua itself would convert the number.
INSTANTIATE_TEST_SUITE_P(Results, CastErrors,
                         ::testing::Values(CastCase{"Echo", "number"}, CastCase{"Nothing", "bool"},
                                           CastCase{"Echo", "string"}, CastCase{"Echo", "Token*"}));

TEST_F(Calls, FailedCallLeavesTheErrorValueAndRunsTheCallbackAtThePointOfFailure) {
    // The callback captures nothing, so it passes the depth out through a static.
    static int depthAtFailure = -1;
    Bind::set_pcall_callback([](lua_State* state) {
        lua_Debug ar;
        // lua_getstack returns 0 once the level is past the last active call, so the loop ends
        // with the number of calls on the stack.
        depthAtFailure = 0;
        while (lua_getstack(state, depthAtFailure, &ar)) ++depthAtFailure;
        // Hands on the error value it was given, unchanged.
        return 1;
    });
    try {
        Bind::call_function(L, "Fail", "broken");
        FAIL() << "no error";
    } catch (const Bind::Error& e) {
        EXPECT_STREQ(e.what(), "lua runtime error");
        // The error value is left for the catch block, which must pop it to balance the stack.
        // Lua's error puts the position in front of the text, hence the match on ": broken".
        ASSERT_EQ(lua_gettop(L), 1);
        EXPECT_THAT(lua_tostring(L, -1), HasSubstr(": broken"));
        lua_pop(L, 1);
    }
    // The callback is set without naming a state, so it would stay in force for later tests.
    Bind::set_pcall_callback(nullptr);
    EXPECT_GE(depthAtFailure, 2);  // the callback, error and Fail were still on the stack
    EXPECT_THROW(Bind::call_function(L, "NoSuchFunction"), Bind::Error);
}

TEST_F(Calls, ObjectHandles) {
    Bind::Object table = Bind::newtable(L);
    table.set("k", 5);
    table.set(1, "first");
    EXPECT_EQ(Bind::cast<int>(table["k"]), 5);
    EXPECT_EQ(Bind::cast<std::string>(table[1]), "first");
    EXPECT_EQ(table["missing"].type(), LUA_TNIL);
    // An empty handle has type LUA_TNONE, which differs from the LUA_TNIL of a missing key.
    // Indexing a value that is not a table also gives LUA_TNONE and raises no error.
    EXPECT_FALSE(Bind::Object().is_valid());
    EXPECT_EQ(Bind::Object().type(), LUA_TNONE);
    EXPECT_EQ(Bind::make_object(L, 3)["k"].type(), LUA_TNONE);  // not a table

    Bind::Object copy = table;
    Bind::Object moved = std::move(copy);
    EXPECT_EQ(Bind::cast<int>(moved["k"]), 5);
    EXPECT_THROW(Bind::cast<std::string>(moved["k"]), Bind::CastError);

    Bind::Object add = Bind::globals(L)["Add"];
    EXPECT_EQ(add.call<int>(4, 5), 9);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(Calls, HandleTakenInACoroutineOutlivesIt) {
    Bind::Object kept;
    // The handle is taken while the coroutine is the running state, and the coroutine is then
    // collected. The handle must therefore belong to the main state, or its later use would reach
    // into a freed one.
    Bind::Module(L).def("KeepValue", [&kept](const Bind::Object& v) { kept = v; });
    EXPECT_EQ(Run(R"(
        local co = coroutine.create(function() KeepValue({answer = 42}) end)
        coroutine.resume(co)
        co = nil
        collectgarbage()
    )"), "");
    EXPECT_EQ(kept.state(), L);
    EXPECT_EQ(Bind::cast<int>(kept["answer"]), 42);
    kept = Bind::Object();
}

}  // namespace
