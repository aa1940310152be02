// The quest screen's commands on the sample's Air scene: a found piece flies
// and lights its slot, the save only after a press and not after the end,
// the finish once, the queries, the keys, the panels' messages, the hints
// and the idle events.

#include "screen_fixture.h"

#include <filesystem>

#include "game/quest/QuestItemDescriptor.h"
#include "game/questeffects/FlyingEffect.h"
#include "game/quest/screen/QuestFoundController.h"

namespace {

using questtest::ScreenTest;
using Commands = ScreenTest;

// Finds the two pieces of the crystal one after the other. The first find starts a flight and is
// recorded in the screen and the player's info; the second also completes the split item, which
// turns its slot red again and starts a light. After 4 s both flights and the light have ended by
// themselves.
TEST_F(Commands, FoundPieceFliesAndTheLastLightsItsSlot)
{
    Init();
    ASSERT_TRUE(screen_->loaded);
    QuestSplitItem* crystal = Split("crystal");
    ASSERT_EQ(screen_->SlotOf(crystal), 1);
    QuestItem* first = crystal->GetPieces()[0].item;
    first->OnFound();
    EXPECT_TRUE(Has(Events(), "ItemFound:" + first->GetObjectId()));
    EXPECT_TRUE(first->IsTimerOn());
    EXPECT_TRUE(first->IsInFlight());
    EXPECT_EQ(screen_->flights.size(), 1u);
    EXPECT_EQ(screen_->foundItems.size(), 1u);
    EXPECT_TRUE(info_->IsItemFound(first->GetObjectId()));
    // Cleared by hand, so that the 1 seen after the second find must have been set by that find.
    screen_->slotRed[1] = 0.0f;
    crystal->GetPieces()[1].item->OnFound();
    EXPECT_EQ(screen_->flights.size(), 2u);
    // The last piece: red again, and the light circles.
    EXPECT_EQ(screen_->slotRed[1], 1.0f);
    // The light waits in the kernel's pending list; without this call it would not be counted as
    // active yet.
    Core::kernel.AttachPending();
    EXPECT_EQ(Core::kernel.GetActiveCount(), 1u);
    Run(4.0f);
    EXPECT_TRUE(screen_->flights.empty());
    EXPECT_EQ(Count("ISpyItemArrive"), 2);
    EXPECT_EQ(Core::kernel.GetActiveCount(), 0u);
    EXPECT_TRUE(crystal->IsComplete());
    // An id of nothing changes only the counters.
    screen_->AcceptMessage(Message("ItemFound", "no_such_item"));
    EXPECT_EQ(screen_->foundItems.size(), 2u);
}

TEST_F(Commands, SaveWritesOnlyAfterAPressAndNeverAfterTheFinish)
{
    Init();
    const std::string path = QuestPlay::SaveFilePath();
    ASSERT_FALSE(path.empty());
    // Starts from the opposite of the expected value. The check below also gives true as its
    // default, so it passes only if the screen has really stored false.
    info_->SetLocalBool("QuestSaved", true);
    screen_->AcceptMessage(Message("SaveQuest"));
    EXPECT_FALSE(info_->GetLocalBoolOrDef("QuestSaved", true));
    EXPECT_FALSE(std::filesystem::exists(path));

    screen_->MouseDown(IPoint(400, 300));
    ASSERT_TRUE(screen_->playerActed);
    screen_->AcceptMessage(Message("SaveQuest"));
    EXPECT_TRUE(info_->GetLocalBoolOrDef("QuestSaved", false));
    ASSERT_TRUE(std::filesystem::exists(path));

    // A new player stands before the first quest: finishing it moves past it.
    ASSERT_TRUE(info_->GetLocalBoolOrDef("Quest", false));
    const int level = info_->GetLevel();
    screen_->AcceptMessage(Message("FinishQuest"));
    EXPECT_TRUE(screen_->questFinished);
    EXPECT_FALSE(info_->GetLocalBoolOrDef("Quest", true));
    screen_->AcceptMessage(Message("FinishQuest"));
    EXPECT_EQ(info_->GetLevel(), level);
    // With the old file gone, a file at this path could only come from a save after the finish.
    std::filesystem::remove(path);
    screen_->AcceptMessage(Message("SaveQuest"));
    EXPECT_FALSE(info_->GetLocalBoolOrDef("QuestSaved", true));
    EXPECT_FALSE(std::filesystem::exists(path));

    // After "Clear" there is no level to write.
    Init();
    // Pressed again, so that the missing save is due to "Clear" and not to a missing press.
    screen_->MouseDown(IPoint(400, 300));
    screen_->AcceptMessage(Message("Clear"));
    screen_->AcceptMessage(Message("SaveQuest"));
    EXPECT_FALSE(info_->GetLocalBoolOrDef("QuestSaved", true));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(Commands, QueriesAnswerTheElementAndWhatIsHeld)
{
    EXPECT_EQ(screen_->QueryState(Message("Level")).getPublisher(), "");
    Init();
    EXPECT_EQ(screen_->QueryState(Message("Level")).getPublisher(), "air");
    EXPECT_EQ(screen_->QueryState(Message("GetStateQuest")).getPublisher(), "");
    // Set directly, without playing the pick-up. Starting the minigame below must let go of it,
    // and from then on the same query reports the minigame.
    screen_->heldSplitItem = Split("feather");
    const Message held = screen_->QueryState(Message("GetStateQuest"));
    EXPECT_EQ(held.getPublisher(), "Good");
    EXPECT_EQ(held.getData(), "feather");
    screen_->AcceptMessage(Message("StartMiniGame"));
    EXPECT_EQ(screen_->heldSplitItem, nullptr);
    EXPECT_EQ(screen_->QueryState(Message("GetStateQuest")).getPublisher(), "MiniGameStarted");
    EXPECT_EQ(screen_->QueryState(Message("Other")).getPublisher(), "");
}

TEST_F(Commands, KeysOutsideDeveloperModeOnlyOpenTheMenu)
{
    Init();
    panels_.clear();
    // The key arrives as its character code in decimal text. Text that is not a number, such as
    // "junk" below, must be ignored without any effect.
    screen_->AcceptMessage(Message("KeyPress", "105"));  // 'i'
    screen_->AcceptMessage(Message("KeyPress", "43"));   // '+'
    screen_->AcceptMessage(Message("KeyPress", "junk"));
    EXPECT_TRUE(panels_.empty());
    EXPECT_EQ(Core::messageManager.GetMainCount(), 0u);
    // 27 is the Escape key. Its message is queued, not delivered at once, so the test takes it
    // from the message manager.
    screen_->AcceptMessage(Message("KeyPress", "27"));
    Message queued;
    ASSERT_TRUE(Core::messageManager.TryPopMessage(queued));
    EXPECT_EQ(queued.getPublisher(), "ISpyMenu");
    EXPECT_EQ(queued.getData(), "press");

    // In developer mode 'i' fills the hint button and '+' finds a piece.
    info_->SetGlobalBool("DevMode", true);
    // There is no new Init after the flag was set, so developer mode has to take effect on a
    // running screen.
    screen_->AcceptMessage(Message("KeyPress", "105"));
    ASSERT_TRUE(info_->IsDeveloperMode());
    EXPECT_TRUE(Has(panels_, "QuestPanelDown:HotFillButton:"));
    screen_->AcceptMessage(Message("KeyPress", "43"));
    EXPECT_EQ(screen_->foundItems.size(), 1u);
}

TEST_F(Commands, ResetFillableGoesByItsData)
{
    Init();
    struct Case {
        const char* data;
        std::vector<std::string> expected;
    };
    // The names cross over: "Hint" resets the fillable of the skip panel and "Skip" the one of the
    // down panel. The whole list is compared, so an extra message would fail as well as a missing
    // one.
    for (const Case& c : {Case{"Hint", {"QuestPanelSkip:ResetFillable:"}}, Case{"Skip", {"QuestPanelDown:ResetFillable:"}},
                          Case{"Other", {}}, Case{"", {}}}) {
        panels_.clear();
        screen_->AcceptMessage(Message("ResetFillable", c.data));
        EXPECT_EQ(panels_, c.expected) << c.data;
    }
}

TEST_F(Commands, SplitItemMessagesSoundAlsoForANameWithoutSlot)
{
    Init();
    screen_->AcceptMessage(Message("SplitItemFound", "no_such_split"));
    EXPECT_EQ(Count("ISpyItemReady"), 1);
    EXPECT_TRUE(Has(Events(), "SplitItemFound:no_such_split"));
    // Moved away from 0 to make the restart visible; the feather belongs to slot 0.
    screen_->slotPhase[0] = 2.0f;
    screen_->AcceptMessage(Message("SplitItemFound", "feather"));
    EXPECT_EQ(screen_->slotPhase[0], 0.0f);
    EXPECT_EQ(Count("ISpyItemReady"), 2);
    screen_->AcceptMessage(Message("SplitItemFlown", "feather"));
    EXPECT_EQ(screen_->finishEffects.size(), 1u);
    // Without a level the rows that touch it do nothing.
    screen_->AcceptMessage(Message("Clear"));
    screen_->AcceptMessage(Message("SplitItemFound", "feather"));
    screen_->AcceptMessage(Message("FaerieISpyHint"));
    screen_->AcceptMessage(Message("ItemFound", "feather_piece0"));
    screen_->AcceptMessage(Message("ActivateLuaRegion", "air_faerie_call"));
    // The count goes from 2 to 3 through SplitItemFound alone: its sound does not depend on a
    // level, and the other three messages add none.
    EXPECT_EQ(Count("ISpyItemReady"), 3);
}

TEST_F(Commands, HintWithNothingEligibleDoesNothingAtAll)
{
    Init();
    // Takes away all that a hint could point at: the pieces are hidden as found, the regions are
    // disabled, and UpdateAll brings the split items up to date without time passing.
    for (const auto& entry : screen_->splitItems->Entries())
        for (const auto& piece : entry.item->GetPieces())
            piece.item->HideAndStartTimer();
    for (const auto& [id, region] : screen_->regions->Regions())
        region->SetEnabled(false);
    screen_->splitItems->UpdateAll(0.0f);
    panels_.clear();
    // A value that is neither 0 nor the 60 a successful hint sets, so any write to the cooldown
    // would show.
    screen_->hintCooldown = 5.0f;
    screen_->AcceptMessage(Message("FaerieISpyHint"));
    EXPECT_EQ(screen_->hintFlight, nullptr);
    EXPECT_EQ(screen_->hintCooldown, 5.0f);
    EXPECT_TRUE(panels_.empty());
}

TEST_F(Commands, HintToAPieceThenToARegionThroughItsSplitItem)
{
    Init();
    panels_.clear();
    screen_->AcceptMessage(Message("FaerieISpyHint"));
    ASSERT_NE(screen_->hintFlight, nullptr);
    EXPECT_FALSE(screen_->hintHasSecondLeg);
    EXPECT_EQ(screen_->hintCooldown, 60.0f);
    EXPECT_EQ(panels_, std::vector<std::string>{"QuestPanelDown:ResetFillable:"});
    Run(1.0f);
    EXPECT_EQ(Count("HintEnd"), 1);

    // Every piece found, the gate alone can be used: it needs the feather.
    for (const auto& entry : screen_->splitItems->Entries())
        for (const auto& piece : entry.item->GetPieces())
            piece.item->HideAndStartTimer();
    screen_->splitItems->UpdateAll(0.0f);
    // With the gate as the one enabled region and no piece left to find, the hint has a single
    // candidate. The gate needs the feather, so the flight goes to the feather first and from
    // there to the gate.
    for (const auto& [id, region] : screen_->regions->Regions())
        region->SetEnabled(id == "gate");
    sounds_.clear();
    screen_->AcceptMessage(Message("FaerieISpyHint"));
    ASSERT_TRUE(screen_->hintHasSecondLeg);
    EXPECT_EQ(screen_->hintFlight->GetPath().keys().back().value, Split("feather")->GetDescriptor()->GetPosition());
    EXPECT_EQ(screen_->hintSecondTarget, screen_->regions->FindRegion("gate")->GetHintPosition());
    const std::size_t before = screen_->hintEffects.size();
    // Long enough for the first leg to end and the second to begin, but not for the second to end:
    // one "HintEnd" now, two after the next 0.75 s.
    Run(0.75f);
    ASSERT_NE(screen_->hintFlight2, nullptr);
    EXPECT_EQ(Count("HintEnd"), 1);
    Run(0.75f);
    EXPECT_EQ(Count("HintEnd"), 2);
    EXPECT_GE(screen_->hintEffects.size(), before + 1);
}

TEST_F(Commands, IdleEventsClimbPauseInAMinigameAndKeepTheirLevel)
{
    Init();
    Run(5.0f);
    EXPECT_TRUE(Events().empty());  // off until the scripts turn them on
    screen_->AcceptMessage(Message("EnableIdleTimer"));
    // The waits grow with the level: 3 s to the first event, then 40, 50 and 60 s. Each run is a
    // little longer than its wait, to allow for rounding.
    Run(3.1f);
    EXPECT_TRUE(Has(Events(), "EventIdle:0"));
    EXPECT_EQ(screen_->idleLevel, 1);
    Run(40.1f);
    EXPECT_TRUE(Has(Events(), "EventIdle:2"));
    // A minigame stops the clock; afterwards it goes on with the same level.
    screen_->AcceptMessage(Message("StartMiniGame"));
    // Longer than the 50 s the next event needs, so a clock that kept running in the minigame
    // would give itself away.
    Run(60.0f);
    EXPECT_FALSE(Has(Events(), "EventIdle:3"));
    screen_->AcceptMessage(Message("EndMiniGame"));
    EXPECT_EQ(screen_->idleLevel, 2);
    Run(50.1f);
    EXPECT_TRUE(Has(Events(), "EventIdle:3"));
    // A find at level 3 keeps 3: the next event comes 60 s later.
    screen_->AcceptMessage(Message("ResetCounters"));
    EXPECT_EQ(screen_->idleLevel, 3);
    // ResetCounters starts the wait again but does not lower the level. 59.5 s stay below the 60 s
    // wait, and the next second crosses it.
    Run(59.5f);
    EXPECT_FALSE(Has(Events(), "EventIdle:4"));
    Run(1.0f);
    EXPECT_TRUE(Has(Events(), "EventIdle:4"));
    // The level does pass 1 after the first event, yet the event that follows carries the number
    // 2.
    EXPECT_FALSE(Has(Events(), "EventIdle:1"));
}

TEST_F(Commands, ShineEveryThirtySeconds)
{
    Init();
    // Stops just before the 30 s mark. A progress of 1 means at rest and a smaller one that the
    // shine is running; the next 0.3 s must start it on exactly one item.
    Run(29.9f, 0.1f);
    for (const auto& [id, item] : screen_->items->Items())
        EXPECT_EQ(item->GetShineProgress(), 1.0f) << id;
    Run(0.3f, 0.1f);
    int shining = 0;
    for (const auto& [id, item] : screen_->items->Items())
        shining += item->GetShineProgress() < 1.0f;
    EXPECT_EQ(shining, 1);
}

TEST_F(Commands, PauseContinueAndResetActOnTheLights)
{
    Init();
    QuestSplitItem* crystal = Split("crystal");
    for (const auto& piece : crystal->GetPieces())
        piece.item->OnFound();
    Core::kernel.AttachPending();
    ASSERT_EQ(Core::kernel.GetActiveCount(), 1u);
    screen_->AcceptMessage(Message("Pause"));
    EXPECT_TRUE(screen_->paused);
    screen_->AcceptMessage(Message("Continue"));
    EXPECT_FALSE(screen_->paused);
    screen_->AcceptMessage(Message("Reset"));
    // An update of no length gives the kernel the chance to drop the light before the count,
    // without moving time on.
    Core::kernel.Update(0.0f);
    EXPECT_EQ(Core::kernel.GetActiveCount(), 0u);
}

TEST_F(Commands, ScriptRegionAndMusicDips)
{
    Init();
    // The gate exists, but this message accepts script regions alone, so the log reports it as not
    // found.
    screen_->AcceptMessage(Message("ActivateLuaRegion", "gate"));  // not a script region
    EXPECT_EQ(log_.Count("Item not found: gate"), 1);
    screen_->AcceptMessage(Message("ActivateLuaRegion", "air_faerie_call"));
    EXPECT_TRUE(Has(Events(), "RegionFound:air_faerie_call"));
    EXPECT_TRUE(info_->IsRegionFound("air_faerie_call"));
    screen_->AcceptMessage(Message("StartFinishAirTrack"));
    EXPECT_EQ(screen_->trackFade, 1.0f);
    // 1 / 12 has no exact binary form, hence the comparison with a tolerance; the other rates and
    // depths here are exact.
    EXPECT_FLOAT_EQ(screen_->trackFadeRate, 1.0f / 12.0f);
    EXPECT_EQ(screen_->trackFadeDepth, -2.0f);
    Message change("ChangeTrackVolume");
    // This message brings its own rate and depth as variables, which replace those set by
    // StartFinishAirTrack.
    change.getVariables().setFloat("timeScaleChangeTrackV", 0.25f);
    change.getVariables().setFloat("changeTrackV", -0.5f);
    screen_->AcceptMessage(change);
    EXPECT_EQ(screen_->trackFadeRate, 0.25f);
    EXPECT_EQ(screen_->trackFadeDepth, -0.5f);
    screen_->hintCooldown = 12.5f;
    screen_->AcceptMessage(Message("SaveState"));
    // Zeroed between saving and loading, so that the 12.5 at the end can only come from LoadState.
    screen_->hintCooldown = 0.0f;
    screen_->AcceptMessage(Message("LoadState"));
    EXPECT_EQ(screen_->hintCooldown, 12.5f);
}

}  // namespace
