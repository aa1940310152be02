/*
 * Keeps the progress of achievements: a counter that rises by offers and a reached level derived
 * from it. The base class reads the common settings and decides whether an offered value counts;
 * the simple kind adds one limit, the medal kind three thresholds. Update offers a value and then
 * raises the level, while LoadProgress takes the saved counter and works the level out again.
 */
#include "game/state/AchievementItem.h"

#include <atomic>

#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "game/state/GameInfo.h"

namespace {

// One switch for all achievements, on at the start; being atomic, it can be read and set from
// different threads.
std::atomic<bool> g_levelGate{true};

// The C "%d" reading of the settings and the player file: 0 when the text
// holds no number.
int ScanOrZero(const std::string& text)
{
    int value = 0;
    ScanInt(text, value);
    return value;
}

int RapidScan(const rapidxml::xml_node<char>& element, const char* name)
{
    return ScanOrZero(Xml::RapidReadString(&element, name));
}

}  // namespace

AchievementItem::AchievementItem(const rapidxml::xml_node<char>& element)
    : texts_{Xml::RapidReadString(&element, "active"), std::string(), Xml::RapidReadString(&element, "TextCapital"),
             Xml::RapidReadString(&element, "TextDiscription")},
      minimumLevel_(RapidScan(element, "level")),
      showProgress_(Xml::RapidReadBool(&element, "show_progress"))
{
}

AchievementItem::~AchievementItem() = default;

// True just when the level rises; the same or a lower level changes nothing, so a reached level is
// never taken back here.
bool AchievementItem::SetReachedLevel(int level)
{
    if (level <= reachedLevel_)
        return false;
    reachedLevel_ = level;
    return true;
}

int AchievementItem::GetReachedLevel() const { return reachedLevel_; }

void AchievementItem::OfferCounter(int value)
{
    // Offers are totals, not increments: with the counter at 7, offering 5 or 7 does nothing and 9
    // makes it 9.
    if (value <= counter_)
        return;
    if (IsLevelGateOn()) {
        // The game state's lock is re-entrant: the list's owner holds it.
        auto* info = dynamic_cast<GameInfo*>(IGameInfo::Instance());
        // Without a game state the level is 0 and the "GameOver" exception cannot apply, so an
        // item with a minimum level of 1 or more refuses the offer.
        const int level = info ? info->GetLevel() : 0;
        // With a minimum of 5, an offer at level 3 is dropped unless "GameOver" is set. It is not
        // remembered, so the value has to be offered again later.
        if (level < minimumLevel_ && !(info && info->GetLocalBoolOrDef("GameOver", false)))
            return;
    }
    counter_ = value;
}

void AchievementItem::SetLevelGate(bool on) { g_levelGate.store(on); }

bool AchievementItem::IsLevelGateOn() { return g_levelGate.load(); }

int AchievementItem::SavedCounter(const TiXmlElement& element)
{
    return ScanOrZero(Xml::ReadString(&element, "value"));
}

// --- AchevementSimple ---

AchevementSimple::AchevementSimple(const rapidxml::xml_node<char>& element)
    : AchievementItem(element), limit_(RapidScan(element, "limit"))
{
}

int AchevementSimple::Update(int value)
{
    // The offer comes first because the level is read from the counter; after a refused offer the
    // old counter decides.
    OfferCounter(value);
    return RaiseTo(ReachedByCounter());
}

void AchevementSimple::LoadProgress(const TiXmlElement& element)
{
    TakeSavedCounter(element);
    SetReachedLevel(ReachedByCounter());
}

// --- AchevementMedal ---

AchevementMedal::AchevementMedal(const rapidxml::xml_node<char>& element)
    : AchievementItem(element), thresholds_{RapidScan(element, "a"), RapidScan(element, "b"), RapidScan(element, "c")}
{
}

// Levels run from 1 to 3 and the array from 0; any other level gives -1.
int AchevementMedal::GetThreshold(int level) const
{
    return level >= 1 && level <= 3 ? thresholds_[level - 1] : -1;
}

int AchevementMedal::ReachedByCounter() const
{
    // Tested from the top, so the highest level met wins: thresholds 10, 50 and 100 with a counter
    // of 60 give 2. A threshold read as 0 is met by a counter of 0.
    for (int level = 3; level >= 1; --level) {
        if (GetCounter() >= thresholds_[level - 1])
            return level;
    }
    return 0;
}

int AchevementMedal::Update(int value)
{
    OfferCounter(value);
    return RaiseTo(ReachedByCounter());
}

void AchevementMedal::LoadProgress(const TiXmlElement& element)
{
    // The counter must be in place before the level is worked out from it.
    TakeSavedCounter(element);
    SetReachedLevel(ReachedByCounter());
}
