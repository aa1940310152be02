// The bomb fields' frame: 1,000 armed, visible bombs of radius 3 on the
// largest board without energy, so every bomb looks at its whole 6 x 6
// detection square. BombFields::UpdateAll runs beside a bare loop that reads
// the same squares' two energy counters; the ratio is the detection's
// overhead over that floor.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>

#include "foundation/Log.h"
#include "game/field/FieldServices.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"
#include "game/field/features/BombFields.h"
#include "game/field/features/ReceiverAndBombInstall.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kBombs = 1000;
constexpr int kRadius = 3;

// Built once and shared by both benchmarks, so the bombs keep whatever state earlier updates left
// them in. Whichever benchmark runs first pays for the set-up, before its timing loop.
GameField& BombedField()
{
    static std::unique_ptr<GameField> field;
    static std::once_flag made;
    std::call_once(made, [] {
        InstallReceiversAndBombs(FieldServices::Get());
        field = std::make_unique<GameField>("GameField");
        field->squares.reserve(GameField::kBoardSize * GameField::kBoardSize);
        // Squares go in column by column, and the board is rebuilt only when all of them are
        // present.
        for (int c = 0; c < GameField::kBoardSize; ++c)
            for (int r = 0; r < GameField::kBoardSize; ++r)
                field->squares.push_back(Square(c, r));
        field->RebuildBoard();
        // The whole board in view.
        FieldViewRect = IRect(0, 0, GameField::kBoardSize * 44, GameField::kBoardSize * 44);
        auto& bombs = static_cast<BombFields&>(*field->features[GameField::kBombFields]);
        for (int i = 0; i < kBombs; ++i) {
            auto bomb = std::make_unique<BombField>(field.get());
            // Bombs stand 6 apart, 32 to a row, so their 6 x 6 detection squares touch without
            // overlapping. Bomb 999 lands at (3 + 7 * 6, 3 + 31 * 6) = (45, 189). The farthest
            // index read is 189 + 3 = 192, which the board must contain.
            bomb->position = IPoint(3 + (i % 32) * 6, 3 + (i / 32) * 6);
            bomb->radius = kRadius;
            bombs.Add(std::move(bomb));
        }
        // One update before any timing keeps the bombs' first frame out of the measurements.
        bombs.UpdateAll(kStep);
        std::printf("Scenario: %d armed bombs of radius %d on %zu squares, dt %.6f s\n", kBombs, kRadius,
                    field->squares.size(), double(kStep));
    });
    return *field;
}

BombFields& Bombs(GameField& field) { return static_cast<BombFields&>(*field.features[GameField::kBombFields]); }

// Sums both counters over every bomb's square, 1,000 * 36 squares in all. The sum is returned so
// that the caller can keep the reads from being optimised away.
long BareCounterReads(const GameField& field, const BombFields& bombs)
{
    long sum = 0;
    for (const auto& bomb : bombs.bombs) {
        const IPoint p = bomb->position;
        // The range is lopsided: a bomb at column 9 with radius 3 covers columns 7 to 12, six of
        // them. GetSquare's result is used unchecked, so bombs must stay far enough from the edge.
        for (int c = p.x + 1 - kRadius; c <= p.x + kRadius; ++c)
            for (int r = p.y + 1 - kRadius; r <= p.y + kRadius; ++r) {
                const Square* s = field.GetSquare(c, r);
                sum += s->energyCount[0] + s->energyCount[1];
            }
    }
    return sum;
}

void BM_BombFieldsUpdateAll(benchmark::State& state)
{
    GameField& field = BombedField();
    BombFields& bombs = Bombs(field);
    using Clock = std::chrono::steady_clock;
    double updateSeconds = 0, bareSeconds = 0;
    for (auto _ : state) {
        // Both loops run in the same iteration, sharing the middle clock reading, so slow drift in
        // machine speed touches them about equally.
        const auto a = Clock::now();
        bombs.UpdateAll(kStep);
        const auto b = Clock::now();
        benchmark::DoNotOptimize(BareCounterReads(field, bombs));
        const auto c = Clock::now();
        updateSeconds += std::chrono::duration<double>(b - a).count();
        bareSeconds += std::chrono::duration<double>(c - b).count();
    }
    const double frames = static_cast<double>(state.iterations());
    // Checks the scenario after the run: a count below 1,000 means some bombs were no longer armed
    // and visible, and the update did different work from what was intended.
    int armed = 0;
    for (const auto& bomb : bombs.bombs)
        armed += bomb->state == BombField::kArmed && bomb->visible;
    state.counters["update_us"] = updateSeconds / frames * 1e6;
    state.counters["bare_reads_us"] = bareSeconds / frames * 1e6;
    state.counters["ratio"] = bareSeconds > 0 ? updateSeconds / bareSeconds : 0;
    state.counters["armed_visible"] = armed;
}
BENCHMARK(BM_BombFieldsUpdateAll)->Unit(benchmark::kMicrosecond);

// The same floor timed by itself, without clock calls inside the loop.
void BM_BareCounterReads(benchmark::State& state)
{
    GameField& field = BombedField();
    const BombFields& bombs = Bombs(field);
    for (auto _ : state)
        benchmark::DoNotOptimize(BareCounterReads(field, bombs));
}
BENCHMARK(BM_BareCounterReads)->Unit(benchmark::kMicrosecond);

}  // namespace
