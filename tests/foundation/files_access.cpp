/*
 * Runs lookups, whole-file reads, copies, removals, folder creation and streams against real
 * files. The fixture moves the process into a fresh folder for each test, so relative names
 * resolve there and tests leave nothing to each other. Names are often written with other letter
 * case or backslashes on purpose, and must still find the file on disk. Lookups cache folder
 * listings, so the order of a lookup and the write that follows it matters in several tests.
 * Stream tests run one set of checks on a disk stream and on one held in memory.
 */
#include "foundation/FileAccess.h"
#include "foundation/FileStream.h"

#include <sys/stat.h>

#include "files_fixture.h"

using namespace files_test;

namespace {

class FileAccessTest : public ::testing::Test {
protected:
    InTempDir here;
};

TEST_F(FileAccessTest, ReadWholeFileReportsLengthAndZeroesExtraBytes)
{
    WriteFile("ten.bin", "0123456789");
    WriteFile("empty.bin", "");

    // No read can report -5, so finding it unchanged later shows that a failed read leaves the
    // caller's size alone.
    int size = -5;
    // The last argument asks for one extra zero byte: 10 bytes of data plus 1 make the 11 compared
    // below, while the size stays 10.
    std::unique_ptr<char[]> bytes = ReadWholeFile("ten.bin", &size, 1);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(size, 10);
    EXPECT_EQ(std::string(bytes.get(), 11), std::string("0123456789\0", 11));
    EXPECT_TRUE(ReadWholeFile("ten.bin"));

    size = -5;
    // An empty file gives null just as a missing one does, so a caller cannot tell the two apart
    // by the result.
    EXPECT_FALSE(ReadWholeFile("empty.bin", &size, 1));
    EXPECT_FALSE(ReadWholeFile("missing.bin", &size, 1));
    EXPECT_FALSE(ReadWholeFile("", &size));
    EXPECT_EQ(size, -5);
}

TEST_F(FileAccessTest, OnlyReadersOfTheLanguageFolderSeeLocalisedFiles)
{
    WriteFile("a.txt", "plain");
    WriteFile("de/a.txt", "german");
    WriteFile("de/only.txt", "german only");
    LanguageFolder de("de/");

    int size = 0;
    auto bytes = ReadWholeFile("a.txt", &size);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes.get(), size), "german");
    EXPECT_TRUE(ReadWholeFile("only.txt"));

    // The existence checks ignore the language folder: a.txt is found through its plain copy,
    // while only.txt, which lies under de/ alone, is readable yet reported as absent.
    EXPECT_TRUE(FileExists("a.txt"));
    EXPECT_FALSE(FileExists("only.txt"));
    EXPECT_FALSE(ResourceFileExists("only.txt"));

    FileStream disk;
    disk.OpenDiskFile("a.txt");
    EXPECT_EQ(disk.ReadLine(), "german");
    FileStream whole("a.txt", 1);  // read whole from the plain name
    EXPECT_EQ(whole.ReadLine(), "plain");

    // Reads go back to the plain file at once, so the choice of folder is made at each read and
    // not remembered per name.
    Core::LanguageSettings::DisableLanguageFolder();
    bytes = ReadWholeFile("a.txt", &size);
    EXPECT_EQ(std::string(bytes.get(), size), "plain");
}

TEST_F(FileAccessTest, NamesFromDataMayUseBackslashesAndAnyCase)
{
    WriteFile("Data/Levels/One.XML", "<a/>");
    // These two names differ only in case, so the test needs a file system that keeps them as
    // separate folders.
    WriteFile("data2/x.txt", "lower");
    WriteFile("DATA2/X.TXT", "upper");

    for (const char* name : {"Data/Levels/One.XML", "data\\levels\\one.xml", "DATA/LEVELS/ONE.xml", "./data//Levels/one.XML"})
        EXPECT_TRUE(FileExists(name)) << name;
    // The result carries the spelling stored on disk, with forward slashes, not the one asked for.
    EXPECT_EQ(ResolveDiskPath("data\\levels\\one.xml"), "Data/Levels/One.XML");
    // An exact name wins over another spelling.
    EXPECT_EQ(ResolveDiskPath("DATA2/X.TXT"), "DATA2/X.TXT");
    EXPECT_EQ(ResolveDiskPath("data2/x.txt"), "data2/x.txt");

    // The length 25 is the 19-character name, the zero byte, ".png" and the literal's own
    // terminator. Cut at the first zero, the name would match the existing file, so the check must
    // see the full length.
    EXPECT_FALSE(FileExists(std::string("Data/Levels/One.XML\0.png", 25)));
    EXPECT_FALSE(FileExists("Data/Levels"));  // a folder is no file
    EXPECT_FALSE(FileExists("Data/Levels/Two.xml"));
}

// A "no" lets a caller skip every ending, so it must never hide a file.
TEST_F(FileAccessTest, ANameBeginningIsRefusedOnlyWhenNoFileCanHaveIt)
{
    WriteFile("Pictures/Feather_PB.JPG", "x");
    WriteFile("tree.png", "x");
    // The path is a beginning of a full name, with folders: "tree" may begin tree.png, but "trees"
    // is longer than the part they share and may not.
    const struct {
        const char* path;
        bool may;
    } cases[] = {
        {"Pictures/Feather", true},   {"pictures\\feather_p", true}, {"PICTURES/FEATHER_PB.jpg", true},
        {"Pictures/Crystal", false},  {"Sounds/Feather", false},     {"tree", true},
        {"./TREE", true},             {"trees", false},              {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DiskNameMayBeginWith(c.path), c.may) << c.path;
    // A file made after the folder was listed is seen once the listing is dropped.
    WriteFile("Pictures/crystal.png", "x");
    // The table above already asked for Pictures/Crystal and got a no from the listing, so that
    // listing has to go before the new file can be seen.
    ForgetFolderListing("Pictures/crystal.png");
    EXPECT_TRUE(DiskNameMayBeginWith("Pictures/Crystal"));
}

TEST_F(FileAccessTest, WritesDropTheFolderListingTheyChange)
{
    fs::create_directory("Saves");
    EXPECT_FALSE(FileExists("saves/slot.dat"));  // caches the folder's listing
    WriteFile("source.dat", "payload");

    // The target folder is matched without case, while the new file keeps the case given for it:
    // the copy lands in Saves as Slot.DAT.
    ASSERT_TRUE(CopyFileNoOverwrite("SOURCE.DAT", "saves\\Slot.DAT"));
    EXPECT_EQ(ReadFile("Saves/Slot.DAT"), "payload");
    EXPECT_TRUE(FileExists("saves/slot.dat"));
    EXPECT_FALSE(CopyFileNoOverwrite("source.dat", "Saves/Slot.DAT"));
    EXPECT_FALSE(CopyFileNoOverwrite("missing.dat", "Saves/other.dat"));

    // Removal must drop the listing too, or the next lookup would still find the name. A second
    // removal fails, and a folder is not removed as a file.
    EXPECT_TRUE(RemoveFile("SAVES/SLOT.dat"));
    EXPECT_FALSE(FileExists("saves/slot.dat"));
    EXPECT_FALSE(RemoveFile("saves/slot.dat"));
    EXPECT_FALSE(RemoveFile("Saves"));
}

TEST_F(FileAccessTest, DirectoryTreesArePrivateToTheUser)
{
    // Here "C:" is an ordinary folder name and both slashes separate, so the call makes four
    // nested folders.
    CreateDirectoryTree("C:\\x\\y/z");
    for (const char* folder : {"C:", "C:/x", "C:/x/y", "C:/x/y/z"}) {
        struct stat info {};
        ASSERT_EQ(::stat(folder, &info), 0) << folder;
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        // The mask 077 picks the rights of group and others: 0700 gives 0, while 0755 would give
        // 055.
        EXPECT_EQ(info.st_mode & 077, 0u) << folder;
    }
    // An existing folder is refused and keeps its rights; a differently cased
    // path goes into the existing folders.
    ::chmod("C:/x", 0755);
    EXPECT_FALSE(CreatePrivateDirectory("C:/x"));
    struct stat info {};
    ::stat("C:/x", &info);
    EXPECT_EQ(info.st_mode & 0777, 0755u);
    CreateDirectoryTree("c:/X/new");
    EXPECT_TRUE(fs::is_directory("C:/x/new"));
    // On a file system that tells case apart, a path taken literally would have made a second tree
    // under "c:".
    EXPECT_FALSE(fs::exists("c:"));
}

TEST_F(FileAccessTest, WorkingDirectoryChangesAcceptDataSpellings)
{
    fs::create_directories("Level/Sub");
    WriteFile("Level/Sub/file.txt", "x");
    // This lookup runs in the old folder, so its result must not be reused for the same relative
    // name after the move.
    EXPECT_FALSE(FileExists("file.txt"));
    ASSERT_TRUE(SetWorkingDirectory("level\\SUB"));
    EXPECT_TRUE(FileExists("FILE.txt"));
    EXPECT_FALSE(SetWorkingDirectory("nowhere"));
}

TEST_F(FileAccessTest, ReadLineSkipsRunsOfLineEndsOnBothSides)
{
    WriteFile("lines.txt", "a\r\n\r\nb");
    WriteFile("lead.txt", "\nx");
    for (int whole : {0, 1}) {
        SCOPED_TRACE(whole ? "memory" : "disk");
        FileStream stream("lines.txt", whole);
        ASSERT_TRUE(stream.IsOpen());
        // The whole run "\r\n\r\n" ends the first line, so the blank line between the letters is
        // never returned.
        EXPECT_EQ(stream.ReadLine(), "a");
        EXPECT_EQ(stream.ReadLine(), "b");
        // Past the last line the text is empty, as it also is for a blank first line in memory;
        // IsEof tells the end.
        EXPECT_EQ(stream.ReadLine(), "");
        EXPECT_TRUE(stream.IsEof());
    }
    FileStream memory("lead.txt", 1);
    EXPECT_EQ(memory.ReadLine(), "");  // data that begins with a line end
    EXPECT_EQ(memory.ReadLine(), "x");
    // From disk the leading line end is skipped, unlike in memory, so the first call already
    // returns the text.
    FileStream disk("lead.txt");
    EXPECT_EQ(disk.ReadLine(), "x");
}

TEST_F(FileAccessTest, StreamsReadSizeAndRewindOnBothSides)
{
    WriteFile("data.bin", "abcdefgh");
    for (int whole : {0, 1}) {
        SCOPED_TRACE(whole ? "memory" : "disk");
        FileStream stream("data.bin", whole);
        EXPECT_EQ(stream.HasFile(), whole == 0);
        EXPECT_EQ(stream.GetSize(), 8);
        char buffer[16] = {};
        EXPECT_EQ(stream.Read(buffer, 5), 5u);
        EXPECT_EQ(stream.GetSize(), 8);  // the position is kept
        // Only 3 of the 8 bytes are left after the first 5, so a larger request returns 3 and not
        // an error.
        EXPECT_EQ(stream.Read(buffer + 5, 16), 3u);
        // The buffer starts as zeros, which ends the text after the 8 bytes read.
        EXPECT_EQ(std::string(buffer), "abcdefgh");
        EXPECT_EQ(stream.Read(buffer, 0), 0u);
        EXPECT_EQ(stream.Read(buffer, 4), 0u);
        EXPECT_TRUE(stream.IsEof());
        stream.Rewind();
        EXPECT_EQ(stream.Read(buffer, 2), 2u);
        stream.Close();
        EXPECT_FALSE(stream.IsOpen());
    }
}

TEST_F(FileAccessTest, AStreamThatFoundNothingStaysClosed)
{
    for (int whole : {0, 1}) {
        FileStream stream("missing.bin", whole);
        char byte = 0;
        EXPECT_FALSE(stream.IsOpen());
        EXPECT_EQ(stream.Read(&byte, 1), 0u);
        // A closed stream counts as being at its end, so a loop that reads until IsEof stops
        // without a separate check for opening.
        EXPECT_TRUE(stream.IsEof());
        EXPECT_EQ(stream.ReadLine(), "");
        EXPECT_EQ(stream.GetSize(), 0);
    }
}

TEST_F(FileAccessTest, ResetFileHandsTheDiskFileOver)
{
    WriteFile("pic.jpg", "JPEG");
    FileStream stream;
    stream.OpenDiskFile("PIC.JPG");
    ASSERT_TRUE(stream.HasFile());
    // The pointer has to be taken before ResetFile, because the stream forgets the file there
    // without closing it. The caller then owns it and must close it.
    std::FILE* file = stream.GetFile();
    stream.ResetFile();
    EXPECT_FALSE(stream.HasFile());
    char bytes[4];
    EXPECT_EQ(std::fread(bytes, 1, 4, file), 4u);
    std::fclose(file);
}

}  // namespace
