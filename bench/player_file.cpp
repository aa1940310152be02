// The player file with 20 profiles of 60 variables each: loading and saving
// through the game state against TinyXML parsing and printing the same
// document alone. The ratio counter is the model's cost over the parser's.
// The safe write, whose fsync dominates a real save, is a line of its own.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "foundation/SafeWrite.h"
#include "foundation/XmlDocument.h"
#include "game/state/GameInfo.h"
#include "game/state/PlayerFile.h"
#include "support/TempFolder.h"

namespace {

constexpr int kProfiles = 20;
constexpr int kVariables = 60;

std::string MakePlayerFile()
{
    GameInfo info;
    for (int g = 0; g < kVariables; ++g)
        info.SetGlobalInt("Global" + std::to_string(g), g);
    for (int p = 0; p < kProfiles; ++p) {
        info.AddNewPlayer("Player " + std::to_string(p));
        // A new profile has 28 variables; the rest are progress values.
        for (int v = 28; v < kVariables; ++v) {
            const std::string name = "Progress" + std::to_string(v);
            switch (v % 4) {
            case 0: info.SetLocalInt(name, v * 17); break;
            case 1: info.SetLocalFloat(name, v * 0.25f); break;
            case 2: info.SetLocalBool(name, v % 3 == 0); break;
            default: info.SetLocalString(name, "level card " + std::to_string(v)); break;
            }
        }
        for (int h = 0; h < 10; ++h)
            info.showHint("hint" + std::to_string(h));
    }
    return info.SaveText();
}

const std::string& PlayerFileText()
{
    static const std::string text = MakePlayerFile();
    return text;
}

std::string ParseAndPrint(const std::string& text)
{
    TiXmlDocument document;
    document.Parse(text.c_str());
    TiXmlPrinter printer;
    printer.SetIndent("  ");
    document.Accept(&printer);
    return printer.Str();
}

void BM_GameStateLoadAndSave(benchmark::State& state)
{
    const std::string& text = PlayerFileText();
    using Clock = std::chrono::steady_clock;
    Clock::duration model{};
    Clock::duration parser{};
    for (auto _ : state) {
        const auto start = Clock::now();
        GameInfo info;
        const std::unique_ptr<TiXmlDocument> document = PlayerFile::Parse(text);
        info.LoadDocument(*document);
        benchmark::DoNotOptimize(info.SaveText());
        const auto middle = Clock::now();
        benchmark::DoNotOptimize(ParseAndPrint(text));
        const auto end = Clock::now();
        model += middle - start;
        parser += end - middle;
    }
    state.counters["ratio_to_tinyxml"] = static_cast<double>(model.count()) / static_cast<double>(parser.count());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_GameStateLoadAndSave)->Unit(benchmark::kMicrosecond);

void BM_TinyXmlParseAndPrint(benchmark::State& state)
{
    const std::string& text = PlayerFileText();
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseAndPrint(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_TinyXmlParseAndPrint)->Unit(benchmark::kMicrosecond);

void BM_GameStateLoadFromDisk(benchmark::State& state)
{
    testsupport::TempFolder folder("bench_state");
    WriteFileSafely(folder / "GameInfo.xml", PlayerFileText());
    for (auto _ : state) {
        GameInfo info;
        info.SetSaveFolder(folder.Path());
        info.Load();
        benchmark::DoNotOptimize(info.getNumberOfPlayers());
    }
}
BENCHMARK(BM_GameStateLoadFromDisk)->Unit(benchmark::kMicrosecond);

// Temporary file, write, fsync, rename and folder sync of the same bytes.
void BM_SafeWriteWithFsync(benchmark::State& state)
{
    testsupport::TempFolder folder("bench_state");
    const std::string& text = PlayerFileText();
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteFileSafely(folder / "GameInfo.xml", text));
}
BENCHMARK(BM_SafeWriteWithFsync)->Unit(benchmark::kMicrosecond);

}  // namespace
