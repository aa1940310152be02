// The achievements settings file: whatever it holds, building a list never
// fails, and the counters a list saves read back into a list built again.

#include <string>

#include <tinyxml.h>

#include "fuzz/FuzzSupport.h"
#include "game/state/AchievementList.h"

// Loads two lists from one settings file, advances the counters of the first, and carries them to
// the second through an in-memory element.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AchievementList::SetSettingsFile(fuzz::WriteWorkFile("Achievements_settings.xml", fuzz::Bytes(data, size)));
    AchievementList first;
    first.Load();
    int value = 1;
    for (const auto& [name, item] : first.GetItems()) {
        // Successive items get 1, 2, 3 and so on, so a counter restored under another item's name
        // shows up below. Update never returns 0: it gives -1 or a level from 1 to 3.
        const int level = first.Update(name, value++);
        FUZZ_CHECK(level == -1 || (level >= 1 && level <= 3));
        FUZZ_CHECK(item->GetReachedLevel() >= 0 && item->GetReachedLevel() <= 3);
        FUZZ_CHECK(item->GetMedal() >= 0 && item->GetMedal() <= 3);
    }
    FUZZ_CHECK(first.GetItems().empty() || !AchievementList::GetDisplayOrder().empty());

    TiXmlElement saved("Achievements");
    first.SaveProgress(&saved);
    AchievementList second;
    second.Load();
    second.LoadProgress(&saved);
    FUZZ_CHECK(second.GetItems().size() == first.GetItems().size());
    for (const auto& [name, item] : first.GetItems()) {
        const AchievementItem* again = second.Find(name);
        FUZZ_CHECK(again && again->GetCounter() == item->GetCounter());
        // The restored level may lag behind the first list's but not exceed it, unless the counter
        // is 0.
        FUZZ_CHECK(again->GetReachedLevel() <= item->GetReachedLevel() || item->GetCounter() == 0);
    }
    return 0;
}
