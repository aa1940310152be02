#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "foundation/Timer.h"
#include "game/state/DifficultySettings.h"
#include "game/state/GameVarSet.h"
#include "game/state/IGameInfo.h"
#include "game/state/LevelTables.h"
#include "game/state/PlayerInfo.h"
#include "game/state/ShuffleBag.h"

class TiXmlDocument;
class TiXmlElement;

// The game's state: the player profiles with their variables and progress,
// the global game variables, and the player file "GameInfo.xml" in the save
// folder that keeps them between runs. "local:" properties are the active
// profile's text variables.
//
// There may be no active profile (no readable player file, the active one
// deleted, an unknown name selected): then profile reads give their default
// and profile writes are dropped with a log line.
class GameInfo : public IGameInfo {
public:
    using Opener = std::function<bool(const std::string& target)>;

    // The play timer starts here.
    GameInfo();
    ~GameInfo() override;

    // --- set by the start-up ---
    // The data folder once it is prepared; without one, the working folder.
    void SetSaveFolder(const std::string& folder);
    std::string GetSaveFolder() const;
    // The installation's "GameInfo.xml", copied in when the live file is
    // missing or does not parse.
    void SetDefaultPlayerFile(const std::string& path);
    void SetPremium(bool on);
    void SetChallenges(bool on);
    void SetCrossPromotion(bool on);
    bool IsPremium() const;
    bool IsChallenges() const;
    bool IsCrossPromotion() const;

    // --- the game mode, from the command line ---
    void SetMode(const std::string& mode);
    std::string GetMode() const;
    // When the command line begins with "--mode=", the rest of it, spaces
    // included, becomes the mode; any other line leaves the mode alone.
    void SetModeFromArgument(const std::string& commandLine);
    // The next number low .. high of the named shuffle bag, made on first
    // use and kept until exit (never saved). Any thread may draw.
    int ShuffleBag_Next(const std::string& name, int low, int high);

    // The settings' text speed.
    void SetReadingFactor(float factor);
    float GetReadingFactor() const;
    // How long a laid-out rich text should stay on screen, in seconds: its
    // letters (the bytes of its words, spaces not counted) times the reading
    // factor, over 5 below 20 letters, over 10 below 50, else times 0.09. No
    // text gives 0. Any text with lines of words (TText) will do.
    template <class Text>
    float GetReadingTime(const Text* text) const;
    float ReadingTimeOfLetters(int letters) const;

    // --- the player file ---
    // Reads the save folder's player file. One that does not parse is kept as
    // a backup and the default is loaded in its place.
    void Load();
    // Banks the play time and writes the player file; false (the old file
    // left as it was) when the write fails.
    bool Save();
    // Load's reading of an already parsed player file.
    void LoadDocument(const TiXmlDocument& document);
    // The player file as Save writes it; banks the play time too.
    std::string SaveText();
    // The "version" of the file's "GameInfo" element, written back unchanged.
    int GetVersion() const;

    // --- profiles ---
    bool AddNewPlayer(const std::string& name);
    // Also deletes the profile's saved field state.
    void DeletePlayer(const std::string& name);
    void setActivePlayer(const std::string& name);
    void SelectPlayer();
    bool isPlayerExist(const std::string& name) const;
    int getNumberOfPlayers() const;
    bool NoPlayers() const;
    // In name order; "" outside 0 .. count - 1.
    std::string getPlayerName(int index) const;
    std::string getName() const;
    bool HasActiveProfile() const;
    std::string GetUniqueName();

    // --- the active profile's hints, found items and regions ---
    void showHint(const std::string& name);
    bool IsHintShowed(const std::string& name) const;
    // An empty name clears every hint, "CountSwap" and the achievements.
    void ClearHint(const std::string& name);
    void AddFoundItem(const std::string& name);
    bool IsItemFound(const std::string& name) const;
    void AddFoundRegion(const std::string& name);
    bool IsRegionFound(const std::string& name) const;
    // Copies of the active profile's whole sets, taken under the lock; empty
    // without an active profile.
    std::set<std::string> GetFoundItems() const;
    std::set<std::string> GetFoundRegions() const;

    // --- play time of the active profile, banked first ---
    int GetPlayHours();
    int GetPlayMinutes();
    // The active profile's square count.
    int GetSquares();

    // --- where the player stands on the path of 64 levels, or on the bonus
    // map of 32 in Extras mode ---
    // The profile's "Extras" flag, created false when missing.
    bool IsExtras();
    void SetExtras(bool on);
    // "BonusLevel" in Extras mode, else "Level".
    int GetLevel();
    // Clamped to 0 .. 32 in Extras mode, else to 0 .. 64.
    void SetLevel(int level);
    bool IsQuest();
    bool IsMinigame();
    void SetQuest(bool on);
    void DebugSetMinigame(bool on);
    // Always in Extras mode; else "GameOver".
    bool IsGameOver();
    // The element 0 .. 3 whose book the player is in; -1 in the opening quest.
    int GetCurrentBook();
    // Moves past the finished level, minigame or quest and saves; in Extras
    // mode finishes the bonus level and opens the next one of its element,
    // saving only when none is left to open.
    void AdvanceProgress();
    // Back to the opening quest, keeping the bonus flags, score and achievements;
    // nothing is saved.
    void ResetAllProgress();
    bool IsBonusLevelDone(int element, int place);
    bool HasBonusLevelFlag(int element, int place);
    void SetBonusLevelDone(int element, int place);
    void OpenBonusLevel(int element, int place);
    int GetScore();
    void SetScore(int score);
    float GetISpyHintTimer();
    void SetISpyHintTimer(float seconds);
    float GetBonusHintTimer();
    void SetBonusHintTimer(float seconds);
    // A level played outside the path (the sample screens' field) holds the
    // active player's place: while held, play may move "Level", "BonusLevel",
    // "Quest", "Minigame", "GameOver", "Extras" and the bonus flags, but the
    // player file keeps the place the hold began with, and the release puts it
    // back (on the player who held it, if still there) and saves. A second
    // hold keeps the first; a release without one changes nothing.
    void HoldProgress();
    void ReleaseProgress();
    bool IsProgressHeld();

    // --- the level tables ("LevelMap.xml", "BonusLevelMap.xml") ---
    // Reads both tables afresh through the file layer.
    void LoadLevelMaps();
    // In the table of the current mode: the first index holding the name, or -1.
    int FindLevelIndex(const std::string& name);
    // The number of the name in the current mode's map, made the current level
    // when select is set; a name the map lacks gives the current level.
    int LevelNumberByName(const std::string& name, bool select);
    // Of the current mode's entry, the index clamped to 0 .. 63.
    int GetLevelStyle(int index);
    float GetLevelStartEnergySpeed(int index);
    LevelInfo GetLevelInfo(int index);
    // "AddBonusK"k times the level's own factor k (the bonus map's in Extras
    // mode); the global factor alone for a level outside the table, 0 for a k
    // outside 0 .. 3.
    float GetAddBonusK(int k, int level);
    // The hint delay of a level number, shared by both maps; 10 outside them.
    float GetMaybeMoveHintTime(int level);

    // The balance values, read from the global variables at each load.
    struct BalanceValues {
        float addBonusK[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        int ChipCost = 0;
        int Explode1Cost = 0;
        int Explode2Cost = 0;
        int Explode3Cost = 0;
        int MinIncBonusSeqLength = 0;
        int LongChainForText1 = 0;
        int LongChainForText2 = 0;
    };
    BalanceValues GetBalanceValues() const;

    // --- the looping energy sound "EnergyMove1" .. "EnergyMove4" of the
    // current element ---
    // Starts it at volume 0 unless it plays; without an audio device nothing
    // starts and the next call tries again.
    void StartEnergySound();
    // Fades it out over a second.
    void StopEnergySound();
    void SetEnergySoundVolume(float volume);
    // The sound system's channel of it, -1 when none.
    int GetEnergySoundChannel() const;
    // "EnergyMove" and the element 1 .. 4 of the current position.
    std::string GetEnergySoundName();

    // --- adaptive difficulty ("DifficultySettings.xml") ---
    void LoadDifficultySettings();
    DifficultySettings GetDifficultySettings() const;
    // The profile's exponent "DifficultyLevel".
    float GetDifficulty();
    void SetDifficulty(float exponent);
    // After a path level from 10 on: moves the exponent by the fraction of
    // the level's time the player used (above 1: the time ran out).
    void AdaptDifficulty(float timeUsed);
    // x times K to the exponent, never below x times the element's limit c.
    float ScaleByDifficulty(float x);

    // --- the active profile's variables ---
    int GetLocalInt(const std::string& name);
    bool GetLocalBool(const std::string& name);
    float GetLocalFloat(const std::string& name);
    std::string GetLocalString(const std::string& name);
    int GetLocalIntOrDef(const std::string& name, int fallback);
    bool GetLocalBoolOrDef(const std::string& name, bool fallback);
    std::string GetLocalStringOrDef(const std::string& name, const std::string& fallback);
    void SetLocalInt(const std::string& name, int value);
    void SetLocalBool(const std::string& name, bool value);
    void SetLocalFloat(const std::string& name, float value);
    void SetLocalString(const std::string& name, const std::string& value);
    // A copy; empty without an active profile.
    GameVarSet GetLocalVariables() const;

    // --- the saved global game variables (not the "global:" properties) ---
    using IGameInfo::GetGlobalInt;
    int GetGlobalInt(const std::string& name);
    bool GetGlobalBool(const std::string& name);
    float GetGlobalFloat(const std::string& name);
    std::string GetGlobalString(const std::string& name);
    bool GetGlobalBoolOrDef(const std::string& name, bool fallback);
    float GetGlobalFloatOrDef(const std::string& name, float fallback);
    std::string GetGlobalStringOrDef(const std::string& name, const std::string& fallback);
    void SetGlobalInt(const std::string& name, int value);
    void SetGlobalBool(const std::string& name, bool value);
    void SetGlobalFloat(const std::string& name, float value);
    void SetGlobalString(const std::string& name, const std::string& value);
    void setBool(const std::string& name, bool value) { SetGlobalBool(name, value); }
    GameVarSet GetGlobalVariables() const;

    // --- options ---
    float getMusicVolume();
    void setMusicVolume(float volume);
    float getSoundVolume();
    void setSoundVolume(float volume);
    bool isFullScreen();
    void setFullScreen(bool on);
    bool isCustomCursor();
    void setCustomCursor(bool on);
    bool isRelaxModeEnabled();
    void setRelaxModeEnabled(bool on);
    bool IsIntroShown();
    void IntroSetShown();
    bool IsDeveloperMode();

    // --- script-only state ---
    // The name with every slash and backslash taken out.
    static std::string stripSlashesFromPlayerName(const std::string& name);
    // 0, 1 or 2, read by the developer overlay; each toggle steps it on.
    void ToggleDebugScreen();
    int GetDebugScreenMode() const;
    bool MenuInGameOnScreen() const;
    void SetMenuInGameOnScreen(bool on);
    void StatisticsEnable(bool on);
    bool IsStatisticsEnabled() const;
    // The play statistics' summary, filled in by the match-3 field; runs
    // outside the state's lock. Until it is set, ProcessLogs does nothing.
    static void SetStatisticsSummaryHook(std::function<void()> hook);
    void ProcessLogs();
    // The developer commands that need no screen: "SetMultSound",
    // "ResetMultSound", "ClearShowedHints", "ResetProgressAfterWin" and
    // "ResetISpyProgress", compared exactly. False for any other text, which
    // does nothing.
    bool DoCommand(const std::string& command);
    bool HasLocalVariable(const std::string& name) const;

    // --- at exit ---
    // With "NeedZipLog" set, packs the save folder into "log.zip" of the
    // documents folder; with "GoToSite" set, hands "ZipReportTo" to the opener
    // when it is an http or https address. Failures are logged and passed over.
    void PackAndReportLogs(const Opener& opener);
    void PackAndReportLogs();

    // Runs the operation on the active profile (null without one) under the
    // state's lock and returns its result, which must not refer into the
    // profile: a profile switch or ClearHint("") rebuilds or replaces it.
    template <class Operation>
    auto WithActiveProfile(Operation&& operation)
    {
        Lock lock(*this);
        return operation(active_);
    }

    std::string GetLocalProperty(const std::string& name, const std::string& fallback) override;
    void SetLocalProperty(const std::string& name, const std::string& value) override;

private:
    std::string PlayerFilePath() const;
    // The document of the player file, the default put in place of a missing
    // or unreadable one; null when there is none to read.
    std::unique_ptr<TiXmlDocument> OpenPlayerFile();
    void ReadPlayers(const TiXmlElement* players);
    void MakeUnnamedProfile();
    void InitNewProfile(PlayerInfo& player, const std::string& name);
    void BankPlayTime();
    // The active profile, or null after logging that a write to the variable
    // is dropped.
    PlayerInfo* ProfileForWrite(const std::string& what);
    // Under the lock: a read of the active profile's variables (the fallback
    // without one), a write to them (dropped and logged without one), and an
    // operation on the global variables.
    template <class Read, class Value>
    Value ReadLocal(Read read, Value fallback);
    template <class Write>
    void WriteLocal(const std::string& name, Write write);
    template <class Operation>
    auto OnGlobals(Operation operation);

    void ReadBalanceValues();
    void BuildAchievements(PlayerInfo& player);
    // Under the lock: the active profile's variables, or null.
    GameVarSet* Profile();
    // The profile's float, created 0 when missing.
    float LocalFloat(const std::string& name);
    bool ExtrasLocked();
    int LevelLocked();
    void SetLevelLocked(int level);
    void ResetProgressLocked(GameVarSet& vars, PlayerInfo& player);
    // The element of the current position, at most 3.
    int ElementLocked();
    std::string BonusFlagName(int element, int place) const;

    int version_ = 0;
    std::string mode_;
    float readingFactor_ = 0.0f;
    int energyChannel_ = -1;
    LevelTables levels_;
    BalanceValues balance_;
    int debugScreenMode_ = 0;
    bool menuInGame_ = false;
    DifficultySettings difficulty_;
    bool statistics_ = false;
    bool premium_ = false;
    bool challenges_ = false;
    bool crossPromotion_ = false;
    std::string activeName_;
    PlayerInfo* active_ = nullptr;
    std::map<std::string, PlayerInfo> players_;
    std::unique_ptr<PlayerInfo> unnamed_;
    GameVarSet globals_;
    std::string saveFolder_;
    std::string defaultFile_;
    // The live file did not parse and could not be moved aside: saving would
    // write over whatever the player had.
    bool keepUnreadableFile_ = false;
    Timer playTimer_;
    std::map<std::string, ShuffleBag> bags_;
    // Puts the place variables of `held` over those of `vars`: one that was
    // missing when the hold began is missing again.
    static void PutPlaceBack(GameVarSet& vars, const GameVarSet& held);

    // The held place (HoldProgress): whose, and its variables as they were.
    bool progressHeld_ = false;
    std::string heldPlayer_;
    GameVarSet heldProgress_;
    // Taken before the state's lock, by Save only.
    std::mutex saveMutex_;
};

template <class Text>
float GameInfo::GetReadingTime(const Text* text) const
{
    if (!text)
        return 0.0f;
    int letters = 0;
    for (const auto& line : text->GetLines())
        for (const auto& word : line.GetWords())
            for (const char byte : word.GetText())
                letters += byte != ' ';
    return ReadingTimeOfLetters(letters);
}
