// Mouse moves routed through a layer of 1,000 widgets nested three deep (ten
// top-level widgets of nine children of ten each), beside a flat loop that
// hands the same widgets the same moves directly. "per_widget" is the time of
// one widget's share of one move.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "foundation/IPoint.h"
#include "gui/Layer.h"
#include "gui/Widget.h"
#include "render/RenderDeviceImpl.h"

namespace {

constexpr int kMoves = 1000;

struct Tree {
    Tree()
    {
        Render::device->SetScreenSize(800, 600);
        layer = std::make_unique<Layer>();
        for (int t = 0; t < 10; ++t) {
            GUI::Widget* top = Add(IRect(t * 80, 0, 80, 600));
            for (int c = 0; c < 9; ++c) {
                GUI::Widget* child = Add(IRect(0, c * 66, 80, 66));
                top->AddChild(child);
                for (int g = 0; g < 10; ++g) {
                    GUI::Widget* grandchild = Add(IRect(g * 8, 0, 8, 66));
                    child->AddChild(grandchild);
                }
            }
        }
        for (int i = 0; i < kMoves; ++i)
            moves.emplace_back((i * 37) % 800, (i * 53) % 600);
    }

    GUI::Widget* Add(const IRect& rect)
    {
        GUI::Widget* widget = layer->AddWidget(std::make_unique<GUI::Widget>("w", rect));
        flat.push_back(widget);
        return widget;
    }

    std::unique_ptr<Layer> layer;
    std::vector<GUI::Widget*> flat;
    std::vector<IPoint> moves;
};

void PerWidget(benchmark::State& state, std::size_t widgets)
{
    state.counters["per_widget"] = benchmark::Counter(double(kMoves) * double(widgets),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

void BM_LayerMouseMoves(benchmark::State& state)
{
    Tree tree;
    for (auto _ : state) {
        for (const IPoint& p : tree.moves)
            tree.layer->MouseMove(p);
        benchmark::ClobberMemory();
    }
    PerWidget(state, tree.flat.size());
}
BENCHMARK(BM_LayerMouseMoves)->Unit(benchmark::kMicrosecond);

void BM_FlatMouseMoves(benchmark::State& state)
{
    Tree tree;
    for (auto _ : state) {
        for (const IPoint& p : tree.moves) {
            for (GUI::Widget* widget : tree.flat)
                widget->MouseMove(p);
        }
        benchmark::ClobberMemory();
    }
    PerWidget(state, tree.flat.size());
}
BENCHMARK(BM_FlatMouseMoves)->Unit(benchmark::kMicrosecond);

}  // namespace
