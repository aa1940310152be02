#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "app/bind/Bind.h"
#include "lualib.h"

// A fresh state per test; Run executes a chunk and returns its error text
// ("" on success).
class BindTest : public ::testing::Test {
protected:
    BindTest() : L(luaL_newstate()) {
        luaL_openlibs(L);
        Bind::open(L);
    }
    ~BindTest() override { lua_close(L); }

    std::string Run(const std::string& code) {
        if (luaL_dostring(L, code.c_str()) == 0) return "";
        std::string error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(no message)";
        lua_pop(L, 1);
        return error;
    }

    template <class T>
    T Get(const char* name) {
        return Bind::cast<T>(Bind::globals(L)[name]);
    }

    lua_State* L;
};
