/*
 * Reads and changes the player's place in the book through GameInfo. Each function has a form that
 * takes the player and one that finds the active player itself. Without an active player the reads
 * give card 0 or slot 4, and the writes do nothing.
 */
#include "game/book/BookPosition.h"

#include "game/book/LevelGroup.h"
#include "game/state/GameInfo.h"

namespace {

GameInfo* ActiveInfo() { return dynamic_cast<GameInfo*>(IGameInfo::Instance()); }

const char* const kBookCard = "BookCard";

}  // namespace

int GetBookCard(GameInfo& info)
{
    // A read can also write: a missing or out-of-range card is stored at once, so later reads
    // agree with this one.
    if (!info.HasLocalVariable(kBookCard)) {
        const int card = GetLevelGroupIndex(info);
        info.SetLocalInt(kBookCard, card);
        return card;
    }
    const int card = info.GetLocalInt(kBookCard);
    if (card < 0 || card > 16) {
        const int fixed = GetLevelGroupIndex(info);
        info.SetLocalInt(kBookCard, fixed);
        return fixed;
    }
    return card;
}

int GetBookCard()
{
    GameInfo* info = ActiveInfo();
    return info ? GetBookCard(*info) : 0;
}

void SetBookCard(GameInfo& info, int card) { info.SetLocalInt(kBookCard, card); }

void SetBookCard(int card)
{
    if (GameInfo* info = ActiveInfo())
        SetBookCard(*info, card);
}

int GetLevelSlot(GameInfo& info)
{
    if (info.IsExtras() || info.IsMinigame() || info.IsQuest())
        return 4;
    const int level = info.GetLevel();
    return level == 64 ? 4 : level % 4;
}

int GetLevelSlot()
{
    GameInfo* info = ActiveInfo();
    return info ? GetLevelSlot(*info) : 4;
}

int GetCardLevelSlot(GameInfo& info)
{
    // Slot 4 lies outside the 0 .. 3 that level % 4 can give, so callers can tell it from a real
    // level.
    if (GetBookCard(info) != GetLevelGroupIndex(info))
        return 4;
    return GetLevelSlot(info);
}

int GetCardLevelSlot()
{
    GameInfo* info = ActiveInfo();
    return info ? GetCardLevelSlot(*info) : 4;
}

// Undoes one step of the play order. From level 16 the steps are: its quest, then a minigame, then
// level 15. From level 4 they are a minigame, then level 3. The flags are tested before the level
// number, because the level stays the same while a quest or minigame is entered.
void StepBackOneCard(GameInfo& info)
{
    if (info.IsExtras())
        return;
    const int level = info.GetLevel();
    if (info.IsMinigame()) {
        info.DebugSetMinigame(false);
        info.SetLevel(level - 1);
    } else if (info.IsQuest()) {
        // The quest at level 0 is the very beginning; nothing changes, so nothing is saved.
        if (level == 0)
            return;
        info.DebugSetMinigame(true);
        info.SetQuest(false);
    } else if (level == 64) {
        info.DebugSetMinigame(true);
    } else if (level % 16 == 0) {
        info.SetQuest(true);
    } else if (level % 4 == 0) {
        info.DebugSetMinigame(true);
    } else {
        info.SetLevel(level - 1);
    }
    info.Save();
}

void StepBackOneCard()
{
    if (GameInfo* info = ActiveInfo())
        StepBackOneCard(*info);
}
