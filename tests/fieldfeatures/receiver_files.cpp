// The receiver's level element, its time limit, its state record and the
// field's reading of its receivers.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <tinyxml.h>

#include "features_support.h"
#include "foundation/XmlAttributes.h"

namespace {

using featuretest::FeatureTest;
using featuretest::ParsedXml;

// Checks an EnergyReceiver's data on its way in and out: read from level XML with rapidxml,
// written back with TinyXML, and saved to and loaded from a packed byte record. The ReceiverTime
// tests go through GameField::LoadLevel instead, so they also cover the difficulty scaling, the
// board edge check and the altar effects. Cells sit in a 5 by 5 array, column by column with a
// stride of 5 whatever the receiver's size, and row 0 is the bottom one. The tests that load a
// level write its files into the working folder first, because loading reads them from there.
int Cell(const EnergyReceiver& r, int i, int j) { return r.cells[i * 5 + j]; }

std::vector<std::string> WrittenLines(const EnergyReceiver& r)
{
    // SaveToXml adds its own EnergyReceiver element below the parent it is given, so the lookup
    // starts one level down.
    TiXmlElement parent("EnergyReceivers");
    r.SaveToXml(parent);
    std::vector<std::string> lines;
    const TiXmlElement* map = parent.FirstChildElement("EnergyReceiver")->FirstChildElement("Map");
    // The lines come in document order, which puts the top row first, the reverse of the row index
    // j.
    for (const TiXmlElement* line = map->FirstChildElement("Line"); line; line = line->NextSiblingElement("Line"))
        lines.push_back(line->GetText() ? line->GetText() : "");
    return lines;
}

class ReceiverFiles : public FeatureTest {};

// Line n of the map fills row height - 1 - n: with the default height of 3, "Fa0123" goes to row
// 2, "z" to row 1, and row 0 has no line at all.
TEST_F(ReceiverFiles, LinesGiveTheTopRowFirstAndUnknownCharactersOpenEverySide)
{
    ParsedXml xml("<EnergyReceiver><Position x='5' y='6'/><Map><Line>Fa0123</Line><Line>z</Line></Map></EnergyReceiver>");
    EnergyReceiver r;
    r.LoadFromXml(xml.Root());
    EXPECT_EQ(r.x, 5);
    EXPECT_EQ(r.y, 6);
    EXPECT_EQ(r.width, 3);
    // The top row: F, a, 0; what follows the third character is ignored.
    EXPECT_EQ(Cell(r, 0, 2), 15);
    EXPECT_EQ(Cell(r, 1, 2), 10);
    EXPECT_EQ(Cell(r, 2, 2), 0);
    // "z" is no digit; a short line leaves the rest open; a missing line too.
    EXPECT_EQ(Cell(r, 0, 1), 255);
    EXPECT_EQ(Cell(r, 1, 1), 15);
    EXPECT_EQ(Cell(r, 2, 1), 15);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Cell(r, i, 0), 15);
    // Nothing outside the rectangle.
    EXPECT_EQ(Cell(r, 3, 0), 0);
    // These are indices 15 and 3 of the array. The second lies between used cells, so a loader
    // that packed the rows by width would fill it.
    EXPECT_EQ(Cell(r, 0, 3), 0);
    // Written back in upper case from the top row down; 255 becomes "F".
    EXPECT_EQ(WrittenLines(r), (std::vector<std::string>{"FA0", "FFF", "FFF"}));
}

// The map uses real hex digits only, which is what lets the cells compare equal byte for byte: an
// unknown character is held as 255, written as "F" and would come back as 15.
TEST_F(ReceiverFiles, TheWrittenElementReadsBackTheSame)
{
    ParsedXml xml("<EnergyReceiver cameraSens='4'><Position x='12' y='3'/><Timer initTime='95'/>"
                  "<Map><Line>9b2</Line><Line>e01</Line><Line>7c5</Line></Map></EnergyReceiver>");
    EnergyReceiver r;
    r.LoadFromXml(xml.Root());
    TiXmlDocument doc;
    r.SaveToXml(*Xml::AddChild(&doc, "EnergyReceivers"));
    TiXmlPrinter printer;
    doc.Accept(&printer);
    ParsedXml again(printer.Str());
    EnergyReceiver back;
    back.LoadFromXml(*again.Root().first_node("EnergyReceiver"));
    EXPECT_EQ(back.cameraSens, 4);
    EXPECT_EQ(back.x, 12);
    EXPECT_EQ(back.y, 3);
    EXPECT_FLOAT_EQ(back.initTime, 95);
    // Compares all 25 cells, so the unused ones outside the 3 by 3 rectangle must match too.
    EXPECT_EQ(std::memcmp(back.cells, r.cells, sizeof r.cells), 0);
    EXPECT_EQ(WrittenLines(back), (std::vector<std::string>{"9B2", "E01", "7C5"}));
}

// A float cannot hold 2147483647; the nearest value is 2147483648, one past the largest int.
// Converting that straight to int is undefined, so the writer has to limit it first.
TEST_F(ReceiverFiles, ATimerAtTheTopOfTheIntRangeIsWrittenBackInRange)
{
    ParsedXml xml("<EnergyReceiver><Timer initTime='2147483647'/></EnergyReceiver>");
    EnergyReceiver r;
    r.LoadFromXml(xml.Root());
    TiXmlDocument doc;
    r.SaveToXml(*Xml::AddChild(&doc, "EnergyReceivers"));
    TiXmlPrinter printer;
    doc.Accept(&printer);
    EXPECT_NE(std::string(printer.CStr()).find("initTime=\"2147483647\""), std::string::npos) << printer.CStr();
}

TEST_F(ReceiverFiles, AbsentItemsGiveTheConstructorsReachNoTimeAndTheBoardCorner)
{
    ParsedXml xml("<EnergyReceiver/>");
    EnergyReceiver r;
    r.cameraSens = 7;
    r.LoadFromXml(xml.Root());
    EXPECT_EQ(r.cameraSens, 7);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.initTime, 0);
    EXPECT_EQ(r.timeLimit, 0);
    EXPECT_FALSE(r.timerRunning);
    // Pins the constructor's default, which a level element without cameraSens relies on.
    EXPECT_EQ(EnergyReceiver().cameraSens, 7);
}

// An index outside 0 to 3 gives "Fifth" instead of failing. The names also matter outside this
// test, as the altar effect is looked up as "Altar_" plus the element's name.
TEST(ReceiverNames, ElementNamesAndCentre)
{
    EXPECT_EQ(EnergyReceiver::GetElementName(0), "Air");
    EXPECT_EQ(EnergyReceiver::GetElementName(1), "Fire");
    EXPECT_EQ(EnergyReceiver::GetElementName(2), "Earth");
    EXPECT_EQ(EnergyReceiver::GetElementName(3), "Water");
    EXPECT_EQ(EnergyReceiver::GetElementName(4), "Fifth");
    EXPECT_EQ(EnergyReceiver::GetElementName(-1), "Fifth");
}

// --- the time limit ---

class ReceiverTime : public FeatureTest {
protected:
    // The argument is the whole attribute text, such as K='2', or empty to leave the attribute
    // out. The stream is a temporary that closes at the end of the statement, so the file is
    // complete before LoadDifficultySettings reads it.
    void WriteDifficulty(const std::string& kAttribute)
    {
        std::ofstream("DifficultySettings.xml")
            << "<Difficulty " << kAttribute << "><LevelChange small='0.25' big='0.5' gameover='1'/><BookLimits>"
            << "<Book b='40' c='0' d='80' e='90'/><Book b='40' c='0' d='80' e='90'/>"
            << "<Book b='40' c='0' d='80' e='90'/><Book b='40' c='0' d='80' e='90'/></BookLimits></Difficulty>";
    }
    // Gives the time limit that a receiver with initTime 100 gets at this level and difficulty.
    // Everything the limit depends on is set before LoadLevel, because the limit is worked out
    // during loading. The result is -1 when no receiver was read, a value no test expects.
    float LimitAt(int level, float exponent, const std::string& mode = "", bool extras = false)
    {
        // The old GameInfo is destroyed before the next is made, so two never exist at once.
        info.reset();
        info = MakeInfo(level);
        info->LoadDifficultySettings();
        info->SetDifficulty(exponent);
        info->SetMode(mode);
        info->SetExtras(extras);
        info->SetLevel(level);
        WriteLevel("timed", "<Level><Line>e0000</Line><EnergyReceivers><EnergyReceiver><Position x='1' y='0'/>"
                            "<Timer initTime='100'/></EnergyReceiver></EnergyReceivers></Level>");
        EXPECT_TRUE(field->LoadLevel("timed", true));
        EXPECT_EQ(field->receivers.size(), 1u);
        return field->receivers.empty() ? -1 : field->receivers.front()->timeLimit;
    }
    void WriteLevel(const std::string& name, const std::string& text)
    {
        std::filesystem::create_directories("Levels");
        std::ofstream("Levels/" + name + ".xml") << text;
    }
    std::unique_ptr<GameInfo> info;
};

// The limit is initTime times K to the power of the difficulty: 100 * 2^1 = 200. Level 9 stays at
// 100, and so do the editor mode and the extras, both tried at level 12 so that the level itself
// cannot be the reason.
TEST_F(ReceiverTime, FromLevelTenTheLimitIsScaledByTheDifficulty)
{
    WriteDifficulty("K='2'");
    EXPECT_FLOAT_EQ(LimitAt(10, 1), 200);
    EXPECT_FLOAT_EQ(LimitAt(9, 1), 100);
    EXPECT_FLOAT_EQ(LimitAt(12, 1, "editor"), 100);
    EXPECT_FLOAT_EQ(LimitAt(12, 1, "", true), 100);
    EXPECT_EQ(LogCount("no number"), 0);
}

TEST_F(ReceiverTime, ALimitThatScalesToNoNumberKeepsInitTime)
{
    // Without "K" the factor is 0, and 0 to a negative power is infinite.
    WriteDifficulty("");
    EXPECT_FLOAT_EQ(LimitAt(10, -1), 100);
    // The countdown starts from the same fallback, not from the infinite product.
    EXPECT_FLOAT_EQ(field->receivers.front()->timer, 100);
    EXPECT_EQ(LogCount("Level timed: the receiver's time limit scaled by the difficulty is no number"), 1);
    // A negative "K" and a fractional exponent give NaN.
    WriteDifficulty("K='-2'");
    EXPECT_FLOAT_EQ(LimitAt(10, 0.5f), 100);
}

// --- the field's reading ---

TEST_F(ReceiverTime, AReceiverLeavingTheBoardIsLeftOut)
{
    // The default receiver is 3 squares wide and the board 200: 198 + 3 = 201 is over the edge,
    // while 197 + 3 = 200 just fits. A receiver that does not fit is dropped with a log line and
    // the level still loads.
    WriteLevel("edge", "<Level><Line>e0000</Line><EnergyReceivers>"
                       "<EnergyReceiver><Position x='198' y='5'/></EnergyReceiver>"
                       "<EnergyReceiver><Position x='197' y='197'/></EnergyReceiver>"
                       "<EnergyReceiver><Position x='4' y='-1'/></EnergyReceiver>"
                       "</EnergyReceivers></Level>");
    ASSERT_TRUE(field->LoadLevel("edge", true));
    ASSERT_EQ(field->receivers.size(), 1u);
    EXPECT_EQ(field->receivers.front()->x, 197);
    EXPECT_EQ(LogCount("Level edge: the energy receiver at (198, 5) leaves the board"), 1);
    EXPECT_EQ(LogCount("Level edge: the energy receiver at (4, -1) leaves the board"), 1);
}

TEST_F(ReceiverTime, TheAltarEffectsAreReadOnceAndTheReceiversGetTheirElement)
{
    std::filesystem::create_directories("Effects");
    featuretest::WriteEffectFile("Effects/AltarsEffects.xml",
                                 {featuretest::EffectXml("Altar_Fire", true), featuretest::EffectXml("Altar_Air", true)});
    info = MakeInfo(3);
    WriteLevel("one", "<Level><Line>e0000</Line><EnergyReceivers><EnergyReceiver><Position x='1' y='0'/>"
                      "</EnergyReceiver></EnergyReceivers></Level>");
    ASSERT_TRUE(field->LoadLevel("one", true));
    // The second load must find the effects already in the library; reading the file again would
    // log that they already exist.
    ASSERT_TRUE(field->LoadLevel("one", true));
    const auto& r = static_cast<const EnergyReceiver&>(*field->receivers.front());
    // The book number picks the element, held to the four real ones, 0 to 3.
    EXPECT_EQ(r.element, std::clamp(info->GetCurrentBook(), 0, 3));
    EXPECT_TRUE(r.altarEffect.IsPlaying());
    EXPECT_EQ(r.altarEffect.name, "Altar_" + EnergyReceiver::GetElementName(r.element));
    EXPECT_EQ(LogCount("already exist"), 0) << "no effect is read twice";
    EXPECT_EQ(EffectLibrary::Instance().Count(), 2u);
}

// --- the state record ---

template <class T>
T Read(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    T value;
    // Copied because the record is packed: a float at offset 25 is not aligned and must not be
    // read through a cast pointer. The caller keeps offset plus the size of T within the record.
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// Gives the fields values that are easy to tell apart, so that two swapped in the record would
// show.
EnergyReceiver& Sample(EnergyReceiver& r)
{
    r.x = 40;
    r.y = 21;
    r.width = 2;
    r.height = 4;
    r.element = 3;
    // Called once size and element are set, since the saved offsets depend on them: the record
    // test expects the Water top offset for element 3.
    r.SetupGeometry();
    r.timerRunning = true;
    r.timer = 12.5f;
    r.elapsed = 3.25f;
    r.symbolPhase = 0.75f;
    for (int i = 0; i < 25; ++i)
        r.cells[i] = static_cast<std::uint8_t>(i * 3);
    r.timeLimit = 80;
    r.initTime = 60;
    r.cameraSens = 6;
    r.fadeTime = 0.5f;
    r.activated = true;
    return r;
}

// The record has no padding, so each offset is the sum of the sizes before it: the 25 cells start
// at 61, the last is byte 85 with 24 * 3 = 72, and y follows at 86.
TEST_F(ReceiverFiles, TheRecordHoldsItsFieldsInOrderAndLeavesInitTimeOut)
{
    EnergyReceiver r;
    Sample(r);
    std::vector<std::uint8_t> bytes;
    FieldStateWriter out(bytes);
    r.SaveState(out);
    ASSERT_EQ(bytes.size(), 136u);
    EXPECT_EQ(Read<std::int32_t>(bytes, 0), 2);
    EXPECT_FLOAT_EQ(Read<float>(bytes, 4), r.uvRect.xStart);
    EXPECT_FLOAT_EQ(Read<float>(bytes, 16), r.uvRect.yEnd);
    EXPECT_EQ(Read<std::int32_t>(bytes, 20), 3);
    EXPECT_EQ(bytes[24], 1);
    EXPECT_FLOAT_EQ(Read<float>(bytes, 25), 12.5f);
    EXPECT_FLOAT_EQ(Read<float>(bytes, 29), 3.25f);
    EXPECT_EQ(Read<std::int32_t>(bytes, 33), -94);  // the Water top offset first
    EXPECT_EQ(Read<std::int32_t>(bytes, 37), -93);
    EXPECT_EQ(Read<std::int32_t>(bytes, 41), -91);
    EXPECT_EQ(Read<std::int32_t>(bytes, 53), -94);
    EXPECT_FLOAT_EQ(Read<float>(bytes, 57), 0.75f);
    EXPECT_EQ(bytes[61], 0);
    EXPECT_EQ(bytes[85], 72);
    EXPECT_EQ(Read<std::int32_t>(bytes, 86), 21);
    EXPECT_FLOAT_EQ(Read<float>(bytes, 90), 80);
    EXPECT_EQ(Read<std::int32_t>(bytes, 94), 40);
    EXPECT_EQ(Read<std::int32_t>(bytes, 98), 4);
    EXPECT_EQ(Read<std::int32_t>(bytes, 102), -88);
    EXPECT_EQ(Read<std::int32_t>(bytes, 114), 176);
    EXPECT_EQ(Read<std::int32_t>(bytes, 118), 6);
    EXPECT_FLOAT_EQ(Read<float>(bytes, 122), 0.5f);
    // The length of the effect name. It is 0 here, so no characters follow; with a name, the
    // offsets after it would shift.
    EXPECT_EQ(Read<std::uint32_t>(bytes, 126), 0u);
    EXPECT_FLOAT_EQ(Read<float>(bytes, 130), 0);
    EXPECT_EQ(bytes[134], 0);
    EXPECT_EQ(bytes[135], 1);

    EnergyReceiver back;
    back.initTime = 33;
    FieldStateReader in(bytes);
    ASSERT_TRUE(back.LoadState(in));
    EXPECT_EQ(in.Remaining(), 0u);
    // Loading sets initTime to 0 rather than keeping the 33 from before, since the record does not
    // carry it.
    EXPECT_EQ(back.initTime, 0);
    EXPECT_EQ(back.x, 40);
    EXPECT_EQ(back.height, 4);
    EXPECT_EQ(back.element, 3);
    EXPECT_FLOAT_EQ(back.timer, 12.5f);
    EXPECT_FLOAT_EQ(back.timeLimit, 80);
    EXPECT_TRUE(back.activated);
    EXPECT_EQ(std::memcmp(back.cells, r.cells, sizeof r.cells), 0);
}

// LoadState must check the whole record before it changes the receiver. The edges follow from the
// sample's 2 by 4 size: x 199 + 2 and y 197 + 4 both make 201 on a board of 200.
TEST_F(ReceiverFiles, DamagedRecordsAreRefusedWhole)
{
    EnergyReceiver r;
    Sample(r);
    std::vector<std::uint8_t> good;
    FieldStateWriter out(good);
    r.SaveState(out);
    const float nan = std::nanf("");
    struct Case {
        const char* what;
        std::size_t offset;
        std::int32_t value;
        bool isFloat;
    } cases[] = {
        {"width 0", 0, 0, false},         {"width 6", 0, 6, false},      {"height 0", 98, 0, false},
        {"height 6", 98, 6, false},       {"x past the edge", 94, 199, false}, {"x negative", 94, -1, false},
        {"y past the edge", 86, 197, false}, {"element 4", 20, 4, false},   {"element -1", 20, -1, false},
        {"name of 256", 126, 256, false}, {"timer NaN", 25, 0, true},     {"time limit NaN", 90, 0, true},
    };
    for (const Case& c : cases) {
        // A fresh copy each time, so that only one field is bad.
        std::vector<std::uint8_t> bytes = good;
        if (c.isFloat)
            std::memcpy(&bytes[c.offset], &nan, 4);
        else
            std::memcpy(&bytes[c.offset], &c.value, 4);
        EnergyReceiver target;
        target.x = 9;
        FieldStateReader in(bytes);
        EXPECT_FALSE(target.LoadState(in)) << c.what;
        EXPECT_EQ(target.x, 9) << c.what;
        EXPECT_EQ(target.width, 3) << c.what;
    }
    // The missing byte is the last one, the activated flag, so the record fails only after all the
    // rest was read.
    std::vector<std::uint8_t> cut(good.begin(), good.end() - 1);
    EnergyReceiver target;
    FieldStateReader in(cut);
    EXPECT_FALSE(target.LoadState(in));
    EXPECT_EQ(target.x, 0);
}

}  // namespace
