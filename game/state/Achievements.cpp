/*
 * Forwards achievement calls to the active profile's list and announces reached achievements
 * through a replaceable hook, which has a mutex of its own.
 */
#include "game/state/Achievements.h"

#include <mutex>

#include "foundation/Log.h"
#include "game/state/GameInfo.h"

namespace {

std::mutex g_hookMutex;
AchievementPlateHook g_plateHook;

template <class Operation, class Value>
Value OnActiveList(Operation operation, Value fallback)
{
    // The cast gives null both for no instance and for one that is not a GameInfo, so one test
    // covers the two.
    auto* info = dynamic_cast<GameInfo*>(IGameInfo::Instance());
    if (!info)
        return fallback;
    return info->WithActiveProfile(
        [&](PlayerInfo* player) { return player ? operation(player->achievements) : fallback; });
}

}  // namespace

int Achievements_Update(const std::string& name, int value)
{
    return OnActiveList([&](AchievementList& list) { return list.Update(name, value); }, -1);
}

AchievementItem* Achievements_Find(const std::string& name)
{
    // The cast fixes Value as a pointer to the item; a bare nullptr would deduce std::nullptr_t.
    return OnActiveList([&](AchievementList& list) { return list.Find(name); },
                        static_cast<AchievementItem*>(nullptr));
}

int Achievements_GetLevel(const std::string& name)
{
    return OnActiveList([&](AchievementList& list) { return list.GetLevel(name); }, 0);
}

void ShowAchievement(const std::string& name)
{
    // The hook is copied under the lock and called after it is released, so it may itself call
    // SetAchievementPlateHook without a deadlock.
    AchievementPlateHook hook;
    {
        std::lock_guard<std::mutex> lock(g_hookMutex);
        hook = g_plateHook;
    }
    if (hook)
        hook(name);
    Log::Instance().WriteCaptioned("StartEchoAchieve!", "Blue", "\"" + name + "\"");
}

void SetAchievementPlateHook(AchievementPlateHook hook)
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_plateHook = std::move(hook);
}
