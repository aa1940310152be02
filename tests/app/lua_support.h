#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/LuaRuntime.h"
#include "app/LuaThreadManager.h"
#include "app/luathread_bindings.h"
#include "foundation/Log.h"
#include "support/TempFolder.h"

// One interpreter per test program (the runtime never closes it) with the
// script-thread API, and a log in a temporary folder that every test starts
// afresh and reads back line by line.
class LuaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (Lua_MainState) return;
        Lua_CreateState();
        RegisterLuaThreadScriptApi(Lua_MainState);
        RegisterLuaThreadGlobals(Lua_MainState);
    }

    void SetUp() override {
        ASSERT_TRUE(dir_.Made());
        saved_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.Path());  // script chunk names stay short
        Log::Instance().Open(dir_ / "log.htm", true);
    }

    void TearDown() override {
        luaThreadManager.TerminateAll();
        luaThreadManager.Update(0.0f);
        Log::Instance().Close();
        std::filesystem::current_path(saved_);
    }

    void WriteFile(const std::string& name, const std::string& text) const {
        const std::filesystem::path path = dir_ / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // The texts of the log's lines, unescaped.
    std::vector<std::string> LogLines() const { return ReadLogLines(dir_ / "log.htm"); }

    static std::vector<std::string> ReadLogLines(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        const std::string html = content.str();
        const std::string open = "Color = Black Face = Verdana>";
        const std::string close = "</Font><BR>";
        std::vector<std::string> lines;
        for (std::size_t at = html.find(open); at != std::string::npos; at = html.find(open, at)) {
            at += open.size();
            const std::size_t end = html.find(close, at);
            lines.push_back(Unescape(html.substr(at, end - at)));
            at = end;
        }
        return lines;
    }

    static std::string Unescape(std::string text) {
        for (auto [from, to] : {std::pair<const char*, const char*>{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
            for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
                text.replace(at, std::string(from).size(), to);
        return text;
    }

    // A global of the main state as the script sees it.
    static Bind::Object Global(const char* name) { return Bind::globals(Lua_MainState)[name]; }
    template <class T>
    static T GlobalAs(const char* name) {
        return Bind::cast<T>(Global(name));
    }

    testsupport::TempFolder dir_{"vantorel-lua-"};
    std::filesystem::path saved_;
};
