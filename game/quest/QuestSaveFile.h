#pragma once
// The file of a quest in progress: the screen's own fields, every object of
// the draw list, the regions, the split items, the descriptors, the faeries'
// block and the slot values, between a begin and an end tag, on the save
// stream. The lists' sizes come from the level files, so the file holds no
// counts of its own; the records' ids tie it to the level. Main thread only.

#include <cstdint>
#include <string>

#include "game/quest/QuestSupport.h"

class QuestItemDescriptorList;
class QuestRegions;
class QuestSplitItemList;

// The quest screen's fields the file carries.
struct QuestSaveFields {
    std::int32_t element = -1;
    bool miniGameActive = false;
    float slotFadeSpeed = 1.5f;
    float slotSolved[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float slotPhase[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float slotAppear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float slotHover[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// The loaded level's containers.
struct QuestSaveLevel {
    QuestDrawList& drawList;
    QuestRegions& regions;
    QuestSplitItemList& splitItems;
    QuestItemDescriptorList& descriptors;
};

namespace QuestSave {

extern const char* const kBeginTag;  // "Control point StoreQuest begin"
extern const char* const kEndTag;    // "Control point StoreQuest end"
// Rows 1, 2 and 11: the least a file can hold.
constexpr std::size_t kMinimumSize = 4 + 30 + 4 + 4 + 28;
constexpr std::size_t kEndTagSize = 4 + 28;
// Row 10: four floats for each of the four slots.
constexpr std::size_t kSlotsSize = 16 * 4;

enum class Restore {
    Restored,
    // No file to read (logged by the stream).
    NoFile,
    // The file belongs to another element's quest; nothing was read into the level.
    OtherElement,
    // A damaged file: one line names it. The level may hold part of it and
    // must be built again.
    Refused,
};

// Writes the file; true only when every field went out and the file landed
// (a temporary file renamed over the old one).
bool Write(const std::string& path, const QuestSaveFields& fields, QuestSaveLevel& level);

// Reads the file into the fields and the level. The fields change only on
// Restored.
Restore Read(const std::string& path, QuestSaveFields& fields, QuestSaveLevel& level);
// The same over a stream already open for reading (OpenSaveStreamOnBytes);
// the stream is closed afterwards. name is the file's name for the log.
Restore ReadOpen(const std::string& name, QuestSaveFields& fields, QuestSaveLevel& level);

}  // namespace QuestSave
