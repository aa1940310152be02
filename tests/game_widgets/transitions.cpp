// The screen transitions stepped at a fixed frame time through the controller
// manager, over layers whose scripts record what happens to them; and the
// circle fader drawn over a white screen, read back from the device.

#include "render/device_fixture.h"

#include "app/lua_support.h"
#include "app/TypeRegistration.h"
#include "app/bind/Bind.h"
#include "foundation/foundation_bindings.h"
#include "gui/gui_bindings.h"
#include "render/FrameCapture.h"
#include "render/PngWriter.h"
#include "render/ResourceManagerImpl.h"
#include "foundation/Message.h"
#include "foundation/Timer.h"
#include "foundation/VariableSet.h"
#include "game/state/GameInfo.h"
#include "game/widgets/CircleFader.h"
#include "game/widgets/CrossFade.h"
#include "game/widgets/CrossFadeCircle.h"
#include "game/widgets/CrossFadeLogo.h"
#include "game/widgets/CrossFadeTime.h"
#include "game/widgets/Fader.h"
#include "game/widgets/TransitionHooks.h"
#include "game/widgets/WidgetKitOffers.h"
#include "gui/ControllerManager.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/Panel.h"
#include "gui/ScreenImpl.h"
#include "gui/Widget.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <chrono>
#include <sstream>
#include <thread>

namespace {

std::int64_t fakeTicks = 0;
// Handed to Timer::SetCounter in place of a real clock, so time stands still until a test adds to
// fakeTicks itself.
std::int64_t FakeCounter() { return fakeTicks; }
// Kept outside the test because the lambda that reads it is passed as a plain Lua C function and
// so cannot capture the current case.
std::int64_t loadTicks = 0;

// Stands for the level-complete panel: notes what it is told.
class PanelProbe : public GUI::Widget {
public:
    PanelProbe(const std::string& name, const TiXmlElement* xml) : GUI::Widget(name, xml) {}
    // Sorts by publisher: "Alpha" messages leave their integer in alphas, and other messages leave
    // their publisher's name in told, in order of arrival. The frequent alpha updates thus do not
    // clutter the list that is compared exactly.
    void AcceptMessage(const Message& message) override
    {
        const std::string publisher = message.getPublisher();
        if (publisher == "Alpha")
            alphas.push_back(message.getIntegerParam());
        else
            told.push_back(publisher);
    }
    // Static because the widget is created through the factory from layers.xml; a test can read
    // the lists without finding the instance. They keep growing until cleared.
    static std::vector<std::string> told;
    static std::vector<int> alphas;
};
std::vector<std::string> PanelProbe::told;
std::vector<int> PanelProbe::alphas;

class TransitionTest : public LuaTest {
protected:
    static void SetUpTestSuite()
    {
        LuaTest::SetUpTestSuite();
        RegisterMessageScriptClasses(Lua_MainState);
        RegisterScreenScriptClass(Lua_MainState);
        RegisterGuiScriptClasses(Lua_MainState);
        RegisterGuiGlobals(Lua_MainState);
    }

    // The factories are filled before LoadLayers runs, since layers.xml names SolidRect,
    // PanelProbe and the kit's own widget types.
    void SetUp() override
    {
        LuaTest::SetUp();
        Core::widgetFactory.Register<GUI::SolidRect>("SolidRect");
        Core::widgetFactory.Register<PanelProbe>("PanelProbe");
        PanelProbe::told.clear();
        PanelProbe::alphas.clear();
        gameInfo_ = std::make_unique<GameInfo>();
        gameInfo_->SetSaveFolder(dir_.Path());
        // Lies in the save folder just given to GameInfo, so the file's existence tells whether a
        // transition has saved the player.
        playerFile_ = dir_ / "GameInfo.xml";
        for (const auto& offer : WidgetKitWidgetOffers())
            Core::widgetFactory.Register(offer.first, offer.second);
        for (const auto& offer : WidgetKitControllerOffers())
            Core::controlFactory.Register(offer.first, offer.second);
        // Note tests for the player file at the moment of the call, so the " (saved)" suffix
        // places the save between two notes. While playerFile is nil the test is skipped and notes
        // stay bare.
        WriteFile("record.lua",
                  "got = {}\n"
                  "-- Marks what happens once the player file has been written.\n"
                  "function Note(text)\n"
                  "  local f = playerFile and io.open(playerFile)\n"
                  "  if f then f:close() text = text .. ' (saved)' end\n"
                  "  table.insert(got, text) end\n"
                  "local function record(layer) return function(m)\n"
                  "  if m:is('Layer') then Note(layer .. ' ' .. m:getData()) end end end\n"
                  "OnA = record('A') OnB = record('B')\n"
                  "function ResetFadeScreens() Note('ResetFadeScreens') end\n"
                  "function OnCross() Note('cross') end\n"
                  "function OnEnd() Note('end') end\n");
        // A and B have scripts that record their Layer messages; the other layers carry the
        // widgets the transitions look up by name. BlackScreen runs from x = -158 to 958, which is
        // 158 past both sides of an 800 wide screen.
        WriteFile("layers.xml",
                  "<Layers><include>record.lua</include>"
                  "<Layer name=\"A\"><Script>OnA</Script><Controls>"
                  "<SolidRect name=\"Box\"><rectangle x=\"0\" y=\"0\" width=\"10\" height=\"10\"/></SolidRect>"
                  "</Controls></Layer>"
                  "<Layer name=\"B\"><Script>OnB</Script></Layer>"
                  "<Layer name=\"Cross\"><Controls><SolidRect name=\"BlackScreen\">"
                  "<rectangle x=\"-158\" y=\"0\" width=\"1116\" height=\"600\"/></SolidRect></Controls></Layer>"
                  "<Layer name=\"CircleFader\"><Controls><CircleFader name=\"CircleFader\"/></Controls></Layer>"
                  "<Layer name=\"CrossFadeLogo\"><Controls><CrossFadeLogo name=\"CrossFadeLogo\"/></Controls></Layer>"
                  "<Layer name=\"White\"><Controls><SolidRect name=\"Paper\"><color r=\"255\" g=\"255\" b=\"255\" a=\"255\"/>"
                  "<rectangle x=\"0\" y=\"0\" width=\"800\" height=\"600\"/></SolidRect></Controls></Layer>"
                  "<Layer name=\"LevelComplete\"><Controls><PanelProbe name=\"LevelComplete\"/></Controls></Layer>"
                  "</Layers>");
        Lua_DoString("GUI:LoadLayers('layers.xml')");
    }

    void TearDown() override
    {
        Core::kernel.Clear();
        Core::screen.Clear();
        Core::gui.Clear();
        // The hooks may hold a lambda that refers to a local variable of the finished test, so
        // they must not outlive it.
        GetTransitionHooks() = {};
        // Takes the fake counter out again, so that later tests do not run on a clock that stands
        // still.
        Timer::SetCounter(nullptr, 0);
        Lua_DoString("playerFile = nil");
        gameInfo_.reset();
        LuaTest::TearDown();
    }

    // Returns the notes made since the last call and empties the Lua list, so calling it also
    // serves to discard earlier notes. The notes cross over as one string joined with '|', so a
    // note must not contain that character. No notes give an empty vector.
    std::vector<std::string> Got()
    {
        Lua_DoString("gotText = table.concat(got, '|') got = {}");
        const std::string text = GlobalAs<std::string>("gotText");
        std::vector<std::string> got;
        std::stringstream lines(text);
        for (std::string line; !text.empty() && std::getline(lines, line, '|');)
            got.push_back(line);
        return got;
    }

    // Names from the bottom layer to the top one: pushing A and then B gives {"A", "B"}.
    std::vector<std::string> Stack() const
    {
        std::vector<std::string> names;
        for (Layer* layer : Core::screen.GetLayers())
            names.push_back(layer->GetName());
        return names;
    }

    static GUI::Widget* Widget(const std::string& layer, const std::string& name)
    {
        return Core::gui.getLayer(layer)->getWidget(name);
    }

    // Attaches at once instead of waiting for the next frame, so a transition's first effects,
    // such as its pushed "Cross" layer, can be checked straight after the call.
    static void Add(std::unique_ptr<IController> controller)
    {
        Core::kernel.addController(std::move(controller));
        Core::kernel.AttachPending();
    }
    // Advances the controllers alone. Where a transition waits for a widget such as the circle,
    // the test must call Core::screen.Update as well.
    static void Frame() { Core::kernel.Update(0.1f); }

    // Runs frames until the layer is on the screen; false after `limit`.
    static bool FramesUntilShown(const std::string& layer, int limit = 40)
    {
        // The check comes before the step, so a layer already shown costs no frame and the caller
        // sees the state right after the swap. The default limit of 40 frames is 4 s.
        for (int i = 0; i < limit; ++i) {
            if (Core::screen.isLayerOnScreen(layer))
                return true;
            Core::screen.Update(0.1f);
            Frame();
        }
        // The loop ends on a step, so the last frame's result still has to be looked at.
        return Core::screen.isLayerOnScreen(layer);
    }

    std::unique_ptr<GameInfo> gameInfo_;
    std::string playerFile_;

    // The variables the swap tests share: the layer to push, a handler noting "cross" during the
    // swap and one noting "end" when the transition is over. Tests add to the set or overwrite
    // entries.
    static VariableSet SwapTo(const std::string& layer)
    {
        VariableSet vars;
        vars.setString("Layer1", layer);
        vars.setString("CrossHandler", "OnCross");
        vars.setString("EndHandler", "OnEnd");
        return vars;
    }
};

TEST_F(TransitionTest, CrossFadeHoldsBlackOneFrameSwapsThenUncovers)
{
    Core::screen.pushLayer("A");
    // Throws away the note of A's Init, so that the later comparisons hold the transition's own
    // notes alone.
    Got();
    VariableSet vars = SwapTo("B");
    Add(std::make_unique<CrossFade>(vars));
    EXPECT_EQ(Stack(), (std::vector<std::string>{"A", "Cross"}));
    GUI::Widget* black = Widget("Cross", "BlackScreen");
    EXPECT_EQ(black->GetColor().a, 0);
    // The fade's t grows by 2 per second, so five frames of 0.1 s bring it to 1.0 and the alpha to
    // 255.
    for (int i = 0; i < 5; ++i)
        Frame();
    // Black, and shown so for one frame before the swap.
    EXPECT_EQ(black->GetColor().a, 255);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"A", "Cross"}));
    EXPECT_TRUE(Got().empty());
    Frame();  // the swap, and already the fade-out at t - 1
    EXPECT_EQ(Stack(), (std::vector<std::string>{"B", "Cross"}));
    EXPECT_EQ(Got(), (std::vector<std::string>{"A Deinit", "ResetFadeScreens", "cross", "B Init"}));
    // The sixth frame brings t to 1.2; the fade-out goes on from 0.2, and (1 - 0.2) * 255 = 204.
    // Starting the fade-out from zero would show 255 here.
    EXPECT_EQ(black->GetColor().a, 204);
    // Four more frames take the fade-out from 0.2 to 1.0, where "Cross" leaves the screen. The end
    // handler is due a frame later, hence the empty notes before the next step.
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"B"}));
    EXPECT_TRUE(Got().empty());
    Frame();
    EXPECT_EQ(Got(), (std::vector<std::string>{"end"}));
}

TEST_F(TransitionTest, CrossFadeTintsWithTheRightColourOrder)
{
    VariableSet vars;
    Add(std::make_unique<CrossFade>(vars));
    // 0.125 s at 2 per second gives 0.25, and 0.25 * 255 = 63.75 is cut to 63. The variable set is
    // empty, so the fade must also run without a layer or handlers.
    Core::kernel.Update(0.125f);  // t = 0.25
    EXPECT_EQ(Widget("Cross", "BlackScreen")->GetColor().a, 63);
}

TEST_F(TransitionTest, EachSwapRunsItsStepsInOrderAndOnlyItsOwn)
{
    // Clear (A's Deinit), "ResetFadeScreens", the cross handler, the player
    // file where the class saves it, then the pushes (B's Init).
    struct Case {
        const char* kind;
        std::vector<std::string> swap;
        // Whether the player file exists once the transition has run out. Read together with the
        // notes it places the save: CrossFade marks "B Init (saved)" and so writes before the
        // push, while CrossFadeTime leaves that note bare yet has the file at the end, so it
        // writes later.
        bool savedAtTheEnd;
    };
    const Case cases[] = {
        {"CrossFade", {"A Deinit", "ResetFadeScreens", "cross", "B Init (saved)"}, true},
        {"CrossFadeWithLogo", {"A Deinit", "ResetFadeScreens", "cross", "B Init"}, false},
        {"CrossFadeTime", {"A Deinit", "ResetFadeScreens", "cross", "B Init"}, true},
        {"CrossFadeCircle", {"A Deinit", "cross", "B Init"}, false},
    };
    // Switches on the file check in Note, which the " (saved)" suffix depends on.
    Lua_DoString("playerFile = '" + playerFile_ + "'");
    for (const Case& c : cases) {
        Core::kernel.Clear();
        Core::screen.Clear();
        // A file left by the case before would mark the notes of this one as saved.
        std::filesystem::remove(playerFile_);
        Core::screen.pushLayer("A");
        Got();
        VariableSet vars = SwapTo("B");
        vars.setString("EndHandler", "");
        Add(Core::controlFactory.Create(c.kind, vars));
        ASSERT_TRUE(FramesUntilShown("B")) << c.kind;
        EXPECT_EQ(Got(), c.swap) << c.kind;
        // 50 frames are 5 s, enough for the slowest case, where the logo is held for about three
        // seconds after the swap and then fades. Checking sooner would find the covering layer
        // still up.
        for (int i = 0; i < 50; ++i) {
            Core::screen.Update(0.1f);
            Frame();
        }
        EXPECT_EQ(Stack(), (std::vector<std::string>{"B"})) << c.kind;
        EXPECT_EQ(std::filesystem::exists(playerFile_), c.savedAtTheEnd) << c.kind;
    }
}

TEST_F(TransitionTest, CrossFadeTimeSwapsInItsAttachUpdateAndEndsAFrameLater)
{
    Core::screen.pushLayer("A");
    Got();
    VariableSet vars = SwapTo("B");
    // Add alone is enough for the whole swap: there is no covering layer and no fade, so the stack
    // already reads {"B"} before the first Frame.
    Add(std::make_unique<CrossFadeTime>(vars));
    EXPECT_EQ(Stack(), (std::vector<std::string>{"B"}));
    EXPECT_EQ(Got(), (std::vector<std::string>{"A Deinit", "ResetFadeScreens", "cross", "B Init"}));
    Frame();
    EXPECT_EQ(Got(), (std::vector<std::string>{"end"}));
    // One more frame shows that the end handler is not run again.
    Frame();
    EXPECT_TRUE(Got().empty());
}

TEST_F(TransitionTest, FaderPopsByNameOrTheTopLayerAndResetsTheZoom)
{
    struct Case {
        const char* layer;  // null: pop the top layer
        bool scaled;
        std::vector<std::string> after;
    };
    // In the first case A is taken off by name although B lies above it. In the second no name is
    // given, so the top layer B goes, and the zoom is tried as well.
    for (const Case& c : {Case{"A", false, {"B"}}, Case{nullptr, true, {"A"}}}) {
        Core::screen.Clear();
        Core::screen.pushLayer("A");
        Core::screen.pushLayer("B");
        // A scale other than 1 beforehand, so that the final check for 1.0 proves a reset even in
        // the case without a zoom.
        Core::gui.getLayer("B")->scale = 1.2f;
        VariableSet vars;
        vars.setWidget("Widget", Widget("A", "Box"));
        vars.setColor("To", Color(10, 20, 30, 40));
        vars.setBool("PopLayer", true);
        if (c.layer)
            vars.setString("Layer", c.layer);
        if (c.scaled)
            vars.setString("FaderType", "Scaled");
        vars.setString("EndHandler", "OnEnd");
        Got();
        Add(std::make_unique<Fader>(vars));
        int frames = 0;
        if (c.scaled) {
            // The two frames stepped below count towards the four, so both cases reach the stack
            // check at the same time.
            frames = 2;
            EXPECT_FLOAT_EQ(Core::gui.getLayer("B")->scale, 1.0f);  // zooms out from 1.0
            Frame();
            Frame();
            EXPECT_NEAR(Core::gui.getLayer("B")->scale, 1.06f, 1e-4);
        }
        for (; frames < 4; ++frames)
            Frame();
        EXPECT_EQ(Stack().size(), 2u) << "ends at the first check after t reaches 1";
        Frame();
        EXPECT_EQ(Stack(), c.after);
        // Looks at the last note alone, because the layer being popped has a script that records
        // its own message before the end handler runs.
        EXPECT_EQ(Got().back(), "end");
        // The alpha of the "To" colour (10, 20, 30, 40), so the fade reached its target. The Box
        // can still be looked up after A has left the screen, since layers belong to Core::gui.
        EXPECT_EQ(Widget("A", "Box")->GetColor().a, 40);
        EXPECT_FLOAT_EQ(Core::gui.getLayer("B")->scale, 1.0f) << "reset also without a fader type";
    }
}

TEST_F(TransitionTest, FaderWithAWrongKindOfWidgetLogsAndStillEnds)
{
    VariableSet vars;
    // A string under the name where the fader expects a widget. The fade has nothing to colour,
    // but the end handler must still run or a script waiting for it would hang.
    vars.setString("Widget", "Box");
    vars.setColor("To", Color(0, 0, 0, 0));
    vars.setString("EndHandler", "OnEnd");
    Got();
    Add(std::make_unique<Fader>(vars));
    Frame();
    EXPECT_EQ(Got(), (std::vector<std::string>{"end"}));
    // Counts the log lines that mention the variable's name in quotes. Exactly one is expected, so
    // repeating the complaint on a later look-up would fail the test.
    int errors = 0;
    for (const std::string& line : LogLines())
        errors += line.find("\"Widget\"") != std::string::npos;
    EXPECT_EQ(errors, 1);
}

TEST_F(TransitionTest, CrossFadeWithLogoHoldsTheLogoThreeSecondsAfterTheSwapBegan)
{
    // The cross handler stands for the new layers' load time.
    struct Case {
        std::int64_t loadTicks;
        int framesHeld;  // after the swap, with the logo still opaque; -1: none
    };
    // With 1000 ticks per second, 500 ticks are half a second of loading, which leaves 2.5 s or 25
    // frames of the three seconds; after 24 the logo must still be opaque. 4000 ticks already
    // exceed three seconds, so the logo starts to fade in the very frame of the swap.
    for (const Case& c : {Case{500, 24}, Case{4000, -1}}) {
        Core::kernel.Clear();
        Core::screen.Clear();
        Timer::SetCounter(&FakeCounter, 1000);
        fakeTicks = 0;
        loadTicks = c.loadTicks;
        // Replaces the recording OnCross with one that moves the fake clock on. The swap calls it,
        // so the time appears to pass while the new layers load.
        lua_pushcfunction(Lua_MainState, [](lua_State*) -> int {
            fakeTicks += loadTicks;
            return 0;
        });
        lua_setglobal(Lua_MainState, "OnCross");
        VariableSet vars = SwapTo("B");
        Add(std::make_unique<CrossFadeWithLogo>(vars));
        GUI::Widget* logo = Widget("CrossFadeLogo", "CrossFadeLogo");
        EXPECT_EQ(Stack(), (std::vector<std::string>{"CrossFadeLogo"}));
        // The logo needs ten frames to become opaque, and the swap follows in the eleventh, after
        // an opaque frame.
        for (int i = 0; i < 10; ++i)
            Frame();
        EXPECT_EQ(logo->GetColor().a, 255);
        Frame();  // the swap
        EXPECT_EQ(Stack(), (std::vector<std::string>{"B", "CrossFadeLogo"}));
        if (c.framesHeld >= 0) {
            for (int i = 0; i < c.framesHeld; ++i)
                Frame();
            EXPECT_EQ(logo->GetColor().a, 255) << c.loadTicks;
            // Two frames rather than one, to get past the end of the hold and into the fade
            // itself.
            Frame();
            Frame();
        }
        EXPECT_LT(logo->GetColor().a, 255) << c.loadTicks;
        for (int i = 0; i < 12; ++i)
            Frame();
        EXPECT_EQ(Stack(), (std::vector<std::string>{"B"})) << c.loadTicks;
    }
}

TEST_F(TransitionTest, CrossFadeWithLevelCompleteWaitsForTheLastReceiver)
{
    bool full = false;
    // Captures by reference, so setting full later changes the answer of the hook already
    // installed.
    GetTransitionHooks().lastReceiverComplete = [&full] { return full; };
    VariableSet vars = SwapTo("B");
    Add(std::make_unique<CrossFadeWithLevelComplete>(vars));
    // Ten seconds of frames, well past the 4 s delay, so the black screen stays clear because of
    // the receiver and not because too little time has gone by.
    for (int i = 0; i < 100; ++i)
        Frame();
    EXPECT_EQ(Widget("Cross", "BlackScreen")->GetColor().a, 0);
    full = true;
    // 40 frames use up the 4 s delay, and the 41st shows the first darkening.
    for (int i = 0; i < 41; ++i)
        Frame();
    EXPECT_GT(Widget("Cross", "BlackScreen")->GetColor().a, 0);
}

TEST_F(TransitionTest, CrossFadeWithLevelCompleteKeepsThePanelOverTheFadeOutsideExtras)
{
    // In the extras mode "Cross" lies above the panel and darkens it; the
    // panel is not pushed again after the swap and the end comes at once.
    struct Case {
        bool extras;
        // The expected stacks right after the transition is added, right after the swap, and once
        // "Cross" has gone.
        std::vector<std::string> made, swapped, faded;
        std::vector<std::string> told;
        int framesToEnd;  // after the fade
    };
    const Case cases[] = {
        {false, {"A", "Cross", "LevelComplete"}, {"B", "Cross", "LevelComplete"}, {"B", "LevelComplete"},
         {"Init", "Book"}, 30},
        {true, {"A", "LevelComplete", "Cross"}, {"B", "Cross"}, {"B"}, {"Init"}, 1},
    };
    // The Extras flag set below and the saved file both belong to a player, so one has to exist
    // and be active first.
    gameInfo_->AddNewPlayer("Player");
    gameInfo_->setActivePlayer("Player");
    Lua_DoString("playerFile = '" + playerFile_ + "'");
    for (const Case& c : cases) {
        Core::kernel.Clear();
        Core::screen.Clear();
        PanelProbe::told.clear();
        PanelProbe::alphas.clear();
        gameInfo_->SetLocalBool("Extras", c.extras);
        std::filesystem::remove(playerFile_);
        Core::screen.pushLayer("A");
        Got();
        // No field runs: the receiver's wait counts as met, the 4 s delay runs down.
        VariableSet vars = SwapTo("B");
        Add(std::make_unique<CrossFadeWithLevelComplete>(vars));
        EXPECT_EQ(Stack(), c.made) << c.extras;
        // 3.9 s, one frame short of the delay, so nothing may have darkened yet.
        for (int i = 0; i < 39; ++i)
            Frame();
        EXPECT_EQ(Widget("Cross", "BlackScreen")->GetColor().a, 0) << c.extras;
        ASSERT_TRUE(FramesUntilShown("B")) << c.extras;
        EXPECT_EQ(Stack(), c.swapped) << c.extras;
        EXPECT_EQ(Got(), (std::vector<std::string>{"A Deinit", "ResetFadeScreens", "cross", "B Init (saved)"}))
            << c.extras;
        ASSERT_FALSE(PanelProbe::alphas.empty());
        EXPECT_GT(PanelProbe::alphas.back(), 200) << "the panel's alpha follows the fade-in";
        while (Core::screen.isLayerOnScreen("Cross"))
            Frame();
        EXPECT_EQ(Stack(), c.faded) << c.extras;
        int frames = 0;
        // Got empties the list as it looks, so the end note is consumed here and cannot be asked
        // for again. The limit of 40 keeps a missing end handler from looping for ever. If the
        // note came in the frame that took "Cross" off, no step is made and frames stays 0.
        while (Got().empty() && frames < 40) {
            Frame();
            ++frames;
        }
        // The end handler: 0.8 s after the fade outside extras, at once in it.
        EXPECT_TRUE(c.extras ? frames == 0 : frames == 7 || frames == 8) << frames;
        // Outside extras the panel stays up after the end handler; these frames give it time to
        // receive "Book" and leave the stack.
        for (int i = 0; i < c.framesToEnd; ++i)
            Frame();
        EXPECT_EQ(Stack(), (std::vector<std::string>{"B"})) << c.extras;
        EXPECT_EQ(PanelProbe::told, c.told) << c.extras;
    }
}

TEST_F(TransitionTest, CircleFaderIsDoneAsItsTimePassesTheDuration)
{
    CircleFader circle("c");
    circle.Update(1.0f);
    EXPECT_EQ(circle.CurrentAlpha(), 0.0f) << "idle before any message";
    EXPECT_EQ(circle.GetTime(), 0.0f);
    circle.AcceptMessage(Message("Fade_Out"));
    // The centre used when no message has carried a "pos" so far.
    EXPECT_EQ(circle.GetCenter().x, 512.0f);
    EXPECT_EQ(circle.GetCenter().y, 386.0f);
    Message in("Fade_In");
    in.getVariables().setPoint("pos", IPoint(100, 200));
    circle.AcceptMessage(in);
    EXPECT_EQ(circle.GetCenter().x, 100.0f);
    // The fader's time runs at 0.3 per second and its duration is 0.8, so it needs 0.8 / 0.3,
    // about 2.67 s. One step stops 0.01 s short and the next ends 0.01 s beyond.
    circle.Update(0.8f / 0.3f - 0.01f);
    EXPECT_FALSE(circle.IsDone());
    circle.Update(0.02f);
    EXPECT_TRUE(circle.IsDone());
    // The time stops at the duration; without that limit the overshoot of 0.01 s would give 0.803.
    EXPECT_FLOAT_EQ(circle.GetTime(), 0.8f);
    EXPECT_FLOAT_EQ(circle.CurrentAlpha(), 1.0f);
    circle.AcceptMessage(Message("Fade_Out"));
    // The new message starts the time afresh, so the hole opens from nothing although the fade-in
    // had finished.
    EXPECT_EQ(circle.CurrentRadius(), 0);
    circle.Update(10.0f);
    EXPECT_EQ(circle.CurrentRadius(), 1500);

    // A script's "pos" of another kind reads as a missing one: no throw out of the message.
    Message floats("Fade_In");
    // An FPoint where an IPoint is read. The centre becomes 0 instead of staying at 100, and the
    // fade starts all the same, so a transition waiting for IsDone can still finish.
    floats.getVariables().setFPoint("pos", FPoint(100.0f, 200.0f));
    EXPECT_NO_THROW(circle.AcceptMessage(floats));
    EXPECT_EQ(circle.GetCenter().x, 0.0f);
    EXPECT_FALSE(circle.IsDone());
    Message text("Fade_In");
    text.getVariables().setString("pos", "100 200");
    EXPECT_NO_THROW(circle.AcceptMessage(text));
    circle.Update(10.0f);
    EXPECT_TRUE(circle.IsDone());
    EXPECT_FLOAT_EQ(circle.CurrentAlpha(), 1.0f);
}

TEST_F(TransitionTest, CrossFadeCircleSwapsBehindTheCircle)
{
    Core::screen.pushLayer("A");
    VariableSet vars = SwapTo("B");
    vars.setString("OnPushLayers", "OnEnd");
    vars.setPoint("CenterPoint", IPoint(40, 50));
    Add(std::make_unique<CrossFadeCircle>(vars));
    auto* circle = dynamic_cast<CircleFader*>(Widget("CircleFader", "CircleFader"));
    // The cast gives null if the layer holds another kind of widget, and the lines below use the
    // pointer, so the test must stop here.
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->GetCenter().x, 40.0f);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"A", "CircleFader"}));
    Got();
    // Closing takes about 2.67 s, or 27 frames, so 30 are enough. The screen steps the circle
    // widget and the kernel steps the controller that waits for it, so both run in each turn.
    for (int i = 0; i < 30 && Stack().front() == "A"; ++i) {
        Core::screen.Update(0.1f);
        Frame();
    }
    EXPECT_EQ(Stack(), (std::vector<std::string>{"B", "CircleFader"}));
    // The mode while the circle opens again, so the swap has already sent the fader on to its
    // second half.
    EXPECT_EQ(circle->GetMode(), 1);
    for (int i = 0; i < 40 && Stack().size() > 1; ++i) {
        Core::screen.Update(0.1f);
        Frame();
    }
    EXPECT_EQ(Stack(), (std::vector<std::string>{"B"}));
}

TEST_F(TransitionTest, CrossFadeCircleTakesOffItsOwnLayerWhenAnotherCameOnTop)
{
    Core::screen.pushLayer("A");
    VariableSet vars = SwapTo("B");
    Add(std::make_unique<CrossFadeCircle>(vars));
    for (int i = 0; i < 30 && Stack().front() == "A"; ++i) {
        Core::screen.Update(0.1f);
        Frame();
    }
    ASSERT_EQ(Stack(), (std::vector<std::string>{"B", "CircleFader"}));
    // A script of the new screen puts a layer up while the circle opens.
    Core::screen.pushLayer("White");
    for (int i = 0; i < 40 && Core::screen.isLayerOnScreen("CircleFader"); ++i) {
        Core::screen.Update(0.1f);
        Frame();
    }
    EXPECT_EQ(Stack(), (std::vector<std::string>{"B", "White"}));
}

TEST_F(TransitionTest, TheKitOffersEveryTransitionType)
{
    const auto controllers = WidgetKitControllerOffers();
    // These names are the keys handed to controlFactory.Create, so a renamed or dropped one would
    // break its callers at run time, not at compile time.
    for (const char* name : {"Fader", "CrossFade", "CrossFadeWithLogo", "CrossFadeTime", "CrossFadeCircle",
                             "CrossFadeWithLevelComplete"})
        EXPECT_EQ(controllers.count(name), 1u) << name;
}

}  // namespace

namespace {

class CircleFaderDrawing : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        // Starts from white, so whatever the fader draws shows up as a loss of brightness.
        FillRect(0, 0, Width, Height, 0xFFFFFFFFu);
    }

    // The red byte of an ARGB pixel. White darkened by black stays grey, so one channel tells the
    // brightness.
    static int Red(uint32_t argb) { return (argb >> 16) & 0xFF; }
};

TEST_F(CircleFaderDrawing, FadeInHalfWayDarkensByThreeQuarters)
{
    CircleFader circle("c");
    Message in("Fade_In");
    in.getVariables().setPoint("pos", IPoint(400, 300));
    circle.AcceptMessage(in);
    // 0.4 / 0.3 s at 0.3 per second is a time of 0.4, half of 0.8. The expected 64 is 255 less
    // three quarters, so the darkening runs ahead of the time; an even fade would give about 128.
    // Two distant points show that it covers the screen evenly.
    circle.Update(0.4f / 0.3f);  // p = 0.5
    circle.Draw();
    EXPECT_NEAR(Red(Pixel(100, 100)), 64, 2);
    EXPECT_NEAR(Red(Pixel(700, 500)), 64, 2);
}

TEST_F(CircleFaderDrawing, FadeOutOpensAHoleOfItsRadiusAroundTheCentre)
{
    CircleFader circle("c");
    // The fade-in is sent for its "pos" alone; the fade-out that follows carries none and keeps
    // the centre at (400, 300).
    Message in("Fade_In");
    in.getVariables().setPoint("pos", IPoint(400, 300));
    circle.AcceptMessage(in);
    circle.AcceptMessage(Message("Fade_Out"));
    circle.Update(0.2f / 0.3f);  // p = 0.25
    const int r = circle.CurrentRadius();
    // The radius is eased: a quarter of the way an even growth to 1500 would give 375. The sample
    // points below are built from it, five pixels outside the square.
    ASSERT_EQ(r, 114);
    circle.Draw();
    // Outside the circle's square everything is black, in every direction.
    for (const auto& [x, y] : {std::pair<int, int>{400 + r + 5, 300}, {400 - r - 5, 300}, {400, 300 + r + 5},
                               {400, 300 - r - 5}})
        EXPECT_EQ(Red(Pixel(x, y)), 0) << x << "," << y;
    EXPECT_GT(Red(Pixel(400, 300)), 0) << "the centre shows through";
}

}  // namespace

namespace {

// The transitions over layers drawn on the headless device.
class TransitionDrawing : public TransitionTest {
protected:
    // The window is opened before the base SetUp loads the layers, and TearDown goes the other way
    // round, so layers and controllers exist only while there is a device.
    void SetUp() override
    {
        window_ = OpenDeviceWindow(800, 600);
        ASSERT_TRUE(window_);
        TransitionTest::SetUp();
    }
    void TearDown() override
    {
        TransitionTest::TearDown();
        CloseDeviceWindow(window_);
    }
    static int Red(uint32_t argb) { return (argb >> 16) & 0xFF; }
    // Reads a frame of one pixel, so call it after the drawing is finished; it hides no state
    // between calls.
    static uint32_t Pixel(int x, int y) { return Render::ReadFrame(x, y, 1, 1).At(0, 0); }

    std::unique_ptr<Platform::GLWindow> window_;
};

// A picture of one colour with its alpha taken from the function of the
// pixel's position (x, y from the bottom-left), under the resource id.
template <class Alpha>
void AddPicture(const std::string& folder, const std::string& id, int size, uint32_t rgb, Alpha alpha)
{
    // Bytes go in as blue, green, red, alpha with the bottom row first, the layout
    // WritePngBgraBottomUp takes. For 0x800000 a pixel becomes 0, 0, 0x80, alpha.
    std::vector<unsigned char> bgra;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            bgra.insert(bgra.end(), {static_cast<unsigned char>(rgb & 0xFF), static_cast<unsigned char>(rgb >> 8 & 0xFF),
                                     static_cast<unsigned char>(rgb >> 16 & 0xFF),
                                     static_cast<unsigned char>(alpha(x, y))});
    const std::string path = folder + "/" + id + ".png";
    // A fatal assertion needs a function returning void, and it leaves this function, not the test
    // that called it.
    ASSERT_TRUE(Render::WritePngBgraBottomUp(path, size, size, bgra.data()));
    // Both pictures go into one group, so a single ReleaseGroup at the end of the test lets go of
    // them.
    Core::resourceManager.AddTexture(path, id, "transitionPictures", false, false);
    Core::resourceManager.UploadGroup("transitionPictures");
}

TEST_F(TransitionDrawing, ThePicturesShowTheirOwnColours)
{
    // The circle: opaque black corners around a clear middle.
    AddPicture(dir_.Path(), "CircleFader", 64, 0x000000, [](int x, int y) {
        // 31.5 is the middle of 64 texels. On a square of radius 114 the point 100 away on both
        // axes lies about 28 texels out on each, some 40 in all, beyond the clear 24 and therefore
        // black.
        return std::hypot(x - 31.5, y - 31.5) < 24 ? 0 : 255;
    });
    // The logo 48 x 48, padded to 64 x 64 when uploaded: only part of what is
    // uploaded is picture.
    Render::device->ForcePow2Textures(true);
    // Padding is switched on around this upload alone, so the circle's picture is not affected by
    // it.
    AddPicture(dir_.Path(), "LoadLogo2", 48, 0x800000, [](int, int) { return 255; });
    Render::device->ForcePow2Textures(false);
    {
        CircleFader circle("c");
        Message in("Fade_In");
        in.getVariables().setPoint("pos", IPoint(400, 300));
        circle.AcceptMessage(in);
        circle.AcceptMessage(Message("Fade_Out"));
        circle.Update(0.2f / 0.3f);  // radius 114
        FillDeviceRect(0, 0, 800, 600, 0xFFFFFFFFu);
        circle.Draw();
        EXPECT_EQ(Pixel(400 + 100, 300 + 100) & 0xFFFFFF, 0u) << "a corner of the circle's square";
        EXPECT_EQ(Pixel(400, 300) & 0xFFFFFF, 0xFFFFFFu) << "the clear middle";
    }
    {
        CrossFadeLogo logo("logo", nullptr);
        logo.AcceptMessage(Message("Init"));
        logo.setColor(Color(255, 255, 255, 255));
        FillDeviceRect(0, 0, 800, 600, 0xFFFFFFFFu);
        logo.Draw();
        EXPECT_EQ(Pixel(400, 300) & 0xFFFFFF, 0x800000u) << "the logo";
        EXPECT_EQ(Pixel(100, 100) & 0xFFFFFF, 0u) << "the backdrop";
        // Whole, at its own size, while shown and under the shine.
        for (const char* phase : {"Init", "Dissapear"}) {
            logo.AcceptMessage(Message(phase));
            FillDeviceRect(0, 0, 800, 600, 0xFFFFFFFFu);
            logo.Draw();
            // The logo covers 376 to 424 across and 276 to 324 up. Were the padded 64 texels
            // squeezed into those 48 pixels, the picture would be 36 wide, and samples 40 apart
            // could not both hit it.
            for (const auto& [x, y] : {std::pair<int, int>{380, 300}, {420, 300}, {400, 280}, {400, 320}})
                EXPECT_EQ(Pixel(x, y) & 0xFFFFFF, 0x800000u) << phase << " " << x << "," << y;
        }
        // The white shine, half a second after each "Dissapear", brightens the logo.
        const auto shineHalfWay = [&] {
            logo.AcceptMessage(Message("Init"));
            logo.Update(1.0f);
            logo.AcceptMessage(Message("Dissapear"));
            logo.Update(0.5f);
            FillDeviceRect(0, 0, 800, 600, 0xFFFFFFFFu);
            logo.Draw();
            const Render::FrameImage area = Render::ReadFrame(376, 276, 48, 48);
            // The logo's own red is 0x80, so a maximum above 0x90 can come from the shine alone.
            int brightest = 0;
            for (int y = 0; y < area.height; ++y)
                for (int x = 0; x < area.width; ++x)
                    brightest = std::max(brightest, static_cast<int>(area.At(x, y) >> 16 & 0xFF));
            // Runs the phase out, so the second call starts from a finished transition and shows
            // whether the shine begins anew.
            logo.Update(2.0f);  // the rest of the fade-out
            return brightest;
        };
        const int first = shineHalfWay();
        EXPECT_GT(first, 0x90) << "the shine runs over the logo";
        EXPECT_EQ(shineHalfWay(), first) << "and again in the next transition";
    }
    Core::resourceManager.ReleaseGroup("transitionPictures");
}

TEST_F(TransitionDrawing, ACrossFadeHalfWayHalvesAWhiteLayer)
{
    Core::screen.pushLayer("White");
    VariableSet vars = SwapTo("B");
    Add(std::make_unique<CrossFade>(vars));
    // 127 of 255 black over white leaves 128. The two far corners and the middle are sampled to
    // show that the cover reaches the whole screen.
    Core::kernel.Update(0.25f);  // t = 0.5: alpha 127
    Core::screen.Draw();
    for (const auto& [x, y] : {std::pair<int, int>{0, 0}, {400, 300}, {799, 599}})
        EXPECT_NEAR(Red(Pixel(x, y)), 128, 1) << x << "," << y;
}

TEST_F(TransitionDrawing, ALoaderThreadScriptAddsCircleFadesWhileTheMainLoopDraws)
{
    // The script below builds VariableSet and IPoint values and hands a controller to the kernel,
    // so these classes and the two globals must be known to Lua first.
    RegisterValueScriptClasses(Lua_MainState);
    RegisterControllerScriptClasses(Lua_MainState);
    Bind::Module(Lua_MainState).global("kernel", &Core::kernel).global("controlFactory", &Core::controlFactory);
    Lua_DoString("circlesDone = 0\n"
                 "function OnCircleDone() circlesDone = circlesDone + 1 end\n"
                 "function AddCircleTo(layer)\n"
                 "  local vars = VariableSet()\n"
                 "  vars:setString('Layer1', layer)\n"
                 "  vars:setString('EndHandler', 'OnCircleDone')\n"
                 "  vars:setPoint('CenterPoint', IPoint(400, 300))\n"
                 "  kernel:addController(controlFactory:Create('CrossFadeCircle', vars))\n"
                 "end\n");
    Core::screen.pushLayer("White");
    constexpr int kCircles = 3;
    const auto circlesDone = [] {
        // Both threads ask for this count while scripts may be running on the other one, and a Lua
        // state must not be used by two threads at once.
        std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
        return GlobalAs<int>("circlesDone");
    };
    // Each circle is made and added on the loader thread, under its script
    // lock, the next once the one before has ended.
    std::atomic<bool> loaderDone{false};
    // Set by the main loop when it gives up or finishes; the loader checks it in its wait, so join
    // returns even if a circle never ends.
    std::atomic<bool> stop{false};
    std::thread loader([&] {
        for (int i = 0; i < kCircles && !stop; ++i) {
            // The targets alternate A, White, A, so each circle swaps in a layer other than the
            // one shown, and A is left on the stack at the end.
            Lua_DoString(i % 2 == 0 ? "AddCircleTo('A')" : "AddCircleTo('White')");
            // Waits until circle number i has reported its end. The lock is released between
            // looks, which lets the main loop run the handlers that raise the count.
            while (circlesDone() <= i && !stop)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        loaderDone = true;
    });
    // A deadlock would stop this loop or the loader for good.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!loaderDone && std::chrono::steady_clock::now() < deadline) {
        // The loader only adds controllers; attaching, updating and drawing all happen here on the
        // main thread, which owns the device.
        Core::kernel.AttachPending();
        Core::kernel.Update(0.1f);
        Core::screen.Update(0.1f);
        Core::screen.Draw();
    }
    stop = true;
    // The loader uses this function's locals by reference, so it must be finished before they go
    // and before the totals are compared.
    loader.join();
    EXPECT_EQ(circlesDone(), kCircles);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(Core::kernel.GetActiveCount(), 0u);
}

}  // namespace
