#pragma once

#include <functional>
#include <string>

class AchievementItem;

// The active profile's achievements. Without a game state or an active
// profile, or for a name the list does not hold, Achievements_Update gives -1,
// Achievements_Find null and Achievements_GetLevel 0, silently.

// The new level the value reached (1 to 3), else -1. Shows no plate: the
// caller does, with ShowAchievement, once it holds no lock.
int Achievements_Update(const std::string& name, int value);
// The item lives as long as the active profile's list: main thread only, and
// not to be kept (a profile switch or ClearHint("") replaces it).
AchievementItem* Achievements_Find(const std::string& name);
int Achievements_GetLevel(const std::string& name);

// Announces a reached achievement: hands the name to the plate hook, then logs
// the line "StartEchoAchieve!" with the name in double quotes.
void ShowAchievement(const std::string& name);

// The task queue's side of ShowAchievement: it queues the "Achieve" task, sends
// it "Init" with the name, then starts the queue. Until it is set, only the
// line is logged. An empty hook clears it.
using AchievementPlateHook = std::function<void(const std::string& name)>;
void SetAchievementPlateHook(AchievementPlateHook hook);
