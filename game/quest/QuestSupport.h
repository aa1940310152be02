#pragma once
// What the quest screen is built from beside its objects: a centred texture
// draw, the walks over its draw list, the active player's found sets and the
// element of the current level. Main thread only.

#include <list>
#include <set>
#include <string>

#include "foundation/FPoint.h"
#include "foundation/IPoint.h"

class QuestObject;

namespace Render {
class Texture;
}

// The texture at its logical size, centred on the point; the half size is
// whole pixels with integerHalves, else exact halves.
void DrawTextureCentered(Render::Texture& texture, bool integerHalves, const FPoint& point);

// The screen's draw list: items and outline regions in file order, not owned.
using QuestDrawList = std::list<QuestObject*>;

// The mouse walks go from the last object to the first (topmost first) and
// reach every object whatever it answers; MouseDownAll answers false.
void MouseMoveAll(const QuestDrawList& list, const IPoint& position);
bool MouseDownAll(const QuestDrawList& list, const IPoint& position);
void MouseUpAll(const QuestDrawList& list, const IPoint& position);
// The drawing passes go first to last: the plain pass draws what has neither
// the minigame nor the top flag (every region), the top pass the items drawn
// on top, the minigame pass the minigames' items.
void DrawPlainObjects(const QuestDrawList& list);
void DrawUpObjects(const QuestDrawList& list);
void DrawMiniGameObjects(const QuestDrawList& list);
// Every object's record, first to last; false (and nothing after it
// transferred) at the first record that fails.
bool SaveAllObjects(const QuestDrawList& list);
bool LoadAllObjects(const QuestDrawList& list);
// Forgets the objects without deleting them.
void ClearDrawList(QuestDrawList& list);

// Copies of the active player's found item and region names; empty without
// a game state or an active player.
std::set<std::string> PlayerFoundItems();
std::set<std::string> PlayerFoundRegions();

// The element 0 (Air) .. 3 (Water) of the active player's level: the level
// over 16, held to 0 .. 3.
int GetCurrentElement();
