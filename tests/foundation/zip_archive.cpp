/*
 * Builds a small zip archive on disk with minizip for each test, then reads it back through
 * ZipArchive and compares the bytes or the error text. The fixture's SetUp writes three members,
 * and each test opens that file, damages it first, or expects the open or the read to fail. Errors
 * are checked by exact message, which Thrown turns from an exception into a string. The tests that
 * damage the file edit its raw bytes without changing its length, so the offsets stored in the zip
 * directory still hold.
 */
#include "foundation/ZipArchive.h"

#include <minizip/zip.h>

#include <stdexcept>

#include "files_fixture.h"

using namespace files_test;

namespace {

struct ZipMember {
    std::string name;
    std::string data;
};

// Returns void because the ASSERT macros need it. A failed ASSERT leaves only this helper, not the
// test that called it.
void MakeZip(const std::string& path, const std::vector<ZipMember>& members)
{
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const ZipMember& member : members) {
        ASSERT_EQ(zipOpenNewFileInZip(zip, member.name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                      Z_DEFAULT_COMPRESSION),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, member.data.data(), static_cast<unsigned>(member.data.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// The message of the runtime error the call throws, or "" when it throws none.
template <class Call>
std::string Thrown(Call call)
{
    // Only std::runtime_error is caught; another exception type passes through and fails the test.
    try {
        call();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return std::string();
}

class ZipArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        text = "<Frames count=\"2\"/>";
        // Gives 400 lines and 13490 bytes, enough for a compressed stream that can be damaged in
        // its middle.
        for (int i = 0; i < 400; ++i)
            big += "frame " + std::to_string(i) + " of a streamed animation\n";
        MakeZip(path, {{"Frames/Index.XML", text}, {"empty.bin", ""}, {"big.txt", big}});
    }

    TempDir dir;
    // Built from dir, so dir must stay declared above it: members are initialized in order of
    // declaration.
    std::string path = dir / "anim.anim";
    std::string text, big;
};

TEST_F(ZipArchiveTest, MembersAreFoundWithAnyLetterCaseAndGetTheirExtraZeros)
{
    ZipArchive zip(path);
    std::vector<char> out;
    zip.ReadFile("frames/index.xml", out, 1);
    EXPECT_EQ(std::string(out.begin(), out.end()), text + '\0');
    // The same vector is reused, so a read must replace the old content, including the extra zero
    // of the read before.
    zip.ReadFile("FRAMES/INDEX.XML", out);
    EXPECT_EQ(std::string(out.begin(), out.end()), text);
    zip.ReadFile("empty.bin", out, 2);
    EXPECT_EQ(out, std::vector<char>(2, '\0'));
    zip.ReadFile("big.txt", out);
    EXPECT_EQ(std::string(out.begin(), out.end()), big);
}

TEST_F(ZipArchiveTest, FailuresNameTheArchiveOrTheMember)
{
    WriteFile(dir / "plain.txt", "no zip");
    EXPECT_EQ(Thrown([&] { ZipArchive zip(dir / "plain.txt"); }), "cannot open file " + (dir / "plain.txt"));
    EXPECT_EQ(Thrown([&] { ZipArchive zip(dir / "missing.zip"); }), "cannot open file " + (dir / "missing.zip"));

    ZipArchive closed;
    std::vector<char> out;
    EXPECT_EQ(Thrown([&] { closed.ReadFile("empty.bin", out); }), "archive is not opened");

    ZipArchive zip(path);
    EXPECT_EQ(Thrown([&] { zip.ReadFile("nothing.xml", out); }), "cannot locate file nothing.xml");
    // The name has 11 characters with a zero after "empty.bin". It must not be cut down to the
    // member that exists; only the message ends at the zero, since what() is a C string.
    EXPECT_EQ(Thrown([&] { zip.ReadFile(std::string("empty.bin\0x", 11), out); }), "cannot locate file empty.bin");
    // The archive stays usable after a failure.
    zip.ReadFile("Frames/Index.xml", out);
    EXPECT_EQ(out.size(), text.size());

    // Opening another path that fails leaves nothing open.
    EXPECT_FALSE(Thrown([&] { zip.Open(dir / "plain.txt"); }).empty());
    EXPECT_EQ(Thrown([&] { zip.ReadFile("empty.bin", out); }), "archive is not opened");
}

TEST_F(ZipArchiveTest, MembersAboveTheSizeLimitAreNotRead)
{
    ZipArchive zip(path);
    // The limit is inclusive: 13489 refuses the 13490 bytes of big.txt, and 13490 lets them
    // through.
    zip.SetSizeLimit(big.size() - 1);
    std::vector<char> out;
    EXPECT_EQ(Thrown([&] { zip.ReadFile("big.txt", out); }), "cannot read file big.txt");
    zip.ReadFile("frames/index.xml", out);
    zip.SetSizeLimit(big.size());
    zip.ReadFile("big.txt", out);
    EXPECT_EQ(out.size(), big.size());
}

// Overwrites bytes of the zip file at the first place that holds `what`, plus offset.
void Patch(const std::string& path, const std::string& what, std::size_t offset, const std::string& bytes)
{
    std::string zip = ReadFile(path);
    const std::size_t at = zip.find(what);
    ASSERT_NE(at, std::string::npos);
    // Replaces as many bytes as it writes, so nothing behind them moves.
    zip.replace(at + offset, bytes.size(), bytes);
    WriteFile(path, zip);
}

TEST_F(ZipArchiveTest, DamagedDataIsRefused)
{
    // The local header's name is followed by the compressed stream.
    Patch(path, "big.txt", 7 + 20, std::string(16, '\x55'));
    ZipArchive zip(path);
    std::vector<char> out;
    const std::string error = Thrown([&] { zip.ReadFile("big.txt", out); });
    // Broken deflate data may stop the inflation, or inflate to wrong bytes that only the checksum
    // test on closing finds, so either message is right.
    EXPECT_TRUE(error == "cannot read file big.txt" || error == "cannot close file big.txt") << error;
    zip.ReadFile("empty.bin", out);
}

TEST_F(ZipArchiveTest, AMemberMustInflateToItsStatedSize)
{
    // Claim more bytes than the stream holds, in both headers.
    const std::string bigger("\xff\xff\x00\x00", 4);
    std::string zip = ReadFile(path);
    // Local header: uncompressed size at 22; central header: at 24.
    for (std::size_t at = zip.find("PK\x03\x04"); at != std::string::npos; at = zip.find("PK\x03\x04", at + 4)) {
        // The name starts 30 bytes into a local header and 46 bytes into a central one. The new
        // size is little-endian, 65535 against the real 13490.
        if (zip.compare(at + 30, 7, "big.txt") == 0)
            zip.replace(at + 22, 4, bigger);
    }
    for (std::size_t at = zip.find("PK\x01\x02"); at != std::string::npos; at = zip.find("PK\x01\x02", at + 4)) {
        if (zip.compare(at + 46, 7, "big.txt") == 0)
            zip.replace(at + 24, 4, bigger);
    }
    WriteFile(path, zip);
    ZipArchive archive(path);
    std::vector<char> out;
    EXPECT_EQ(Thrown([&] { archive.ReadFile("big.txt", out); }), "cannot read file big.txt");
}

}  // namespace
