// The level-start sequence on a bare field with a layer of its own.

#include <algorithm>
#include <cmath>
#include <fstream>

#include <lua.hpp>

#include "app/LuaRuntime.h"
#include "controllers_support.h"
#include "game/field/FieldSettings.h"
#include "game/field/controllers/MoveFieldOnStart.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/Widget.h"

namespace {

using kindtest::KindTest;

// Checks the level-start controller from its creation on a field of 6 x 2 squares to the hints
// that follow its end. Two test doubles surround it: a faerie whose flag a test flips to hold the
// sequence open, and a widget that counts the hint messages reaching it. The fixture prepares
// layers, a Lua state and short settings first, because creating the controller already hides the
// menu and sets zoom and alpha. The tests then run frames until the controller leaves the field's
// list, and read the results from the field, the widget and the script's counter.
class ShownFaerie : public FieldCurrentFaerie {
public:
    bool IsShown() const override { return shown; }
    void Hide(bool, bool) override {}
    void StopShowEffect() override {}
    void ReloadAnimations() override {}
    bool shown = false;
};

// Counts the messages rather than setting a flag, so that hints sent twice fail a test just as
// lost ones do.
class HintSink : public GUI::Widget {
public:
    explicit HintSink(const std::string& name) : GUI::Widget(name) {}
    void AcceptMessage(const Message& message) override
    {
        if (message.is("ShowHints"))
            ++hints;
    }
    int hints = 0;
};

class StartSequence : public KindTest {
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        info = MakeInfo(3);
        // The stream is a temporary: it closes at the end of this statement, so the file is
        // complete before LoadLayers reads it.
        std::ofstream("layers.xml") << "<Layers><Layer name='BookLayer'><Controls/></Layer>"
                                       "<Layer name='GameLayer'><Controls/></Layer></Layers>";
        Core::gui.LoadLayers("layers.xml");
        Layer* game = Core::gui.getLayer("GameLayer");
        // The layer takes the widgets over; sink and menu are borrowed pointers, not to be used
        // once TearDown has cleared the gui.
        sink = static_cast<HintSink*>(game->AddWidget(std::make_unique<HintSink>("GameField")));
        menu = game->AddWidget(std::make_unique<GUI::Widget>("Menu"));
        field->SetLayerName("GameLayer");
        // Hands out the fixture's own faerie, so a change to its shown flag counts from the next
        // query on.
        FieldServices::Get().currentFaerie = [this]() -> FieldCurrentFaerie* { return &faerie; };
        L = luaL_newstate();
        luaL_openlibs(L);
        luaL_dostring(L, "calls = 0 function PushRestoreConfirm() calls = calls + 1 end");
        scope = std::make_unique<LuaCurrentStateScope>(L);
        Lay({"eAAAAA", "AAAAAA"});
        StartLevelSettings& s = field->settings.startSettings;
        // Back to the defaults first, so that only the values set below differ from them.
        s = StartLevelSettings();
        s.time_scale = 0.5f;
        s.map_lifetime = 1;
        s.map_static_time = 0.1f;
        s.map_sliding_time = 0.2f;
        s.map_fading_start = 0.3f;
        s.map_fading_time = 0.2f;
        s.map_zooming_start = 0.4f;
        s.map_zooming_time = 0.3f;
        s.min_magnifier = 0.5f;
        s.squares_alpha_time_scale = 1;
        s.gamescreen_alpha_speed = 1;
        s.start_text_start = 0.5f;
    }
    void TearDown() override
    {
        // The scope goes before the state is closed, so the closed state is not left behind as the
        // current one.
        scope.reset();
        lua_close(L);
        Core::kernel.Clear();
        Core::gui.Clear();
        info.reset();
        KindTest::TearDown();
    }
    int ScriptCalls()
    {
        lua_getglobal(L, "calls");
        const int n = static_cast<int>(lua_tointeger(L, -1));
        // Takes the value off again, so repeated calls leave the Lua stack level.
        lua_pop(L, 1);
        return n;
    }
    // Frames until the sequence has gone, then `after` seconds more.
    float Run(float after = 0, float dt = 0.02f)
    {
        float t = 0;
        Frame(0);
        // The limit of 30 seconds keeps a sequence that does not end from hanging the test; the
        // time returned is then at least 30.
        while (Listed("MoveFieldOnStart") && t < 30) {
            Frame(dt);
            t += dt;
        }
        for (float u = 0; u < after; u += dt)
            Frame(dt);
        return t;
    }
    // The pointer is for looking at the controller right after its creation; once frames have run,
    // the tests ask Listed instead.
    MoveFieldOnStart* Start(bool stay = false)
    {
        return static_cast<MoveFieldOnStart*>(
            field->CreateController(FieldServices::Get().controllers.MoveFieldOnStart, field.get(), stay));
    }
    std::unique_ptr<GameInfo> info;
    ShownFaerie faerie;
    HintSink* sink = nullptr;
    GUI::Widget* menu = nullptr;
    lua_State* L = nullptr;
    std::unique_ptr<LuaCurrentStateScope> scope;
};

TEST_F(StartSequence, ARunHidesTheMenuZoomsInAndSendsTheHintsOnce)
{
    auto* start = Start();
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(field->startSequenceRunning);
    EXPECT_TRUE(field->introRunning);
    EXPECT_FALSE(menu->isVisible());
    // No frame has run yet: the creation itself put the zoom at min_magnifier, 0.5, and the alpha
    // at 0.
    EXPECT_FLOAT_EQ(field->zoom, 0.5f);
    EXPECT_FLOAT_EQ(field->squaresAlpha, 0);
    Run(1.8f);
    EXPECT_FALSE(field->startSequenceRunning);
    EXPECT_FALSE(field->introRunning);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FLOAT_EQ(field->zoom, 1);
    EXPECT_FLOAT_EQ(field->squaresAlpha, 1);
    EXPECT_FLOAT_EQ(field->moveProgress, 1);
    EXPECT_EQ(sink->hints, 1);
    EXPECT_TRUE(std::isfinite(field->scroll.x));
    EXPECT_EQ(std::count(tasks->accepted.begin(), tasks->accepted.end(), "Start"), 1);
}

TEST_F(StartSequence, TheHintsComeOneAndSevenTenthsSecondsAfterTheEndAndNeverWithTheFaerieShown)
{
    Start();
    Run(1.6f);
    EXPECT_EQ(sink->hints, 0);
    // Ten frames of 0.02 bring the wait from 1.6 to 1.8 seconds, across the 1.7 at which the hints
    // are due.
    for (int i = 0; i < 10; ++i)
        Frame(0.02f);
    EXPECT_EQ(sink->hints, 1);

    faerie.shown = true;
    Start();
    Frame(0);
    for (int i = 0; i < 150; ++i)
        Frame(0.02f);
    EXPECT_EQ(Listed("MoveFieldOnStart"), 1);  // waits for her to leave
    faerie.shown = false;
    Run(2);
    // Still the one from the first run: two seconds exceed the 1.7 of waiting, yet a run that met
    // the faerie adds none.
    EXPECT_EQ(sink->hints, 1);
}

TEST_F(StartSequence, ARestoredLevelEndsPausedAndAsksTheScript)
{
    field->restored = true;
    Start();
    Run();
    EXPECT_TRUE(field->paused);
    EXPECT_EQ(ScriptCalls(), 1);
}

TEST_F(StartSequence, InTheEditorItStartsLateKeepsTheMenuAndIsAtFullSize)
{
    info->SetMode("editor");
    auto* start = Start();
    // The same 0.4 as map_zooming_start, read before any frame, so the mode has to be set before
    // Start.
    EXPECT_FLOAT_EQ(start->time, 0.4f);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FLOAT_EQ(field->zoom, 1);
    EXPECT_FLOAT_EQ(field->squaresAlpha, 1);
    info->SetMode("");
}

TEST_F(StartSequence, WithEverySettingAtZeroItEndsAtItsFirstCheckWithoutNaN)
{
    // Steps without length invite a division of 0 by 0, and a NaN would stay in the field's scroll
    // and zoom after the end.
    field->settings.startSettings = StartLevelSettings();
    field->settings.startSettings.time_scale = 0;
    Start();
    Frame(0);
    Frame(0.02f);
    EXPECT_EQ(Listed("MoveFieldOnStart"), 0);
    for (float v : {field->scroll.x, field->scroll.y, field->zoom, field->mapFade, field->moveProgress,
                    field->zoomedScroll.x})
        EXPECT_TRUE(std::isfinite(v));
}

// The sample's own settings: every step lies on the clock, which stops at 1,
// so the sequence ends and the field takes chains again.
TEST_F(StartSequence, TheSamplesSettingsEndTheSequence)
{
    FieldSettings sample;
    ASSERT_TRUE(sample.Load(std::string(VANTOREL_SAMPLE_DIR) + "/scope.xml",
                            std::string(VANTOREL_SAMPLE_DIR) + "/FieldSettings.xml"));
    const StartLevelSettings& s = sample.startSettings;
    ASSERT_GT(s.time_scale, 0);
    EXPECT_LE(s.map_lifetime, 1);
    // Each entry is the moment a step ends. One starting at 0.8 and lasting 0.3 would end at 1.1,
    // which a clock stopping at 1 does not reach.
    for (float end : {s.map_static_time + s.map_sliding_time, s.map_fading_start + s.map_fading_time,
                      s.map_zooming_start + s.map_zooming_time, s.map_rcv_fading_start + s.map_rcv_fading_time,
                      s.gamescreen_alpha_start, s.start_text_start})
        EXPECT_LE(end, s.map_lifetime);
    field->settings.startSettings = s;
    Start();
    const float took = Run();
    EXPECT_EQ(Listed("MoveFieldOnStart"), 0);
    EXPECT_LT(took, 30);
    EXPECT_FALSE(field->startSequenceRunning);
    EXPECT_FALSE(field->introRunning);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FLOAT_EQ(field->zoom, 1);
}

TEST_F(StartSequence, TheWayFollowsTheReceiverDistanceDownhill)
{
    // Row 1 falls from 10 at column 0 to 5 at column 5, while row 0 stays at 20, so the only way
    // down runs along row 1.
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 2; ++r)
            field->SetReceiverDistance(c, r, r == 1 ? 10.0f - c : 20);
    field->energySource = IPoint(0, 1);
    const std::vector<FPoint> way = MoveFieldOnStart::EnergyWay(*field);
    ASSERT_EQ(way.size(), 6u);
    // The centre of square (5, 1): 5 x 44 + 22 = 242 across and 44 + 22 = 66 up.
    EXPECT_FLOAT_EQ(way.back().x, 5 * 44 + 22);
    EXPECT_FLOAT_EQ(way.back().y, 66);
}

}  // namespace
