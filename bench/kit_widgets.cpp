// 1,000 mouse moves routed through a child-list container of 100 game push
// buttons (a 10 x 10 grid of 80 x 60 buttons), beside the same buttons as the
// children of a plain widget, reached through the widget tree's dispatch.
// "ratio" on ContainerMoves is its time over the plain tree's time, measured
// in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "app/TypeRegistration.h"
#include "foundation/NumberText.h"
#include "game/widgets/ChildrenListWidget.h"
#include "game/widgets/OldButton.h"
#include "game/widgets/WidgetKitOffers.h"
#include "gui/Widget.h"

namespace {

// Ten columns of 80 and ten rows of 60 cover exactly the 800 x 600 area that the plain widget and
// the moves use; another count would no longer fit it.
constexpr int kButtons = 100;
constexpr int kMoves = 1000;

// The remainder by ten picks the column and the quotient the row: button 37 stands at x 560, y
// 180.
std::string ButtonElement(int i)
{
    return "<OldOldButton name=\"b" + IntToString(i) + "\"><position x=\"" + IntToString((i % 10) * 80) +
           "\" y=\"" + IntToString((i / 10) * 60) + "\"/><rectangle x=\"0\" y=\"0\" width=\"80\" height=\"60\"/>"
           "<text>B</text></OldOldButton>";
}

// Holds the same 100 buttons twice. plainChildren owns the second set, and the plain widget
// receives only raw pointers to them.
struct Grids {
    std::unique_ptr<ChildrenListWidget> container;
    GUI::Widget plain{"plain", IRect(0, 0, 800, 600)};
    std::vector<std::unique_ptr<OldButton>> plainChildren;
    std::vector<IPoint> moves;

    Grids()
    {
        static std::once_flag registered;
        // The widget factory is global while a new Grids is made for each benchmark run, so the
        // types are registered only once. This comes before the list is built, whose children are
        // given as XML elements named by type.
        std::call_once(registered, [] {
            for (const auto& offer : WidgetKitWidgetOffers())
                Core::widgetFactory.Register(offer.first, offer.second);
            std::printf("Scenario: %d moves over %d buttons of 80 x 60, in a child-list container and as the "
                        "children of a plain widget\n",
                        kMoves, kButtons);
        });
        std::string children;
        for (int i = 0; i < kButtons; ++i)
            children += ButtonElement(i);
        TiXmlDocument document;
        document.Parse(("<List name=\"list\"><children>" + children + "</children></List>").c_str());
        container = std::make_unique<ChildrenListWidget>("list", document.RootElement());
        for (int i = 0; i < kButtons; ++i) {
            TiXmlDocument one;
            one.Parse(ButtonElement(i).c_str());
            plainChildren.push_back(std::make_unique<OldButton>("b" + IntToString(i), one.RootElement()));
            plain.AddChild(plainChildren.back().get());
        }
        // The points are fixed and always inside the grid. Move 1 is (37, 53), still on button 0,
        // and move 2 is (74, 106), on button 10, so the pointer keeps crossing from button to
        // button.
        for (int i = 0; i < kMoves; ++i)
            moves.emplace_back((i * 37) % 800, (i * 53) % 600);
    }

    void ContainerMoves()
    {
        for (const IPoint& p : moves)
            container->MouseMove(p);
    }
    void PlainMoves()
    {
        for (const IPoint& p : moves)
            plain.DispatchMouseMove(p);
    }
};

// The clock is read only before the first round and after the last, so its cost is spread over all
// rounds.
template <class Body>
double Seconds(int rounds, Body body)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The loop supplies the reported time. The ratio comes from two further runs after it, with equal
// numbers of rounds on the same Grids, so measuring it adds nothing to that time.
void ContainerMoves(benchmark::State& state)
{
    Grids grids;
    for (auto _ : state)
        grids.ContainerMoves();
    // A run of a single iteration would give a noisy ratio, so at least 10 rounds are timed. The
    // template argument is spelled out because the iteration count and the literal 10 differ in
    // type.
    const int rounds = int(std::max<benchmark::IterationCount>(state.iterations(), 10));
    const double container = Seconds(rounds, [&] { grids.ContainerMoves(); });
    const double plain = Seconds(rounds, [&] { grids.PlainMoves(); });
    state.counters["ratio"] = plain > 0.0 ? container / plain : 0.0;
}

void PlainTreeMoves(benchmark::State& state)
{
    // Both sets of buttons are built here as well, before the loop, so their construction is not
    // timed.
    Grids grids;
    for (auto _ : state)
        grids.PlainMoves();
}

}  // namespace

BENCHMARK(ContainerMoves)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainTreeMoves)->Unit(benchmark::kMicrosecond);
