// Reading a full 200 x 200 level with the field's reader, beside a bare
// RapidXML parse of the same bytes. The ratio counter is the reader's time
// over the bare parse's: what building the squares and the board costs.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "game/field/GameField.h"
#include "support/TempFolder.h"

namespace {

std::string FullLevel()
{
    static const char letters[] = "0123456701230123BHCV0123F0I0S0+mM-*nN#8kK?$aA9";
    std::string text = "<Level name=\"full\"><Chips><Chip n=\"1\"/><Chip n=\"2\"/><Chip n=\"3\"/><Chip n=\"4\"/></Chips>"
                       "<PosLevel x=\"0\" y=\"0\"/>";
    int bonuses = 0;
    for (int row = 0; row < 200; ++row) {
        text += "<Line>";
        for (int col = 0; col < 200; ++col) {
            // sizeof counts the closing zero byte, so one is taken off: 46 letters cycle and the
            // zero never enters the text. Row 0, column 6 gives index 18, a 'C'. The table itself
            // has no 'e', so the level holds exactly one.
            const char c = row == 100 && col == 0 ? 'e' : letters[(row * 7 + col * 3) % (sizeof letters - 1)];
            bonuses += std::strchr("BHCVURLD", c) != nullptr;
            text += c;
        }
        text += "</Line>";
    }
    text += "<RecArrowSquares/><BonusInfo>";
    // One element for each letter counted above, with r running 2, 3, 4, 5 and round again.
    for (int i = 0; i < bonuses; ++i)
        text += "<Bonus r=\"" + std::to_string(2 + i % 4) + "\"/>";
    return text + "</BonusInfo><EnergyReceivers/><Ryushki/></Level>";
}

using Clock = std::chrono::steady_clock;

void BM_LoadFullLevel(benchmark::State& state)
{
    testsupport::TempFolder folder("vantorel-bench-field-");
    const auto saved = std::filesystem::current_path();
    // LoadLevel is given only a name, so the process works from the temporary folder, where
    // Levels/full.xml is written.
    std::filesystem::current_path(folder.Path());
    std::filesystem::create_directories("Levels");
    const std::string text = FullLevel();
    // The unnamed stream closes at the end of this statement, so the text is written out before
    // the first load.
    std::ofstream("Levels/full.xml", std::ios::binary) << text;

    GameField field("GameField");
    Clock::duration readerTime{};
    Clock::duration parseTime{};
    std::vector<char> buffer(text.size() + 1);
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(field.LoadLevel("full", true));
        const auto middle = Clock::now();
        // RapidXML parses in place and changes its buffer, so each pass needs a fresh copy,
        // closing zero included. The copy counts toward the bare parse.
        std::memcpy(buffer.data(), text.c_str(), text.size() + 1);
        rapidxml::xml_document<char> document;
        document.parse<0>(buffer.data());
        benchmark::DoNotOptimize(document.first_node());
        const auto end = Clock::now();
        readerTime += middle - start;
        parseTime += end - middle;
    }
    // 200 x 200 cells, one square each. Every pass loads into the same field, so squares left over
    // from an earlier load would show here too.
    if (field.squares.size() != 40000)
        state.SkipWithError("the level did not load whole");
    state.SetItemsProcessed(state.iterations() * 40000);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.counters["ratio_to_bare_parse"] =
        static_cast<double>(readerTime.count()) / static_cast<double>(parseTime.count());
    std::filesystem::current_path(saved);
}
BENCHMARK(BM_LoadFullLevel)->Unit(benchmark::kMillisecond);

}  // namespace
