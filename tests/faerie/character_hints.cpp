// The faerie's hints, messages and presses, and the widget that shows one
// faerie on a screen.

#include "character_support.h"

#include <tinyxml.h>

#include "game/faerie/FaerieWidget.h"
#include "game/state/GameInfo.h"
#include "game/widgets/SpeechWindow.h"
#include "game/widgets/MessageReceiver.h"
#include "gui/GUIManager.h"
#include "gui/widget_support.h"
#include "render/ResourceManagerImpl.h"
#include "render/device_fixture.h"
#include "support/TestFont.h"

namespace {

using faerietest::FaerieTest;

// Tests of how a faerie opens, times, closes and reports her hints, and of how the widget forwards
// updates, drawing, presses and messages to her. The fixture needs a device window, a font, a
// GameInfo and a one-row text table before a speech window can show anything. Tests build a "show
// hint" message with Hint(), hand it to AcceptMessage and step time with Frame or Frames. They
// then read the hint's public state, or the script calls that calls_ recorded. Teardown undoes the
// setup with the window closed last.
class HintTest : public FaerieTest {
protected:
    void SetUp() override
    {
        window_ = OpenDeviceWindow(800, 600);
        ASSERT_NE(window_, nullptr);
        testsupport::LoadTestFont("arial", 20);
        FaerieTest::SetUp();
        gameInfo_ = std::make_unique<GameInfo>();
        gameInfo_->SetSaveFolder(dir_.Path());
        gameInfo_->SetReadingFactor(1.0f);
        Write("texts.xml", "<Workbook xmlns='urn:schemas-microsoft-com:office:spreadsheet' "
                           "xmlns:ss='urn:schemas-microsoft-com:office:spreadsheet'><Worksheet ss:Name='T'><Table>"
                           "<Row><Cell><Data ss:Type='String'>Id</Data></Cell><Cell><Data ss:Type='String'>Style"
                           "</Data></Cell><Cell><Data ss:Type='String'>English</Data></Cell></Row>"
                           "<Row><Cell><Data ss:Type='String'>Hello</Data></Cell><Cell><Data ss:Type='String'>"
                           "font=arial</Data></Cell><Cell><Data ss:Type='String'>Hello faerie</Data></Cell></Row>"
                           "</Table></Worksheet></Workbook>");
        // This table holds one text id, "Hello", so any other id stands for an unknown text. It
        // must be loaded before a test sends a hint, because the reading time is worked out from
        // the text found here.
        ASSERT_TRUE(Core::resourceManager.LoadTextTableXml("texts.xml"));
        faerie_->CreateSpeechWindow();
        ShowNow();
    }
    void TearDown() override
    {
        // The faerie's own teardown goes first, while the texts, gameInfo_ and the device still
        // exist. The window goes last.
        FaerieTest::TearDown();
        Core::resourceManager.ClearTexts();
        gameInfo_.reset();
        CloseDeviceWindow(window_);
    }

    // An empty type or state leaves its variable unset instead of setting an empty string, so a
    // test can cover a message that lacks it. The position is the same (400, 300) for each hint,
    // which later anchor checks rely on.
    Message Hint(const std::string& type, const std::string& state = "", const std::string& text = "Hello")
    {
        Message m("show hint", text);
        if (!type.empty())
            m.getVariables().setString("type", type);
        if (!state.empty())
            m.getVariables().setString("newTutorialState", state);
        m.getVariables().setPoint("hintPos", IPoint(400, 300));
        return m;
    }
    // Frames until the bubble is fully shown.
    void Settle() { Frames(5, 0.1f); }

    std::unique_ptr<Platform::GLWindow> window_;
    std::unique_ptr<GameInfo> gameInfo_;
};

TEST_F(HintTest, AHintWithoutATypeIsATimerThatClosesAfterItsReadingTime)
{
    faerie_->AcceptMessage(Hint(""));
    FaerieHint& hint = faerie_->hint;
    ASSERT_EQ(hint.state, FaerieHint::Open);
    EXPECT_EQ(hint.kind, FaerieHint::Timer);
    // "Hello faerie" has 11 characters without its space. At 5 a second and a reading factor of 1
    // that is 2.2 s.
    EXPECT_NEAR(hint.readingTime, 11.0f / 5.0f, 1e-4f);
    EXPECT_EQ(hint.bubble, faerie_->GetSpeechWindow());
    EXPECT_EQ(hint.bubble->GetAnchor(), IPoint(400, 300));
    // 21 frames make 2.1 s, just short of the 2.2 s reading time. The two frames after them reach
    // 2.3 s, so float rounding in the sum cannot decide the result.
    Frames(21, 0.1f);
    EXPECT_EQ(hint.state, FaerieHint::Open);
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_NE(hint.state, FaerieHint::Open);
    Frames(10, 0.1f);
    EXPECT_EQ(hint.state, FaerieHint::Closed) << "closed once the bubble has faded";

    // An unknown text reads in no time and closes at its first update.
    faerie_->AcceptMessage(Hint("TIMER", "", "NoSuchText"));
    EXPECT_EQ(hint.state, FaerieHint::Open);
    // A frame of zero length is enough: with a reading time of 0 the hint is already due, whatever
    // time has passed.
    Frame(0.0f);
    EXPECT_NE(hint.state, FaerieHint::Open);
}

TEST_F(HintTest, AnOkHintIgnoresPressesInItsFirstSecondThenClosesOnAny)
{
    faerie_->AcceptMessage(Hint("OK"));
    EXPECT_TRUE(faerie_->GetSpeechWindow()->GetShowClickHint());
    Settle();
    // Settle() has run 0.5 s, so this press falls in the first second. It is refused by the hint
    // and passed to the script, whose recorder answers false here.
    EXPECT_FALSE(faerie_->MouseDown(IPoint(5, 5)));
    EXPECT_EQ(calls_.Count("CheckFaerieMouseDown(air)"), 1) << "early presses go on to the script";
    // Six more frames bring the hint to 1.1 s, past the second in which presses are ignored. The
    // point (5, 5) shows that an OK hint does not ask where the press lands.
    Frames(6, 0.1f);
    EXPECT_TRUE(faerie_->MouseDown(IPoint(5, 5)));
    EXPECT_EQ(faerie_->hint.state, FaerieHint::Closing);
    // The count stays at 1 because the press that closes the hint is used up by it and does not
    // reach the script.
    EXPECT_EQ(calls_.Count("CheckFaerieMouseDown(air)"), 1);
    Frames(100, 0.1f);
    EXPECT_EQ(faerie_->hint.state, FaerieHint::Closed) << "no timer";
}

TEST_F(HintTest, ANoButtonsHintClosesOnlyByCommand)
{
    faerie_->AcceptMessage(Hint("NOBUTTONS"));
    Settle();
    // Ten seconds is far beyond the 2.2 s this text would get as a timer, so an open hint
    // afterwards shows that no timer runs.
    Frames(100, 0.1f);
    const IRect rect = faerie_->hint.GetRect();
    // Even the middle of the hint's own rectangle does not take the press. Only the HideHint
    // message below closes this kind.
    EXPECT_FALSE(faerie_->MouseDown(IPoint(rect.x + rect.width / 2, rect.y + rect.height / 2)));
    EXPECT_EQ(faerie_->hint.state, FaerieHint::Open);
    faerie_->AcceptMessage(Message("HideHint"));
    EXPECT_EQ(faerie_->hint.state, FaerieHint::Closing);
}

TEST_F(HintTest, ATimerHintIsTakenByAPressInsideItsBubble)
{
    faerie_->AcceptMessage(Hint("TIMER"));
    Settle();
    // 1.1 s in all, still under the 2.2 s reading time. The press and not the timer must be what
    // closes the hint.
    Frames(6, 0.1f);
    SpeechWindow& bubble = *faerie_->GetSpeechWindow();
    // The search walks the screen in steps of 4 pixels for a point in the bubble but not on the
    // faerie, so that the bubble alone can account for the press being taken. An x of -1 means
    // nothing found yet and also keeps both loops running.
    IPoint inside(-1, -1);
    for (int y = 0; y < 600 && inside.x < 0; y += 4)
        for (int x = 0; x < 800 && inside.x < 0; x += 4)
            if (bubble.HitTest(IPoint(x, y)) && faerie_->HitTest(IPoint(x, y)) != 1)
                inside = IPoint(x, y);
    ASSERT_GE(inside.x, 0);
    EXPECT_FALSE(faerie_->MouseDown(IPoint(5, 590))) << "outside the bubble";
    EXPECT_TRUE(faerie_->MouseDown(inside));
    EXPECT_EQ(faerie_->hint.state, FaerieHint::Closing);
    // The same point is refused now, since a hint that is already closing takes no more presses.
    EXPECT_FALSE(faerie_->MouseDown(inside));
}

TEST_F(HintTest, TheTutorialStateIsReportedOnceWhenTheHintCloses)
{
    faerie_->AcceptMessage(Hint("OK", "Step1"));
    // While it is open a new hint is dropped but its state is taken.
    faerie_->AcceptMessage(Hint("OK", "Step2", "Other"));
    EXPECT_EQ(faerie_->hint.textId, "Hello");
    // The replaced state waits for the close. The first HideHint reports Step2, and the second
    // HideHint and the Hide add nothing, which keeps the count at 1.
    EXPECT_EQ(calls_.Count("SetTutorialState(Step2,air)"), 0);
    faerie_->AcceptMessage(Message("HideHint"));
    faerie_->AcceptMessage(Message("HideHint"));
    faerie_->Hide(false, false);
    EXPECT_EQ(calls_.Count("SetTutorialState(Step2,air)"), 1);
    EXPECT_EQ(calls_.Count("SetTutorialState(Step1,air)"), 0);

    // The script method empties it first: nothing is reported.
    Frames(10, 0.1f);
    // She has to be shown again because the Hide above put her away, and the second half needs a
    // fresh hint.
    ShowNow();
    faerie_->AcceptMessage(Hint("OK", "Step3"));
    faerie_->HideHintQuietly();
    faerie_->Hide(false, false);
    EXPECT_EQ(calls_.Count("SetTutorialState(Step3,air)"), 0);
}

TEST_F(HintTest, FollowOnlyHoldsTheBubbleAtItsPoint)
{
    Message m = Hint("NOBUTTONS");
    m.getVariables().setBool("Follow", true);
    faerie_->AcceptMessage(m);
    // Both the bubble and the faerie are moved by hand. After one frame the anchor is back at the
    // hint's (400, 300), so the update restores the hint's point and does not take the faerie's
    // new place.
    faerie_->GetSpeechWindow()->SetAnchor(IPoint(10, 10), math::Vector3(5.0f, 0.0f, 0.0f));
    faerie_->SetPosition(600, 100);
    Frame(0.1f);
    EXPECT_EQ(faerie_->GetSpeechWindow()->GetAnchor(), IPoint(400, 300));
    EXPECT_TRUE(faerie_->hint.follow);
}

TEST_F(HintTest, UnknownOrientationsAreLoggedAndKnownOnesChooseTheSide)
{
    guitest::LogCapture log;
    struct Case {
        const char* orient;
        int side;
    };
    for (const Case c : {Case{"right", 1}, Case{"right_top", 2}, Case{"left", 0}, Case{"up", 0}}) {
        // An open hint would drop the next message, so each case starts from a closed one.
        faerie_->hint.CloseAtOnce();
        Message m = Hint("OK");
        m.getVariables().setString("orient", c.orient);
        faerie_->AcceptMessage(m);
        EXPECT_EQ(faerie_->GetSpeechWindow()->GetSide(), c.side) << c.orient;
    }
    // "left" and "up" both give side 0, so the side alone cannot tell a known value from an
    // unknown one. One logged error over four cases shows that only "up" was rejected.
    EXPECT_EQ(log.Count("AddText... Error!"), 1);
    EXPECT_EQ(log.Count("Used non support string value for orient: \"up\". Text id: Hello"), 1);
}

TEST_F(HintTest, APressOnAHiddenFaerieStillAsksTheScript)
{
    faerie_->Hide(true, true);
    // Hiding may record calls of its own. Clearing them allows the exact comparison at the end,
    // which also shows that HitTest calls no script.
    calls_.Clear();
    calls_.mouseDownAnswer = true;
    // The result is the script's answer, set to true just above, and not a hit on the faerie,
    // whose HitTest gives 0 at the same point.
    EXPECT_TRUE(faerie_->MouseDown(IPoint(0, 0)));
    EXPECT_EQ(faerie_->HitTest(IPoint(0, 0)), 0);
    EXPECT_EQ(calls_.lines, (std::vector<std::string>{"CheckFaerieMouseDown(air)"}));
}

TEST_F(HintTest, TheJarMessagesGoToTheJarsReceiver)
{
    struct Receiver : MessageReceiver {
        Receiver() : MessageReceiver("banka_down") {}
        void Receive(std::string text) override { texts.push_back(text); }
        std::vector<std::string> texts;
    } jar;
    faerie_->AcceptMessage(Message("add banka animation", "Shake"));
    EXPECT_TRUE(jar.texts.empty()) << "outside the jar";
    // Opening the jar is passed on even before ShowBanka, while the animation message is dropped
    // until she is inside. That is why the list below holds "Shake" once.
    faerie_->AcceptMessage(Message("add open banka"));
    faerie_->ShowBanka();
    faerie_->AcceptMessage(Message("add banka animation", "Shake"));
    EXPECT_EQ(jar.texts, (std::vector<std::string>{"open banka", "play animation:Shake"}));
    // The jar is left at the next hide.
    faerie_->HideBanka();
    faerie_->Hide(true, true);
    EXPECT_FALSE(faerie_->inJar);
    EXPECT_FLOAT_EQ(faerie_->jarScale, 1.0f);
}

TEST_F(HintTest, TheSwitchMessagesAndTheReset)
{
    faerie_->AcceptMessage(Message("hide wand"));
    EXPECT_FALSE(faerie_->wandShown);
    faerie_->AcceptMessage(Message("hide wings"));
    EXPECT_FALSE(faerie_->upperWings.loaded);
    EXPECT_FLOAT_EQ(faerie_->wingEffectAlpha, 0.0f);
    faerie_->AcceptMessage(Message("show wings"));
    EXPECT_TRUE(faerie_->lowerWings.loaded);
    faerie_->AcceptMessage(Message("play sample", "Ding"));
    EXPECT_EQ(calls_.Count("sample Ding"), 1);
    faerie_->AcceptMessage(Message("unknown"));

    // The hint and the wait give Reset something to discard: an open hint with an unreported
    // state, and a queue that is not empty.
    faerie_->AcceptMessage(Hint("OK", "Pending"));
    faerie_->AddWait(3.0f);
    calls_.Clear();
    faerie_->AcceptMessage(Message("Reset"));
    EXPECT_EQ(faerie_->state, Faerie::Hidden);
    EXPECT_TRUE(faerie_->queue.empty());
    EXPECT_TRUE(faerie_->wandEffectSuppressed);
    EXPECT_EQ(faerie_->currentAnimation, "FreeFlyAnimation");
    // The comparison is exact. A SetTutorialState call for "Pending" would add a line, so Reset
    // clears the state without reporting it, unlike an ordinary close.
    EXPECT_EQ(calls_.lines, (std::vector<std::string>{"stop 7", "SetCurrentTutorialState(air,)"}))
        << "the pending state is dropped";
}

TEST_F(HintTest, AHintKeepsItsTextWhenTheTableIsCleared)
{
    faerie_->AcceptMessage(Hint("NOBUTTONS"));
    // The hint must keep its text alive by itself, because updating and drawing go on using it
    // after the table has let go of it.
    Core::resourceManager.ClearTexts();
    Frames(3, 0.1f);
    faerie_->Draw();
    ASSERT_NE(faerie_->hint.text, nullptr);
    EXPECT_EQ(faerie_->hint.text->ToString(), "Hello faerie");
}

TEST_F(HintTest, ANewBubbleReplacesTheOldOneAndClosesTheHint)
{
    faerie_->AcceptMessage(Hint("OK", "S"));
    SpeechWindow* old = faerie_->GetSpeechWindow();
    faerie_->CreateSpeechWindow();
    EXPECT_NE(faerie_->GetSpeechWindow(), nullptr);
    EXPECT_EQ(faerie_->hint.bubble, faerie_->GetSpeechWindow());
    EXPECT_EQ(faerie_->hint.state, FaerieHint::Closed);
    // Replacing the bubble counts as a close, so the tutorial state is reported here as it is
    // after HideHint.
    EXPECT_EQ(calls_.Count("SetTutorialState(S,air)"), 1);
    (void)old;
    Frames(2, 0.1f);
    faerie_->Draw();
}

// ---- the widget ----

std::unique_ptr<FaerieWidget> MakeWidget(const std::string& element)
{
    // The document is destroyed on return, so the widget must take all it needs from the element
    // in its constructor and keep no pointer to it. The faerie's name goes into the XML unescaped
    // and has to be plain text.
    TiXmlDocument doc;
    doc.Parse(("<FaerieWidget name='W' faerie='" + element + "'/>").c_str());
    return std::make_unique<FaerieWidget>("W", doc.RootElement());
}

TEST_F(HintTest, TheWidgetShowsItsFaerieAndGivesHerANewBubble)
{
    SpeechWindow* before = faerie_->GetSpeechWindow();
    auto widget = MakeWidget("air");
    EXPECT_EQ(widget->GetFaerie(), faerie_.get());
    EXPECT_TRUE(widget->IsStatic());
    EXPECT_NE(faerie_->GetSpeechWindow(), before);
    faerie_->FlyTo("", IPoint(100, 0), 1.0f);
    widget->Draw();
    // Half of a one-second flight. That she moves shows the widget's Update drives the faerie.
    widget->Update(0.5f);
    EXPECT_GT(faerie_->position.x, 0.0f);
    EXPECT_EQ(widget->QueryState(Message("x")).getPublisher(), "0");

    struct Case {
        const char* data;
        bool debug;
    };
    // The cases share one widget and depend on their order: the first "100" turns debug on, "101"
    // and "x" leave it alone, and the second "100" turns it off.
    for (const Case c : {Case{"100", true}, Case{"101", true}, Case{"x", true}, Case{"100", false}})
    {
        widget->AcceptMessage(Message("KeyPress", c.data));
        EXPECT_EQ(widget->IsDebug(), c.debug) << c.data;
    }
    faerie_->AcceptMessage(Hint("OK"));
    widget->AcceptMessage(Message("HideHint"));
    EXPECT_EQ(faerie_->hint.state, FaerieHint::Closing);
    widget->AcceptMessage(Message("Reset"));
    EXPECT_EQ(faerie_->state, Faerie::Hidden);
}

TEST_F(HintTest, AWidgetOfAnUnknownFaerieDoesNothing)
{
    SpeechWindow* before = faerie_->GetSpeechWindow();
    // One name matches no faerie and the other is empty. Both leave the widget with a null faerie,
    // and each call below must cope with that.
    for (const char* element : {"stone", ""}) {
        auto widget = MakeWidget(element);
        EXPECT_EQ(widget->GetFaerie(), nullptr);
        widget->Update(0.1f);
        widget->Draw();
        EXPECT_FALSE(widget->MouseDown(IPoint(0, 0)));
        widget->AcceptMessage(Message("Reset"));
        widget->AcceptMessage(Message("KeyPress", "100"));
        EXPECT_FALSE(widget->IsDebug());
        EXPECT_EQ(widget->QueryState(Message()).getPublisher(), "0");
    }
    EXPECT_EQ(faerie_->GetSpeechWindow(), before) << "no new bubble";
    EXPECT_EQ(faerie_->state, Faerie::Shown);
    EXPECT_TRUE(calls_.lines.empty());
}

TEST_F(HintTest, TheWidgetPassesReleasesAndMovesToTheGadgetsOfAnOpenHint)
{
    struct Gadget : FaerieHintGadget {
        explicit Gadget(std::vector<std::string>& log) : log(log) {}
        void Update(float) override { log.push_back("update"); }
        void Draw() override { log.push_back("draw"); }
        void SetAlpha(float) override { log.push_back("alpha"); }
        void MouseUp(const IPoint&) override { log.push_back("up"); }
        void MouseMove(const IPoint&) override { log.push_back("move"); }
        std::vector<std::string>& log;
    };
    std::vector<std::string> log;
    auto widget = MakeWidget("air");
    // The gadget is added before any hint is open, so the first MouseUp can show that a closed
    // hint passes nothing on. Opening the hint keeps the gadget.
    faerie_->hint.gadgets.push_back(std::make_unique<Gadget>(log));
    widget->MouseUp(IPoint(1, 1));
    EXPECT_TRUE(log.empty()) << "no hint open";
    faerie_->AcceptMessage(Hint("OK"));
    widget->MouseUp(IPoint(1, 1));
    widget->MouseMove(IPoint(1, 1));
    widget->Draw();
    widget->Update(0.1f);
    // Draw sets the gadget's alpha before drawing it, and opening the hint calls none of these
    // methods.
    EXPECT_EQ(log, (std::vector<std::string>{"up", "move", "alpha", "draw", "update"}));
}

}  // namespace
