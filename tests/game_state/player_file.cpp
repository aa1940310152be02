/*
 * Exercises how player profiles and global values are loaded from GameInfo.xml, changed in memory
 * and written back. A typical test loads a given text, changes the state, saves, then checks both
 * the raw file and a second GameInfo that loads it, so a value that lives only in memory cannot
 * pass. Others cover selecting and deleting profiles, play time, failed or simultaneous saves, and
 * files that do not parse. The tick counter, the locale and the write fault hook belong to the
 * whole process, so tests that change the last two set them back.
 */
#include "game/state/GameInfo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "game/state/PlayerFile.h"
#include "render/DynamicText.h"
#include "render/ResourceManagerImpl.h"
#include "state_fixture.h"

namespace {

using statetest::Contains;
using statetest::ReadFile;
using statetest::WriteFile;

// The values are picked so that loading or saving visibly changes some of them: "true" is written
// back as 1, an achievement of 0 is dropped, and WelcomeBack and BonusHintTimer are overwritten on
// load. "Looked" has neither type nor value and must stay that way. The active player is listed
// first here but sorts second by name.
const char kTwoPlayers[] = R"(<root version="Vantorel 30.09.2008">
  <GameInfo version="7">
    <DataElem name="MusicVolume" type="float" value="0.500000"/>
    <DataElem name="FullScreen" type="bool" value="true"/>
    <DataElem name="UIN_COUNTER" type="int" value="2"/>
    <DataElem name="ZipReportTo" type="string" value="https://example.invalid/report"/>
    <DataElem name="Looked"/>
  </GameInfo>
  <Players>
    <Player name="Мария" ignoreShowedHints="false">
      <DataElem name="Level" type="int" value="-3"/>
      <DataElem name="UniqueName" type="string" value="UN1"/>
      <DataElem name="DifficultyLevel" type="float" value="0.100000"/>
      <DataElem name="WelcomeBack" type="bool" value="0"/>
      <DataElem name="BonusHintTimer" type="float" value="12.000000"/>
      <Achievements>
        <DataElem name="Lord" value="3"/>
        <DataElem name="Never" value="0"/>
      </Achievements>
      <ShowedHints><Hint name="swap"/><Hint name="bonus"/></ShowedHints>
      <FoundItems><Item name="key"/></FoundItems>
      <FoundRegions><Region name="cave"/></FoundRegions>
    </Player>
    <Player name="Bob" ignoreShowedHints="true">
      <DataElem name="UniqueName" type="string" value="UN0"/>
      <ShowedHints><Hint name="ignored"/></ShowedHints>
    </Player>
  </Players>
  <ActivePlayer name="Мария"/>
</root>
)";

// Adds nothing to the fixture; it gives these tests a suite name of their own and CheckRoundTrip a
// type to take.
class PlayerFileTest : public statetest::StateTest {};

// Loads, saves and loads again; every value comes back, also while the
// process runs in a locale that writes numbers with a comma.
void CheckRoundTrip(PlayerFileTest& test, const std::string& saved, GameInfo& first, GameInfo& second)
{
    (void)test;
    // The text is checked as well as the reloaded values, because a reader and a writer that share
    // the same mistake would still agree with each other.
    EXPECT_TRUE(Contains(saved, "<root version=\"Vantorel 30.09.2008\">")) << saved;
    EXPECT_TRUE(Contains(saved, "<GameInfo version=\"7\">"));
    EXPECT_TRUE(Contains(saved, "name=\"MusicVolume\" type=\"float\" value=\"0.500000\""));
    EXPECT_TRUE(Contains(saved, "name=\"FullScreen\" type=\"bool\" value=\"1\""));
    EXPECT_TRUE(Contains(saved, "<DataElem name=\"Looked\" />"));
    EXPECT_TRUE(Contains(saved, "<DataElem name=\"Lord\" value=\"3\" />"));
    EXPECT_FALSE(Contains(saved, "Never"));
    EXPECT_TRUE(Contains(saved, "<ActivePlayer name=\"Мария\" />"));

    // Whole tables are compared, types included where they are part of equality, so a value that
    // the single checks below do not name is covered too.
    EXPECT_EQ(second.GetGlobalVariables(), first.GetGlobalVariables());
    EXPECT_EQ(second.GetVersion(), 7);
    EXPECT_EQ(second.getName(), "Мария");
    EXPECT_EQ(second.GetLocalVariables(), first.GetLocalVariables());
    EXPECT_EQ(second.GetLocalInt("Level"), -3);
    EXPECT_FLOAT_EQ(second.GetLocalFloat("DifficultyLevel"), 0.1f);
    EXPECT_TRUE(second.IsHintShowed("swap") && second.IsHintShowed("bonus"));
    EXPECT_TRUE(second.IsItemFound("key"));
    EXPECT_TRUE(second.IsRegionFound("cave"));
    // Items and regions are separate sets: "cave" was found as a region and must not show up as an
    // item.
    EXPECT_FALSE(second.IsItemFound("cave"));
    EXPECT_FLOAT_EQ(second.GetGlobalFloat("MusicVolume"), 0.5f);
    EXPECT_EQ(second.GetGlobalString("ZipReportTo"), "https://example.invalid/report");
    // Done last, because it changes which profile the local reads above refer to. Bob ignores
    // shown hints, so the one listed for him in the file is gone.
    second.setActivePlayer("Bob");
    EXPECT_FALSE(second.IsHintShowed("ignored"));
    EXPECT_EQ(second.getNumberOfPlayers(), 2);
}

TEST_F(PlayerFileTest, SaveThenLoadKeepsEverything)
{
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        // The string returned by setlocale may be overwritten by the next call, so it is copied
        // before the locale changes.
        const std::string previous = std::setlocale(LC_ALL, nullptr);
        // A null result means that the locale was left as it was, so there is nothing to restore
        // before going on.
        if (!std::setlocale(LC_ALL, locale)) {
            ADD_FAILURE() << locale << " is not installed";
            continue;
        }
        auto first = LoadFrom(kTwoPlayers);
        ASSERT_TRUE(first->Save());
        const std::string saved = ReadFile(PlayerFile());
        auto second = MakeInfo();
        second->Load();
        // Restored only after the second load, so that writing and reading both run under the
        // tested locale. There a plain C conversion would write 0,500000, or stop at the point in
        // 0.500000 and read 0.
        std::setlocale(LC_ALL, previous.c_str());
        CheckRoundTrip(*this, saved, *first, *second);
    }
}

// Names typed in another code page, with markup and control characters, come
// back byte for byte however often they are saved and loaded.
TEST_F(PlayerFileTest, NamesReadBackByteForByte)
{
    // Each part breaks a plain XML writer in its own way: D1 and E1 are not valid UTF-8 where they
    // stand, 15 and 17 are control characters that XML 1.0 forbids, a parser turns a bare carriage
    // return into a newline, and the rest is markup.
    const std::string name = "S\xD1\nS\x15\r\x17\xC5\xC8 &<\"'>\xE1";
    WriteFile(PlayerFile(), "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" ?><root><GameInfo/><Players/></root>");
    auto info = MakeInfo();
    info->Load();
    ASSERT_TRUE(info->AddNewPlayer(name));
    // The same bytes serve as key and as value, since both have to survive being written out.
    info->SetGlobalString(name, name);
    info->SetLocalString("Мяу", "\xD1&");
    // One round would miss an escape that is itself escaped on the next save and so grows each
    // time.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(info->Save());
        // A fresh object takes over, so the checks see only what came out of the file.
        info = MakeInfo();
        info->Load();
        EXPECT_EQ(info->getPlayerName(0), name);
        EXPECT_EQ(info->getName(), name);
        EXPECT_EQ(info->GetGlobalString(name), name);
        EXPECT_EQ(info->GetLocalString("Мяу"), "\xD1&");
    }
}

TEST_F(PlayerFileTest, LoadingMarksProfilesAndKeepsTheFileOrder)
{
    auto info = LoadFrom(kTwoPlayers);
    // The file says 0; loading turns it to true for a profile that already existed. In the same
    // way the 12 seconds of BonusHintTimer become 0, and ISpyHintTimer is created although the
    // file lacks it.
    EXPECT_TRUE(info->GetLocalBool("WelcomeBack"));
    EXPECT_EQ(info->GetLocalFloat("BonusHintTimer"), 0.0f);
    EXPECT_EQ(info->GetLocalVariables().Get("ISpyHintTimer").type, GameVar::kFloat);
    // The index follows the names in byte order: "B" is 0x42, while the Cyrillic name starts with
    // 0xD0. An index outside the range gives an empty name.
    EXPECT_EQ(info->getPlayerName(0), "Bob");
    EXPECT_EQ(info->getPlayerName(1), "Мария");
    EXPECT_EQ(info->getPlayerName(2), "");
    EXPECT_EQ(info->getPlayerName(-1), "");
    EXPECT_TRUE(Contains(LogText(), "Выбран игрок: Мария"));

    // An ignoring profile drops its old hints, saves new ones, and the flag.
    info->setActivePlayer("Bob");
    info->showHint("fresh");
    ASSERT_TRUE(info->Save());
    const std::string saved = ReadFile(PlayerFile());
    EXPECT_TRUE(Contains(saved, "<Player name=\"Bob\" ignoreShowedHints=\"true\">"));
    EXPECT_TRUE(Contains(saved, "<Hint name=\"fresh\" />"));
    EXPECT_FALSE(Contains(saved, "ignored"));
}

TEST_F(PlayerFileTest, TemporaryValuesAndPropertiesAreNeverSaved)
{
    auto info = LoadFrom(kTwoPlayers);
    // The "temp:" prefix keeps a variable out of the file, in the global and in the local table
    // alike. "kept" is the counterpart which shows that other local values are written.
    info->SetGlobalInt("temp:g", 1);
    info->SetLocalInt("temp:l", 2);
    info->SetLocalInt("kept", 3);
    // Despite its prefix, this property does not end up among the saved global variables, so the
    // reload below returns the caller's default.
    info->setProperty("global:x", "property");
    info->setProperty("t", "property");
    ASSERT_TRUE(info->Save());
    const std::string saved = ReadFile(PlayerFile());
    EXPECT_FALSE(Contains(saved, "temp:"));
    EXPECT_FALSE(Contains(saved, "property"));
    EXPECT_TRUE(Contains(saved, "name=\"kept\" type=\"int\" value=\"3\""));

    auto back = MakeInfo();
    back->Load();
    EXPECT_FALSE(back->GetLocalVariables().Contains("temp:l"));
    EXPECT_EQ(back->getProperty("global:x", "-"), "-");
}

TEST_F(PlayerFileTest, NewPlayersGetCountedUniqueNames)
{
    auto info = LoadFrom("<root><GameInfo/><Players/><ActivePlayer name=''/></root>");
    // A new player becomes the active one and takes its number from UIN_COUNTER, which then goes
    // up: from a missing counter the names are UN0 and UN1, and the counter ends at 2.
    EXPECT_TRUE(info->AddNewPlayer("Ann"));
    EXPECT_EQ(info->GetUniqueName(), "UN0");
    EXPECT_TRUE(info->AddNewPlayer("Ben"));
    EXPECT_EQ(info->GetUniqueName(), "UN1");
    EXPECT_EQ(info->GetGlobalInt("UIN_COUNTER"), 2);
    EXPECT_EQ(info->getName(), "Ben");
    EXPECT_EQ(info->GetLocalString("ActivePlayer"), "Ben");
    EXPECT_EQ(info->GetLocalInt("complete_level"), -1);
    EXPECT_TRUE(info->GetLocalBool("Quest"));
    EXPECT_TRUE(info->GetLocalBool("Book show text"));
    EXPECT_EQ(info->GetLocalVariables().Get("BonusLevel_3_0").type, GameVar::kBool);
    const int nameId = info->GetLocalInt("NameId");
    EXPECT_TRUE(nameId >= 0 && nameId < 1000);

    // An existing name changes nothing.
    EXPECT_FALSE(info->AddNewPlayer("Ann"));
    EXPECT_EQ(info->getName(), "Ben");
    EXPECT_EQ(info->GetGlobalInt("UIN_COUNTER"), 2);
    EXPECT_TRUE(Contains(info->SaveText(), "<GameInfo version=\"0\">"));
}

// Start scripts run on loader threads while the main thread plays on.
TEST_F(PlayerFileTest, LoaderThreadsShareTheState)
{
    // Both threads work on one GameInfo, which must do its own locking, as the test takes no lock.
    auto info = LoadFrom(kTwoPlayers);
    std::thread loader([&info] {
        for (int i = 0; i < 2000; ++i) {
            info->setProperty("temp:step", std::to_string(i));
            info->getProperty("local:ActivePlayer", "");
            info->SetGlobalInt("Loaded", i);
        }
    });
    // Each pass adds and selects a player before it deletes the previous one, so the active
    // profile is not the one removed. The first pass asks for "P-1", which does not exist. At the
    // end P199 is left beside the two players from the file, which makes 3.
    for (int i = 0; i < 200; ++i) {
        info->AddNewPlayer("P" + std::to_string(i));
        info->SetLocalInt("Level", i);
        info->DeletePlayer("P" + std::to_string(i - 1));
    }
    // Joined before the checks, so that the last value written, 1999, is the one read.
    loader.join();
    EXPECT_EQ(info->GetGlobalInt("Loaded"), 1999);
    EXPECT_EQ(info->getNumberOfPlayers(), 3);
    EXPECT_EQ(info->GetLocalInt("Level"), 199);
}

TEST_F(PlayerFileTest, AFileWithoutPlayersGivesTheUnnamedProfile)
{
    auto info = LoadFrom("<?xml version=\"1.0\" ?><root version=\"x\"><GameInfo version=\"3\"/></root>");
    // No players and an active profile at once: the unnamed profile holds local values in memory
    // but does not count as a player, and its Score does not reach the file.
    EXPECT_TRUE(info->NoPlayers());
    EXPECT_TRUE(info->HasActiveProfile());
    EXPECT_EQ(info->getName(), "");
    EXPECT_TRUE(info->GetLocalBool("Quest"));
    info->SetLocalInt("Score", 10);
    EXPECT_EQ(info->GetLocalInt("Score"), 10);
    EXPECT_TRUE(Contains(LogText(), "Выбран игрок: <"));

    ASSERT_TRUE(info->Save());
    const std::string saved = ReadFile(PlayerFile());
    EXPECT_TRUE(Contains(saved, "<Players />")) << saved;
    EXPECT_TRUE(Contains(saved, "<ActivePlayer name=\"\" />"));
    // The balance values are created in the global variables as they are read.
    EXPECT_TRUE(Contains(saved, "<GameInfo version=\"3\">")) << saved;
    EXPECT_TRUE(Contains(saved, "name=\"ChipCost\""));
    EXPECT_FALSE(Contains(saved, "Score"));
}

TEST_F(PlayerFileTest, ProfilesWithoutAnActivePlayerSelectTheFirst)
{
    // A missing element and one without a name are treated alike. The first profile means the
    // first by name, so Amy wins although Zed comes first in the file.
    for (const char* active : {"", "<ActivePlayer/>"}) {
        SCOPED_TRACE(active);
        auto info = LoadFrom(std::string("<root><Players><Player name='Zed'/><Player name='Amy'/></Players>")
                             + active + "</root>");
        EXPECT_EQ(info->getName(), "Amy");
        EXPECT_TRUE(info->HasActiveProfile());
        EXPECT_EQ(info->GetLocalString("ActivePlayer"), "Amy");
    }
}

TEST_F(PlayerFileTest, WithoutAnActiveProfileReadsGiveDefaultsAndWritesAreDropped)
{
    // An unknown active name, a deleted active profile, and no file at all.
    auto unknown = LoadFrom("<root><Players><Player name='Amy'/></Players><ActivePlayer name='Ghost'/></root>");
    auto deleted = LoadFrom(kTwoPlayers);
    deleted->DeletePlayer("Мария");
    // The name outlives the profile, so HasActiveProfile has to be asked, not getName.
    EXPECT_EQ(deleted->getName(), "Мария");
    // Both objects above already hold their state in memory; removing the file affects only the
    // third.
    std::filesystem::remove(PlayerFile());
    auto none = MakeInfo();
    none->Load();
    EXPECT_TRUE(none->NoPlayers());

    for (GameInfo* info : {unknown.get(), deleted.get(), none.get()}) {
        EXPECT_FALSE(info->HasActiveProfile());
        // The writes come first, so the defaults read below prove that nothing was stored. The
        // plain read gives 0, and the one with a default gives the caller's 4.
        info->SetLocalInt("Level", 5);
        info->showHint("h");
        info->setProperty("local:x", "y");
        EXPECT_EQ(info->GetLocalInt("Level"), 0);
        EXPECT_EQ(info->GetLocalIntOrDef("Level", 4), 4);
        EXPECT_FALSE(info->IsHintShowed("h"));
        EXPECT_EQ(info->getProperty("local:x", "def"), "def");
        EXPECT_EQ(info->GetPlayHours(), 0);
        EXPECT_EQ(info->GetUniqueName(), "UN-1");
    }
    EXPECT_TRUE(Contains(LogText(), "No active player: \"Level\" is not stored"));
}

TEST_F(PlayerFileTest, SelectingWritesTheActiveNameAndRefreshesTexts)
{
    struct Counting : Core::DynamicText {
        int count = 0;
        void Invalidate() override { ++count; }
    } text;
    // Registered before loading, because loading selects a player and may refresh texts too. The
    // count after it is the baseline, and selecting Bob must add exactly one.
    Core::resourceManager.RegisterDynamicText(&text);
    auto info = LoadFrom(kTwoPlayers);
    const int afterLoad = text.count;
    info->setActivePlayer("Bob");
    // The manager was given the address of a local object, so it is taken out before that object
    // goes away.
    Core::resourceManager.UnregisterDynamicText(&text);
    EXPECT_EQ(info->getProperty("local:ActivePlayer", ""), "Bob");
    EXPECT_EQ(text.count, afterLoad + 1);
    EXPECT_TRUE(Contains(LogText(), "Выбран игрок: Bob"));
}

TEST_F(PlayerFileTest, HintsClearOneOrAll)
{
    auto info = LoadFrom(kTwoPlayers);
    info->SetLocalInt("CountSwap", 9);
    // Clearing one hint leaves the swap counter alone. The empty name means all hints, and also
    // resets CountSwap and the achievements, which then vanish from the file because zeros are not
    // written.
    info->ClearHint("swap");
    EXPECT_FALSE(info->IsHintShowed("swap"));
    EXPECT_TRUE(info->IsHintShowed("bonus"));
    EXPECT_EQ(info->GetLocalInt("CountSwap"), 9);
    info->ClearHint("");
    EXPECT_FALSE(info->IsHintShowed("bonus"));
    EXPECT_EQ(info->GetLocalInt("CountSwap"), 0);
    ASSERT_TRUE(info->Save());
    EXPECT_FALSE(Contains(ReadFile(PlayerFile()), "Lord")) << "achievements start again from 0";
}

TEST_F(PlayerFileTest, PlayTimeIsBankedOnce)
{
    auto info = LoadFrom(kTwoPlayers);
    // Ticks are milliseconds. This adds 2 h 5 min 30 s, read as 2 hours and 5 minutes: the minutes
    // are those past the full hour, and the odd seconds are cut off. One more minute makes
    // 2:06:30.
    statetest::g_ticks += 1000 * (2 * 3600 + 5 * 60 + 30);
    EXPECT_EQ(info->GetPlayHours(), 2);
    EXPECT_EQ(info->GetPlayMinutes(), 5);
    statetest::g_ticks += 1000 * 60;
    EXPECT_EQ(info->GetPlayMinutes(), 6);

    // A profile that does not count keeps its total; switching banks first.
    info->SetLocalBool("CountTotalTime", false);
    // This hour passes while counting is off. Were it added, the next line would read 3.
    statetest::g_ticks += 1000 * 3600;
    EXPECT_EQ(info->GetPlayHours(), 2);
    info->SetLocalBool("CountTotalTime", true);
    // Ten minutes bring 2:06:30 to 2:16:30. Switching away and back takes no ticks, so 16 shows
    // that they were added once; adding them twice would give 26.
    statetest::g_ticks += 1000 * 600;
    info->setActivePlayer("Bob");
    info->setActivePlayer("Мария");
    EXPECT_EQ(info->GetPlayMinutes(), 16);
}

TEST_F(PlayerFileTest, AFailedSaveKeepsTheOldFileLoadable)
{
    auto info = LoadFrom(kTwoPlayers);
    const std::string before = ReadFile(PlayerFile());
    // Makes the state in memory differ from the file, so a save that got through would be noticed.
    info->AddNewPlayer("Carl");
    for (const char* failing : {"open", "write", "sync", "rename"}) {
        SCOPED_TRACE(failing);
        // Held as a std::string so that the hook compares the text of the step, not two pointers.
        const std::string step = failing;
        // The hook returns false at the chosen step to make it fail. Whichever step that is, Save
        // reports the failure, the old file keeps its bytes and no temporary file stays behind.
        SetSafeWriteFaultHook([step](const char* now) { return step != now; });
        EXPECT_FALSE(info->Save());
        EXPECT_EQ(ReadFile(PlayerFile()), before);
        EXPECT_EQ(FilesInSave(), 1u);
    }
    SetSafeWriteFaultHook(nullptr);
    auto back = MakeInfo();
    back->Load();
    // Carl was added in memory only, so the file still gives two players.
    EXPECT_EQ(back->getNumberOfPlayers(), 2);
    EXPECT_TRUE(Contains(LogText(), "Cannot write file " + PlayerFile()));
}

// Two threads save at once: the save that copies the state last is the one
// the file keeps, however the writes interleave.
TEST_F(PlayerFileTest, TheLaterOfTwoSavesIsTheOneKept)
{
    auto info = LoadFrom(kTwoPlayers);
    info->SetGlobalInt("Progress", 1);

    std::mutex mutex;
    std::condition_variable changed;
    bool olderWriting = false;
    bool newerDone = false;
    const std::thread::id mainThread = std::this_thread::get_id();
    // The older save stops once it has copied the state, until the newer one
    // is done or a quarter of a second has passed.
    SetSafeWriteFaultHook([&](const char* step) {
        // Only the older thread is held, and only at this step; the main thread passes through the
        // same hook without waiting.
        if (std::this_thread::get_id() != mainThread && std::string(step) == "open") {
            std::unique_lock<std::mutex> lock(mutex);
            olderWriting = true;
            changed.notify_all();
            // The time limit is needed because Save may let only one caller in at a time. The
            // newer save would then wait for the older one, and newerDone could not be set until
            // the older moves on.
            changed.wait_for(lock, std::chrono::milliseconds(250), [&] { return newerDone; });
        }
        return true;
    });
    std::thread older([&] { EXPECT_TRUE(info->Save()); });
    {
        std::unique_lock<std::mutex> lock(mutex);
        // Progress must not change until the older save has copied the value 1; otherwise both
        // saves could write 2 and the test would prove nothing.
        changed.wait(lock, [&] { return olderWriting; });
    }
    info->SetGlobalInt("Progress", 2);
    EXPECT_TRUE(info->Save());
    {
        std::lock_guard<std::mutex> lock(mutex);
        newerDone = true;
        changed.notify_all();
    }
    // The hook uses local variables by reference, so the thread has to end before the hook is
    // removed and they go out of scope.
    older.join();
    SetSafeWriteFaultHook(nullptr);

    auto back = MakeInfo();
    back->Load();
    EXPECT_EQ(back->GetGlobalInt("Progress"), 2);
}

TEST_F(PlayerFileTest, DeletingAProfileRemovesOnlyItsOwnStateFile)
{
    std::filesystem::create_directory(save_ / "a");
    const std::string outside = std::filesystem::path(save_.Path()).parent_path().string();
    // This is where "../x" leads when "_state.bin" is appended inside the save folder. The place
    // lies outside the test's own folder, so a file that is already there is neither overwritten
    // nor removed.
    const std::string victim = outside + "/x_state.bin";
    const bool victimIsOurs = !std::filesystem::exists(victim);
    if (victimIsOurs)
        WriteFile(victim, "theirs");
    WriteFile(save_ / "a/b_state.bin", "nested");
    WriteFile(save_ / "_state.bin", "bare");
    WriteFile(save_ / "UN0_state.bin", "mine");
    WriteFile(save_ / "UN0_qsave.bin", "quest");

    std::string players;
    // Each one is a UniqueName that is not a plain file name. The empty one would give
    // "_state.bin" and "a/b" a file in a subfolder; both files were created above and must still
    // exist afterwards.
    const char* hostile[] = {"../x", "a/b", "..", ".", "", "a\\b"};
    for (const char* name : hostile)
        players += std::string("<Player name='p") + name + "'><DataElem name='UniqueName' type='string' value='"
                   + name + "'/></Player>";
    auto info = LoadFrom("<root><Players><Player name='Ann'><DataElem name='UniqueName' type='string' "
                         "value='UN0'/></Player>"
                         + players + "</Players></root>");
    for (const char* name : hostile)
        info->DeletePlayer(std::string("p") + name);
    // The ordinary case: UN0 loses its state file but keeps UN0_qsave.bin, and with Ann gone no
    // profile is left.
    info->DeletePlayer("Ann");
    EXPECT_TRUE(info->NoPlayers());

    EXPECT_FALSE(std::filesystem::exists(save_ / "UN0_state.bin"));
    EXPECT_TRUE(std::filesystem::exists(save_ / "UN0_qsave.bin"));
    EXPECT_TRUE(std::filesystem::exists(save_ / "a/b_state.bin"));
    EXPECT_TRUE(std::filesystem::exists(save_ / "_state.bin"));
    if (victimIsOurs) {
        EXPECT_TRUE(std::filesystem::exists(victim));
        std::filesystem::remove(victim);
    }
    EXPECT_TRUE(Contains(LogText(), "Refused the profile file name"));
}

TEST_F(PlayerFileTest, ACorruptFileIsKeptAndTheDefaultLoads)
{
    // The copy in the install folder is the default to fall back on. Its 0.75 shows which file was
    // loaded.
    WriteFile(install_ / "GameInfo.xml",
              "<root version='Vantorel 30.09.2008'><GameInfo version='1'>"
              "<DataElem name='SoundVolume' type='float' value='0.750000'/></GameInfo><Players/>"
              "<ActivePlayer name=''/></root>");
    // Three ways to fail: tags left open, a file of zero length, and one cut off inside an
    // attribute after a stray byte.
    for (const std::string& broken : {std::string("<root><Players><Player name='A'>"), std::string(),
                                     std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><e r=\"\xE1")}) {
        // Emptied each round so that the backup counted below comes from this round alone.
        for (const auto& entry : std::filesystem::directory_iterator(save_.Path()))
            std::filesystem::remove(entry.path());
        auto info = LoadFrom(broken);
        EXPECT_FLOAT_EQ(info->GetGlobalFloat("SoundVolume"), 0.75f);
        EXPECT_TRUE(info->HasActiveProfile());
        int backups = 0;
        for (const auto& entry : std::filesystem::directory_iterator(save_.Path())) {
            const std::string name = entry.path().filename().string();
            // The 13 characters of "GameInfo.xml." and a stamp of 15 put ".bak" at position 28,
            // for a length of 32.
            if (name.rfind("GameInfo.xml.", 0) == 0 && name.size() == 32 && name.compare(28, 4, ".bak") == 0) {
                ++backups;
                EXPECT_EQ(ReadFile(entry.path().string()), broken);
            }
        }
        EXPECT_EQ(backups, 1);
    }
    EXPECT_TRUE(Contains(LogText(), "does not parse; kept as"));
}

TEST(PlayerFileBackup, AddsACounterWhenTheNameIsTaken)
{
    testsupport::TempFolder folder("backup");
    ASSERT_TRUE(folder.Made());
    std::vector<std::string> backups;
    for (int i = 0; i < 3; ++i) {
        statetest::WriteFile(folder / "GameInfo.xml", std::to_string(i));
        // KeepAsBackup moves the file away and returns its new path, so each round has to write
        // the file again.
        backups.push_back(PlayerFile::KeepAsBackup(folder / "GameInfo.xml"));
    }
    // Made within a second or two: at least two share a time stamp.
    std::sort(backups.begin(), backups.end());
    EXPECT_EQ(std::unique(backups.begin(), backups.end()), backups.end());
    for (const std::string& backup : backups)
        EXPECT_TRUE(std::filesystem::exists(backup)) << backup;
    EXPECT_FALSE(std::filesystem::exists(folder / "GameInfo.xml"));
}

}  // namespace
