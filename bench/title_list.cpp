// A hidden-object title list of 20 titles (about 250 letters) drawn as
// separately animated letters with the shimmer, per frame, against printing
// the same 20 lines with one PrintTextRaw each. "ratio" is the list's frame
// time over the printing's; "letters" is the letter count.

#include <string>
#include <vector>

#include "foundation/Random.h"
#include "game/questeffects/EffectText.h"
#include "render/FontTable.h"
#include "render/TextPrint.h"
#include "render_harness.h"
#include "support/TestFont.h"

namespace {

std::vector<std::string> TitleNames()
{
    const char* words[] = {"Silver", "Amber", "Copper", "Velvet", "Crystal"};
    const char* things[] = {"Lantern", "Compass", "Feather", "Goblet"};
    std::vector<std::string> names;
    for (int i = 0; i < 20; ++i)
        names.push_back(std::string(words[i % 5]) + " " + things[i / 5]);
    return names;
}

void TitleListVersusPrinting(benchmark::State& state)
{
    bench::HeadlessDevice headless;
    if (!headless.Ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    testsupport::LoadTestFont("BookText", 12, 7, 4);
    math::SeedRand(1);
    const std::vector<std::string> names = TitleNames();
    EffectText text("", "");
    EffectText::Titles titles;
    for (const std::string& name : names)
        titles[name] = std::make_shared<Ho::Title>(name);
    text.Build(titles, true);

    const auto list = [&] {
        headless.BeginFrame();
        text.Update(0.016f);
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(460, 392, 0));
        text.Draw();
        Render::device->PopMatrix();
        headless.EndFrame();
    };
    const auto printing = [&] {
        headless.BeginFrame();
        Render::BindFont("BookText");
        float y = 392.0f;
        for (const std::string& name : names) {
            Render::PrintTextRaw(460.0f, y, name);
            y -= 17.0f;
        }
        headless.EndFrame();
    };
    bench::RunWithRatio(state, list, printing);
    state.counters["letters"] = static_cast<double>(text.Letters().size());
    bench::SetDrawCallCounters(state, list);
}
BENCHMARK(TitleListVersusPrinting)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
