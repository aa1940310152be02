// The level tables: whatever the input, reading never fails, every name the
// maps give points inside its table, and entries stay in their bounds.

#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/state/LevelTables.h"
#include "game/state/PlayerFile.h"

// Reads one parsed document as both the path and the bonus table, then probes each table by index
// and by name; input that does not parse ends the run early.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto document = PlayerFile::Parse(fuzz::Bytes(data, size));
    if (!document)
        return 0;
    LevelTables tables;
    tables.ReadPath(document->RootElement(), "LevelMap.xml");
    tables.ReadBonus(document->RootElement(), "BonusLevelMap.xml");
    for (const bool extras : {false, true}) {
        const LevelTables::Table& table = tables.Of(extras);
        // The range goes one past each end, so Entry must also return a usable reference for -1
        // and kEntries.
        for (int index = -1; index <= LevelTables::kEntries; ++index) {
            const LevelInfo& entry = table.Entry(index);
            const int number = table.NumberOf(entry.levelName);
            FUZZ_CHECK(number == -1 || table.HasLevel(number));
            // Unlike NumberOf, which may answer -1, FindIndex must give a valid index for every
            // name.
            const int first = table.FindIndex(entry.levelName);
            FUZZ_CHECK(first >= 0 && first < LevelTables::kEntries);
            if (table.HasLevel(index))
                for (int k = 0; k < 4; ++k)
                    (void)table.BonusFactor(k, index);
        }
        // Levels count from zero, so the count itself is the first number without a level.
        FUZZ_CHECK(!table.HasLevel(extras ? LevelTables::kBonusLevels : LevelTables::kPathLevels));
    }
    (void)tables.HintDelay(-1);
    (void)tables.HintDelay(LevelTables::kEntries);
    return 0;
}
