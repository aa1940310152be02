// The book's per-card editor values: reading, the record rules, the file
// written back, a failing write and where the file is read from.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/Log.h"
#include "foundation/PackedTextures.h"
#include "foundation/SafeWrite.h"
#include "game/book/CardEditorSettings.h"
#include "support/FileText.h"
#include "support/TarBuilder.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Runs CardEditorSettings on real files in a temporary folder, which is the working directory
// during each test so that relative names such as Cards/edit.xml resolve there. The tests write an
// XML file, call Load, tie an index to a card id with AddCard, and then read values back by that
// index. Save takes no name and rewrites the file that was loaded. The log lies in the same folder
// and is checked by counting phrases in its text. The working directory, the log and the write
// hook belong to the whole process, so TearDown has to restore them.
class EditorSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = fs::current_path();
        fs::current_path(dir_.Path());
        fs::create_directories(dir_ / "Cards");
        Log::Instance().Open(dir_ / "log.htm", true);
    }
    void TearDown() override
    {
        // Cleared here and not in the test that sets it, so a test that returns early cannot leave
        // later tests with failing writes.
        SetSafeWriteFaultHook(nullptr);
        // dir_ is destroyed only after TearDown, so by then the log must be closed and the working
        // directory moved elsewhere.
        Log::Instance().Close();
        fs::current_path(saved_);
    }
    std::string LogText() const { return testsupport::ReadFile(dir_ / "log.htm"); }
    static int Count(const std::string& text, const std::string& part)
    {
        int n = 0;
        // The search resumes one character after the last hit, so overlapping matches count too:
        // "aa" is found twice in "aaa".
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }

    testsupport::TempFolder dir_{"vantorel-editorsettings-"};
    fs::path saved_;
};

TEST_F(EditorSettings, WrittenBackSortedWithNewCardsStaleRecordsAndDuplicatesOnce)
{
    // The root is named Any, yet the records load and Save writes EditorSettings: the root's name
    // does not matter on reading.
    testsupport::WriteFile(dir_ / "Cards/edit.xml",
                           "<Any><Card idCard='Cards/b.xml' light='0.5' dark='0.25'/>"
                           "<Card idCard='Cards/gone.xml' light='2' dark='3'/>"
                           "<Card idCard='Cards/b.xml' light='0.75' dark='0.125'/>"
                           "<Card light='9' dark='9'/><Card light='8'/>"
                           "<Card idCard='Cards/c.xml' light='0.3'/><Card idCard='Cards/d.xml' dark='0.3'/></Any>");
    CardEditorSettings settings;
    settings.Load("Cards/edit.xml");
    settings.AddCard(0, "Cards/b.xml");
    settings.AddCard(1, "Cards/a.xml");
    settings.AddCard(2, "Cards/c.xml");
    EXPECT_FLOAT_EQ(settings.GetLight(0), 0.75f) << "the later record wins";
    EXPECT_FLOAT_EQ(settings.GetDark(0), 0.125f);
    EXPECT_FLOAT_EQ(settings.GetLight(1), 0.1f) << "a new card";
    EXPECT_FLOAT_EQ(settings.GetDark(2), 0.1f) << "a missing value";
    // Two records have no id but one message is expected. The log is HTML and may escape the
    // quotes, so both spellings are summed.
    EXPECT_EQ(Count(LogText(), "without &quot;idCard&quot;") + Count(LogText(), "without \"idCard\""), 1);
    EXPECT_EQ(Count(LogText(), "lacks"), 1);

    ASSERT_TRUE(settings.Save());
    // Order follows the id, not the index: a.xml was added as 1 but comes first. d.xml and
    // gone.xml were never added and are still kept, while the records without an id are dropped.
    EXPECT_EQ(testsupport::ReadFile(dir_ / "Cards/edit.xml"),
              "<!--This file was made automatically by Book Editor. Please do not modify it.-->\n"
              "<EditorSettings>\n"
              "    <Card light=\"0.100000\" dark=\"0.100000\" idCard=\"Cards/a.xml\" />\n"
              "    <Card light=\"0.750000\" dark=\"0.125000\" idCard=\"Cards/b.xml\" />\n"
              "    <Card light=\"0.300000\" dark=\"0.100000\" idCard=\"Cards/c.xml\" />\n"
              "    <Card light=\"0.100000\" dark=\"0.300000\" idCard=\"Cards/d.xml\" />\n"
              "    <Card light=\"2.000000\" dark=\"3.000000\" idCard=\"Cards/gone.xml\" />\n"
              "</EditorSettings>\n");

    // No AddCard here: Load alone must fill the maps, including a.xml, whose defaults now come
    // from the file.
    CardEditorSettings again;
    again.Load("Cards/edit.xml");
    EXPECT_EQ(again.GetLights(), settings.GetLights());
    EXPECT_EQ(again.GetDarks(), settings.GetDarks());
    EXPECT_EQ(again.ToText(), settings.ToText()) << "a file read and written unchanged stays the same";
}

TEST_F(EditorSettings, MissingOrBrokenFilesGiveEmptyMaps)
{
    for (const char* text : {"", "<EditorSettings><Card idCard='x' light='1'", "not xml at all"}) {
        testsupport::WriteFile(dir_ / "Cards/broken.xml", text);
        CardEditorSettings settings;
        settings.Load("Cards/broken.xml");
        EXPECT_TRUE(settings.GetLights().empty()) << text;
        // The same id as in the cut-off record with light 1, so reading 0.1 shows that nothing of
        // a half-parsed file was kept.
        settings.AddCard(0, "x");
        EXPECT_FLOAT_EQ(settings.GetLight(0), 0.1f);
    }
    CardEditorSettings none;
    none.Load("Cards/none.xml");
    EXPECT_TRUE(none.GetLights().empty());
    EXPECT_FLOAT_EQ(none.GetDark(5), 0.0f) << "an unknown card reads 0";
}

TEST_F(EditorSettings, AFailingWriteKeepsTheOldFile)
{
    const std::string old = "<EditorSettings><Card idCard='a' light='1' dark='1'/></EditorSettings>";
    testsupport::WriteFile(dir_ / "Cards/keep.xml", old);
    CardEditorSettings settings;
    settings.Load("Cards/keep.xml");
    settings.AddCard(0, "b");
    // Only the "rename" step is refused, so the write gets through its earlier steps before it
    // fails.
    SetSafeWriteFaultHook([](const char* step) { return std::string(step) != "rename"; });
    const int before = Count(LogText(), "ERROR");
    EXPECT_FALSE(settings.Save());
    EXPECT_EQ(testsupport::ReadFile(dir_ / "Cards/keep.xml"), old);
    EXPECT_EQ(Count(LogText(), "ERROR") - before, 1);
    for (const auto& entry : fs::directory_iterator(dir_ / "Cards"))
        EXPECT_EQ(entry.path().filename(), "keep.xml") << "no temporary file is left";
}

// Last in the file: the pack stays mounted for the rest of the process.
TEST_F(EditorSettings, ThePackedCopyIsReadOnlyWhileNoDiskCopyExists)
{
    testsupport::WriteFile(dir_ / "cards.tar",
                           testsupport::MakeTar({{"Cards/!EditorSettings.xml",
                                                  "<EditorSettings><Card idCard='p' light='0.5' dark='0.5'/>"
                                                  "</EditorSettings>"}}));
    // With the folder gone the pack is the only source for this name.
    fs::remove_all(dir_ / "Cards");
    ASSERT_TRUE(PackedTextures::Instance().MountTar("cards.tar", 0));
    CardEditorSettings packed;
    packed.Load("Cards/!EditorSettings.xml");
    packed.AddCard(0, "p");
    EXPECT_FLOAT_EQ(packed.GetLight(0), 0.5f);

    fs::create_directories(dir_ / "Cards");
    testsupport::WriteFile(dir_ / "Cards/!EditorSettings.xml",
                           "<EditorSettings><Card idCard='p' light='0.25' dark='0.25'/></EditorSettings>");
    // Both copies now exist under one name; 0.25 or 0.5 tells which was read.
    CardEditorSettings disk;
    disk.Load("Cards/!EditorSettings.xml");
    disk.AddCard(0, "p");
    EXPECT_FLOAT_EQ(disk.GetLight(0), 0.25f) << "the book's own writing wins over the pack";
}

}  // namespace
