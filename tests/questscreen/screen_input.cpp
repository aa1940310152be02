// The quest screen's mouse on the sample's Air scene and on small levels of
// the test's own: the slots, the held split item, finds and misses, the slot
// tooltip, the draw order around the interface and the faerie it hosts.

#include "questscreen_fixture.h"

namespace {

using questscreentest::Calls;
using questscreentest::CountingFaerie;
using questscreentest::Lines;
using questscreentest::QuestScreenTest;

// A level of split items of the names, one Air piece each, in a row left to
// right so that their slots follow the list; `more` adds objects.
std::string SplitLevel(const std::vector<std::string>& names, const std::string& more = "")
{
    std::string objects;
    // The first item stands at x 100 and each later one 120 further right, so five names give 100,
    // 220, 340, 460 and 580.
    int x = 100;
    for (const auto& name : names) {
        const std::string at = "x='" + std::to_string(x) + "' y='40'";
        // Each name makes two pictures. The hidden one carries superItem and is the split item;
        // the visible "_p" one is its single piece, tied to it by a splitItemId equal to the name.
        objects += "<picture objectId='" + name + "' textureId='feather' " + at +
                   " angle='0' xZoom='1' yZoom='1' alpha='255' color='#FFFFFF' enabled='false' visible='false'>"
                   "<attributes superItem='" + name + "'/></picture>"
                   "<picture objectId='" + name + "_p' textureId='feather_piece0' x='" + std::to_string(x) +
                   "' y='300' angle='0' xZoom='1' yZoom='1' alpha='255' color='#FFFFFF' enabled='true' "
                   "visible='true'><attributes splitItemId='" + name + "' offsetx='0' offsety='0'/></picture>";
        x += 120;
    }
    return "<QuestLevel><objects>" + objects + more + "</objects></QuestLevel>";
}

class ScreenInputTest : public QuestScreenTest {
protected:
    // Starts the real Air level and brings the panels in. Both logs are emptied last, because the
    // start and ShowPanels() write to them and the tests compare whole lists.
    QuestWidget& StartAir()
    {
        QuestWidget& screen = OpenScreen();
        screen.StartQuest(0);
        EXPECT_TRUE(screen.loaded);
        screen.ShowPanels();
        Calls().clear();
        ClearPlayed();
        return screen;
    }

    // Goes round StartQuest() to load a level written by the test, so what a start would leave
    // ready is done by hand here: both texture groups are uploaded and the loaded flag is set.
    // Played sounds are not cleared, so a test that compares them calls ClearPlayed() itself.
    QuestWidget& LoadOwn(const std::string& level)
    {
        WriteFile("own_level.xml", level);
        WriteFile("own_actions.xml", "<QuestActions/>");
        QuestWidget& screen = OpenScreen();
        Core::resourceManager.UploadGroup("AirQuest");
        Core::resourceManager.UploadGroup("QuestLayer");
        screen.LoadLevel("own_level.xml", "own_actions.xml", "auto_Air_");
        screen.loaded = true;
        Calls().clear();
        return screen;
    }

    // A point inside slot i, for i from 0 to 3 only; the table has no entry for the fifth split
    // item.
    static IPoint SlotPoint(int i)
    {
        static const int kX[4] = {444, 538, 633, 728};
        return IPoint(kX[i], 47);
    }
};

TEST_F(ScreenInputTest, OnlyTheFirstFourSplitItemsHaveSlots)
{
    QuestWidget& screen = LoadOwn(SplitLevel({"a", "b", "c", "d", "e"}));
    ASSERT_EQ(screen.splitItems->Size(), 5u);
    for (const char* name : {"a", "b", "c", "d", "e"})
        Complete(screen, name);
    // "e" has index 4, one past the last slot, so SlotOf() gives -1, while "d" at index 3 still
    // has one.
    const QuestSplitItem* fifth = screen.splitItems->Find("e");
    EXPECT_EQ(screen.SlotOf(fifth), -1);
    EXPECT_EQ(screen.SlotOf(screen.splitItems->Find("d")), 3);
    screen.Update(0.1f);
    EXPECT_TRUE(fifth->IsComplete());  // updated all the same
    // Each slot's press takes its own split item; none reaches the fifth.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(screen.MouseDown(SlotPoint(i))) << i;
        EXPECT_EQ(screen.heldSplitItem, screen.SlotItem(i)) << i;
        // Storing what PutBack() returns empties the hand, so that the next round's press is a
        // plain take and not a use of the previous item.
        screen.heldSplitItem = screen.heldSplitItem->PutBack();
    }
    screen.Draw();
}

TEST_F(ScreenInputTest, APressOnTheHeldItemsSlotPutsItBackAndGoesOnAsAPlainPress)
{
    QuestWidget& screen = StartAir();
    QuestSplitItem* feather = Complete(screen, "feather");
    ASSERT_TRUE(screen.MouseDown(SlotPoint(0)));
    EXPECT_EQ(screen.heldSplitItem, feather);
    EXPECT_EQ(Played(), Lines({"ClickBonus"}));
    EXPECT_EQ(Calls(), Lines({"QuestEvent SplitItemClick feather"}));

    ClearPlayed();
    // The slot's bottom-right corner is inside.
    EXPECT_FALSE(screen.MouseDown(IPoint(444 + 35, 47 + 35)));
    EXPECT_EQ(screen.heldSplitItem, nullptr);
    EXPECT_EQ(Played(), Lines({"CancelBonus", "ISpyFail"}));
}

TEST_F(ScreenInputTest, TheRightButtonPutsTheHeldItemBackAndTakesNothing)
{
    QuestWidget& screen = StartAir();
    Complete(screen, "feather");
    ASSERT_TRUE(screen.MouseDown(SlotPoint(0)));
    ClearPlayed();
    // MouseDown() receives just a point, so the button has to be set in the shared input state
    // before the call.
    Core::Input::State().OnRightDown();
    EXPECT_FALSE(screen.MouseDown(IPoint(520, 150)));  // on a crystal piece: not found either
    EXPECT_EQ(screen.heldSplitItem, nullptr);
    EXPECT_EQ(Played(), Lines({"CancelBonus"}));
    // The piece under the pointer is still enabled, so the press did not go on to a find after the
    // put-back.
    EXPECT_TRUE(screen.items->Find("crystal_piece0")->IsEnabled());
}

TEST_F(ScreenInputTest, AHeldItemUsedOnNothingComplainsUnlessItIsTheBag)
{
    for (const char* name : {"bag", "stone"}) {
        // A level of one name puts that item in slot 0, whichever name the round uses.
        QuestWidget& screen = LoadOwn(SplitLevel({name}));
        Complete(screen, name);
        ASSERT_TRUE(screen.MouseDown(SlotPoint(0))) << name;
        ClearPlayed();
        // The press counts as taken in both rounds; the sound alone tells the bag from the stone.
        EXPECT_TRUE(screen.MouseDown(IPoint(700, 500))) << name;
        EXPECT_EQ(Played(), std::string(name) == "bag" ? Lines{} : Lines({"BadApply"})) << name;
        // The next round loads another "QuestLayer", so this one goes first. The screen reference
        // is dead from here on.
        Core::gui.Clear();
    }
}

TEST_F(ScreenInputTest, AFindIsTakenWithSuccessAndAMissFails)
{
    QuestWidget& screen = StartAir();
    EXPECT_TRUE(screen.MouseDown(IPoint(120, 420)));
    // The find's own sound first; what the found item sets off may follow.
    const Lines played = Played();
    // Guards the front() below, which is undefined on an empty list.
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.front(), "ISpySuccess");
    EXPECT_EQ(std::count(played.begin(), played.end(), "ISpyFail"), 0);
    EXPECT_FALSE(screen.items->Find("feather_piece0")->IsEnabled());
    EXPECT_TRUE(screen.playerActed);
    ClearPlayed();
    EXPECT_FALSE(screen.MouseDown(IPoint(400, 300)));
    EXPECT_EQ(Played(), Lines({"ISpyFail"}));
}

TEST_F(ScreenInputTest, TheSlotTooltipShowsAfterARestAndRestartsOnAnotherSlot)
{
    QuestWidget& screen = StartAir();
    screen.MouseMove(SlotPoint(0));
    // The delay is bracketed, not pinned: after 0.15 seconds of rest the tip is still hidden, and
    // after 0.15 + 0.1 = 0.25 it is shown.
    screen.Update(0.15f);
    EXPECT_FALSE(screen.tooltip.IsShown());
    screen.Update(0.1f);
    EXPECT_TRUE(screen.tooltip.IsShown());
    EXPECT_EQ(screen.tooltip.GetPosition(), IPoint(444, 90));  // the feather's tip

    // Changing slots hides the tip at once, without waiting for an update.
    screen.MouseMove(SlotPoint(1));
    EXPECT_FALSE(screen.tooltip.IsShown());
    // A nudge of three pixels stays in the same slot. The wait then runs in full again, hidden at
    // 0.15 and shown at 0.25, so no time is carried over from the first slot.
    screen.MouseMove(SlotPoint(1) + IPoint(3, 0));
    screen.Update(0.15f);
    EXPECT_FALSE(screen.tooltip.IsShown());
    screen.Update(0.1f);
    EXPECT_TRUE(screen.tooltip.IsShown());

    // Off the slots the tip is hidden and disarmed as well, so resting here cannot bring it up.
    screen.MouseMove(IPoint(300, 300));
    EXPECT_FALSE(screen.tooltip.IsShown());
    EXPECT_FALSE(screen.tooltipArmed);
}

TEST_F(ScreenInputTest, TheInterfaceCoversTheTopObjectsOnlyWhenTheElementSaysSo)
{
    // A top object over the panel, which starts at x 265 and is 106 high.
    const std::string top =
        "<picture objectId='top' textureId='glow' x='320' y='50' angle='0' xZoom='1' yZoom='1' alpha='255' "
        "color='#FFFFFF' enabled='false' visible='true'><attributes draw_up='true'/></picture>";
    for (bool above : {false, true}) {
        QuestWidget& screen = LoadOwn(SplitLevel({}, top));
        // LoadOwn() does not go through StartQuest(), so the element's setting and the panel's
        // fully shown position are written straight into the screen.
        screen.drawInterfaceAbove = above;
        screen.panelPos = FPoint(265.0f, 0.0f);
        // Blackens the frame so that the pixel read below cannot be one left by the previous
        // round.
        ClearScreen();
        screen.Draw();
        // The point lies under both pictures. The green byte separates them: 0x48 for the panel,
        // above 0xC0 for the glow.
        const uint32_t p = Pixel(320, 50);
        if (above)
            ExpectColor(p, 0x60, 0x48, 0x30);  // the panel
        else
            EXPECT_GT(int(p >> 8 & 0xFF), 0xC0) << std::hex << p;  // the glow
        Core::gui.Clear();
    }
}

TEST_F(ScreenInputTest, TheScreenDrivesTheLoadedFaerieOncePerFrame)
{
    QuestWidget& screen = StartAir();
    Core::screen.pushLayer("QuestLayer");
    // With the faerie's own layer off the screen, the updates and draws counted below must come
    // through "QuestLayer".
    ASSERT_FALSE(Core::screen.isLayerOnScreen("FaerieLayer"));
    CountingFaerie* faerie = Faerie();
    ASSERT_NE(faerie, nullptr);
    // Drops whatever was counted during setup, so the counts can be compared with the frame
    // number.
    faerie->updates = faerie->draws = 0;
    for (int frame = 1; frame <= 3; ++frame) {
        Core::screen.Update(0.02f);
        Core::screen.Draw();
        // Equality after every frame catches a skipped update as well as a doubled one.
        EXPECT_EQ(faerie->updates, frame);
        EXPECT_EQ(faerie->draws, frame);
    }
    EXPECT_TRUE(screen.updatedOnce);
}

TEST_F(ScreenInputTest, WithoutAFaerieOrBookPanelsStartPressAndTransitionRun)
{
    QuestWidget& screen = OpenScreen(false);
    // A precondition: a faerie still registered from an earlier test would make this one pass
    // without testing anything.
    ASSERT_EQ(MyFaerieWidget::GetRegistered(), nullptr);
    screen.StartQuest(0);
    EXPECT_TRUE(screen.MouseDown(IPoint(120, 420)));
    screen.AcceptMessage(Message("StartLevel"));
    // At most 100 steps of 0.05, that is 5 seconds of flight, so frames that never finish fail the
    // check below instead of hanging the test.
    for (int i = 0; i < 100 && screen.bookFrames->IsRunning(); ++i) {
        screen.Update(0.05f);
        screen.Draw();
    }
    EXPECT_FALSE(screen.bookFrames->IsRunning());
    // Exactly one call over the whole flight, although the screen was updated many times.
    EXPECT_EQ(CallsStarting("AirFaerieQuestInit").size(), 1u);
    screen.AcceptMessage(Message("ExitToBook"));
    for (int i = 0; i < 100 && screen.bookFrames->IsRunning(); ++i) {
        screen.Update(0.05f);
        screen.Draw();
    }
    EXPECT_FALSE(screen.bookFrames->IsRunning());
    // The way back likewise calls its script once, with no faerie and no panels there to answer.
    EXPECT_EQ(CallsStarting("FromQuestToBookCross").size(), 1u);
}

}  // namespace
