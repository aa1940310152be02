// The start-up's quest hooks: the quest objects' cursor mode reaches the game
// cursor once it exists.

#include <gtest/gtest.h>

#include "game/app/AnimatedCursor.h"
#include "game/app/QuestInstall.h"
#include "game/quest/QuestCursor.h"

TEST(QuestCursor, TheModeReachesTheGameCursor)
{
    Quest::SetCursorModeHook(nullptr);
    AnimatedCursor cursor;
    SetAnimatedCursor(&cursor);
    Quest::SetCursorMode(2);  // the hook is not filled yet
    EXPECT_EQ(cursor.GetMode(), 0);
    InstallQuestObjects();
    Quest::SetCursorMode(3);
    EXPECT_EQ(cursor.GetMode(), 3);
    SetAnimatedCursor(nullptr);
    Quest::SetCursorMode(1);  // no game cursor: nothing happens
    EXPECT_EQ(cursor.GetMode(), 3);
    Quest::SetCursorModeHook(nullptr);
}
