#pragma once
// Where the player stands in the book, read from and written to the active
// player: the card the book shows, the level's slot in its group of four, and
// a step back through the play order (four levels, then a minigame; a quest
// after every sixteen levels).

class GameInfo;

// "BookCard", created from the level group when missing. A stored value
// outside 0 .. 16 (an edited or damaged player file) is replaced by the
// level group and stored back.
int GetBookCard(GameInfo& info);
int GetBookCard();
void SetBookCard(GameInfo& info, int card);
void SetBookCard(int card);

// 4 in Extras mode, in a minigame, in a quest and at level 64; else level % 4.
int GetLevelSlot(GameInfo& info);
int GetLevelSlot();
// As GetLevelSlot, and 4 as well while the book shows another card than the
// level's.
int GetCardLevelSlot(GameInfo& info);
int GetCardLevelSlot();

// One step back; the player file is saved after any change.
void StepBackOneCard(GameInfo& info);
void StepBackOneCard();
