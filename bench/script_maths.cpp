// "lerp" and "ease" called from a script loop, bound to the engine's maths,
// beside the same loop over the functions written in the script itself.
// "ratio" reports bound time / script time.

#include <benchmark/benchmark.h>

#include <chrono>

#include "app/bind/Bind.h"
#include "foundation/foundation_bindings.h"
#include "lauxlib.h"
#include "lualib.h"

namespace {

// Each benchmark builds its own Lua state through Fixture, which registers the engine's functions,
// defines the script versions and compiles one loop for each, kept by registry reference. Run
// executes a loop by that reference, so parsing stays out of the timing. kLoop has to equal the
// 1000 written inside both loops, since it scales the items counter.
constexpr int kLoop = 1000;

// With t = 0.5 and i = o = 0.3, s is 0.6 and g is 1 / 1.4, so the middle branch gives 0.7 / 1.4 =
// 0.5. For t from 0 to 1, a zero i or o never reaches the division by it.
const char kScriptMaths[] = R"(
function script_lerp(a, b, t)
    if t <= 0 then return a end
    if t >= 1 then return b end
    return a + t * (b - a)
end
function script_ease(t, i, o)
    local s = i + o
    if s == 0 then return t end
    if s > 1 then i = i / s; o = o / s end
    local g = 1 / (2 - i - o)
    if t < i then return g * t * t / i end
    if t <= 1 - o then return g * (2 * t - i) end
    local u = 1 - t
    return 1 - g * u * u / o
end
)";

class Fixture {
public:
    Fixture() : L(luaL_newstate())
    {
        luaL_openlibs(L);
        Bind::open(L);
        RegisterMathScriptFunctions(L);
        luaL_dostring(L, kScriptMaths);
        bound = Load("local s = 0 for i = 1, 1000 do local t = i / 1000 "
                     "s = s + lerp(2, 4, t) + ease(t, 0.3, 0.3) end return s");
        script = Load("local s = 0 for i = 1, 1000 do local t = i / 1000 "
                      "s = s + script_lerp(2, 4, t) + script_ease(t, 0.3, 0.3) end return s");
    }
    ~Fixture() { lua_close(L); }

    // The call replaces the function with one result; popping it keeps the stack level across
    // iterations.
    double Run(int ref)
    {
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        lua_call(L, 0, 1);
        const double sum = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return sum;
    }

    lua_State* L;
    int bound = 0;
    int script = 0;

private:
    // Compiles the chunk without running it; luaL_ref pops the function and returns its key.
    int Load(const char* chunk)
    {
        luaL_loadstring(L, chunk);
        return luaL_ref(L, LUA_REGISTRYINDEX);
    }
};

void BM_LerpEase_Bound(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state) benchmark::DoNotOptimize(f.Run(f.bound));
    state.SetItemsProcessed(state.iterations() * kLoop);
}
BENCHMARK(BM_LerpEase_Bound);

void BM_LerpEase_Script(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state) benchmark::DoNotOptimize(f.Run(f.script));
    state.SetItemsProcessed(state.iterations() * kLoop);
}
BENCHMARK(BM_LerpEase_Script);

template <class F>
double Seconds(F&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_LerpEase_Ratio(benchmark::State& state)
{
    Fixture f;
    double bound = 0, script = 0;
    for (auto _ : state) {
        // Timing both in each iteration lets drift in machine speed touch both sums alike.
        bound += Seconds([&] { benchmark::DoNotOptimize(f.Run(f.bound)); });
        script += Seconds([&] { benchmark::DoNotOptimize(f.Run(f.script)); });
    }
    state.counters["ratio"] = bound / script;
}
BENCHMARK(BM_LerpEase_Ratio);

}  // namespace
