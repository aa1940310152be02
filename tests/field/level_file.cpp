// The level file: reading, writing, refusals, the editor's checks, the
// elements kept for readers that are not installed, and the sample levels.

#include <tinyxml.h>

#include "field_doubles.h"
#include "field_fixture.h"
#include "foundation/MessageBoxSink.h"
#include "game/field/FieldState.h"

namespace {

using fieldtest::FakeDecoration;
using fieldtest::FieldTest;
using fieldtest::RecordingFeature;
using fieldtest::RecordingReceiver;
using fieldtest::WriteFile;

// Fixture for the level file tests. A test writes XML with WriteLevel, loads it into a GameField,
// then looks at the field, the log or the text from Written. That text can go back through
// WriteLevel and LoadLevel, so reader and writer are checked against one another.
class LevelFile : public FieldTest {
protected:
    // The level as the editor would write it, parsed back.
    std::string Written(GameField& field, const std::string& name = "out")
    {
        // SaveLevel fills a root element that its caller makes and touches no file, so the checks
        // tested on SaveLevelToFile don't come into play here. The printer's buffer is copied into
        // the returned string before the printer is destroyed.
        TiXmlDocument document;
        TiXmlElement* root = Xml::AddChild(&document, "Level");
        field.SaveLevel(*root, name);
        TiXmlPrinter printer;
        document.Accept(&printer);
        return printer.Str();
    }
    static std::vector<std::string> Lines(const std::string& xml)
    {
        // Gives the text of the "Line" elements in file order, so the first entry is the top row.
        // GetText is null for an empty `Line`, which becomes an empty string and still counts as a
        // row. The XML must have a root element.
        std::vector<std::string> lines;
        TiXmlDocument document;
        document.Parse(xml.c_str());
        for (const TiXmlElement* e = document.RootElement()->FirstChildElement("Line"); e;
             e = e->NextSiblingElement("Line"))
            lines.push_back(e->GetText() ? e->GetText() : "");
        return lines;
    }
};

// One letter is one square. Column 3 holds the first letter of a line and row 2 holds the last
// line, so rows run from 6 down to 2. The three arrow cells are one on the board but far from the
// squares, one too far right and one left of column 0.
const char* const kAllLetters =
    "<Level name='all'>"
    "<Chips><Chip n='6'/><Chip n='7'/><Chip n='8'/><Chip n='9'/><Chip n='11'/></Chips>"
    "<PosLevel x='3' y='2'/>"
    "<Line>0123456.7</Line>"
    "<Line>BHCVURLDF</Line>"
    "<Line>ISe+mM-*n</Line>"
    "<Line>N#8kK?$aA</Line>"
    "<Line>9 zx.....</Line>"
    "<BonusInfo><Bonus r='5'/><Bonus r='6'/><Bonus r='7'/></BonusInfo>"
    "<RecArrowSquares><Square x='30' y='40'/><Square x='250' y='1'/><Square x='-1' y='0'/></RecArrowSquares>"
    "</Level>";

TEST_F(LevelFile, EveryLetterMakesItsSquare)
{
    // A loaded field is compared letter by letter with kAllLetters; a changed letter or position
    // there moves the coordinates below.
    WriteLevel("all", kAllLetters);
    GameField field("GameField");
    ASSERT_TRUE(field.LoadLevel("all", true));
    EXPECT_EQ(field.levelName, "all");
    ASSERT_EQ(field.chipSet.count, 5);
    EXPECT_EQ(field.chipSet.ids[4], 11);

    // Five lines: the first is row 2 + 5 - 1 = 6.
    auto at = [&](int c, int r) { return field.GetSquare(c, r); };
    // The digits 0 to 7 encode ice * 4 + earth: '6' is ice 1 with earth 2. The '.' in the first
    // line makes no square but takes its column, which puts '7' at column 11 and not 10.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(at(3 + i, 6)->earth, i);
        EXPECT_EQ(at(3 + i, 6)->ice, 0);
    }
    for (int c : {7, 8, 9})
        EXPECT_EQ(at(c, 6)->ice, 1);
    EXPECT_EQ(at(8, 6)->earth, 1);
    EXPECT_EQ(at(9, 6)->earth, 2);
    EXPECT_EQ(at(10, 6), &field.sentinel) << "'.' makes no square";
    EXPECT_EQ(at(11, 6)->earth, 3);
    EXPECT_EQ(at(11, 6)->ice, 1);
    // The second line starts with eight bonus letters, giving items 0 to 7 in columns 3 to 10. The
    // letters take their values in reading order: the first three get 5, 6 and 7, and the fourth,
    // at column 6, has none left.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(at(3 + i, 5)->bonusItem, i);
        EXPECT_TRUE(at(3 + i, 5)->noChip);
    }
    EXPECT_EQ(at(3, 5)->bonusPower, 5);
    EXPECT_EQ(at(5, 5)->bonusPower, 7);
    EXPECT_EQ(at(6, 5)->bonusPower, 3) << "more letters than values keep 3";
    EXPECT_TRUE(at(11, 5)->noChip);
    EXPECT_EQ(at(11, 5)->bonusItem, -1);
    EXPECT_TRUE(at(3, 4)->invisible && at(3, 4)->noChip);
    EXPECT_TRUE(at(4, 4)->stone);
    EXPECT_EQ(at(4, 4)->earth, 1);
    EXPECT_EQ(field.energySource.x, 5);
    EXPECT_EQ(field.energySource.y, 4);
    // The same ice * 4 + earth order, spelled with letters: "+mM-*nN#" are the musor squares and
    // "8kK?$aA9" the preinstalled ones. Both runs go over a line end, so 'N' is at column 3 of row
    // 3 and '9' at column 3 of row 2.
    const struct {
        int c, r;
        bool musor, preinstalled;
        int ice, earth;
    } kinds[] = {{6, 4, true, false, 0, 0},  {7, 4, true, false, 0, 1},  {8, 4, true, false, 0, 2},
                 {9, 4, true, false, 0, 3},  {10, 4, true, false, 1, 0}, {11, 4, true, false, 1, 1},
                 {3, 3, true, false, 1, 2},  {4, 3, true, false, 1, 3},  {5, 3, false, true, 0, 0},
                 {6, 3, false, true, 0, 1},  {7, 3, false, true, 0, 2},  {8, 3, false, true, 0, 3},
                 {9, 3, false, true, 1, 0},  {10, 3, false, true, 1, 1}, {11, 3, false, true, 1, 2},
                 {3, 2, false, true, 1, 3}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(std::to_string(k.c) + "," + std::to_string(k.r));
        EXPECT_EQ(at(k.c, k.r)->musor, k.musor);
        EXPECT_EQ(at(k.c, k.r)->preinstalled, k.preinstalled);
        EXPECT_EQ(at(k.c, k.r)->ice, k.ice);
        EXPECT_EQ(at(k.c, k.r)->earth, k.earth);
    }
    // A blank and unknown letters are plain squares.
    for (int c : {4, 5, 6}) {
        // GetSquare gives the sentinel's address where there is no square, so the address check is
        // what tells a plain square from an empty cell.
        EXPECT_NE(at(c, 2), &field.sentinel);
        EXPECT_EQ(at(c, 2)->earth, 0);
        EXPECT_FALSE(at(c, 2)->noChip);
    }
    EXPECT_EQ(at(7, 2), &field.sentinel);
    // The used size leaves one empty column and row past the last squares: column 11 gives 13 and
    // row 6 gives 8.
    EXPECT_EQ(field.usedWidth, 13);
    EXPECT_EQ(field.usedHeight, 8);
    // Squares have their pixel places; arrow cells on the board join the mask.
    EXPECT_EQ(at(4, 4)->position.x, 176.0f);
    EXPECT_EQ(at(4, 4)->position.y, 176.0f);
    EXPECT_EQ(field.MaskAt(30, 40), 1);
    EXPECT_EQ(field.MaskAt(-1, 0), 0) << "arrow cells outside the board are skipped";
    // An arrow cell sets its bit in the mask without creating a square there.
    EXPECT_EQ(field.GetSquare(30, 40), &field.sentinel);
}

TEST_F(LevelFile, AWrittenLevelReadsBackTheSameWithItsArrowCells)
{
    // Loads the level, writes it, loads the written text into a second field and compares the two.
    WriteLevel("all", kAllLetters);
    GameField field("GameField");
    ASSERT_TRUE(field.LoadLevel("all", true));
    const std::string text = Written(field, "all2");
    EXPECT_EQ(text.find("<?xml"), std::string::npos);
    const std::vector<std::string> lines = Lines(text);
    ASSERT_FALSE(lines.empty());
    // The writer covers the empty margin too, hence a top line made of dots and a '.' at the end
    // of each line.
    EXPECT_EQ(lines.front(), std::string(lines.front().size(), '.')) << "a row of '.' above the top squares";
    for (const std::string& line : lines)
        EXPECT_EQ(line.back(), '.') << line;
    EXPECT_NE(text.find("<Square x=\"30\" y=\"40\" />"), std::string::npos) << "beyond the last square, kept";
    EXPECT_EQ(field.usedWidth, 13) << "writing leaves the field's sizes alone";

    WriteLevel("all2", text);
    GameField back("GameField");
    ASSERT_TRUE(back.LoadLevel("all2", true));
    // Equal counts come first because the loop goes through the squares of one field. With the
    // counts equal and each of those squares found in the other field, the second can't hold extra
    // ones.
    ASSERT_EQ(back.squares.size(), field.squares.size());
    for (const Square& s : field.squares) {
        const Square* b = back.GetSquare(s.col, s.row);
        ASSERT_NE(b, &back.sentinel) << s.col << "," << s.row;
        EXPECT_EQ(b->musor, s.musor);
        EXPECT_EQ(b->preinstalled, s.preinstalled);
        EXPECT_EQ(b->stone, s.stone);
        EXPECT_EQ(b->bonusItem, s.bonusItem);
        EXPECT_EQ(b->bonusPower, s.bonusPower);
        EXPECT_EQ(b->invisible, s.invisible);
        EXPECT_EQ(b->noChip, s.noChip);
        EXPECT_EQ(b->earth, s.earth);
        EXPECT_EQ(b->ice, s.ice);
    }
    EXPECT_EQ(back.energySource.x, field.energySource.x);
    EXPECT_EQ(back.energySource.y, field.energySource.y);
    EXPECT_EQ(back.MaskAt(30, 40), 1);
    EXPECT_EQ(back.chipSet.count, 5);
}

TEST_F(LevelFile, WhatTheWriterCannotKeep)
{
    // A square is saved as a single letter, so a state that combines more than its letter can say
    // is lost. The three squares changed below are such cases; the second line of the file is row
    // 0, with the source at (0, 0).
    WriteLevel("w", "<Level><PosLevel x='0' y='0'/><Line>0000</Line><Line>e000</Line></Level>");
    GameField field("GameField");
    ASSERT_TRUE(field.LoadLevel("w", false));
    // Stone with earth 3 is written 'S', the same letter as stone with earth 1, and the reader
    // gives 1.
    Square* stone = field.WritableSquare(1, 1);
    stone->stone = true;
    stone->earth = 3;
    // The bonus letter carries the item, with the power in a separate list, and leaves no room for
    // earth 2 and ice 1; both come back as 0.
    Square* bonus = field.WritableSquare(2, 1);
    bonus->bonusItem = 1;
    bonus->noChip = true;
    bonus->earth = 2;
    bonus->ice = 1;
    Square* source = field.WritableSquare(0, 0);
    source->ice = 1;
    source->earth = 3;
    WriteLevel("w2", Written(field, "w2"));
    GameField back("GameField");
    ASSERT_TRUE(back.LoadLevel("w2", false));
    EXPECT_EQ(back.GetSquare(1, 1)->earth, 1) << "'S' reads back with earth 1";
    EXPECT_EQ(back.GetSquare(2, 1)->earth, 0);
    EXPECT_EQ(back.GetSquare(2, 1)->ice, 0);
    EXPECT_EQ(back.GetSquare(0, 0)->earth, 0) << "the source is written 'e' whatever it holds";
    EXPECT_EQ(back.GetSquare(0, 0)->ice, 0);
    EXPECT_EQ(back.energySource.x, 0);
    EXPECT_EQ(back.energySource.y, 0);
}

TEST_F(LevelFile, RowsCountLinesOfDotsAndTheLaterSourceWins)
{
    // Four lines put the first at row 3, counting both the line of dots and the empty element. If
    // the empty one were skipped, "e0" would land on row 2. The sources are at (0, 3) and (1, 0),
    // and the one read last is kept.
    WriteLevel("rows", "<Level><Line>e0</Line><Line>...</Line><Line/><Line>0e</Line></Level>");
    GameField field("GameField");
    ASSERT_TRUE(field.LoadLevel("rows", true));
    EXPECT_NE(field.GetSquare(0, 3), &field.sentinel);
    EXPECT_EQ(field.GetSquare(0, 2), &field.sentinel);
    EXPECT_EQ(field.energySource.x, 1);
    EXPECT_EQ(field.energySource.y, 0);
    EXPECT_EQ(field.chipSet.count, 4) << "no \"Chips\": the default set";
    EXPECT_EQ(field.chipSet.ids[0], 1);
}

TEST_F(LevelFile, RefusedLevelsLeaveTheFieldAsItWasButForItsName)
{
    // This level gives the field recognisable contents, namely chips from 16, three squares and
    // the source at (0, 0), so a refused load that changed part of them would show.
    WriteLevel("good", "<Level><Chips><Chip n='16'/><Chip n='17'/><Chip n='18'/><Chip n='19'/></Chips>"
                       "<Line>e00</Line></Level>");
    WriteLevel("malformed", "<Level><Line>000</Line>");
    WriteLevel("empty", "");
    WriteLevel("noroot", "<!-- nothing -->");
    WriteLevel("negative", "<Level><PosLevel x='-1' y='0'/><Line>000</Line></Level>");
    WriteLevel("negativeY", "<Level><PosLevel x='0' y='-2'/><Line>0</Line><Line>0</Line></Level>");
    // The '0' itself would fall on column 0, on the board, yet the level is refused for its
    // negative position. Dots are forgiven past the right edge but not here.
    WriteLevel("negativeDots", "<Level><PosLevel x='-1' y='0'/><Line>.0</Line></Level>");
    // 201 squares in a line are one too many; the "edge" level below shows that 200 fit.
    WriteLevel("wide", "<Level><Line>" + std::string(201, '0') + "</Line></Level>");
    std::string tall = "<Level>";
    for (int i = 0; i < 201; ++i)
        tall += "<Line>0</Line>";
    WriteLevel("tall", tall + "</Level>");
    std::filesystem::create_directories(work_ / "sub");
    // A valid level outside "Levels". "../sub/x" would lead to it, so that refusal comes from the
    // name and not from a file that can't be found.
    WriteFile(work_ / "sub/x.xml", "<Level><Line>0</Line></Level>");

    GameField field("GameField");
    ASSERT_TRUE(field.LoadLevel("good", true));
    for (const char* name : {"malformed", "empty", "noroot", "negative", "negativeY", "negativeDots", "wide", "tall", "missing",
                             "../sub/x", "..", "a..b", "sub/x", "sub\\x", "c:x", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(field.LoadLevel(name, true));
        // The name is stored even when the load fails, so levelName alone doesn't tell which level
        // the field holds.
        EXPECT_EQ(field.levelName, name);
        EXPECT_EQ(field.squares.size(), 3u);
        EXPECT_EQ(field.chipSet.ids[0], 16);
        EXPECT_EQ(field.energySource.x, 0);
        EXPECT_NE(field.GetSquare(2, 0), &field.sentinel);
        EXPECT_EQ(LogCount(RefusedLine(name)), 1);
        // The counts match when the log's GAMEFIELD lines are the refusals and nothing else, so a
        // refusal may not add a second line of that kind.
        EXPECT_EQ(LogCount("GAMEFIELD"), LogCount("Can not load level"));
    }
    // A line of 201 that ends in '.' still fits: only squares must be on the board.
    WriteLevel("edge", "<Level><Line>" + std::string(200, '0') + ".</Line></Level>");
    // The last square is at column 199, so the used width is 199 + 2 = 201, one more than the 200
    // columns that hold squares.
    EXPECT_TRUE(field.LoadLevel("edge", false));
    EXPECT_EQ(field.usedWidth, 201);
}

TEST_F(LevelFile, PlainNames)
{
    // Single dots and spaces are allowed inside a name. Separators, a colon, a zero character and
    // two dots in a row are not.
    for (const char* name : {"t01", "Air_Meadow", "a.b", "il 12"})
        EXPECT_TRUE(GameField::IsPlainLevelName(name)) << name;
    // The length 3 keeps the zero character inside the string; without it the string would end at
    // "x", a different name from the one to be refused.
    for (const std::string& name : {std::string(""), std::string(".."), std::string("a/b"), std::string("a\\b"),
                                    std::string("c:"), std::string("x\0y", 3), std::string("...")})
        EXPECT_FALSE(GameField::IsPlainLevelName(name)) << name;
    EXPECT_EQ(GameField::LevelFilePath("t01"), "Levels/t01.xml");
}

TEST_F(LevelFile, ALevelWithoutSourceLeavesTheSentinelAlone)
{
    WriteLevel("nosource", "<Level><Line>012</Line><Line>4S3</Line></Level>");
    GameField field("GameField");
    // Cells without a square share the sentinel, so a load that wrote to it would change what they
    // all report. A copy taken before the load is compared with it afterwards.
    const Square before = field.sentinel;
    // A source left over from earlier must be cleared: (5, 5) has to turn into (-1, -1), the value
    // for no source.
    field.energySource = IPoint(5, 5);
    ASSERT_TRUE(field.LoadLevel("nosource", true));
    EXPECT_EQ(field.energySource.x, -1);
    EXPECT_EQ(field.energySource.y, -1);
    // Compares the bytes that Save writes for the two squares, which covers what Save stores
    // without naming the members here.
    std::vector<std::uint8_t> a, b;
    FieldStateWriter wa(a), wb(b);
    before.Save(wa);
    field.sentinel.Save(wb);
    EXPECT_EQ(a, b);
}

TEST_F(LevelFile, DefaultChipsComeFromTheBookAndLevel64UsesTheLastOne)
{
    // One chip is too few, so the list is dropped for the default set of four; a list of four, as
    // in the refusal test, is kept.
    WriteLevel("few", "<Level><Chips><Chip n='5'/></Chips><Line>0</Line></Level>");
    std::string many = "<Level><Chips>";
    for (int i = 0; i < 40; ++i)
        many += "<Chip n='" + std::to_string(i) + "'/>";
    WriteLevel("many", many + "</Chips><Line>0</Line></Level>");
    // The first default chip is 5 * book + 1, where the book is level / 16 and at most 3. Level 40
    // is in book 2 and starts at 11; level 64 would be book 4, is held at 3 and starts at 16.
    const struct {
        int level;
        int first;
    } cases[] = {{0, 1}, {15, 1}, {16, 6}, {40, 11}, {63, 16}, {64, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // The field isn't handed this object; the load picks up the current game state by itself,
        // so info has to exist before LoadLevel.
        auto info = MakeInfo(c.level);
        ASSERT_EQ(info->GetLevel(), c.level);
        GameField field("GameField");
        ASSERT_TRUE(field.LoadLevel("few", true));
        ASSERT_EQ(field.chipSet.count, 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(field.chipSet.ids[i], c.first + i);
        ASSERT_TRUE(field.LoadLevel("many", true));
        EXPECT_EQ(field.chipSet.count, 32) << "chips beyond 32 are ignored";
        EXPECT_EQ(field.chipSet.ids[31], 31);
    }
}

TEST_F(LevelFile, NothingInstalledKeepsTheElementsOfTheMissingReaders)
{
    // With no creators installed, the field can't interpret these elements and has to carry them
    // through as XML, with attributes, nested children and escaped text intact. Dropping them
    // would lose puzzle data when the level is saved.
    WriteLevel("kept", "<Level><Line>e0</Line>"
                       "<Tubes><Tube x='1' kind='bridge'><Piece r='2'>text &amp; more</Piece></Tube></Tubes>"
                       "<EnergyReceivers><EnergyReceiver cameraSens='4'><Position x='8' y='2'/>"
                       "<Map><Line>FFF</Line></Map></EnergyReceiver></EnergyReceivers>"
                       "<Ryushki><Tree id='3' zLevel='1'/><Lamp id='4'/></Ryushki>"
                       "<BombFields><Bomb/></BombFields></Level>");
    GameField field("GameField");
    ASSERT_TRUE(field.LoadLevel("kept", true));
    const std::string text = Written(field);
    EXPECT_NE(text.find("<Tube x=\"1\" kind=\"bridge\">"), std::string::npos) << text;
    EXPECT_NE(text.find("<Piece r=\"2\">text &amp; more</Piece>"), std::string::npos) << text;
    EXPECT_NE(text.find("<EnergyReceiver cameraSens=\"4\">"), std::string::npos);
    EXPECT_NE(text.find("<Line>FFF</Line>"), std::string::npos);
    EXPECT_NE(text.find("<Tree id=\"3\" zLevel=\"1\" />"), std::string::npos);
    EXPECT_NE(text.find("<BombFields>"), std::string::npos);
    // In the writer's order: the features, then the receivers, then the decorations.
    EXPECT_LT(text.find("<Tubes>"), text.find("<BombFields>"));
    EXPECT_LT(text.find("<BombFields>"), text.find("<EnergyReceivers>"));
    EXPECT_LT(text.find("<EnergyReceivers>"), text.find("<Ryushki>"));
    EXPECT_EQ(text.find("<Snap"), std::string::npos) << "an element the level lacked is not made up";

    // The next level read forgets them.
    WriteLevel("bare", "<Level><Line>0</Line></Level>");
    ASSERT_TRUE(field.LoadLevel("bare", true));
    EXPECT_EQ(Written(field).find("<Tubes>"), std::string::npos);
}

TEST_F(LevelFile, AKeptElementStaysTheSameThroughRepeatedSaves)
{
    // A text beside child elements used to gain the writer's indentation at
    // every save.
    WriteLevel("mixed", "<Level><Line>0</Line><Tubes a='&amp;#x41;'>\n one &lt;two&gt; <Tube/> three<![CDATA[ <x> ]]></Tubes></Level>");
    GameField field("GameField");
    ASSERT_TRUE(field.LoadLevel("mixed", true));
    // The same name is used in each round because the root element carries it; another name would
    // make the texts differ for a reason unrelated to the kept element.
    const std::string first = Written(field, "again");
    for (int round = 0; round < 3; ++round) {
        WriteLevel("again", Written(field, "again"));
        ASSERT_TRUE(field.LoadLevel("again", true));
    }
    EXPECT_EQ(Written(field, "again"), first);
    EXPECT_NE(first.find("a=\"&amp;#x41;\""), std::string::npos) << first;
    EXPECT_NE(first.find("one &lt;two&gt;"), std::string::npos) << first;
    EXPECT_NE(first.find("<![CDATA[ <x> ]]>"), std::string::npos) << first;
}

TEST_F(LevelFile, InstalledReadersAreCalledInTheLevelOrderWithWhatTheyNeed)
{
    // The creators and features write to these two vectors by reference, so they are declared
    // before the field and outlive it.
    std::vector<std::string> journal;
    std::vector<GameField*> fieldsGiven;
    FieldFeatureCreators& make = FieldServices::Get().features;
    // Makes a creator that notes which field it was given and returns a feature that logs its
    // calls under the given name.
    auto creator = [&](const char* name) {
        return [&journal, &fieldsGiven, name](GameField* field) {
            fieldsGiven.push_back(field);
            return std::make_unique<RecordingFeature>(name, journal, field);
        };
    };
    make.Barriers = creator("Barriers");
    make.RingsPuzzles = creator("Rings");
    make.BlocksPuzzles = creator("Blocks");
    make.SnapGadgets = creator("Snap");
    make.TubesPuzzles = creator("Tubes");
    make.PreInstalledChips = creator("PreInstalledChips");
    make.EnergySpeedFields = creator("EnergySpeed");
    make.LuaFields = creator("LuaFields");
    make.BombFields = creator("BombFields");
    FieldServices::Get().EnergyReceiver = [] { return std::make_unique<RecordingReceiver>(); };

    auto info = MakeInfo(40);  // the Earth book
    GameField field("GameField");
    // The nine creators have already run in the field's constructor, before a level is loaded.
    // They must therefore be installed before the GameField is made.
    ASSERT_EQ(fieldsGiven.size(), 9u);
    for (GameField* given : fieldsGiven)
        EXPECT_EQ(given, &field);

    WriteLevel("f", "<Level><Line>e0</Line><Tubes/><Snap/>"
                    "<EnergyReceivers><EnergyReceiver><Position x='4' y='5'/></EnergyReceiver>"
                    "<EnergyReceiver><Position x='6' y='7'/></EnergyReceiver></EnergyReceivers></Level>");
    ASSERT_TRUE(field.LoadLevel("f", true));
    // "found" marks the readers whose element is in the level, here Snap and Tubes. The others are
    // called as well, without an element. Snap is cleared before it is read.
    const std::vector<std::string> reads = {"clear Snap",          "read Snap found",   "read Barriers",
                                            "read Rings",          "read Tubes found",  "read Blocks",
                                            "read PreInstalledChips", "read EnergySpeed", "read LuaFields",
                                            "read BombFields"};
    EXPECT_EQ(journal, reads);
    ASSERT_EQ(field.receivers.size(), 2u);
    // The receiver noted its element at the moment it was read, so the field must set it before
    // reading. The check for at least 1 keeps this comparison from passing on two zeros.
    EXPECT_EQ(static_cast<RecordingReceiver&>(*field.receivers[1]).elementWhenRead, info->GetCurrentBook());
    EXPECT_GE(info->GetCurrentBook(), 1);
    EXPECT_EQ(field.receivers[1]->x, 6);

    journal.clear();
    const std::string text = Written(field);
    const std::vector<std::string> writes = {"write Snap",   "write Barriers",          "write Rings",
                                             "write Tubes",  "write Blocks",            "write PreInstalledChips",
                                             "write EnergySpeed", "write LuaFields",    "write BombFields"};
    EXPECT_EQ(journal, writes);
    EXPECT_NE(text.find("<Position x=\"6\" y=\"7\" />"), std::string::npos);
}

TEST_F(LevelFile, TheReceiversElementIsClampedToABook)
{
    FieldServices::Get().EnergyReceiver = [] { return std::make_unique<RecordingReceiver>(); };
    WriteLevel("r", "<Level><Line>0</Line><EnergyReceivers><EnergyReceiver/></EnergyReceivers></Level>");
    GameField field("GameField");
    ASSERT_TRUE(field.LoadLevel("r", true));
    // The first load runs with no GameInfo and gives element 0. The second, at level 64, would be
    // book 4 by division and is held at 3, the last book.
    EXPECT_EQ(static_cast<RecordingReceiver&>(*field.receivers[0]).elementWhenRead, 0) << "no game state";
    auto info = MakeInfo(64);
    ASSERT_TRUE(field.LoadLevel("r", true));
    EXPECT_EQ(static_cast<RecordingReceiver&>(*field.receivers[0]).elementWhenRead, 3);
}

TEST_F(LevelFile, DecorationsAreLinkedSortedAndALoopIsRefused)
{
    // A creator may return null for an element it doesn't know; the field then leaves that
    // decoration out, so four of the five below remain.
    FieldServices::Get().CreateRyushka = [](const rapidxml::xml_node<char>& e) -> std::shared_ptr<FieldDecoration> {
        if (std::string(e.name()) == "Unknown")
            return nullptr;
        return std::make_shared<FakeDecoration>(e);
    };
    // Links are tried in file order: 1 to 2 is made, 2 back to 1 would close a loop, 0 to 2 is
    // fine and 5 to itself is a loop of one. That gives the two refusals counted in the log.
    WriteLevel("d", "<Level><Line>0</Line><Ryushki>"
                    "<Tree id='1' id_con='2' zLevel='2'/><Tree id='2' id_con='1' zLevel='-1'/>"
                    "<Unknown id='9'/><Lamp id='0' id_con='2' zLevel='2'/><Self id='5' id_con='5' zLevel='0'/>"
                    "</Ryushki></Level>");
    GameField field("GameField");
    // The colour has to be set before the load, which passes it on to the decorations as their
    // tint.
    field.decorationColour = Color(10, 20, 30, 255);
    ASSERT_TRUE(field.LoadLevel("d", true));
    ASSERT_EQ(field.decorations.size(), 4u);
    auto& d = field.decorations;
    auto fake = [&](std::size_t i) { return static_cast<FakeDecoration*>(d[i].get()); };
    // Sorted by zLevel, equal ones in file order.
    EXPECT_EQ(fake(0)->id, 2);
    EXPECT_EQ(fake(1)->id, 5);
    EXPECT_EQ(fake(2)->id, 1);
    EXPECT_GT(fake(3)->id, 100) << "an id of 0 is numbered";
    EXPECT_EQ(fake(2)->parent.lock().get(), d[0].get()) << "the first link of the loop is made";
    EXPECT_TRUE(fake(0)->parent.expired()) << "the link that would close the loop is not";
    EXPECT_EQ(fake(3)->parent.lock().get(), d[0].get());
    EXPECT_TRUE(fake(1)->parent.expired());
    EXPECT_EQ(fake(0)->tint.g, 20);
    for (std::size_t i = 0; i < d.size(); ++i) {
        EXPECT_EQ(fake(i)->depthsSet, 1) << "its own depth again, with the tint";
        EXPECT_EQ(fake(i)->depth, 0.25f);
        EXPECT_EQ(fake(i)->uploads, 1) << "its textures are uploaded";
    }
    EXPECT_EQ(LogCount("the link would close a loop"), 2);
    EXPECT_EQ(LogCount("decoration 2 is not linked to its parent 1"), 1);
    EXPECT_EQ(LogCount("decoration 5 is not linked to its parent 5"), 1);

    // Not full: the decorations stay as they are.
    WriteLevel("bare", "<Level><Line>0</Line></Level>");
    // The second argument decides whether decorations are replaced: false leaves the four from the
    // level before, true removes them when the new level has none.
    ASSERT_TRUE(field.LoadLevel("bare", false));
    EXPECT_EQ(field.decorations.size(), 4u);
    ASSERT_TRUE(field.LoadLevel("bare", true));
    EXPECT_TRUE(field.decorations.empty());
}

TEST_F(LevelFile, TheEditorRefusesALevelWithoutOneReceiverOrWithAnIncompleteGate)
{
    std::vector<std::string> journal;
    // The field owns the feature; this pointer is set while the GameField is constructed and is
    // valid as long as the field lives.
    RecordingFeature* barriers = nullptr;
    FieldServices::Get().features.Barriers = [&](GameField* field) {
        auto made = std::make_unique<RecordingFeature>("Barriers", journal, field);
        barriers = made.get();
        return made;
    };
    FieldServices::Get().EnergyReceiver = [] { return std::make_unique<RecordingReceiver>(); };
    GameField field("GameField");
    WriteLevel("ed", "<Level><Line>e00</Line></Level>");
    ASSERT_TRUE(field.LoadLevel("ed", true));
    // Old contents under the target name show that a refused save leaves an existing file
    // untouched.
    WriteLevel("target", "old");

    MessageBoxRecorder boxes;
    EXPECT_FALSE(field.SaveLevelToFile("target"));
    // Going from none to two receivers and back to one tests both sides of the "exactly one" rule;
    // with one left, the third refusal can come from the gate alone.
    field.receivers.push_back(std::make_unique<RecordingReceiver>());
    field.receivers.push_back(std::make_unique<RecordingReceiver>());
    EXPECT_FALSE(field.SaveLevelToFile("target"));
    field.receivers.pop_back();
    barriers->incompleteGate = 2;
    EXPECT_FALSE(field.SaveLevelToFile("target"));
    EXPECT_EQ(ReadLevel("target"), "old");
    const auto shown = boxes.Shown();
    ASSERT_EQ(shown.size(), 3u);
    for (const auto& box : shown)
        EXPECT_EQ(box.caption, "Ошибка");
    // The texts say that the field must have one energy receiver and how many it has now, and that
    // gate 2 is incomplete, needing two beacons and one stone. The spaces before the line break
    // are part of the comparison.
    EXPECT_EQ(shown[0].text, "На поле должен быть один приёмник энергии!    \nСейчас приёмников на поле: 0.");
    EXPECT_EQ(shown[1].text, "На поле должен быть один приёмник энергии!    \nСейчас приёмников на поле: 2.");
    EXPECT_EQ(shown[2].text, "Ворота под номером 2 собраны не полностью!    \nДолжно быть два маячка и один камень.");

    // -1 stands for no incomplete gate, so the save now goes through.
    barriers->incompleteGate = -1;
    EXPECT_TRUE(field.SaveLevelToFile("target"));
    const std::string written = ReadLevel("target");
    // rfind with position 0 tests whether the text starts with the root element. The name in it is
    // the one saved under, not "ed", the one loaded.
    EXPECT_EQ(written.rfind("<Level name=\"target\">", 0), 0u) << "no declaration";
    EXPECT_EQ(boxes.Shown().size(), 3u);

    EXPECT_FALSE(field.SaveLevelToFile("../target"));
    EXPECT_EQ(LogCount(RefusedLine("../target")), 1);
    EXPECT_TRUE(field.DeleteLevelFile("target"));
    EXPECT_FALSE(std::filesystem::exists(work_ / "Levels/target.xml"));
    // Deleting a file that is already gone reports false.
    EXPECT_FALSE(field.DeleteLevelFile("target"));
}

TEST_F(LevelFile, AKeptReceiverCountsForTheEditorsCheck)
{
    // No receiver creator is installed, so the element is kept as XML. The check has to count it,
    // or a level with one receiver could not be saved here.
    WriteLevel("one", "<Level><Line>e0</Line><EnergyReceivers><EnergyReceiver/></EnergyReceivers></Level>");
    GameField field("GameField");
    ASSERT_TRUE(field.LoadLevel("one", true));
    MessageBoxRecorder boxes;
    EXPECT_TRUE(field.SaveLevelToFile("copy"));
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_NE(ReadLevel("copy").find("<EnergyReceiver />"), std::string::npos);
}

using SampleLevels = LevelFile;

// The alias gives this test a suite name of its own while it uses the same fixture.
TEST_F(SampleLevels, TheFirstTwoLevelsLoadAtNumbersZeroAndOne)
{
    // Level paths are relative, as in "Levels/t01.xml", so the working folder must be the sample's
    // before anything is loaded.
    std::filesystem::current_path(VANTOREL_SAMPLE_DIR);
    // Starting at level 5 makes the 0 below meaningful: the load itself must have set the number,
    // both in the field and in the game state.
    auto info = MakeInfo(5);
    info->LoadLevelMaps();
    GameField field("GameField");
    ASSERT_TRUE(field.LoadLevel("t01", true));
    EXPECT_EQ(field.levelNumber, 0);
    EXPECT_EQ(info->GetLevel(), 0);
    EXPECT_EQ(field.squares.size(), 60u);
    EXPECT_EQ(field.energySource.x, 1);
    EXPECT_EQ(field.energySource.y, 4);
    for (int r = 1; r <= 6; ++r)
        EXPECT_EQ(field.GetSquare(5, r)->earth, 1);
    EXPECT_EQ(field.energyFlowRate, 6.0f);
    EXPECT_NE(Written(field).find("<Timer initTime=\"300\" />"), std::string::npos);

    ASSERT_TRUE(field.LoadLevel("t02", true));
    EXPECT_EQ(field.levelNumber, 1);
    EXPECT_EQ(field.chipSet.ids[0], 6);
    EXPECT_EQ(field.MaskAt(15, 2), 1);
    int bonuses = 0;
    // bonusItem is -1 on a square without a bonus and 0 is a real item, so the test is >= 0; each
    // true adds one.
    for (const Square& s : field.squares)
        bonuses += s.bonusItem >= 0;
    EXPECT_EQ(bonuses, 8);
    EXPECT_EQ(field.energySource.x, 2);
    EXPECT_EQ(LogCount("Can not load level"), 0);
}

}  // namespace
