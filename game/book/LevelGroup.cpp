/*
 * Maps the current level to a group, with Extras forced to the last one.
 */
#include "game/book/LevelGroup.h"

#include <algorithm>

#include "game/state/GameInfo.h"

int GetLevelGroupIndex(GameInfo& info)
{
    if (info.IsExtras())
        return 15;
    const int level = info.GetLevel();
    int group = 0;
    // Level 9 gives 2 in normal play but 1 in a minigame or quest, where level 3 gives -1, clamped
    // to 0.
    if (!info.IsMinigame() && !info.IsQuest())
        group = level == 64 ? 15 : level / 4;
    else
        group = level == 0 ? 0 : level / 4 - 1;
    return std::clamp(group, 0, 15);
}

int GetLevelGroupIndex()
{
    GameInfo* info = dynamic_cast<GameInfo*>(IGameInfo::Instance());
    return info ? GetLevelGroupIndex(*info) : 0;
}
