// The player's position on the path and the bonus map, the level tables, the
// balance values, the energy sound, the adaptive difficulty, the reading time
// and the state only scripts use.

#include <algorithm>
#include <cmath>

#include "MM/Manager.h"
#include "foundation/Log.h"
#include "foundation/NumberText.h"
#include "game/state/GameInfo.h"

namespace {

// Keeps the player's place as variables of the active profile and derives the book, the element,
// the energy sound and the difficulty limits from it. Helpers ending in "Locked" expect the caller
// to hold the state's lock; the public methods take it themselves and call one another while
// holding it, so the lock has to allow re-entry by the same thread. The "Extras" flag is looked up
// again on each use and decides between the path and the bonus map, both for the level variable
// and for the level table. Saving, the sound system and the statistics hook are called after the
// lock is released.
constexpr int kPathEnd = 64;
// One past the last bonus level: levels 0 .. 31 can be played, and 32 means all are finished.
constexpr int kBonusEnd = 32;
// Bonus levels per element, so level 10 is element 1, place 2 (10 / 8 and 10 % 8).
constexpr int kBonusPlaces = 8;

// Function-local statics are built on first use, so the hook can be set even while other static
// objects are still being constructed.
std::mutex& SummaryHookMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<void()>& SummaryHook()
{
    static std::function<void()> hook;
    return hook;
}

}  // namespace

// ---------------------------------------------------------------------------
// Position.

GameVarSet* GameInfo::Profile() { return active_ ? &active_->variables : nullptr; }

// Takes the lock itself, unlike the "Locked" helpers. Without a profile nothing is created and the
// result is 0.
float GameInfo::LocalFloat(const std::string& name)
{
    Lock lock(*this);
    GameVarSet* vars = Profile();
    return vars ? vars->GetFloatOrDef(name, 0.0f) : 0.0f;
}

bool GameInfo::ExtrasLocked()
{
    GameVarSet* vars = Profile();
    return vars && vars->GetBoolOrDef("Extras", false);
}

// Level 0 stands both for the start and for no active profile; a caller that must tell them apart
// has to check Profile() as well.
int GameInfo::LevelLocked()
{
    GameVarSet* vars = Profile();
    if (!vars)
        return 0;
    return vars->GetInt(ExtrasLocked() ? "BonusLevel" : "Level");
}

// The mode is read once, before the write, so the name in the log line and the variable written
// agree. Out-of-range levels are clamped: 70 is stored as 64 on the path, 40 as 32 in Extras mode.
void GameInfo::SetLevelLocked(int level)
{
    const bool extras = ExtrasLocked();
    if (PlayerInfo* player = ProfileForWrite(extras ? "BonusLevel" : "Level")) {
        if (extras)
            player->variables.SetInt("BonusLevel", std::clamp(level, 0, kBonusEnd));
        else
            player->variables.SetInt("Level", std::clamp(level, 0, kPathEnd));
    }
}

int GameInfo::ElementLocked()
{
    const int level = LevelLocked();
    // The clamp covers the end positions: path level 64 gives 64 / 16 = 4 and bonus level 32 gives
    // 32 / 8 = 4, both cut to 3. It also keeps a negative level from becoming a negative array
    // index in ScaleByDifficulty.
    return std::clamp(ExtrasLocked() ? level / kBonusPlaces : level / 16, 0, 3);
}

std::string GameInfo::BonusFlagName(int element, int place) const
{
    // Element 1, place 2 gives "BonusLevel_1_2". IsPlaceVariable recognises these flags by the
    // "BonusLevel_" prefix, so the two must change together.
    return "BonusLevel_" + IntToString(element) + "_" + IntToString(place);
}

bool GameInfo::IsExtras()
{
    Lock lock(*this);
    return ExtrasLocked();
}

void GameInfo::SetExtras(bool on) { SetLocalBool("Extras", on); }

int GameInfo::GetLevel()
{
    Lock lock(*this);
    return LevelLocked();
}

void GameInfo::SetLevel(int level)
{
    Lock lock(*this);
    SetLevelLocked(level);
}

bool GameInfo::IsQuest() { return GetLocalBoolOrDef("Quest", false); }
bool GameInfo::IsMinigame() { return GetLocalBoolOrDef("Minigame", false); }
void GameInfo::SetQuest(bool on) { SetLocalBool("Quest", on); }
void GameInfo::DebugSetMinigame(bool on) { SetLocalBool("Minigame", on); }

bool GameInfo::IsGameOver()
{
    Lock lock(*this);
    if (ExtrasLocked())
        return true;
    GameVarSet* vars = Profile();
    return vars && vars->GetBoolOrDef("GameOver", false);
}

// Differs from ElementLocked while a quest or minigame is pending, because the level number has
// then already reached the next group of 16 although the player is still in the earlier book.
int GameInfo::GetCurrentBook()
{
    Lock lock(*this);
    const int n = LevelLocked();
    if (ExtrasLocked()) {
        // 32 / 8 would give 4, one past the last book.
        if (n == kBonusEnd)
            return 3;
        return n == 0 ? 0 : n / kBonusPlaces;
    }
    if (n == kPathEnd)
        return 3;
    GameVarSet* vars = Profile();
    // A quest at level 16 still belongs to book 0 (16 / 16 - 1), and the opening quest at level 0
    // gives -1.
    if (vars && vars->GetBoolOrDef("Quest", false))
        return n / 16 - 1;
    // Wide enough for the lowest level a player file can hold.
    if (vars && vars->GetBoolOrDef("Minigame", false))
        return static_cast<int>((static_cast<long long>(n) - 1) / 16);
    return n / 16;
}

// On the path one call takes one step, and the flags decide which: from level 15 the calls give
// level 16 with a minigame, then the quest, then no flag, then level 17. The returns inside the
// block leave without saving.
void GameInfo::AdvanceProgress()
{
    {
        Lock lock(*this);
        GameVarSet* vars = Profile();
        if (!vars) {
            LogError("No active player: the finished step is not counted");
            return;
        }
        // The helpers called in this branch lock again and work on the same active profile;
        // holding the lock throughout keeps the profile from being switched between the test and
        // the writes.
        if (ExtrasLocked()) {
            const int n = vars->GetInt("BonusLevel");
            // 32 means every bonus level is done: there is none to finish.
            if (n < 0 || n >= kBonusEnd)
                return;
            const int element = n / kBonusPlaces;
            const int place = n % kBonusPlaces;
            // A replay of a finished bonus level changes nothing, so it opens no further level.
            if (IsBonusLevelDone(element, place))
                return;
            SetBonusLevelDone(element, place);
            for (int next = place + 1; next < kBonusPlaces; ++next) {
                // Looks for a missing flag, not a false one: a place that is already open or done
                // is passed over, since OpenBonusLevel would set a done flag back to false.
                // "BonusLevel" itself stays where it is.
                if (!vars->Contains(BonusFlagName(element, next))) {
                    OpenBonusLevel(element, next);
                    return;
                }
            }
        } else {
            const int level = vars->GetInt("Level");
            // The minigame is tested before the quest, because finishing it is what starts the
            // quest at levels 16, 32 and 48.
            if (vars->GetBoolOrDef("Minigame", false)) {
                vars->SetBool("Minigame", false);
                if (level < kPathEnd && level % 16 == 0)
                    vars->SetBool("Quest", true);
                // Level 64 starts no quest; its minigame is the last step and ends the game.
                if (level == kPathEnd)
                    vars->SetBool("GameOver", true);
            } else if (vars->GetBoolOrDef("Quest", false)) {
                vars->SetBool("Quest", false);
            } else if (level < kPathEnd) {
                vars->SetInt("Level", level + 1);
                // Each fourth level brings a minigame: finishing level 3 stores 4 and sets the
                // flag, finishing level 4 stores 5 and does not.
                if ((level + 1) % 4 == 0)
                    vars->SetBool("Minigame", true);
            }
        }
    }
    // Outside the block on purpose: Save takes its own mutex before the state's lock, and calling
    // it with the lock held would reverse that order and could deadlock.
    Save();
}

namespace {

// Defines what a hold covers. A new variable that describes the player's position has to be added
// here, or play during a hold would change it for good.
bool IsPlaceVariable(const std::string& name)
{
    static const char* const kNames[] = {"Level", "BonusLevel", "Quest", "Minigame", "GameOver", "Extras"};
    for (const char* place : kNames)
        if (name == place)
            return true;
    return name.rfind("BonusLevel_", 0) == 0;
}

}  // namespace

void GameInfo::PutPlaceBack(GameVarSet& vars, const GameVarSet& held)
{
    // Erases the place variables created during the hold, such as a "BonusLevel_1_3" opened
    // meanwhile. Left behind, even as false, it would make HasBonusLevelFlag report the level as
    // opened.
    for (const std::string& name : vars.Names())
        if (IsPlaceVariable(name) && !held.Contains(name))
            vars.Erase(name);
    for (const std::string& name : held.Names())
        vars.Put(name, held.Get(name));
}

void GameInfo::HoldProgress()
{
    Lock lock(*this);
    // The release finds the player by name in players_, so a profile without a name cannot be
    // held.
    if (progressHeld_ || !active_ || activeName_.empty())
        return;
    // Drops what an earlier hold left, since ReleaseProgress does not empty the set.
    heldProgress_.Clear();
    for (const std::string& name : active_->variables.Names())
        if (IsPlaceVariable(name))
            heldProgress_.Put(name, active_->variables.Get(name));
    heldPlayer_ = activeName_;
    progressHeld_ = true;
}

void GameInfo::ReleaseProgress()
{
    {
        Lock lock(*this);
        if (!progressHeld_)
            return;
        // Cleared before the lookup and the save, so the hold ends even if its player is gone, and
        // Save no longer sees a held place.
        progressHeld_ = false;
        // Looked up by name rather than through active_, as another player may have become active
        // since the hold began.
        const auto player = players_.find(heldPlayer_);
        if (player == players_.end())
            return;
        PutPlaceBack(player->second.variables, heldProgress_);
    }
    Save();
}

bool GameInfo::IsProgressHeld()
{
    Lock lock(*this);
    return progressHeld_;
}

// Expects the lock to be held and vars to be the variables of the same, active player, because
// SetLevelLocked writes to the active profile. "Score", "Extras", "GameOver" and the "BonusLevel_"
// flags are not written.
void GameInfo::ResetProgressLocked(GameVarSet& vars, PlayerInfo& player)
{
    SetLevelLocked(0);
    vars.SetBool("Quest", true);
    vars.SetBool("Minigame", false);
    for (const char* name : {"Level", "BonusLevel", "LastCard", "CompleteISpyLevels"})
        vars.SetInt(name, 0);
    player.foundItems.clear();
    player.foundRegions.clear();
    vars.SetInt("ISpyHelp", 1);
    player.shownHints.clear();
    vars.SetInt("BonusLevelHelp", 1);
    vars.SetFloat("DifficultyLevel", 0.0f);
    vars.SetInt("BookState", 0);
    vars.SetInt("BookCard", 0);
    vars.SetBool("GameSaved", false);
    vars.SetBool("QuestSaved", false);
    vars.SetFloat("ISpyHintTimer", 0.0f);
    vars.SetFloat("BonusHintTimer", 0.0f);
}

void GameInfo::ResetAllProgress()
{
    Lock lock(*this);
    if (PlayerInfo* player = ProfileForWrite("Level"))
        ResetProgressLocked(player->variables, *player);
}

bool GameInfo::IsBonusLevelDone(int element, int place)
{
    Lock lock(*this);
    GameVarSet* vars = Profile();
    const std::string name = BonusFlagName(element, place);
    // Contains comes first, so a flag that was never set counts as not done without being read.
    return vars && vars->Contains(name) && vars->GetBool(name);
}

// True for an open level as well as a finished one; only the flag's presence matters, not its
// value.
bool GameInfo::HasBonusLevelFlag(int element, int place)
{
    Lock lock(*this);
    GameVarSet* vars = Profile();
    return vars && vars->Contains(BonusFlagName(element, place));
}

void GameInfo::SetBonusLevelDone(int element, int place) { SetLocalBool(BonusFlagName(element, place), true); }

void GameInfo::OpenBonusLevel(int element, int place) { SetLocalBool(BonusFlagName(element, place), false); }

int GameInfo::GetScore() { return GetLocalInt("Score"); }
void GameInfo::SetScore(int score) { SetLocalInt("Score", score); }

float GameInfo::GetISpyHintTimer()
{
    return LocalFloat("ISpyHintTimer");
}

void GameInfo::SetISpyHintTimer(float seconds) { SetLocalFloat("ISpyHintTimer", seconds); }

float GameInfo::GetBonusHintTimer()
{
    return LocalFloat("BonusHintTimer");
}

void GameInfo::SetBonusHintTimer(float seconds) { SetLocalFloat("BonusHintTimer", seconds); }

// ---------------------------------------------------------------------------
// Level tables and balance values.

void GameInfo::LoadLevelMaps()
{
    // Read outside the lock, put in place whole.
    LevelTables tables;
    tables.Load("LevelMap.xml", "BonusLevelMap.xml");
    Lock lock(*this);
    // The lock is held just for the move, so other threads see either the old tables or the new
    // ones, never a half-read mixture.
    levels_ = std::move(tables);
}

int GameInfo::FindLevelIndex(const std::string& name)
{
    Lock lock(*this);
    return levels_.Of(ExtrasLocked()).FindIndex(name);
}

int GameInfo::LevelNumberByName(const std::string& name, bool select)
{
    Lock lock(*this);
    const int number = levels_.Of(ExtrasLocked()).NumberOf(name);
    if (number < 0)
        return LevelLocked();
    // The selected number goes through the clamp and is dropped without a profile, yet the map's
    // own number is returned in both cases.
    if (select)
        SetLevelLocked(number);
    return number;
}

LevelInfo GameInfo::GetLevelInfo(int index)
{
    Lock lock(*this);
    return levels_.Of(ExtrasLocked()).Entry(index);
}

int GameInfo::GetLevelStyle(int index)
{
    Lock lock(*this);
    return levels_.Of(ExtrasLocked()).Entry(index).style;
}

float GameInfo::GetLevelStartEnergySpeed(int index)
{
    Lock lock(*this);
    return levels_.Of(ExtrasLocked()).Entry(index).startEnergySpeed;
}

float GameInfo::GetAddBonusK(int k, int level)
{
    // Checked before k is used as an index into the four global factors.
    if (k < 0 || k > 3)
        return 0.0f;
    Lock lock(*this);
    const LevelTables::Table& table = levels_.Of(ExtrasLocked());
    const float global = balance_.addBonusK[k];
    // With a global factor of 2 and a level factor of 1.5 the result is 3; for a level the table
    // lacks it is 2.
    return table.HasLevel(level) ? global * table.BonusFactor(k, level) : global;
}

float GameInfo::GetMaybeMoveHintTime(int level)
{
    Lock lock(*this);
    return levels_.HintDelay(level);
}

// Copies the globals into plain fields, which GetBalanceValues and GetAddBonusK use instead of
// looking them up by name.
void GameInfo::ReadBalanceValues()
{
    Lock lock(*this);
    static const char* const kFactors[4] = {"AddBonusK0", "AddBonusK1", "AddBonusK2", "AddBonusK3"};
    for (int k = 0; k < 4; ++k)
        balance_.addBonusK[k] = globals_.GetFloatOrDef(kFactors[k], 0.0f);
    balance_.ChipCost = globals_.GetInt("ChipCost");
    balance_.Explode1Cost = globals_.GetInt("Explode1Cost");
    balance_.Explode2Cost = globals_.GetInt("Explode2Cost");
    balance_.Explode3Cost = globals_.GetInt("Explode3Cost");
    balance_.MinIncBonusSeqLength = globals_.GetInt("MinIncBonusSeqLength");
    balance_.LongChainForText1 = globals_.GetInt("LongChainForText1");
    balance_.LongChainForText2 = globals_.GetInt("LongChainForText2");
}

GameInfo::BalanceValues GameInfo::GetBalanceValues() const
{
    Lock lock(*this);
    return balance_;
}

// ---------------------------------------------------------------------------
// The energy sound. The channel is kept under the lock; the sound system is
// called outside it.

void GameInfo::StartEnergySound()
{
    int channel = -1;
    std::string name;
    {
        // Channel and name are taken under one lock; GetEnergySoundName locks again inside it.
        Lock lock(*this);
        channel = energyChannel_;
        name = GetEnergySoundName();
    }
    MM::Manager& sound = MM::Manager::Instance();
    // Only the channel is compared, not the name: a sound still playing goes on after the element
    // changes, until StopEnergySound lets go of it.
    if (channel >= 0 && sound.IsSamplePlaying(channel))
        return;
    const int started = sound.Play(name, true, 0.0f, false, 1.0f);
    Lock lock(*this);
    // A failed start is stored too, and the negative channel makes the next call try again.
    energyChannel_ = started;
}

void GameInfo::StopEnergySound()
{
    int channel = -1;
    {
        Lock lock(*this);
        // The swap takes the channel and leaves -1 in one step. Later volume changes then cannot
        // disturb the fade, a second stop does nothing, and a new sound can start while the old
        // one fades.
        std::swap(channel, energyChannel_);
    }
    MM::Manager& sound = MM::Manager::Instance();
    if (channel >= 0 && sound.IsSamplePlaying(channel))
        sound.FadeSample(channel, 1.0f, 0.0f);
}

void GameInfo::SetEnergySoundVolume(float volume)
{
    int channel = -1;
    {
        Lock lock(*this);
        channel = energyChannel_;
    }
    MM::Manager& sound = MM::Manager::Instance();
    if (channel >= 0 && sound.IsSamplePlaying(channel))
        sound.SetSampleVolume(channel, volume);
}

std::string GameInfo::GetEnergySoundName()
{
    Lock lock(*this);
    return "EnergyMove" + IntToString(ElementLocked() + 1);
}

int GameInfo::GetEnergySoundChannel() const
{
    Lock lock(*this);
    return energyChannel_;
}

// ---------------------------------------------------------------------------
// Difficulty.

void GameInfo::LoadDifficultySettings()
{
    const DifficultySettings settings = DifficultySettings::Load("DifficultySettings.xml");
    Lock lock(*this);
    difficulty_ = settings;
}

DifficultySettings GameInfo::GetDifficultySettings() const
{
    Lock lock(*this);
    return difficulty_;
}

float GameInfo::GetDifficulty()
{
    return LocalFloat("DifficultyLevel");
}

void GameInfo::SetDifficulty(float exponent) { SetLocalFloat("DifficultyLevel", exponent); }

// Raises the exponent after a quick win and lowers it after a slow one or a loss. Bonus levels,
// path levels below 10 and a missing profile leave it alone.
void GameInfo::AdaptDifficulty(float timeUsed)
{
    Lock lock(*this);
    GameVarSet* vars = Profile();
    if (!vars || ExtrasLocked())
        return;
    const int level = LevelLocked();
    if (level < 10)
        return;
    // The index stays within 0 .. 3: the level is at least 10 here, and level 64 would otherwise
    // give 4.
    const DifficultySettings::Limits& limits = difficulty_.limits[static_cast<std::size_t>(std::min(level / 16, 3))];
    const float before = vars->GetFloatOrDef("DifficultyLevel", 0.0f);
    float after = before;
    // The tests run in rising order, so each limit matters only if b, c, d and e ascend. With b =
    // 0.5 and big = 1, a level won in 0.4 of its time moves the exponent from 2 to 3; between c
    // and d it stays as it was.
    if (timeUsed > 1.0f)
        after = before - difficulty_.gameover;
    else if (timeUsed < limits.b)
        after = before + difficulty_.big;
    else if (timeUsed < limits.c)
        after = before + difficulty_.small;
    else if (timeUsed < limits.d)
        after = before;
    else if (timeUsed < limits.e)
        after = before - difficulty_.small;
    else
        after = before - difficulty_.big;
    vars->SetFloat("DifficultyLevel", after);
    if (IsDeveloperMode())
        LogMessage("Уровень пройден за " + IntToString(static_cast<int>(timeUsed * 100.0f))
                   + "% времени. Коэффициент сложности изменили с " + GeneralFloatText(before) + " на "
                   + GeneralFloatText(after));
}

float GameInfo::ScaleByDifficulty(float x)
{
    Lock lock(*this);
    GameVarSet* vars = Profile();
    const float exponent = vars ? vars->GetFloatOrDef("DifficultyLevel", 0.0f) : 0.0f;
    // The c that AdaptDifficulty compares with the time used serves here as the lowest factor.
    const float floor = difficulty_.limits[static_cast<std::size_t>(ElementLocked())].c;
    const float scaled = x * std::pow(difficulty_.K, exponent);
    // For x = 10, K = 0.5 and exponent 2 the scaled value is 2.5; with c = 0.4 the floor is 4, so
    // 4 is returned. Exponent 0 gives factor 1.
    return std::max(scaled, x * floor);
}

// ---------------------------------------------------------------------------
// Reading time.

float GameInfo::ReadingTimeOfLetters(int letters) const
{
    // The reading factor scales the time but does not affect which divisor is chosen. At factor 1,
    // 10 letters take 2 seconds, 30 take 3 and 100 take 9.
    const float t = static_cast<float>(letters) * GetReadingFactor();
    if (letters < 20)
        return t / 5.0f;
    if (letters < 50)
        return t / 10.0f;
    return t * 0.09f;
}

// ---------------------------------------------------------------------------
// State only scripts use.

std::string GameInfo::stripSlashesFromPlayerName(const std::string& name)
{
    std::string kept;
    // "ab/cd" becomes "abcd"; a name made only of slashes becomes empty, which the caller has to
    // expect.
    std::copy_if(name.begin(), name.end(), std::back_inserter(kept), [](char c) { return c != '/' && c != '\\'; });
    return kept;
}

void GameInfo::ToggleDebugScreen()
{
    Lock lock(*this);
    // Steps 0, 1, 2 and back to 0.
    debugScreenMode_ = (debugScreenMode_ + 1) % 3;
}

int GameInfo::GetDebugScreenMode() const
{
    Lock lock(*this);
    return debugScreenMode_;
}

bool GameInfo::MenuInGameOnScreen() const
{
    Lock lock(*this);
    return menuInGame_;
}

void GameInfo::SetMenuInGameOnScreen(bool on)
{
    Lock lock(*this);
    menuInGame_ = on;
}

void GameInfo::StatisticsEnable(bool on)
{
    Lock lock(*this);
    statistics_ = on;
}

bool GameInfo::IsStatisticsEnabled() const
{
    Lock lock(*this);
    return statistics_;
}

void GameInfo::SetStatisticsSummaryHook(std::function<void()> hook)
{
    std::lock_guard<std::mutex> guard(SummaryHookMutex());
    SummaryHook() = std::move(hook);
}

void GameInfo::ProcessLogs()
{
    std::function<void()> hook;
    {
        std::lock_guard<std::mutex> guard(SummaryHookMutex());
        // Runs a copy after the mutex is released, so the hook may take its time or even call
        // SetStatisticsSummaryHook without blocking on itself.
        hook = SummaryHook();
    }
    if (hook)
        hook();
}

bool GameInfo::HasLocalVariable(const std::string& name) const
{
    Lock lock(*this);
    // Contains only looks, whereas the reads with a default create a missing variable.
    return active_ && active_->variables.Contains(name);
}

bool GameInfo::DoCommand(const std::string& command)
{
    // The two sound commands come before the lock, as the sound system is called outside it. This
    // one sets the music to 0.75 of the sound volume, so 0.8 gives 0.6; the stored music option is
    // untouched, which lets "ResetMultSound" restore it.
    if (command == "SetMultSound") {
        MM::Manager::Instance().SetMusicVolume(getSoundVolume() * 3.0f * 0.25f);
        return true;
    }
    if (command == "ResetMultSound") {
        MM::Manager::Instance().SetMusicVolume(getMusicVolume());
        return true;
    }
    // From here on the profile is changed in several steps that belong together. A known command
    // returns true even when no profile is active and the write was dropped, and nothing is saved
    // here.
    Lock lock(*this);
    if (command == "ClearShowedHints") {
        // The name passed to ProfileForWrite serves its log line; the hints are cleared through
        // the same pointer. Achievements stay, unlike with an empty name in ClearHint.
        if (PlayerInfo* player = ProfileForWrite("CountSwap")) {
            player->shownHints.clear();
            player->variables.SetInt("CountSwap", 0);
        }
        return true;
    }
    if (command == "ResetProgressAfterWin") {
        if (PlayerInfo* player = ProfileForWrite("Level")) {
            const int score = player->variables.GetInt("Score");
            ResetProgressLocked(player->variables, *player);
            player->variables.SetInt("Score", score);
        }
        return true;
    }
    if (command == "ResetISpyProgress") {
        if (PlayerInfo* player = ProfileForWrite("CompleteISpyLevels")) {
            player->variables.SetInt("CompleteISpyLevels", 0);
            player->foundItems.clear();
            player->foundRegions.clear();
        }
        return true;
    }
    return false;
}
