/*
 * Walks the quest screen's draw list for input, drawing and saving, and answers queries about the
 * active player from the game state. The three drawing passes split the list by two item flags, so
 * each object is drawn by exactly one of them. The player queries share one cast of the game state
 * singleton and fall back to an empty set or to element 0 when it gives null.
 */
#include "game/quest/QuestSupport.h"

#include <algorithm>

#include "game/quest/QuestObject.h"
#include "game/state/GameInfo.h"
#include "render/Texture.h"

namespace {

// A null instance and one of another type both leave the cast as null, so callers have a single
// case to test.
GameInfo* ActiveGameInfo() { return dynamic_cast<GameInfo*>(IGameInfo::Instance()); }

// A region is no item and has neither flag.
const QuestItem* AsItem(const QuestObject* object) { return dynamic_cast<const QuestItem*>(object); }

}  // namespace

void DrawTextureCentered(Render::Texture& texture, bool integerHalves, const FPoint& point)
{
    const IRect rect = texture.GetRect();
    // For a texture 25 wide the half is 12 with integerHalves and 12.5 without.
    const FPoint half = integerHalves
                            ? FPoint(static_cast<float>(rect.width / 2), static_cast<float>(rect.height / 2))
                            : FPoint(static_cast<float>(rect.width) * 0.5f, static_cast<float>(rect.height) * 0.5f);
    texture.DrawAtFloat(point - half);
}

void MouseMoveAll(const QuestDrawList& list, const IPoint& position)
{
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)->MouseMove(position);
}

bool MouseDownAll(const QuestDrawList& list, const IPoint& position)
{
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)->MouseDown(position);
    return false;
}

void MouseUpAll(const QuestDrawList& list, const IPoint& position)
{
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)->MouseUp(position);
}

void DrawPlainObjects(const QuestDrawList& list)
{
    for (QuestObject* object : list) {
        const QuestItem* item = AsItem(object);
        if (!item || (!item->IsMiniGame() && !item->IsDrawUp()))
            object->Draw();
    }
}

void DrawUpObjects(const QuestDrawList& list)
{
    for (QuestObject* object : list) {
        const QuestItem* item = AsItem(object);
        // An item with both flags belongs to the minigame pass; without the second test it would
        // be drawn twice.
        if (item && item->IsDrawUp() && !item->IsMiniGame())
            object->Draw();
    }
}

void DrawMiniGameObjects(const QuestDrawList& list)
{
    for (QuestObject* object : list) {
        const QuestItem* item = AsItem(object);
        if (item && item->IsMiniGame())
            object->Draw();
    }
}

bool SaveAllObjects(const QuestDrawList& list)
{
    // An empty list answers true.
    return std::all_of(list.begin(), list.end(), [](QuestObject* object) { return object->SaveState(); });
}

bool LoadAllObjects(const QuestDrawList& list)
{
    return std::all_of(list.begin(), list.end(), [](QuestObject* object) { return object->LoadState(); });
}

void ClearDrawList(QuestDrawList& list) { list.clear(); }

std::set<std::string> PlayerFoundItems()
{
    GameInfo* info = ActiveGameInfo();
    return info ? info->GetFoundItems() : std::set<std::string>();
}

std::set<std::string> PlayerFoundRegions()
{
    GameInfo* info = ActiveGameInfo();
    return info ? info->GetFoundRegions() : std::set<std::string>();
}

int GetCurrentElement()
{
    GameInfo* info = ActiveGameInfo();
    if (!info)
        return 0;
    // The path's end (level 64) or a damaged file's level would leave the
    // per-element tables.
    return std::clamp(info->GetLevel() / 16, 0, 3);
}
