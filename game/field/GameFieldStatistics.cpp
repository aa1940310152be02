// The developers' play statistics: one semicolon-separated table per player,
// a row per level, folded into "Result.csv" on request; and the level log, the
// board's per-square values and the bonuses used of every level won.

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdio>
#include <mutex>
#include <utility>

#include "foundation/FileAccess.h"
#include "foundation/FileListing.h"
#include "foundation/Log.h"
#include "foundation/SafeWrite.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "game/field/ChipAtlas.h"
#include "game/field/GameField.h"
#include "game/state/GameInfo.h"
#include "game/state/ProfilePath.h"

namespace {

constexpr int kCaptionCodePage = 1251;
const char* const kLevelTimeKeys[] = {"LevelTime", "PlayerTime", "PercentTime", "NumTrys", "FieldLength",
                                      "TotalSquares"};

// The keys are made once: a table of 64 rows looks each up many times.
const std::string& ChainKey(int length)
{
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> made;
        for (int n = 3; n <= 12; ++n)
            made.push_back("NumberOfChain" + std::to_string(n));
        return made;
    }();
    return keys[static_cast<std::size_t>(length - 3)];
}

// As sscanf's "%d": leading white space, a sign, digits; 0 when there are none.
// Values past the int range stop at its ends.
int ReadDecimal(const std::string& field)
{
    std::size_t i = 0;
    while (i < field.size() && std::isspace(static_cast<unsigned char>(field[i])))
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-'))
        negative = field[i++] == '-';
    long long value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        value = value * 10 + (field[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

std::vector<std::string> SplitFields(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = line.find(';', start);
        fields.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return fields;
        start = end + 1;
    }
}

// The lines after the header that are longer than ten characters.
std::vector<std::string> DataLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = text.find('\n');
    while (start != std::string::npos) {
        ++start;
        const std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > 10)
            lines.push_back(std::move(line));
        start = end;
    }
    return lines;
}

// A disk file whole, "" when it is missing or cannot be read.
std::string ReadDiskText(const std::string& path)
{
    int size = 0;
    const std::unique_ptr<char[]> data = ReadAndCloseFile(OpenDiskFileForReading(path), &size);
    return data ? std::string(data.get(), static_cast<std::size_t>(size)) : std::string();
}

// The default six significant digits, with a decimal comma.
std::string AverageText(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    std::string text(buffer, result.ptr);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

std::string Captions(std::initializer_list<const char*> captions)
{
    std::string text;
    for (const char* caption : captions)
        text += std::string(caption) + "; ";
    return text;
}

std::mutex& SummaryMutex()
{
    static std::mutex mutex;
    return mutex;
}

}  // namespace

std::string GameField::StatisticsHeader()
{
    return Captions({"номер уровня", "имя уровня", "пройден", "время на уровень", "потраченое время на уровень",
                     "потраченое время на уровень в %", "неудачных попыток", "длина уровня", "всего убрано фишек",
                     "цепочек из фишек", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "Restarts"});
}

std::string GameField::StatisticsSummaryHeader()
{
    return Captions({"номер уровня", "выборка", "время на уровень", "потраченое время на уровень",
                     "потраченое время на уровень в %", "неудачных попыток", "всего убрано фишек", "цепочек из фишек",
                     "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "Restarts"});
}

DataElemSet GameField::EmptyStatisticsRow(int level)
{
    DataElemSet row;
    row.SetInt("Level", level);
    row.SetString("LevelName", "");
    row.SetString("Completed", "-");
    for (const char* key : kLevelTimeKeys)
        row.SetInt(key, 0);
    for (int n = 3; n <= 12; ++n)
        row.SetInt(ChainKey(n), 0);
    row.SetInt("NumRestart", 0);
    return row;
}

std::string GameField::FormatStatisticsRow(const DataElemSet& row)
{
    const std::string name = row.GetString("LevelName", "");
    const std::string completed = row.GetString("Completed", "-");
    const int restarts = row.GetInt("NumRestart", 0);
    int times[6];
    int chains[10];
    long long chainSum = 0;
    bool played = !name.empty() || completed != "-" || restarts != 0;
    for (std::size_t i = 0; i < 6; ++i) {
        times[i] = row.GetInt(kLevelTimeKeys[i], 0);
        played = played || times[i] != 0;
    }
    for (int n = 3; n <= 12; ++n) {
        chains[n - 3] = row.GetInt(ChainKey(n), 0);
        chainSum += chains[n - 3];
        played = played || chains[n - 3] != 0;
    }
    std::string text = std::to_string(row.GetInt("Level", 0)) + ";" + name + ";" + completed + ";";
    for (int time : times)
        text += std::to_string(time) + ";";
    text += (played ? std::to_string(chainSum) : std::string()) + ";";
    for (int count : chains)
        text += std::to_string(count) + ";";
    text += std::to_string(restarts) + ";";
    return text;
}

void GameField::ParseStatisticsRow(DataElemSet& row, const std::string& line)
{
    const std::vector<std::string> fields = SplitFields(line);
    const auto field = [&fields](std::size_t i) { return i < fields.size() ? fields[i] : std::string(); };
    row.SetInt("Level", ReadDecimal(field(0)));
    row.SetString("LevelName", field(1));
    row.SetString("Completed", field(2));
    for (std::size_t i = 0; i < 6; ++i)
        row.SetInt(kLevelTimeKeys[i], ReadDecimal(field(3 + i)));
    // Field 9, the chain sum, is computed, never read.
    for (int n = 3; n <= 12; ++n)
        row.SetInt(ChainKey(n), ReadDecimal(field(static_cast<std::size_t>(7 + n))));
    row.SetInt("NumRestart", ReadDecimal(field(20)));
}

std::vector<DataElemSet> GameField::ReadStatisticsRows(const std::string& text)
{
    std::vector<DataElemSet> rows;
    rows.reserve(kStatisticsLevels);
    // Copies of one empty row: a copy clones the tree, with no key compared.
    const DataElemSet empty = EmptyStatisticsRow(0);
    for (int level = 0; level < kStatisticsLevels; ++level) {
        rows.push_back(empty);
        rows.back().SetInt("Level", level);
    }
    // Every row holds the same keys and a parse sets them all, so the row
    // swapped out is reused for the next line rather than made again.
    DataElemSet row;
    for (const std::string& line : DataLines(text)) {
        ParseStatisticsRow(row, line);
        const int level = row.GetInt("Level", -1);
        if (level >= 0 && level < kStatisticsLevels)
            std::swap(rows[static_cast<std::size_t>(level)], row);
    }
    return rows;
}

std::string GameField::StatisticsFileText(const std::vector<DataElemSet>& rows)
{
    std::string text = Utf8ToCodePage(StatisticsHeader(), kCaptionCodePage) + "\n";
    for (const DataElemSet& row : rows)
        text += FormatStatisticsRow(row) + "\n";
    return text;
}

std::string GameField::StatisticsSummaryText(const std::vector<std::string>& files)
{
    static const char* const kSummed[] = {"LevelTime", "PlayerTime", "PercentTime", "NumTrys", "TotalSquares"};
    struct Totals {
        double summed[5] = {};
        double chains[10] = {};
        double restarts = 0;
        int count = 0;
    };
    std::vector<Totals> totals(kStatisticsLevels);
    DataElemSet row;
    for (const std::string& file : files)
        for (const std::string& line : DataLines(file)) {
            ParseStatisticsRow(row, line);
            const int level = row.GetInt("Level", -1);
            if (row.GetString("Completed", "") != "+" || level < 0 || level >= kStatisticsLevels)
                continue;
            Totals& t = totals[static_cast<std::size_t>(level)];
            for (int i = 0; i < 5; ++i)
                t.summed[i] += row.GetInt(kSummed[i], 0);
            for (int n = 3; n <= 12; ++n)
                t.chains[n - 3] += row.GetInt(ChainKey(n), 0);
            t.restarts += row.GetInt("NumRestart", 0);
            ++t.count;
        }

    std::string text = Utf8ToCodePage(StatisticsSummaryHeader(), kCaptionCodePage) + "\n";
    for (int level = 0; level < kStatisticsLevels; ++level) {
        const Totals& t = totals[static_cast<std::size_t>(level)];
        text += std::to_string(level) + ";" + std::to_string(t.count) + ";";
        if (t.count == 0) {
            for (int i = 0; i < 17; ++i)
                text += "0;";
        } else {
            const double n = t.count;
            double chainSum = 0;
            for (double c : t.chains)
                chainSum += c;
            for (double v : t.summed)
                text += AverageText(v / n) + ";";
            text += AverageText(chainSum / n) + ";";
            for (double c : t.chains)
                text += AverageText(c / n) + ";";
            text += AverageText(t.restarts / n) + ";";
        }
        text += "\n";
    }
    return text;
}

std::string GameField::StatisticsFilePath()
{
    GameInfo* info = Info();
    if (!info)
        return std::string();
    const std::string name = info->GetUniqueName();
    return ProfileFilePath(JoinPath(info->GetSaveFolder(), "Log/CommonLog"), name,
                           "_" + std::to_string(PlayerNameId()) + ".csv");
}

std::string GameField::LevelLogPath()
{
    GameInfo* info = Info();
    if (!info)
        return std::string();
    const std::string name = info->GetUniqueName();
    const std::string folder = JoinPath(info->GetSaveFolder(), "Log");
    // The name checked on its own, then with the file's prefix.
    if (ProfileFilePath(folder, name, ".xml").empty())
        return std::string();
    return JoinPath(folder, "log_" + name + ".xml");
}

void GameField::WriteStatisticsRow()
{
    const std::string path = StatisticsFilePath();
    if (path.empty())
        return;
    // A fresh data folder has no "Log/CommonLog" yet.
    CreateDirectoryTree(path.substr(0, path.rfind('/')));
    std::vector<DataElemSet> rows = ReadStatisticsRows(ReadDiskText(path));
    const bool merged = levelNumber >= 0 && levelNumber < kStatisticsLevels;
    if (merged) {
        DataElemSet& row = rows[static_cast<std::size_t>(levelNumber)];
        row.SetString("LevelName", statistics.GetString("LevelName", levelName));
        row.SetString("Completed", statistics.GetString("Completed", "-"));
        for (const char* key : {"LevelTime", "PlayerTime", "PercentTime", "FieldLength", "TotalSquares"})
            row.SetInt(key, statistics.GetInt(key, 0));
        for (int n = 3; n <= 12; ++n)
            row.SetInt(ChainKey(n), statistics.GetInt(ChainKey(n), 0));
        for (const char* key : {"NumTrys", "NumRestart"})
            row.SetInt(key, row.GetInt(key, 0) + statistics.GetInt(key, 0));
    }
    // The attempts stay counted on the field until a write has kept them.
    if (WriteFileSafely(path, StatisticsFileText(rows)) && merged) {
        statistics.SetInt("NumTrys", 0);
        statistics.SetInt("NumRestart", 0);
    }
}

bool GameField::BuildStatisticsSummary(const std::string& saveFolder)
{
    std::lock_guard<std::mutex> guard(SummaryMutex());
    const std::string folder = JoinPath(saveFolder, "Log/CommonLog");
    std::vector<std::string> files;
    for (const std::string& path : FindFilesOnDisk(folder + "/*.csv", FileAttributeFilter::NotFolder())) {
        const std::size_t slash = path.find_last_of('/');
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        // The listing ignores case; the choice does not.
        if (name.size() < 5 || name.compare(name.size() - 3, 3, "csv") != 0 || name == "Result.csv")
            continue;
        files.push_back(ReadDiskText(path));
    }
    return WriteFileSafely(JoinPath(folder, "Result.csv"), StatisticsSummaryText(files));
}

void GameField::BuildStatisticsSummary()
{
    GameInfo* info = Info();
    if (!info) {
        LogError("ProcessLogs: there is no game state to find the statistics in");
        return;
    }
    BuildStatisticsSummary(info->GetSaveFolder());
}

void GameField::WriteLevelLog(const std::string& name)
{
    const std::string path = LevelLogPath();
    if (path.empty())
        return;
    TiXmlDocument document;
    bool loaded = false;
    if (FileExists(path)) {
        const std::string text = ReadDiskText(path);
        loaded = Xml::ParsePaddedText(document, text) && document.RootElement();
        if (!loaded)
            LogError("The level log " + path + " cannot be read: it starts again");
    }
    if (!loaded) {
        document.Clear();
        Xml::AddChild(&document, "root");
    }
    TiXmlElement* root = document.RootElement();
    for (TiXmlElement* level = root->FirstChildElement("Level"); level; level = level->NextSiblingElement("Level")) {
        const char* levelName = level->Attribute("name");
        if (levelName && name == levelName) {
            root->RemoveChild(level);
            break;
        }
    }
    TiXmlElement* level = Xml::AddChild(root, "Level");
    level->SetAttribute("name", name);
    for (int row = 0; row < usedHeight; ++row) {
        std::string line;
        line.reserve(static_cast<std::size_t>(std::max(usedWidth, 0)) * 4);
        for (int col = 0; col < usedWidth; ++col) {
            // Truncated, and kept to the four digits of the column.
            const float value = HasSquare(col, row) ? GetSquare(col, row)->logValue : 0.0f;
            line += FormatHex4(static_cast<int>(std::clamp(value, 0.0f, 65535.0f)));
        }
        Xml::AddChild(level, "Line")->InsertEndChild(TiXmlText(line));
    }
    TiXmlElement* bonuses = Xml::AddChild(level, "BonusLog");
    for (const BonusLogEntry& entry : bonusLog) {
        TiXmlElement* one = Xml::AddChild(bonuses, "OneBonus");
        one->SetAttribute("bonus", entry.bonus);
        one->SetAttribute("x", entry.col);
        one->SetAttribute("y", entry.row);
        one->SetAttribute("used", entry.used ? 1 : 0);
        if (entry.bonus == 2) {
            one->SetAttribute("x2", entry.col2);
            one->SetAttribute("y2", entry.row2);
        }
    }
    TiXmlPrinter printer;
    document.Accept(&printer);
    WriteFileSafely(path, printer.Str());
}
