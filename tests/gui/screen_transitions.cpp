// The screen's transitions: timing, what each kind does to the stack, their
// scripts, and the switch to alternative layers.

#include "screen_support.h"

using namespace screentest;

namespace {

// Starts transitions on a real screen and advances them by hand: time passes only through the step
// given to Update, so a test can stop before, at or after an end. Handlers run inside the calls
// that start and end transitions, and their lines go to the shared journal. Taking the journal
// empties it, so a check sees only what came since the last take. The base SetUp must run first,
// because it makes the temporary folder that the layer file is written to.
class ScreenTransitions : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        LoadSimpleLayers("ABC");
    }
};

}  // namespace

TEST_F(ScreenTransitions, FadeWithNoFlagsReplacesTheStackAtTheNextUpdate)
{
    screen_->pushLayer(L("A"));
    screen_->pushLayer(L("B"));
    journal_.Take();
    // With flags 0 the transition has no length, yet it still waits for an Update, and a step of 0
    // is enough. C gets its Init at the start, while the old stack stays in place until the end.
    screen_->fadeToLayer(L("C"), "", 0);
    EXPECT_EQ(journal_.Take(), (Lines{"C Layer Init"}));
    EXPECT_EQ(StackNames(), (Lines{"A", "B"}));
    EXPECT_TRUE(screen_->HasTransitions());
    screen_->Update(0.0f);
    // The old layers leave from the top down, so B comes before A.
    EXPECT_EQ(journal_.Take(), (Lines{"B Layer Deinit", "A Layer Deinit"}));
    EXPECT_EQ(StackNames(), (Lines{"C"}));
    EXPECT_FALSE(screen_->HasTransitions());
}

TEST_F(ScreenTransitions, AppendEndsAfterHalfASecondOrAWholeOneWithTheSlowFlag)
{
    struct Case {
        int flags;
        // The first is a moment inside the transition, the second its whole length. Adding 0x100
        // to 0x80 doubles that length from 0.5 to 1.0. The two steps, such as 0.25 and 0.25, are
        // exact in binary, so their sum meets the end without a rounding gap.
        float before, after;
    };
    for (const Case& c : {Case{0x80, 0.25f, 0.5f}, Case{0x180, 0.5f, 1.0f}}) {
        // The first round leaves B on the stack, where the check before the end would find it.
        screen_->Clear();
        screen_->pushLayer(L("A"));
        screen_->appendLayer(L("B"), "", c.flags);
        screen_->Update(c.before);
        EXPECT_FALSE(screen_->isLayerOnScreen("B")) << c.flags;
        screen_->Update(c.after - c.before);
        EXPECT_EQ(StackNames(), (Lines{"A", "B"})) << c.flags;
        EXPECT_FALSE(screen_->HasTransitions()) << c.flags;
    }
}

TEST_F(ScreenTransitions, EliminatedLayerLeavesAtOnceIsStillUpdatedAndDeinitsAtTheEnd)
{
    auto probe = std::make_unique<InputProbe>("wB", IRect(0, 0, 100, 100), journal_);
    probe->recordUpdates = true;
    L("B")->AddWidget(std::move(probe));
    screen_->pushLayer(L("A"));
    screen_->pushLayer(L("B"));
    journal_.Take();
    screen_->eliminateLayer("B", "", 0x80);
    EXPECT_FALSE(screen_->isLayerOnScreen("B"));
    EXPECT_EQ(screen_->getMainLayerName(), "A");
    screen_->Update(0.25f);
    // Halfway through, the layer is off the stack but its widgets still get updates. The step that
    // ends the transition brings only the Deinit, with no further widget update.
    EXPECT_EQ(journal_.Take(), (Lines{"wB update"}));
    screen_->Update(0.25f);
    EXPECT_EQ(journal_.Take(), (Lines{"B Layer Deinit"}));
}

TEST_F(ScreenTransitions, EliminateLayersClampsItsCountAndTakesTheTopFirst)
{
    screen_->pushLayer(L("A"));
    screen_->pushLayer(L("B"));
    journal_.Take();
    // Five are asked for and two are there, so both go. The stack is empty at once, but the Deinit
    // messages wait for the next Update.
    screen_->eliminateLayers(5, "", 0);
    EXPECT_TRUE(StackNames().empty());
    screen_->Update(0.0f);
    EXPECT_EQ(journal_.Take(), (Lines{"B Layer Deinit", "A Layer Deinit"}));

    screen_->eliminateLayer("", 0);  // the top of an empty stack: an empty transition
    screen_->Update(0.0f);
    EXPECT_FALSE(screen_->HasTransitions());
}

TEST_F(ScreenTransitions, ScriptRunsAfterTheStackChangeAndTheDroppedQueue)
{
    // The Lua state outlives a single test, so a value left from an earlier run could pass for
    // this one's.
    Lua_DoString("ended = nil");
    screen_->pushLayer(L("A"));
    queue_.putMessage(Message("stale"));
    screen_->fadeToLayer(L("B"), "ended = 'yes'", 0);
    // Puts a message from inside the Deinit. The queue is empty afterwards, so it is dropped after
    // the handlers have run. The message put before the fade goes too: the journal has no line for
    // it.
    HandlerOf("A").onMessage = [this](const Message& m) {
        if (m.is("Layer", "Deinit"))
            queue_.putMessage(Message("fromDeinit"));
    };
    screen_->Update(0.0f);
    EXPECT_EQ(Bind::cast<std::string>(Bind::globals(Lua_MainState)["ended"]), "yes");
    EXPECT_EQ(journal_.Take(), (Lines{"A Layer Init", "B Layer Init", "A Layer Deinit"}));
    EXPECT_FALSE(queue_.HasMessages());
}

TEST_F(ScreenTransitions, HandlersMayStartOrDropTransitionsWhileOneEnds)
{
    screen_->pushLayer(L("A"));
    journal_.Take();
    // A's Deinit, run as the fade to B ends, starts another transition.
    HandlerOf("A").onMessage = [this](const Message& m) {
        if (m.is("Layer", "Deinit"))
            screen_->appendLayer(L("C"), "", 0);
    };
    // The append is made while Update is still walking the transitions, so that walk must cope
    // with its list growing. C has flags 0 and therefore ends within the same call.
    screen_->fadeToLayer(L("B"), "", 0);
    screen_->Update(0.0f);
    EXPECT_EQ(StackNames(), (Lines{"B", "C"}));  // the new one is advanced in the same walk
    EXPECT_FALSE(screen_->HasTransitions());
    EXPECT_EQ(journal_.Take(), (Lines{"B Layer Init", "A Layer Deinit", "C Layer Init"}));
}

// --- alternative layers -----------------------------------------------------------

namespace {

// Two layers share the name A, and the alternative one writes its journal lines as A'. B has no
// alternative, so it shows what a switch does to a layer it cannot replace.
class AlternativeLayers : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        LoadLayers("<Layer name=\"A\"><Handler/></Layer><Layer name=\"A\" alternative=\"true\"><Handler/></Layer>"
                   "<Layer name=\"B\"><Handler/></Layer>");
        alternativeA_ = gui_.GetLayer("A", true);
        screen_->pushLayer(L("A"));
        screen_->pushLayer(L("B"));
        journal_.Take();
    }
    Layer* alternativeA_ = nullptr;
};

}  // namespace

TEST_F(AlternativeLayers, SwitchCrossFadesToTheAlternativesAndKeepsTheOthers)
{
    ASSERT_NE(alternativeA_, L("A"));
    screen_->SwitchAlternativeLayers(true);
    EXPECT_TRUE(gui_.AreAlternativeLayersOn());
    EXPECT_TRUE(screen_->IsAlternativeOn());
    EXPECT_EQ(journal_.Take(), (Lines{"A' Layer Init"}));
    EXPECT_TRUE(screen_->HasTransitions());
    screen_->Update(0.5f);
    // Compares pointers, because both versions of the layer answer to the name A.
    EXPECT_EQ(screen_->GetLayers(), (std::vector<Layer*>{alternativeA_, L("B")}));
    EXPECT_EQ(journal_.Take(), (Lines{"A Layer Deinit"}));
    EXPECT_FALSE(L("B")->IsAllowDeinit());  // kept layers stay so
    // Without the second argument the lookup follows the switch, so the same name now gives the
    // other layer.
    EXPECT_EQ(gui_.getLayer("A"), alternativeA_);
}

TEST_F(AlternativeLayers, SwitchAskedDuringATransitionWaitsForItsEnd)
{
    // A is already on the stack. The append only serves to keep a half-second transition running
    // when the switch is asked for.
    screen_->appendLayer(L("A"), "", 0x80);
    screen_->SwitchAlternativeLayers(true);
    EXPECT_FALSE(screen_->IsAlternativeOn());
    screen_->Update(0.5f);  // the append ends; the pending switch starts
    EXPECT_TRUE(screen_->IsAlternativeOn());
    EXPECT_TRUE(screen_->HasTransitions());
}

TEST_F(AlternativeLayers, SwitchingBackBeforeTheEndDropsTheTransition)
{
    screen_->SwitchAlternativeLayers(true);
    // No Update came between the two calls, so the stack had not yet changed and dropping the
    // transition leaves it as it was.
    screen_->SwitchAlternativeLayers(false);
    EXPECT_FALSE(screen_->IsAlternativeOn());
    EXPECT_FALSE(gui_.AreAlternativeLayersOn());
    EXPECT_FALSE(screen_->HasTransitions());
    EXPECT_EQ(StackNames(), (Lines{"A", "B"}));
}

TEST_F(AlternativeLayers, NothingToReplaceStartsNoTransition)
{
    screen_->Clear();
    screen_->pushLayer(L("B"));
    journal_.Take();
    screen_->SwitchAlternativeLayers(true);
    EXPECT_FALSE(screen_->HasTransitions());
    // A switch that starts a cross-fade leaves this false on B; here no transition starts, and B
    // may still be deinitialised.
    EXPECT_TRUE(L("B")->IsAllowDeinit());
    EXPECT_TRUE(journal_.Take().empty());
}
