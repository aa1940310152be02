// The script classes "GUIManager", "Layer" and "Widget", the global "GUI"
// and the widget members of "VariableSet".

#include "widget_support.h"

#include "lauxlib.h"

using guitest::Events;
using guitest::Probe;
using ::testing::ElementsAre;

namespace {

// The suite shares one Lua state, so a global set by one test's script is still there for the
// next. Tests run a chunk with Run, let it leave its results in globals, then read those with
// Global.
class GuiScripts : public guitest::LayerFileTest {
protected:
    static void SetUpTestSuite()
    {
        // The state has to exist before Lua_MainState is read on the next line.
        guitest::EnsureLuaState();
        lua_State* L = Lua_MainState;
        RegisterValueScriptClasses(L);
        RegisterGuiScriptClasses(L);
        // Naming GUI::Widget as base lets scripts call inherited methods such as setVisible on a
        // Probe, next to its own Frozen.
        Bind::Class<Probe, Bind::Bases<GUI::Widget>>(L, "Probe").def("Frozen", &Probe::Frozen);
        RegisterGuiGlobals(L);
    }

    // "" on success, else the error text.
    static std::string Run(const std::string& chunk)
    {
        lua_State* L = Lua_MainState;
        if (luaL_dostring(L, chunk.c_str()) == 0)
            return "";
        // The text is copied before the pop, since the pointer from lua_tostring is only good
        // while the value stays on the stack. The pop leaves the shared stack balanced for later
        // chunks.
        std::string error = lua_tostring(L, -1);
        lua_pop(L, 1);
        return error;
    }
    template <class T>
    static T Global(const char* name)
    {
        // Locals end with their chunk, so only names a script assigns without "local" can be read
        // here.
        return Bind::cast<T>(Bind::globals(Lua_MainState)[name]);
    }
};

TEST_F(GuiScripts, ScriptsReachLayersWidgetsAndChildren)
{
    WriteFile("layers.xml", "<root><Layer name='Main'><Controls><Probe name='top'><Controls>"
                            "<Probe name='kid' freeze='1'/></Controls></Probe></Controls></Layer></root>");
    // A failed chunk stops the test here, because the checks below read globals that its last
    // lines set.
    ASSERT_EQ(Run("GUI:LoadLayers('layers.xml')\n"
                  "local layer = GUI:getLayer('Main')\n"
                  "local kid = layer:getWidget('top'):getChild('kid')\n"
                  "kid:setVisible(false)\n"
                  "kidVisible = kid:isVisible()\n"
                  "kidFrozen = kid:Frozen()\n"
                  "kid:setPosition(IPoint(3, 4))\n"
                  "kid:setColor(Color(1, 2, 3, 4))\n"
                  "kid:setUpdate(true)\n"
                  "layer:SetAllowDeinit(false)\n"
                  "allowDeinit = layer:IsAllowDeinit()\n"
                  "layer:BroadcastMessage(Message('Start', 'now'))\n"
                  "kid:AcceptMessage(Message('Direct', 'hi'))\n"
                  "state = kid:QueryState(Message('Ask')):getPublisher()\n"
                  "missingLayer = GUI:getLayer('Nope') == nil\n"
                  "missingChild = kid:getChild('none') == nil\n"
                  "missingWidget = layer:getWidget('none') == nil\n"),
              "");
    Layer* layer = Core::gui.getLayer("Main");
    ASSERT_NE(layer, nullptr);
    // The layer finds the nested kid directly by name, whereas the script went through top and
    // getChild; both must reach the same widget.
    GUI::Widget* kid = layer->getWidget("kid");
    EXPECT_FALSE(kid->isVisible());
    EXPECT_FALSE(Global<bool>("kidVisible"));
    EXPECT_TRUE(Global<bool>("kidFrozen"));  // shown as its own registered class
    EXPECT_EQ(kid->GetPosition(), IPoint(3, 4));
    EXPECT_EQ(kid->GetColor().a, 4);
    EXPECT_TRUE(kid->GetUpdateFlag());
    EXPECT_FALSE(layer->IsAllowDeinit());
    EXPECT_FALSE(Global<bool>("allowDeinit"));
    // The Probe does not answer "Ask", so the reply has an empty publisher.
    EXPECT_EQ(Global<std::string>("state"), "");
    EXPECT_TRUE(Global<bool>("missingLayer"));
    EXPECT_TRUE(Global<bool>("missingChild"));
    EXPECT_TRUE(Global<bool>("missingWidget"));
    // Outer widgets come before inner ones, both when made and in a broadcast. AcceptMessage
    // reaches the kid alone, and QueryState adds no event.
    EXPECT_THAT(Events().Take(), ElementsAre("made top", "made kid", "top got Start now", "kid got Start now",
                                             "kid got Direct hi"));
}

TEST_F(GuiScripts, VariableSetKeepsTheSameWidget)
{
    WriteFile("layers.xml", "<root><Layer name='Main'><Controls><Probe name='w'/></Controls></Layer></root>");
    Core::gui.LoadLayers("layers.xml");
    ASSERT_EQ(Run("local set = VariableSet()\n"
                  "local w = GUI:getLayer('Main'):getWidget('w')\n"
                  "set:setWidget('target', w)\n"
                  "back = set:getWidget('target')\n"
                  "backFrozen = back:Frozen()\n"
                  "kind = set:getWidget('missing') == nil\n"),
              "");
    // Pointer equality shows that the set hands back the widget itself and not a copy.
    EXPECT_EQ(Global<GUI::Widget*>("back"), Core::gui.getLayer("Main")->getWidget("w"));
    // No freeze attribute was given, so false is right; that the script could call Frozen at all
    // shows the widget came back as a Probe.
    EXPECT_FALSE(Global<bool>("backFrozen"));
    EXPECT_TRUE(Global<bool>("kind"));
}

TEST_F(GuiScripts, ReloadLayersFromScript)
{
    WriteFile("layers.xml", "<root><Layer name='Main'/></root>");
    Core::gui.LoadLayers("layers.xml");
    Layer* first = Core::gui.getLayer("Main");
    ASSERT_EQ(Run("GUI:ReloadLayers('layers.xml')"), "");
    // After the reload, first serves only as an address to compare. The layer it pointed to has
    // been replaced, so it must not be dereferenced.
    EXPECT_NE(Core::gui.getLayer("Main"), first);
}

}  // namespace
