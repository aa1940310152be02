/*
 * Tests achievements from a single item up to the saved player file. An item compares a rising
 * counter with its thresholds and reports a level once, when it is first reached; lists built from
 * the settings file give each profile its own items, and saved counters are matched to them by
 * name. Field events raise profile variables or chain counts, pass the result to the active
 * profile's items and announce new levels through a hook. The hook, the level gate and the
 * settings path are global, so the fixture resets them after each test. The event record can also
 * be used without a profile and has a binary form of its own.
 */
#include <gtest/gtest.h>

#include <rapidxml/rapidxml.hpp>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/Message.h"
#include "foundation/XmlAttributes.h"
#include "game/state/AchievementItem.h"
#include "game/state/AchievementList.h"
#include "game/state/Achievements.h"
#include "game/state/FieldAchievements.h"
#include "state_fixture.h"

namespace {

using statetest::Contains;
using statetest::ReadFile;
using statetest::WriteFile;

// The later entries are edge cases: "Lower" has a type in the wrong case, "Gated" asks for level
// 20, "Lord" has no limit, one element lacks a type and one a name, and the second "Ten" must win
// over the first.
const char kSettings[] = R"(<?xml version="1.0" encoding="utf-8"?>
<Achievements>
  <achivement type="Simple" name="Ten" limit="10" active="#ten" TextCapital="TEN_" show_progress="true"/>
  <achivement type="Medals" name="Medal" a="5" b="20" c="50" active="#medal" TextCapital="MEDAL_"/>
  <achivement type="medals" name="Lower" a="1" b="2" c="3"/>
  <achivement type="Medals" name="Gated" a="1" b="2" c="3" level="20"/>
  <achivement type="Medals" name="Shovel" a="1" b="2" c="3"/>
  <achivement type="Simple" name="Bomb" limit="1"/>
  <achivement type="Simple" name="Hat" limit="5"/>
  <achivement type="Simple" name="Stone" limit="2"/>
  <achivement type="Simple" name="Ice" limit="1"/>
  <achivement type="Simple" name="Clock" limit="1"/>
  <achivement type="Medals" name="Chip" a="3" b="4" c="9"/>
  <achivement type="Simple" name="Lord"/>
  <achivement name="NoType"/>
  <achivement type="Simple"/>
  <achivement type="Simple" name="Ten" limit="12" active="#ten2"/>
</Achievements>
)";

// One profile, "Ann", at level 12.
const char kPlayers[] = R"(<root version="Vantorel 30.09.2008">
  <GameInfo version="1"/>
  <Players>
    <Player name="Ann" ignoreShowedHints="false">
      <DataElem name="Level" type="int" value="12"/>
      <Achievements>
        <DataElem name="Medal" value="25"/>
        <DataElem name="Gone" value="4"/>
        <DataElem name="Ten" value="0"/>
      </Achievements>
    </Player>
    <Player name="Bob" ignoreShowedHints="false"/>
  </Players>
  <ActivePlayer name="Ann"/>
</root>
)";

// An item built from the text of one "achivement" element.
template <class Item>
struct ParsedItem {
    // rapidxml parses in place and keeps pointers into the text, so the text is copied into a
    // buffer that can be changed.
    explicit ParsedItem(const std::string& text) : buffer(text.begin(), text.end())
    {
        // The parser finds the end of the text by this zero.
        buffer.push_back('\0');
        document.parse<0>(buffer.data());
        item = std::make_unique<Item>(*document.first_node());
    }
    // Declared before the document so that it is destroyed after it; the document's nodes point
    // into this buffer.
    std::vector<char> buffer;
    rapidxml::xml_document<char> document;
    std::unique_ptr<Item> item;
};

// Writes the settings file for each test; a test may overwrite it before it loads the players,
// since the file is read on loading.
class AchievementsTest : public statetest::StateTest {
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        AchievementList::SetSettingsFile(SettingsPath());
        WriteFile(SettingsPath(), kSettings);
    }
    void TearDown() override
    {
        // The hook set by RecordPlates captures this fixture, so it must not outlive it.
        SetAchievementPlateHook(nullptr);
        AchievementItem::SetLevelGate(true);
        AchievementList::SetSettingsFile("Achievements_settings.xml");
        StateTest::TearDown();
    }

    std::string SettingsPath() const { return install_ / "Achievements_settings.xml"; }
    std::unique_ptr<GameInfo> LoadPlayers() { return LoadFrom(kPlayers); }
    // The saved "Achievements" element of the profile, without line breaks
    // and indents.
    std::string SavedAchievements(GameInfo& info, const std::string& player)
    {
        // Works on the whole saved text: from the player's tag it looks for the next
        // "Achievements" tag and stops at "ShowedHints", which must follow it in the saved order.
        const std::string text = info.SaveText();
        const std::size_t start = text.find("<Player name=\"" + player + "\"");
        const std::size_t from = text.find("<Achievements", start);
        const std::size_t to = text.find("<ShowedHints", from);
        std::string element;
        for (std::size_t at = from; at < to; ++at) {
            // Drops a line break together with the blanks after it, but keeps blanks inside a tag,
            // so "\n  <DataElem name" becomes "<DataElem name".
            if (text[at] == '\n')
                while (at + 1 < to && text[at + 1] == ' ')
                    ++at;
            else
                element += text[at];
        }
        return element;
    }
    void RecordPlates()
    {
        // Collects names in plates_ in the order in which they are announced. Without this call
        // plates go to the log only.
        SetAchievementPlateHook([this](const std::string& name) { plates_.push_back(name); });
    }
    static int Counter(const std::string& name)
    {
        // An unknown name gives -1, which keeps it apart from a known item whose counter is 0.
        const AchievementItem* item = Achievements_Find(name);
        return item ? item->GetCounter() : -1;
    }

    std::vector<std::string> plates_;
};

// --- items ---

TEST(AchievementItems, UpdatesReachLevelsOnce)
{
    // levels[i] is what Update must return for values[i], and -1 means that no new level was
    // reached.
    struct Case {
        const char* element;
        std::vector<int> values;
        std::vector<int> levels;
    };
    // With 5/20/50, the value 6 reaches bronze (1), 7 adds nothing (-1), 25 reaches silver (2) and
    // 60 gold (3). In the next row 60 comes first and goes straight to 3, without reporting 1 and
    // 2. A simple item has one step, which counts as level 3.
    const Case cases[] = {
        {R"(<a limit="10"/>)", {3, 9, 10, 12}, {-1, -1, 3, -1}},
        {R"(<a a="5" b="20" c="50"/>)", {6, 7, 25, 60}, {1, -1, 2, 3}},
        {R"(<a a="5" b="20" c="50"/>)", {60, 70}, {3, -1}},
        // Missing numbers count as 0: reached at the first update, whatever the value.
        {R"(<a/>)", {0}, {3}},
        {R"(<a limit="x"/>)", {0}, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        // Elements with a "limit", and the bare one, are tested as simple items and the rest as
        // medals. Both kinds are built from the same text, but only the chosen one is updated.
        const bool simple = std::strstr(c.element, "limit") || std::strcmp(c.element, "<a/>") == 0;
        ParsedItem<AchevementSimple> asSimple(c.element);
        ParsedItem<AchevementMedal> asMedal(c.element);
        AchievementItem& item = simple ? static_cast<AchievementItem&>(*asSimple.item) : *asMedal.item;
        for (std::size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(item.Update(c.values[i]), c.levels[i]) << "value " << c.values[i];
    }
}

TEST(AchievementItems, CounterOnlyRises)
{
    ParsedItem<AchevementMedal> medal(R"(<a a="5" b="20" c="50"/>)");
    medal.item->Update(25);
    // A lower value is ignored: neither the counter nor the medal goes back.
    EXPECT_EQ(medal.item->Update(6), -1);
    EXPECT_EQ(medal.item->GetCounter(), 25);
    EXPECT_EQ(medal.item->GetMedal(), 2);
}

TEST(AchievementItems, ReadsTextsThresholdsAndSavedCounters)
{
    ParsedItem<AchevementMedal> medal(
        R"(<a a="5" b="20" c="50" active="#pic" TextCapital="CAP_" TextDiscription="DESC" level="7" show_progress="1"/>)");
    EXPECT_EQ(medal.item->GetTexts(), (AchievementItem::Texts{"#pic", "", "CAP_", "DESC"}));
    EXPECT_EQ(medal.item->GetMinimumLevel(), 7);
    // "1" counts as true here, while "yes" below does not.
    EXPECT_TRUE(medal.item->IsShowProgress());
    EXPECT_EQ(medal.item->GetTypeName(), "Medals");
    // A medal's thresholds are numbered 1 to 3, and other numbers give -1. The simple item has a
    // single threshold and returns its limit for 0 as well.
    EXPECT_EQ(medal.item->GetThreshold(0), -1);
    EXPECT_EQ(medal.item->GetThreshold(2), 20);
    EXPECT_EQ(medal.item->GetThreshold(4), -1);

    ParsedItem<AchevementSimple> simple(R"(<a limit="10" show_progress="yes"/>)");
    EXPECT_FALSE(simple.item->IsShowProgress());
    EXPECT_EQ(simple.item->GetTypeName(), "Simple");
    EXPECT_EQ(simple.item->GetThreshold(0), 10);
    EXPECT_EQ(simple.item->GetMedal(), 0);

    TiXmlElement saved("DataElem");
    saved.SetAttribute("value", "25");
    // Loading sets the level along with the counter, so levels reached in an earlier session are
    // not reported again. For the same reason Update(11) on the simple item, loaded with 10 of 10,
    // returns -1.
    medal.item->LoadProgress(saved);
    EXPECT_EQ(medal.item->GetCounter(), 25);
    EXPECT_EQ(medal.item->GetReachedLevel(), 2);
    saved.SetAttribute("value", "10");
    simple.item->LoadProgress(saved);
    EXPECT_EQ(simple.item->GetMedal(), 3);
    EXPECT_EQ(simple.item->Update(11), -1);
}

TEST_F(AchievementsTest, BelowTheMinimumLevelOnlyAGameOverCounts)
{
    auto info = LoadPlayers();
    ASSERT_EQ(info->GetLocalInt("Level"), 12);
    // Ann is at level 12 and the item asks for 20, so the value is refused and not even kept in
    // the counter.
    EXPECT_EQ(Achievements_Update("Gated", 2), -1);
    EXPECT_EQ(Counter("Gated"), 0);
    EXPECT_TRUE(info->GetLocalVariables().Contains("GameOver")) << "read with its default, which creates it";
    info->SetLocalBool("GameOver", true);
    // The same value now counts: 2 meets the second threshold of 1/2/3.
    EXPECT_EQ(Achievements_Update("Gated", 2), 2);

    info->SetLocalBool("GameOver", false);
    AchievementItem::SetLevelGate(false);
    EXPECT_EQ(Achievements_Update("Gated", 3), 3) << "developer tools set it directly";
    AchievementItem::SetLevelGate(true);
    // At exactly 20 the gate is open. ClearHint resets the counter, which stood at 3 and would
    // otherwise ignore the value 1.
    info->SetLocalInt("Level", 20);
    info->ClearHint("");
    EXPECT_EQ(Achievements_Update("Gated", 1), 1) << "from the minimum level on";
}

// --- lists and the player file ---

TEST_F(AchievementsTest, SettingsBuildEveryProfilesList)
{
    auto info = LoadPlayers();
    EXPECT_FALSE(Achievements_Find("Lower")) << "type names are compared exactly";
    EXPECT_FALSE(Achievements_Find("NoType"));
    EXPECT_EQ(Achievements_Find("Ten")->GetTexts()[0], "#ten2") << "the later element replaces the earlier";
    EXPECT_EQ(Achievements_Find("Ten")->GetThreshold(1), 12);
    // A replaced element keeps its first place in the order, so "Ten" still leads.
    const std::vector<std::string> order = AchievementList::GetDisplayOrder();
    EXPECT_EQ(order, (std::vector<std::string>{"Ten", "Medal", "Gated", "Shovel", "Bomb", "Hat", "Stone", "Ice",
                                               "Clock", "Chip", "Lord"}));
    EXPECT_EQ(Achievements_GetLevel("Medal"), 2) << "saved 25 of 5/20/50";
    EXPECT_EQ(Achievements_GetLevel("Unknown"), 0);
    EXPECT_EQ(Achievements_Update("Unknown", 3), -1);
    const std::string log = LogText();
    // The log may hold the quotes escaped or plain, and either form is accepted.
    EXPECT_TRUE(Contains(log, "unknown type &quot;medals&quot;") || Contains(log, "unknown type \"medals\"")) << log;

    // New profiles, the unnamed profile and a rebuild get lists too.
    ASSERT_TRUE(info->AddNewPlayer("Cid"));
    EXPECT_EQ(Achievements_Update("Ten", 12), 3);
    // Rebuilds the list from the settings, which drops the 12 just reached.
    info->ClearHint("");
    EXPECT_EQ(Counter("Ten"), 0);
    auto unnamed = LoadFrom("<root><GameInfo/><Players/></root>");
    EXPECT_EQ(unnamed->getName(), "");
    EXPECT_EQ(Achievements_Update("Bomb", 1), 3);
}

TEST_F(AchievementsTest, CountersAboveZeroRoundTripByName)
{
    auto info = LoadPlayers();
    // 4 is below the limit of 12, so no level is reported, but the counter is kept and must be
    // saved.
    EXPECT_EQ(Achievements_Update("Ten", 4), -1);
    const std::string saved = SavedAchievements(*info, "Ann");
    EXPECT_EQ(saved, "<Achievements><DataElem name=\"Medal\" value=\"25\" /><DataElem name=\"Ten\" value=\"4\" />"
                     "</Achievements>")
        << "name order, no 0 counter, and the name the settings lack is gone";
    EXPECT_EQ(SavedAchievements(*info, "Bob"), "<Achievements />");

    ASSERT_TRUE(info->Save());
    // A second GameInfo reads the folder just written, so the values below come from the file and
    // not from memory.
    auto again = MakeInfo();
    again->Load();
    EXPECT_EQ(Counter("Ten"), 4);
    EXPECT_EQ(Counter("Medal"), 25);
    EXPECT_EQ(Achievements_GetLevel("Medal"), 2);
}

// Without settings there are no items, so nothing can be looked up or updated. The saved counters
// must still pass through to the next save, or one damaged file would wipe out the players'
// progress; "Ten" is missing because it was 0.
TEST_F(AchievementsTest, ABrokenSettingsFileKeepsEverySavedCounter)
{
    for (const char* settings : {"", "<Achievements><achivement", "no xml at all"}) {
        SCOPED_TRACE(settings);
        // The empty text stands for a missing file.
        if (*settings)
            WriteFile(SettingsPath(), settings);
        else
            std::filesystem::remove(SettingsPath());
        auto info = LoadPlayers();
        EXPECT_FALSE(Achievements_Find("Medal"));
        EXPECT_EQ(Achievements_Update("Medal", 30), -1);
        const std::string saved = SavedAchievements(*info, "Ann");
        EXPECT_TRUE(Contains(saved, "<DataElem name=\"Gone\" value=\"4\" />")) << saved;
        EXPECT_TRUE(Contains(saved, "<DataElem name=\"Medal\" value=\"25\" />")) << saved;
        EXPECT_FALSE(Contains(saved, "\"Ten\""));
    }
    const std::string log = LogText();
    std::size_t lines = 0;
    // Continues one character after each hit. Three settings with two profiles each would give six
    // lines if every profile logged its own.
    for (std::size_t at = log.find("achievements settings file"); at != std::string::npos;
         at = log.find("achievements settings file", at + 1))
        ++lines;
    EXPECT_EQ(lines, 3u) << "one line for each failure, not one per profile";
}

TEST_F(AchievementsTest, PlatesAreAnnouncedThroughTheHookAndTheLog)
{
    // Called before a hook is set, so this plate can be found only in the log.
    ShowAchievement("Chip");
    RecordPlates();
    ShowAchievement("Lord");
    EXPECT_EQ(plates_, std::vector<std::string>{"Lord"});
    const std::string log = LogText();
    EXPECT_TRUE(Contains(log, "StartEchoAchieve!")) << log;
    EXPECT_TRUE(Contains(log, "Blue"));
    EXPECT_TRUE(Contains(log, "&quot;Chip&quot;") || Contains(log, "\"Chip\""));
}

// --- field events ---

TEST_F(AchievementsTest, FieldEventsCountIntoProfileVariables)
{
    auto info = LoadPlayers();
    RecordPlates();
    FieldAchievements record;
    // "Shovel" has the thresholds 1/2/3, so the first three uses each reach a level and the fourth
    // only counts.
    for (int i = 0; i < 4; ++i)
        FieldAchievements_OnEvent(record, Message("OnUseBonus", 1));
    EXPECT_EQ(info->GetLocalInt("UseBonus1"), 4);
    EXPECT_EQ(Counter("Shovel"), 4);
    EXPECT_EQ(plates_, (std::vector<std::string>{"Shovel", "Shovel", "Shovel"})) << "bronze, silver, gold";

    plates_.clear();
    // The rows build on each other and must stay in this order: hats add up as 3 + 2 = 5, which
    // meets the limit, and the second stone meets its limit of 2. An empty achievement means that
    // no plate may appear.
    const struct {
        Message message;
        const char* variable;
        int count;
        const char* achievement;
    } cases[] = {
        {Message("OnUseBonus", 2), "UseBonus2", 1, "Bomb"},
        {Message("OnUseBonus", 3), "UseBonus3", 0, ""},
        {Message("AddHat", 3), "CountForHat", 3, ""},
        {Message("AddHat", 2), "CountForHat", 5, "Hat"},
        {Message("OnKillStone"), "KilledMusor", 1, ""},
        {Message("OnKillStone"), "KilledMusor", 2, "Stone"},
        {Message("OnKillIce"), "KilledIce", 1, "Ice"},
        {Message("OnSomethingElse", 1), "UseBonus2", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.getPublisher() + " " + c.variable);
        plates_.clear();
        FieldAchievements_OnEvent(record, c.message);
        // Reads with a default because some events never create their variable.
        EXPECT_EQ(info->GetLocalIntOrDef(c.variable, 0), c.count);
        EXPECT_EQ(plates_, *c.achievement ? std::vector<std::string>{c.achievement} : std::vector<std::string>{});
    }

    plates_.clear();
    FieldAchievements_OnEvent(record, Message("OnLoseLife"));
    EXPECT_EQ(Counter("Clock"), 1);
    EXPECT_EQ(Achievements_GetLevel("Clock"), 3) << "reached";
    EXPECT_TRUE(plates_.empty()) << "but never announced";
}

TEST_F(AchievementsTest, FieldCountersFromThePlayerFileStopAtTheIntLimits)
{
    // Both variables start at an end of the int range, where one more step would overflow, which
    // is undefined for signed numbers. They have to stay where they are.
    auto info = LoadFrom(R"(<root><Players><Player name="Ann">
      <DataElem name="UseBonus1" type="int" value="2147483647"/>
      <DataElem name="CountForHat" type="int" value="-2147483648"/>
    </Player></Players><ActivePlayer name="Ann"/></root>)");
    FieldAchievements record;
    FieldAchievements_OnEvent(record, Message("OnUseBonus", 1));
    FieldAchievements_OnEvent(record, Message("AddHat", -1));
    EXPECT_EQ(info->GetLocalInt("UseBonus1"), INT_MAX);
    EXPECT_EQ(info->GetLocalInt("CountForHat"), INT_MIN);
    EXPECT_EQ(Counter("Shovel"), INT_MAX);
}

TEST_F(AchievementsTest, ChainsCountWithinThirtySeconds)
{
    auto info = LoadPlayers();
    RecordPlates();
    FieldAchievements record;
    std::vector<int> counters;
    // One chain alone offers nothing, and from the second on the number of chains is offered.
    // "Chip" has 3/4/9, so plates appear at 3 and 4, and the fifth chain adds none.
    for (const float clock : {0.0f, 5.0f, 12.0f, 20.0f, 25.0f}) {
        record.clock = clock;
        FieldAchievements_OnEvent(record, Message("OnDestroySequence", 6));
        counters.push_back(Counter("Chip"));
    }
    EXPECT_EQ(counters, (std::vector<int>{0, 2, 3, 4, 5}));
    EXPECT_EQ(plates_, (std::vector<std::string>{"Chip", "Chip"}));
    EXPECT_TRUE(record.longChainsOnly);

    // A rebuilt list shows what the sixth chain, 40 s after the first, offers:
    // the chains at 12, 20, 25 and 40 s.
    info->ClearHint("");
    record.clock = 40.0f;
    FieldAchievements_OnEvent(record, Message("OnDestroySequence", 5));
    EXPECT_EQ(Counter("Chip"), 4);
    // At 40 s the chains from 0 and 5 s are 40 and 35 s old and drop out, while the one from 12 s,
    // 28 s old, stays.
    EXPECT_EQ(record.chainTimes, (std::vector<float>{12.0f, 20.0f, 25.0f, 40.0f}));
    EXPECT_TRUE(record.longChainsOnly);

    FieldAchievements_OnEvent(record, Message("OnDestroySequence", 4));
    EXPECT_FALSE(record.longChainsOnly) << "a chain of 4 prevents \"Lord\"";
    record.Reset();
    // Reset restores all the compared fields, the clock included.
    EXPECT_EQ(record, FieldAchievements{});
}

TEST(FieldAchievementsRecord, WithoutAGameStateOnlyTheRecordCounts)
{
    // There is no GameInfo here, so no variable or item can change. The record still notes the
    // chain, and its length of 3 clears the flag.
    FieldAchievements record;
    FieldAchievements_OnEvent(record, Message("OnDestroySequence", 3));
    EXPECT_FALSE(record.longChainsOnly);
    EXPECT_EQ(record.chainTimes.size(), 1u);
}

TEST(FieldAchievementsRecord, BinaryFormRoundTrips)
{
    FieldAchievements record;
    record.longChainsOnly = false;
    record.chainTimes = {1.5f, -2.0f, 30.25f};
    record.clock = 77.125f;
    // Starts with a foreign byte to show that Write appends and leaves what is already there.
    std::vector<std::uint8_t> bytes = {0xAA};
    record.Write(bytes);
    // After that byte come a flag of 1 byte, a count of 4, three floats of 4 each and the clock of
    // 4.
    ASSERT_EQ(bytes.size(), 1u + 1 + 4 + 3 * 4 + 4);
    EXPECT_EQ(bytes[1], 0);
    // 1.5f is 0x3FC00000, stored with its lowest byte first.
    EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin() + 2, bytes.begin() + 10)),
              (std::vector<std::uint8_t>{3, 0, 0, 0, 0x00, 0x00, 0xC0, 0x3F})) << "little-endian count and 1.5f";

    // Read takes the cursor by reference and moves it past the record, so that a caller can go on
    // with the data that follows.
    const std::uint8_t* cursor = bytes.data() + 1;
    FieldAchievements read;
    ASSERT_TRUE(read.Read(cursor, bytes.data() + bytes.size()));
    EXPECT_EQ(read, record);
    EXPECT_EQ(cursor, bytes.data() + bytes.size());
}

TEST(FieldAchievementsRecord, DamagedDataIsRefusedWithoutReadingPastIt)
{
    FieldAchievements record;
    record.chainTimes = {1.0f, 2.0f};
    std::vector<std::uint8_t> good;
    record.Write(good);

    // Overwrites the count in bytes 1 to 4, lowest byte first, and leaves the rest of the good
    // record alone.
    const auto withCount = [&](std::uint32_t count) {
        std::vector<std::uint8_t> bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[1 + i] = static_cast<std::uint8_t>(count >> (8 * i));
        return bytes;
    };
    // The good record has 17 bytes, and a count of 3 would need 21. 0x40000000 times 4 is 2^32,
    // which wraps to 0 in 32 bits, so a size check done in 32 bits would let it through. The
    // shortened copies lose part of the clock, everything after the count, or the whole record.
    const std::vector<std::vector<std::uint8_t>> damaged = {
        withCount(3),
        withCount(0xFFFFFFFFu),
        withCount(0x40000000u),
        std::vector<std::uint8_t>(good.begin(), good.end() - 1),
        std::vector<std::uint8_t>(good.begin(), good.begin() + 5),
        {},
    };
    for (const auto& bytes : damaged) {
        SCOPED_TRACE(bytes.size());
        // A heap block of exactly the data, so a read past it is caught.
        const auto copy = std::make_unique<std::uint8_t[]>(bytes.size() + 1);
        // An empty vector may return a null pointer, which memcpy must not be given even for 0
        // bytes.
        if (!bytes.empty())
            std::memcpy(copy.get(), bytes.data(), bytes.size());
        const std::uint8_t* cursor = copy.get();
        FieldAchievements read;
        // A value other than the default, so that a refused Read which still changed the record
        // would show.
        read.clock = 5.0f;
        EXPECT_FALSE(read.Read(cursor, copy.get() + bytes.size()));
        EXPECT_EQ(cursor, copy.get());
        EXPECT_EQ(read.clock, 5.0f);
    }

    // Counts above the cap are refused even when the bytes are there.
    std::vector<std::uint8_t> large;
    FieldAchievements many;
    // One entry over the cap. Write stores it all the same, so the refusal comes from Read's own
    // limit and not from missing bytes.
    many.chainTimes.assign(FieldAchievements::kMaxChainTimes + 1, 0.5f);
    many.Write(large);
    const std::uint8_t* cursor = large.data();
    EXPECT_FALSE(FieldAchievements{}.Read(cursor, large.data() + large.size()));
}

}  // namespace
