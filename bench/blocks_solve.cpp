// The blocks puzzle's solve test on a 200 x 200 puzzle whose free squares wind
// as one path: every odd column is a block wall open at the top or the bottom
// by turns. BlocksPuzzle::CheckSolved (in the editor, so every call fills the
// whole path) runs beside a plain iterative fill of a 200 x 200 grid of
// booleans with the same open cells; the ratio is the solve test's overhead.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "foundation/IPoint.h"
#include "game/field/FieldServices.h"
#include "game/field/GameField.h"
#include "game/field/features/BlocksPuzzles.h"

namespace {

constexpr int kSide = 200;

bool Wall(int c, int r)
{
    if (c % 2 == 0)
        return false;
    const int gap = (c % 4 == 1) ? kSide - 1 : 0;
    return r != gap;
}

struct Puzzle {
    std::unique_ptr<GameField> field;
    std::unique_ptr<BlocksPuzzles> blocks;
    std::vector<char> text;
    rapidxml::xml_document<char> document;
};

Puzzle& Built()
{
    static Puzzle* made = [] {
        auto* p = new Puzzle;
        FieldServices::Get() = FieldServices();
        p->field = std::make_unique<GameField>("GameField");
        p->field->editMode = true;
        p->blocks = std::make_unique<BlocksPuzzles>(p->field.get());
        std::string xml = "<Level><Blocks><Puzzle x=\"0\" y=\"0\" w=\"200\" h=\"200\"><Endings><Start x=\"0\" y=\"0\"/>"
                          "<End x=\"199\" y=\"199\"/></Endings>";
        for (int c = 1; c < kSide; c += 2) {
            xml += "<Block>";
            for (int r = 0; r < kSide; ++r)
                if (Wall(c, r))
                    xml += "<Piece x=\"" + std::to_string(c) + "\" y=\"" + std::to_string(r) + "\"/>";
            xml += "</Block>";
        }
        xml += "</Puzzle></Blocks></Level>";
        p->text.assign(xml.begin(), xml.end());
        p->text.push_back('\0');
        p->document.parse<0>(p->text.data());
        p->blocks->ReadLevel(*p->document.first_node("Level"));
        return p;
    }();
    return *made;
}

void BM_BlocksCheckSolved(benchmark::State& state)
{
    BlocksPuzzle& puzzle = *Built().blocks->puzzles.front();
    int reached = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(puzzle.CheckSolved());
        benchmark::ClobberMemory();
    }
    for (const PuzzleCell& cell : puzzle.cells)
        reached += cell.reached;
    state.counters["reached"] = reached;
}
BENCHMARK(BM_BlocksCheckSolved)->Unit(benchmark::kMicrosecond);

// The least a fill does: a bool grid and an explicit stack, the same order.
void BM_PlainGridFill(benchmark::State& state)
{
    std::vector<bool> open(kSide * kSide), reached(kSide * kSide);
    for (int c = 0; c < kSide; ++c)
        for (int r = 0; r < kSide; ++r)
            open[static_cast<std::size_t>(c * kSide + r)] = !Wall(c, r);
    std::vector<IPoint> stack;
    constexpr int kStepX[4] = {1, 0, -1, 0};
    constexpr int kStepY[4] = {0, 1, 0, -1};
    int count = 0;
    for (auto _ : state) {
        std::fill(reached.begin(), reached.end(), false);
        count = 0;
        stack.clear();
        stack.push_back(IPoint(0, 0));
        while (!stack.empty()) {
            const IPoint at = stack.back();
            stack.pop_back();
            if (at.x < 0 || at.y < 0 || at.x >= kSide || at.y >= kSide)
                continue;
            const std::size_t i = static_cast<std::size_t>(at.x * kSide + at.y);
            if (!open[i] || reached[i])
                continue;
            reached[i] = true;
            ++count;
            for (int d = 3; d >= 0; --d)
                stack.push_back(IPoint(at.x + kStepX[d], at.y + kStepY[d]));
        }
        benchmark::DoNotOptimize(count);
        benchmark::ClobberMemory();
    }
    state.counters["reached"] = count;
}
BENCHMARK(BM_PlainGridFill)->Unit(benchmark::kMicrosecond);

}  // namespace
