/*
 * Times writing a log line, walking UTF-8 text in two ways and lowercasing a path. Each benchmark
 * prepares its input before the timed loop. The two UTF-8 walks share one long generated text and
 * report bytes per second, so their rates can be compared directly.
 */
#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "foundation/Utf8CharRange.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

namespace {

// One time-stamped line: build, open, append, close.
void BM_LogLine(benchmark::State& state)
{
    // Declared before the log, so the folder object outlives it.
    const testsupport::TempFolder dir("vantorel-bench-");
    if (!dir.Made()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    Log log;
    log.Open(dir / "log.htm", true);
    const std::string text = "Texture not found: textures/menu/background_<2>.png";
    for (auto _ : state)
        log.WriteError("Resource", text);
    log.Close();
}
BENCHMARK(BM_LogLine);

// Repeats a phrase mixing characters of one to four bytes until it reaches at least 65536 bytes.
// Whole phrases are appended, so no character is split at the end.
std::string LongText()
{
    std::string text;
    while (text.size() < (1u << 16))
        text += "The faerie said: «Привет, путник!» — ¡Hola! 😀 ";
    return text;
}

void BM_Utf8NextChar(benchmark::State& state)
{
    const std::string text = LongText();
    for (auto _ : state) {
        char32_t sum = 0;
        // Utf8NextChar moves pos itself, hence the missing increment.
        for (std::size_t pos = 0; pos < text.size();)
            sum += Utf8NextChar(text, pos);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Utf8NextChar);

void BM_Utf8CharRange(benchmark::State& state)
{
    const Utf8CharRange range(LongText());
    // Adds up the lengths of the pieces actually visited, and this total gives the rate.
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::size_t length = 0;
        for (const std::string& item : range)
            length += item.size();
        benchmark::DoNotOptimize(length);
        bytes += length;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_Utf8CharRange);

void BM_ToLowerUtf8(benchmark::State& state)
{
    const std::string name = "Textures/Menu/ГлавноеМеню/Background_Layer02.PNG";
    for (auto _ : state)
        benchmark::DoNotOptimize(ToLowerUtf8(name));
}
BENCHMARK(BM_ToLowerUtf8);

}  // namespace
