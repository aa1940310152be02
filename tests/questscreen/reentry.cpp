// Scripts that run inside the screen's own calls and ask it to clear or
// restart the level: the level goes or restarts once the call returns, and
// nothing freed is read (the sanitizer build shows it).

#include "questscreen_fixture.h"

namespace {

using questscreentest::Calls;
using questscreentest::Lines;
using questscreentest::QuestScreenTest;

// Each test but the last redefines one of the logged script functions so that it sends the screen
// a command through QuestWidgetSend while the screen is still inside the message or press that
// called the script. The checks then read the screen's fields once that outer call has returned.
// The last test calls StartQuest and ClearQuest directly, with no script in between.
class ReentryTest : public QuestScreenTest {};

TEST_F(ReentryTest, AStartEventThatClearsTheLevelClearsItAfterTheStart)
{
    DefineScripts("function AirQuestEvent(m) Note('clearing') QuestWidgetSend('Clear') Note('cleared later') end\n");
    QuestWidget& screen = OpenScreen();
    screen.AcceptMessage(Message("Init", 0));
    // Both notes are there, so the script ran to its end after its nested "Clear".
    EXPECT_EQ(CallsStarting("clear"), Lines({"clearing", "cleared later"}));
    EXPECT_FALSE(screen.loaded);
    EXPECT_EQ(screen.element, -1);
    EXPECT_EQ(screen.items, nullptr);
    screen.Update(0.1f);
    screen.Draw();
}

TEST_F(ReentryTest, ASlotsEventThatRestartsTheLevelRestartsItAfterThePress)
{
    DefineScripts("function QuestEvent(m) Note('QuestEvent ' .. m:getData()) QuestWidgetSend('Init') end\n");
    QuestWidget& screen = OpenScreen();
    screen.AcceptMessage(Message("Init", 0));
    // Kept for its address alone: the restart replaces the set, so this pointer must not be
    // dereferenced afterwards.
    const QuestItemSet* before = screen.items.get();
    Complete(screen, "feather");
    ASSERT_TRUE(screen.MouseDown(IPoint(444, 47)));
    EXPECT_EQ(CallsStarting("QuestEvent"), Lines({"QuestEvent feather"}));
    ASSERT_TRUE(screen.loaded);
    EXPECT_NE(screen.items.get(), before);
    EXPECT_EQ(screen.heldSplitItem, nullptr);
    EXPECT_FALSE(screen.splitItems->Find("feather")->IsComplete());
    screen.Update(0.1f);
    screen.Draw();
}

TEST_F(ReentryTest, AScriptThatAlwaysRestartsStopsAfterABoundedNumberOfRounds)
{
    DefineScripts("function AirQuestEvent(m) Note('start') QuestWidgetSend('Init') end\n");
    QuestWidget& screen = OpenScreen();
    screen.AcceptMessage(Message("Init", 0));
    // Twenty is a ceiling, not the expected count.
    EXPECT_LE(CallsStarting("start").size(), 20u);
    EXPECT_TRUE(screen.loaded);
    screen.Update(0.1f);
}

TEST_F(ReentryTest, ADirectStartFromOutsideRunsAtOnce)
{
    QuestWidget& screen = OpenScreen();
    screen.StartQuest(3);
    EXPECT_TRUE(screen.loaded);
    EXPECT_EQ(screen.element, 3);
    screen.ClearQuest();
    EXPECT_FALSE(screen.loaded);
}

}  // namespace
