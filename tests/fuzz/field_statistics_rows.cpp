// A player's statistics table as the field reads it: any bytes give the 64
// rows; after one round through the file's text the text stays the same, and
// the summary over it always has its header and 64 lines.

#include <algorithm>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/field/GameField.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = fuzz::Bytes(data, size);
    // A parse sets every field of a row, so one pair of rows serves every
    // line, as in the reader.
    GameField::StatisticsRow row, again;
    for (const std::string& line : fuzz::Lines(input)) {
        GameField::ParseStatisticsRow(row, line);
        const std::string text = GameField::FormatStatisticsRow(row);
        GameField::ParseStatisticsRow(again, text);
        FUZZ_CHECK(GameField::FormatStatisticsRow(again) == text);
        // The text holds the whole row: a parsed field holds no ';'.
        FUZZ_CHECK(again == row);
    }

    const std::vector<GameField::StatisticsRow> rows = GameField::ReadStatisticsRows(input);
    FUZZ_CHECK(rows.size() == static_cast<std::size_t>(GameField::kStatisticsLevels));
    const std::string once = GameField::StatisticsFileText(rows);
    const std::string twice = GameField::StatisticsFileText(GameField::ReadStatisticsRows(once));
    FUZZ_CHECK(once == twice);
    FUZZ_CHECK(std::count(once.begin(), once.end(), '\n') >= GameField::kStatisticsLevels + 1);

    const std::string summary = GameField::StatisticsSummaryText({input, once});
    FUZZ_CHECK(std::count(summary.begin(), summary.end(), '\n') == GameField::kStatisticsLevels + 1);
    return 0;
}
