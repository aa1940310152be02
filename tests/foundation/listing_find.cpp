/*
 * Checks file searches by mask on disk and inside a tar pack. One environment builds the folder
 * and the pack before the first test, and the tests only read from them. Disk masks and pack masks
 * treat the star differently, which is why both are tried on similar names.
 */
#include "foundation/FileListing.h"
#include "foundation/PackedTextures.h"

#include "files_fixture.h"

using namespace files_test;

namespace {

using Names = std::vector<std::string>;

// The working folder with a pack, mounted at the first file access.
class ListingFolder : public ::testing::Environment {
public:
    // The order matters: the working folder is changed first, and the pack must be on disk before
    // the call that mounts it.
    void SetUp() override
    {
        here_ = std::make_unique<InTempDir>();
        WriteFile("Data/Anim/b.PNG", "b");
        WriteFile("Data/Anim/a.png", "a");
        WriteFile("Data/Anim/a.png.txt", "not a picture");
        WriteFile("Data/Anim/Noext", "n");
        // A folder with a picture's name matches *.png, so only the attribute filter can keep it
        // out.
        fs::create_directories("Data/Anim/sub.png");
        for (const char* name : {"f10.png", "F2.png", "zed.png", "_x.png", "f1.png", "Zed.png"})
            WriteFile(std::string("Data/Order/") + name, name);
        WriteFile("LEVELS.TAR", MakeTar({{"data/anim/packed.png", "p"}, {"data/anim/other.jpg", "o"}}));
        PackedTextures::Instance();
    }
    void TearDown() override { here_.reset(); }

private:
    std::unique_ptr<InTempDir> here_;
};

// The initialiser registers the environment before the tests run; GoogleTest then owns the object
// and deletes it.
const auto* const kListingFolder = ::testing::AddGlobalTestEnvironment(new ListingFolder);

TEST(Listing, DiskNamesKeepTheMasksFolderAndIgnoreCase)
{
    // The folder part is returned as the mask spells it, the file name as the disk does:
    // "Data/anim" stays although the folder is Data/Anim.
    EXPECT_EQ(FindFilesOnDisk("Data/anim/*.png", FileAttributeFilter::NotFolder()),
              (Names{"Data/anim/a.png", "Data/anim/b.PNG"}));
    EXPECT_EQ(FindFilesOnDisk("data\\ANIM\\*.PNG", FileAttributeFilter::Any()),
              (Names{"data\\ANIM\\a.png", "data\\ANIM\\b.PNG", "data\\ANIM\\sub.png"}));
    EXPECT_EQ(FindFilesOnDisk("Data/Anim/sub.png", FileAttributeFilter{FileAttributeFilter::kFolder,
                                                                       FileAttributeFilter::kFolder}),
              (Names{"Data/Anim/sub.png"}));
    EXPECT_EQ(FindFilesOnDisk("*.tar", FileAttributeFilter::Any()), (Names{"LEVELS.TAR"}));
    EXPECT_TRUE(FindFilesOnDisk("Missing/*.png", FileAttributeFilter::Any()).empty());
}

TEST(Listing, TheSearchStarMayStandForNothing)
{
    // With an empty star "a.png*" finds a.png itself, and "*.*" finds Noext although that name has
    // no dot.
    const struct {
        const char* mask;
        Names names;
    } cases[] = {
        {"Data/Anim/a*", {"Data/Anim/a.png", "Data/Anim/a.png.txt"}},
        {"Data/Anim/a.png*", {"Data/Anim/a.png", "Data/Anim/a.png.txt"}},
        {"Data/Anim/?.png", {"Data/Anim/a.png", "Data/Anim/b.PNG"}},
        {"Data/Anim/*.*", {"Data/Anim/a.png", "Data/Anim/a.png.txt", "Data/Anim/b.PNG", "Data/Anim/Noext"}},
        {"Data/Anim/*x*", {"Data/Anim/a.png.txt", "Data/Anim/Noext"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindFilesOnDisk(c.mask, FileAttributeFilter::NotFolder()), c.names) << c.mask;
}

// Digits compare one by one and not as numbers, so f10 precedes F2. Zed and zed are equal without
// case, and the byte of 'Z' is the smaller one.
TEST(Listing, NamesSortWithoutLetterCaseAndBytesBreakTies)
{
    // Letters compare as capitals, so '_' comes after every letter.
    EXPECT_EQ(FindFilesOnDisk("Data/Order/*", FileAttributeFilter::NotFolder()),
              (Names{"Data/Order/f1.png", "Data/Order/f10.png", "Data/Order/F2.png", "Data/Order/Zed.png",
                     "Data/Order/zed.png", "Data/Order/_x.png"}));
}

TEST(Listing, FindFilesAddsThePackedEntries)
{
    EXPECT_EQ(FindFiles("Data/Anim/*.png", FileAttributeFilter::NotFolder()),
              (Names{"Data/Anim/a.png", "Data/Anim/b.PNG", "data/anim/packed.png"}));
    // The packs keep their own wildcard: '*' stands for at least one character.
    EXPECT_EQ(PackedTextures::Instance().FindFiles("data/anim/*"),
              (Names{"data/anim/other.jpg", "data/anim/packed.png"}));
    // Nothing follows packed.png in the pack, so the star has no character to stand for and the
    // search is empty.
    EXPECT_TRUE(PackedTextures::Instance().FindFiles("data/anim/packed.png*").empty());
}

}  // namespace
