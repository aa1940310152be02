/*
 * Checks how tar archives are mounted as packs and how their entries are found and read. The
 * fixture writes an archive into a temporary folder, mounts it and compares the spans that lookups
 * return; damaged archives, language folders and the per-thread selection are built on the same
 * steps. The last group is different: it uses the shared instance, which mounts the packs of the
 * working folder at its first use. A global environment therefore has to prepare that folder
 * before the tests run.
 */
#include "foundation/FileAccess.h"
#include "foundation/FileStream.h"
#include "foundation/PackedTextures.h"

#include <thread>

#include "files_fixture.h"

using namespace files_test;

namespace {

// Turns a missing entry into a visible text, so that it cannot be mistaken for an entry that
// exists with zero bytes, which gives an empty string.
std::string Bytes(PackedSpan span)
{
    return span ? std::string(span.data, static_cast<std::size_t>(span.size)) : std::string("<none>");
}

class TarPacks : public ::testing::Test {
protected:
    // Writes the members as a tar in the temporary folder and mounts it.
    bool Mount(PackedTextures& packs, const std::string& name, const std::vector<TarMember>& members)
    {
        WriteFile(dir / name, MakeTar(members));
        return packs.MountTar(dir / name, 1);
    }

    // Declared before the packs, so it is destroyed after them and the folder outlives whatever
    // they hold open.
    TempDir dir;
    // The parameter of Mount hides this member, which lets a test mount into a second set of packs
    // through the same helper.
    PackedTextures packs;
};

TEST_F(TarPacks, NamesAreFoldedAndFolderEntriesSkipped)
{
    // Type '5' marks a folder in a tar header. Such an entry gets no name in the pack, so neither
    // "textures/" nor "textures" is found below.
    ASSERT_TRUE(Mount(packs, "a.tar",
                      {{"textures/", "", '5'}, {"./Textures/A.PNG", "png"}, {"Тексты/Ё.TXT", "cyr"}, {"Zeta.xml", "z"}}));
    EXPECT_TRUE(packs.IsLoaded());
    // The name asked for goes through the same folding as the stored one: case, backslashes and
    // doubled slashes make no difference.
    for (const char* name : {"textures/a.png", "Textures\\A.png", "TEXTURES//a.png"})
        EXPECT_EQ(Bytes(packs.Find(name)), "png") << name;
    EXPECT_TRUE(packs.Exists("ТЕКСТЫ\\ё.txt"));
    EXPECT_FALSE(packs.Exists("textures/"));
    EXPECT_FALSE(packs.Exists("textures"));
    // Nine bytes, with the zero as part of the name: the whole string is compared, not just what
    // stands before the zero.
    EXPECT_FALSE(packs.Exists(std::string("zeta.xml\0", 9)));
    // A leading "./" is dropped from names in the archive but not from the name asked for.
    EXPECT_FALSE(packs.Exists("./textures/a.png"));

    // The list holds folded names in byte order, not in archive order: the Cyrillic name is second
    // in the archive and comes last here. The star also runs across slashes.
    EXPECT_EQ(packs.FindFiles("*"), (std::vector<std::string>{"textures/a.png", "zeta.xml", "тексты/ё.txt"}));
    EXPECT_EQ(packs.FindFiles("TEXTURES\\*.png"), (std::vector<std::string>{"textures/a.png"}));
}

// Names written in a one-byte code page are no UTF-8: the letters after such a
// byte still fold, and every listed name is found again.
TEST_F(TarPacks, NamesWithStrayBytesFoldTheirLetters)
{
    // In the second name the first D0 is a unit of its own, then D0 96 is Ж and folds to D0 B6.
    // The stored key is therefore D0 D0 B6 followed by ".txt".
    ASSERT_TRUE(Mount(packs, "latin1.tar", {{"Bilder/\xC4rger.png", "latin1"}, {"\xD0\xD0\x96.TXT", "cut"}}));
    EXPECT_EQ(Bytes(packs.Find("Bilder/\xC4RGER.PNG")), "latin1");
    EXPECT_EQ(Bytes(packs.Find("BILDER\\\xC4rger.png")), "latin1");
    EXPECT_EQ(Bytes(packs.Find("\xD0\xD0\xB6.txt")), "cut");
    for (const std::string& name : packs.FindFiles("*"))
        EXPECT_TRUE(packs.Find(name)) << name;
}

TEST_F(TarPacks, NamesEndWithTheirField)
{
    const std::string full(100, 'n');  // no terminating zero in the header
    ASSERT_TRUE(Mount(packs, "long.tar", {{full, "full"}, {"next", "after"}}));
    // The name field of a tar header is 100 bytes wide, so reading must stop at its width; looking
    // for a zero would run on into the next header field.
    EXPECT_EQ(Bytes(packs.Find(full)), "full");
    EXPECT_EQ(Bytes(packs.Find("next")), "after");
}

TEST_F(TarPacks, EntriesEndOnWholeBlocks)
{
    // 512 bytes fill one block exactly and must not be given a padding block, while 513 bytes need
    // two. A wrong rounding shows in the entry that follows, whose header would be looked for in
    // the wrong place.
    const std::string block(512, 'a'), longer = std::string(512, 'b') + "c";
    ASSERT_TRUE(Mount(packs, "sizes.tar", {{"512.bin", block}, {"after512", "x"}, {"513.bin", longer}, {"after513", "y"},
                                           {"empty", ""}, {"last", "z"}}));
    EXPECT_EQ(Bytes(packs.Find("512.bin")), block);
    EXPECT_EQ(Bytes(packs.Find("after512")), "x");
    EXPECT_EQ(Bytes(packs.Find("513.bin")), longer);
    EXPECT_EQ(Bytes(packs.Find("after513")), "y");
    // An empty entry is present although its size is 0, so presence has to be tested on the span
    // itself and not on its size.
    EXPECT_EQ(packs.Find("empty").size, 0);
    EXPECT_TRUE(packs.Find("empty"));
    EXPECT_EQ(Bytes(packs.Find("last")), "z");
    // Headers at 0, 1024 and 2560: the data offsets say so.
    EXPECT_EQ(packs.Find("after512").data - packs.Find("512.bin").data, 1024);
    // The 513 bytes take two blocks, 1024 bytes, and the next header adds 512.
    EXPECT_EQ(packs.Find("after513").data - packs.Find("513.bin").data, 1536);
}

TEST_F(TarPacks, ACutPackKeepsTheEntriesWhollyInside)
{
    const std::string tar = MakeTar({{"one.txt", "first"}, {"two.txt", std::string(2000, 't')}, {"three.txt", "3"}});
    // The first entry takes a header and one block, 1024 bytes. The second has its 512-byte header
    // and only 1000 of its 2000 data bytes.
    WriteFile(dir / "cut.tar", tar.substr(0, 1024 + 512 + 1000));  // inside two.txt's data
    LogCapture log;
    // Mounting still succeeds because of the entry before the cut; the loss is reported once in
    // the log.
    ASSERT_TRUE(packs.MountTar(dir / "cut.tar", 1));
    EXPECT_EQ(Bytes(packs.Find("one.txt")), "first");
    EXPECT_FALSE(packs.Exists("two.txt"));
    EXPECT_FALSE(packs.Exists("three.txt"));
    EXPECT_EQ(log.Count("cut.tar"), 1) << log.Text();
}

TEST_F(TarPacks, ABrokenPackLeavesTheGoodOneMounted)
{
    LogCapture log;
    // Sixteen bytes are less than a single header. This file, a folder and a missing file are
    // three separate ways to fail, and each must leave the packs usable for the good archive.
    WriteFile(dir / "broken.tar", "not a tar at all");
    fs::create_directory(dir / "folder.tar");
    EXPECT_FALSE(packs.MountTar(dir / "broken.tar", 1));
    EXPECT_FALSE(packs.IsLoaded());
    EXPECT_FALSE(packs.MountTar(dir / "folder.tar", 1));
    EXPECT_FALSE(packs.MountTar(dir / "missing.tar", 1));
    ASSERT_TRUE(Mount(packs, "good.tar", {{"x.xml", "<x/>"}}));
    EXPECT_TRUE(packs.IsLoaded());
    EXPECT_EQ(Bytes(packs.Find("x.xml")), "<x/>");
    EXPECT_EQ(log.Count("broken.tar"), 1);
    EXPECT_EQ(log.Count("folder.tar"), 1);
    EXPECT_EQ(log.Count("missing.tar"), 1);
}

TEST_F(TarPacks, SizesBeyondTheIntRangeAreRefused)
{
    std::string tar = MakeTar({{"ok.txt", "ok"}, {"huge.bin", "h"}});
    // The second header starts at 1024 and its size field, octal digits, at offset 124 in it.
    // Eleven sevens mean 8589934591 bytes, far above the largest int, 2147483647.
    std::memcpy(&tar[1024 + 124], "77777777777", 11);
    WriteFile(dir / "huge.tar", tar);
    LogCapture log;
    ASSERT_TRUE(packs.MountTar(dir / "huge.tar", 1));
    EXPECT_TRUE(packs.Exists("ok.txt"));
    EXPECT_FALSE(packs.Exists("huge.bin"));
    EXPECT_EQ(log.Count("huge.tar"), 1);
}

// Packs are asked in the order they were mounted, and inside each one the language name comes
// before the plain name. The first pack's plain x.xml therefore wins over de/x.xml in the second.
TEST_F(TarPacks, TheLanguageFolderIsTriedFirstInEveryPack)
{
    ASSERT_TRUE(Mount(packs, "first.tar", {{"x.xml", "first plain"}, {"y.xml", "first y"}}));
    ASSERT_TRUE(Mount(packs, "second.tar", {{"de/x.xml", "second de"}, {"x.xml", "second plain"}, {"de/y.xml", "de y"},
                                            {"Russian/x.xml", "russian"}}));
    EXPECT_EQ(Bytes(packs.Find("x.xml")), "first plain");
    {
        LanguageFolder de("de/");
        EXPECT_EQ(Bytes(packs.Find("x.xml")), "first plain");  // the earlier pack holds the name
        EXPECT_EQ(Bytes(packs.Find("Y.XML")), "first y");
        EXPECT_FALSE(packs.Exists("only-de.xml"));
    }
    PackedTextures single;
    ASSERT_TRUE(Mount(single, "third.tar", {{"de/x.xml", "de"}, {"x.xml", "plain"}, {"russian/x.xml", "ru"}}));
    {
        LanguageFolder de("de/");
        EXPECT_EQ(Bytes(single.Find("x.xml")), "de");
        EXPECT_FALSE(single.Exists("x.txt"));
    }
    {
        // The folder is folded together with the name, so "Russian/" finds the entry stored as
        // "russian/x.xml".
        LanguageFolder ru("Russian/");
        EXPECT_EQ(Bytes(single.Find("x.xml")), "ru");
    }
}

TEST_F(TarPacks, TheLocalisedCopyOfAPackIsMountedInstead)
{
    // Makes a temporary folder the working folder, since the archive is named relative to it. The
    // language folder has to be set before mounting, because that is when the copy is chosen.
    InTempDir here;
    WriteFile("data.tar", MakeTar({{"which.txt", "plain"}}));
    WriteFile("de/data.tar", MakeTar({{"which.txt", "german"}}));
    LanguageFolder de("de/");
    PackedTextures local;
    ASSERT_TRUE(local.MountTar("data.tar", 1));
    EXPECT_EQ(Bytes(local.Find("which.txt")), "german");
}

TEST_F(TarPacks, TheSelectionBelongsToTheThreadThatOpened)
{
    ASSERT_TRUE(Mount(packs, "sel.tar", {{"a.bin", "aaaa"}, {"b.bin", "bb"}}));
    ASSERT_TRUE(packs.Open("a.bin"));
    // A failed open and also a close leave the selection in place, so the reads below still work
    // on "a.bin".
    EXPECT_FALSE(packs.Open("missing.bin"));  // keeps the selection
    EXPECT_TRUE(packs.Close("a.bin"));
    EXPECT_EQ(Bytes(PackedTextures::Selected()), "aaaa");

    std::string other;
    // A new thread starts without a selection, and what it opens does not show in the thread that
    // started it.
    std::thread([&] {
        EXPECT_FALSE(PackedTextures::Selected());
        packs.Open("b.bin");
        other = Bytes(PackedTextures::Selected());
    }).join();
    EXPECT_EQ(other, "bb");
    EXPECT_EQ(Bytes(PackedTextures::Selected()), "aaaa");

    // Zero-filled and larger than the entry, so the four bytes read in two parts end with a zero
    // and can be compared as a string.
    char buffer[8] = {};
    EXPECT_EQ(PackedTextures::ReadSelected(buffer, 3), 3u);
    EXPECT_EQ(PackedTextures::SelectedRemaining(), 1u);
    // Eight bytes are asked for but one is left; the count returned tells how many bytes of the
    // buffer were written.
    EXPECT_EQ(PackedTextures::ReadSelected(buffer + 3, 8), 1u);  // never past the entry
    EXPECT_EQ(PackedTextures::ReadSelected(buffer, 8), 0u);
    EXPECT_EQ(std::string(buffer), "aaaa");
    PackedTextures::RewindSelected();
    EXPECT_EQ(PackedTextures::SelectedRemaining(), 4u);
}

// The packs of the working folder, mounted at the first file access.
class WorkingFolderPacks : public ::testing::Environment {
public:
    // The folder comes first because the names are relative to it, and the instance comes last
    // because files written after it has mounted the packs would not be seen as packs. The archive
    // has a capital extension, the text file is no pack, and the broken one must not stop the good
    // one.
    void SetUp() override
    {
        here_ = std::make_unique<InTempDir>();
        WriteFile("DATA.TAR",
                  MakeTar({{"both.txt", "from pack"}, {"Packed/Only.txt", "packed only"}, {"empty.txt", ""}}));
        WriteFile("both.txt", "from disk");
        WriteFile("empty.txt", "disk, not empty");
        WriteFile("readme.txt", "not a pack");
        WriteFile("Broken.tar", std::string(700, 'b'));
        PackedTextures::Instance();
    }
    // The folder is given up here, at the end of the test run, without waiting for the destruction
    // of the environment.
    void TearDown() override { here_.reset(); }

private:
    std::unique_ptr<InTempDir> here_;
};

// Registration runs while globals are initialised, before main. GoogleTest takes ownership of the
// environment and deletes it, so nothing here may.
const auto* const kWorkingFolderPacks = ::testing::AddGlobalTestEnvironment(new WorkingFolderPacks);

TEST(WorkingFolderPacksTest, MountedAtFirstAccessAndSearchedAsTheTableSays)
{
    ASSERT_TRUE(PackedTextures::Instance().IsLoaded());  // beside the broken pack
    // The three questions differ in where they look: in the packs, in packs or on disk, and on
    // disk alone. The entry lies only in the pack, so the last one must say no.
    EXPECT_TRUE(PackedFileExists("packed\\only.txt"));
    EXPECT_TRUE(ResourceFileExists("packed/only.txt"));
    EXPECT_FALSE(FileExists("packed/only.txt"));
    EXPECT_TRUE(ResourceFileExists("readme.txt"));

    // With 0 the pack is read before the disk and no disk file is held; with 1, or without the
    // argument, the disk copy is read.
    FileStream packed("both.txt", 0);
    EXPECT_FALSE(packed.HasFile());
    EXPECT_EQ(packed.ReadLine(), "from pack");
    FileStream whole("both.txt", 1);
    EXPECT_EQ(whole.ReadLine(), "from disk");
    FileStream empty("empty.txt", 0);  // an empty entry counts as missing from the packs
    EXPECT_EQ(empty.ReadLine(), "disk, not empty");
    FileStream disk("both.txt");
    EXPECT_EQ(disk.ReadLine(), "from disk");
    int size = 0;
    auto bytes = ReadWholeFile("both.txt", &size);
    EXPECT_EQ(std::string(bytes.get(), size), "from disk");
}

}  // namespace
