// One cell painted by the level editor on a 200 x 200 level (a board with
// holes, so that the sample's "scope.xml" places outline pieces): a new
// square, then the board index rebuilt with the outline. Beside it the same
// rebuild without the outline. The ratio counter is the first over the
// second: the outline's share of an editor stroke.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "foundation/Random.h"
#include "game/field/FieldXml.h"
#include "game/field/GameField.h"

namespace {

constexpr int kSide = GameField::kBoardSize;

bool Hole(int col, int row) { return (col * 7 + row * 3) % 11 == 0 || (col / 9 + row / 7) % 5 == 0; }

GameField& Field()
{
    static GameField* field = [] {
        auto* made = new GameField("GameField");
        if (const auto file = FieldXml::ReadRapid(std::string(VANTOREL_SAMPLE_DIR) + "/scope.xml"))
            made->scopeSituations.Read(file->Root(), "scope.xml");
        made->squares.reserve(static_cast<std::size_t>(kSide) * kSide + 1);
        for (int c = 0; c < kSide; ++c)
            for (int r = 0; r < kSide; ++r)
                if (!Hole(c, r))
                    made->squares.emplace_back(c, r);
        made->editMode = true;
        made->RebuildBoardIndex(true);
        return made;
    }();
    return *field;
}

void BM_PaintOneCell200(benchmark::State& state)
{
    GameField& field = Field();
    math::SeedRand(1);
    using Clock = std::chrono::steady_clock;
    Clock::duration painted{};
    Clock::duration bare{};
    // A hole in the middle of the board.
    int col = 100, row = 100;
    while (!Hole(col, row))
        ++col;
    for (auto _ : state) {
        const auto start = Clock::now();
        Square* square = field.AddEditorSquare(col, row);
        benchmark::DoNotOptimize(square);
        const auto middle = Clock::now();
        field.RebuildBoardIndex(false);
        const auto end = Clock::now();
        painted += middle - start;
        bare += end - middle;
        state.PauseTiming();
        field.RemoveEditorSquare(col, row);
        state.ResumeTiming();
    }
    state.counters["ratio_to_rebuild_without_outline"] =
        static_cast<double>(painted.count()) / static_cast<double>(bare.count());
    state.counters["outline_pieces"] = static_cast<double>(field.outline.Pieces().size());
}
BENCHMARK(BM_PaintOneCell200)->Unit(benchmark::kMillisecond);

}  // namespace
