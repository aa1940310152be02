#include "game/state/FieldAchievements.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "foundation/Message.h"
#include "game/state/Achievements.h"
#include "game/state/GameInfo.h"

namespace {

constexpr float kChainWindowSeconds = 30.0f;
constexpr int kLongChain = 5;

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutFloat(std::vector<std::uint8_t>& out, float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    PutU32(out, bits);
}

// The caller has checked that four bytes are there.
std::uint32_t GetU32(const std::uint8_t* at)
{
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8
           | static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

float GetFloat(const std::uint8_t* at)
{
    const std::uint32_t bits = GetU32(at);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A profile counter that the event adds to, and the achievement it raises.
struct CountedEvent {
    const char* variable;
    const char* achievement;
};

// Adds to the counter and offers the sum to the achievement, under the
// state's lock; returns whether the achievement reached a new level.
bool CountAndRaise(PlayerInfo& player, const CountedEvent& event, int amount)
{
    // The counter comes from the player file: it stops at the int limits.
    const long long sum = static_cast<long long>(player.variables.GetInt(event.variable)) + amount;
    const int count = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
    player.variables.SetInt(event.variable, count);
    return player.achievements.Update(event.achievement, count) >= 1;
}

// Steps the record on a destroyed chain; returns how many chains the last
// 30 seconds saw, this one included, or 0 when it is the only one kept.
int CountChain(FieldAchievements& record, int length)
{
    if (length < kLongChain)
        record.longChainsOnly = false;
    std::vector<float>& times = record.chainTimes;
    times.push_back(record.clock);
    if (times.size() == 1)
        return 0;
    std::size_t front = 0;
    while (times.back() - times[front] > kChainWindowSeconds)
        ++front;
    times.erase(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(front));
    return static_cast<int>(times.size());
}

// The achievement to announce, "" for none. Under the state's lock.
std::string CountEvent(PlayerInfo& player, const std::string& event, int parameter, int chains)
{
    const auto raise = [&](const CountedEvent& counted, int amount) {
        return CountAndRaise(player, counted, amount) ? std::string(counted.achievement) : std::string();
    };
    if (event == "OnUseBonus") {
        if (parameter == 1)
            return raise({"UseBonus1", "Shovel"}, 1);
        if (parameter == 2)
            return raise({"UseBonus2", "Bomb"}, 1);
        return std::string();
    }
    if (event == "AddHat")
        return raise({"CountForHat", "Hat"}, parameter);
    if (event == "OnKillStone")
        return raise({"KilledMusor", "Stone"}, 1);
    if (event == "OnKillIce")
        return raise({"KilledIce", "Ice"}, 1);
    if (event == "OnLoseLife") {
        // A lost life counts, but is never announced.
        player.achievements.Update("Clock", 1);
        return std::string();
    }
    if (event == "OnDestroySequence" && chains > 0)
        return player.achievements.Update("Chip", chains) >= 1 ? std::string("Chip") : std::string();
    return std::string();
}

}  // namespace

void FieldAchievements::Reset()
{
    longChainsOnly = true;
    chainTimes.clear();
    clock = 0.0f;
}

void FieldAchievements::Write(std::vector<std::uint8_t>& out) const
{
    out.push_back(longChainsOnly ? 1 : 0);
    PutU32(out, static_cast<std::uint32_t>(chainTimes.size()));
    for (const float time : chainTimes)
        PutFloat(out, time);
    PutFloat(out, clock);
}

bool FieldAchievements::Read(const std::uint8_t*& cursor, const std::uint8_t* end)
{
    if (!cursor || !end || end < cursor || end - cursor < 1 + 4 + 4)
        return false;
    const std::uint8_t* at = cursor;
    const bool flag = *at++ != 0;
    const std::uint32_t count = GetU32(at);
    at += 4;
    // What is left holds the times and then the clock.
    const std::uint32_t room = static_cast<std::uint32_t>((end - at - 4) / 4);
    if (count > room || count > kMaxChainTimes)
        return false;
    std::vector<float> times;
    times.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i, at += 4)
        times.push_back(GetFloat(at));
    clock = GetFloat(at);
    at += 4;
    longChainsOnly = flag;
    chainTimes = std::move(times);
    cursor = at;
    return true;
}

void FieldAchievements_OnEvent(FieldAchievements& record, const Message& message)
{
    const std::string event = message.getPublisher();
    const int parameter = message.getIntegerParam();
    // The record is the field's own: it counts chains with or without a profile.
    const int chains = event == "OnDestroySequence" ? CountChain(record, parameter) : 0;
    auto* info = dynamic_cast<GameInfo*>(IGameInfo::Instance());
    if (!info)
        return;
    const std::string reached = info->WithActiveProfile([&](PlayerInfo* player) {
        return player ? CountEvent(*player, event, parameter, chains) : std::string();
    });
    // The plate reaches the task queue and widgets: never under the lock.
    if (!reached.empty())
        ShowAchievement(reached);
}
