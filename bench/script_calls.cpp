// The binding layer's overhead: a call by name from C++ into a script and a
// bound method called from a script, each beside the same work written
// directly against the Lua C API. "Overhead" reports binding time / raw time.

#include <benchmark/benchmark.h>

#include <chrono>

#include "app/LuaRuntime.h"
#include "app/bind/Bind.h"
#include "lauxlib.h"
#include "lualib.h"

namespace {

struct Counter {
    int total = 0;
    void add(int n) { total += n; }
};

int ErrorFunction(lua_State*) { return 1; }

int RawAdd(lua_State* L) {
    Counter* c = *static_cast<Counter**>(luaL_checkudata(L, 1, "RawCounter"));
    c->add(static_cast<int>(luaL_checknumber(L, 2)));
    return 0;
}

constexpr int kLoop = 1000;

// One state with a script function, a bound counter ("counter") and the same
// counter reached through hand-written C API glue ("rawCounter").
class Fixture {
public:
    Fixture() : L(luaL_newstate()) {
        luaL_openlibs(L);
        Bind::open(L);
        Bind::set_pcall_callback(&ErrorFunction);
        luaL_dostring(L, "function Add(a, b) return a + b end");

        Bind::Class<Counter>(L, "Counter").def("add", &Counter::add);
        Bind::Module(L).global("counter", &counter);

        *static_cast<Counter**>(lua_newuserdata(L, sizeof(Counter*))) = &counter;
        luaL_newmetatable(L, "RawCounter");
        lua_newtable(L);
        lua_pushcfunction(L, &RawAdd);
        lua_setfield(L, -2, "add");
        lua_setfield(L, -2, "__index");
        lua_setmetatable(L, -2);
        lua_setglobal(L, "rawCounter");

        luaL_loadstring(L, "for i = 1, 1000 do counter:add(1) end");
        boundLoop = luaL_ref(L, LUA_REGISTRYINDEX);
        luaL_loadstring(L, "for i = 1, 1000 do rawCounter:add(1) end");
        rawLoop = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    ~Fixture() {
        Bind::set_pcall_callback(nullptr);
        lua_close(L);
    }

    int CallRaw(int i) {
        lua_pushcfunction(L, &ErrorFunction);
        lua_getfield(L, LUA_GLOBALSINDEX, "Add");
        lua_pushnumber(L, i);
        lua_pushnumber(L, 1);
        int result = 0;
        if (lua_pcall(L, 2, 1, -4) == 0) result = static_cast<int>(lua_tonumber(L, -1));
        lua_pop(L, 2);
        return result;
    }
    int CallBound(int i) { return Bind::call_function<int>(L, "Add", i, 1); }

    void Loop(int ref) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        lua_call(L, 0, 0);
    }

    lua_State* L;
    Counter counter;
    int boundLoop = 0;
    int rawLoop = 0;
};

void BM_CallByName_Raw(benchmark::State& state) {
    Fixture f;
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(f.CallRaw(++i));
}
BENCHMARK(BM_CallByName_Raw);

void BM_CallByName_Binding(benchmark::State& state) {
    Fixture f;
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(f.CallBound(++i));
}
BENCHMARK(BM_CallByName_Binding);

// The engine's entry point: the script lock and the error reporting around the call.
void BM_CallByName_Engine(benchmark::State& state) {
    if (!Lua_MainState) {  // the runtime's state lives for the process
        Lua_CreateState();
        Lua_DoString("function Add(a, b) return a + b end");
    }
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(CallLuaFunction<int>("Add", ++i, 1));
}
BENCHMARK(BM_CallByName_Engine);

void BM_BoundMethod_Raw(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) f.Loop(f.rawLoop);
    state.SetItemsProcessed(state.iterations() * kLoop);
}
BENCHMARK(BM_BoundMethod_Raw);

void BM_BoundMethod_Binding(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) f.Loop(f.boundLoop);
    state.SetItemsProcessed(state.iterations() * kLoop);
}
BENCHMARK(BM_BoundMethod_Binding);

template <class F>
double Seconds(F&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Both forms timed side by side; the counters are the ratios binding / raw.
void BM_Overhead(benchmark::State& state) {
    Fixture f;
    double rawCalls = 0, boundCalls = 0, rawMethods = 0, boundMethods = 0;
    for (auto _ : state) {
        rawCalls += Seconds([&] {
            for (int i = 0; i < kLoop; ++i) benchmark::DoNotOptimize(f.CallRaw(i));
        });
        boundCalls += Seconds([&] {
            for (int i = 0; i < kLoop; ++i) benchmark::DoNotOptimize(f.CallBound(i));
        });
        rawMethods += Seconds([&] { f.Loop(f.rawLoop); });
        boundMethods += Seconds([&] { f.Loop(f.boundLoop); });
    }
    state.counters["call_by_name_ratio"] = boundCalls / rawCalls;
    state.counters["bound_method_ratio"] = boundMethods / rawMethods;
}
BENCHMARK(BM_Overhead);

}  // namespace
