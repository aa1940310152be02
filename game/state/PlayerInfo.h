#pragma once

#include <map>
#include <set>
#include <string>

#include "game/state/AchievementList.h"
#include "game/state/GameVarSet.h"

// One player profile: its variables, the hints it has seen, the hidden-object
// items and quest regions it has found, and its achievement counters.
struct PlayerInfo {
    GameVarSet variables;
    // When set, the shown hints are not read back from the player file.
    bool ignoreShownHints = false;
    std::set<std::string> shownHints;
    std::set<std::string> foundItems;
    std::set<std::string> foundRegions;
    AchievementList achievements;
};
