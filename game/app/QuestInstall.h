#pragma once

// The quest objects' two hooks: the item classes' registration list and the
// cursor mode on the game cursor.
void InstallQuestObjects();
