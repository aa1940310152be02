#pragma once
// What the quest screen's commands share with its hints and its save: the
// hint flight, the hint's choice of a piece, the save file of the active
// player and the save of the loaded level. Main thread only.

#include <string>

class QuestItem;
class QuestWidget;

namespace QuestPlay {

// The active player's "_qsave.bin"; "" without a player or for a unique
// name that would leave the save folder.
std::string SaveFilePath();
// Completes the flights and writes the loaded level; true only when the
// file landed.
bool SaveLevel(QuestWidget& w);

// A uniformly chosen split item's random missing piece, or null.
QuestItem* PickHintItem(const QuestWidget& w);
// A hint to a missing piece or, failing one, to a region that can be used;
// nothing at all when there is neither.
void StartHintFlight(QuestWidget& w);

}  // namespace QuestPlay
