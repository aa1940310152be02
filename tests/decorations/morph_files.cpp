// Morpher files: the XML, its binary twin, and the morph map they fill.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "decorations/morph_support.h"
#include "foundation/FileAccess.h"
#include "foundation/Log.h"
#include "foundation/PackedTextures.h"
#include "foundation/SafeWrite.h"
#include "game/decorations/MorphMap.h"
#include "support/FileText.h"
#include "support/TarBuilder.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// Three corners, one on a curve; z of the first is 7.
const char* const kCorners =
    "<vertex src='0,0,7' dst='10,20,3'/>"
    "<vertex src='99,0,0' p='0.5' q='0.25' dst='99,10,0' index='1' colour='x'/>"
    "<vertex src='0,49,0' dst='0,49,0'/>"
    "<triangle indices='0,1,2'/>";

// Builds one Morpher element with lifetime 2 and position 5,6. The attributes follow the fixed
// ones, so a test can add flags without repeating the rest, and the body defaults to the three
// corners and one triangle above.
std::string Morph(const std::string& name, const std::string& attributes = "", const std::string& body = kCorners)
{
    return "<Morpher name='" + name + "' lifetime='2' position='5,6' src_texture_id='mf_a' dst_texture_id='mf_b' " +
           attributes + ">" + body + "</Morpher>";
}

// The extra Other element rides along in files built here, so the exact name lists the tests
// expect also show that an element of another kind adds no morph.
std::string File(const std::string& morphers) { return "<Morphers>" + morphers + "<Other/></Morphers>"; }

// Twin bytes built by hand.
struct Bytes {
    std::string b;
    // Appends four bytes, the lowest first: 1 becomes 01 00 00 00 and -3 becomes FD FF FF FF. The
    // shift works on the unsigned value, so negative counts keep their bit pattern.
    Bytes& I(int32_t v)
    {
        for (int s = 0; s < 32; s += 8)
            b += char((uint32_t(v) >> s) & 0xFF);
        return *this;
    }
    // Sends the float's bits through I, so 1.0f (0x3F800000) is written as 00 00 80 3F. The memcpy
    // reads the bits without breaking the aliasing rules.
    Bytes& F(float v)
    {
        int32_t bits;
        std::memcpy(&bits, &v, 4);
        return I(bits);
    }
    Bytes& B(int v)
    {
        b += char(v);
        return *this;
    }
    // A text is one length byte and then its characters, with no terminator. The length must stay
    // at or below 255, or the byte would no longer match the text.
    Bytes& S(const std::string& s)
    {
        b += char(s.size());
        b += s;
        return *this;
    }
    // A record's fields up to its vertex count.
    Bytes& Head(const std::string& name)
    {
        // The zero byte ahead of each texture id says that this side is not transparent, so the id
        // has to follow it. The place at the end is text, "0,0", not two floats. A caller must go
        // on with the vertex count, the vertices, the triangle count and the triangles, in that
        // order.
        return S(name).B(0).S("mf_a").B(0).S("mf_b").F(1.0f).B(0).B(0).B(0).B(1).S("0,0");
    }
};

// Runs each test with its own temporary folder as the working directory, so bare names such as
// "Morphers.xml" and the twins written beside them land there and cannot meet the files of another
// test.
class MorphFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = fs::current_path();
        fs::current_path(dir_.Path());
        Log::Instance().Open(dir_.Path() + "/log.htm", true);
        // The ids are the ones Morph and Head use, so both must be registered before a test loads
        // a file. Both pictures are 100 x 50, which makes 99 and 49 the last column and row in the
        // corners above.
        morphtest::AddPicture(dir_.Path(), "mf_a", 100, 50, 0xFFFF0000u);
        morphtest::AddPicture(dir_.Path(), "mf_b", 100, 50, 0xFF0000FFu);
    }
    // Clears the fault hook here, so that a test which sets it cannot spoil later writes even when
    // it stops at an ASSERT. The log is closed and the working directory moved away before the
    // folder's own object is destroyed.
    void TearDown() override
    {
        SetSafeWriteFaultHook(nullptr);
        Log::Instance().Close();
        fs::current_path(saved_);
    }

    // Closes the log first so that its lines have reached the file when it is read, then opens it
    // again so the test can go on logging and TearDown has a log to close.
    std::string LogText()
    {
        Log::Instance().Close();
        const std::string text = ReadFile(dir_.Path() + "/log.htm");
        Log::Instance().Open(dir_.Path() + "/log.htm", false);
        return text;
    }

    // Being a member, the folder exists before SetUp and goes only after TearDown has left it.
    testsupport::TempFolder dir_{"vantorel-morphfiles-"};
    fs::path saved_;
};

// The first map is filled from the XML and the second from the twin, so comparing the two morphs
// shows what the twin carries over: places, path keys, lifetime and flags.
TEST_F(MorphFiles, TheFirstLoadWritesTheTwinAndLaterLoadsReadOnlyIt)
{
    WriteFile("Morphers.xml", File(Morph("one", "cycled='1' flip_h='1'") + Morph("two", "source_fading='1'")));
    MorphMap first;
    first.Load("Morphers.xml");
    ASSERT_TRUE(fs::exists("Morphers.bin"));
    const std::string twin = ReadFile("Morphers.bin");
    const auto xmlOne = first.Find("one");
    ASSERT_TRUE(xmlOne);
    ASSERT_TRUE(first.Find("two"));
    EXPECT_FLOAT_EQ(xmlOne->GetSourceVertex(0).z, 7.0f);
    EXPECT_FLOAT_EQ(xmlOne->x, 5.0f);
    EXPECT_FLOAT_EQ(xmlOne->y, 6.0f);
    EXPECT_TRUE(xmlOne->IsFlippedHorizontally());
    EXPECT_FALSE(first.Find("two")->IsFlippedHorizontally());
    EXPECT_TRUE(first.Find("two")->IsSourceFading());

    // A changed XML does not reach the map while the twin is there.
    WriteFile("Morphers.xml", File(Morph("three")));
    MorphMap second;
    second.Load("Morphers.xml");
    EXPECT_EQ(second.Names(), (std::vector<std::string>{"one", "two"}));
    // Equal bytes show that the second load did not write the twin anew from the changed XML.
    EXPECT_EQ(ReadFile("Morphers.bin"), twin);
    const auto binOne = second.Find("one");
    ASSERT_EQ(binOne->GetVertexCount(), xmlOne->GetVertexCount());
    for (int i = 0; i < binOne->GetVertexCount(); ++i) {
        EXPECT_FLOAT_EQ(binOne->GetSourceVertex(i).x, xmlOne->GetSourceVertex(i).x) << i;
        EXPECT_FLOAT_EQ(binOne->GetDestinationVertex(i).y, xmlOne->GetDestinationVertex(i).y) << i;
        // A place in the twin holds only x and y, so the z of 7 that the XML gave the first corner
        // comes back as 0.
        EXPECT_FLOAT_EQ(binOne->GetSourceVertex(i).z, 0.0f) << i;
        EXPECT_EQ(binOne->GetPath(i).keys().size(), xmlOne->GetPath(i).keys().size()) << i;
    }
    // Corner 1 has p 0.5 and q 0.25, which give its route a start, a middle and an end key.
    EXPECT_EQ(binOne->GetPath(1).keys().size(), 3u);
    EXPECT_FLOAT_EQ(binOne->lifetime, 2.0f);
    EXPECT_TRUE(binOne->IsFlippedHorizontally());

    // Reload after the twin exists rebuilds from the twin, into new objects.
    second.Reload("Morphers.xml");
    // binOne still holds the old morph, so its address cannot have been reused and the inequality
    // really means a new object.
    EXPECT_NE(second.Find("one"), binOne);
    EXPECT_EQ(second.Names(), (std::vector<std::string>{"one", "two"}));
}

// The flags differ in what they accept. Smoothing is on when absent but goes off for 'true',
// fading takes '1' and not 'true', and transparent_src takes both but not 'yes'.
TEST_F(MorphFiles, FlagsTakeTheirOwnWordsForOn)
{
    struct Case {
        const char* attributes;
        bool smoothing, fading, transparentSource;
    } const cases[] = {
        {"", true, false, false},
        {"time_smoothing='true' source_fading='true'", false, false, false},
        {"time_smoothing='1' source_fading='1'", true, true, false},
        {"time_smoothing='0' transparent_src='true'", false, false, true},
        {"transparent_src='1'", true, false, true},
        {"transparent_src='yes'", true, false, false},
    };
    for (const Case& c : cases) {
        WriteFile("Flags.xml", File(Morph("m", c.attributes)));
        // A twin left by the previous case would be read in place of the new XML. On the first
        // round there is none, and remove then just returns false.
        fs::remove("Flags.bin");
        for (int pass = 0; pass < 2; ++pass) {  // the XML, then the twin
            MorphMap map;
            map.Load("Flags.xml");
            const auto m = map.Find("m");
            ASSERT_TRUE(m) << c.attributes;
            EXPECT_EQ(m->IsTimeSmoothing(), c.smoothing) << c.attributes << pass;
            EXPECT_EQ(m->IsSourceFading(), c.fading) << c.attributes << pass;
            EXPECT_EQ(m->IsSourceTransparent(), c.transparentSource) << c.attributes << pass;
            EXPECT_EQ(m->GetSourceTextureId(), c.transparentSource ? "" : "mf_a") << c.attributes << pass;
        }
        // A transparent source has no id string: its byte is followed by the
        // destination's.
        const std::string record = ReadFile("Flags.bin").substr(4, 9);
        // The substr skips the four-byte morpher count. Either layout takes nine bytes: 2 for the
        // name, then 1 + 1 + 5 with a transparent source or 1 + 5 + 1 without. The explicit length
        // is needed because the literals contain zero bytes, at which a plain C string would end.
        EXPECT_EQ(record, c.transparentSource ? std::string("\x01m\x01\x00\x04mf_b", 9)
                                              : std::string("\x01m\x00\x04mf_a\x00", 9))
            << c.attributes;
    }
}

// '10,20,300' is cut to "10,20", while '1,2' has no second comma and is kept whole.
TEST_F(MorphFiles, APlaceIsWrittenUpToItsSecondComma)
{
    WriteFile("Places.xml",
              File(Morph("m", "", "<vertex src='10,20,0' dst='10,20,300'/><vertex src='1,2' dst='3,4,0'/>"
                                  "<vertex src='5,6,0' dst='7,8,0'/><triangle indices='0,1,2'/>")));
    MorphMap map;
    map.Load("Places.xml");
    const std::string twin = ReadFile("Places.bin");
    // The eight zero bytes between the places are p and q, two floats left at 0 because the XML
    // gives neither. The literal is split after \x05, or the digits of "10,20" would be taken into
    // the hex escape. The 6 counts the length byte and five characters.
    const std::string vertex0 = std::string("\x05" "10,20", 6) + std::string(8, '\0') + std::string("\x05" "10,20", 6);
    EXPECT_NE(twin.find(vertex0), std::string::npos);
    EXPECT_NE(twin.find(std::string("\x03" "1,2", 4) + std::string(8, '\0') + std::string("\x03" "3,4", 4)),
              std::string::npos);
    MorphMap again;
    again.Load("Places.xml");
    ASSERT_TRUE(again.Find("m"));
    EXPECT_FLOAT_EQ(again.Find("m")->GetSourceVertex(1).x, map.Find("m")->GetSourceVertex(1).x);
}

TEST_F(MorphFiles, TheLaterOfTwoNamesWinsAndUnloadErasesOnlyItsNames)
{
    WriteFile("Dup.xml", File(Morph("d") + "<Morpher name='d' lifetime='7' position='0,0' src_texture_id='mf_a' "
                                         "dst_texture_id='mf_b'>" + std::string(kCorners) + "</Morpher>"));
    WriteFile("Other.xml", File(Morph("x") + Morph("y")));
    MorphMap map;
    map.Load("Dup.xml");
    ASSERT_TRUE(map.Find("d"));
    // The first 'd' has lifetime 2 and the second 7, so the value tells which one the map kept.
    EXPECT_FLOAT_EQ(map.Find("d")->lifetime, 7.0f);
    // Other.xml names x and y, which are not in the map yet, so unloading it must leave 'd' alone.
    map.Unload("Other.xml");
    EXPECT_EQ(map.Names(), std::vector<std::string>{"d"});
    // This shared pointer keeps the morph alive once the map has erased its entry.
    const auto kept = map.Find("d");
    map.Load("Other.xml");
    map.Unload("Dup.xml");
    EXPECT_EQ(map.Names(), (std::vector<std::string>{"x", "y"}));
    // A handle outlives its entry.
    EXPECT_FLOAT_EQ(kept->lifetime, 7.0f);
    EXPECT_FALSE(map.Find("d"));
    // A file that does not exist has no names to erase or add, so both calls leave the map as it
    // was.
    map.Unload("Missing.xml");
    map.Load("Missing.xml");
    EXPECT_EQ(map.Names(), (std::vector<std::string>{"x", "y"}));
}

// The twins name nothing or "n" while the XML names "from_xml", so a fall back to the XML would
// show up in the names at once.
TEST_F(MorphFiles, TwinCountsOfZeroOrLessAddNothing)
{
    WriteFile("Counts.xml", File(Morph("from_xml")));
    struct Case {
        const char* label;
        std::string twin;
        std::vector<std::string> names;
        int vertices;
    } const cases[] = {
        {"no morphers", Bytes().I(0).b, {}, 0},
        {"minus three morphers", Bytes().I(-3).b, {}, 0},
        {"minus three vertices and triangles", Bytes().I(1).Head("n").I(-3).I(-3).b, {"n"}, 0},
        {"one triangle", Bytes().I(1).Head("n").I(1).S("1,2").F(0).F(0).S("3,4").I(1).S("0,0,0").b, {"n"}, 3},
    };
    for (const Case& c : cases) {
        WriteFile("Counts.bin", c.twin);
        MorphMap map;
        map.Load("Counts.xml");
        EXPECT_EQ(map.Names(), c.names) << c.label;
        if (!c.names.empty()) {
            // The count is of triangle corners, not of the vertices in the file: the last case
            // stores one vertex, its triangle "0,0,0" names it three times, and the morph has 3.
            EXPECT_EQ(map.Find(c.names[0])->GetVertexCount(), c.vertices) << c.label;
        }
        // An untouched twin shows that these counts are accepted as valid, not treated as damage
        // and written again.
        EXPECT_EQ(ReadFile("Counts.bin"), c.twin) << c.label;
    }
}

TEST_F(MorphFiles, ADamagedTwinIsRefusedWholeAndWrittenAgainFromTheXml)
{
    // The second morph has a transparent destination, so the cuts below also go through a record
    // of that kind.
    WriteFile("Damaged.xml", File(Morph("a") + Morph("b", "transparent_dst='1'")));
    MorphMap first;
    first.Load("Damaged.xml");
    const std::string twin = ReadFile("Damaged.bin");
    ASSERT_GT(twin.size(), 40u);

    std::vector<std::pair<std::string, std::shared_ptr<Morpher>>> morphs;
    std::string error;
    ASSERT_TRUE(MorphMap::ReadTwin(twin.data(), twin.size(), morphs, error)) << error;
    // Every proper prefix must fail, from no bytes up to one short of the whole. The list still
    // holds two morphs from the good read, so the check at size 0 also shows that a refused read
    // empties it.
    for (std::size_t size = 0; size < twin.size(); ++size) {
        EXPECT_FALSE(MorphMap::ReadTwin(twin.data(), size, morphs, error)) << size;
        EXPECT_TRUE(morphs.empty()) << size;
    }

    // Counts beyond the file and an index naming no vertex.
    const std::string damaged[] = {
        twin.substr(0, twin.size() - 1),
        Bytes().I(0x7FFFFFFF).b + twin.substr(4),
        Bytes().I(1).Head("h").I(0x7FFFFFFF).b + std::string(64, '\0'),
        Bytes().I(1).Head("h").I(0).I(0x7FFFFFFF).b + std::string(64, '\x01'),
        Bytes().I(1).Head("h").I(1).S("1,2").F(0).F(0).S("3,4").I(1).S("0,1,0").b,
        Bytes().I(1).Head("h").I(1).S("1,2").F(0).F(0).S("3,4").I(1).S("0,-1,0").b,
        Bytes().I(1).Head("h").I(1).S("1").F(0).F(0).S("3,4").I(0).b,
        Bytes().I(1).Head("h").I(0).I(1).S("0,0").b,
    };
    // A count of 0x7FFFFFFF is positive, so unlike -3 it does not mean an empty list, and it asks
    // for more than the file holds. With one vertex the only valid index is 0, which makes both 1
    // and -1 damage, as are a place with one field and a triangle with two indices.
    for (const std::string& bytes : damaged) {
        WriteFile("Damaged.bin", bytes);
        MorphMap map;
        map.Load("Damaged.xml");
        EXPECT_EQ(map.Names(), (std::vector<std::string>{"a", "b"}));
        // The first load and the repair read the same XML, so the rewritten twin must match byte
        // for byte.
        EXPECT_EQ(ReadFile("Damaged.bin"), twin);
    }
    EXPECT_NE(LogText().find("Morpher file Damaged.bin is refused"), std::string::npos);
}

TEST_F(MorphFiles, AMorpherWithADefectIsDroppedAndTheRestLoads)
{
    struct Case {
        const char* label;
        std::string morpher;
    } const cases[] = {
        {"index past the vertices", Morph("bad", "", "<vertex src='0,0,0' dst='0,0,0'/><triangle indices='0,0,1'/>")},
        {"negative index", Morph("bad", "", "<vertex src='0,0,0' dst='0,0,0'/><triangle indices='0,-1,0'/>")},
        {"two indices", Morph("bad", "", "<vertex src='0,0,0' dst='0,0,0'/><triangle indices='0,0'/>")},
        {"one-field place", Morph("bad", "", "<vertex src='0' dst='0,0,0'/>")},
        {"no place", Morph("bad", "", "<vertex dst='0,0,0'/>")},
        {"one-field position", "<Morpher name='bad' lifetime='1' position='5' src_texture_id='mf_a' "
                               "dst_texture_id='mf_b'/>"},
        {"both transparent", Morph("bad", "transparent_src='1' transparent_dst='true'")},
    };
    for (const Case& c : cases) {
        // The defective morpher stands between two good ones, so the names show both that it is
        // dropped and that loading goes on after it.
        WriteFile("Defects.xml", File(Morph("good1") + c.morpher + Morph("good2")));
        fs::remove("Defects.bin");
        for (int pass = 0; pass < 2; ++pass) {  // the XML, then its twin
            MorphMap map;
            map.Load("Defects.xml");
            EXPECT_EQ(map.Names(), (std::vector<std::string>{"good1", "good2"})) << c.label << pass;
        }
    }
    // The vertices are gathered first, so a triangle may name a later one.
    WriteFile("Later.xml", File(Morph("later", "", "<triangle indices='2,1,0'/><vertex src='0,0,0' dst='1,1,0'/>"
                                                   "<vertex src='1,0,0' dst='1,0,0'/>"
                                                   "<vertex src='0,1,0' dst='0,1,0'/>")));
    MorphMap map;
    map.Load("Later.xml");
    ASSERT_TRUE(map.Find("later"));
    // Grid vertex 2 is the triangle's third corner, index 0, whose x of 0 becomes 0.5 when it is
    // adjusted to the picture.
    EXPECT_FLOAT_EQ(map.Find("later")->GetSourceVertex(2).x, 0.5f);
    EXPECT_NE(LogText().find("morpher \"bad\" is dropped"), std::string::npos);
}

// The twin stores a text's length in one byte, so 255 characters fit and 256 do not. Such a file
// gets no twin at all, not one that leaves the long name out.
TEST_F(MorphFiles, ATextTooLongForTheTwinKeepsTheFileOnItsXml)
{
    const std::string name(256, 'n');
    WriteFile("Long.xml", File(Morph("short")));
    MorphMap map;
    map.Load("Long.xml");
    ASSERT_TRUE(fs::exists("Long.bin"));

    WriteFile("Long.xml", File(Morph("short") + Morph(name)));
    // The twin of the short file has to go first, or Load would read it and never see the long
    // name.
    fs::remove("Long.bin");
    map.Load("Long.xml");
    EXPECT_FALSE(fs::exists("Long.bin"));
    EXPECT_TRUE(map.Find(name));
    // Every Load reads the XML again.
    WriteFile("Long.xml", File(Morph("short") + Morph(name) + Morph("third")));
    map.Load("Long.xml");
    EXPECT_TRUE(map.Find("third"));
    EXPECT_FALSE(fs::exists("Long.bin"));
    // A 255-byte name still fits.
    WriteFile("Fits.xml", File(Morph(std::string(255, 'f'))));
    map.Load("Fits.xml");
    EXPECT_TRUE(fs::exists("Fits.bin"));
    EXPECT_NE(LogText().find("gets no binary twin"), std::string::npos);
}

TEST_F(MorphFiles, AFolderThatCannotBeWrittenStillFillsTheMap)
{
    WriteFile("Locked.xml", File(Morph("m")));
    // The hook answers false for the step called "open" and true for others, so the twin's write
    // fails at that step while the XML has already been read.
    SetSafeWriteFaultHook([](const char* step) { return std::string(step) != "open"; });
    MorphMap map;
    map.Load("Locked.xml");
    EXPECT_TRUE(map.Find("m"));
    EXPECT_FALSE(fs::exists("Locked.bin"));

    // A name too short to have a twin is refused.
    WriteFile("a.x", File(Morph("short")));
    map.Load("a.x");
    EXPECT_FALSE(map.Find("short"));
    EXPECT_NE(LogText().find("too short"), std::string::npos);
}

TEST_F(MorphFiles, ATwinInsideAPackIsReadFromThePack)
{
    WriteFile("Packed.xml", File(Morph("from_xml")));
    // No vertices and no triangles still make a valid record, so the name alone is enough to tell
    // the twin from the XML.
    const std::string twin = Bytes().I(1).Head("from_pack").I(0).I(0).b;
    WriteFile("morphs.tar", testsupport::MakeTar({{"Packed.bin", twin}}));
    // The folder holds Packed.xml but no loose Packed.bin, so the twin can come only from the
    // mounted tar.
    ASSERT_TRUE(PackedTextures::Instance().MountTar("morphs.tar", 0));
    MorphMap map;
    map.Load("Packed.xml");
    EXPECT_EQ(map.Names(), std::vector<std::string>{"from_pack"});
}

}  // namespace
