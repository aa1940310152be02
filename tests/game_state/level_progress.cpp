// The player's way along the path and the bonus map, and the level tables.

#include <climits>
#include <filesystem>

#include "game/state/LevelTables.h"
#include "state_fixture.h"

namespace {

using statetest::StateTest;
using statetest::WriteFile;

// Holds one GameInfo with the fresh profile Anna, which starts on the path, in the opening quest.
// Tests that need another start load or make their own GameInfo.
class Progress : public StateTest {
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        info_ = MakeInfo();
        info_->AddNewPlayer("Anna");
    }

    // Whether the call wrote the player file.
    template <class Call>
    bool Saves(Call call)
    {
        // The file is removed first, so its presence afterwards proves that this call wrote it. A
        // save made earlier in the test is lost here.
        std::filesystem::remove(PlayerFile());
        call();
        return std::filesystem::exists(PlayerFile());
    }

    std::unique_ptr<GameInfo> info_;
};

TEST_F(Progress, EachFinishedStepOfThePathMovesOnAndSaves)
{
    // Level 3 leads to 4 with a minigame, 62 to 63 without one. The minigame at 16 opens a quest
    // because 16 starts a new element of 16 levels, which 4 does not.
    const struct Case {
        const char* what;
        int level;
        bool minigame, quest;
        int nextLevel;
        bool nextMinigame, nextQuest, gameOver;
    } cases[] = {
        {"level 3 leads to the minigame after level 4", 3, false, false, 4, true, false, false},
        {"the minigame at 4 leads to level 4", 4, true, false, 4, false, false, false},
        {"the minigame at 16 leads to the element's quest", 16, true, false, 16, false, true, false},
        {"the quest only ends", 16, false, true, 16, false, false, false},
        {"the opening quest only ends", 0, false, true, 0, false, false, false},
        {"the minigame at 64 ends the game", 64, true, false, 64, false, false, true},
        {"at 64 with no step nothing changes", 64, false, false, 64, false, false, false},
        {"level 62 leads to level 63 with no minigame", 62, false, false, 63, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        info_->SetLocalInt("Level", c.level);
        info_->DebugSetMinigame(c.minigame);
        info_->SetQuest(c.quest);
        // The cases share one profile, and the minigame at 64 sets GameOver, so it must be cleared
        // for the case after it.
        info_->SetLocalBool("GameOver", false);
        EXPECT_TRUE(Saves([&] { info_->AdvanceProgress(); }));
        EXPECT_EQ(info_->GetLevel(), c.nextLevel);
        EXPECT_EQ(info_->IsMinigame(), c.nextMinigame);
        EXPECT_EQ(info_->IsQuest(), c.nextQuest);
        EXPECT_EQ(info_->IsGameOver(), c.gameOver);
    }
}

TEST_F(Progress, ExtrasFinishesTheBonusLevelAndOpensTheNextOneWithoutSaving)
{
    info_->SetExtras(true);
    info_->SetLevel(9);  // element 1, place 1
    EXPECT_FALSE(Saves([&] { info_->AdvanceProgress(); }));
    EXPECT_TRUE(info_->IsBonusLevelDone(1, 1));
    // A flag without done means open but not yet finished: finishing 1,1 opens 1,2 and no further.
    EXPECT_TRUE(info_->HasBonusLevelFlag(1, 2));
    EXPECT_FALSE(info_->IsBonusLevelDone(1, 2));
    EXPECT_FALSE(info_->HasBonusLevelFlag(1, 3));
    EXPECT_EQ(info_->GetLevel(), 9) << "the bonus level itself stays";

    // Finished already: nothing changes and nothing is written.
    EXPECT_FALSE(Saves([&] { info_->AdvanceProgress(); }));
    // Had the second call gone on from place 2, this flag would exist.
    EXPECT_FALSE(info_->HasBonusLevelFlag(1, 3));

    // Places already open are stepped over; with none left to open it saves.
    info_->SetLevel(12);
    // 12 = 1 * 8 + 4 is place 4. With 5, 6 and 7 open, the search finds no closed place in the
    // element, and this is the case that saves.
    for (int place = 5; place < 8; ++place)
        info_->OpenBonusLevel(1, place);
    info_->SetBonusLevelDone(1, 3);
    EXPECT_TRUE(Saves([&] { info_->AdvanceProgress(); }));
    EXPECT_TRUE(info_->IsBonusLevelDone(1, 4));
    // 15 is place 7, the last of its element, so there is nothing behind it to open.
    info_->SetLevel(15);
    EXPECT_TRUE(Saves([&] { info_->AdvanceProgress(); }));
    EXPECT_TRUE(info_->IsBonusLevelDone(1, 7));
    EXPECT_FALSE(info_->HasBonusLevelFlag(2, 1)) << "the next element is not opened";

    // 32: every bonus level is done, there is none to finish.
    info_->SetLevel(32);
    EXPECT_FALSE(Saves([&] { info_->AdvanceProgress(); }));
    // 32 would be element 4, place 0, past the last bonus element; no flag may appear there.
    EXPECT_FALSE(info_->HasBonusLevelFlag(4, 0));
    EXPECT_TRUE(info_->IsGameOver()) << "Extras mode counts as over";
}

TEST_F(Progress, LevelsAreClampedToTheirMode)
{
    info_->SetLevel(70);
    EXPECT_EQ(info_->GetLocalInt("Level"), 64);
    info_->SetLevel(-3);
    EXPECT_EQ(info_->GetLevel(), 0);
    info_->SetExtras(true);
    info_->SetLevel(40);
    // The mode decides both the variable and the range: 0 to 64 in Level, 0 to 32 in BonusLevel.
    EXPECT_EQ(info_->GetLocalInt("BonusLevel"), 32);
    EXPECT_EQ(info_->GetLocalInt("Level"), 0) << "the path level stays";
    EXPECT_EQ(info_->GetLevel(), 32);
}

TEST_F(Progress, TheCurrentBook)
{
    EXPECT_EQ(info_->GetCurrentBook(), -1) << "a new profile is in the opening quest";
    // On the path a quest gives level / 16 - 1, a minigame (level - 1) / 16 and a plain level its
    // number / 16: at 16 that is 0, 0 and 1. Extras mode uses level / 8 up to 3 and ignores the
    // quest flag, so 16 gives 2.
    const struct Case {
        bool extras;
        int level;
        bool minigame, quest;
        int book;
    } cases[] = {
        {false, 16, true, false, 0},  {false, 16, false, true, 0}, {false, 16, false, false, 1},
        {false, 0, false, false, 0},  {false, 33, false, false, 2}, {false, 64, true, false, 3},
        {false, 48, true, false, 2},  {true, 0, false, false, 0},  {true, 9, false, false, 1},
        {true, 31, false, false, 3},  {true, 32, false, false, 3}, {true, 16, false, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.extras ? "bonus level " : "level ") << c.level << " minigame "
                                        << c.minigame << " quest " << c.quest);
        // The mode goes first because SetLevel writes to the level of the current mode.
        info_->SetExtras(c.extras);
        info_->SetLevel(c.level);
        info_->DebugSetMinigame(c.minigame);
        info_->SetQuest(c.quest);
        EXPECT_EQ(info_->GetCurrentBook(), c.book);
    }
}

TEST_F(Progress, TheCurrentBookOfTheLowestSavedLevelDoesNotOverflow)
{
    auto info = LoadFrom("<root><Players><Player name='Anna'>"
                         "<DataElem name='Level' type='int' value='-2147483648'/>"
                         "<DataElem name='Minigame' type='bool' value='1'/></Player></Players></root>");
    // Loading keeps the saved value as it is, without the clamping that SetLevel does.
    ASSERT_EQ(info->GetLevel(), INT_MIN);
    // A minigame takes 1 off the level, and INT_MIN - 1 doesn't fit an int; in the wider type the
    // result is -2147483649 / 16 = -134217728.
    EXPECT_EQ(info->GetCurrentBook(), static_cast<int>((static_cast<long long>(INT_MIN) - 1) / 16));
}

TEST_F(Progress, ResetAllProgressKeepsTheBonusFlagsScoreAndAchievements)
{
    info_->SetLevel(37);
    // Set by name, since SetLevel on the path would write Level instead.
    info_->SetLocalInt("BonusLevel", 5);
    info_->SetScore(900);
    info_->SetBonusLevelDone(0, 0);
    info_->showHint("Swap");
    info_->AddFoundItem("Key");
    info_->AddFoundRegion("Cave");
    info_->SetDifficulty(2.5f);
    info_->SetISpyHintTimer(4.0f);
    info_->SetBonusHintTimer(3.0f);
    for (const char* name : {"LastCard", "CompleteISpyLevels", "BookState", "BookCard"})
        info_->SetLocalInt(name, 7);
    for (const char* name : {"GameSaved", "QuestSaved", "Minigame"})
        info_->SetLocalBool(name, true);
    // The reset changes memory alone; it takes a separate Save to reach the player file.
    EXPECT_FALSE(Saves([&] { info_->ResetAllProgress(); }));

    EXPECT_EQ(info_->GetLevel(), 0);
    EXPECT_TRUE(info_->IsQuest());
    EXPECT_FALSE(info_->IsMinigame());
    for (const char* name : {"BonusLevel", "LastCard", "CompleteISpyLevels", "BookState", "BookCard"})
        EXPECT_EQ(info_->GetLocalInt(name), 0) << name;
    // The two help values restart at 1, not 0.
    EXPECT_EQ(info_->GetLocalInt("ISpyHelp"), 1);
    EXPECT_EQ(info_->GetLocalInt("BonusLevelHelp"), 1);
    EXPECT_FALSE(info_->GetLocalBool("GameSaved"));
    EXPECT_FALSE(info_->GetLocalBool("QuestSaved"));
    EXPECT_EQ(info_->GetDifficulty(), 0.0f);
    EXPECT_EQ(info_->GetISpyHintTimer(), 0.0f);
    EXPECT_EQ(info_->GetBonusHintTimer(), 0.0f);
    EXPECT_FALSE(info_->IsHintShowed("Swap"));
    EXPECT_FALSE(info_->IsItemFound("Key"));
    EXPECT_FALSE(info_->IsRegionFound("Cave"));
    EXPECT_EQ(info_->GetScore(), 900);
    EXPECT_TRUE(info_->IsBonusLevelDone(0, 0));
}

TEST_F(Progress, WithoutAnActiveProfileReadsGiveDefaultsAndNothingAdvances)
{
    auto empty = MakeInfo();
    EXPECT_EQ(empty->GetLevel(), 0);
    EXPECT_FALSE(empty->IsExtras());
    // Without a profile the quest flag reads false, so the book is 0 and not the -1 of a new
    // profile.
    EXPECT_EQ(empty->GetCurrentBook(), 0);
    EXPECT_FALSE(Saves([&] { empty->AdvanceProgress(); }));
    EXPECT_EQ(LogCount("the finished step is not counted"), 1);
}

// ---------------------------------------------------------------------------
// The level tables.

class Tables : public StateTest {
protected:
    // An empty string writes no file but doesn't remove one either: a second call in the same test
    // still finds what the first wrote.
    LevelTables Load(const std::string& path, const std::string& bonus)
    {
        if (!path.empty())
            WriteFile(install_ / "LevelMap.xml", path);
        if (!bonus.empty())
            WriteFile(install_ / "BonusLevelMap.xml", bonus);
        LevelTables tables;
        tables.Load(install_ / "LevelMap.xml", install_ / "BonusLevelMap.xml");
        return tables;
    }
};

TEST_F(Tables, ATableOfOneLevelLeavesTheOthersAtTheirDefaults)
{
    const LevelTables tables = Load("<Levels><Level number='5' levelName='Wind'/></Levels>",
                                    "<Levels><Level number='20' levelName='Ash' style='7' start_energy_speed='3'"
                                    " addBonusK2='0.5' maybeMoveHintTime='4.5'/></Levels>");
    for (int index = 0; index < 64; ++index) {
        if (index == 5)
            continue;
        EXPECT_EQ(tables.Path().Entry(index).levelName, "") << index;
        EXPECT_EQ(tables.Path().Entry(index).style, index / 4) << index;
        EXPECT_EQ(tables.Path().Entry(index).startEnergySpeed, 0.0f) << index;
    }
    const LevelInfo& wind = tables.Path().Entry(5);
    EXPECT_EQ(wind.levelName, "Wind");
    // A listed level takes other defaults than an unlisted one: 5 / 16 = 0 here, where index / 4
    // would be 1, and a speed of 8 instead of 0.
    EXPECT_EQ(wind.style, 0) << "number / 16 when absent";
    EXPECT_EQ(wind.startEnergySpeed, 8.0f);
    // The neutral factor is 1 because the game state multiplies it with the global one.
    EXPECT_EQ(tables.Path().BonusFactor(3, 5), 1.0f);
    EXPECT_EQ(tables.HintDelay(5), 10.0f);
    EXPECT_EQ(tables.Path().NumberOf("Wind"), 5);
    EXPECT_EQ(tables.Path().FindIndex("Wind"), 5);
    EXPECT_EQ(tables.Path().FindIndex("Ash"), -1) << "the maps are apart";

    const LevelInfo& ash = tables.Bonus().Entry(20);
    EXPECT_EQ(ash.style, 7);
    EXPECT_EQ(ash.startEnergySpeed, 3.0f);
    EXPECT_EQ(tables.Bonus().BonusFactor(2, 20), 0.5f);
    EXPECT_EQ(tables.HintDelay(20), 4.5f);
    EXPECT_EQ(tables.Bonus().Entry(12).style, 3) << "an unlisted bonus entry has style index / 4";
    EXPECT_EQ(tables.Path().Entry(-4).levelName, tables.Path().Entry(0).levelName);
    EXPECT_EQ(tables.Path().Entry(99).style, 15) << "indices are clamped to the table";

    const LevelTables defaultStyle = Load("", "<L><Level number='20' levelName='Ash'/></L>");
    // 20 / 8 = 2, while an unlisted entry 20 would have style 5.
    EXPECT_EQ(defaultStyle.Bonus().Entry(20).style, 2) << "number / 8 on the bonus map";
}

TEST_F(Tables, TheBonusMapsHintDelayReplacesThePathsOfTheSameNumber)
{
    const LevelTables tables = Load("<L><Level number='3' levelName='A' maybeMoveHintTime='6'/>"
                                    "<Level number='4' levelName='B' maybeMoveHintTime='6'/></L>",
                                    "<L><Level number='3' levelName='X' maybeMoveHintTime='2.5'/>"
                                    "<Level number='4' levelName='Y'/></L>");
    EXPECT_EQ(tables.HintDelay(3), 2.5f);
    // Both maps share one delay per number, with the bonus map applied last. Its absent value
    // counts as 10 and overwrites the 6 of the path.
    EXPECT_EQ(tables.HintDelay(4), 10.0f) << "the bonus level's absent delay is 10";
    EXPECT_EQ(tables.HintDelay(64), 10.0f);
    EXPECT_EQ(tables.HintDelay(-1), 10.0f);
}

TEST_F(Tables, LevelsNoTableCanHoldAreSkippedWithALogLine)
{
    // The path entries stand on separate lines so that the line numbers in the log can be checked.
    // Text that is no number, like x, is reported as having none.
    const LevelTables tables =
        Load("<L>\n<Level number='70' levelName='Far'/>\n<Level levelName='NoNumber'/>\n"
             "<Level number='x' levelName='Letters'/>\n<Level number='2'/>\n<Level number='-1' levelName='Below'/>\n"
             "<Level number='7' levelName='Kept'/>\n<Level number='9' levelName='Kept'/></L>",
             "<L><Level number='32' levelName='Past'/><Level number='31' levelName='Last'/></L>");
    EXPECT_EQ(LogCount("LevelMap.xml, line 2: \"Level\" skipped, its number 70 is outside 0 .. 63"), 1);
    EXPECT_EQ(LogCount("LevelMap.xml, line 3: \"Level\" skipped, it has no \"number\""), 1);
    EXPECT_EQ(LogCount("LevelMap.xml, line 4: \"Level\" skipped, it has no \"number\""), 1);
    EXPECT_EQ(LogCount("LevelMap.xml, line 5: \"Level\" skipped, it has no \"levelName\""), 1);
    EXPECT_EQ(LogCount("LevelMap.xml, line 6: \"Level\" skipped, its number -1 is outside 0 .. 63"), 1);
    EXPECT_EQ(LogCount("BonusLevelMap.xml, line 1: \"Level\" skipped, its number 32 is outside 0 .. 31"), 1);
    // Five from the path and one from the bonus map: no other entry may be skipped.
    EXPECT_EQ(LogCount("skipped"), 6) << LogText();
    EXPECT_EQ(tables.Path().Entry(2).levelName, "");
    EXPECT_EQ(tables.Path().NumberOf("Far"), -1);
    // Both entries keep the name; NumberOf gives the number of the later level, while FindIndex
    // gives the lowest index that holds the name.
    EXPECT_EQ(tables.Path().NumberOf("Kept"), 9) << "a later level of the same name takes the map";
    EXPECT_EQ(tables.Path().FindIndex("Kept"), 7) << "the first entry of the name";
    EXPECT_EQ(tables.Bonus().NumberOf("Last"), 31);
}

TEST_F(Tables, AMissingOrBrokenFileLeavesItsTableAtTheDefaultsWithOneErrorLine)
{
    const LevelTables missing = Load("", "<L><Level number='1' levelName='B'/></L>");
    EXPECT_EQ(LogCount("LevelMap.xml is missing"), 1);
    EXPECT_EQ(missing.Path().Entry(1).levelName, "");
    EXPECT_EQ(missing.Bonus().Entry(1).levelName, "B");

    // The lone line break gives a file with no content, since an empty string would make Load
    // write nothing. In the third case the Level is complete and just the root is unclosed, yet
    // nothing of it is kept.
    for (const char* broken : {"<L><Level number='1' levelName='A'>", "\n", "<L><Level number='1' levelName='A'/>"}) {
        SCOPED_TRACE(broken);
        // The log is closed, deleted and reopened so that the count below starts from zero for
        // each text.
        Log::Instance().Close();
        std::filesystem::remove(logs_ / "log.htm");
        Log::Instance().Open(logs_ / "log.htm", true);
        const LevelTables tables = Load(broken, "<L/>");
        EXPECT_EQ(tables.Path().Entry(1).levelName, "");
        // The red colour marks an error line. The bonus map is an empty but valid root and adds
        // none.
        EXPECT_EQ(LogCount("Color = Red"), 1) << LogText();
    }
}

TEST_F(Tables, TheGameReadsThemEvenWithoutAPlayerFile)
{
    WriteFile(install_ / "LevelMap.xml", "<L><Level number='6' levelName='Dune' style='5'/></L>");
    WorkInInstallation();
    auto info = MakeInfo();  // neither a player file nor a default one to copy
    info->Load();
    EXPECT_EQ(info->FindLevelIndex("Dune"), 6);
    EXPECT_EQ(info->GetLevelStyle(6), 5);
}

// The tables through the game state: the current mode picks the table.
class LevelTablesInGame : public Progress {
protected:
    void SetUp() override
    {
        // The base SetUp makes an info_ without these files. It is replaced below, once the tables
        // and the player file are written, because Load reads them.
        Progress::SetUp();
        WriteFile(install_ / "LevelMap.xml",
                  "<L><Level number='3' levelName='Cloud' style='9' start_energy_speed='12' addBonusK1='2'"
                  " maybeMoveHintTime='7'/><Level number='63' levelName='Sea'/></L>");
        WriteFile(install_ / "BonusLevelMap.xml", "<L><Level number='3' levelName='Spark' addBonusK1='3'/></L>");
        WriteFile(PlayerFile(), "<root><GameInfo><DataElem name='AddBonusK1' type='float' value='0.5'/>"
                                "<DataElem name='LongChainForText2' type='int' value='9'/></GameInfo>"
                                "<Players><Player name='Anna'/></Players></root>");
        WorkInInstallation();
        info_ = MakeInfo();
        info_->Load();
    }
};

TEST_F(LevelTablesInGame, LookupsFollowTheMode)
{
    EXPECT_EQ(info_->FindLevelIndex("Cloud"), 3);
    EXPECT_EQ(info_->FindLevelIndex("Spark"), -1);
    EXPECT_EQ(info_->GetLevelStyle(3), 9);
    EXPECT_EQ(info_->GetLevelStartEnergySpeed(3), 12.0f);
    EXPECT_EQ(info_->GetLevelStyle(200), 3) << "Sea, clamped to 63, style 63 / 16";
    // The level's factor times the global one: 2 * 0.5 = 1. For Spark in Extras mode it is 3 * 0.5
    // = 1.5.
    EXPECT_EQ(info_->GetAddBonusK(1, 3), 1.0f);
    EXPECT_EQ(info_->GetAddBonusK(1, 4), 0.5f) << "the level's own factor is 1";
    EXPECT_EQ(info_->GetAddBonusK(1, 64), 0.5f) << "outside the table: the global factor alone";
    // Factors are numbered 0 to 3; a number outside gives 0.
    EXPECT_EQ(info_->GetAddBonusK(4, 3), 0.0f);
    EXPECT_EQ(info_->GetAddBonusK(-1, 3), 0.0f);
    EXPECT_EQ(info_->GetAddBonusK(0, 3), 0.0f) << "AddBonusK0 is created 0";
    EXPECT_EQ(info_->GetMaybeMoveHintTime(3), 10.0f) << "the bonus map's absent delay replaced 7";
    EXPECT_EQ(info_->GetMaybeMoveHintTime(70), 10.0f);
    EXPECT_EQ(info_->GetBalanceValues().LongChainForText2, 9);
    EXPECT_EQ(info_->GetBalanceValues().addBonusK[1], 0.5f);
    EXPECT_EQ(info_->GetGlobalInt("ChipCost"), 0) << "missing balance values are created";

    EXPECT_EQ(info_->LevelNumberByName("Unknown", true), 0) << "an unknown name gives the current level";
    // With false the call looks the number up and leaves the level alone; with true it also goes
    // there.
    EXPECT_EQ(info_->LevelNumberByName("Sea", false), 63);
    EXPECT_EQ(info_->GetLevel(), 0);
    EXPECT_EQ(info_->LevelNumberByName("Sea", true), 63);
    EXPECT_EQ(info_->GetLevel(), 63);

    info_->SetExtras(true);
    EXPECT_EQ(info_->FindLevelIndex("Spark"), 3);
    EXPECT_EQ(info_->FindLevelIndex("Cloud"), -1);
    EXPECT_EQ(info_->GetLevelStyle(3), 0) << "number / 8";
    EXPECT_EQ(info_->GetAddBonusK(1, 3), 1.5f);
    EXPECT_EQ(info_->GetAddBonusK(1, 32), 0.5f) << "bonus level 32 is outside the bonus table";
    EXPECT_EQ(info_->LevelNumberByName("Spark", true), 3);
    EXPECT_EQ(info_->GetLocalInt("BonusLevel"), 3);
    EXPECT_EQ(info_->GetLocalInt("Level"), 63);
}

}  // namespace

namespace {

TEST_F(Progress, AHeldPlaceIsWhatThePlayerFileKeepsAndTheReleasePutsItBack)
{
    // This is the place to be held: level 12, no quest, no minigame and bonus 0,1 closed.
    info_->SetLocalInt("Level", 12);
    info_->SetQuest(false);
    info_->DebugSetMinigame(false);
    ASSERT_FALSE(info_->HasBonusLevelFlag(0, 1));
    info_->HoldProgress();
    ASSERT_TRUE(info_->IsProgressHeld());

    // A level played on the held place: it moves, wins and opens things.
    info_->SetLevel(0);
    info_->SetQuest(true);
    info_->OpenBonusLevel(0, 1);
    // Ending the quest saves as usual while the hold is on; what the file gets for the place is
    // the held one.
    EXPECT_TRUE(Saves([&] { info_->AdvanceProgress(); }));
    info_->SetLocalBool("GameSaved", true);
    // If this call took a new snapshot, Save would write level 0 and the 12 expected below would
    // be gone.
    info_->HoldProgress();  // the first hold stays
    ASSERT_TRUE(info_->Save());
    std::unique_ptr<GameInfo> saved = MakeInfo();
    // A second GameInfo shows what is in the file, apart from the live state in info_.
    saved->Load();
    EXPECT_EQ(saved->GetLevel(), 12);
    EXPECT_FALSE(saved->IsQuest());
    EXPECT_FALSE(saved->HasBonusLevelFlag(0, 1));
    EXPECT_TRUE(saved->GetLocalBoolOrDef("GameSaved", false)) << "not a place: saved as it is";
    // Saving doesn't end the hold: the live level stays 0 until the release.
    EXPECT_EQ(info_->GetLevel(), 0);

    EXPECT_TRUE(Saves([&] { info_->ReleaseProgress(); }));
    EXPECT_FALSE(info_->IsProgressHeld());
    EXPECT_EQ(info_->GetLevel(), 12);
    EXPECT_FALSE(info_->IsQuest());
    // The flag opened during the hold is taken back too, while GameSaved keeps its new value.
    EXPECT_FALSE(info_->HasBonusLevelFlag(0, 1));
    EXPECT_TRUE(info_->GetLocalBoolOrDef("GameSaved", false));
    EXPECT_FALSE(Saves([&] { info_->ReleaseProgress(); })) << "no hold, nothing to put back";

    // No player, no hold.
    std::unique_ptr<GameInfo> nobody = MakeInfo();
    nobody->HoldProgress();
    EXPECT_FALSE(nobody->IsProgressHeld());
}

}  // namespace
