// The tubes puzzles' frame on a 200-piece conducting network: a serpentine of
// 10 rows of 20 pieces, fed at its first piece and open at its last, every
// piece filled after the first frame. TubesPuzzles::Update plus
// UpdateConnections per frame runs beside a bare pass that only reads those
// 200 squares' quadrant counts; the ratio is the walk's cost over the least
// it must read.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "foundation/Random.h"
#include "game/field/FieldServices.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"
#include "game/field/features/TubesPuzzles.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kColumns = 20, kRows = 10;

struct Network {
    std::unique_ptr<GameField> field;
    TubesPuzzles* tubes = nullptr;
    std::vector<const Square*> squares;
};

// Row 1 runs right, row 2 left and so on; corners join the rows' ends.
std::string Serpentine()
{
    std::string xml = "<Level><Tubes><Puzzle>";
    auto tube = [&xml](int x, int y, int type, int dir) {
        xml += "<Tube x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" type=\"" +
               std::to_string(type) + "\" dir=\"" + std::to_string(dir) + "\" shuffle=\"1\"/>";
    };
    for (int r = 1; r <= kRows; ++r) {
        const bool right = r % 2 == 1;
        for (int i = 0; i < kColumns; ++i) {
            const int c = right ? 1 + i : kColumns - i;
            const bool first = i == 0, last = i == kColumns - 1;
            if (first && r > 1)
                tube(c, r, 2, right ? 1 : 2);  // from below, on along the row
            else if (last && r < kRows)
                tube(c, r, 2, right ? 3 : 0);  // up to the next row
            else
                tube(c, r, 1, 1);
        }
    }
    return xml + "</Puzzle></Tubes></Level>";
}

Network& Built()
{
    static Network network;
    static std::once_flag made;
    std::call_once(made, [] {
        math::SeedRand(7);
        FieldServices::Get() = FieldServices();
        network.field = std::make_unique<GameField>("GameField");
        GameField& field = *network.field;
        for (int c = 0; c <= kColumns + 1; ++c)
            for (int r = 0; r <= kRows + 1; ++r)
                field.squares.emplace_back(c, r);
        field.RebuildBoard();
        auto tubes = std::make_unique<TubesPuzzles>(&field);
        network.tubes = tubes.get();
        field.features[GameField::kTubesPuzzles] = std::move(tubes);
        static std::string text = Serpentine();
        static rapidxml::xml_document<char> document;
        document.parse<0>(text.data());
        network.tubes->ReadLevel(*document.first_node("Level"));
        FieldViewRect = IRect(0, 0, 2000, 2000);
        // The feed: the right half of (0, 1).
        Square& feed = *field.WritableSquare(0, 1);
        feed.quadrantCount[0][1] = feed.quadrantCount[0][3] = 25;
        for (const TubePiece& piece : network.tubes->Puzzles()[0].pieces)
            network.squares.push_back(field.GetSquare(piece.column, piece.row));
        network.tubes->UpdateVisibility();
        network.tubes->Update(kStep);
        network.tubes->UpdateConnections();
        int filled = 0;
        for (const TubePiece& piece : network.tubes->Puzzles()[0].pieces)
            filled += piece.filled;
        std::printf("Scenario: one puzzle of %zu pieces in a %d x %d serpentine, %d filled after the first frame, "
                    "dt %.6f s\n",
                    network.squares.size(), kColumns, kRows, filled, double(kStep));
    });
    return network;
}

long BareQuadrantReads(const Network& network)
{
    long sum = 0;
    for (const Square* square : network.squares)
        for (int q = 0; q < 4; ++q)
            sum += square->quadrantCount[0][q];
    return sum;
}

void BM_TubesFrame(benchmark::State& state)
{
    Network& network = Built();
    using Clock = std::chrono::steady_clock;
    double walkSeconds = 0, bareSeconds = 0;
    for (auto _ : state) {
        const auto a = Clock::now();
        network.tubes->Update(kStep);
        network.tubes->UpdateConnections();
        const auto b = Clock::now();
        benchmark::DoNotOptimize(BareQuadrantReads(network));
        const auto c = Clock::now();
        walkSeconds += std::chrono::duration<double>(b - a).count();
        bareSeconds += std::chrono::duration<double>(c - b).count();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["walk_us"] = walkSeconds / frames * 1e6;
    state.counters["bare_reads_us"] = bareSeconds / frames * 1e6;
    state.counters["ratio"] = bareSeconds > 0 ? walkSeconds / bareSeconds : 0;
    state.counters["pieces"] = static_cast<double>(network.squares.size());
}
BENCHMARK(BM_TubesFrame)->Unit(benchmark::kMicrosecond);

void BM_BareQuadrantReads(benchmark::State& state)
{
    Network& network = Built();
    for (auto _ : state)
        benchmark::DoNotOptimize(BareQuadrantReads(network));
}
BENCHMARK(BM_BareQuadrantReads)->Unit(benchmark::kMicrosecond);

}  // namespace
