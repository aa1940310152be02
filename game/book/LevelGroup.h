#pragma once
// The group of four levels the active player's level belongs to, 0 .. 15: it
// picks the titles' texts and the book's page.

class GameInfo;

int GetLevelGroupIndex(GameInfo& info);
// Of the active game state; 0 without one.
int GetLevelGroupIndex();
