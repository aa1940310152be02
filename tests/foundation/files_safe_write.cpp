/*
 * Checks that a write either replaces the whole file or leaves the old one as it was. The hook is
 * asked before the steps open, write, sync and rename, and a refusal at one of them must make the
 * write fail. Counting the folder's entries afterwards shows whether a temporary file was left
 * behind. Hook and sync switch are set through free functions and outlast a test, so each test
 * that changes them puts them back.
 */
#include "foundation/SafeWrite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/TempFolder.h"

namespace {

// Reads in binary so that bytes compare exactly; a file that cannot be opened gives empty text.
std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::size_t FilesIn(const std::string& folder)
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

// Being a destructor, this also runs when an ASSERT leaves the test early, so the hook cannot
// reach later tests.
struct HookReset {
    ~HookReset() { SetSafeWriteFaultHook(nullptr); }
};

TEST(SafeWrite, ReplacesTheFileWholeAndLeavesNoTemporaryFile)
{
    testsupport::TempFolder folder("safewrite");
    ASSERT_TRUE(folder.Made());
    const std::string path = folder / "GameInfo.xml";
    ASSERT_TRUE(WriteFileSafely(path, std::string("first")));
    ASSERT_TRUE(WriteFileSafely(path, std::string("second, longer")));
    EXPECT_EQ(Contents(path), "second, longer");
    EXPECT_EQ(FilesIn(folder.Path()), 1u);

    // A stale temporary file of a crashed run does not stop the next write.
    { std::ofstream(path + ".tmp" + std::to_string(::getpid())) << "stale"; }
    ASSERT_TRUE(WriteFileSafely(path, std::string("third")));
    EXPECT_EQ(Contents(path), "third");
    EXPECT_EQ(FilesIn(folder.Path()), 1u);
}

TEST(SafeWrite, AFailureAtAnyStepKeepsTheOldFile)
{
    HookReset reset;
    testsupport::TempFolder folder("safewrite");
    ASSERT_TRUE(folder.Made());
    const std::string path = folder / "a.xml";
    ASSERT_TRUE(WriteFileSafely(path, std::string("old")));
    for (const char* failing : {"open", "write", "sync", "rename"}) {
        SCOPED_TRACE(failing);
        const std::string step = failing;
        // Returning false refuses a step. The captured std::string makes this a comparison of text
        // and not of pointers.
        SetSafeWriteFaultHook([step](const char* now) { return step != now; });
        EXPECT_FALSE(WriteFileSafely(path, std::string("new")));
        EXPECT_EQ(Contents(path), "old");
        EXPECT_EQ(FilesIn(folder.Path()), 1u);
    }
}

// Without the syncs a write is the same: whole, renamed, its steps refusable.
TEST(SafeWrite, WithoutSyncingAWriteKeepsItsSteps)
{
    HookReset reset;
    SetSafeWriteSync(false);
    testsupport::TempFolder folder("safewrite");
    ASSERT_TRUE(folder.Made());
    const std::string path = folder / "a.xml";
    EXPECT_TRUE(WriteFileSafely(path, std::string("old")));
    // The sync step is still put to the hook although syncing is switched off, so refusing it
    // fails the write.
    SetSafeWriteFaultHook([](const char* now) { return std::string(now) != "sync"; });
    EXPECT_FALSE(WriteFileSafely(path, std::string("new")));
    SetSafeWriteFaultHook(nullptr);
    SetSafeWriteSync(true);
    EXPECT_EQ(Contents(path), "old");
    EXPECT_EQ(FilesIn(folder.Path()), 1u);
}

TEST(SafeWrite, RefusesAMissingFolderOrAFolderName)
{
    testsupport::TempFolder folder("safewrite");
    ASSERT_TRUE(folder.Made());
    EXPECT_FALSE(WriteFileSafely(folder / "no/such/file.xml", std::string("x")));
    // The trailing slash makes this the name of a folder, which cannot be replaced by a file.
    EXPECT_FALSE(WriteFileSafely(folder.PathWithSlash(), std::string("x")));
    EXPECT_FALSE(WriteFileSafely("", std::string("x")));
    EXPECT_EQ(FilesIn(folder.Path()), 0u);
}

}  // namespace
