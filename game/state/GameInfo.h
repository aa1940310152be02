#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/Timer.h"
#include "game/state/GameVarSet.h"
#include "game/state/IGameInfo.h"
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

    // --- play time of the active profile, banked first ---
    int GetPlayHours();
    int GetPlayMinutes();
    // The active profile's square count.
    int GetSquares();
    // The profile's "Extras" flag, created false when missing.
    bool IsExtras();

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

    // Steps the level tables, difficulty, balance values and achievements
    // fill; until then each keeps what the file holds.
    void ReadLevelTables();
    void ReadDifficultySettings();
    void ReadBalanceValues();
    void BuildAchievements(PlayerInfo& player);

    int version_ = 0;
    std::string mode_;
    float readingFactor_ = 0.0f;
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
    // Taken before the state's lock, by Save only.
    std::mutex saveMutex_;
};
