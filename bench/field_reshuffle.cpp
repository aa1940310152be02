// A reshuffle of a full 200 x 200 board: one reshuffled chip per square,
// made, run at 60 frames a second to its end and deleted. Beside it as many
// pool objects that run only the common time rule at the same speed. The
// ratio counter is the reshuffle's time over the bare one: the cost of the
// paths, the fades and the square updates.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "foundation/Random.h"
#include "game/field/GameField.h"
#include "game/field/controllers/ReshuffleChips.h"

namespace {

constexpr int kSide = GameField::kBoardSize;
constexpr float kFrame = 1.0f / 60;

GameField& Field()
{
    static GameField* field = [] {
        auto* made = new GameField("GameField");
        made->squares.reserve(static_cast<std::size_t>(kSide) * kSide);
        for (int c = 0; c < kSide; ++c)
            for (int r = 0; r < kSide; ++r) {
                Square square(c, r);
                square.chip = (c + r) % 5;
                made->squares.push_back(square);
            }
        made->RebuildBoard();
        made->ComputeUsedSize();
        return made;
    }();
    return *field;
}

// The bare rule: the time runs at the speed, done at 1.
struct BareKind final : FieldControllerKind {
    BareKind(GameField* field, float speed) : FieldControllerKind("Bare", speed, field) {}
    void Run(float dt) { Step(dt); }
    bool Over() { return Done(); }
};

struct RunReshuffle final : ReshuffleChipNew {
    using ReshuffleChipNew::ReshuffleChipNew;
    void Run(float dt) { Step(dt); }
    bool Over() { return Done(); }
};

template <class T>
double RunAll(std::vector<std::unique_ptr<T>>& items)
{
    const auto start = std::chrono::steady_clock::now();
    std::size_t live = items.size();
    while (live > 0) {
        live = 0;
        for (auto& item : items) {
            if (!item)
                continue;
            if (item->Over()) {
                item.reset();
                continue;
            }
            item->Run(kFrame);
            ++live;
        }
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Reshuffle()
{
    GameField& field = Field();
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::unique_ptr<RunReshuffle>> chips;
    chips.reserve(static_cast<std::size_t>(kSide) * kSide);
    for (int c = 0; c < kSide; ++c)
        for (int r = 0; r < kSide; ++r)
            chips.push_back(std::make_unique<RunReshuffle>((c * 7 + r) % 5, &field, 0.0f, c, r));
    RunAll(chips);
    field.controllers.clear();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Bare()
{
    GameField& field = Field();
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::unique_ptr<BareKind>> items;
    items.reserve(static_cast<std::size_t>(kSide) * kSide);
    for (int i = 0; i < kSide * kSide; ++i)
        items.push_back(std::make_unique<BareKind>(&field, 0.575f));
    RunAll(items);
    field.controllers.clear();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ReshuffleWholeBoard(benchmark::State& state)
{
    math::SeedRand(1);
    double reshuffle = 0, bare = 0;
    for (auto _ : state) {
        reshuffle += Reshuffle();
        state.PauseTiming();
        bare += Bare();
        state.ResumeTiming();
    }
    state.counters["ratio"] = bare > 0 ? reshuffle / bare : 0;
    state.counters["chips"] = kSide * kSide;
}
BENCHMARK(BM_ReshuffleWholeBoard)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BareTimeRule(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Bare());
}
BENCHMARK(BM_BareTimeRule)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
