// The faeries' block of the quest save: its record sizes, a save and load of
// a faerie with a half-done queue and an open hint, and damaged blocks that
// are refused whole.

#include "game/faerie/FaerieStateSave.h"

#include "foundation/Log.h"
#include "game/faerie/Faerie.h"
#include "game/faerie/FaerieCalls.h"
#include "game/faerie/MyFaerieWidget.h"
#include "game/faerie/SaveStream.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using testsupport::TempFolder;

namespace {

// Four bare faeries and one widget, set up in code with no description files. Tests pass the state
// through Save and Load, which wrap the save stream around the functions under test, and then
// compare the faeries, the widget and the recorded script calls.
class FaerieStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.Made());
        Log::Instance().Open(dir_ / "log.htm", true);
        FaerieCalls calls;
        // Sounds and plain string calls are swallowed. Only calls that carry a message are
        // recorded, as function, publisher and data joined by colons.
        calls.play = [](const std::string&, bool, float) { return 1; };
        calls.playSample = [](const std::string&) {};
        calls.stopSample = [](int) {};
        calls.callWithString = [](const char*, const std::string&) {};
        calls.callWithStringBool = [](const char*, const std::string&) { return false; };
        calls.callWithMessage = [this](const char* function, const Message& m) {
            scriptCalls.push_back(std::string(function) + ":" + m.getPublisher() + ":" + m.getData());
        };
        SetFaerieCalls(calls);
        // The answer is built from the faerie's name, so for "air" it is "tut-air". A test can
        // then see in the script call made by a load that the saved text came back for the right
        // faerie.
        SetTutorialStateQuery([this](const std::string& name) { return tutorialState + name; });
        for (const char* element : {"air", "fire", "earth", "water"}) {
            // The vector holds the owning pointers that keep the four alive while tests reach them
            // through F. Name and hint are filled by hand because no Init reads them from a file.
            faeries.push_back(Faerie::Create(element));
            faeries.back()->name = element;
            faeries.back()->hint.Init(element);
        }
        widget = std::make_unique<MyFaerieWidget>("MyFaerieWidget");
    }
    void TearDown() override
    {
        // A test that stops at a failed assertion can leave the stream open, so it is reset before
        // anything else is torn down.
        ResetSaveStream();
        widget.reset();
        faeries.clear();
        SetTutorialStateQuery({});
        // The callbacks and the tutorial query capture the fixture, so they are replaced after the
        // widget and faeries, which may still use them, and before the fixture itself goes.
        SetFaerieCalls({});
        Log::Instance().Close();
    }

    // Dereferences the result directly, so the element must be one of the four created in SetUp.
    Faerie& F(const char* element) { return *Faerie::Find(element); }

    std::string Save()
    {
        const std::string path = dir_ / "faeries.sav";
        // These are EXPECT checks because the function returns a value, and a fatal gtest
        // assertion can be used only in a function returning void.
        EXPECT_TRUE(OpenSaveStream(0, path));
        EXPECT_TRUE(SaveFaerieState());
        EXPECT_TRUE(CloseSaveStream());
        // Read after the stream is closed, so the bytes are those of the finished file.
        const std::string bytes = testsupport::ReadFile(path);
        // The fuzz target's seeds are saves of these tests.
        if (const char* seeds = std::getenv("VANTOREL_FAERIE_STATE_SEEDS"))
            testsupport::WriteFile(std::string(seeds) + "/" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                                       std::to_string(bytes.size()) + ".bin",
                                   bytes);
        return bytes;
    }
    bool Load(const std::string& bytes)
    {
        EXPECT_TRUE(OpenSaveStreamOnBytes(bytes));
        const bool ok = LoadFaerieState();
        // Closing must report the same result as the load: a refused block also leaves the stream
        // in a failed state.
        EXPECT_EQ(CloseSaveStream(), ok);
        return ok;
    }

    // Air shown with a half-done flight, a queued wait and an open hint.
    void Prepare()
    {
        Faerie& air = F("air");
        air.state = Faerie::Shown;
        // The fractions used here, such as 0.75, 120.5, 340.25 and 0.125, are exact in binary
        // floating point, so the tests can compare them with EXPECT_EQ after the round trip.
        air.alpha = 0.75f;
        air.position = FPoint(120.5f, 340.25f);
        air.queueRunning = true;
        air.shadowRect = IRect(1, 2, 30, 40);
        air.flapPhase = 0.125f;
        air.savedInt = 7;
        widget->AcceptMessage(Message("Show", "air"));
        FaerieAction flight;
        flight.kind = FaerieAction::FlyToPoint;
        // Marks the start messages as already delivered. After a load the action must carry on
        // from 0.5 without sending "hide wand" again.
        flight.started = true;
        flight.progress = 0.5f;
        flight.duration = 2.0f;
        flight.target = FPoint(300, 200);
        flight.start = FPoint(10, 20);
        flight.startMessages.push_back(Message("hide wand"));
        Message hint("show hint", "HintText");
        hint.getVariables().setString("type", "OK");
        hint.getVariables().setPoint("hintPos", IPoint(5, 6));
        // One timed message is already sent and the other still waits, so the saved sent flag is
        // seen with both values.
        flight.timedMessages.push_back({true, 0.25f, hint});
        flight.timedMessages.push_back({false, 1.5f, Message("show wings")});
        flight.endMessages.push_back(Message("stop move wings"));
        air.queue.push_back(flight);
        FaerieAction wait;
        wait.progress = 3.0f;
        air.queue.push_back(wait);
        air.hint.textId = "HintText";
        air.hint.point = IPoint(400, 300);
        air.hint.follow = true;
        air.hint.kind = FaerieHint::Timer;
        air.hint.orientation = FaerieHint::RightTop;
        air.hint.timed = air.hint.timer = true;
        air.hint.state = FaerieHint::Open;
        // Both timers are far from zero so that the load test can tell a reset from a value that
        // was merely restored.
        air.hint.shownTime = 5.0f;
        air.hint.timerProgress = 0.9f;
        air.hint.pendingTutorialState = "pending";
    }

    TempFolder dir_{"faerie_state_"};
    std::vector<std::shared_ptr<Faerie>> faeries;
    std::unique_ptr<MyFaerieWidget> widget;
    std::vector<std::string> scriptCalls;
    std::string tutorialState = "tut-";
};

std::uint32_t U32At(const std::string& bytes, std::size_t at)
{
    // Reads four bytes in little-endian order, from the highest address down: 6, 0, 0, 0 gives 6.
    // The cast to unsigned char keeps a byte of 0x80 or more from being sign-extended into the
    // upper bits.
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
    return v;
}

TEST_F(FaerieStateTest, RecordSizes)
{
    // Texts are stored at their own length, so the tutorial text must be empty for the fixed
    // record sizes to show.
    tutorialState.clear();
    SetTutorialStateQuery([](const std::string&) { return std::string(); });
    // State 0: the two ints alone; also with no widget.
    EXPECT_EQ(Save(), std::string("\0\0\0\0\1\0\0\0", 8));
    // With the widget gone, the save still succeeds and writes the same eight bytes: state 0, then
    // 1.
    widget.reset();
    EXPECT_EQ(Save(), std::string("\0\0\0\0\1\0\0\0", 8));
    widget = std::make_unique<MyFaerieWidget>("MyFaerieWidget");

    // A faerie with empty names and no actions: 108 bytes, a hint of 52.
    Faerie& fire = F("fire");
    fire.name.clear();
    fire.hint.faerieName.clear();
    // The message still finds her although her name is empty, so the lookup does not go by that
    // field.
    widget->AcceptMessage(Message("Show", "fire"));
    EXPECT_EQ(Save().size(), 8u + 108u + 52u);
    fire.name = "fire";
    fire.currentAnimation = "Idle";
    // "fire" and "Idle" add four bytes each, because their length fields are already part of the
    // 108.
    EXPECT_EQ(Save().size(), 8u + 108u + 4u + 52u + 4u);

    // An action of 61 bytes, its names, and its messages (5 more per timed one).
    FaerieAction action;
    action.animation = "ab";
    action.splineName = "cde";
    fire.queue.push_back(action);
    // 8 + 108 + 8 + 52 + 61 + 5 = 242 bytes. The last 5 are the letters of "ab" and "cde".
    const std::size_t withAction = 8u + 108u + 8u + 52u + 61u + 5u;
    EXPECT_EQ(Save().size(), withAction);
    const std::size_t bareMessage = 4 + 4 + 4 + 4 + 15;  // publisher, data, integer, end tag
    fire.queue.back().timedMessages.push_back({false, 0.5f, Message()});
    fire.queue.back().endMessages.push_back(Message());
    fire.queue.back().startMessages.push_back(Message("p"));
    // An empty message takes 31 bytes. The timed one adds 36, the end message 31 and the start
    // message 32 for its single letter, so the total is 242 + 99 = 341.
    EXPECT_EQ(Save().size(), withAction + (bareMessage + 5) + bareMessage + (bareMessage + 1));

    // Two faeries: fire then earth.
    widget->AcceptMessage(Message("Show", "earth"));
    const std::string both = Save();
    // The state is a code and not one bit per faerie: fire with earth is 6, while water alone is 4
    // in a later test. The first faerie's record follows the two ints, with her name's length at
    // offset 8 and its letters at 12.
    EXPECT_EQ(U32At(both, 0), 6u);
    EXPECT_EQ(U32At(both, 8), 4u);  // "fire" first
    EXPECT_EQ(both.substr(12, 4), "fire");
}

TEST_F(FaerieStateTest, SaveAndLoadRestoreTheFaerieHerQueueAndHerHint)
{
    Prepare();
    // Pausing turns the enabled value to 0, so the load has to restore something other than the
    // usual 1.
    widget->AcceptMessage(Message("SetPause"));
    const std::string bytes = Save();

    // Everything changes after the save.
    Faerie& air = F("air");
    air.position = FPoint(0, 0);
    air.alpha = 0.0f;
    air.state = Faerie::Hidden;
    air.hint.state = FaerieHint::Closed;
    air.hint.shownTime = 0;
    air.hint.textId.clear();
    widget->AcceptMessage(Message("Reset"));
    // This value is not taken from the save; loading sets it to 1 whatever it was.
    air.wingEffectAlpha = 0.5f;
    // Acts as a detector: the load leaves it alone, and it would turn false if any "hide wand"
    // message were delivered, from the old queue or from the saved flight.
    air.wandShown = true;
    // With the two saved actions this makes six, against two in the save. Their messages would
    // show if the load finished or skipped the old actions rather than dropping them.
    for (int i = 0; i < 4; ++i) {
        FaerieAction extra;
        extra.endMessages.push_back(Message("hide wings"));
        extra.startMessages.push_back(Message("hide wand"));
        air.queue.push_back(extra);
    }
    F("fire").position = FPoint(9, 9);
    // Emptied so that the later comparison sees just the calls made by the load itself.
    scriptCalls.clear();

    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(widget->GetState(), 1);
    EXPECT_EQ(widget->GetEnabled(), 0);
    EXPECT_EQ(air.state, Faerie::Shown);
    EXPECT_EQ(air.alpha, 0.75f);
    EXPECT_EQ(air.position.x, 120.5f);
    EXPECT_EQ(air.position.y, 340.25f);
    EXPECT_EQ(air.shadowRect.height, 40);
    EXPECT_EQ(air.flapPhase, 0.125f);
    EXPECT_EQ(air.savedInt, 7);
    EXPECT_EQ(air.wingEffectAlpha, 1.0f);
    EXPECT_FALSE(air.reportHide);
    EXPECT_EQ(F("fire").position.x, 9.0f);  // not named by the save
    // The shorter saved queue replaced the longer one: nothing was delivered.
    ASSERT_EQ(air.queue.size(), 2u);
    EXPECT_TRUE(air.wandShown);
    const FaerieAction& flight = air.queue.front();
    EXPECT_EQ(flight.kind, FaerieAction::FlyToPoint);
    EXPECT_TRUE(flight.started);
    EXPECT_EQ(flight.progress, 0.5f);
    EXPECT_EQ(flight.target.x, 300.0f);
    EXPECT_EQ(flight.start.y, 20.0f);
    ASSERT_EQ(flight.timedMessages.size(), 2u);
    EXPECT_TRUE(flight.timedMessages[0].sent);
    EXPECT_FALSE(flight.timedMessages[1].sent);
    EXPECT_EQ(flight.timedMessages[0].message.getData(), "HintText");
    // The variables of a message are part of the save too, not only its publisher and data.
    EXPECT_EQ(flight.timedMessages[0].message.getVariables().getPoint("hintPos"), IPoint(5, 6));
    EXPECT_EQ(flight.startMessages.size(), 1u);
    EXPECT_EQ(air.queue.back().progress, 3.0f);

    // The hint opened again with its saved look and fresh timers, reporting nothing.
    EXPECT_EQ(air.hint.state, FaerieHint::Open);
    EXPECT_EQ(air.hint.textId, "HintText");
    EXPECT_EQ(air.hint.point, IPoint(400, 300));
    EXPECT_TRUE(air.hint.follow);
    EXPECT_EQ(air.hint.kind, FaerieHint::Timer);
    EXPECT_EQ(air.hint.orientation, FaerieHint::RightTop);
    EXPECT_EQ(air.hint.shownTime, 0.0f);
    EXPECT_EQ(air.hint.timerProgress, 0.0f);
    EXPECT_EQ(air.hint.pendingTutorialState, "pending");
    // Compares the whole list, so reopening the hint must cause no call besides this one.
    EXPECT_EQ(scriptCalls, (std::vector<std::string>{"SetCurrentTutorialState:air:tut-air"}));

    // The half-done flight resumes without its start messages.
    widget->AcceptMessage(Message("SetContinue"));
    // The flight is expected to move on, so she is marked as drawn before the widget is stepped.
    air.drawn = true;
    widget->Update(0.1f);
    EXPECT_TRUE(air.wandShown);
    EXPECT_GT(air.queue.front().progress, 0.5f);
}

TEST_F(FaerieStateTest, ADisappearingFaerieFinishesHerHideWithoutReporting)
{
    Faerie& water = F("water");
    water.state = Faerie::Shown;
    widget->AcceptMessage(Message("Show", "water"));
    // Begins a gradual hide that is to be reported when it ends, which the two assertions below
    // confirm before saving.
    water.Hide(false, true);
    ASSERT_EQ(water.state, Faerie::Disappearing);
    ASSERT_TRUE(water.reportHide);
    FaerieAction wait;
    wait.progress = 10.0f;
    water.queue.push_back(wait);
    const std::string bytes = Save();
    // Loaded over the same faerie, who still has reportHide set, so the load has to clear the flag
    // actively.
    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(water.state, Faerie::Disappearing);
    EXPECT_FALSE(water.reportHide);
    // At most 120 steps of 1/60 s, two seconds in all, so a hide that never ends fails the check
    // below and does not hang the test.
    for (int frame = 0; frame < 120 && water.state != Faerie::Hidden; ++frame)
        widget->Update(1.0f / 60.0f);
    EXPECT_EQ(water.state, Faerie::Hidden);
    EXPECT_EQ(widget->GetState(), 4);  // no "Hide" came
    // The long wait is still queued, so finishing the hide does not empty her queue.
    EXPECT_EQ(water.queue.size(), 1u);
}

TEST_F(FaerieStateTest, ABlockWithNoWidgetIsReadAndNotApplied)
{
    Prepare();
    // The four extra bytes show that the reader consumes exactly its own block: they must be what
    // is left in the stream afterwards, even though nothing was applied.
    const std::string bytes = Save() + "tail";
    widget.reset();
    F("air").position = FPoint(1, 1);
    // Opened by hand and not through Load, since the bytes left have to be counted between reading
    // and closing.
    ASSERT_TRUE(OpenSaveStreamOnBytes(bytes));
    EXPECT_TRUE(LoadFaerieState());
    EXPECT_EQ(SaveStreamBytesLeft(), 4u);
    EXPECT_TRUE(CloseSaveStream());
    EXPECT_EQ(F("air").position.x, 1.0f);
}

TEST_F(FaerieStateTest, DamagedBlocksChangeNothing)
{
    Prepare();
    Faerie& air = F("air");
    // All texts are emptied so that every field has a fixed offset in the saved bytes.
    air.name.clear();
    air.hint.faerieName.clear();
    air.hint.textId.clear();
    air.hint.pendingTutorialState.clear();
    air.queue.resize(1);
    air.queue.front() = FaerieAction();
    tutorialState.clear();
    SetTutorialStateQuery([](const std::string&) { return std::string(); });
    const std::string valid = Save();
    ASSERT_EQ(valid.size(), 8u + 108u + 61u + 52u);
    // Eight bytes of widget state, a four-byte name length at 8 and the action count at 12 put the
    // action at 16. It takes 61 bytes, so her other fields start at 77. The hint is the last 52 of
    // the 229 bytes, from 177 on.
    const std::size_t action = 16, fields = 77, hint = valid.size() - 52;

    // Copies the valid save and overwrites four bytes, lowest first, so patch(12, 4) writes 4, 0,
    // 0, 0 over the action count. The original stays intact for the next case.
    const auto patch = [&valid](std::size_t at, std::uint32_t value) {
        std::string bytes = valid;
        for (int i = 0; i < 4; ++i)
            bytes[at + std::size_t(i)] = static_cast<char>(value >> (8 * i));
        return bytes;
    };
    std::uint32_t nan;
    const float quietNan = std::nanf("");
    // Copies the bit pattern of the NaN, as a conversion to an integer would not keep it.
    std::memcpy(&nan, &quietNan, 4);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Each case damages one field of an otherwise valid block. An action count of 4 is the
    // smallest that cannot fit: 213 bytes follow the count and four actions need at least 244.
    // 0x80000000 is negative as a signed int, and 0x7F800000 is the float infinity.
    std::vector<Case> cases = {
        {"widget state 8", patch(0, 8)},
        {"widget state -1", patch(0, 0xFFFFFFFF)},
        {"action count beyond the bytes", patch(12, 4)},
        {"negative action count", patch(12, 0x80000000)},
        {"action kind 6", patch(action + 8, 6)},
        {"progress not finite", patch(action + 4, nan)},
        {"timed message count", patch(action + 21, 1000)},
        {"show state 4", patch(fields + 12, 4)},
        {"position not finite", patch(fields + 28, 0x7F800000)},
        {"hint state 1", patch(hint + 28, 1)},
        {"hint orientation 3", patch(hint + 40, 3)},
        {"hint kind 3", patch(hint + 44, 3)},
        {"string of 256", patch(hint, 256)},
    };
    // Adds every shorter length from 0 to 228 bytes, so a cut inside any field must be refused as
    // well.
    for (std::size_t cut = 0; cut < valid.size(); ++cut)
        cases.push_back({"truncated", valid.substr(0, cut)});

    widget->AcceptMessage(Message("Hide", "air"));
    widget->AcceptMessage(Message("Show", "fire"));
    air.position = FPoint(-7, -8);
    air.queue.clear();
    air.hint.state = FaerieHint::Closed;
    widget->AcceptMessage(Message("SetPause"));
    // Kind 5 is accepted at the same offset where kind 6 is refused, which shows that the offset
    // is right and that the value alone causes the refusal.
    ASSERT_TRUE(Load(patch(action + 8, 5)));  // the patch itself is sound
    ASSERT_EQ(widget->GetState(), 1);
    // The accepted load has overwritten the marker values, so they are set again before the
    // refused loads.
    air.position = FPoint(-7, -8);
    air.queue.clear();
    widget->RestoreState(2, 0);
    scriptCalls.clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.bytes.size()));
        EXPECT_FALSE(Load(c.bytes));
        // The checks after each refused load show that nothing is applied until the whole block
        // has been read and accepted, even when the damage sits in the hint at the very end.
        EXPECT_EQ(widget->GetState(), 2);
        EXPECT_EQ(widget->GetEnabled(), 0);
        EXPECT_EQ(air.position.x, -7.0f);
        EXPECT_TRUE(air.queue.empty());
        EXPECT_EQ(air.state, Faerie::Shown);
    }
    EXPECT_TRUE(scriptCalls.empty());
}

TEST_F(FaerieStateTest, ValuesTheReaderWouldRefuseAreNotSaved)
{
    const std::string path = dir_ / "faeries.sav";
    // Stands for an earlier save that must survive: a failed save may not replace the file's
    // contents.
    testsupport::WriteFile(path, "previous");
    F("earth").state = Faerie::Shown;
    // She has to be on show to be written at all; otherwise her damaged values would never reach
    // the writer.
    widget->AcceptMessage(Message("Show", "earth"));
    struct Case {
        const char* name;
        std::function<void(Faerie&)> damage;
    };
    const std::vector<Case> cases = {
        {"infinite position", [](Faerie& f) { f.position.x = INFINITY; }},
        {"long text id", [](Faerie& f) { f.hint.textId = std::string(300, 'x'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.damage(F("earth"));
        ASSERT_TRUE(OpenSaveStream(0, path));
        EXPECT_FALSE(SaveFaerieState());
        EXPECT_FALSE(CloseSaveStream());
        EXPECT_EQ(testsupport::ReadFile(path), "previous");
        // Both values are repaired after each case, so the second one fails because of its own
        // damage and not the first.
        F("earth").position.x = 0;
        F("earth").hint.textId.clear();
    }
}

}  // namespace
