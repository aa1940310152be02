// The screen's stack, its message delivery and its input routing.

#include "screen_support.h"

#include "gui/StaticText.h"

using ::testing::HasSubstr;
using namespace screentest;

namespace {

// Checks the order in which the screen starts, stops and serves its layers, using a journal that
// handlers and input probes write to. The first fixture loads four layers and leaves the stack
// empty, for the stack and message tests. The second builds a stack of three with a debug layer
// beside it, for the input tests. Taking the journal also empties it, so a test takes it once
// after its preparations to compare what follows alone.
class ScreenStack : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        LoadSimpleLayers("ABCD");
    }
};

}  // namespace

TEST_F(ScreenStack, PushPopRemoveAndClearRunInitAndDeinitWhenAllowed)
{
    screen_->pushLayer(L("A"));
    screen_->pushLayer("B");
    screen_->pushLayer(L("C"));
    EXPECT_EQ(StackNames(), (Lines{"A", "B", "C"}));
    EXPECT_EQ(screen_->getMainLayerName(), "C");
    EXPECT_EQ(screen_->GetTopLayer(), L("C"));
    EXPECT_TRUE(screen_->isLayerOnScreen("B"));
    EXPECT_FALSE(screen_->isLayerOnScreen("D"));

    // B may not be deinitialised, so it leaves the stack without a Deinit line in the journal.
    L("B")->SetAllowDeinit(false);
    screen_->RemoveLayer("B");
    screen_->popLayer();
    EXPECT_EQ(StackNames(), (Lines{"A"}));
    screen_->Clear();
    EXPECT_TRUE(StackNames().empty());
    EXPECT_EQ(journal_.Take(), (Lines{"A Layer Init", "B Layer Init", "C Layer Init", "C Layer Deinit",
                                      "A Layer Deinit"}));
}

TEST_F(ScreenStack, EmptyStackAndUnknownNamesDoNothing)
{
    screen_->popLayer();
    EXPECT_EQ(screen_->GetTopLayer(), nullptr);
    EXPECT_EQ(screen_->getMainLayerName(), "");
    // Unknown names leave the stack and the transitions alone, but the log mentions them.
    screen_->pushLayer("Missing");
    screen_->RemoveLayer("Missing");
    screen_->eliminateLayer("Missing", "", 0);
    screen_->fadeToLayer("Missing", "", 0);
    screen_->appendLayer("Missing", "", 0);
    EXPECT_TRUE(StackNames().empty());
    EXPECT_FALSE(screen_->HasTransitions());
    EXPECT_TRUE(journal_.Take().empty());
    EXPECT_THAT(LogText(), HasSubstr("Missing"));
}

TEST_F(ScreenStack, PushingTwiceStacksTwiceAndRemoveTakesTheUpperEntry)
{
    screen_->pushLayer(L("A"));
    screen_->pushLayer(L("B"));
    screen_->pushLayer(L("A"));
    // The search runs from the top, so A, B, A becomes A, B. A gets its Deinit even though it is
    // still on the stack below.
    screen_->RemoveLayer("A");
    EXPECT_EQ(StackNames(), (Lines{"A", "B"}));
    EXPECT_EQ(journal_.Take(), (Lines{"A Layer Init", "B Layer Init", "A Layer Init", "A Layer Deinit"}));
}

TEST_F(ScreenStack, EveryStackChangeDropsTheMainQueueButNotThePostedOne)
{
    // Each change starts from the same state: A on the stack, one message in the main queue and
    // one posted.
    const std::vector<std::function<void()>> changes = {
        [this] { screen_->pushLayer(L("B")); },
        [this] { screen_->popLayer(); },
        [this] { screen_->RemoveLayer("A"); },
        [this] { screen_->Clear(); },
        [this] { screen_->eliminateLayers(1, "", 0); },
        [this] { screen_->eliminateLayer("A", "", 0); },
        [this] { screen_->LoadSnapShot(); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        screen_->pushLayer(L("A"));
        queue_.putMessage(Message("now"));
        queue_.putMessage(Message("post:later"));
        changes[i]();
        EXPECT_FALSE(queue_.HasMessages()) << "change " << i;
        EXPECT_EQ(queue_.GetPostedCount(), 1u) << "change " << i;
        queue_.ClearAll();
        // The eliminate calls may leave a transition behind. One second ends it, and Clear empties
        // the stack for the next change.
        screen_->Update(1.0f);
        screen_->Clear();
    }
}

TEST_F(ScreenStack, MessagesGoToTheirTargetOrTheTopAndAlwaysToTheDebugLayer)
{
    screen_->setDebugLayer("D");
    screen_->DispatchMessages();
    // The debug layer is not part of the stack, so it can be served while the stack is empty.
    queue_.putMessage(Message("toNobody"));  // empty stack: only the debug layer
    screen_->DispatchMessages();

    screen_->pushLayer(L("A"));
    screen_->pushLayer(L("B"));
    journal_.Take();
    Message toC("toC");
    toC.setTargetLayer("C");  // loaded, not on the screen
    queue_.putMessage(toC);
    // A target that does not exist is logged, and the message does not fall back to the top layer.
    // The debug layer still gets it.
    Message toMissing("toMissing");
    toMissing.setTargetLayer("Nowhere");
    queue_.putMessage(toMissing);
    queue_.putMessage(Message("toTop"));
    screen_->DispatchMessages();
    // Within one message the receiving layer comes before the debug layer, and the messages keep
    // the order they were put in.
    EXPECT_EQ(journal_.Take(), (Lines{"C toC ", "D toC ", "D toMissing ", "B toTop ", "D toTop "}));
    EXPECT_THAT(LogText(), HasSubstr("Nowhere"));
}

TEST_F(ScreenStack, HandlerPuttingAMessageIsServedByTheSameLoop)
{
    screen_->pushLayer(L("A"));
    journal_.Take();
    // The dispatch goes on until the queue is empty, so a message put by a handler is served in
    // the same call. A handler that answers its own message each time would keep the loop from
    // ending.
    HandlerOf("A").onMessage = [this](const Message& m) {
        if (m.is("first"))
            queue_.putMessage(Message("second"));
    };
    queue_.putMessage(Message("first"));
    screen_->DispatchMessages();
    EXPECT_EQ(journal_.Take(), (Lines{"A first ", "A second "}));
}

TEST_F(ScreenStack, HandlerThatPushesALayerDropsTheRestOfTheQueue)
{
    screen_->pushLayer(L("A"));
    journal_.Take();
    // pushLayer empties the main queue from inside the handler, so neither A nor the new top layer
    // B sees the second message.
    HandlerOf("A").onMessage = [this](const Message& m) {
        if (m.is("push"))
            screen_->pushLayer(L("B"));
    };
    queue_.putMessage(Message("push"));
    queue_.putMessage(Message("dropped"));
    screen_->DispatchMessages();
    EXPECT_EQ(journal_.Take(), (Lines{"A push ", "B Layer Init"}));
}

TEST_F(ScreenStack, PostedMessageArrivesOneFrameLaterPerPrefix)
{
    screen_->pushLayer(L("A"));
    journal_.Take();
    queue_.putMessage(Message("post:Fader"));
    // One prefix comes off per flush. The first frame turns this into "post:Twice", which is
    // posted again, the second into "Twice", and the third delivers it.
    queue_.putMessage(Message("post:post:Twice"));
    Frame(0.01f);
    EXPECT_TRUE(journal_.Take().empty());
    Frame(0.01f);
    EXPECT_EQ(journal_.Take(), (Lines{"A Fader "}));
    Frame(0.01f);
    EXPECT_EQ(journal_.Take(), (Lines{"A Twice "}));
}

TEST_F(ScreenStack, UpdateDeliversAgainOnlyWithLayersOnTheScreen)
{
    screen_->setDebugLayer("D");
    queue_.putMessage(Message("waiting"));
    screen_->Update(0.01f);
    // With an empty stack Update leaves the queue alone, even though a debug layer is set.
    EXPECT_TRUE(queue_.HasMessages());
    // The push drops "waiting", which is why the journal below has no line for it.
    screen_->pushLayer(L("A"));
    queue_.putMessage(Message("delivered"));
    screen_->Update(0.01f);
    EXPECT_EQ(journal_.Take(), (Lines{"A Layer Init", "A delivered ", "D delivered "}));
}

TEST_F(ScreenStack, SnapshotRoundTripThroughTheScriptFunctions)
{
    Lua_DoString("fadeNumber = 3 function GetFadeScreensNumber() return fadeNumber end"
                 " function SetFadeScreensNumber(n) restored = n end");
    screen_->pushLayer(L("A"));
    screen_->pushLayer(L("B"));
    screen_->StoreSnapShot();
    // Changing the number after the store shows that the snapshot keeps the value read at that
    // time, so 3 is restored and not 9.
    Lua_DoString("fadeNumber = 9");
    screen_->Clear();
    screen_->pushLayer(L("C"));
    journal_.Take();
    screen_->LoadSnapShot();
    EXPECT_EQ(StackNames(), (Lines{"A", "B"}));
    // The layers return as they were, without being started again, and C is replaced without a
    // Deinit.
    EXPECT_TRUE(journal_.Take().empty());  // no Init, no Deinit
    EXPECT_EQ(Bind::cast<int>(Bind::globals(Lua_MainState)["restored"]), 3);

    // A missing function is logged and stores 0.
    Lua_DoString("GetFadeScreensNumber = nil");
    screen_->StoreSnapShot();
    screen_->LoadSnapShot();
    EXPECT_EQ(Bind::cast<int>(Bind::globals(Lua_MainState)["restored"]), 0);
    EXPECT_THAT(LogText(), HasSubstr("GetFadeScreensNumber"));
}

TEST_F(ScreenStack, BackLayersScaleLeavesTheTop)
{
    screen_->pushLayer(L("A"));
    screen_->pushLayer(L("B"));
    screen_->pushLayer(L("C"));
    screen_->SetBackLayersScale(0.5f);
    EXPECT_EQ(L("A")->scale, 0.5f);
    EXPECT_EQ(L("B")->scale, 0.5f);
    EXPECT_EQ(L("C")->scale, 1.0f);
}

// --- input ---------------------------------------------------------------------

namespace {

// The stack is A, B, C from the bottom, with D as debug layer beside it. A is opaque, so input
// passes through C and B and goes no deeper than A.
class ScreenInput : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        LoadSimpleLayers("AbcD");  // B and C are input-transparent
        // Each probe covers a square of 100 at the corner, so (50, 50) hits them all and (500,
        // 500) misses them all. A press inside is journalled as "took", one outside as "down".
        for (const char* name : {"A", "B", "C", "D"})
            L(name)->AddWidget(std::make_unique<InputProbe>(std::string("w") + name, IRect(0, 0, 100, 100), journal_));
        screen_->pushLayer(L("A"));
        screen_->pushLayer(L("B"));
        screen_->pushLayer(L("C"));
        screen_->setDebugLayer(L("D"));
        journal_.Take();
    }
};

}  // namespace

TEST_F(ScreenInput, PressStopsAtTheFirstLayerThatTakesItOrIsOpaque)
{
    // C's probe takes the press, so B and A hear nothing. The debug layer gets it regardless.
    screen_->MouseDown(IPoint(50, 50));  // the transparent top takes it
    EXPECT_EQ(journal_.Take(), (Lines{"wC took", "wD took"}));
    screen_->MouseDown(IPoint(500, 500));  // nobody takes it: down to the opaque A
    EXPECT_EQ(journal_.Take(), (Lines{"wC down", "wB down", "wA down", "wD down"}));
}

TEST_F(ScreenInput, OtherEventsStopAtTheFirstOpaqueLayer)
{
    // Unlike a press, these events are not used up by the widget under the pointer, so C, B and A
    // each get them.
    screen_->MouseMove(IPoint(50, 50));
    screen_->MouseUp(IPoint(50, 50));
    screen_->MouseDoubleClick(IPoint(50, 50));
    screen_->MouseWheel(-1);
    EXPECT_EQ(journal_.Take(),
              (Lines{"wC move", "wB move", "wA move", "wD move", "wC up", "wB up", "wA up", "wD up", "wC double",
                     "wB double", "wA double", "wD double", "wC wheel -1", "wB wheel -1", "wA wheel -1",
                     "wD wheel -1"}));
    screen_->KeyPress(-13);
    EXPECT_EQ(journal_.Take(), (Lines{"wC KeyPress -13", "wB KeyPress -13", "wA KeyPress -13", "wD KeyPress -13"}));
}

TEST_F(ScreenInput, AShownTextFieldWhereTheKeysGoTakesTheTypingKeys)
{
    EXPECT_FALSE(screen_->TakesKey('F'));
    auto owned = std::make_unique<GUI::EditBox>("box", nullptr);
    // The layer takes ownership of the box, and this pointer is kept to hide and show it later.
    GUI::EditBox* box = owned.get();
    // The box sits in the bottom layer and still counts, because the two layers above it let input
    // through.
    L("A")->AddWidget(std::move(owned));
    for (int code : {int('F'), int('Q'), int('W'), int('Z'), int('0'), int('9'), int(' '), 8, 13})
        EXPECT_TRUE(screen_->TakesKey(code)) << code;
    // '@' is 64 and '[' is 91, the neighbours of 'A' to 'Z' at 65 to 90, so they test both ends of
    // the letter range.
    for (int code : {27, 37, 46, 112, 122, int('@'), int('[')})
        EXPECT_FALSE(screen_->TakesKey(code)) << code;
    box->setVisible(false);
    EXPECT_FALSE(screen_->TakesKey('F'));
    box->setVisible(true);
    // Off the screen's stack, the box has no keys.
    screen_->RemoveLayer("A");
    EXPECT_FALSE(screen_->TakesKey('F'));
}

TEST_F(ScreenInput, DuringATransitionOnlyMovesAndReleasesPassAndItsLayersGetNone)
{
    // C leaves in a transition that no Update moves on, so it is still running for the events
    // below.
    screen_->eliminateLayer("C", "", 0x80);
    screen_->MouseDown(IPoint(50, 50));
    screen_->MouseDoubleClick(IPoint(50, 50));
    screen_->MouseWheel(1);
    screen_->KeyPress(65);
    EXPECT_TRUE(journal_.Take().empty());
    screen_->MouseMove(IPoint(50, 50));
    screen_->MouseUp(IPoint(50, 50));
    // C's probe is missing from the list, since a layer in transition gets no input, while those
    // left on the stack still do.
    EXPECT_EQ(journal_.Take(), (Lines{"wB move", "wA move", "wD move", "wB up", "wA up", "wD up"}));
}

TEST_F(ScreenInput, AWidgetChangingTheStackDoesNotDisturbTheWalk)
{
    screen_->Clear();
    screen_->pushLayer(L("A"));
    screen_->pushLayer(L("B"));
    journal_.Take();
    // B's widget pops B while the move goes down.
    struct Popper : InputProbe {
        using InputProbe::InputProbe;
        Core::ScreenImpl* screen = nullptr;
        void MouseMove(const IPoint& p) override
        {
            InputProbe::MouseMove(p);
            screen->popLayer();
        }
    };
    auto popper = std::make_unique<Popper>("popper", IRect(0, 0, 10, 10), journal_);
    popper->screen = screen_.get();
    L("B")->AddWidget(std::move(popper));
    // B is already off the stack when its other probe is served, and the walk still goes on to A
    // and D. It must not depend on the live stack, which a widget can change under it.
    screen_->MouseMove(IPoint(5, 5));
    EXPECT_EQ(journal_.Take(), (Lines{"popper move", "B Layer Deinit", "wB move", "wA move", "wD move"}));
    EXPECT_EQ(StackNames(), (Lines{"A"}));
}
