// A script chunk as the installation or a mod brings it: run in protected mode,
// its script threads advanced for a few frames, its functions called by name
// and its globals turned into text. No script error may escape to the panic
// function, and every call leaves the stack as it found it.
//
// Each input gets a fresh interpreter, so inputs do not depend on each other.
// The interpreter is bounded (instructions per step, memory) and has no
// files, processes, debug library, binary chunks or pattern matching (whose
// backtracking is Lua's, not ours, to bound).

#include <cstring>
#include <set>
#include <string>

#include "app/LuaRuntime.h"
#include "app/LuaThreadManager.h"
#include "app/luathread_bindings.h"
#include "fuzz/FuzzSupport.h"
#include "lualib.h"

namespace {

constexpr int kHookPeriod = 1000;
constexpr int kTicksPerStep = 200;  // 200000 instructions
constexpr std::size_t kMemoryLimit = 64u << 20;
constexpr int kFrames = 4;
constexpr std::size_t kMaxCalls = 8;

int g_ticksLeft = 0;
std::size_t g_memoryUsed = 0;
lua_Alloc g_baseAlloc = nullptr;
void* g_baseData = nullptr;

// The memory limit, reached in engine code outside any protected call: the
// interpreter is given up, as the game would be out of memory.
struct MemoryLimitReached {};

void* LimitedAlloc(void*, void* block, std::size_t oldSize, std::size_t newSize)
{
    if (newSize > oldSize && g_memoryUsed + (newSize - oldSize) > kMemoryLimit)
        return nullptr;
    void* result = g_baseAlloc(g_baseData, block, oldSize, newSize);
    if (result || newSize == 0)
        g_memoryUsed = g_memoryUsed - oldSize + newSize;
    return result;
}

// Once a step's budget is spent, every instruction of the state raises, so a
// script that catches the error cannot go on.
void CountHook(lua_State* L, lua_Debug*)
{
    if (--g_ticksLeft > 0)
        return;
    lua_sethook(L, CountHook, LUA_MASKCOUNT, 1);
    luaL_error(L, "instruction budget spent");
}

void NewStep(lua_State* L)
{
    g_ticksLeft = kTicksPerStep;
    lua_sethook(L, CountHook, LUA_MASKCOUNT, kHookPeriod);
}

int Panic(lua_State* L)
{
    const char* message = lua_tostring(L, -1);
    if (message && std::strstr(message, "not enough memory") && g_memoryUsed + (1u << 20) > kMemoryLimit)
        throw MemoryLimitReached{};
    std::fprintf(stderr, "script error escaped to the panic function: %s\n", message ? message : "?");
    std::abort();
}

int RefuseBinary(lua_State* L)
{
    std::size_t size = 0;
    const char* text = lua_tolstring(L, 1, &size);
    if (text && size > 0 && text[0] == LUA_SIGNATURE[0])
        return luaL_error(L, "binary chunks are not run here");
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// Userdata metatables stay the binding layer's: a script __gc that raises would
// do so in whatever engine call the collector runs in.
int TableMetatablesOnly(lua_State* L)
{
    if (!lua_istable(L, 1))
        return 0;
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

void Wrap(lua_State* L, const char* name, lua_CFunction wrapper)
{
    lua_getglobal(L, name);
    lua_pushcclosure(L, wrapper, 1);
    lua_setglobal(L, name);
}

const char* const kSandbox = R"(
    io, os, package, debug, require, module, dofile, loadfile, newproxy, print = nil
    string.rep, string.dump, string.find, string.match, string.gmatch, string.gsub = nil
    do  -- nesting of coroutines resumed from scripts costs C stack in Lua 5.1
        local resume, create, select, error = coroutine.resume, coroutine.create, select, error
        local depth = 0
        local function leave(...) depth = depth - 1 return ... end
        coroutine.resume = function(co, ...)
            if depth >= 32 then error("coroutines nested too deep", 2) end
            depth = depth + 1
            return leave(resume(co, ...))
        end
        local nestedResume = coroutine.resume
        local function results(ok, ...)
            if not ok then error((...), 2) end
            return ...
        end
        coroutine.wrap = function(f)
            local co = create(f)
            return function(...) return results(nestedResume(co, ...)) end
        end
    end
)";

void FreshInterpreter()
{
    luaThreadManager.TerminateAll();
    luaThreadManager.Update(0.0f);
    if (Lua_MainState)
        lua_close(Lua_MainState);
    Lua_MainState = Lua_CurrentState = nullptr;
    Lua_CreateState();
    lua_State* L = Lua_MainState;
    RegisterLuaThreadScriptApi(L);
    RegisterLuaThreadGlobals(L);
    lua_atpanic(L, &Panic);
    g_baseAlloc = lua_getallocf(L, &g_baseData);
    g_memoryUsed = static_cast<std::size_t>(lua_gc(L, LUA_GCCOUNT, 0)) * 1024 + lua_gc(L, LUA_GCCOUNTB, 0);
    lua_setallocf(L, &LimitedAlloc, nullptr);
    Wrap(L, "loadstring", &RefuseBinary);
    Wrap(L, "load", &RefuseBinary);
    Wrap(L, "getmetatable", &TableMetatablesOnly);
    FUZZ_CHECK(luaL_dostring(L, kSandbox) == 0);
    lua_settop(L, 0);
}

std::set<std::string> GlobalNames(lua_State* L)
{
    std::set<std::string> names;
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX)) {
        if (lua_type(L, -2) == LUA_TSTRING)
            names.insert(lua_tostring(L, -2));
        lua_pop(L, 1);
    }
    return names;
}

void CheckBalanced()
{
    FUZZ_CHECK(Lua_CurrentState == Lua_MainState);
    FUZZ_CHECK(lua_gettop(Lua_MainState) == 0);
}

void Run(const std::string& chunk)
{
    lua_State* L = Lua_MainState;
    const std::set<std::string> before = GlobalNames(L);
    NewStep(L);
    Lua_DoString(chunk);
    CheckBalanced();

    for (int frame = 0; frame < kFrames; ++frame) {
        NewStep(L);
        luaThreadManager.Update(1.0f / 60.0f);
        CheckBalanced();
    }

    // The script's own functions, called by name with each result type.
    std::size_t calls = 0;
    NewStep(L);
    for (const std::string& name : GlobalNames(L)) {
        if (before.count(name) || calls == kMaxCalls)
            continue;
        lua_pushstring(L, name.c_str());
        lua_rawget(L, LUA_GLOBALSINDEX);
        const bool function = lua_isfunction(L, -1);
        lua_pop(L, 1);
        if (!function)
            continue;
        ++calls;
        NewStep(L);
        CallLuaFunction(name, 1, std::string("two"));
        NewStep(L);
        CallLuaFunction<int>(name);
        NewStep(L);
        CallLuaFunction<std::string>(name, 3);
        NewStep(L);
        Lua_ValueToText(CallLuaFunction<Bind::Object>(name, true));
        CheckBalanced();
    }
    NewStep(L);
    const int missing = CallLuaFunction<int>("NoFunctionOfThisName", 1);
    lua_pushstring(L, "NoFunctionOfThisName");
    lua_rawget(L, LUA_GLOBALSINDEX);
    // A name that is nowhere gives the default (an __index could give a function).
    if (lua_isnil(L, -1) && !lua_getmetatable(L, LUA_GLOBALSINDEX))
        FUZZ_CHECK(missing == 0);
    lua_settop(L, 0);
    CheckBalanced();

    NewStep(L);
    Lua_ValueToText(Bind::globals(L));
    CheckBalanced();

    // Calls by name still work after whatever the script did to its globals.
    lua_pushstring(L, "FuzzEcho");
    FUZZ_CHECK(luaL_loadstring(L, "return ...") == 0);
    lua_rawset(L, LUA_GLOBALSINDEX);
    NewStep(L);
    if (g_memoryUsed < kMemoryLimit / 2)
        FUZZ_CHECK(CallLuaFunction<int>("FuzzEcho", 42) == 42);
    CheckBalanced();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = fuzz::Bytes(data, size);
    const std::string chunk = input.substr(0, input.find('\0'));
    if (!chunk.empty() && chunk[0] == LUA_SIGNATURE[0])
        return 0;  // binary chunks are trusted by Lua 5.1's loader
    FreshInterpreter();
    try {
        Run(chunk);
    } catch (const MemoryLimitReached&) {
        // Given up with the interpreter: the next input starts afresh.
        lua_settop(Lua_MainState, 0);
        Lua_CurrentState = Lua_MainState;
    }
    return 0;
}
