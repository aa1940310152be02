// The book assembly's per-update work for a ring of 40 nodes: the crossing
// test of every rope (its quad recomputed, the book's outline, every other
// rope) and the spark's trail rebuilt, against a plain loop of SegmentsCross
// over the same segment pairs. "ratio" is the update's time over the loop's.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "foundation/Random.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/minigames/QuestBookMiniGame.h"
#include "render_harness.h"

namespace {

constexpr int kNodes = 40;

void CrossingsAndTrailVersusPlainLoop(benchmark::State& state)
{
    bench::WithScreen<bench::HeadlessDevice>(state, [&](bench::HeadlessDevice&) {
        std::string xml = "<Root><BookGame><Book><r1 x='350' y='250'/><r2 x='450' y='250'/><r3 x='450' y='350'/>"
                          "<r4 x='350' y='350'/></Book><Holes>";
        for (int i = 0; i <= kNodes; ++i) {
            const double a = 2.0 * 3.14159265358979 * i / (kNodes + 1);
            xml += "<Hole><pos x='" + std::to_string(int(400 + 250 * std::cos(a))) + "' y='" +
                   std::to_string(int(300 + 250 * std::sin(a))) + "'/></Hole>";
        }
        xml += "</Holes><Parts count='" + std::to_string(kNodes) + "'><Part/></Parts><Rope/><Dot/></BookGame></Root>";
        QuestItemDescriptor descriptor;
        Quest::QuestBookMiniGame game(&descriptor);
        math::SeedRand(1);
        game.LoadText(xml);
        // The nodes in ring order round the circle: no rope crosses, so every
        // pair is tested and the spark runs the longest path.
        for (int i = 0; i < kNodes; ++i)
            game.GetNodes()[std::size_t(i)]->position = game.GetHoles()[std::size_t(i)]->position;
        game.TestCrossings();
        Quest::QuestBookDot& spark = *game.GetSpark();
        spark.ropeIndex = 0;
        spark.BuildPath();
        spark.progress = 0.5f;

        const auto update = [&] {
            game.TestCrossings();
            spark.UpdateTrail();
            benchmark::DoNotOptimize(spark.strip.vertices.GetVertexCount());
        };
        const Quest::QuestBook& book = *game.GetBook();
        const auto plain = [&] {
            int crossed = 0;
            for (const auto& rope : game.GetRopes()) {
                const IPoint a = rope->first->position, b = rope->second->position;
                bool cross = Quest::SegmentCrossesQuad(a, b, book.r1, book.r2, book.r3, book.r4);
                for (const auto& other : game.GetRopes())
                    cross = Quest::SegmentsCross(a, b, other->first->position, other->second->position) || cross;
                crossed += cross ? 1 : 0;
            }
            benchmark::DoNotOptimize(crossed);
        };
        bench::RunWithRatio(state, update, plain);
        state.counters["path_points"] = double(spark.path.size());
    });
}
BENCHMARK(CrossingsAndTrailVersusPlainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
