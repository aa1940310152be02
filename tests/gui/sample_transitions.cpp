// The sample installation's transition script, run headless over a few
// seconds of frames with the globals the game binds.

#include "screen_support.h"

#include "app/TimeMachine.h"
#include "app/timemachine_bindings.h"
#include "foundation/foundation_bindings.h"
#include "gui/gui_bindings.h"
#include "render/ResourceManagerImpl.h"
#include "render/device_fixture.h"

#include <algorithm>

using namespace screentest;

namespace {

// Plays the sample's transition script against the global screen, queue and time machine, in steps
// of a tenth of a second. A test opens the script, advances it with Frame, and judges it by the
// centre pixel, the main layer's name, and tables the scripts keep in Lua. The Lua state and the
// Core objects outlive a test, so TearDown has to empty them for the next one.
class SampleTransitions : public DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        ASSERT_TRUE(logDir_.Made());
        Log::Instance().Open(logDir_ / "log.htm", true);
        saved_ = std::filesystem::current_path();
        std::filesystem::current_path(VANTOREL_SAMPLE_DIR);
        // The state is made once and kept by later tests. The globals bind addresses of the Core
        // objects, so they stay valid between tests.
        if (!Lua_MainState) {
            Lua_CreateState();
            RegisterMessageScriptClasses(Lua_MainState);
            RegisterScreenScriptClass(Lua_MainState);
            RegisterGuiScriptClasses(Lua_MainState);
            RegisterMessageManagerScriptClass(Lua_MainState);
            RegisterTimeMachineScriptClass(Lua_MainState);
            RegisterGuiGlobals(Lua_MainState);
            Bind::Module(Lua_MainState)
                .global("Screen", &Core::screen)
                .global("messageManager", &Core::messageManager)
                .global("timeMachine", &Core::timeMachine);
        }
        Core::resourceManager.LoadResourceFile("Resources.xml");
        Core::ConnectMessageQueue();
    }
    void TearDown() override
    {
        Core::screen.Clear();
        // Transitions can outlast the first Clear, and a finishing one may run a script that
        // changes the stack, hence the second Clear. The limit of four ends the loop even if
        // transitions keep starting others.
        for (int i = 0; i < 4 && Core::screen.HasTransitions(); ++i)
            Core::screen.Update(1.0f);
        Core::screen.Clear();
        Core::messageManager.ClearAll();
        Core::gui.Clear();
        // The time machine is global, so the sink is taken off here rather than left for whatever
        // runs next.
        Core::timeMachine.SetMessageSink(nullptr);
        std::filesystem::current_path(saved_);
        // The log lies in logDir_, a member destroyed after TearDown, so the file is closed first.
        Log::Instance().Close();
        DeviceTest::TearDown();
    }

    void Frame(float dt)
    {
        // Time moves first, so messages it puts in the queue are dispatched in the same frame.
        // Posted messages are flushed last and so wait for the next frame's dispatch.
        Core::timeMachine.Update(dt);
        Core::screen.DispatchMessages();
        Core::screen.Update(dt);
        Core::screen.Draw();
        Core::messageManager.FlushPosted();
    }

    std::vector<std::string> Messages() const
    {
        std::vector<std::string> lines;
        Bind::Object table = Bind::globals(Lua_MainState)["transitionMessages"];
        // Lua lists start at 1, and the first nil ends the walk, so a gap in the table would cut
        // the result short.
        for (int i = 1;; ++i) {
            Bind::Object line = table[i];
            if (line.is_nil())
                return lines;
            lines.push_back(Bind::cast<std::string>(line));
        }
    }

    testsupport::TempFolder logDir_{"vantorel-sample-"};
    std::filesystem::path saved_;
};

bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The game's cross-fade stands in as a plain swap that records its target.
void OpenTheScreen()
{
    Lua_DoString("crossFades = {}\n"
                 "function CrossFadeTo(layer, crossHandler, endHandler)\n"
                 "  table.insert(crossFades, layer)\n"
                 "  Screen:Clear()\n"
                 "  if layer ~= 'SampleScreens' then Screen:pushLayer(layer) end\n"
                 "  if endHandler then _G[endHandler]() end\n"
                 "end\n");
    Lua_RunFile("Scripts/transitions.lua");
    Lua_DoString("OpenTransitions()");
}

std::string LuaText(const std::string& expression)
{
    // The value passes through tostring, so numbers, booleans and nil can all be compared as text,
    // such as "2" or "false".
    Lua_DoString("luaText = tostring(" + expression + ")");
    return Bind::cast<std::string>(Bind::globals(Lua_MainState)["luaText"]);
}

}  // namespace

TEST_F(SampleTransitions, CrossFadesAndSlidesEveryTwoSecondsThenShowsTheVideo)
{
    constexpr uint32_t kDawn = 0xFF3060A0u, kDusk = 0xFFC07030u, kSlide = 0xFF40A050u;
    OpenTheScreen();
    EXPECT_EQ(Core::screen.getMainLayerName(), "TransitionDawn");

    std::vector<uint32_t> seen;
    for (int frame = 1; frame <= 95; ++frame) {
        Frame(0.1f);
        // The condition picks frames 10, 30, 50 and 70. Frame 90 also leaves 10, but at nine
        // seconds the video is due, so it is kept out.
        if (frame % 20 == 10 && frame < 90)  // 1, 3, 5 and 7 seconds: between the steps
            seen.push_back(Pixel(400, 300));
    }
    EXPECT_EQ(seen, (std::vector<uint32_t>{kDawn, kDusk, kSlide, kDusk}));
    // A second after the last step, the video's screen.
    EXPECT_EQ(Core::screen.getMainLayerName(), "VideoScreen");

    const std::vector<std::string> got = Messages();
    // Contains looks through the whole list, so these checks prove that a message came, not when.
    EXPECT_TRUE(Contains(got, "TransitionDawn: Layer Init"));
    EXPECT_TRUE(Contains(got, "TransitionDusk: TransitionStep 1"));
    EXPECT_TRUE(Contains(got, "TransitionSlide: TransitionStep 2"));
    EXPECT_TRUE(Contains(got, "TransitionSlide: Layer Deinit"));
    EXPECT_TRUE(Contains(got, "TransitionDusk: TransitionStep 3"));
    EXPECT_TRUE(Contains(got, "TransitionDawn: TransitionStep 4"));
}

// "Back" and Escape stop the steps and cross-fade to the sample screens' page; one
// pressed while a step's transition moves waits for its end.
TEST_F(SampleTransitions, BackAndEscapeReturnToTheSampleScreensAndStopTheSteps)
{
    const struct {
        const char* name;
        const char* message;
        float at;  // seconds after the opening
    } cases[] = {{"Back", "Message('Back', 'press')", 3.0f},
                 {"Escape", "Message('Escape')", 3.0f},
                 {"Escape while the slide moves", "Message('Escape')", 4.1f}};
    for (const auto& c : cases) {
        OpenTheScreen();
        float time = 0.0f;
        // The last case stops just after the step at four seconds, while the slide is still
        // moving.
        for (; time < c.at; time += 0.1f)
            Frame(0.1f);
        Lua_DoString(std::string("messageManager:putMessage(") + c.message + ")");
        // Six more seconds pass the times of further steps and of the video, so steps left running
        // would show up below.
        for (int frame = 0; frame < 60; ++frame)
            Frame(0.1f);
        EXPECT_EQ(LuaText("crossFades[#crossFades]"), "SampleScreens") << c.name;
        // The second entry is the return. Another cross-fade, from a repeated return or a step
        // still running, would raise the count.
        EXPECT_EQ(LuaText("#crossFades"), "2") << c.name;
        EXPECT_EQ(LuaText("transitionsRunning"), "false") << c.name;
        // The stand-in leaves the screen empty; no step or video came after the return.
        EXPECT_EQ(Core::screen.getMainLayerName(), "") << c.name;
        Core::screen.Clear();
        Core::gui.Clear();
    }
}
