/*
 * Holds the game's saved state, a set of named player profiles plus one set of global variables,
 * and moves it between memory and the player file. Load fills players_ and globals_, SelectPlayer
 * points active_ at one profile, and the local accessors then work on that profile while the
 * global ones use globals_. Save turns the state into text under the state's lock and writes it to
 * disk after letting go. Methods call one another with the lock held, so it has to be recursive.
 * Helpers such as BankPlayTime and ProfileForWrite take no lock and rely on their callers.
 */
#include "game/state/GameInfo.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <iterator>

#include "app/AppIdentity.h"
#include "foundation/FileAccess.h"
#include "foundation/Log.h"
#include "foundation/Random.h"
#include "foundation/SafeWrite.h"
#include "foundation/XmlAttributes.h"
#include "game/state/LogPackage.h"
#include "game/state/PlayerFile.h"
#include "game/state/ProfilePath.h"
#include "platform/ShellOpen.h"

namespace {

constexpr const char kSelectedLine[] = "Выбран игрок: ";

// The list element is written even for an empty set. The set is sorted, so the same names come out
// in the same order in each save.
void WriteNames(TiXmlElement* parent, const char* listName, const char* itemName,
                const std::set<std::string>& names)
{
    TiXmlElement* list = Xml::AddChild(parent, listName);
    for (const std::string& name : names)
        Xml::WriteString(Xml::AddChild(list, itemName), "name", name);
}

// Mirrors WriteNames: an absent list adds nothing, and a name that occurs twice is kept once. The
// set is not cleared first, so names join what it already holds.
void ReadNames(const TiXmlElement* parent, const char* listName, const char* itemName,
               std::set<std::string>& names)
{
    const TiXmlElement* list = parent->FirstChildElement(listName);
    for (const TiXmlElement* item = list ? list->FirstChildElement(itemName) : nullptr; item;
         item = item->NextSiblingElement(itemName))
        names.insert(Xml::ReadString(item, "name"));
}

std::string PrintDocument(const TiXmlDocument& document)
{
    TiXmlPrinter printer;
    printer.SetIndent("  ");
    document.Accept(&printer);
    return printer.Str();
}

}  // namespace

GameInfo::GameInfo() { playTimer_.Start(); }

GameInfo::~GameInfo() = default;

void GameInfo::SetSaveFolder(const std::string& folder)
{
    Lock lock(*this);
    saveFolder_ = folder;
}

// Falls back to the working directory while no folder is set, and to "." when even that cannot be
// read. The error_code overload reports such a failure without throwing.
std::string GameInfo::GetSaveFolder() const
{
    Lock lock(*this);
    if (!saveFolder_.empty())
        return saveFolder_;
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    return error ? std::string(".") : current.string();
}

void GameInfo::SetDefaultPlayerFile(const std::string& path)
{
    Lock lock(*this);
    defaultFile_ = path;
}

void GameInfo::SetPremium(bool on)
{
    Lock lock(*this);
    premium_ = on;
}

void GameInfo::SetChallenges(bool on)
{
    Lock lock(*this);
    challenges_ = on;
}

void GameInfo::SetCrossPromotion(bool on)
{
    Lock lock(*this);
    crossPromotion_ = on;
}

bool GameInfo::IsPremium() const
{
    Lock lock(*this);
    return premium_;
}

bool GameInfo::IsChallenges() const
{
    Lock lock(*this);
    return challenges_;
}

bool GameInfo::IsCrossPromotion() const
{
    Lock lock(*this);
    return crossPromotion_;
}

int GameInfo::GetVersion() const
{
    Lock lock(*this);
    return version_;
}

std::string GameInfo::PlayerFilePath() const { return JoinPath(GetSaveFolder(), PlayerFile::kFileName); }

// ---------------------------------------------------------------------------
// Steps the later parts of the game state fill.

void GameInfo::BuildAchievements(PlayerInfo& player) { player.achievements.Load(); }

// ---------------------------------------------------------------------------
// Loading and saving.

std::unique_ptr<TiXmlDocument> GameInfo::OpenPlayerFile()
{
    // A file that loads is returned at once. An unreadable one is first moved aside; then, as for
    // the remaining result, the default file is copied into place and read. Null means there is
    // nothing to load.
    const std::string path = PlayerFilePath();
    std::string defaultFile;
    {
        Lock lock(*this);
        defaultFile = defaultFile_;
    }
    std::unique_ptr<TiXmlDocument> document;
    const PlayerFile::ReadResult state = PlayerFile::Read(path, document);
    if (state == PlayerFile::ReadResult::kLoaded)
        return document;

    if (state == PlayerFile::ReadResult::kUnreadable) {
        // Moved aside before anything can save an empty profile list over it.
        const std::string backup = PlayerFile::KeepAsBackup(path);
        if (backup.empty()) {
            LogError("The player file " + path + " does not parse and could not be kept as a backup; nothing is read");
            Lock lock(*this);
            // From here on Save refuses to write, since the unreadable file is still in place and
            // a save would replace it.
            keepUnreadableFile_ = true;
            return nullptr;
        }
        LogError("The player file " + path + " does not parse; kept as " + backup);
    }
    // The conditions run left to right, so CopyDefault is reached only with a non-empty path that
    // is not the player file itself.
    if (defaultFile.empty() || PlayerFile::IsSameFile(defaultFile, path)
        || !PlayerFile::CopyDefault(defaultFile, path)) {
        LogError("No player file to read in " + GetSaveFolder());
        return nullptr;
    }
    PlayerFile::Read(path, document);
    return document;
}

void GameInfo::Load()
{
    // The disk work runs outside the state's lock.
    LoadLevelMaps();
    if (const std::unique_ptr<TiXmlDocument> document = OpenPlayerFile())
        LoadDocument(*document);
}

// Globals come first, then the difficulty settings, then the profiles and the choice of the active
// one. This method lets go of the lock before LoadDifficultySettings and takes it again for the
// profiles.
void GameInfo::LoadDocument(const TiXmlDocument& document)
{
    const TiXmlElement* root = document.RootElement();
    if (!root)
        return;
    {
        Lock lock(*this);
        const TiXmlElement* info = root->FirstChildElement("GameInfo");
        globals_.ReadXml(info);
        version_ = info ? Xml::ReadInt(info, "version") : 0;
    }

    LoadDifficultySettings();

    Lock lock(*this);
    ReadPlayers(root->FirstChildElement("Players"));
    if (!players_.empty()) {
        const TiXmlElement* activePlayer = root->FirstChildElement("ActivePlayer");
        // A stored name is taken even if no profile bears it, and SelectPlayer then leaves active_
        // null. A missing attribute falls back to the first profile in the map's order.
        activeName_ = Xml::HasAttr(activePlayer, "name") ? Xml::ReadString(activePlayer, "name")
                                                         : players_.begin()->first;
        SelectPlayer();
    } else {
        MakeUnnamedProfile();
    }

    ReadBalanceValues();
    LogMessage(kSelectedLine + activeName_);
}

// Needs the lock held. Each element is read into the entry of its name, so two elements with one
// name share a profile, and profiles already in the map are kept.
void GameInfo::ReadPlayers(const TiXmlElement* players)
{
    for (const TiXmlElement* element = players ? players->FirstChildElement("Player") : nullptr; element;
         element = element->NextSiblingElement("Player")) {
        PlayerInfo& player = players_[Xml::ReadString(element, "name")];
        player.variables.ReadXml(element);
        // Set after ReadXml so that it replaces the stored value: a profile from the file has true
        // here, while a new one gets false.
        player.variables.SetBool("WelcomeBack", true);

        // BuildAchievements comes before LoadProgress, so the saved progress lands on a set that
        // is already loaded.
        BuildAchievements(player);
        player.achievements.LoadProgress(element->FirstChildElement("Achievements"));

        // Only the exact text "true" turns this on, and the stored hints are then not read.
        player.ignoreShownHints = Xml::ReadString(element, "ignoreShowedHints") == "true";
        if (!player.ignoreShownHints)
            ReadNames(element, "ShowedHints", "Hint", player.shownHints);
        ReadNames(element, "FoundItems", "Item", player.foundItems);
        ReadNames(element, "FoundRegions", "Region", player.foundRegions);
        player.variables.SetFloat("BonusHintTimer", 0.0f);
        player.variables.SetFloat("ISpyHintTimer", 0.0f);
    }
}

void GameInfo::MakeUnnamedProfile()
{
    // This profile lives outside players_, so SaveText does not write it and getNumberOfPlayers
    // leaves it out. It lets the local accessors work before a player is created. Assigning
    // unnamed_ destroys an earlier unnamed profile, so active_ has to be set again below.
    unnamed_ = std::make_unique<PlayerInfo>();
    PlayerInfo& player = *unnamed_;
    BuildAchievements(player);
    GameVarSet& vars = player.variables;
    vars.SetInt("Level", 0);
    vars.SetBool("Quest", true);
    vars.SetBool("Minigame", false);
    vars.SetBool("WelcomeBack", false);
    vars.SetInt("CompleteISpyLevels", 0);
    vars.SetInt("Score", 0);
    vars.SetInt("Squares", 0);
    vars.SetInt("NameId", math::Rand() % 1000);
    vars.SetBool("RelaxModeEnabled", false);
    vars.SetFloat("DifficultyLevel", 0.0f);
    vars.SetBool("GameSaved", false);
    vars.SetBool("QuestSaved", false);
    activeName_.clear();
    active_ = unnamed_.get();
}

// saveMutex_ is taken first and the state's lock after it. A caller already holding the state's
// lock would reverse that order and could deadlock with a save on another thread.
bool GameInfo::Save()
{
    // One save at a time, from the copy of the state to the rename: a save
    // that copied the state earlier must not land over a later one, and the
    // two would share one temporary file.
    std::lock_guard<std::mutex> saving(saveMutex_);
    {
        Lock lock(*this);
        if (keepUnreadableFile_) {
            LogError("Not saving over the unreadable player file " + PlayerFilePath());
            return false;
        }
    }
    const std::string text = SaveText();
    // The disk work runs outside the state's lock.
    return WriteFileSafely(PlayerFilePath(), text);
}

// The text is built under a single lock, so it shows the state of one moment. Play time is banked
// first, so TotalTime reaches up to this save.
std::string GameInfo::SaveText()
{
    std::string text;
    {
        Lock lock(*this);
        BankPlayTime();
        playTimer_.Start();

        TiXmlDocument document;
        TiXmlElement* root = Xml::AddChild(&document, "root");
        Xml::WriteString(root, "version", Core::kPlayerFileVersion);

        TiXmlElement* info = Xml::AddChild(root, "GameInfo");
        Xml::WriteIntAsText(info, "version", version_);
        globals_.WriteXml(info);

        TiXmlElement* players = Xml::AddChild(root, "Players");
        for (const auto& [name, player] : players_) {
            TiXmlElement* element = Xml::AddChild(players, "Player");
            Xml::WriteString(element, "name", name);
            // While progress is held for this player, a copy of the variables gets heldProgress_
            // put into it and is written instead of the live set. The running game keeps its
            // current values.
            if (progressHeld_ && name == heldPlayer_) {
                GameVarSet written = player.variables;
                PutPlaceBack(written, heldProgress_);
                written.WriteXml(element);
            } else {
                player.variables.WriteXml(element);
            }
            player.achievements.SaveProgress(Xml::AddChild(element, "Achievements"));
            Xml::WriteString(element, "ignoreShowedHints", player.ignoreShownHints ? "true" : "false");
            WriteNames(element, "ShowedHints", "Hint", player.shownHints);
            WriteNames(element, "FoundItems", "Item", player.foundItems);
            WriteNames(element, "FoundRegions", "Region", player.foundRegions);
        }

        TiXmlElement* activePlayer = Xml::AddChild(root, "ActivePlayer");
        Xml::WriteString(activePlayer, "name", activeName_);
        text = PrintDocument(document);
    }
    return text;
}

// ---------------------------------------------------------------------------
// Profiles.

void GameInfo::InitNewProfile(PlayerInfo& player, const std::string& name)
{
    player.shownHints.clear();
    player.ignoreShownHints = false;
    GameVarSet& vars = player.variables;
    vars.SetString("ActivePlayer", name);
    vars.SetBool("Extras", false);
    vars.SetInt("Level", 0);
    vars.SetBool("Quest", true);
    vars.SetBool("Minigame", false);
    // The counter names the profile: at 7 the profile becomes "UN7" and the counter is stored as 8
    // at the end. DeletePlayer does not lower it, so a deleted profile's unique name is not handed
    // out again.
    const int counter = globals_.GetInt("UIN_COUNTER");
    vars.SetString("UniqueName", "UN" + std::to_string(counter));
    vars.SetInt("CurrentCard", 0);
    vars.SetInt("LastCard", 0);
    vars.SetInt("LastLayerNumber", 0);
    vars.SetBool("Book show text", true);
    vars.SetBool("Book need extra frame", true);
    vars.SetBool("WelcomeBack", false);
    vars.SetInt("CompleteISpyLevels", 0);
    vars.SetInt("Score", 0);
    vars.SetInt("Squares", 0);
    vars.SetInt("NameId", math::Rand() % 1000);
    vars.SetFloat("TotalTime", 0.0f);
    vars.SetBool("CountTotalTime", true);
    vars.SetBool("RelaxModeEnabled", false);
    vars.SetFloat("DifficultyLevel", 0.0f);
    vars.SetBool("IntroShown", false);
    vars.SetInt("complete_level", -1);
    for (int element = 0; element < 4; ++element)
        vars.SetBool("BonusLevel_" + std::to_string(element) + "_0", false);
    vars.SetBool("GameSaved", false);
    vars.SetBool("QuestSaved", false);
    globals_.SetInt("UIN_COUNTER", counter + 1);
}

// Changes nothing and returns false when the name is taken; otherwise the new profile becomes the
// active one at once.
bool GameInfo::AddNewPlayer(const std::string& name)
{
    Lock lock(*this);
    if (players_.count(name))
        return false;
    PlayerInfo& player = players_[name];
    BuildAchievements(player);
    activeName_ = name;
    // Selected before it is filled in: SelectPlayer banks the elapsed time to the previous
    // profile, and InitNewProfile then starts this one with a TotalTime of 0.
    SelectPlayer();
    InitNewProfile(player, name);
    return true;
}

void GameInfo::DeletePlayer(const std::string& name)
{
    Lock lock(*this);
    const auto found = players_.find(name);
    if (found == players_.end())
        return;
    // The state file is named after UniqueName and not after the player's name, so this has to be
    // read while the profile still exists.
    const GameVar uniqueName = found->second.variables.Get("UniqueName");
    const std::string path = ProfileFilePath(GetSaveFolder(), uniqueName.text, "_state.bin");
    if (!path.empty() && ::unlink(path.c_str()) == 0)
        ForgetFolderListing(path);
    // active_ points into players_, so it would dangle if it were not cleared before the erase. No
    // other profile is chosen here: until the next selection, local reads give their fallbacks and
    // local writes are logged and dropped.
    if (active_ == &found->second)
        active_ = nullptr;
    players_.erase(found);
}

void GameInfo::setActivePlayer(const std::string& name)
{
    Lock lock(*this);
    activeName_ = name;
    LogMessage(kSelectedLine + name);
    SelectPlayer();
}

// Makes active_ follow activeName_, so callers set the name first. An empty map returns early,
// which leaves an unnamed profile active if there is one.
void GameInfo::SelectPlayer()
{
    Lock lock(*this);
    if (players_.empty())
        return;
    // Has to come before active_ changes, so that the time played so far goes to the outgoing
    // profile.
    BankPlayTime();
    const auto found = players_.find(activeName_);
    active_ = found == players_.end() ? nullptr : &found->second;
    if (active_)
        setProperty("local:ActivePlayer", activeName_);
    playTimer_.Start();
}

bool GameInfo::isPlayerExist(const std::string& name) const
{
    Lock lock(*this);
    return players_.count(name) != 0;
}

int GameInfo::getNumberOfPlayers() const
{
    Lock lock(*this);
    return static_cast<int>(players_.size());
}

bool GameInfo::NoPlayers() const
{
    Lock lock(*this);
    return players_.empty();
}

// Indexes run from 0 in the map's order, so adding or deleting a player can shift them. The
// negative check comes before the cast, which would turn -1 into a huge value.
std::string GameInfo::getPlayerName(int index) const
{
    Lock lock(*this);
    if (index < 0 || static_cast<std::size_t>(index) >= players_.size())
        return std::string();
    return std::next(players_.begin(), index)->first;
}

std::string GameInfo::getName() const
{
    Lock lock(*this);
    return activeName_;
}

bool GameInfo::HasActiveProfile() const
{
    Lock lock(*this);
    return active_ != nullptr;
}

std::string GameInfo::GetUniqueName()
{
    Lock lock(*this);
    return active_ ? active_->variables.GetStringOrDef("UniqueName", "UN-1") : std::string("UN-1");
}

// Returns null, after an error line, when there is no active profile. The caller must hold the
// lock for as long as it uses the pointer, because DeletePlayer can destroy the profile.
PlayerInfo* GameInfo::ProfileForWrite(const std::string& what)
{
    if (!active_)
        LogError("No active player: \"" + what + "\" is not stored");
    return active_;
}

// ---------------------------------------------------------------------------
// Hints, found items and regions.

void GameInfo::showHint(const std::string& name)
{
    Lock lock(*this);
    if (PlayerInfo* player = ProfileForWrite(name))
        player->shownHints.insert(name);
}

bool GameInfo::IsHintShowed(const std::string& name) const
{
    Lock lock(*this);
    return active_ && active_->shownHints.count(name) != 0;
}

// A name removes that one hint. An empty name clears the whole set, sets CountSwap to 0 and loads
// the achievements again.
void GameInfo::ClearHint(const std::string& name)
{
    Lock lock(*this);
    PlayerInfo* player = ProfileForWrite(name.empty() ? std::string("CountSwap") : name);
    if (!player)
        return;
    if (!name.empty()) {
        player->shownHints.erase(name);
        return;
    }
    player->shownHints.clear();
    player->variables.SetInt("CountSwap", 0);
    BuildAchievements(*player);
}

void GameInfo::AddFoundItem(const std::string& name)
{
    Lock lock(*this);
    if (PlayerInfo* player = ProfileForWrite(name))
        player->foundItems.insert(name);
}

bool GameInfo::IsItemFound(const std::string& name) const
{
    Lock lock(*this);
    return active_ && active_->foundItems.count(name) != 0;
}

void GameInfo::AddFoundRegion(const std::string& name)
{
    Lock lock(*this);
    if (PlayerInfo* player = ProfileForWrite(name))
        player->foundRegions.insert(name);
}

bool GameInfo::IsRegionFound(const std::string& name) const
{
    Lock lock(*this);
    return active_ && active_->foundRegions.count(name) != 0;
}

std::set<std::string> GameInfo::GetFoundItems() const
{
    Lock lock(*this);
    return active_ ? active_->foundItems : std::set<std::string>();
}

std::set<std::string> GameInfo::GetFoundRegions() const
{
    Lock lock(*this);
    return active_ ? active_->foundRegions : std::set<std::string>();
}

// ---------------------------------------------------------------------------
// Play time.

void GameInfo::BankPlayTime()
{
    // Needs the lock held. Restarting the timer after adding its seconds keeps a stretch from
    // being counted twice. With CountTotalTime false or no profile the timer restarts all the
    // same, and the stretch is dropped.
    if (active_ && active_->variables.GetBoolOrDef("CountTotalTime", true)) {
        const float total = active_->variables.GetFloat("TotalTime") + playTimer_.GetElapsedTime();
        active_->variables.SetFloat("TotalTime", total);
    }
    playTimer_.Start();
}

// Banks first so that the running stretch is included. A TotalTime of 7500 seconds gives 2 full
// hours.
int GameInfo::GetPlayHours()
{
    Lock lock(*this);
    BankPlayTime();
    return active_ ? static_cast<int>(std::floor(active_->variables.GetFloat("TotalTime") / 3600.0f)) : 0;
}

// Minutes beyond the full hours: 7500 seconds are 125 minutes, and 125 % 60 leaves 5.
int GameInfo::GetPlayMinutes()
{
    Lock lock(*this);
    BankPlayTime();
    return active_ ? static_cast<int>(std::floor(active_->variables.GetFloat("TotalTime") / 60.0f)) % 60 : 0;
}

// ---------------------------------------------------------------------------
// Variables.

std::string GameInfo::GetLocalProperty(const std::string& name, const std::string& fallback)
{
    return GetLocalStringOrDef(name, fallback);
}

void GameInfo::SetLocalProperty(const std::string& name, const std::string& value) { SetLocalString(name, value); }

// Runs read on the active profile's variables, or returns fallback without a profile. Value is
// deduced from fallback, so the fallback's type decides the return type.
template <class Read, class Value>
Value GameInfo::ReadLocal(Read read, Value fallback)
{
    Lock lock(*this);
    return active_ ? read(active_->variables) : fallback;
}

// Without an active profile the write is not run; ProfileForWrite logs the name and the value is
// lost.
template <class Write>
void GameInfo::WriteLocal(const std::string& name, Write write)
{
    Lock lock(*this);
    if (PlayerInfo* player = ProfileForWrite(name))
        write(player->variables);
}

// The plain auto returns by value, so no reference into globals_ outlives the lock, and for
// setters it becomes void. A deduced return type also means this has to be defined ahead of its
// callers.
template <class Operation>
auto GameInfo::OnGlobals(Operation operation)
{
    Lock lock(*this);
    return operation(globals_);
}

int GameInfo::GetLocalInt(const std::string& name)
{
    return ReadLocal([&](GameVarSet& vars) { return vars.GetInt(name); }, 0);
}


bool GameInfo::GetLocalBool(const std::string& name)
{
    return ReadLocal([&](GameVarSet& vars) { return vars.GetBool(name); }, false);
}

float GameInfo::GetLocalFloat(const std::string& name)
{
    return ReadLocal([&](GameVarSet& vars) { return vars.GetFloat(name); }, 0.0f);
}

std::string GameInfo::GetLocalString(const std::string& name)
{
    return ReadLocal([&](GameVarSet& vars) { return vars.GetString(name); }, std::string());
}

// The fallback goes both to the variable set and to ReadLocal, so it also covers the case of no
// active profile.
int GameInfo::GetLocalIntOrDef(const std::string& name, int fallback)
{
    return ReadLocal([&](GameVarSet& vars) { return vars.GetIntOrDef(name, fallback); }, fallback);
}

bool GameInfo::GetLocalBoolOrDef(const std::string& name, bool fallback)
{
    return ReadLocal([&](GameVarSet& vars) { return vars.GetBoolOrDef(name, fallback); }, fallback);
}

std::string GameInfo::GetLocalStringOrDef(const std::string& name, const std::string& fallback)
{
    return ReadLocal([&](GameVarSet& vars) { return vars.GetStringOrDef(name, fallback); }, fallback);
}

void GameInfo::SetLocalInt(const std::string& name, int value)
{
    WriteLocal(name, [&](GameVarSet& vars) { vars.SetInt(name, value); });
}

void GameInfo::SetLocalBool(const std::string& name, bool value)
{
    WriteLocal(name, [&](GameVarSet& vars) { vars.SetBool(name, value); });
}

void GameInfo::SetLocalFloat(const std::string& name, float value)
{
    WriteLocal(name, [&](GameVarSet& vars) { vars.SetFloat(name, value); });
}

void GameInfo::SetLocalString(const std::string& name, const std::string& value)
{
    WriteLocal(name, [&](GameVarSet& vars) { vars.SetString(name, value); });
}

// A snapshot: changes to the returned set do not reach the profile. It is a default-constructed
// set when no profile is active.
GameVarSet GameInfo::GetLocalVariables() const
{
    Lock lock(*this);
    return active_ ? active_->variables : GameVarSet();
}

int GameInfo::GetGlobalInt(const std::string& name)
{
    return OnGlobals([&](GameVarSet& vars) { return vars.GetInt(name); });
}

bool GameInfo::GetGlobalBool(const std::string& name)
{
    return OnGlobals([&](GameVarSet& vars) { return vars.GetBool(name); });
}

float GameInfo::GetGlobalFloat(const std::string& name)
{
    return OnGlobals([&](GameVarSet& vars) { return vars.GetFloat(name); });
}

std::string GameInfo::GetGlobalString(const std::string& name)
{
    return OnGlobals([&](GameVarSet& vars) { return vars.GetString(name); });
}

bool GameInfo::GetGlobalBoolOrDef(const std::string& name, bool fallback)
{
    return OnGlobals([&](GameVarSet& vars) { return vars.GetBoolOrDef(name, fallback); });
}

float GameInfo::GetGlobalFloatOrDef(const std::string& name, float fallback)
{
    return OnGlobals([&](GameVarSet& vars) { return vars.GetFloatOrDef(name, fallback); });
}

std::string GameInfo::GetGlobalStringOrDef(const std::string& name, const std::string& fallback)
{
    return OnGlobals([&](GameVarSet& vars) { return vars.GetStringOrDef(name, fallback); });
}

void GameInfo::SetGlobalInt(const std::string& name, int value)
{
    OnGlobals([&](GameVarSet& vars) { vars.SetInt(name, value); });
}

void GameInfo::SetGlobalBool(const std::string& name, bool value)
{
    OnGlobals([&](GameVarSet& vars) { vars.SetBool(name, value); });
}

void GameInfo::SetGlobalFloat(const std::string& name, float value)
{
    OnGlobals([&](GameVarSet& vars) { vars.SetFloat(name, value); });
}

void GameInfo::SetGlobalString(const std::string& name, const std::string& value)
{
    OnGlobals([&](GameVarSet& vars) { vars.SetString(name, value); });
}

GameVarSet GameInfo::GetGlobalVariables() const
{
    Lock lock(*this);
    return globals_;
}

// ---------------------------------------------------------------------------
// Options.

float GameInfo::getMusicVolume() { return GetGlobalFloatOrDef("MusicVolume", 0.0f); }
// Volumes, screen mode and cursor are globals shared by the players, while relax mode and the
// intro flag below belong to the active profile.
void GameInfo::setMusicVolume(float volume) { SetGlobalFloat("MusicVolume", volume); }
float GameInfo::getSoundVolume() { return GetGlobalFloatOrDef("SoundVolume", 0.0f); }
void GameInfo::setSoundVolume(float volume) { SetGlobalFloat("SoundVolume", volume); }
bool GameInfo::isFullScreen() { return GetGlobalBoolOrDef("FullScreen", false); }
void GameInfo::setFullScreen(bool on) { SetGlobalBool("FullScreen", on); }
bool GameInfo::isCustomCursor() { return GetGlobalBoolOrDef("CustomCursor", false); }
void GameInfo::setCustomCursor(bool on) { SetGlobalBool("CustomCursor", on); }
bool GameInfo::isRelaxModeEnabled() { return GetLocalBoolOrDef("RelaxModeEnabled", false); }
void GameInfo::setRelaxModeEnabled(bool on) { SetLocalBool("RelaxModeEnabled", on); }
bool GameInfo::IsIntroShown() { return GetLocalBoolOrDef("IntroShown", false); }
void GameInfo::IntroSetShown() { SetLocalBool("IntroShown", true); }
void GameInfo::SetMode(const std::string& mode)
{
    Lock lock(*this);
    mode_ = mode;
}

std::string GameInfo::GetMode() const
{
    Lock lock(*this);
    return mode_;
}

// The option has to open the string: "--mode=test" sets "test", "--mode=" sets an empty mode, and
// anything else leaves the mode as it is.
void GameInfo::SetModeFromArgument(const std::string& commandLine)
{
    static const std::string kPrefix = "--mode=";
    if (commandLine.compare(0, kPrefix.size(), kPrefix) == 0) SetMode(commandLine.substr(kPrefix.size()));
}

void GameInfo::SetReadingFactor(float factor)
{
    Lock lock(*this);
    readingFactor_ = factor;
}

float GameInfo::GetReadingFactor() const
{
    Lock lock(*this);
    return readingFactor_;
}

// Each name has its own bag, so draws under one name do not affect another. The bag is filled on
// first use with that call's range; later calls go straight to Next with the range they pass.
int GameInfo::ShuffleBag_Next(const std::string& name, int low, int high)
{
    Lock lock(*this);
    auto found = bags_.find(name);
    if (found == bags_.end()) {
        found = bags_.emplace(name, ShuffleBag()).first;
        found->second.Refill(low, high, -1);
    }
    return found->second.Next(low, high);
}

int GameInfo::GetSquares() { return GetLocalIntOrDef("Squares", 0); }

// "DevMode" is the player's saved option; "temp:DevMode" is a switch for the
// run only, which the player file never stores.
bool GameInfo::IsDeveloperMode()
{
    return OnGlobals([](GameVarSet& vars) {
        return vars.GetBoolOrDef("DevMode", false) || vars.GetBoolOrDef("temp:DevMode", false);
    });
}

// ---------------------------------------------------------------------------
// The log package.

void GameInfo::PackAndReportLogs() { PackAndReportLogs(&Platform::OpenWithDesktop); }

// The overload above passes the desktop opener. With an empty opener, a web address is neither
// opened nor logged.
void GameInfo::PackAndReportLogs(const Opener& opener)
{
    bool needZip = false;
    bool goToSite = false;
    std::string site;
    std::string folder;
    {
        // The settings are copied out so that packing and opening run without this lock.
        // GetSaveFolder takes it a second time here.
        Lock lock(*this);
        needZip = globals_.GetBoolOrDef("NeedZipLog", false);
        goToSite = globals_.GetBoolOrDef("GoToSite", false);
        site = globals_.GetString("ZipReportTo");
        folder = GetSaveFolder();
    }
    if (needZip)
        PackFolderIntoLogZip(folder);
    if (goToSite) {
        // The address comes from the globals, which LoadDocument fills from the player file, so it
        // is checked before it reaches the opener; a refused one is only logged.
        if (!Platform::IsWebAddress(site))
            LogError("Not opening \"" + site + "\": only http and https addresses are opened");
        else if (opener && !opener(site))
            LogError("Could not open " + site);
    }
}
