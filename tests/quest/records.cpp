// The item and descriptor records on the save stream: their bytes, a write
// and read that restores every field bit for bit, records that do not fit the
// item, and the effects shown before a save.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "game/faerie/SaveStream.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestObject.h"
#include "game/quest/QuestSupport.h"
#include "particles/EffectLibrary.h"
#include "quest_fixture.h"

namespace {

// The length comes from the list, so zero bytes inside a record are kept: Bytes({31, 0, 0, 0}) is
// four bytes long.
std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

// Copies the bit pattern in the machine's byte order, so -0.0f and 0.0f give different strings
// though they compare equal as floats.
std::string FloatBytes(float value)
{
    char raw[4];
    std::memcpy(raw, &value, 4);
    return std::string(raw, 4);
}

// A 32-bit length, low byte first, then the characters without a terminator: Text("key1") takes 8
// bytes and Text("") takes 4.
std::string Text(const std::string& s)
{
    const auto n = static_cast<std::uint32_t>(s.size());
    return Bytes({int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF), int(n >> 24)}) + s;
}

class RecordTest : public questtest::QuestTest {
protected:
    void TearDown() override
    {
        // The save stream is shared state, so one left open by a test that stopped early is reset
        // here before the next test.
        ResetSaveStream();
        QuestTest::TearDown();
    }

    // What the routine writes, from a fresh write stream.
    template <class Write>
    std::string Written(Write write)
    {
        EXPECT_TRUE(OpenSaveStream(0, Folder().Path() + "/record.bin"));
        EXPECT_TRUE(write());
        const std::string bytes(SaveStreamBytes());
        ResetSaveStream();
        return bytes;
    }

    // Whether the routine read the bytes cleanly.
    template <class Reader>
    bool Read(const std::string& bytes, Reader read)
    {
        EXPECT_TRUE(OpenSaveStreamOnBytes(bytes));
        const bool ok = read();
        ResetSaveStream();
        return ok;
    }
};

// The record adds up as 2 flags, 2 floats, 7 flags and the id: 2 + 8 + 7 + 8 = 25. The second
// float is asked from the item, so the test pins its place in the record, not its value.
TEST_F(RecordTest, TheItemRecordOfKey1Is25Bytes)
{
    QuestItem item(&Parse(Picture("key1", "q66small", 0, 0, "", "mini_game='true' byParts='true'")));
    item.Init();
    item.Activate();
    item.StartFadeOut();
    item.StartTimer();
    item.SetInFlight(true);
    item.Update(0.15f);
    const std::string bytes = Written([&] { return item.SaveState(); });
    EXPECT_EQ(bytes.size(), 25u);
    EXPECT_EQ(bytes, Bytes({1, 1}) + FloatBytes(0.15f) + FloatBytes(item.GetFadeOutProgress()) +
                         Bytes({1, 0, 1, 1, 1, 0, 1}) + Text("key1"));
}

// Three 4-byte fields, the empty name's length, 8 bytes of centre, 3 single bytes, four floats and
// a last byte: 12 + 4 + 8 + 3 + 16 + 1 = 44. The name's characters come on top, 4 for "Glow".
TEST_F(RecordTest, TheDescriptorRecordIs44BytesAndTheEffectName)
{
    QuestItemDescriptor& d =
        Parse(Picture("cup", "q66square", 400, 300, "angle='90' xZoom='2' yZoom='0.5' alpha='200' color='#102030'"));
    // The opaque pixels run from 16 to 47 on both axes; their middle, 31.5, stands in the record
    // as 31, 31.
    d.GetOpaqueCentre();
    const std::string bytes = Written([&] { return d.Save(); });
    EXPECT_EQ(bytes, Bytes({200, 0, 0, 0}) + FloatBytes(90.0f) + Bytes({0x10, 0x20, 0x30, 0xFF}) + Text("") +
                         Bytes({31, 0, 0, 0, 31, 0, 0, 0}) + Bytes({0, 0, 0}) + FloatBytes(400.0f) +
                         FloatBytes(300.0f) + FloatBytes(2.0f) + FloatBytes(0.5f) + Bytes({0}));
    EXPECT_EQ(bytes.size(), 44u);

    QuestItemDescriptor& effect = Parse("<effect objectId='fx' effectName='Glow' x='1' y='2' angle='0' xZoom='1' "
                                        "yZoom='1' alpha='255' color='#FFFFFF'/>");
    EXPECT_EQ(Written([&] { return effect.Save(); }).size(), 44u + 4u);
}

TEST_F(RecordTest, AWriteAndReadRestoresEveryFieldBitForBit)
{
    // Odd values everywhere: negative zero, a tiny float, the reserved bytes.
    const std::string descriptorRecord = Bytes({0x34, 0x12, 0, 0x80}) + FloatBytes(-0.0f) + Bytes({1, 2, 3, 4}) +
                                         Text("Glow") + Bytes({0xFF, 0xFF, 0xFF, 0xFF, 5, 0, 0, 0}) +
                                         Bytes({1, 0x07, 0x80}) + FloatBytes(1.0e-40f) + FloatBytes(-7.25f) +
                                         FloatBytes(3.0f) + FloatBytes(0.125f) + Bytes({0});
    // The first four bytes make 0x80001234, far outside an alpha of 0 to 255, and have to come
    // back as they are, neither clamped nor cut to one byte.
    QuestItemDescriptor& d = Parse(Picture("any", "q66small", 0, 0));
    ASSERT_TRUE(Read(descriptorRecord, [&] { return d.Load(); }));
    // Compares bytes instead of getters, since comparing floats would accept 0.0f for -0.0f.
    EXPECT_EQ(Written([&] { return d.Save(); }), descriptorRecord);

    const std::string itemRecord = Bytes({1, 0}) + FloatBytes(12.5f) + FloatBytes(0.75f) +
                                   Bytes({1, 0, 1, 0, 1, 1, 0}) + Text("key1");
    QuestItem item(&Parse(Picture("key1", "q66small", 0, 0)));
    ASSERT_TRUE(Read(itemRecord, [&] { return item.LoadState(); }));
    EXPECT_TRUE(item.IsActive());
    EXPECT_EQ(item.GetTimer(), 12.5f);
    EXPECT_TRUE(item.IsMiniGame());
    EXPECT_FALSE(item.IsVisible());
    EXPECT_EQ(Written([&] { return item.SaveState(); }), itemRecord);
}

TEST_F(RecordTest, ARecordOfAnotherItemOrALongIdFailsAndChangesNothing)
{
    const std::string head = Bytes({1, 1}) + FloatBytes(3.0f) + FloatBytes(0.5f) + Bytes({1, 1, 1, 1, 1, 1, 0});
    struct Case {
        const char* name;
        std::string bytes;
        const char* line;
    };
    // The short case ends inside the second float, when the flags and the timer 3.0 are already
    // complete; a load that stored values as it went would leave them in the item. The long id
    // brings all its 256 characters, so it is the length that fails, not a lack of bytes.
    const Case cases[] = {
        {"another id", head + Text("key2"), nullptr},
        {"256-byte id", head + Text(std::string(256, 'k')), "Error on LoadStringFromFile!"},
        {"cut short", head.substr(0, 7), "ends early"},
    };
    for (const Case& c : cases) {
        QuestItem item(&Parse(Picture("key1", "q66small", 0, 0)));
        // The log covers the whole test, so the count grows with each case: 0 to 1, 1 to 2, 2 to
        // 3. A failure writes both texts once, which is why QSaveError can be measured against the
        // same number.
        const int before = log_.Count("QuestItem::objectId=key1");
        EXPECT_FALSE(Read(c.bytes, [&] { return item.LoadState(); })) << c.name;
        EXPECT_EQ(log_.Count("QuestItem::objectId=key1"), before + 1) << c.name;
        EXPECT_EQ(log_.Count("QSaveError"), before + 1) << c.name;
        if (c.line) {
            EXPECT_GE(log_.Count(c.line), 1) << c.name;
        }
        EXPECT_FALSE(item.IsActive()) << c.name;
        EXPECT_EQ(item.GetTimer(), 0.0f) << c.name;
        EXPECT_TRUE(item.IsVisible()) << c.name;
        EXPECT_TRUE(item.IsEnabled()) << c.name;
    }

    // Alpha 9 and angle 45 are complete here, 8 of the 44 bytes, yet neither may reach the
    // descriptor.
    QuestItemDescriptor& d = Parse(Picture("d", "q66small", 10, 20));
    EXPECT_FALSE(Read(Bytes({9, 0, 0, 0}) + FloatBytes(45.0f), [&] { return d.Load(); }));
    EXPECT_EQ(d.GetAlpha(), 255);
    EXPECT_EQ(d.GetAngle(), 0.0f);
    // Nothing transfers on a closed stream.
    EXPECT_FALSE(d.Save());
    EXPECT_FALSE(d.Load());
}

// One-letter ids give 2 + 8 + 7 + 5 = 22 bytes an item. Records follow the list's order and are
// not matched up by id, so the swapped list offers the first item's record to the second and
// fails.
TEST_F(RecordTest, TheDrawListWalksStopAtTheFirstFailure)
{
    QuestItem a(&Parse(Picture("a", "q66small", 0, 0)));
    QuestItem b(&Parse(Picture("b", "q66small", 0, 0)));
    QuestDrawList list{&a, &b};
    const std::string saved = Written([&] { return SaveAllObjects(list); });
    EXPECT_EQ(saved.size(), 2u * 22u);
    QuestDrawList swapped{&b, &a};
    EXPECT_FALSE(Read(saved, [&] { return LoadAllObjects(swapped); }));
    EXPECT_TRUE(Read(saved, [&] { return LoadAllObjects(list); }));
}

class EffectRecordTest : public RecordTest {
protected:
    // The library is a singleton; clearing it first leaves only what this Load brings in as the
    // source of "Glow".
    void SetUp() override
    {
        RecordTest::SetUp();
        EffectLibrary::Instance().Clear();
        EffectLibrary::Instance().Load(std::string(VANTOREL_SAMPLE_DIR) + "/Effects.xml", "Common");
    }

    void TearDown() override
    {
        EffectLibrary::Instance().Clear();
        RecordTest::TearDown();
    }

    static std::string Glow(const std::string& attributes)
    {
        return "<effect objectId='glow' effectName='Glow' x='100' y='100' angle='0' xZoom='1' yZoom='1' alpha='255' "
               "color='#FFFFFF'>" +
               (attributes.empty() ? std::string() : "<attributes " + attributes + "/>") + "</effect>";
    }
};

TEST_F(EffectRecordTest, AnEffectShownBeforeTheSaveStaysFinishedUnlessRestored)
{
    QuestItemDescriptor& shown = Parse(Glow(""));
    ASSERT_FALSE(shown.GetEffect().IsFinished());
    // Alpha drops to 0 and rises again. The rise travels in the record: IsAlphaRaised is true
    // below on descriptors whose own alpha the test never set.
    shown.SetAlpha(0);
    shown.SetAlpha(255);
    const std::string saved = Written([&] { return shown.Save(); });

    struct Case {
        const char* attributes;
        bool finished;
    };
    // Of these three only the value "true" restores the effect; "yes" counts like a missing
    // attribute.
    for (const Case c : {Case{"", true}, Case{"restore='true'", false}, Case{"restore='yes'", true}}) {
        QuestItemDescriptor& loaded = Parse(Glow(c.attributes));
        ASSERT_TRUE(Read(saved, [&] { return loaded.Load(); }));
        EXPECT_TRUE(loaded.IsAlphaRaised());
        EXPECT_EQ(loaded.GetEffect().IsFinished(), c.finished) << c.attributes;
    }
}

TEST_F(EffectRecordTest, EffectsAtAlphaZeroStandStill)
{
    TiXmlDocument document;
    ASSERT_TRUE(Xml::ParsePaddedText(document, "<objects>" + Glow("") + Glow("") + "</objects>"));
    QuestItemDescriptorList list;
    list.Build(document.RootElement(), "auto_Air_");
    list.At(1)->SetAlpha(0);
    // Each effect is compared with its own starting time, so the test does not depend on that time
    // being zero.
    const float start0 = list.At(0)->GetEffect().GetEffect()->time;
    const float start1 = list.At(1)->GetEffect().GetEffect()->time;
    list.UpdateEffects(0.25f);
    EXPECT_GT(list.At(0)->GetEffect().GetEffect()->time, start0);
    EXPECT_EQ(list.At(1)->GetEffect().GetEffect()->time, start1);
}

}  // namespace
