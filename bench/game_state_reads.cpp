// Reads of the game state that the field and the scripts make every frame,
// under the state's recursive lock, beside the same lookups on unlocked
// copies. The ratio counters are the locked cost over the unlocked one.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "game/state/GameInfo.h"
#include "game/state/GameVarSet.h"
#include "game/state/LevelTables.h"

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

// Runs both forms once per iteration and reports the locked form's time over
// the unlocked one's.
template <class Locked, class Unlocked>
void CompareLocked(benchmark::State& state, Locked locked, Unlocked unlocked)
{
    Clock::duration lockedTime{};
    Clock::duration unlockedTime{};
    for (auto _ : state) {
        const auto start = Clock::now();
        locked();
        const auto middle = Clock::now();
        unlocked();
        const auto end = Clock::now();
        lockedTime += middle - start;
        unlockedTime += end - middle;
    }
    state.SetItemsProcessed(state.iterations() * kNames);
    state.counters["ratio_to_unlocked"] =
        static_cast<double>(lockedTime.count()) / static_cast<double>(unlockedTime.count());
}

void BM_LocalIntOrDef(benchmark::State& state)
{
    GameInfo info;
    FillProfile(info);
    GameVarSet copy = info.GetLocalVariables();
    const std::vector<std::string> names = Names();
    CompareLocked(
        state,
        [&] {
            for (const std::string& name : names)
                benchmark::DoNotOptimize(info.GetLocalIntOrDef(name, -1));
        },
        [&] {
            for (const std::string& name : names)
                benchmark::DoNotOptimize(copy.GetIntOrDef(name, -1));
        });
}
BENCHMARK(BM_LocalIntOrDef);

void BM_LevelStyle(benchmark::State& state)
{
    GameInfo info;
    FillProfile(info);
    GameVarSet copy = info.GetLocalVariables();
    LevelTables tables;
    CompareLocked(
        state,
        [&] {
            for (int level = 0; level < kNames; ++level)
                benchmark::DoNotOptimize(info.GetLevelStyle(level * 4));
        },
        [&] {
            for (int level = 0; level < kNames; ++level)
                benchmark::DoNotOptimize(tables.Of(copy.GetBoolOrDef("Extras", false)).Entry(level * 4).style);
        });
}
BENCHMARK(BM_LevelStyle);

}  // namespace
