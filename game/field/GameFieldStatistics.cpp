// The developers' play statistics: one semicolon-separated table per player,
// a row per level, folded into "Result.csv" on request; and the level log, the
// board's per-square values and the bonuses used of every level won.

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdio>
#include <mutex>
#include <string_view>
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

// Only the two header lines go through this code page. The level names in the rows are written
// with the bytes they already hold.
constexpr int kCaptionCodePage = 1251;
// The keys of the field's values that the rows' time fields hold, in file order.
const char* const kLevelTimeKeys[] = {"LevelTime", "PlayerTime", "PercentTime", "NumTrys", "FieldLength",
                                      "TotalSquares"};
// Index of "NumTrys" in kLevelTimeKeys and in a row's times, so the two must move together. It is
// the one time field that accumulates over writes instead of being replaced.
constexpr std::size_t kNumTrys = 3;

// The keys are made once: a table of 64 rows looks each up many times.
const std::string& ChainKey(int length)
{
    // A local static is built on the first call only, and the language makes that first call
    // thread-safe.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> made;
        for (int n = 3; n <= 12; ++n)
            made.push_back("NumberOfChain" + std::to_string(n));
        return made;
    }();
    // There is no range check: length must be 3 to 12, which maps to index 0 to 9.
    return keys[static_cast<std::size_t>(length - 3)];
}

// As sscanf's "%d": leading white space, a sign, digits; 0 when there are none.
// Values past the int range stop at its ends.
int ReadDecimal(std::string_view field)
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
        // Capping after every digit keeps the multiplication far from overflow, however long the
        // digit run is. The cap is one above INT_MAX so that "-2147483648" still comes out
        // exactly.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    // A positive number that hit the cap, 2147483648, comes down to 2147483647 here.
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The first `count` fields of the line, views into it; missing ones empty.
template <std::size_t count>
std::array<std::string_view, count> SplitFields(const std::string& line)
{
    // The views point into the caller's string, so the line must outlive the returned array and
    // stay unchanged while it is used.
    std::array<std::string_view, count> fields{};
    const std::string_view text(line);
    std::size_t start = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t end = text.find(';', start);
        // The last field needs no closing semicolon: "7;Cave;+" gives "7", "Cave" and "+", and the
        // remaining entries keep their empty views.
        fields[i] = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return fields;
}

// The lines after the header that are longer than ten characters.
std::vector<std::string> DataLines(const std::string& text)
{
    std::vector<std::string> lines;
    // Starting at the first line break is what drops the header. A text without any line break
    // therefore has no data lines.
    std::size_t start = text.find('\n');
    while (start != std::string::npos) {
        ++start;
        const std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // This also drops the empty piece that follows the final line break of a file.
        if (line.size() > 10)
            lines.push_back(std::move(line));
        // Either the next line break, which the loop steps over, or npos, which ends it.
        start = end;
    }
    return lines;
}

// A disk file whole, "" when it is missing or cannot be read.
std::string ReadDiskText(const std::string& path)
{
    int size = 0;
    const std::unique_ptr<char[]> data = ReadAndCloseFile(OpenDiskFileForReading(path), &size);
    // The length is passed explicitly, so the text is not cut at a zero byte.
    return data ? std::string(data.get(), static_cast<std::size_t>(size)) : std::string();
}

// The default six significant digits, with a decimal comma.
std::string AverageText(double value)
{
    char buffer[64];
    // to_chars ignores the locale, so the separator is a point that the replacement below can rely
    // on. 10.0 / 3 becomes "3,33333", and 1234567 becomes "1,23457e+06".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    std::string text(buffer, result.ptr);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

// Each caption gets its separator, the last one too, as the data rows also end in a semicolon.
std::string Captions(std::initializer_list<const char*> captions)
{
    std::string text;
    for (const char* caption : captions)
        text += std::string(caption) + "; ";
    return text;
}

std::mutex& SummaryMutex()
{
    // Built on first use, so it does not depend on the order in which globals are initialised.
    static std::mutex mutex;
    return mutex;
}

}  // namespace

// The 21 captions must stay in the column order of FormatStatisticsRow. Loading skips this line,
// so a change here does not affect how old files are read, but it would mislabel their columns.
std::string GameField::StatisticsHeader()
{
    return Captions({"номер уровня", "имя уровня", "пройден", "время на уровень", "потраченое время на уровень",
                     "потраченое время на уровень в %", "неудачных попыток", "длина уровня", "всего убрано фишек",
                     "цепочек из фишек", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "Restarts"});
}

std::string GameField::StatisticsSummaryHeader()
{
    // 19 captions: the level, the sample size and the 17 values that StatisticsSummaryText writes.
    // The level name and the field length have no column here.
    return Captions({"номер уровня", "выборка", "время на уровень", "потраченое время на уровень",
                     "потраченое время на уровень в %", "неудачных попыток", "всего убрано фишек", "цепочек из фишек",
                     "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "Restarts"});
}

GameField::StatisticsRow GameField::EmptyStatisticsRow(int level)
{
    StatisticsRow row;
    row.level = level;
    return row;
}

std::string GameField::FormatStatisticsRow(const StatisticsRow& row)
{
    // Wide enough that ten int counts cannot overflow the sum.
    long long chainSum = 0;
    // A row counts as played once anything beyond its level number differs from the blank state: a
    // name, a mark other than "-", a restart, a time or a chain.
    bool played = !row.levelName.empty() || row.completed != "-" || row.restarts != 0;
    for (int time : row.times)
        played = played || time != 0;
    for (int count : row.chains) {
        chainSum += count;
        played = played || count != 0;
    }
    std::string text = std::to_string(row.level) + ";" + row.levelName + ";" + row.completed + ";";
    for (int time : row.times)
        text += std::to_string(time) + ";";
    // An unplayed row leaves the sum blank while its other numbers are written as 0. Chains of 4
    // and 2 with the rest zero give "6;".
    text += (played ? std::to_string(chainSum) : std::string()) + ";";
    for (int count : row.chains)
        text += std::to_string(count) + ";";
    text += std::to_string(row.restarts) + ";";
    return text;
}

// Columns: 0 level, 1 name, 2 completed mark, 3 to 8 times, 10 to 19 chains, 20 restarts. Every
// one of them is assigned, with 0 or "" for a missing field, so a caller can reuse one row for
// many lines without old values showing through.
void GameField::ParseStatisticsRow(StatisticsRow& row, const std::string& line)
{
    // Field 9, the chain sum, is computed, never read; fields past 20 are not read.
    const std::array<std::string_view, 21> fields = SplitFields<21>(line);
    row.level = ReadDecimal(fields[0]);
    row.levelName.assign(fields[1]);
    row.completed.assign(fields[2]);
    for (std::size_t i = 0; i < row.times.size(); ++i)
        row.times[i] = ReadDecimal(fields[3 + i]);
    for (std::size_t i = 0; i < row.chains.size(); ++i)
        row.chains[i] = ReadDecimal(fields[10 + i]);
    row.restarts = ReadDecimal(fields[20]);
}

std::vector<GameField::StatisticsRow> GameField::ReadStatisticsRows(const std::string& text)
{
    // One slot per level, with the index equal to the level number. Levels the text does not
    // mention keep their empty row, so the result has the same size for any input.
    std::vector<StatisticsRow> rows(kStatisticsLevels);
    for (int level = 0; level < kStatisticsLevels; ++level)
        rows[static_cast<std::size_t>(level)].level = level;
    StatisticsRow row;
    for (const std::string& line : DataLines(text)) {
        ParseStatisticsRow(row, line);
        // Swapping moves the strings without copying them. The old slot content left in row is
        // overwritten by the next parse. If a level occurs twice, the later line wins.
        if (row.level >= 0 && row.level < kStatisticsLevels)
            std::swap(rows[static_cast<std::size_t>(row.level)], row);
    }
    return rows;
}

// Writes the rows in the order given. The header is converted to the code page, but the rows are
// appended as they are.
std::string GameField::StatisticsFileText(const std::vector<StatisticsRow>& rows)
{
    std::string text = Utf8ToCodePage(StatisticsHeader(), kCaptionCodePage) + "\n";
    for (const StatisticsRow& row : rows)
        text += FormatStatisticsRow(row) + "\n";
    return text;
}

std::string GameField::StatisticsSummaryText(const std::vector<std::string>& files)
{
    // The time fields summed: all but "FieldLength".
    static const std::size_t kSummed[] = {0, 1, 2, kNumTrys, 5};
    // Doubles, so that adding up int fields from many players cannot overflow.
    struct Totals {
        double summed[5] = {};
        double chains[10] = {};
        double restarts = 0;
        int count = 0;
    };
    std::vector<Totals> totals(kStatisticsLevels);
    StatisticsRow row;
    for (const std::string& file : files)
        for (const std::string& line : DataLines(file)) {
            ParseStatisticsRow(row, line);
            // Only levels marked "+" enter the averages, so the sample size is the number of
            // players who completed the level. The range test must come before the index below.
            if (row.completed != "+" || row.level < 0 || row.level >= kStatisticsLevels)
                continue;
            Totals& t = totals[static_cast<std::size_t>(row.level)];
            // kSummed skips index 4, the field length, so summed[4] takes times[5].
            for (int i = 0; i < 5; ++i)
                t.summed[i] += row.times[kSummed[i]];
            for (std::size_t i = 0; i < row.chains.size(); ++i)
                t.chains[i] += row.chains[i];
            t.restarts += row.restarts;
            ++t.count;
        }

    std::string text = Utf8ToCodePage(StatisticsSummaryHeader(), kCaptionCodePage) + "\n";
    for (int level = 0; level < kStatisticsLevels; ++level) {
        const Totals& t = totals[static_cast<std::size_t>(level)];
        text += std::to_string(level) + ";" + std::to_string(t.count) + ";";
        if (t.count == 0) {
            // Without a sample there is nothing to divide by. The 17 zeros match the other branch:
            // 5 times, the chain sum, 10 chain lengths and the restarts.
            for (int i = 0; i < 17; ++i)
                text += "0;";
        } else {
            const double n = t.count;
            double chainSum = 0;
            for (double c : t.chains)
                chainSum += c;
            for (double v : t.summed)
                text += AverageText(v / n) + ";";
            // The average of all chains is the sum of the ten totals over the sample: totals of 6
            // and 3 from 2 players give "4,5".
            text += AverageText(chainSum / n) + ";";
            for (double c : t.chains)
                text += AverageText(c / n) + ";";
            text += AverageText(t.restarts / n) + ";";
        }
        text += "\n";
    }
    return text;
}

// One table per player: the profile's unique name plus the player's id. The result is empty
// without a game state, and callers take an empty path as a reason to write nothing.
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

// Reads the player's whole table, changes the row of the current level and writes everything back,
// so the other levels survive.
void GameField::WriteStatisticsRow()
{
    const std::string path = StatisticsFilePath();
    if (path.empty())
        return;
    // A fresh data folder has no "Log/CommonLog" yet.
    CreateDirectoryTree(path.substr(0, path.rfind('/')));
    // A missing file reads as "", which still yields a full set of empty rows, so the first write
    // creates the complete table.
    std::vector<StatisticsRow> rows = ReadStatisticsRows(ReadDiskText(path));
    // For a level outside the table the file is still rewritten, but no row changes and the
    // counters on the field are kept.
    const bool merged = levelNumber >= 0 && levelNumber < kStatisticsLevels;
    if (merged) {
        StatisticsRow& row = rows[static_cast<std::size_t>(levelNumber)];
        row.levelName = statistics.GetString("LevelName", levelName);
        row.completed = statistics.GetString("Completed", "-");
        // These fields describe the latest play and replace the stored ones. NumTrys is left out
        // because it is added further down.
        for (std::size_t i = 0; i < row.times.size(); ++i)
            if (i != kNumTrys)
                row.times[i] = statistics.GetInt(kLevelTimeKeys[i], 0);
        for (int n = 3; n <= 12; ++n)
            row.chains[static_cast<std::size_t>(n - 3)] = statistics.GetInt(ChainKey(n), 0);
        // A file may hold any count: the sum stops at the int range.
        const auto add = [](int stored, int more) {
            // The addition is done in long long first, because adding two ints could overflow
            // before the clamp sees the result.
            return static_cast<int>(std::clamp<long long>(static_cast<long long>(stored) + more, INT_MIN, INT_MAX));
        };
        // With 3 attempts stored and 2 on the field the row becomes 5. Clearing the field's
        // counter after the write keeps those 2 from being added again next time.
        row.times[kNumTrys] = add(row.times[kNumTrys], statistics.GetInt("NumTrys", 0));
        row.restarts = add(row.restarts, statistics.GetInt("NumRestart", 0));
    }
    // The attempts stay counted on the field until a write has kept them.
    if (WriteFileSafely(path, StatisticsFileText(rows)) && merged) {
        statistics.SetInt("NumTrys", 0);
        statistics.SetInt("NumRestart", 0);
    }
}

bool GameField::BuildStatisticsSummary(const std::string& saveFolder)
{
    // Two summaries at once would write the same Result.csv, so the lock is held from the listing
    // to the write.
    std::lock_guard<std::mutex> guard(SummaryMutex());
    const std::string folder = JoinPath(saveFolder, "Log/CommonLog");
    std::vector<std::string> files;
    for (const std::string& path : FindFilesOnDisk(folder + "/*.csv", FileAttributeFilter::NotFolder())) {
        const std::size_t slash = path.find_last_of('/');
        // Result.csv is this method's own output and not a player's table. ".csv" alone is too
        // short to pass, and "A.CSV" fails the exact comparison.
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        // The listing ignores case; the choice does not.
        if (name.size() < 5 || name.compare(name.size() - 3, 3, "csv") != 0 || name == "Result.csv")
            continue;
        // A file that cannot be read comes back as "" and adds no rows, so it does not stop the
        // summary.
        files.push_back(ReadDiskText(path));
    }
    // With no player tables at all the file is still written, with a zero row for each level.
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

// Keeps one "Level" element per level name in the player's log: the old entry is removed and the
// new one goes to the end.
void GameField::WriteLevelLog(const std::string& name)
{
    const std::string path = LevelLogPath();
    if (path.empty())
        return;
    TiXmlDocument document;
    bool loaded = false;
    if (FileExists(path)) {
        const std::string text = ReadDiskText(path);
        // A text that parses but has no root element also counts as unreadable, since the code
        // below needs the root.
        loaded = Xml::ParsePaddedText(document, text) && document.RootElement();
        if (!loaded)
            LogError("The level log " + path + " cannot be read: it starts again");
    }
    if (!loaded) {
        // Discards whatever a failed parse left behind before the new root goes in.
        document.Clear();
        Xml::AddChild(&document, "root");
    }
    TiXmlElement* root = document.RootElement();
    for (TiXmlElement* level = root->FirstChildElement("Level"); level; level = level->NextSiblingElement("Level")) {
        const char* levelName = level->Attribute("name");
        if (levelName && name == levelName) {
            // RemoveChild deletes the element, so the loop has to stop here: its step would read
            // the sibling from freed memory.
            root->RemoveChild(level);
            break;
        }
    }
    TiXmlElement* level = Xml::AddChild(root, "Level");
    level->SetAttribute("name", name);
    for (int row = 0; row < usedHeight; ++row) {
        std::string line;
        // The max keeps a negative width from turning into a huge unsigned size.
        line.reserve(static_cast<std::size_t>(std::max(usedWidth, 0)) * 4);
        for (int col = 0; col < usedWidth; ++col) {
            // Truncated, and kept to the four digits of the column.
            const float value = HasSquare(col, row) ? GetSquare(col, row)->logValue : 0.0f;
            // 19.7 is cut to 19 and written as "0013"; 70000 is held at 65535. Four digits per
            // square let a reader split the line by position.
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
        // Only bonus 2 has its second square written, so a reader should expect x2 and y2 on those
        // entries alone.
        if (entry.bonus == 2) {
            one->SetAttribute("x2", entry.col2);
            one->SetAttribute("y2", entry.row2);
        }
    }
    TiXmlPrinter printer;
    document.Accept(&printer);
    WriteFileSafely(path, printer.Str());
}
