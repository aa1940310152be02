#pragma once
// One process-wide switch for the editors: false at start, changed only by
// SetEditorMode (the game itself never calls it). While it is on, files the
// game keeps for itself (the picture information cache, particle groups) are
// not written back. Any thread may read it.

void SetEditorMode(bool on);
bool IsEditorMode();
