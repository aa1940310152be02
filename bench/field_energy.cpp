// The field's energy flow on the largest board: 200 x 200 open squares with
// all 3500 parts alive on the front, a band two sub-cells wide that spreads
// into empty cells ahead of it (walled behind) while the pool is full.
// UpdateEnergyFlow per frame runs beside a bare loop over the same parts that
// only reads their four neighbour cells; the ratio is the flow's own share.
// The grid's and the pool's bytes are reported beside the pointer layout's
// 2002 x 2002 x (2 pointers + 2 flags). The walling of the whole grid, which
// a level start runs several times, runs beside a plain fill of the same bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/Random.h"
#include "game/field/GameField.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kBandX = 1000;

// Built once: the field is large (its grid alone is 15.3 MiB).
GameField& BigField()
{
    static std::unique_ptr<GameField> field;
    static std::once_flag made;
    std::call_once(made, [] {
        math::SeedRand(7);
        field = std::make_unique<GameField>("GameField");
        field->energyFlowRate = 1;
        field->squares.reserve(GameField::kBoardSize * GameField::kBoardSize);
        for (int c = 0; c < GameField::kBoardSize; ++c)
            for (int r = 0; r < GameField::kBoardSize; ++r)
                field->squares.push_back(Square(c, r));
        field->RebuildBoard();
        field->ResetEnergy(true);
        field->energyClosed = false;
        // The band: x = 1000, 1001 over y = 0 .. 1749; behind it the wall.
        for (int y = 0; y < EnergyPool::kSize / 2; ++y) {
            field->WallEnergySlot(kBandX - 1, y, 0);
            field->SpawnEnergyPart(0, kBandX, y, 100);
            field->SpawnEnergyPart(0, kBandX + 1, y, 100);
        }
        // A few frames so that the cells ahead are queued once each.
        for (int i = 0; i < 3; ++i)
            field->UpdateEnergyFlow(kStep);
        std::printf("Scenario: 200 x 200 open squares, %d live parts of value 100 in a band at sub-columns %d-%d, "
                    "%zu spawns waiting, dt %.6f s\n",
                    field->energyParts.liveCount, kBandX, kBandX + 1, field->energyParts.overflow.size(),
                    double(kStep));
    });
    return *field;
}

long BareNeighbourReads(GameField& field)
{
    static const int dx[4] = {0, 1, 0, -1};
    static const int dy[4] = {1, 0, -1, 0};
    long sum = 0;
    for (const EnergyPart& part : field.energyParts.parts) {
        if (!part.alive)
            continue;
        for (int d = 0; d < 4; ++d)
            sum += field.energyGrid.Part(part.subX + dx[d], part.subY + dy[d], part.layer);
    }
    return sum;
}

void BM_EnergyFlowFrame(benchmark::State& state)
{
    GameField& field = BigField();
    using Clock = std::chrono::steady_clock;
    double flowSeconds = 0, bareSeconds = 0;
    for (auto _ : state) {
        const auto a = Clock::now();
        field.UpdateEnergyFlow(kStep);
        const auto b = Clock::now();
        benchmark::DoNotOptimize(BareNeighbourReads(field));
        const auto c = Clock::now();
        flowSeconds += std::chrono::duration<double>(b - a).count();
        bareSeconds += std::chrono::duration<double>(c - b).count();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["flow_us"] = flowSeconds / frames * 1e6;
    state.counters["bare_reads_us"] = bareSeconds / frames * 1e6;
    state.counters["ratio"] = bareSeconds > 0 ? flowSeconds / bareSeconds : 0;
    state.counters["live_parts"] = field.energyParts.liveCount;
    state.counters["grid_bytes"] = static_cast<double>(field.energyGrid.StorageBytes());
    const double poolBytes = static_cast<double>(sizeof(EnergyPart) * field.energyParts.parts.size() +
                                                 sizeof(int) * field.energyParts.freeRing.size() +
                                                 sizeof(EnergyPool::PendingSpawn) * field.energyParts.overflow.capacity());
    state.counters["pool_bytes"] = poolBytes;
    state.counters["pointer_layout_bytes"] =
        static_cast<double>(EnergyGrid::kCells) * static_cast<double>(2 * sizeof(void*) + 2);
}
BENCHMARK(BM_EnergyFlowFrame)->Unit(benchmark::kMicrosecond);

void BM_BareNeighbourReads(benchmark::State& state)
{
    GameField& field = BigField();
    for (auto _ : state)
        benchmark::DoNotOptimize(BareNeighbourReads(field));
}
BENCHMARK(BM_BareNeighbourReads)->Unit(benchmark::kMicrosecond);

// Walling, on a field of its own so the flow's band stays as it is.
void BM_WallEnergyGrid(benchmark::State& state)
{
    static GameField field("GameField");
    for (auto _ : state) {
        field.WallEnergyGrid();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(EnergyGrid::kStorageBytes));
}
BENCHMARK(BM_WallEnergyGrid)->Unit(benchmark::kMicrosecond);

void BM_PlainFillOfTheSameBytes(benchmark::State& state)
{
    std::vector<std::uint16_t> bytes(EnergyGrid::kCells * EnergyGrid::kLayers);
    for (auto _ : state) {
        std::fill(bytes.begin(), bytes.end(), EnergyGrid::kWall);
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(EnergyGrid::kStorageBytes));
}
BENCHMARK(BM_PlainFillOfTheSameBytes)->Unit(benchmark::kMicrosecond);

}  // namespace
