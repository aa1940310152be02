/*
 * Pins down how a name's prefix selects one of several property stores, and how the typed element
 * set behind them reads, grows and is saved. The first group goes through MapGameInfo, a
 * stand-alone IGameInfo for tests, and watches refreshes through texts registered with the
 * resource manager. The second group uses DataElemSet directly and takes it through its XML form
 * and its semicolon-separated text form. A rule shared by both is that a default answers for an
 * absent name, while a present name of another type gives an empty value.
 */
#include "game/state/IGameInfo.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "foundation/XmlDocument.h"
#include "render/DynamicText.h"
#include "render/ResourceManagerImpl.h"
#include "support/MapGameInfo.h"
#include "support/TempFolder.h"

namespace {

// Counts how often the texts that show properties were told to refresh.
class CountingText : public Core::DynamicText {
public:
    // The resource manager is handed a pointer to this object, so the destructor has to take it
    // out again before the object is gone.
    CountingText() { Core::resourceManager.RegisterDynamicText(this); }
    ~CountingText() override { Core::resourceManager.UnregisterDynamicText(this); }
    void Invalidate() override { ++count; }
    int count = 0;
};

using testsupport::MapGameInfo;

TEST(GameProperties, ScopesByPrefix)
{
    MapGameInfo info;
    CountingText text;

    // A name without a prefix belongs to the temporary scope, so "a" and "temp:a" are one
    // property, while the global and local scopes know nothing of it.
    info.setProperty("a", "5");
    EXPECT_EQ(info.getProperty("a", "-"), "5");
    EXPECT_EQ(info.getProperty("temp:a", "-"), "5");
    EXPECT_EQ(info.getProperty("global:a", "-"), "-");
    EXPECT_EQ(info.getProperty("local:a", "-"), "-");

    info.setProperty("global:g", "G");
    EXPECT_EQ(info.getProperty("global:g", "-"), "G");
    EXPECT_EQ(info.getProperty("g", "-"), "-");

    info.setProperty("local:ActivePlayer", "Ann");
    // Local values land in the test class's own map, under the name with its prefix removed.
    EXPECT_EQ(info.local.at("ActivePlayer"), "Ann");
    EXPECT_EQ(info.getProperty("local:ActivePlayer", "-"), "Ann");

    // Only one prefix is taken off: this is the global named "temp:x".
    info.setProperty("global:temp:x", "gx");
    EXPECT_EQ(info.getProperty("global:temp:x", "-"), "gx");
    // This asks for "x" in the temporary scope, which was never set; the value above is filed in
    // the global scope under the longer name.
    EXPECT_EQ(info.getProperty("temp:x", "-"), "-");

    // A constant is never written through a property, yet the texts refresh.
    const int before = text.count;
    info.setProperty("const:c", "1");
    EXPECT_EQ(info.getProperty("const:c", "-"), "-");
    EXPECT_EQ(text.count, before + 1);
    // The five refreshes are the five setProperty calls of this test, the refused constant
    // included; the reads in between add none.
    EXPECT_EQ(text.count, 5);
}

TEST(GameProperties, TypedValuesAreNotText)
{
    MapGameInfo info;
    // The callable gets the store itself, which lets the test plant an int that setProperty,
    // dealing in text, could not.
    info.WithGlobalProperties([](DataElemSet& store) { store.SetInt("n", 7); });
    // The name exists, so the "-" default is not used; its string slot was never filled and reads
    // as empty.
    EXPECT_EQ(info.getProperty("global:n", "-"), "");
    EXPECT_EQ(info.GetGlobalInt("n", 0), 7);
    EXPECT_EQ(info.GetGlobalInt("missing", -3), -3);
    info.setProperty("global:s", "5");
    // Text is not parsed into a number: the string "5" leaves the int slot at 0, and the default
    // of -1 is passed over because the name is present.
    EXPECT_EQ(info.GetGlobalInt("s", -1), 0);
}

TEST(GameProperties, ConstantsComeFromXml)
{
    MapGameInfo info;
    TiXmlDocument document;
    document.Parse("<c><DataElem name='Title' type='string' value='Book'/></c>");
    info.ReadConstPropertiesXml(document.RootElement());
    EXPECT_EQ(info.getProperty("const:Title", "-"), "Book");
    // The result of the callable is handed back through WithConstProperties, so the count can be
    // taken inside the call.
    EXPECT_EQ(info.WithConstProperties([](const DataElemSet& store) { return store.Size(); }), 1u);
}

TEST(GameProperties, TheInstanceIsTheOneAlive)
{
    // This holds only if no earlier test in the same process has left a game info alive.
    EXPECT_EQ(IGameInfo::Instance(), nullptr);
    {
        MapGameInfo first;
        EXPECT_EQ(IGameInfo::Instance(), &first);
    }
    EXPECT_EQ(IGameInfo::Instance(), nullptr);
}

// The refresh runs after the state's lock is let go, so a text that reads a
// property while it refreshes does not wait on another thread holding it.
TEST(GameProperties, RefreshRunsOutsideTheLock)
{
    MapGameInfo info;
    struct ReadingText : Core::DynamicText {
        MapGameInfo* info = nullptr;
        std::string seen;
        void Invalidate() override
        {
            // The read has to come from another thread, since a recursive lock would let the
            // writing thread in again and hide the mistake. If setProperty still held the lock
            // here, the reader would wait for the lock and join for the reader, so a failure shows
            // as a hang.
            std::thread reader([this] { seen = info->getProperty("x", "-"); });
            reader.join();
        }
    } text;
    // The pointer starts out null and Invalidate follows it, so it is set before the text is
    // registered.
    text.info = &info;
    Core::resourceManager.RegisterDynamicText(&text);
    info.setProperty("x", "new");
    Core::resourceManager.UnregisterDynamicText(&text);
    EXPECT_EQ(text.seen, "new");
}

TEST(DataElemSet, ReadsGiveTheSlotOrTheDefault)
{
    DataElemSet set;
    set.SetString("s", "five");
    set.SetInt("i", -12);
    set.SetFloat("f", 0.25f);
    set.SetPoint("p", IPoint(3, 4));
    set.SetRect("r", IRect(1, 2, 3, 4));

    EXPECT_EQ(set.GetInt("i", 0), -12);
    // A default is for absent names. "i" is present with only its int slot filled, so its string
    // reads as empty and not as "-"; the int of "s" below is 0 and not 9 for the same reason.
    EXPECT_EQ(set.GetString("i", "-"), "");
    EXPECT_EQ(set.GetInt("s", 9), 0);
    EXPECT_FLOAT_EQ(set.GetFloat("f", 0), 0.25f);
    EXPECT_EQ(set.GetPoint("p", IPoint()), IPoint(3, 4));
    EXPECT_EQ(set.GetRect("r", IRect()).height, 4);
    EXPECT_EQ(set.GetInt("missing", 42), 42);
    EXPECT_FALSE(set.Contains("missing"));

    // The slots are independent: a string set over an int keeps the int.
    set.SetString("i", "text");
    EXPECT_EQ(set.GetInt("i", 0), -12);
    EXPECT_EQ(set.GetString("i", ""), "text");
}

TEST(DataElemSet, IndexedReadsGrowAPresentName)
{
    DataElemSet set;
    // An indexed read of an absent name returns the default and does not create the name; growth
    // starts once the name exists.
    EXPECT_EQ(set.GetInt("list", 2, 7), 7);
    EXPECT_FALSE(set.Contains("list"));

    set.SetInt("list", 1, 11);
    ASSERT_TRUE(set.Contains("list"));
    EXPECT_EQ(set.GetInt("list", 1, 0), 11);
    // A read past the end grows the items with empty elements.
    EXPECT_EQ(set.GetInt("list", 4, 9), 0);
    DataElemSet copy = set;
    EXPECT_EQ(copy, set);
    set.SetString("list", 0, "first");
    EXPECT_NE(copy, set);
    // A negative index gives the default even for a present name.
    EXPECT_EQ(set.GetInt("list", -1, 5), 5);

    TiXmlElement root("r");
    set.WriteXml(&root);
    const TiXmlElement* list = root.FirstChildElement("DataElem");
    ASSERT_NE(list, nullptr);
    // Indexed writes fill the items but leave the element's own type at none, and the type decides
    // what is written.
    EXPECT_STREQ(list->Attribute("type"), "none");
    int items = 0;
    for (const TiXmlElement* item = list->FirstChildElement("DataElem"); item; item = item->NextSiblingElement())
        ++items;
    EXPECT_EQ(items, 0) << "a name whose own type is none writes no items";
}

TEST(DataElemSet, XmlFormRoundTrip)
{
    DataElemSet set;
    set.SetInt("a", -3);
    set.SetFloat("b", 0.1f);
    set.SetFloat("big", 1234567.0f);
    set.SetString("c", "x<y>&\"z\"");
    set.SetBool("d", true);
    set.SetPoint("e", IPoint(-1, 2));
    set.SetRect("f", IRect(1, 2, 30, 40));
    DataElemSet array;
    array.SetInt("g", 1, 5);
    array.SetString("g", 0, "zero");

    TiXmlElement root("Properties");
    set.WriteXml(&root);
    // "a", "b" and "big" come in this order both by name and by time of setting, so the siblings
    // can be reached by position.
    const TiXmlElement* b = root.FirstChildElement()->NextSiblingElement();
    // Floats are written with six significant digits: 0.1f becomes "0.1", while 1234567 is rounded
    // to "1.23457e+06" and would read back as 1234570.
    EXPECT_STREQ(b->Attribute("value"), "0.1");
    EXPECT_STREQ(b->NextSiblingElement()->Attribute("value"), "1.23457e+06");

    DataElemSet back;
    // Reading replaces the whole content, so a name set beforehand must be gone afterwards.
    back.SetInt("stale", 1);
    back.ReadXml(&root);
    EXPECT_FALSE(back.Contains("stale"));
    EXPECT_EQ(back.GetInt("a", 0), -3);
    EXPECT_FLOAT_EQ(back.GetFloat("b", 0), 0.1f);
    EXPECT_EQ(back.GetString("c", ""), "x<y>&\"z\"");
    EXPECT_TRUE(back.GetBool("d", false));
    EXPECT_EQ(back.GetPoint("e", IPoint()), IPoint(-1, 2));
    EXPECT_EQ(back.GetRect("f", IRect()).width, 30);

    TiXmlDocument parsed;
    // Array items have no names and are numbered by position. The later elements try an unknown
    // type, an int without a value, a bool spelled as a word and a point without its x, which
    // counts as 0.
    parsed.Parse("<r><DataElem name='g' type='array'><DataElem type='string' value='zero'/>"
                 "<DataElem type='int' value='5'/></DataElem>"
                 "<DataElem name='u' type='weird' value='3'/><DataElem name='v' type='int'/>"
                 "<DataElem name='w' type='bool' value='true'/><DataElem name='p' type='point' y='7'/></r>");
    DataElemSet read;
    read.ReadXml(parsed.RootElement());
    EXPECT_EQ(read.GetString("g", 0, ""), "zero");
    EXPECT_EQ(read.GetInt("g", 1, 0), 5);
    TiXmlElement again("r");
    read.WriteXml(&again);
    // An element read as an array keeps that type, so unlike a list built by indexed writes alone
    // it is written as an array again.
    EXPECT_STREQ(again.FirstChildElement()->Attribute("type"), "array");
    EXPECT_EQ(read.GetInt("u", 9), 0) << "an unknown type reads as none";
    EXPECT_EQ(read.GetInt("v", 9), 0);
    EXPECT_TRUE(read.GetBool("w", false));
    EXPECT_EQ(read.GetPoint("p", IPoint()), IPoint(0, 7));
}

TEST(DataElemSet, TextFileForm)
{
    testsupport::TempFolder folder("dataelem");
    ASSERT_TRUE(folder.Made());
    DataElemSet set;
    set.SetInt("count", 12);
    set.SetFloat("half", 0.5f);
    set.SetString("file", "a.b;c");
    set.SetBool("on", true);
    set.SetPoint("spot", IPoint(1, 2));
    // Lines come out in name order, so "file" precedes "half" although it was set later. Dots in
    // values turn into commas and back again on reading. The semicolon inside "a.b;c" needs no
    // escape because the value is the last field and runs to the end of the line.
    EXPECT_EQ(set.ToText(), "count;int;12\nfile;string;a,b;c\nhalf;float;0,5\non;bool;1\nspot;point;\n");

    ASSERT_TRUE(set.WriteTextFile(folder / "values.txt"));
    DataElemSet back;
    ASSERT_TRUE(back.ReadTextFile(folder / "values.txt"));
    EXPECT_EQ(back.GetInt("count", 0), 12);
    EXPECT_FLOAT_EQ(back.GetFloat("half", 0), 0.5f);
    EXPECT_EQ(back.GetString("file", ""), "a.b;c");
    EXPECT_TRUE(back.GetBool("on", false));
    EXPECT_TRUE(back.Contains("spot"));
    EXPECT_EQ(back.GetPoint("spot", IPoint(5, 5)), IPoint()) << "a point reads back as none";

    // A last line without its newline keeps its last character.
    back.FromText("n;int;47");
    EXPECT_EQ(back.GetInt("n", 0), 47);
    // A longer line goes on as the next one, as a 2047-character reader does.
    back.FromText("long;string;" + std::string(2100, 'x') + "\nafter;int;1\n");
    // The prefix "long;string;" takes 12 of the 2047 characters and leaves room for 2035. The
    // other 65 form a line of their own, which must not disturb the "after" line.
    EXPECT_EQ(back.GetString("long", "").size(), 2047u - 12u);
    EXPECT_EQ(back.GetInt("after", 0), 1);

    EXPECT_FALSE(back.ReadTextFile(folder / "missing.txt"));
    // A failed read empties the set as well; "long" and "after" were still in it before the call.
    EXPECT_EQ(back.Size(), 0u);
}

}  // namespace
