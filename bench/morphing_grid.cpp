// The morphing grid's mesh check (Validate: the triangle build and the count
// over the edges) on meshes "auto edges" made, beside one plain pass over the
// same edge list. The ratio shows how the check grows with the mesh, since it
// runs after every edit.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include <tinyxml.h>

#include "foundation/Random.h"
#include "tools/editors/MorphingGrid.h"

namespace {

std::unique_ptr<MorphingGrid> AutoMesh(int nodes)
{
    TiXmlDocument document;
    document.Parse("<MorphingGrid name=\"G\"><clientrect x=\"0\" y=\"0\" width=\"1044\" height=\"1044\"/></MorphingGrid>");
    auto grid = std::make_unique<MorphingGrid>("G", document.RootElement());
    grid->SetMode(0);
    // Nodes from the project's generator, seeded so each run meshes the same
    // points; "auto edges" drops the few that fall within 3 texels of another.
    math::SeedRand(1234);
    while (grid->Nodes().size() < static_cast<std::size_t>(nodes)) {
        MorphingGrid::Node n;
        n.x = 5.0f + math::RandFraction() * 1014.0f;
        n.y = 5.0f + math::RandFraction() * 1014.0f;
        grid->AddNode(n);
    }
    grid->AutoEdges();
    return grid;
}

using Clock = std::chrono::steady_clock;

// One pass over the edges: the floor the check is compared with.
long EdgePass(const MorphingGrid& grid)
{
    long sum = 0;
    for (const auto& e : grid.Edges())
        sum += e.lo ^ e.hi;
    return sum;
}

// Validate per iteration; "ratio" is its time over the time of one plain pass
// over the same edges, both measured in this run.
void ValidateOverEdgePass(benchmark::State& state)
{
    auto grid = AutoMesh(static_cast<int>(state.range(0)));
    Clock::duration checks{};
    long iterations = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(grid->Validate());
        checks += Clock::now() - start;
        ++iterations;
    }
    constexpr int kPasses = 20000;
    const auto start = Clock::now();
    for (int i = 0; i < kPasses; ++i) {
        long sum = EdgePass(*grid);
        benchmark::DoNotOptimize(sum);
    }
    const double pass = std::chrono::duration<double>(Clock::now() - start).count() / kPasses;
    const double check = std::chrono::duration<double>(checks).count() / static_cast<double>(std::max(iterations, 1L));
    state.counters["nodes"] = static_cast<double>(grid->Nodes().size());
    state.counters["edges"] = static_cast<double>(grid->Edges().size());
    state.counters["valid"] = grid->IsValid() ? 1 : 0;
    state.counters["ratio"] = pass > 0.0 ? check / pass : 0.0;
}

BENCHMARK(ValidateOverEdgePass)->Arg(200)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
