// The play statistics: the per-player table with its rows and Windows-1251
// captions, the merge of a level's values, the summary over every player's
// table, the level log, and what the level's end writes.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "field_fixture.h"
#include "foundation/SafeWrite.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlDocument.h"
#include "game/field/FieldReceiver.h"
#include "play_support.h"

namespace {

using fieldtest::FieldTest;
using fieldtest::ReadFile;

// What follows the level number in the row of an unplayed level: a blank name, "-", six zero
// values, a blank chain sum, ten chain counts and the restarts. The blank sum sets it apart from a
// played row without chains, which has 0 there.
const std::string kEmptyTail = ";;-;0;0;0;0;0;0;;0;0;0;0;0;0;0;0;0;0;0;";

// Cuts at '\n' and drops it. Text after the last '\n' still counts as a line, but a final '\n'
// adds no empty one, so a header and 64 rows give exactly 65 entries. A '\r' would stay in its
// line.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

TEST(StatisticsRows, FormatAndParse)
{
    EXPECT_EQ(GameField::FormatStatisticsRow(GameField::EmptyStatisticsRow(7)), "7" + kEmptyTail);

    GameField::StatisticsRow row = GameField::EmptyStatisticsRow(3);
    row.levelName = "t04";
    row.completed = "+";
    row.times = {120, 45, 37, 2, 18, 90};
    row.chains[0] = 5;
    row.chains[9] = 1;
    row.restarts = 4;
    // The 6 after the six times is no field of the row: the formatter adds up the chain counts, 5
    // + 1. Ten counts follow it, so chains[9] stands just before the 4 restarts.
    const std::string line = "3;t04;+;120;45;37;2;18;90;6;5;0;0;0;0;0;0;0;0;1;4;";
    EXPECT_EQ(GameField::FormatStatisticsRow(row), line);
    GameField::StatisticsRow back;
    GameField::ParseStatisticsRow(back, line);
    EXPECT_EQ(GameField::FormatStatisticsRow(back), line);
    EXPECT_TRUE(back == row);

    // A level only restarted is played: its chain sum is written.
    GameField::StatisticsRow restarted = GameField::EmptyStatisticsRow(1);
    restarted.restarts = 1;
    EXPECT_EQ(GameField::FormatStatisticsRow(restarted), "1;;-;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;1;");

    using Row = GameField::StatisticsRow;
    // Lambdas without captures convert to the plain function pointers the table below stores, so
    // each case can name the one field it checks.
    const auto level = [](const Row& r) { return r.level; };
    const auto levelTime = [](const Row& r) { return r.times[0]; };
    const auto playerTime = [](const Row& r) { return r.times[1]; };
    const auto chain3 = [](const Row& r) { return r.chains[0]; };
    const auto chain12 = [](const Row& r) { return r.chains[9]; };
    const auto restarts = [](const Row& r) { return r.restarts; };
    const struct {
        const char* line;
        int (*field)(const Row&);
        int value;
    } reads[] = {
        {" 12x;a;+;", level, 12},      // as "%d": spaces, then digits up to the first other byte
        {"-3;", level, -3},
        {"+8;", level, 8},
        {"x;", level, 0},
        {"99999999999;", level, 2147483647},
        {"1;n;+;5", levelTime, 5},     // the last field without its ';'
        {"1;n;+;5", playerTime, 0},    // past the line: 0
        {"1;n;+;0;0;0;0;0;0;777;9", chain3, 9},  // the chain sum is not read
        {"1;n;+;0;0;0;0;0;0;;0;0;0;0;0;0;0;0;0;3;6;", chain12, 3},
        {"1;n;+;0;0;0;0;0;0;;0;0;0;0;0;0;0;0;0;3;6;", restarts, 6},
        {"1;n;+;0;0;0;0;0;0;;0;0;0;0;0;0;0;0;0;3;6;7;8;", restarts, 6},  // fields past the row are not read
    };
    for (const auto& r : reads) {
        Row parsed;
        // No case expects -100, so a parse that left the level or the restarts untouched would
        // fail here instead of passing on a leftover value.
        parsed.restarts = parsed.level = -100;
        GameField::ParseStatisticsRow(parsed, r.line);
        EXPECT_EQ(r.field(parsed), r.value) << r.line;
    }
    // A parse sets every field, whatever the row held.
    Row shortLine = row;
    GameField::ParseStatisticsRow(shortLine, "5");
    EXPECT_EQ(shortLine.levelName, "");
    EXPECT_EQ(shortLine.completed, "");
    // With completed blank instead of "-" this is not the empty row, so its chain sum is written
    // as 0 although nothing was played.
    EXPECT_EQ(GameField::FormatStatisticsRow(shortLine), "5;;;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;");
}

TEST(StatisticsRows, HeaderIsWindows1251AndRowsTakeTheirLevelsPlace)
{
    const std::string header = "номер уровня; имя уровня; пройден; время на уровень; потраченое время на уровень; "
                               "потраченое время на уровень в %; неудачных попыток; длина уровня; всего убрано фишек; "
                               "цепочек из фишек; 3; 4; 5; 6; 7; 8; 9; 10; 11; 12; Restarts; ";
    EXPECT_EQ(GameField::StatisticsHeader(), header);
    // "  short " would parse as level 0 with a blank completed field, yet row 0 has to come out
    // empty, so such a line is not taken as a row. Levels 64 and -1 lie outside 0 to 63 and are
    // left out too.
    const std::string text =
        GameField::StatisticsFileText(GameField::ReadStatisticsRows("junk header\n\n  short \n"
                                                                     "5;hand;+;1;2;3;4;5;6;;1;1;1;1;1;1;1;1;1;1;0;\n"
                                                                     "64;out;+;1;1;1;1;1;1;;0;0;0;0;0;0;0;0;0;0;0;\n"
                                                                     "-1;neg;+;1;1;1;1;1;1;;0;0;0;0;0;0;0;0;0;0;0;\r\n"));
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 65u);
    // Code page 1251 has one byte per letter, so 11 letters, a space and the ';' make 13 bytes. In
    // UTF-8 the same caption would take 24.
    EXPECT_EQ(lines[0].substr(0, 13), "\xED\xEE\xEC\xE5\xF0 \xF3\xF0\xEE\xE2\xED\xFF;");
    EXPECT_EQ(CodePageToUtf8(lines[0], 1251), header);
    for (int level = 0; level < 64; ++level) {
        if (level != 5) {
            EXPECT_EQ(lines[static_cast<std::size_t>(level + 1)], std::to_string(level) + kEmptyTail);
        }
    }
    // The line read had a blank chain sum; the 10 is worked out again from the ten counts of 1.
    EXPECT_EQ(lines[6], "5;hand;+;1;2;3;4;5;6;10;1;1;1;1;1;1;1;1;1;1;0;");
}

TEST(StatisticsRows, SummaryAveragesWonRowsWithADecimalComma)
{
    std::string none = GameField::StatisticsFileText(GameField::ReadStatisticsRows(""));
    // The summary takes the files' contents, not their paths, so it can be checked without a
    // folder. A level without won rows has sample 0, and its averages must come out as 0 although
    // there is nothing to divide by.
    const std::vector<std::string> empty = Lines(GameField::StatisticsSummaryText({none}));
    ASSERT_EQ(empty.size(), 65u);
    EXPECT_EQ(CodePageToUtf8(empty[0], 1251),
              "номер уровня; выборка; время на уровень; потраченое время на уровень; потраченое время на уровень в %; "
              "неудачных попыток; всего убрано фишек; цепочек из фишек; 3; 4; 5; 6; 7; 8; 9; 10; 11; 12; Restarts; ");
    for (int level = 0; level < 64; ++level)
        EXPECT_EQ(empty[static_cast<std::size_t>(level + 1)],
                  std::to_string(level) + ";0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;");

    const std::string first = "h\n2;a;+;10;20;30;1;99;100;;1;0;0;0;0;0;0;0;0;0;2;\n"
                              "3;a;-;10;10;10;10;10;10;;1;0;0;0;0;0;0;0;0;0;0;\n";
    const std::string second = "h\n2;b;+;15;21;30;2;7;101;;2;0;0;0;0;0;0;0;0;3;0;\n";
    const std::vector<std::string> lines = Lines(GameField::StatisticsSummaryText({first, second}));
    // Two won rows, so each value is halved: (10 + 15) / 2 = 12,5 and (100 + 101) / 2 = 100,5. The
    // chain sum is the average of 1 and 2 + 3, which is 3. The field lengths 99 and 7 have no
    // column here, nor have the name and the completed mark.
    EXPECT_EQ(lines[3], "2;2;12,5;20,5;30;1,5;100,5;3;1,5;0;0;0;0;0;0;0;0;1,5;1;");
    EXPECT_EQ(lines[4], "3;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;");  // lost rows are not counted
    // Six significant digits.
    const std::string third = "h\n1;c;+;1;0;0;0;0;0;;0;0;0;0;0;0;0;0;0;0;0;\n1;c;+;0;0;0;0;0;0;;0;0;0;0;0;0;0;0;0;0;0;\n"
                              "1;c;+;0;0;0;0;0;0;;0;0;0;0;0;0;0;0;0;0;0;\n";
    // Rows of one level within a single text are each counted: three samples with level times 1, 0
    // and 0 average to 1 / 3.
    EXPECT_EQ(Lines(GameField::StatisticsSummaryText({third}))[2].substr(0, 13), "1;3;0,333333;");
}

// Gives each test a game info with statistics on and a field at level 2, whose row is therefore
// Rows()[3], after the header and levels 0 and 1. The usual path is Play to fill the field's
// values, WriteStatisticsRow to merge them into the player's file, then Rows to read it back.
class StatisticsFiles : public FieldTest {
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        info = MakeInfo(0);
        // The id becomes the "_7" at the end of the row file's name, which RowsPath spells out.
        info->SetLocalInt("NameId", 7);
        info->StatisticsEnable(true);
        std::filesystem::create_directories(work_ / "save/Log/CommonLog");
        field = std::make_unique<GameField>("GameField");
        field->levelName = "t03";
        field->levelNumber = 2;
    }
    void TearDown() override
    {
        // The hook is global to the process, so it is cleared even when a test stopped early;
        // otherwise the failing step would carry over into later tests.
        SetSafeWriteFaultHook(nullptr);
        field.reset();
        info.reset();
        FieldTest::TearDown();
    }
    std::string RowsPath() const { return work_ / ("save/Log/CommonLog/" + info->GetUniqueName() + "_7.csv"); }
    std::string LogPath() const { return work_ / ("save/Log/log_" + info->GetUniqueName() + ".xml"); }
    std::string ResultPath() const { return work_ / "save/Log/CommonLog/Result.csv"; }
    std::vector<std::string> Rows() const { return Lines(ReadFile(RowsPath())); }

    // The field's values of a finished attempt.
    void Play(const char* completed, int tries, int restarts, int squares)
    {
        // These keys end up in the row in its own order: the percentage is the third of the six
        // values, NumTrys the fourth, and NumberOfChain4 the second chain count. A merge adds the
        // tries and restarts to the stored ones and replaces the rest.
        field->statistics.SetString("LevelName", "t03");
        field->statistics.SetString("Completed", completed);
        field->statistics.SetInt("LevelTime", 60);
        field->statistics.SetInt("PlayerTime", 30);
        field->statistics.SetInt("PercentTime", 50);
        field->statistics.SetInt("FieldLength", 12);
        field->statistics.SetInt("TotalSquares", squares);
        field->statistics.SetInt("NumberOfChain4", 2);
        field->statistics.SetInt("NumTrys", tries);
        field->statistics.SetInt("NumRestart", restarts);
    }

    std::unique_ptr<GameInfo> info;
    std::unique_ptr<GameField> field;
};

TEST_F(StatisticsFiles, TheFirstRowOfAFreshDataFolderMakesItsFolder)
{
    // SetUp made this folder, so it has to go again for the write to start without one.
    std::filesystem::remove_all(work_ / "save/Log/CommonLog");
    Play("-", 1, 0, 40);
    field->WriteStatisticsRow();
    EXPECT_EQ(Rows().size(), 65u);
}

TEST_F(StatisticsFiles, RowWritesMergeTheLevelAndKeepOtherRows)
{
    EXPECT_EQ(field->StatisticsFilePath(), RowsPath());
    Play("-", 1, 0, 40);
    field->WriteStatisticsRow();
    std::vector<std::string> rows = Rows();
    ASSERT_EQ(rows.size(), 65u);
    EXPECT_EQ(rows[3], "2;t03;-;60;30;50;1;12;40;2;0;2;0;0;0;0;0;0;0;0;0;");
    EXPECT_EQ(rows[1], "0" + kEmptyTail);
    // A successful write sets the count back to 0, so the same try is not added twice. The default
    // of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(field->statistics.GetInt("NumTrys", -1), 0);

    // A hand-edited row of another level passes through as it parses.
    std::string text = ReadFile(RowsPath());
    const std::string original = "10" + kEmptyTail;
    // The search includes both line ends so that only the whole row of level 10 matches; the + 1
    // keeps the first '\n'. The new text has spaces in the name, a chain sum of 0 that does not
    // fit its counts, and no last ';'.
    text.replace(text.find("\n" + original + "\n") + 1, original.size(), "10; edited ;+;7;7;7;7;7;7;0;1;0;0;0;0;0;0;0;0;0;3");
    fieldtest::WriteFile(RowsPath(), text);

    Play("+", 0, 2, 55);
    field->WriteStatisticsRow();
    rows = Rows();
    ASSERT_EQ(rows.size(), 65u);
    // Tries are 1 + 0 and restarts 0 + 2, while the squares are the new 55 and not 40 + 55.
    EXPECT_EQ(rows[3], "2;t03;+;60;30;50;1;12;55;2;0;2;0;0;0;0;0;0;0;0;2;");
    // The name keeps its spaces; the sum is worked out again as 1 and the last ';' is added.
    EXPECT_EQ(rows[11], "10; edited ;+;7;7;7;7;7;7;1;1;0;0;0;0;0;0;0;0;0;3;");
    EXPECT_EQ(field->statistics.GetInt("NumRestart", -1), 0);
    EXPECT_EQ(CodePageToUtf8(rows[0], 1251), GameField::StatisticsHeader());
}

TEST_F(StatisticsFiles, AWriteThatFailsAtRenameLeavesTheOldRowsAndTheCounts)
{
    Play("-", 1, 0, 40);
    field->WriteStatisticsRow();
    const std::string before = ReadFile(RowsPath());
    // Returning false makes that step fail, so the new text is prepared but never takes the old
    // file's place.
    SetSafeWriteFaultHook([](const char* step) { return std::string(step) != "rename"; });
    Play("+", 2, 1, 99);
    field->WriteStatisticsRow();
    SetSafeWriteFaultHook(nullptr);
    EXPECT_EQ(ReadFile(RowsPath()), before);
    // Nothing of the attempt is lost: the next write adds it.
    EXPECT_EQ(field->statistics.GetInt("NumTrys", -1), 2);
    field->WriteStatisticsRow();
    // The stored try and the two kept from the failed write make 3. Had the failure cleared the
    // counts, this would still be 1.
    EXPECT_EQ(Rows()[3], "2;t03;+;60;30;50;3;12;99;2;0;2;0;0;0;0;0;0;0;0;1;");
    // Neither the failed write nor the one after it may leave its temporary file in the folder.
    std::size_t leftovers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(work_ / "save/Log/CommonLog"))
        leftovers += entry.path().filename().string().find(".tmp") != std::string::npos;
    EXPECT_EQ(leftovers, 0u);
}

// A hand-edited file may hold any count: the attempts add up to the int range only.
TEST_F(StatisticsFiles, StoredCountsAddUpToTheIntRangeOnly)
{
    fieldtest::WriteFile(RowsPath(), "h\n2;t03;-;0;0;0;2147483647;0;0;;0;0;0;0;0;0;0;0;0;0;-2147483648;\n");
    Play("-", 5, -1, 40);
    field->WriteStatisticsRow();
    // 2147483647 + 5 stays at the upper end and -2147483648 - 1 at the lower. Plain int arithmetic
    // would overflow, which C++ leaves undefined.
    EXPECT_EQ(Rows()[3], "2;t03;-;60;30;50;2147483647;12;40;2;0;2;0;0;0;0;0;0;0;0;-2147483648;");
}

TEST_F(StatisticsFiles, ARefusedUniqueNameWritesNothing)
{
    // The unique name is part of both file names. One that steps out of the folder gives empty
    // paths, and both writers then do nothing.
    info->SetLocalString("UniqueName", "../evil");
    EXPECT_EQ(field->StatisticsFilePath(), "");
    EXPECT_EQ(field->LevelLogPath(), "");
    Play("+", 1, 0, 1);
    field->WriteStatisticsRow();
    field->WriteLevelLog("t03");
    EXPECT_TRUE(std::filesystem::is_empty(work_ / "save/Log/CommonLog"));
    EXPECT_FALSE(std::filesystem::exists(work_ / "save/evil.xml"));
}

TEST_F(StatisticsFiles, TheSummaryReadsEveryPlayersCsvButResultAndCapitals)
{
    const std::string folder = work_ / "save/Log/CommonLog/";
    const std::string won = "h\n4;a;+;10;10;10;1;1;10;;0;0;0;0;0;0;0;0;0;0;0;\n";
    fieldtest::WriteFile(folder + "UN1_3.csv", won);
    fieldtest::WriteFile(folder + "UN2_5.csv", "h\n4;a;+;20;20;20;1;1;20;;0;0;0;0;0;0;0;0;0;0;0;\n");
    fieldtest::WriteFile(folder + "X.CSV", won);
    // The old result holds two won rows of level 4. Its three lines show below that nothing was
    // rewritten, and had it been read as a player's file, the sample would be larger than 2.
    fieldtest::WriteFile(folder + "Result.csv", "h\n" + won.substr(2) + won.substr(2));
    fieldtest::WriteFile(folder + "notes.txt", won);
    std::filesystem::create_directories(folder + "dir.csv");
    const auto cwd = std::filesystem::current_path();

    info->ProcessLogs();  // no hook: nothing
    EXPECT_EQ(Lines(ReadFile(ResultPath())).size(), 3u);

    GameInfo::SetStatisticsSummaryHook([] { GameField::BuildStatisticsSummary(); });
    info->ProcessLogs();
    GameInfo::SetStatisticsSummaryHook(nullptr);
    const std::vector<std::string> lines = Lines(ReadFile(ResultPath()));
    ASSERT_EQ(lines.size(), 65u);
    // Only UN1_3.csv and UN2_5.csv count: sample 2, and (10 + 20) / 2 = 15. X.CSV, notes.txt, the
    // old result or the folder named dir.csv would change the sample or break the read.
    EXPECT_EQ(lines[5], "4;2;15;15;15;1;15;0;0;0;0;0;0;0;0;0;0;0;0;");
    // The working directory belongs to the whole process, so a summary that left it changed would
    // misdirect every later relative path.
    EXPECT_EQ(std::filesystem::current_path(), cwd);

    // Without its folder the summary writes nothing and says so.
    EXPECT_FALSE(GameField::BuildStatisticsSummary(work_ / "nowhere"));
}

// The main thread's row writes replace the file whole: a summary that scripts
// on other threads ask for reads the old rows or the new ones, never a part.
// Two summaries at once take turns.
TEST_F(StatisticsFiles, SummariesOnOtherThreadsReadWholeFilesWhileRowsAreWritten)
{
    // Level 4 is won once before the threads start and not written again, so every summary,
    // whenever it runs, has to show "4;1;".
    field->levelNumber = 4;
    Play("+", 0, 0, 10);
    field->WriteStatisticsRow();
    const std::string save = work_ / "save";
    std::atomic<int> bad{0};
    GameInfo::SetStatisticsSummaryHook([] { GameField::BuildStatisticsSummary(); });
    auto summarise = [&] {
        for (int i = 0; i < 30 && !bad; ++i) {
            info->ProcessLogs();
            const std::vector<std::string> lines = Lines(ReadFile(save + "/Log/CommonLog/Result.csv"));
            // A row file read half written could lack level 4, and a result read half written
            // could have fewer than 65 lines. A plain count is enough, as gtest's checks stay on
            // the main thread.
            if (lines.size() != 65u || lines[5].compare(0, 4, "4;1;") != 0)
                ++bad;
        }
    };
    std::thread one(summarise), two(summarise);
    for (int i = 0; i < 60; ++i) {
        // Levels 10 to 29, each written three times, so level 4's row is carried over unchanged by
        // each merge.
        field->levelNumber = 10 + i % 20;
        Play(i % 2 ? "+" : "-", 1, 1, i);
        field->WriteStatisticsRow();
    }
    // Both threads must have ended before the hook is taken away, since they call it through
    // ProcessLogs, and before the count of bad reads is final.
    one.join();
    two.join();
    GameInfo::SetStatisticsSummaryHook(nullptr);
    EXPECT_EQ(bad.load(), 0);
    EXPECT_EQ(Lines(ReadFile(RowsPath())).size(), 65u);
}

TEST_F(StatisticsFiles, TheLevelLogKeepsOneElementPerLevelLast)
{
    for (int col = 0; col < 2; ++col)
        field->squares.push_back(Square(col, 0));
    field->squares.push_back(Square(0, 1));
    field->RebuildBoard();
    // The three values cover the conversion to four hex digits: 255.9 loses its fraction and gives
    // 00FF, 4096 gives 1000, and 1e9 is held at FFFF.
    field->WritableSquare(0, 0)->logValue = 255.9f;
    field->WritableSquare(1, 0)->logValue = 4096.0f;
    field->WritableSquare(0, 1)->logValue = 1e9f;
    // Squares in columns and rows 0 and 1 give a used size of 3, so the log has three lines of
    // three cells, the last of each being zeros.
    ASSERT_EQ(field->usedWidth, 3);
    ASSERT_EQ(field->usedHeight, 3);

    field->WriteLevelLog("t03");
    field->WriteLevelLog("t01");
    // The flags false, true give used "1" and a second square in x2 and y2; true, false on the
    // next call give used "0" and no x2.
    field->AddBonusLog(2, IPoint(1, 0), IPoint(0, 1), false, true);
    field->AddBonusLog(0, IPoint(0, 0), IPoint(0, 0), true, false);
    // The second write of t03 replaces its element and puts it after t01, so the file's order is
    // that of the latest writes.
    field->WriteLevelLog("t03");

    TiXmlDocument document;
    ASSERT_TRUE(Xml::ParsePaddedText(document, ReadFile(LogPath())));
    EXPECT_EQ(ReadFile(LogPath()).find("<?xml"), std::string::npos);
    const TiXmlElement* root = document.RootElement();
    ASSERT_STREQ(root->Value(), "root");
    const TiXmlElement* first = root->FirstChildElement("Level");
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->Attribute("name"), "t01");
    EXPECT_STREQ(first->FirstChildElement("BonusLog")->Value(), "BonusLog");
    // t01 was written before any bonus was recorded; its BonusLog element is there all the same,
    // but empty.
    EXPECT_EQ(first->FirstChildElement("BonusLog")->FirstChildElement(), nullptr);
    const TiXmlElement* last = first->NextSiblingElement("Level");
    ASSERT_NE(last, nullptr);
    EXPECT_STREQ(last->Attribute("name"), "t03");
    EXPECT_EQ(last->NextSiblingElement("Level"), nullptr);
    std::vector<std::string> lines;
    for (const TiXmlElement* line = last->FirstChildElement("Line"); line; line = line->NextSiblingElement("Line"))
        lines.push_back(line->GetText() ? line->GetText() : "");
    EXPECT_EQ(lines, (std::vector<std::string>{"00FF10000000", "FFFF00000000", "000000000000"}));
    const TiXmlElement* swap = last->FirstChildElement("BonusLog")->FirstChildElement("OneBonus");
    ASSERT_NE(swap, nullptr);
    EXPECT_STREQ(swap->Attribute("bonus"), "2");
    EXPECT_STREQ(swap->Attribute("x"), "1");
    EXPECT_STREQ(swap->Attribute("y"), "0");
    EXPECT_STREQ(swap->Attribute("x2"), "0");
    EXPECT_STREQ(swap->Attribute("y2"), "1");
    EXPECT_STREQ(swap->Attribute("used"), "1");
    const TiXmlElement* taken = swap->NextSiblingElement("OneBonus");
    ASSERT_NE(taken, nullptr);
    EXPECT_STREQ(taken->Attribute("used"), "0");
    EXPECT_EQ(taken->Attribute("x2"), nullptr);

    // A damaged log starts again, with one line saying so.
    fieldtest::WriteFile(LogPath(), "<root><Level name=");
    field->WriteLevelLog("t05");
    TiXmlDocument again;
    ASSERT_TRUE(Xml::ParsePaddedText(again, ReadFile(LogPath())));
    EXPECT_STREQ(again.RootElement()->FirstChildElement("Level")->Attribute("name"), "t05");
    EXPECT_EQ(LogCount("cannot be read"), 1);
}

// The level's end writes the rows and, when won, the level log; with the
// statistics off it touches no file.
TEST_F(StatisticsFiles, LevelEndsAndRestartsWriteRowsWhileStatisticsAreOn)
{
    // 60 at the start and 15 left make a player time of 45, which is 75 percent of the level time.
    // The won row below shows these numbers.
    auto receiver = std::make_unique<playtest::PlainReceiver>(0, 0, 1, 1);
    receiver->initTime = 60;
    receiver->timer = 15;
    field->receivers.push_back(std::move(receiver));
    field->timeSinceLastPart = 5;
    field->ResetStatistics();

    info->StatisticsEnable(false);
    field->LoseLife();
    field->LevelWon();
    EXPECT_TRUE(std::filesystem::is_empty(work_ / "save/Log/CommonLog"));
    EXPECT_FALSE(std::filesystem::exists(LogPath()));

    info->StatisticsEnable(true);
    // The loss above was made with statistics off. The flag is cleared so that the next one starts
    // from a level not yet lost.
    field->lost = false;
    field->LoseLife();
    // One try and not two: the loss with statistics off left no count behind. A lost level has its
    // times written as 0.
    EXPECT_EQ(Rows()[3], "2;t03;-;0;0;0;1;0;0;0;0;0;0;0;0;0;0;0;0;0;0;");
    EXPECT_FALSE(std::filesystem::exists(LogPath()));
    field->statistics.SetInt("TotalSquares", 33);
    field->LevelWon();
    // The win replaces the mark, times and squares, but the earlier failed try stays in the row.
    EXPECT_EQ(Rows()[3], "2;t03;+;60;45;75;1;0;33;0;0;0;0;0;0;0;0;0;0;0;0;");
    EXPECT_TRUE(std::filesystem::exists(LogPath()));
    field->levelNumber = 2;
    field->RestartLevelMessage();
    // A restart after a win turns the mark back to "-" and the times and squares to 0; the try is
    // kept and one restart added.
    EXPECT_EQ(Rows()[3], "2;t03;-;0;0;0;1;0;0;0;0;0;0;0;0;0;0;0;0;0;1;");

    const std::string rows = ReadFile(RowsPath());
    info->StatisticsEnable(false);
    field->levelNumber = 2;
    field->RestartLevelMessage();
    EXPECT_EQ(ReadFile(RowsPath()), rows);
}

}  // namespace
