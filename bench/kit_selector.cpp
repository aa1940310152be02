// The widget kit's scrollable selector drawn per frame, headless: 1,000 items,
// 20 rows, while three scroll steps overlap (21 lines shown, the scroll bar
// and the outlines). DirectLines prints the same 21 lines with
// Render::PrintTextAtPoint straight away; "ratio" on ScrollingSelector is its
// frame time over the direct lines' frame time, measured in the same run.
#include "render_harness.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include <tinyxml.h>

#include "foundation/NumberText.h"
#include "game/widgets/ScrollableSelectorWidget.h"
#include "gui/ControllerManager.h"
#include "render/FontTable.h"
#include "render/TextPrint.h"
#include "support/TestFont.h"

namespace {

constexpr int kItems = 1000;
constexpr int kRows = 20;
// The selector's step attribute and the spacing of the direct lines both come from this value,
// which keeps the two drawings aligned.
constexpr int kStep = 24;

void PrintScenario()
{
    static std::once_flag printed;
    std::call_once(printed, [] {
        std::printf("Scenario: a selector of %d items, %d rows of %d pixels, three scroll steps overlapping "
                    "(%d lines drawn); direct: the same %d lines printed; 800 x 600 offscreen frame\n",
                    kItems, kRows, kStep, kRows + 1, kRows + 1);
    });
}

// Item list, starting selection and direct lines all take their text from here, so both sides
// print the same strings.
std::string ItemText(int i) { return "Profile number " + IntToString(i); }

// The device is the first member, so it is made before the selector and destroyed after it.
struct Screen {
    bench::HeadlessDevice frame{800, 600};
    std::unique_ptr<ScrollableSelectorWidget> selector;

    Screen()
    {
        // Without a device the selector stays null, and Ok reports the failure.
        if (!frame.Ok())
            return;
        testsupport::LoadTestFont("default", 20);
        std::string xml = "<ScrollableSelectorWidget name=\"s\" step=\"" + IntToString(kStep) + "\" numOfItems=\"" +
                          IntToString(kRows) + "\"><position x=\"400\" y=\"560\" width=\"400\"/>"
                          "<font normal=\"default\"/><items>";
        for (int i = 0; i < kItems; ++i)
            xml += "<item>" + ItemText(i) + "</item>";
        xml += "</items></ScrollableSelectorWidget>";
        TiXmlDocument document;
        document.Parse(xml.c_str());
        selector = std::make_unique<ScrollableSelectorWidget>("s", document.RootElement());
        // Starting at item 500 of 1,000 leaves plenty of items on both sides for the scrolling.
        selector->AcceptMessage(Message("Set", ItemText(500)));
        // Each turn starts a scroll, attaches it to the kernel and advances time by 0.03 s, so the
        // first has run for 0.09 s when the third has run for 0.03 s. The drawing methods never
        // update the kernel, so the overlap stays as it is here.
        for (int i = 0; i < 3; ++i) {
            selector->AcceptMessage(Message("ScrollDown"));
            Core::kernel.AttachPending();
            Core::kernel.Update(0.03f);
        }
    }
    ~Screen()
    {
        // The selector goes while the kernel still has its contents; only then is the kernel
        // emptied.
        selector.reset();
        Core::kernel.Clear();
    }

    // The pointer is tested before it is used. Requiring exactly three running scrolls rejects a
    // scene in which one has already ended, as it would show something other than the scenario.
    bool Ok() const { return frame.Ok() && selector && selector->GetRunningScrolls() == 3; }

    void DrawSelector()
    {
        frame.BeginFrame();
        selector->Draw();
        frame.EndFrame();
    }
    void DrawLines()
    {
        frame.BeginFrame();
        const ScrollableSelectorWidget::VisibleWindow window = selector->GetVisibleWindow();
        Render::BindFont("default");
        for (int line = 0; line < window.lines; ++line)
            Render::PrintTextAtPoint(IPoint(400, 560 + window.shift - line * kStep), ItemText(window.first + line),
                                     1.0f, 2, false, true);
        frame.EndFrame();
    }
};

void ScrollingSelector(benchmark::State& state)
{
    PrintScenario();
    bench::WithScreen<Screen>(state, [&](Screen& screen) {
        // Both callbacks include beginning and ending the frame, so that shared cost is in both
        // times and pulls the ratio towards 1.
        bench::RunWithRatio(state, [&] { screen.DrawSelector(); }, [&] { screen.DrawLines(); });
    });
}

void DirectLines(benchmark::State& state)
{
    PrintScenario();
    bench::WithScreen<Screen>(state, [&](Screen& screen) {
        for (auto _ : state)
            screen.DrawLines();
    });
}

}  // namespace

// UseRealTime makes wall-clock time, not CPU time, decide how many iterations are run.
BENCHMARK(ScrollingSelector)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(DirectLines)->UseRealTime()->Unit(benchmark::kMicrosecond);
