// Rich text per headless frame: a laid-out text of 200 words in ten lines drawn
// each frame, beside printing the same ten lines with Render::PrintText; and 500
// dynamic texts on screen with one game property written per frame, so that
// every one is laid out again before it draws.
#include "render_harness.h"

#include <string>
#include <vector>

#include "foundation/NumberText.h"
#include "game/state/IGameInfo.h"
#include "gui/TText.h"
#include "render/FontTable.h"
#include "render/TextPrint.h"
#include "support/TestFont.h"

namespace {

constexpr int FrameWidth = 1280;
constexpr int FrameHeight = 720;

// A game info without local storage: reads give back the caller's fallback and writes are dropped.
// The "score" property used below goes through setProperty, which comes from the base class.
class BenchGameInfo : public IGameInfo {
public:
    std::string GetLocalProperty(const std::string&, const std::string& fallback) override { return fallback; }
    void SetLocalProperty(const std::string&, const std::string&) override {}
};

// Ten lines of twenty words of two to seven letters.
std::vector<std::string> TenLines()
{
    std::vector<std::string> lines;
    // Runs on across the lines, from 0 to 199, so that the word lengths and first letters do not
    // restart with each line.
    int word = 0;
    for (int line = 0; line < 10; ++line) {
        std::string text;
        for (int i = 0; i < 20; ++i, ++word) {
            if (i > 0)
                text += ' ';
            // Word 0 has 2 letters from 'a', "ab"; word 1 has 3 from 'h', "hij"; word 5 has 7 from
            // 'j', "jklmnop". The modulo 26 wraps past 'z'.
            for (int letter = 0; letter < 2 + word % 6; ++letter)
                text += char('a' + (word * 7 + letter) % 26);
        }
        lines.push_back(text);
    }
    return lines;
}

// Puts a newline between lines and none at the end, so ten lines stay ten lines. The separator
// depends on the text so far being non-empty, which holds because no line from TenLines is empty.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

// On false the run is already marked as skipped and the caller must return at once. On true the
// "default" font is loaded, which has to happen before a text is laid out or printed.
bool StartFrame(benchmark::State& state, bench::HeadlessDevice& frame)
{
    if (!frame.Ok()) {
        state.SkipWithError("no GL window");
        return false;
    }
    testsupport::LoadTestFont("default", 20);
    return true;
}

void SetWordCounter(benchmark::State& state, int words)
{
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // An inverted rate is seconds per item: 1000 frames of 200 words in one second give 1 / 200000
    // s, or 5 microseconds per word.
    state.counters["per_word"] = benchmark::Counter(double(state.iterations()) * words,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RichTextDraw(benchmark::State& state)
{
    bench::HeadlessDevice frame(FrameWidth, FrameHeight);
    if (!StartFrame(state, frame))
        return;
    // Built once, outside the loop, so parsing the joined string is not part of the measured
    // frame.
    TText text(Joined(TenLines()), "align=left");
    for (auto _ : state) {
        frame.BeginFrame();
        text.Draw(10.0f, 700.0f);
        frame.EndFrame();
    }
    SetWordCounter(state, 200);
}

void BM_PrintTextLines(benchmark::State& state)
{
    bench::HeadlessDevice frame(FrameWidth, FrameHeight);
    if (!StartFrame(state, frame))
        return;
    const std::vector<std::string> lines = TenLines();
    for (auto _ : state) {
        frame.BeginFrame();
        Render::BindFont("default");
        // The ten lines land at y = 680, 660, ... 500, each one 20 lower than the last.
        float y = 680.0f;
        for (const std::string& line : lines) {
            Render::PrintText(10.0f, y, line);
            y -= 20.0f;
        }
        frame.EndFrame();
    }
    SetWordCounter(state, 200);
}

// One property write per frame, 500 dynamic texts showing it; range(0) = 1
// writes the property, 0 draws the same texts unchanged.
void BM_DynamicTexts(benchmark::State& state)
{
    bench::HeadlessDevice frame(FrameWidth, FrameHeight);
    if (!StartFrame(state, frame))
        return;
    // Declared before texts, so it outlives the texts that show its property.
    BenchGameInfo game;
    game.setProperty("score", "0");
    std::vector<TText> texts;
    // Reserving room for all 500 keeps the vector from reallocating and moving texts already
    // built.
    texts.reserve(500);
    for (int i = 0; i < 500; ++i)
        texts.emplace_back("score #score# of " + IntToString(i), "align=left");
    const bool write = state.range(0) != 0;
    int frameNumber = 0;
    for (auto _ : state) {
        // The counter gives a new value each frame, 1, 2, 3 and so on, so a write never repeats
        // the value already stored.
        if (write)
            game.setProperty("score", IntToString(++frameNumber));
        frame.BeginFrame();
        // Integer division fills columns of 50. Text 0 is at (10, 710), text 49 at (10, 24), text
        // 50 at (135, 710) and text 499 at (1135, 24), so all start inside the 1280 x 720 frame.
        for (int i = 0; i < 500; ++i)
            texts[static_cast<std::size_t>(i)].Draw(float(10 + i / 50 * 125), float(710 - i % 50 * 14));
        frame.EndFrame();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["per_text"] = benchmark::Counter(double(state.iterations()) * 500,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_RichTextDraw)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrintTextLines)->UseRealTime()->Unit(benchmark::kMicrosecond);
// The two runs differ only in the property write, so the gap between them is the cost of writing
// it and laying the texts out again.
BENCHMARK(BM_DynamicTexts)->Arg(0)->Arg(1)->ArgName("write")->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
