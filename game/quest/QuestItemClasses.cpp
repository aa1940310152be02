/*
 * Matches class names to creator functions through two parallel arrays: a name's index in
 * ItemClassNames is its creator's index in Slots. RegisterItemClass fills a slot once,
 * FindItemClass hands out a pointer into it, and ClearItemClasses empties the slots but keeps
 * their number.
 */
#include "game/quest/QuestItemClasses.h"

#include <algorithm>

#include "foundation/Log.h"

namespace Quest {

namespace {

std::vector<ItemCreator>& Slots()
{
    // Sized from the names, so each index SlotOf finds is valid here; an empty function marks a
    // free slot.
    static std::vector<ItemCreator> slots(ItemClassNames().size());
    return slots;
}

int SlotOf(const std::string& classValue)
{
    const auto& names = ItemClassNames();
    const auto found = std::find(names.begin(), names.end(), classValue);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

}  // namespace

const std::vector<std::string>& ItemClassNames()
{
    static const std::vector<std::string> names = {
        "FlickItem",           "Telega",               "RollingStone",        "Lever",
        "QuestSpringPendulum", "QuestPendulum",        "MovingSprite",        "DirectPendulum",
        "QuestOpenLid",        "QuestCloseLid",        "QuestWaterfall",      "QuestWaterFall2",
        "QuestSend",           "QuestCrystal",         "QuestPendulumWithKey", "QuestBugsItem",
        "QuestZaval",          "QuestRiver",           "QuestSplineItem",     "QuestButterfly",
        "QuestBugOrbit",       "QuestShowRiver",       "QuestSplineEffect",   "QuestMiniGameCog",
        "QuestDust",           "QuestMirrorMiniGame",  "QuestZamkiMinigame",  "QuestBookPolka",
        "QuestFireMouse",      "QuestKristalMinigame", "QuestAirAltarTop",    "QuestAirMelnica",
        "QuestAirTree",        "QuestRichagMinigame",  "QuestBookMiniGame",   "QuestAirMovie",
        "QuestAirTrava",       "Quest_Air_Dirijabl",   "QuestBooksMiniGame",  "QuestAirLuk",
        "QuestAirRi4ag",       "BadCloud",             "Gradient",            "FaerieBanka",
    };
    return names;
}

bool RegisterItemClass(const std::string& classValue, ItemCreator creator)
{
    const int slot = SlotOf(classValue);
    if (slot < 0) {
        Log::Instance().WriteError("Quest item class", "\"" + classValue + "\" is not in the class table");
        return false;
    }
    if (Slots()[slot]) {
        Log::Instance().WriteError("Quest item class", "\"" + classValue + "\" is registered already");
        return false;
    }
    // Checked last, so an unknown or taken value is logged even when the creator is empty; the
    // empty creator alone is refused without a line.
    if (!creator)
        return false;
    Slots()[slot] = std::move(creator);
    return true;
}

const ItemCreator* FindItemClass(const std::string& classValue)
{
    const int slot = SlotOf(classValue);
    if (slot < 0 || !Slots()[slot])
        return nullptr;
    // The pointer stays good because the table does not grow, but ClearItemClasses empties the
    // function behind it.
    return &Slots()[slot];
}

void ClearItemClasses()
{
    // An emptied slot can be registered again.
    for (auto& slot : Slots())
        slot = nullptr;
}

}  // namespace Quest
