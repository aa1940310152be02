// The screen and the queue as scripts drive them, over the global instances
// the game binds, with layers whose handlers are script functions.

#include "app/lua_support.h"
#include "foundation/foundation_bindings.h"
#include "gui/GUIManager.h"
#include "gui/MessageManagerImpl.h"
#include "gui/ScreenImpl.h"
#include "gui/gui_bindings.h"
#include "render/RenderDeviceImpl.h"

using ::testing::HasSubstr;

namespace {

// Drives the global screen and message queue from Lua and checks what reaches handlers that are
// script functions. Each handler appends a line to the Lua table got, and Got hands those lines to
// the test and empties the table. Results also come back through Lua globals and the log. The
// classes are registered once for the suite, while the layers are loaded anew for each test.
class ScreenScriptTest : public LuaTest
{
protected:
    static void SetUpTestSuite()
    {
        // The base set-up comes first, because the registrations below need the Lua state. The
        // globals point at the Core objects, which live on between tests.
        LuaTest::SetUpTestSuite();
        RegisterMessageScriptClasses(Lua_MainState);
        RegisterScreenScriptClass(Lua_MainState);
        RegisterGuiScriptClasses(Lua_MainState);
        RegisterControllerScriptClasses(Lua_MainState);
        RegisterMessageManagerScriptClass(Lua_MainState);
        RegisterGuiGlobals(Lua_MainState);
        Bind::Module(Lua_MainState).global("Screen", &Core::screen).global("messageManager", &Core::messageManager);
    }

    void SetUp() override
    {
        LuaTest::SetUp();
        Render::device->SetScreenSize(800, 600);
        // record makes one closure per layer, and an entry is the layer, the publisher and the
        // data with spaces between. A message without data therefore leaves a space at the end, as
        // in "C Aimed ".
        WriteFile("handlers.lua",
                  "got = {}\n"
                  "local function record(layer) return function(m)\n"
                  "  table.insert(got, layer .. ' ' .. m:getPublisher() .. ' ' .. m:getData()) end end\n"
                  "OnA = record('A') OnB = record('B') OnC = record('C')\n");
        // The include brings in the functions that the Script elements name, and also starts each
        // test with an empty got.
        WriteFile("layers.xml",
                  "<Layers><include>handlers.lua</include>"
                  "<Layer name=\"A\"><Script>OnA</Script></Layer>"
                  "<Layer name=\"B\"><Script>OnB</Script></Layer>"
                  "<Layer name=\"C\"><Script>OnC</Script></Layer></Layers>");
        Lua_DoString("GUI:LoadLayers('layers.xml')");
    }

    void TearDown() override
    {
        // The screen and its debug layer let go of the layers before Core::gui is cleared.
        Core::screen.Clear();
        Core::screen.setDebugLayer(nullptr);
        // The bound stops the loop if ending one transition keeps starting another. The Clear
        // after it takes off layers that such scripts added.
        for (int i = 0; i < 4 && Core::screen.HasTransitions(); ++i)
            Core::screen.Update(1.0f);
        Core::screen.Clear();
        Core::messageManager.ClearAll();
        Core::gui.Clear();
        LuaTest::TearDown();
    }

    // What the handlers got since the last call.
    std::vector<std::string> Got()
    {
        std::vector<std::string> got;
        // Joining and emptying happen in one step, so two calls never report the same entry. The
        // bar is the separator, so no entry may contain one.
        Lua_DoString("gotText = table.concat(got, '|') got = {}");
        const std::string text = GlobalAs<std::string>("gotText");
        std::stringstream lines(text);
        for (std::string line; !text.empty() && std::getline(lines, line, '|');)
            got.push_back(line);
        return got;
    }

    void Frame(float dt)
    {
        Core::screen.DispatchMessages();
        Core::screen.Update(dt);
        // Flushing comes after the dispatch, so a posted message is delivered in the next frame at
        // the earliest.
        Core::messageManager.FlushPosted();
    }

    std::string LogText() const
    {
        std::string text;
        for (const std::string& line : LogLines())
            text += line + "\n";
        return text;
    }
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(ScreenScriptTest, StackOperationsByNameAndByLayer)
{
    // From A, B, C the script takes B out of the middle and pops C, so A is left. The name of an
    // empty stack's main layer is the empty string.
    Lua_DoString("Screen:pushLayer('A') Screen:pushLayer(GUI:getLayer('B')) Screen:pushLayer('C')"
                 " top = Screen:getMainLayerName() hasB = Screen:isLayerOnScreen('B')"
                 " Screen:RemoveLayer('B') Screen:popLayer() afterPop = Screen:getMainLayerName()"
                 " Screen:Clear() afterClear = Screen:getMainLayerName()");
    EXPECT_EQ(GlobalAs<std::string>("top"), "C");
    EXPECT_TRUE(GlobalAs<bool>("hasB"));
    EXPECT_EQ(GlobalAs<std::string>("afterPop"), "A");
    EXPECT_EQ(GlobalAs<std::string>("afterClear"), "");
    EXPECT_EQ(Got(), (Lines{"A Layer Init", "B Layer Init", "C Layer Init", "B Layer Deinit", "C Layer Deinit",
                            "A Layer Deinit"}));
    EXPECT_THAT(LogText(), Not(HasSubstr("LUA:")));
}

TEST_F(ScreenScriptTest, HandlersGetPostedMessagesAFrameLaterAndTheDebugLayerGetsAll)
{
    // The messages are put after pushLayer, because a stack change drops what waits in the main
    // queue.
    Lua_DoString("Screen:pushLayer('A') Screen:setDebugLayer('C')"
                 " messageManager:putMessage(Message('post:Fader', 'in'))"
                 " messageManager:putMessage(Message('Now', 'x'))");
    // Throws away A's Init entry, so the next call shows the messages alone.
    Got();
    Frame(0.01f);
    EXPECT_EQ(Got(), (Lines{"A Now x", "C Now x"}));
    Frame(0.01f);
    EXPECT_EQ(Got(), (Lines{"A Fader in", "C Fader in"}));

    Lua_DoString("Screen:setDebugLayer(GUI:getLayer('B')) local m = Message('Aimed') m:setTargetLayer('C')"
                 " messageManager:putMessage(m)");
    Frame(0.01f);
    // The targeted layer gets the message though it is not on the stack, and the top layer A does
    // not. The debug layer comes second.
    EXPECT_EQ(Got(), (Lines{"C Aimed ", "B Aimed "}));

    Lua_DoString("messageManager:putMessage(Message('gone')) messageManager:putMessage(Message('post:gone'))"
                 " messageManager:ClearAll()");
    // The posted message would need a second frame to arrive, so two frames show that ClearAll
    // emptied both queues.
    Frame(0.01f);
    Frame(0.01f);
    EXPECT_EQ(Got(), Lines{});
}

TEST_F(ScreenScriptTest, TransitionScriptMessageReachesTheNewTopLayer)
{
    // B gets its Init when the fade starts. A's Deinit and the script wait for the end, half a
    // second later.
    Lua_DoString("Screen:pushLayer('A')"
                 " Screen:fadeToLayer('B', \"messageManager:putMessage(Message('Hello', 'B'))\", 0x80)");
    EXPECT_EQ(Got(), (Lines{"A Layer Init", "B Layer Init"}));
    Core::screen.Update(0.25f);
    EXPECT_EQ(Got(), Lines{});
    Core::screen.Update(0.25f);
    // The script puts its message during Update, and the same Update delivers it, with B already
    // on top.
    EXPECT_EQ(Got(), (Lines{"A Layer Deinit", "B Hello B"}));
    EXPECT_EQ(Core::screen.getMainLayerName(), "B");
}

TEST_F(ScreenScriptTest, AppendAndTheEliminateForms)
{
    Lua_DoString("Screen:pushLayer('A') Screen:appendLayer(GUI:getLayer('B'), 'appended = true', 0)"
                 " Screen:appendLayer('C', '', 0)");
    // With flags 0 the transitions need no time, but their scripts still wait for an Update, even
    // one of zero seconds.
    Core::screen.Update(0.0f);
    EXPECT_TRUE(GlobalAs<bool>("appended"));
    EXPECT_EQ(Core::screen.getMainLayerName(), "C");
    Lua_DoString("Screen:eliminateLayer('B', '', 0)");
    EXPECT_FALSE(Core::screen.isLayerOnScreen("B"));
    // Without a layer name the call takes the top layer, here C, and the script moves to the first
    // argument. B has already gone, so A is next.
    Lua_DoString("Screen:eliminateLayer('topGone = true', 0)");
    EXPECT_EQ(Core::screen.getMainLayerName(), "A");
    // The number is how many layers to take from the top, and A is the last one.
    Lua_DoString("Screen:eliminateLayers(1, '', 0)");
    EXPECT_EQ(Core::screen.getMainLayerName(), "");
    Core::screen.Update(0.0f);
    EXPECT_TRUE(GlobalAs<bool>("topGone"));
    EXPECT_FALSE(Core::screen.HasTransitions());
    EXPECT_THAT(LogText(), Not(HasSubstr("LUA:")));
}

TEST_F(ScreenScriptTest, SnapshotFromScript)
{
    // StoreSnapShot keeps the number it gets from GetFadeScreensNumber, and LoadSnapShot hands it
    // to SetFadeScreensNumber, so 4 comes back along with the cleared stack.
    Lua_DoString("function GetFadeScreensNumber() return 4 end function SetFadeScreensNumber(n) fades = n end"
                 " Screen:pushLayer('A') Screen:pushLayer('B') Screen:StoreSnapShot() Screen:Clear()"
                 " Screen:LoadSnapShot() top = Screen:getMainLayerName()");
    EXPECT_EQ(GlobalAs<int>("fades"), 4);
    EXPECT_EQ(GlobalAs<std::string>("top"), "B");

    // A result that is no number is logged by the call and stored as 0.
    Lua_DoString("function GetFadeScreensNumber() return 'many' end Screen:StoreSnapShot() Screen:LoadSnapShot()");
    EXPECT_EQ(GlobalAs<int>("fades"), 0);
    EXPECT_THAT(LogText(), HasSubstr("GetFadeScreensNumber"));
}
