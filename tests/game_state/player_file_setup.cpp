/*
 * Checks how a player file in a save folder is created from the installation's default file, kept,
 * or replaced by it, and what a game state then loads. The tests lay out an installed and a live
 * file in the fixture's temporary folders, call PreparePlayerFile, and compare the returned flags
 * with the bytes on disk. Both files are named GameInfo.xml, so the folder alone tells them apart.
 * The closing tests carry on through GameInfo::Load, which needs its save folder and default file
 * set beforehand.
 */
#include "game/state/PlayerFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "game/state/AchievementList.h"
#include "game/state/Achievements.h"
#include "state_fixture.h"

namespace {

using statetest::ReadFile;
using statetest::WriteFile;

// The argument is pasted in straight after the tag name, so it must bring its own leading space: "
// version='2'" gives <GameInfo version='2'/>, and "" gives an element with no version attribute at
// all.
std::string FileOfVersion(const char* version)
{
    return std::string("<root version=\"Vantorel 30.09.2008\"><GameInfo") + version
           + "/><Players/><ActivePlayer name=\"\"/></root>";
}

class PlayerFileSetup : public statetest::StateTest {
protected:
    std::string Installed() const { return install_ / "GameInfo.xml"; }
};

TEST_F(PlayerFileSetup, CopiesTheDefaultWhenMissing)
{
    WriteFile(Installed(), FileOfVersion(" version='1'"));
    // The save folder is passed here in its PathWithSlash form and as Path() in the other tests;
    // both forms have to lead to the same PlayerFile().
    const PlayerFile::Setup setup = PlayerFile::PreparePlayerFile(Installed(), save_.PathWithSlash());
    EXPECT_TRUE(setup.copied);
    EXPECT_FALSE(setup.replaced || setup.failed);
    // This text is the version attribute of the root element. The number in the GameInfo element,
    // which decides about replacing, is a separate one.
    EXPECT_EQ(setup.installationVersion, "Vantorel 30.09.2008");
    EXPECT_EQ(ReadFile(PlayerFile()), FileOfVersion(" version='1'"));
}

TEST_F(PlayerFileSetup, ReplacesTheLiveFileOnlyWhenTheVersionsDiffer)
{
    struct Case {
        const char* installed;
        std::string live;
        bool replaced;
    };
    // The trailing comment in the first row makes a needless rewrite visible, since the default
    // does not contain it. Two files without a version count as equal. A live file that does not
    // parse behaves like one without a version: it is replaced when the default has version 2 and
    // kept when the default has none.
    const Case cases[] = {
        {" version='2'", FileOfVersion(" version='2'") + "<!-- progress -->", false},
        {" version='2'", FileOfVersion(" version='1'"), true},
        {" version='2'", FileOfVersion(""), true},
        {"", FileOfVersion(""), false},
        {" version='2'", "<root><Players>", true},
        {"", "<root><Players>", false},
    };
    for (const Case& c : cases) {
        // The inner parentheses build a std::string first; without them the expression would add
        // two character pointers and not compile.
        SCOPED_TRACE(c.installed + (" / " + c.live));
        // All rows share one save folder, so it is emptied first; a backup left by a replacing row
        // would otherwise still lie there for the next.
        for (const auto& entry : std::filesystem::directory_iterator(save_.Path()))
            std::filesystem::remove(entry.path());
        WriteFile(Installed(), FileOfVersion(c.installed));
        WriteFile(PlayerFile(), c.live);
        const PlayerFile::Setup setup = PlayerFile::PreparePlayerFile(Installed(), save_.Path());
        EXPECT_FALSE(setup.copied || setup.failed);
        EXPECT_EQ(setup.replaced, c.replaced);
        // A replacement has to leave two files behind: the default's exact bytes under the live
        // name, and the old bytes in a backup in the same folder.
        if (c.replaced) {
            EXPECT_EQ(ReadFile(PlayerFile()), FileOfVersion(c.installed));
            EXPECT_EQ(ReadFile(setup.backup), c.live);
            EXPECT_EQ(std::filesystem::path(setup.backup).parent_path(), std::filesystem::path(save_.Path()));
        } else {
            EXPECT_EQ(ReadFile(PlayerFile()), c.live);
            EXPECT_EQ(setup.backup, "");
        }
    }
}

TEST_F(PlayerFileSetup, LeavesThePlayersFileAloneWithoutADefault)
{
    WriteFile(PlayerFile(), FileOfVersion(" version='5'"));
    PlayerFile::Setup setup = PlayerFile::PreparePlayerFile(Installed(), save_.Path());
    EXPECT_FALSE(setup.copied || setup.replaced);
    EXPECT_EQ(ReadFile(PlayerFile()), FileOfVersion(" version='5'"));

    // The installation folder as the save folder: nothing to copy.
    WriteFile(Installed(), FileOfVersion(" version='6'"));
    setup = PlayerFile::PreparePlayerFile(Installed(), install_.Path());
    EXPECT_FALSE(setup.copied || setup.replaced || setup.failed);
    EXPECT_EQ(ReadFile(Installed()), FileOfVersion(" version='6'"));
}

TEST_F(PlayerFileSetup, KeepsALiveFileThatIsThereButCannotBeOpened)
{
    // A link to itself stands for any player file that exists but does not
    // open (no read permission, an I/O error): it is no missing file.
    std::filesystem::create_symlink("GameInfo.xml", PlayerFile());
    // A relative link target is resolved from the link's own folder, so the name leads back to the
    // link and opening it ends in a loop.
    std::unique_ptr<TiXmlDocument> document;
    EXPECT_EQ(PlayerFile::Read(PlayerFile(), document), PlayerFile::ReadResult::kUnreadable);

    WriteFile(Installed(), FileOfVersion(" version='1'"));
    const PlayerFile::Setup setup = PlayerFile::PreparePlayerFile(Installed(), save_.Path());
    // The entry exists, so this is no first copy; no version can be read from it either, so it
    // cannot match version 1 and is replaced.
    EXPECT_FALSE(setup.copied);
    EXPECT_TRUE(setup.replaced);
    // is_symlink looks at the entry itself without following it, so the backup must be the old
    // link and not a file made from its contents.
    EXPECT_TRUE(std::filesystem::is_symlink(setup.backup)) << "the old file is kept beside the new one";
    EXPECT_EQ(ReadFile(PlayerFile()), FileOfVersion(" version='1'"));
}

TEST_F(PlayerFileSetup, LoadWithNothingReadableLeavesNoProfile)
{
    // The default is the live file itself and it does not parse.
    WriteFile(Installed(), "<root>");
    auto info = std::make_unique<GameInfo>();
    // Save folder and default lead to the same unclosed XML, so there is no second file for Load
    // to fall back on.
    info->SetSaveFolder(install_.Path());
    info->SetDefaultPlayerFile(Installed());
    info->Load();
    EXPECT_FALSE(info->HasActiveProfile());
    EXPECT_TRUE(info->NoPlayers());
    EXPECT_TRUE(statetest::Contains(LogText(), "No player file to read"));
}

TEST_F(PlayerFileSetup, TheSampleInstallationStartsWithItsSampleProfile)
{
    const std::string sample = std::string(VANTOREL_SAMPLE_DIR) + "/GameInfo.xml";
    const PlayerFile::Setup setup = PlayerFile::PreparePlayerFile(sample, save_.Path());
    ASSERT_TRUE(setup.copied);
    EXPECT_EQ(setup.installationVersion, "Vantorel 30.09.2008");
    // The settings file name is static and outlives this test, so the bare file name is set again
    // further down, once the definitions have been checked.
    AchievementList::SetSettingsFile(std::string(VANTOREL_SAMPLE_DIR) + "/Achievements_settings.xml");
    auto info = MakeInfo();
    info->Load();
    EXPECT_EQ(info->GetVersion(), 1);
    EXPECT_EQ(info->getNumberOfPlayers(), 1);
    EXPECT_EQ(info->getName(), "Guest");
    // Every achievement the game raises is defined, and the profile's counters read.
    for (const char* name : {"Shovel", "Bomb", "Hat", "Stone", "Ice", "Clock", "Chip", "Lord", "LongChain", "Savior",
                             "Egg", "Air", "Fire", "Earth", "Water", "Korvane"})
        EXPECT_NE(Achievements_Find(name), nullptr) << name;
    EXPECT_EQ(Achievements_GetLevel("Shovel"), 2);
    EXPECT_EQ(Achievements_GetLevel("Ice"), 3);
    EXPECT_EQ(Achievements_GetLevel("Lord"), 0);
    // The size equals the number of names looked up above, so a new achievement in the sample
    // needs both the list and this number changed.
    EXPECT_EQ(AchievementList::GetDisplayOrder().size(), 16u);
    AchievementList::SetSettingsFile("Achievements_settings.xml");
    EXPECT_FALSE(info->GetGlobalBool("NeedZipLog") || info->GetGlobalBool("GoToSite"));
    EXPECT_GT(info->getMusicVolume(), 0.0f);
    EXPECT_GT(info->getSoundVolume(), 0.0f);
    EXPECT_FALSE(info->isFullScreen());
    // A search that may only start at position 0 is a test for a prefix: it gives 0 on a match and
    // npos otherwise.
    EXPECT_EQ(info->GetGlobalString("ZipReportTo").rfind("https://", 0), 0u);
    EXPECT_TRUE(statetest::Contains(LogText(), "Выбран игрок: "));
}

}  // namespace
