// Reads of the game state that the field and the scripts make every frame,
// under the state's recursive lock, beside the same lookups on unlocked
// copies. The ratio counters are the locked cost over the unlocked one.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "game/state/GameInfo.h"
#include "game/state/GameVarSet.h"
#include "game/state/LevelTable.h"

namespace {

constexpr int kNames = 16;

std::vector<std::string> Names()
{
    std::vector<std::string> names;
    for (int i = 0; i < kNames; ++i)
        names.push_back("Progress" + std::to_string(i * 3));
    return names;
}

// A profile of a new player with 40 more int variables.
void FillProfile(GameInfo& info)
{
    info.AddNewPlayer("Anna");
    for (int i = 0; i < 40; ++i)
        info.SetLocalInt("Progress" + std::to_string(i), i);
}

using Clock = std::chrono::steady_clock;

double Ratio(Clock::duration locked, Clock::duration unlocked)
{
    return static_cast<double>(locked.count()) / static_cast<double>(unlocked.count());
}

void BM_LocalIntOrDef(benchmark::State& state)
{
    GameInfo info;
    FillProfile(info);
    GameVarSet copy = info.GetLocalVariables();
    const std::vector<std::string> names = Names();
    Clock::duration locked{};
    Clock::duration unlocked{};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (const std::string& name : names)
            benchmark::DoNotOptimize(info.GetLocalIntOrDef(name, -1));
        const auto middle = Clock::now();
        for (const std::string& name : names)
            benchmark::DoNotOptimize(copy.GetIntOrDef(name, -1));
        const auto end = Clock::now();
        locked += middle - start;
        unlocked += end - middle;
    }
    state.SetItemsProcessed(state.iterations() * kNames);
    state.counters["ratio_to_unlocked"] = Ratio(locked, unlocked);
}
BENCHMARK(BM_LocalIntOrDef);

void BM_LevelStyle(benchmark::State& state)
{
    GameInfo info;
    FillProfile(info);
    info.LoadLevelMaps();
    GameVarSet copy = info.GetLocalVariables();
    LevelTables tables;
    Clock::duration locked{};
    Clock::duration unlocked{};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int level = 0; level < kNames; ++level)
            benchmark::DoNotOptimize(info.GetLevelStyle(level * 4));
        const auto middle = Clock::now();
        for (int level = 0; level < kNames; ++level)
            benchmark::DoNotOptimize(tables.Of(copy.GetBoolOrDef("Extras", false)).Entry(level * 4).style);
        const auto end = Clock::now();
        locked += middle - start;
        unlocked += end - middle;
    }
    state.SetItemsProcessed(state.iterations() * kNames);
    state.counters["ratio_to_unlocked"] = Ratio(locked, unlocked);
}
BENCHMARK(BM_LevelStyle);

}  // namespace
