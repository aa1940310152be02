// Loading a player file of 20 profiles with the sample's achievements: every
// profile builds its list from the settings file (read each time, parsed
// when it changed), beside the same load with the list builder off, where
// the counters are only kept by name. The ratio counter is the first over
// the second.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "foundation/XmlDocument.h"
#include "game/state/AchievementList.h"
#include "game/state/GameInfo.h"
#include "game/state/PlayerFile.h"

namespace {

constexpr int kProfiles = 20;
const std::string kSettings = std::string(VANTOREL_SAMPLE_DIR) + "/Achievements_settings.xml";
const char* const kNames[] = {"Shovel", "Bomb", "Hat", "Stone", "Ice", "Clock", "Chip", "Lord",
                              "LongChain", "Savior", "Egg", "Air", "Fire", "Earth", "Water", "Korvane"};

std::string MakePlayerFile()
{
    AchievementList::SetSettingsFile(kSettings);
    GameInfo info;
    AchievementItem::SetLevelGate(false);
    for (int p = 0; p < kProfiles; ++p) {
        info.AddNewPlayer("Player " + std::to_string(p));
        info.WithActiveProfile([p](PlayerInfo* player) {
            int value = p;
            for (const char* name : kNames)
                player->achievements.Update(name, ++value);
            return 0;
        });
    }
    AchievementItem::SetLevelGate(true);
    return info.SaveText();
}

void BM_LoadPlayersWithAchievements(benchmark::State& state)
{
    const std::string text = MakePlayerFile();
    const std::unique_ptr<TiXmlDocument> document = PlayerFile::Parse(text);
    using Clock = std::chrono::steady_clock;
    Clock::duration built{};
    Clock::duration kept{};
    for (auto _ : state) {
        AchievementList::SetSettingsFile(kSettings);
        const auto start = Clock::now();
        {
            GameInfo info;
            info.LoadDocument(*document);
            benchmark::DoNotOptimize(info.getNumberOfPlayers());
        }
        const auto middle = Clock::now();
        AchievementList::SetSettingsFile(std::string());
        {
            GameInfo info;
            info.LoadDocument(*document);
            benchmark::DoNotOptimize(info.getNumberOfPlayers());
        }
        const auto end = Clock::now();
        built += middle - start;
        kept += end - middle;
    }
    AchievementList::SetSettingsFile("Achievements_settings.xml");
    state.counters["ratio_to_builder_off"] = static_cast<double>(built.count()) / static_cast<double>(kept.count());
    state.counters["profiles"] = kProfiles;
}
BENCHMARK(BM_LoadPlayersWithAchievements)->Unit(benchmark::kMicrosecond);

}  // namespace
