// The field's square pass on the largest board: 200 x 200 squares of resting
// chips (no break, no fall, no energy, no bonus item). UpdateSquares per
// frame runs beside a bare loop over the same records that only reads the
// flags the pass tests; the ratio is the pass's own cost over that floor.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>

#include "foundation/Random.h"
#include "game/field/GameField.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

GameField& RestingField()
{
    static std::unique_ptr<GameField> field;
    static std::once_flag made;
    std::call_once(made, [] {
        math::SeedRand(11);
        field = std::make_unique<GameField>("GameField");
        field->squares.reserve(GameField::kBoardSize * GameField::kBoardSize);
        for (int c = 0; c < GameField::kBoardSize; ++c)
            for (int r = 0; r < GameField::kBoardSize; ++r) {
                Square square(c, r);
                square.chip = 1 + (c * 7 + r * 3) % 4;
                field->squares.push_back(square);
            }
        field->RebuildBoard();
        std::printf("Scenario: %zu resting chip squares, dt %.6f s\n", field->squares.size(), double(kStep));
    });
    return *field;
}

long BareFlagReads(const GameField& field)
{
    long sum = 0;
    for (const Square& s : field.squares)
        sum += static_cast<long>(s.earthBreaking) + s.iceBreaking + s.falling + s.moving + s.flashing +
               (s.bonusItem >= 0) + (s.energyCount[0] > 0);
    return sum;
}

void BM_UpdateSquaresFrame(benchmark::State& state)
{
    GameField& field = RestingField();
    using Clock = std::chrono::steady_clock;
    double passSeconds = 0, bareSeconds = 0;
    for (auto _ : state) {
        const auto a = Clock::now();
        field.UpdateSquares(kStep);
        const auto b = Clock::now();
        benchmark::DoNotOptimize(BareFlagReads(field));
        const auto c = Clock::now();
        passSeconds += std::chrono::duration<double>(b - a).count();
        bareSeconds += std::chrono::duration<double>(c - b).count();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["pass_us"] = passSeconds / frames * 1e6;
    state.counters["bare_reads_us"] = bareSeconds / frames * 1e6;
    state.counters["ratio"] = bareSeconds > 0 ? passSeconds / bareSeconds : 0;
    state.counters["at_rest"] = field.atRest ? 1 : 0;
}
BENCHMARK(BM_UpdateSquaresFrame)->Unit(benchmark::kMicrosecond);

void BM_BareFlagReads(benchmark::State& state)
{
    GameField& field = RestingField();
    for (auto _ : state)
        benchmark::DoNotOptimize(BareFlagReads(field));
}
BENCHMARK(BM_BareFlagReads)->Unit(benchmark::kMicrosecond);

}  // namespace
