// The binary save stream: encodings, the string and message records, the
// failure rule, and the safe write and bounded read of its file.

#include "game/faerie/SaveStream.h"

#include "foundation/Log.h"
#include "foundation/Message.h"
#include "foundation/SafeWrite.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using testsupport::ReadFile;
using testsupport::TempFolder;
using testsupport::WriteFile;

namespace {

// Lowest byte first, worked out by shifts so that the host's byte order plays no part: 258 gives
// 02 01 00 00.
std::string U32(std::uint32_t n)
{
    std::string s;
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>((n >> (8 * i)) & 0xFF);
    return s;
}

// The record of a string: its length in four bytes, then the characters without a closing zero.
// "ab" takes 6 bytes.
std::string Str(const std::string& text) { return U32(static_cast<std::uint32_t>(text.size())) + text; }

// There is one global stream, used by all the Serialize calls, which write or read according to
// how it was opened. A test may therefore end with it open, and TearDown has to drop it.
class SaveStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.Made());
        Log::Instance().Open(dir_ / "log.htm", true);
    }
    void TearDown() override
    {
        // Drops a save still in progress without writing it; closing it would write the file.
        ResetSaveStream();
        SetSafeWriteFaultHook({});
        Log::Instance().Close();
    }

    std::string LogText() const { return ReadFile(dir_ / "log.htm"); }
    std::string Path(const std::string& name) const { return dir_ / name; }

    // The bytes the calls write.
    std::string Written(const std::function<void()>& calls)
    {
        const std::string path = Path("written.bin");
        // Mode 0 writes and mode 1 reads. Expectations are used here because a fatal assertion
        // cannot return from a function that yields a string.
        EXPECT_TRUE(OpenSaveStream(0, path));
        calls();
        // The file is written on closing, so it must not be read before this.
        EXPECT_TRUE(CloseSaveStream());
        return ReadFile(path);
    }

    TempFolder dir_{"save_stream_"};
};

// Writes one value of each kind, compares the bytes, then reads them back through the same calls.
TEST_F(SaveStreamTest, ValuesAreWrittenLittleEndianFieldByField)
{
    std::int32_t i = -2;
    float f = 1.0f;
    IPoint ip(1, -1);
    FPoint fp(0.5f, -2.0f);
    IRect rect(1, 2, 3, 4);
    Color color(10, 20, 30, 40);
    bool yes = true, no = false;
    std::string empty, text = "ab";
    const std::string bytes = Written([&] {
        EXPECT_TRUE(SerializeInt(i));
        EXPECT_TRUE(SerializeInt(f));
        EXPECT_TRUE(SerializeInt(ip));
        EXPECT_TRUE(SerializeInt(fp));
        EXPECT_TRUE(SerializeInt(rect));
        EXPECT_TRUE(SerializeInt(color));
        EXPECT_TRUE(SerializeBool(yes));
        EXPECT_TRUE(SerializeBool(no));
        EXPECT_TRUE(SerializeString(empty));
        EXPECT_TRUE(SerializeString(text));
    });
    // The pieces with zero bytes need an explicit length, or they would end at the first zero. -2
    // is 0xFFFFFFFE and so starts with FE; 1.0f is 0x3F800000 and so ends with 80 3F. A colour
    // takes one byte per channel and a bool a single byte.
    const std::string expected = std::string("\xFE\xFF\xFF\xFF", 4) + std::string("\x00\x00\x80\x3F", 4) + U32(1) +
                                 U32(0xFFFFFFFF) + std::string("\x00\x00\x00\x3F", 4) +
                                 std::string("\x00\x00\x00\xC0", 4) + U32(1) + U32(2) + U32(3) + U32(4) +
                                 "\x0A\x14\x1E\x28" + std::string("\x01\x00", 2) + U32(0) + U32(2) + "ab";
    EXPECT_EQ(bytes, expected);

    ASSERT_TRUE(OpenSaveStreamOnBytes(bytes));
    // The targets start with values other than the expected ones, so a call that reports success
    // without storing anything is noticed.
    std::int32_t ri = 0;
    float rf = 0;
    IPoint rip;
    FPoint rfp;
    IRect rrect;
    Color rcolor;
    bool ryes = false, rno = true;
    std::string rempty = "x", rtext;
    EXPECT_TRUE(SerializeInt(ri) && SerializeInt(rf) && SerializeInt(rip) && SerializeInt(rfp) &&
                SerializeInt(rrect) && SerializeInt(rcolor) && SerializeBool(ryes) && SerializeBool(rno) &&
                SerializeString(rempty) && SerializeString(rtext));
    // Reading must use up exactly what writing produced; a byte left over means the two sides
    // disagree on the format.
    EXPECT_EQ(SaveStreamBytesLeft(), 0u);
    EXPECT_TRUE(CloseSaveStream());
    EXPECT_EQ(ri, -2);
    EXPECT_EQ(rf, 1.0f);
    EXPECT_EQ(rip, ip);
    EXPECT_EQ(rfp.x, 0.5f);
    EXPECT_EQ(rfp.y, -2.0f);
    EXPECT_EQ(rrect.x, 1);
    EXPECT_EQ(rrect.height, 4);
    EXPECT_EQ(rcolor.ToArgb(), color.ToArgb());
    EXPECT_TRUE(ryes);
    EXPECT_FALSE(rno);
    EXPECT_EQ(rempty, "");
    EXPECT_EQ(rtext, "ab");
}

struct StringCase {
    const char* name;
    std::string bytes;
    bool ok;
    std::string value;
    const char* logged;  // a piece of the log, or null
};

// The longest string accepted is 255 bytes. A longer one is refused by its length and leaves the
// target empty, while a record cut short leaves the target as it was. A zero byte inside ends the
// value: "ab", zero, "cd" reads as "ab".
TEST_F(SaveStreamTest, StringRecordsReadAsStored)
{
    const std::vector<StringCase> cases = {
        {"255 bytes", Str(std::string(255, 'q')), true, std::string(255, 'q'), nullptr},
        {"256 bytes", Str(std::string(256, 'q')), false, "", "Error on LoadStringFromFile!"},
        {"huge length", U32(0xFFFFFFFF), false, "", "4294967295"},
        {"empty", U32(0), true, "", nullptr},
        {"zero byte inside", Str(std::string("ab\0cd", 5)), true, "ab", nullptr},
        {"shorter than its length", U32(5) + "abc", false, "keep", "ends early"},
        {"length cut short", std::string("\x02\x00", 2), false, "keep", "ends early"},
    };
    for (const StringCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(OpenSaveStreamOnBytes(c.bytes));
        std::string value = "keep";
        EXPECT_EQ(SerializeString(value), c.ok);
        EXPECT_EQ(value, c.value);
        // Closing reports on the whole stream, so one failed record makes it return false as well.
        EXPECT_EQ(CloseSaveStream(), c.ok);
        if (c.logged) {
            EXPECT_NE(LogText().find(c.logged), std::string::npos);
        }
    }
    EXPECT_NE(LogText().find("256"), std::string::npos);
}

TEST_F(SaveStreamTest, AnyNonZeroByteReadsAsTrue)
{
    ASSERT_TRUE(OpenSaveStreamOnBytes(std::string("\x07\x00", 2)));
    bool a = false, b = true;
    EXPECT_TRUE(SerializeBool(a) && SerializeBool(b));
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
}

// If intVariables is empty, the message must end up with no variables at all; each name listed
// must hold 5, the value in kIntData.
struct MessageCase {
    const char* name;
    std::string bytes;
    bool ok;
    std::vector<std::string> intVariables;  // names that read back as ints
    const char* logged;
};

// The start of each message record: publisher, data and integer, 18 bytes in all. The checks in
// the loop below rely on that size.
const std::string kHead = Str("pub") + Str("dat") + U32(7);
// One variable: attribute names and values in turn, all as strings, between a begin and an end
// tag.
const std::string kIntData = Str("tag_begin_data") + Str("name") + Str("n") + Str("type") + Str("int") + Str("value") +
                             Str("5") + Str("tag_end_data");

// Tries whole, unusual and cut records. The later the cut falls, the later the logged step. A tag
// that is neither begin nor end finishes the message successfully, and a repeated attribute takes
// its last value, so a type of string followed by int is read as int.
TEST_F(SaveStreamTest, MessageRecordsReadAsStored)
{
    std::string tooManyAttributes = kHead + Str("tag_begin_data");
    for (int i = 0; i < 17; ++i)
        tooManyAttributes += Str("a" + std::to_string(i)) + Str("v");
    tooManyAttributes += Str("tag_end_data") + Str("tag_message_end");
    std::string tooManyBlocks = kHead;
    // The blocks are empty and well formed, so it is their number alone that gets the record
    // refused.
    for (int i = 0; i < 1025; ++i)
        tooManyBlocks += Str("tag_begin_data") + Str("tag_end_data");
    tooManyBlocks += Str("tag_message_end");

    const std::vector<MessageCase> cases = {
        {"no variables", kHead + Str("tag_message_end"), true, {}, nullptr},
        {"one int", kHead + kIntData + Str("tag_message_end"), true, {"n"}, nullptr},
        {"empty Data", kHead + Str("tag_begin_data") + Str("tag_end_data") + Str("tag_message_end"), true, {}, nullptr},
        {"foreign tag ends it", kHead + kIntData + Str("something else"), true, {"n"}, nullptr},
        {"repeated attribute replaces",
         kHead + Str("tag_begin_data") + Str("name") + Str("n") + Str("type") + Str("string") + Str("type") +
             Str("int") + Str("value") + Str("5") + Str("tag_end_data") + Str("tag_message_end"),
         true,
         {"n"},
         nullptr},
        {"no publisher", "", false, {}, "QSaveError Message save000"},
        {"no data", Str("pub"), false, {}, "QSaveError Message save0"},
        {"no integer", Str("pub") + Str("dat"), false, {}, "QSaveError Message save1"},
        {"no tag", kHead, false, {}, "QSaveError Message save2"},
        {"empty Data cut", kHead + Str("tag_begin_data"), false, {}, "QSaveError Message save3"},
        {"value cut", kHead + Str("tag_begin_data") + Str("name"), false, {}, "QSaveError Message save4"},
        {"after value cut", kHead + Str("tag_begin_data") + Str("name") + Str("n"), false, {}, "QSaveError Message save5"},
        {"tag after block cut", kHead + kIntData, false, {}, "QSaveError Message save6"},
        {"attribute without a name",
         kHead + Str("tag_begin_data") + Str("") + Str("v") + Str("name") + Str("n") + Str("tag_end_data") +
             Str("tag_message_end"),
         false,
         {},
         "attribute without a name"},
        {"17 attributes", tooManyAttributes, false, {}, "too many attributes"},
        {"1025 blocks", tooManyBlocks, false, {}, "too many Data blocks"},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(OpenSaveStreamOnBytes(c.bytes));
        // The message starts out filled, target layer and variable included, so anything the read
        // fails to replace shows up below.
        Message message("old", "old", 1);
        message.setTargetLayer("Layer");
        message.getVariables().setInt("old", 1);
        EXPECT_EQ(SerializeMessage(message), c.ok);
        EXPECT_EQ(CloseSaveStream(), c.ok);
        // From 18 bytes on the head could be read, and it is stored even if the record fails
        // later. The three shorter cases stop inside the head and are not checked here.
        if (c.bytes.size() >= kHead.size()) {
            EXPECT_EQ(message.getPublisher(), "pub");
            EXPECT_EQ(message.getData(), "dat");
            EXPECT_EQ(message.getIntegerParam(), 7);
            EXPECT_EQ(message.getTargetLayer(), "");
            // A failed record leaves no variables, not even complete ones: "tag after block cut"
            // holds a whole block for n and still expects none.
            EXPECT_EQ(message.getVariables().size(), c.intVariables.size());
            for (const std::string& name : c.intVariables)
                EXPECT_EQ(message.getVariables().getInt(name), 5);
        }
        if (c.logged) {
            EXPECT_NE(LogText().find(c.logged), std::string::npos);
        }
    }
}

// Saves a message with each kind of variable and then an empty one. The target layer is not part
// of the record, so it comes back empty.
TEST_F(SaveStreamTest, MessageWithEveryKindRoundTrips)
{
    Message message("Pub", "Data text", -3);
    message.setTargetLayer("SomeLayer");
    VariableSet& v = message.getVariables();
    v.setBool("b", true);
    v.setInt("i", -42);
    v.setFloat("f", 0.25f);
    v.setString("s", "a \"quoted\" <text>");
    v.setColor("c", Color(1, 2, 3, 4));
    v.setPoint("ip", IPoint(-5, 6));
    v.setFPoint("fp", FPoint(1.5f, -2.5f));
    v.setVector3("v3", math::Vector3(1, 2, 3));
    v.setWidget("w", nullptr);
    Message empty;

    const std::string bytes = Written([&] {
        EXPECT_TRUE(SerializeMessage(message));
        // Its record ends the file and takes 31 bytes: 4 and 4 for two empty strings, 4 for the
        // integer, and 4 + 15 for the end tag.
        EXPECT_TRUE(SerializeMessage(empty));
    });
    // No variables: publisher, data, integer and the end tag at once.
    EXPECT_EQ(bytes.substr(bytes.size() - 31), Str("") + Str("") + U32(0) + Str("tag_message_end"));

    ASSERT_TRUE(OpenSaveStreamOnBytes(bytes));
    Message back, back2("x", "y", 9);
    // The target of the empty message is filled beforehand, which shows that reading clears old
    // variables.
    back2.getVariables().setInt("z", 1);
    ASSERT_TRUE(SerializeMessage(back));
    ASSERT_TRUE(SerializeMessage(back2));
    EXPECT_TRUE(CloseSaveStream());
    EXPECT_EQ(back.getPublisher(), "Pub");
    EXPECT_EQ(back.getData(), "Data text");
    EXPECT_EQ(back.getIntegerParam(), -3);
    EXPECT_EQ(back.getTargetLayer(), "");
    VariableSet& r = back.getVariables();
    EXPECT_TRUE(r.getBool("b"));
    EXPECT_EQ(r.getInt("i"), -42);
    EXPECT_EQ(r.getFloat("f"), 0.25f);
    EXPECT_EQ(r.getString("s"), "a \"quoted\" <text>");
    EXPECT_EQ(r.getColor("c").ToArgb(), Color(1, 2, 3, 4).ToArgb());
    EXPECT_EQ(r.getPoint("ip"), IPoint(-5, 6));
    EXPECT_EQ(r.getFPoint("fp").y, -2.5f);
    // Vectors and widgets travel as a bare name and are not restored.
    EXPECT_FALSE(r.findName("v3"));
    EXPECT_FALSE(r.findName("w"));
    EXPECT_EQ(back2.getPublisher(), "");
    EXPECT_EQ(back2.getVariables().size(), 0u);
}

// Mode 2 opens nothing, yet it does set the mode: the stream is then neither writing nor reading.
// Each call must return false and leave its argument alone.
TEST_F(SaveStreamTest, ClosedStreamTransfersNothing)
{
    const std::string path = Path("mode2.bin");
    EXPECT_FALSE(OpenSaveStream(2, path));
    EXPECT_FALSE(SaveStreamIsWriting());
    EXPECT_FALSE(SaveStreamIsReading());
    std::int32_t i = 5;
    float f = 2;
    bool b = true;
    std::string s = "s";
    Message m("m");
    EXPECT_FALSE(SerializeInt(i));
    EXPECT_FALSE(SerializeInt(f));
    EXPECT_FALSE(SerializeBool(b));
    EXPECT_FALSE(SerializeString(s));
    EXPECT_FALSE(SerializeMessage(m));
    EXPECT_EQ(i, 5);
    EXPECT_EQ(s, "s");
    EXPECT_EQ(m.getPublisher(), "m");
    EXPECT_FALSE(CloseSaveStream());
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A refused open for reading still leaves the stream in reading mode, so a caller that ignores the
// result gets failing reads and unchanged values, not writes.
TEST_F(SaveStreamTest, MissingOrOversizedFileIsRefusedKeepingTheMode)
{
    EXPECT_FALSE(OpenSaveStream(1, Path("missing.bin")));
    EXPECT_TRUE(SaveStreamIsReading());
    std::int32_t i = 3;
    EXPECT_FALSE(SerializeInt(i));
    EXPECT_EQ(i, 3);
    EXPECT_FALSE(CloseSaveStream());

    const std::string big = Path("big.bin");
    {
        std::FILE* file = std::fopen(big.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        // Seeking to the limit and writing one byte gives a file of kMaxBytes + 1, the smallest
        // size that is too large, without writing all its contents.
        std::fseek(file, static_cast<long>(SaveStream::kMaxBytes), SEEK_SET);
        std::fputc(1, file);
        std::fclose(file);
    }
    EXPECT_FALSE(OpenSaveStream(1, big));
    EXPECT_TRUE(SaveStreamIsReading());
    EXPECT_NE(LogText().find("larger than 16 MiB"), std::string::npos);
    EXPECT_FALSE(SerializeInt(i));
}

// The length 300 is over the limit for strings. The integer and the string after it are well
// formed, but once one call has failed the later ones fail too, since the position in the stream
// can no longer be relied on.
TEST_F(SaveStreamTest, AfterTheFirstFailureNothingChanges)
{
    ASSERT_TRUE(OpenSaveStreamOnBytes(U32(300) + U32(7) + Str("ok")));
    std::string s;
    EXPECT_FALSE(SerializeString(s));
    EXPECT_TRUE(SaveStreamFailed());
    std::int32_t i = 1;
    std::string t = "keep";
    EXPECT_FALSE(SerializeInt(i));
    EXPECT_FALSE(SerializeString(t));
    EXPECT_EQ(i, 1);
    EXPECT_EQ(t, "keep");
    EXPECT_FALSE(CloseSaveStream());
}

// The new contents reach the file only through a successful close. A refused value, a failed
// rename or a reset must leave the old contents in place.
TEST_F(SaveStreamTest, FailedSavesKeepThePreviousFile)
{
    const std::string path = Path("quest.sav");
    WriteFile(path, "previous");

    struct Case {
        const char* name;
        std::function<void()> calls;
        // Asked at each step of the safe write; returning false makes that step fail. The rename
        // case lets all steps pass except "rename".
        std::function<bool(const char*)> hook;
        bool closeWrites;  // CloseSaveStream rather than ResetSaveStream
    };
    const std::vector<Case> cases = {
        {"256-byte string",
         [] {
             std::string ok = "ok", big(256, 'x');
             std::int32_t after = 1;
             EXPECT_TRUE(SerializeString(ok));
             EXPECT_FALSE(SerializeString(big));
             // The integer itself could be written, but the refused string before it has already
             // failed the stream.
             EXPECT_FALSE(SerializeInt(after));
         },
         {},
         true},
        {"rename fails",
         [] {
             std::string ok = "ok";
             EXPECT_TRUE(SerializeString(ok));
         },
         [](const char* step) { return std::string(step) != "rename"; },
         true},
        {"reset mid-save",
         [] {
             std::string ok = "ok";
             EXPECT_TRUE(SerializeString(ok));
         },
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(OpenSaveStream(0, path));
        c.calls();
        // Installed just before closing, because that is when the file is written, and removed
        // right after so that it cannot disturb the next case.
        SetSafeWriteFaultHook(c.hook);
        if (c.closeWrites)
            EXPECT_FALSE(CloseSaveStream());
        else
            ResetSaveStream();
        SetSafeWriteFaultHook({});
        // Each case starts from what the last one left, so the old text has to survive all of
        // them.
        EXPECT_EQ(ReadFile(path), "previous");
        EXPECT_FALSE(SaveStreamIsWriting());
    }
    EXPECT_NE(LogText().find("Error on SaveStringToFile!"), std::string::npos);
    EXPECT_NE(LogText().find("previous file is kept"), std::string::npos);
    // Opening a new save first drops one in progress.
    ASSERT_TRUE(OpenSaveStream(0, path));
    std::string lost = "lost";
    SerializeString(lost);
    // No close comes between the two opens. The second one discards "lost", and the first path
    // keeps its old contents.
    ASSERT_TRUE(OpenSaveStream(0, Path("other.sav")));
    // A save with no values in it is still valid and gives an empty file.
    EXPECT_TRUE(CloseSaveStream());
    EXPECT_EQ(ReadFile(path), "previous");
    EXPECT_EQ(ReadFile(Path("other.sav")), "");
}

// Cuts a save after each possible number of bytes. The length in front of each string and the end
// tag of the message let the reader notice a missing part, so no shorter piece passes for a whole
// save.
TEST_F(SaveStreamTest, EveryTruncationOfASaveIsRefused)
{
    Message message("Pub", "d", 2);
    message.getVariables().setInt("n", 5);
    message.getVariables().setFPoint("p", FPoint(1, 2));
    // One function serves for writing and reading, so the order of the fields cannot differ
    // between them. The && stops at the first failure.
    const auto sequence = [](std::int32_t& i, std::string& s, Message& m, IRect& r, bool& b) {
        return SerializeInt(i) && SerializeString(s) && SerializeMessage(m) && SerializeInt(r) && SerializeBool(b);
    };
    std::int32_t i = 9;
    std::string s = "text";
    IRect r(1, 2, 3, 4);
    bool b = true;
    const std::string bytes = Written([&] { EXPECT_TRUE(sequence(i, s, message, r, b)); });
    ASSERT_TRUE(OpenSaveStream(1, Path("written.bin")));
    // Opening a file for reading puts its whole contents in the stream at once, before any value
    // is read.
    EXPECT_EQ(SaveStreamBytes(), bytes);
    ResetSaveStream();

    // Runs from nothing at all up to one byte short. In that last case just the final bool is
    // missing, so everything before it reads well and the last call must fail.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        ASSERT_TRUE(OpenSaveStreamOnBytes(std::string_view(bytes).substr(0, cut)));
        std::int32_t ri = 0;
        std::string rs;
        Message rm;
        IRect rr;
        bool rb = false;
        EXPECT_FALSE(sequence(ri, rs, rm, rr, rb));
        EXPECT_FALSE(CloseSaveStream());
    }
}

}  // namespace
