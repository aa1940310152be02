/*
 * Registers the quest item classes and forwards cursor modes to the animated cursor.
 */
#include "game/app/QuestInstall.h"

#include "game/app/AnimatedCursor.h"
#include "game/quest/QuestCursor.h"
#include "game/quest/registration/RegisterItemClasses.h"

void InstallQuestObjects()
{
    Quest::RegisterItemClasses();
    Quest::SetCursorModeHook([](int mode) {
        // Looked up at each call; without a cursor the mode is dropped.
        if (AnimatedCursor* cursor = GetAnimatedCursor())
            cursor->SetMode(mode);
    });
}
