// The screen transitions stepped at a fixed frame time through the controller
// manager, over layers whose scripts record what happens to them; and the
// circle fader drawn over a white screen, read back from the device.

#include "render/device_fixture.h"

#include "app/lua_support.h"
#include "app/TypeRegistration.h"
#include "foundation/foundation_bindings.h"
#include "gui/gui_bindings.h"
#include "foundation/Message.h"
#include "foundation/Timer.h"
#include "foundation/VariableSet.h"
#include "game/widgets/CircleFader.h"
#include "game/widgets/CrossFade.h"
#include "game/widgets/CrossFadeCircle.h"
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

#include <sstream>

namespace {

std::int64_t fakeTicks = 0;
std::int64_t FakeCounter() { return fakeTicks; }
std::int64_t loadTicks = 0;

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

    void SetUp() override
    {
        LuaTest::SetUp();
        Core::widgetFactory.Register<GUI::SolidRect>("SolidRect");
        for (const auto& offer : WidgetKitWidgetOffers())
            Core::widgetFactory.Register(offer.first, offer.second);
        WriteFile("record.lua",
                  "got = {}\n"
                  "function Note(text) table.insert(got, text) end\n"
                  "local function record(layer) return function(m)\n"
                  "  local p = m:getPublisher()\n"
                  "  if p == 'Init' or p == 'Deinit' then Note(layer .. ' ' .. p) end end end\n"
                  "OnA = record('A') OnB = record('B')\n"
                  "function ResetFadeScreens() Note('ResetFadeScreens') end\n"
                  "function OnCross() Note('cross') end\n"
                  "function OnEnd() Note('end') end\n");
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
                  "</Layers>");
        Lua_DoString("GUI:LoadLayers('layers.xml')");
    }

    void TearDown() override
    {
        Core::kernel.Clear();
        Core::screen.Clear();
        Core::gui.Clear();
        GetTransitionHooks() = {};
        Timer::SetCounter(nullptr, 0);
        LuaTest::TearDown();
    }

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

    static void Add(std::unique_ptr<IController> controller)
    {
        Core::kernel.addController(std::move(controller));
        Core::kernel.AttachPending();
    }
    static void Frame() { Core::kernel.Update(0.1f); }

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
    Got();
    VariableSet vars = SwapTo("B");
    Add(std::make_unique<CrossFade>(vars));
    EXPECT_EQ(Stack(), (std::vector<std::string>{"A", "Cross"}));
    GUI::Widget* black = Widget("Cross", "BlackScreen");
    EXPECT_EQ(black->GetColor().a, 0);
    for (int i = 0; i < 5; ++i)
        Frame();
    // Black, and shown so for one frame before the swap.
    EXPECT_EQ(black->GetColor().a, 255);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"A", "Cross"}));
    EXPECT_TRUE(Got().empty());
    Frame();  // the swap, and already the fade-out at t - 1
    EXPECT_EQ(Stack(), (std::vector<std::string>{"B", "Cross"}));
    EXPECT_EQ(Got(), (std::vector<std::string>{"ResetFadeScreens", "cross"}));
    EXPECT_EQ(black->GetColor().a, 204);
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
    Core::kernel.Update(0.125f);  // t = 0.25
    EXPECT_EQ(Widget("Cross", "BlackScreen")->GetColor().a, 63);
}

TEST_F(TransitionTest, CrossFadeTimeSwapsInItsAttachUpdateAndEndsAFrameLater)
{
    Core::screen.pushLayer("A");
    Got();
    VariableSet vars = SwapTo("B");
    Add(std::make_unique<CrossFadeTime>(vars));
    EXPECT_EQ(Stack(), (std::vector<std::string>{"B"}));
    EXPECT_EQ(Got(), (std::vector<std::string>{"ResetFadeScreens", "cross"}));
    Frame();
    EXPECT_EQ(Got(), (std::vector<std::string>{"end"}));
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
    for (const Case& c : {Case{"A", false, {"B"}}, Case{nullptr, true, {"A"}}}) {
        Core::screen.Clear();
        Core::screen.pushLayer("A");
        Core::screen.pushLayer("B");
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
        EXPECT_EQ(Got().back(), "end");
        EXPECT_EQ(Widget("A", "Box")->GetColor().a, 40);
        EXPECT_FLOAT_EQ(Core::gui.getLayer("B")->scale, 1.0f) << "reset also without a fader type";
    }
}

TEST_F(TransitionTest, FaderWithAWrongKindOfWidgetLogsAndStillEnds)
{
    VariableSet vars;
    vars.setString("Widget", "Box");
    vars.setColor("To", Color(0, 0, 0, 0));
    vars.setString("EndHandler", "OnEnd");
    Got();
    Add(std::make_unique<Fader>(vars));
    Frame();
    EXPECT_EQ(Got(), (std::vector<std::string>{"end"}));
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
    for (const Case& c : {Case{500, 24}, Case{4000, -1}}) {
        Core::kernel.Clear();
        Core::screen.Clear();
        Timer::SetCounter(&FakeCounter, 1000);
        fakeTicks = 0;
        loadTicks = c.loadTicks;
        lua_pushcfunction(Lua_MainState, [](lua_State*) -> int {
            fakeTicks += loadTicks;
            return 0;
        });
        lua_setglobal(Lua_MainState, "OnCross");
        VariableSet vars = SwapTo("B");
        Add(std::make_unique<CrossFadeWithLogo>(vars));
        GUI::Widget* logo = Widget("CrossFadeLogo", "CrossFadeLogo");
        EXPECT_EQ(Stack(), (std::vector<std::string>{"CrossFadeLogo"}));
        for (int i = 0; i < 10; ++i)
            Frame();
        EXPECT_EQ(logo->GetColor().a, 255);
        Frame();  // the swap
        EXPECT_EQ(Stack(), (std::vector<std::string>{"B", "CrossFadeLogo"}));
        if (c.framesHeld >= 0) {
            for (int i = 0; i < c.framesHeld; ++i)
                Frame();
            EXPECT_EQ(logo->GetColor().a, 255) << c.loadTicks;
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
    GetTransitionHooks().lastReceiverComplete = [&full] { return full; };
    VariableSet vars = SwapTo("B");
    Add(std::make_unique<CrossFadeWithLevelComplete>(vars));
    for (int i = 0; i < 100; ++i)
        Frame();
    EXPECT_EQ(Widget("Cross", "BlackScreen")->GetColor().a, 0);
    full = true;
    for (int i = 0; i < 41; ++i)
        Frame();
    EXPECT_GT(Widget("Cross", "BlackScreen")->GetColor().a, 0);
}

TEST_F(TransitionTest, CircleFaderIsDoneAsItsTimePassesTheDuration)
{
    CircleFader circle("c");
    circle.Update(1.0f);
    EXPECT_EQ(circle.CurrentAlpha(), 0.0f) << "idle before any message";
    EXPECT_EQ(circle.GetTime(), 0.0f);
    circle.AcceptMessage(Message("Fade_Out"));
    EXPECT_EQ(circle.GetCenter().x, 512.0f);
    EXPECT_EQ(circle.GetCenter().y, 386.0f);
    Message in("Fade_In");
    in.getVariables().setPoint("pos", IPoint(100, 200));
    circle.AcceptMessage(in);
    EXPECT_EQ(circle.GetCenter().x, 100.0f);
    circle.Update(0.8f / 0.3f - 0.01f);
    EXPECT_FALSE(circle.IsDone());
    circle.Update(0.02f);
    EXPECT_TRUE(circle.IsDone());
    EXPECT_FLOAT_EQ(circle.GetTime(), 0.8f);
    EXPECT_FLOAT_EQ(circle.CurrentAlpha(), 1.0f);
    circle.AcceptMessage(Message("Fade_Out"));
    EXPECT_EQ(circle.CurrentRadius(), 0);
    circle.Update(10.0f);
    EXPECT_EQ(circle.CurrentRadius(), 1500);
}

TEST_F(TransitionTest, CrossFadeCircleSwapsBehindTheCircle)
{
    Core::screen.pushLayer("A");
    VariableSet vars = SwapTo("B");
    vars.setString("OnPushLayers", "OnEnd");
    vars.setPoint("CenterPoint", IPoint(40, 50));
    Add(std::make_unique<CrossFadeCircle>(vars));
    auto* circle = dynamic_cast<CircleFader*>(Widget("CircleFader", "CircleFader"));
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->GetCenter().x, 40.0f);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"A", "CircleFader"}));
    Got();
    for (int i = 0; i < 30 && Stack().front() == "A"; ++i) {
        Core::screen.Update(0.1f);
        Frame();
    }
    EXPECT_EQ(Stack(), (std::vector<std::string>{"B", "CircleFader"}));
    EXPECT_EQ(circle->GetMode(), 1);
    for (int i = 0; i < 40 && Stack().size() > 1; ++i) {
        Core::screen.Update(0.1f);
        Frame();
    }
    EXPECT_EQ(Stack(), (std::vector<std::string>{"B"}));
}

TEST_F(TransitionTest, TheKitOffersEveryTransitionType)
{
    const auto controllers = WidgetKitControllerOffers();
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
        FillRect(0, 0, Width, Height, 0xFFFFFFFFu);
    }

    static int Red(uint32_t argb) { return (argb >> 16) & 0xFF; }
};

TEST_F(CircleFaderDrawing, FadeInHalfWayDarkensByThreeQuarters)
{
    CircleFader circle("c");
    Message in("Fade_In");
    in.getVariables().setPoint("pos", IPoint(400, 300));
    circle.AcceptMessage(in);
    circle.Update(0.4f / 0.3f);  // p = 0.5
    circle.Draw();
    EXPECT_NEAR(Red(Pixel(100, 100)), 64, 2);
    EXPECT_NEAR(Red(Pixel(700, 500)), 64, 2);
}

TEST_F(CircleFaderDrawing, FadeOutOpensAHoleOfItsRadiusAroundTheCentre)
{
    CircleFader circle("c");
    Message in("Fade_In");
    in.getVariables().setPoint("pos", IPoint(400, 300));
    circle.AcceptMessage(in);
    circle.AcceptMessage(Message("Fade_Out"));
    circle.Update(0.2f / 0.3f);  // p = 0.25
    const int r = circle.CurrentRadius();
    ASSERT_EQ(r, 114);
    circle.Draw();
    // Outside the circle's square everything is black, in every direction.
    for (const auto& [x, y] : {std::pair<int, int>{400 + r + 5, 300}, {400 - r - 5, 300}, {400, 300 + r + 5},
                               {400, 300 - r - 5}})
        EXPECT_EQ(Red(Pixel(x, y)), 0) << x << "," << y;
    EXPECT_GT(Red(Pixel(400, 300)), 0) << "the centre shows through";
}

}  // namespace
