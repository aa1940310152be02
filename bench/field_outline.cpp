// The field's outline of a 200 x 200 used area (a board with holes, so that
// the situations of the sample's "scope.xml" place pieces), beside a bare pass
// over the same places that only forms their eight-neighbour masks at the
// four turns. The ratio counter is the first over the second.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "foundation/Random.h"
#include "game/field/FieldOutline.h"
#include "game/field/FieldSettings.h"
#include "game/field/FieldXml.h"

namespace {

BoardShape BigBoard()
{
    BoardShape shape;
    for (int col = 0; col < 200; ++col)
        for (int row = 0; row < 200; ++row)
            shape.Set(col, row, (col * 7 + row * 3) % 11 != 0 && (col / 9 + row / 7) % 5 != 0);
    shape.SetUsed(201, 201);
    return shape;
}

void BM_BuildOutline200(benchmark::State& state)
{
    const auto file = FieldXml::ReadRapid(std::string(VANTOREL_SAMPLE_DIR) + "/scope.xml");
    ScopeSituations scope;
    if (file)
        scope.Read(file->Root(), "scope.xml");
    const BoardShape shape = BigBoard();
    FieldOutline outline;
    using Clock = std::chrono::steady_clock;
    Clock::duration built{};
    Clock::duration bare{};
    for (auto _ : state) {
        math::SeedRand(1);
        const auto start = Clock::now();
        outline.Build(shape, scope, 256, 256);
        benchmark::DoNotOptimize(outline.Pieces().size());
        const auto middle = Clock::now();
        int sum = 0;
        for (int column = 0; column <= 201; ++column)
            for (int row = 0; row <= 201; ++row) {
                const IPoint p(column, row);
                if (shape.HasSquare(0, p, 0))
                    continue;
                for (int t = 0; t < 4; ++t)
                    sum += FieldOutline::NeighbourMask(shape, p, t);
            }
        benchmark::DoNotOptimize(sum);
        const auto end = Clock::now();
        built += middle - start;
        bare += end - middle;
    }
    state.counters["ratio_to_mask_pass"] = static_cast<double>(built.count()) / static_cast<double>(bare.count());
    state.counters["pieces"] = static_cast<double>(outline.Pieces().size());
}
BENCHMARK(BM_BuildOutline200)->Unit(benchmark::kMillisecond);

}  // namespace
