// The field's faerie widget: its state table, pause and enable flags, the
// commands it passes on, and its one registration.

#include "game/faerie/MyFaerieWidget.h"

#include "foundation/Log.h"
#include "game/faerie/Faerie.h"
#include "game/faerie/FaerieCalls.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using testsupport::ReadFile;
using testsupport::TempFolder;

namespace {

// Moves on by one character after each hit, so overlapping hits count too: "aa" is found twice in
// "aaa".
int Count(const std::string& text, const std::string& piece)
{
    int n = 0;
    for (std::size_t pos = text.find(piece); pos != std::string::npos; pos = text.find(piece, pos + 1))
        ++n;
    return n;
}

// The log, the faerie calls and the list of faeries are global, so each test sets them up anew.
// The vector holds the faeries while Find looks them up by element, and TearDown lets them go
// before it takes the calls away.
class MyFaerieWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.Made());
        Log::Instance().Open(dir_ / "log.htm", true);
        FaerieCalls calls;
        calls.play = [](const std::string&, bool, float) { return 1; };
        calls.playSample = [](const std::string&) {};
        calls.stopSample = [](int) {};
        calls.callWithString = [](const char*, const std::string&) {};
        calls.callWithMessage = [](const char*, const Message&) {};
        // Notes each press as "function:element" and accepts it for the element in takesPresses
        // alone, so a test can see both who was asked and in what order.
        calls.callWithStringBool = [this](const char* function, const std::string& text) {
            presses.push_back(std::string(function) + ":" + text);
            return text == takesPresses;
        };
        SetFaerieCalls(calls);
        for (const char* element : {"air", "fire", "earth", "water"}) {
            faeries.push_back(Faerie::Create(element));
            faeries.back()->name = element;
        }
    }
    void TearDown() override
    {
        faeries.clear();
        // The press call holds a pointer to this fixture, so it must not stay installed after the
        // test ends.
        SetFaerieCalls({});
        Log::Instance().Close();
    }

    // Dereferences the result of Find at once, so the element must be one of the four created in
    // SetUp.
    Faerie& F(const char* element) { return *Faerie::Find(element); }
    // Puts the faerie into its shown state at full alpha before the command, so the tests need not
    // run frames until it has appeared.
    void ShowNow(MyFaerieWidget& widget, const char* element)
    {
        F(element).state = Faerie::Shown;
        F(element).alpha = 1.0f;
        widget.AcceptMessage(Message("Show", element));
    }
    std::string LogText() const { return ReadFile(dir_ / "log.htm"); }

    TempFolder dir_{"my_faerie_widget_"};
    std::vector<std::shared_ptr<Faerie>> faeries;
    std::vector<std::string> presses;
    std::string takesPresses;
};

// The states read: 0 none, 1 air, 2 fire, 3 earth, 4 water, 5 air and fire, 6 fire and earth, 7
// earth and water. Two faeries can be shown together only if they are neighbours in that row;
// showing earth in state 1 is a mismatch and changes nothing.
TEST_F(MyFaerieWidgetTest, ShowsAndHidesFollowTheStateTable)
{
    struct Step {
        const char* command;
        const char* element;
        int from, to;
    };
    // Every change of the table, and a mismatch from each state.
    const std::vector<Step> steps = {
        {"Show", "air", 0, 1},   {"Show", "air", 2, 5},   {"Show", "fire", 0, 2},  {"Show", "fire", 1, 5},
        {"Show", "fire", 3, 6},  {"Show", "earth", 0, 3}, {"Show", "earth", 2, 6}, {"Show", "earth", 4, 7},
        {"Show", "water", 0, 4}, {"Show", "water", 3, 7}, {"Hide", "air", 1, 0},   {"Hide", "air", 5, 2},
        {"Hide", "fire", 2, 0},  {"Hide", "fire", 5, 1},  {"Hide", "fire", 6, 3},  {"Hide", "earth", 3, 0},
        {"Hide", "earth", 6, 2}, {"Hide", "earth", 7, 4}, {"Hide", "water", 4, 0}, {"Hide", "water", 7, 3},
        {"Show", "earth", 1, 1}, {"Show", "air", 5, 5},   {"Hide", "water", 0, 0}, {"Hide", "air", 6, 6},
        {"Show", "nobody", 0, 0}, {"Hide", "", 7, 7},
    };
    MyFaerieWidget widget("MyFaerieWidget");
    int mismatches = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.command) + " " + step.element + " from " + std::to_string(step.from));
        // Sets the starting state directly, so each step stands alone and does not depend on the
        // one before it.
        widget.RestoreState(step.from, 1);
        widget.AcceptMessage(Message(step.command, step.element));
        EXPECT_EQ(widget.GetState(), step.to);
        const std::string e = step.element;
        // A step that leaves the state alone is a mismatch only for one of the four elements.
        // "nobody" and the empty name also change nothing but are not logged, so the table yields
        // 4 mismatches and not 6.
        if (step.from == step.to && (e == "air" || e == "fire" || e == "earth" || e == "water"))
            ++mismatches;
    }
    const std::string log = LogText();
    EXPECT_EQ(Count(log, "No conformity state of faerie wiget and command!"), mismatches);
    EXPECT_NE(log.find("Command=\"Show\", faerie=\"earth\""), std::string::npos) << log;
    EXPECT_NE(log.find("Orange"), std::string::npos);

    // Air then fire shows both in that order; hiding air leaves fire.
    widget.RestoreState(0, 1);
    widget.AcceptMessage(Message("Show", "air"));
    widget.AcceptMessage(Message("Show", "fire"));
    // From 0, air leads to 1 and fire from there to 5.
    EXPECT_EQ(widget.GetState(), 5);
    EXPECT_EQ(widget.GetShownFaeries(), (std::vector<Faerie*>{&F("air"), &F("fire")}));
    widget.AcceptMessage(Message("Hide", "air"));
    EXPECT_EQ(widget.GetShownFaeries(), (std::vector<Faerie*>{&F("fire")}));
}

// There are two separate switches: the pause set by OnShowRyushka, which the next "Show" ends, and
// the enable flag cleared by SetPause, which also stops mouse presses.
TEST_F(MyFaerieWidgetTest, PauseAndEnableStopTheFaeriesButNotTheirMessages)
{
    MyFaerieWidget widget("MyFaerieWidget");
    ShowNow(widget, "air");
    Faerie& air = F("air");
    // Air's secondary phase moves only when the widget passes the update on, so a changed value
    // shows that the faeries are running.
    const auto updates = [&] {
        const float before = air.secondaryPhase;
        widget.Update(1.0f);
        return air.secondaryPhase != before;
    };
    EXPECT_TRUE(updates());

    widget.AcceptMessage(Message("OnShowRyushka"));
    EXPECT_TRUE(widget.IsPaused());
    EXPECT_FALSE(updates());
    widget.AcceptMessage(Message("Show", "fire"));  // the next "Show" ends the pause
    EXPECT_FALSE(widget.IsPaused());
    EXPECT_TRUE(updates());
    widget.AcceptMessage(Message("OnShowRyushka"));
    widget.AcceptMessage(Message("OnHideRyushka"));
    EXPECT_TRUE(updates());

    takesPresses = "fire";
    // Air is asked first and refuses, then fire accepts, and the widget reports the press as
    // taken. The order is that of the shown faeries in state 5.
    EXPECT_TRUE(widget.MouseDown(IPoint(400, 300)));
    EXPECT_EQ(presses, (std::vector<std::string>{"CheckFaerieMouseDown:air", "CheckFaerieMouseDown:fire"}));

    widget.AcceptMessage(Message("SetPause"));
    EXPECT_EQ(widget.GetEnabled(), 0);
    EXPECT_FALSE(updates());
    // Emptied so that the check after the next press proves no faerie was asked at all.
    presses.clear();
    EXPECT_FALSE(widget.MouseDown(IPoint(400, 300)));
    EXPECT_TRUE(presses.empty());
    // Other commands still reach the shown faeries.
    widget.AcceptMessage(Message("hide wand"));
    EXPECT_FALSE(air.wandShown);
    EXPECT_FALSE(F("fire").wandShown);
    // Earth is not shown in state 5, so the command does not reach it and its wand stays.
    EXPECT_TRUE(F("earth").wandShown);
    widget.AcceptMessage(Message("SetContinue"));
    EXPECT_TRUE(updates());
    EXPECT_EQ(widget.QueryState(Message("x")).getPublisher(), "0");
}

// The widget does not change its own state on this command; it waits until the faeries have faded
// out and reported, which takes some updates.
TEST_F(MyFaerieWidgetTest, HideAllFaeriesHidesQuietlyAndTheStateFollowsTheirReports)
{
    MyFaerieWidget widget("MyFaerieWidget");
    ShowNow(widget, "air");
    ShowNow(widget, "fire");
    ASSERT_EQ(widget.GetState(), 5);
    F("air").hint.pendingTutorialState = "tut";
    widget.AcceptMessage(Message("HideAllFaeries"));
    EXPECT_EQ(F("air").state, Faerie::Disappearing);
    EXPECT_EQ(F("fire").state, Faerie::Disappearing);
    EXPECT_EQ(F("earth").state, Faerie::Hidden);
    EXPECT_EQ(F("air").hint.pendingTutorialState, "");
    EXPECT_EQ(widget.GetState(), 5);  // until they report
    // At most 120 frames of 1/60 second, thus two seconds. The bound makes a missing report fail
    // the check below instead of looping without end.
    for (int frame = 0; frame < 120 && widget.GetState() != 0; ++frame)
        widget.Update(1.0f / 60.0f);
    EXPECT_EQ(widget.GetState(), 0);
    // Both reports follow rows of the state table on the way from 5 to 0, so nothing is logged as
    // a mismatch.
    EXPECT_EQ(Count(LogText(), "No conformity"), 0);
}

// Unlike HideAllFaeries, Reset brings the state to 0 and the faeries to Hidden at once, with no
// update in between.
TEST_F(MyFaerieWidgetTest, ResetWithFaeriesShownLogsTheirHides)
{
    MyFaerieWidget widget("MyFaerieWidget");
    ShowNow(widget, "earth");
    ShowNow(widget, "water");
    ASSERT_EQ(widget.GetState(), 7);
    // Both switches are thrown first, so the checks show that Reset turns both back.
    widget.AcceptMessage(Message("SetPause"));
    widget.AcceptMessage(Message("OnShowRyushka"));
    widget.AcceptMessage(Message("Reset"));
    EXPECT_EQ(widget.GetState(), 0);
    EXPECT_EQ(widget.GetEnabled(), 1);
    EXPECT_FALSE(widget.IsPaused());
    for (const char* element : {"air", "fire", "earth", "water"})
        EXPECT_EQ(F(element).state, Faerie::Hidden) << element;
    const std::string log = LogText();
    // One mismatch line for each of the two shown faeries; air and fire were not shown and add
    // none.
    EXPECT_EQ(Count(log, "No conformity"), 2);
    EXPECT_NE(log.find("faerie=\"earth\""), std::string::npos);
    EXPECT_NE(log.find("faerie=\"water\""), std::string::npos);
}

// The last widget made is the registered one. A widget may clear the registration in its
// destructor only if it is still the registered one, so both orders of destruction are tried.
TEST_F(MyFaerieWidgetTest, OnlyTheRegisteredWidgetClearsTheRegistration)
{
    auto first = std::make_unique<MyFaerieWidget>("first");
    EXPECT_EQ(MyFaerieWidget::GetRegistered(), first.get());
    EXPECT_NE(F("air").GetSpeechWindow(), nullptr);
    auto second = std::make_unique<MyFaerieWidget>("second");
    EXPECT_EQ(MyFaerieWidget::GetRegistered(), second.get());
    EXPECT_EQ(Count(LogText(), "takes over the field's faerie widget"), 1);
    second.reset();
    // The first widget is still alive here but does not get its registration back.
    EXPECT_EQ(GetFieldFaerieWidget(), nullptr);
    first.reset();
    EXPECT_EQ(GetFieldFaerieWidget(), nullptr);

    first = std::make_unique<MyFaerieWidget>("first");
    second = std::make_unique<MyFaerieWidget>("second");
    // The older widget goes first this time and must leave the newer one's registration alone.
    first.reset();
    EXPECT_EQ(MyFaerieWidget::GetRegistered(), second.get());
    second.reset();
    EXPECT_EQ(GetFieldFaerieWidget(), nullptr);
}

// Fire and earth put the widget in state 6. Air's hint is opened too, though air is not part of
// that state, so it must stay open.
TEST_F(MyFaerieWidgetTest, HideAllHintsClosesTheHintsOfTheWidgetsStateOnly)
{
    MyFaerieWidget widget("MyFaerieWidget");
    ShowNow(widget, "fire");
    ShowNow(widget, "earth");
    for (const char* element : {"air", "fire", "earth"})
        F(element).hint.state = FaerieHint::Open;
    Faerie::HideAllHints();
    EXPECT_EQ(F("air").hint.state, FaerieHint::Open);
    // Compared with Open and not with a closed state, so a hint that is still closing also passes.
    EXPECT_NE(F("fire").hint.state, FaerieHint::Open);
    EXPECT_NE(F("earth").hint.state, FaerieHint::Open);
}

}  // namespace
