// The delegate widget passing events to a widget of another layer, and the
// game-speed widget.

#include "stock_support.h"

#include <SDL.h>

#include "app/TimeFactor.h"
#include "gui/DelegateWidget.h"
#include "gui/ScreenImpl.h"
#include "gui/TimeFactorWidget.h"

namespace {

using stocktest::Lines;

// Records what reaches it as messages and queries; answers queries with `answer`.
class Target : public GUI::Widget {
public:
    Target(const std::string& name, TiXmlElement*) : Widget(name) {}
    void AcceptMessage(const Message& m) override
    {
        got.push_back(m.getPublisher() + (m.getIntegerParam() ? " " + IntToString(m.getIntegerParam()) : ""));
    }
    Message QueryState(const Message& m) override
    {
        got.push_back("query " + m.getPublisher());
        return Message(answer);
    }
    static Lines got;
    static std::string answer;
};
Lines Target::got;
std::string Target::answer;

class Delegates : public stocktest::StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        Core::widgetFactory.Register<Target>("DelegateTarget");
        Target::got.clear();
        Target::answer = "true";
    }

    void Load(const std::string& layers)
    {
        std::ofstream(dir_ / "delegates.xml", std::ios::binary) << "<Layers>" << layers << "</Layers>";
        Core::gui.LoadLayers("delegates.xml");
    }

    static std::string HostLayer() { return "<Layer name='Host'><Controls><DelegateTarget name='t'/></Controls></Layer>"; }

    static std::string DelegateLayer(const std::string& layer, const std::string& name, const std::string& attributes)
    {
        return "<Layer name='" + layer + "'><Controls><DelegateWidget name='" + name + "' " + attributes +
               "/></Controls></Layer>";
    }

    static GUI::DelegateWidget& Delegate(const std::string& layer, const std::string& name)
    {
        return dynamic_cast<GUI::DelegateWidget&>(*Core::gui.getLayer(layer)->getWidget(name));
    }

    guitest::LogCapture log_;
};

const std::string kAllEvents =
    "MouseDown='true' MouseUp='true' MouseMove='true' MouseDoubleClick='true' MouseWheel='true'";

TEST_F(Delegates, TwoDelegatesWithTheirOwnPrefixesReachOneTarget)
{
    Load(HostLayer() + DelegateLayer("A", "d", "layer='Host' widget='t' messagePrefix='A_' " + kAllEvents) +
         DelegateLayer("B", "d", "layer='Host' widget='t' messagePrefix='B_' MouseDown='1'"));
    GUI::DelegateWidget& a = Delegate("A", "d");
    GUI::DelegateWidget& b = Delegate("B", "d");
    const IPoint p(5, 5);

    a.Draw();
    EXPECT_TRUE(a.MouseDown(p));
    a.MouseUp(p);
    a.MouseMove(p);
    a.MouseDoubleClick(p);
    a.MouseWheel(-2);
    b.Draw();  // drawing is passed on without a "Draw" attribute
    EXPECT_TRUE(b.MouseDown(p));
    b.MouseUp(p);  // not asked for
    b.MouseWheel(3);
    EXPECT_EQ(Target::got, (Lines{"A_Draw", "query A_MouseDown", "A_MouseUp", "A_MouseMove", "A_MouseDoubleClick",
                                  "A_MouseWheel -2", "B_Draw", "query B_MouseDown"}));
}

TEST_F(Delegates, OnlyTheAnswerTrueTakesThePress)
{
    Load(HostLayer() + DelegateLayer("A", "d", "layer='Host' widget='t' MouseDown='true'"));
    GUI::DelegateWidget& d = Delegate("A", "d");
    const struct {
        const char* answer;
        bool taken;
    } cases[] = {{"true", true}, {"True", false}, {"TRUE", false}, {"", false}, {"1", false}};
    for (const auto& c : cases) {
        Target::answer = c.answer;
        EXPECT_EQ(d.MouseDown(IPoint(0, 0)), c.taken) << c.answer;
    }
}

TEST_F(Delegates, MissingLayerDropsEventsAndIsLoggedAtEachAttempt)
{
    Load(DelegateLayer("A", "d", "layer='Later' widget='t' " + kAllEvents));
    GUI::DelegateWidget& d = Delegate("A", "d");
    d.Draw();
    EXPECT_FALSE(d.MouseDown(IPoint(0, 0)));
    d.MouseWheel(1);
    EXPECT_EQ(log_.Count("Later"), 3);

    // Looked up again at each use: once the layer is there, events arrive.
    std::ofstream(dir_ / "later.xml", std::ios::binary)
        << "<Layers><Layer name='Later'><Controls><DelegateTarget name='t'/></Controls></Layer></Layers>";
    Core::gui.LoadLayers("later.xml");
    d.Draw();
    EXPECT_EQ(Target::got, (Lines{"Draw"}));
}

TEST_F(Delegates, DestroyedTargetIsNeverUsedAndIsLookedUpAgain)
{
    Load(HostLayer() + DelegateLayer("A", "d", "layer='Host' widget='t' messagePrefix='p' " + kAllEvents));
    GUI::DelegateWidget& d = Delegate("A", "d");
    d.Draw();
    Layer& host = *Core::gui.getLayer("Host");
    host.RemoveWidgetByName("t");
    d.Draw();
    EXPECT_FALSE(d.MouseDown(IPoint(0, 0)));
    d.MouseUp(IPoint(0, 0));
    EXPECT_EQ(Target::got, (Lines{"pDraw"}));

    host.AddWidget(std::make_unique<Target>("t", nullptr));
    d.MouseMove(IPoint(0, 0));
    EXPECT_EQ(Target::got, (Lines{"pDraw", "pMouseMove"}));
}

TEST_F(Delegates, NothingPassesWhileTheScreenRunsATransition)
{
    Load(HostLayer() + DelegateLayer("A", "d", "layer='Host' widget='t' " + kAllEvents));
    GUI::DelegateWidget& d = Delegate("A", "d");
    Core::screen.fadeToLayer("A", "", 0);
    ASSERT_TRUE(Core::screen.HasTransitions());
    d.Draw();
    EXPECT_FALSE(d.MouseDown(IPoint(0, 0)));
    d.MouseWheel(1);
    EXPECT_TRUE(Target::got.empty());
    Core::screen.Update(0.0f);
    ASSERT_FALSE(Core::screen.HasTransitions());
    d.Draw();
    EXPECT_EQ(Target::got, (Lines{"Draw"}));
    Core::screen.Clear();
}

class SpeedWidget : public stocktest::StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        Core::timeFactor.Reset();
        LoadControls("<TimeFactorWidget name='speed'><position x='30' y='40'/><textFormat value='size=1'/>"
                     "</TimeFactorWidget>");
    }
    void TearDown() override
    {
        SDL_SetModState(KMOD_NONE);
        Core::timeFactor.Reset();
        StockTest::TearDown();
    }
    static void HoldControl(bool held) { SDL_SetModState(held ? KMOD_LCTRL : KMOD_NONE); }
    GUI::TimeFactorWidget& Speed() { return Get<GUI::TimeFactorWidget>("speed"); }

    // Advances by real seconds at the current game speed.
    void AdvanceReal(float seconds) { Speed().Update(seconds * Core::timeFactor.GetFactor()); }
};

TEST_F(SpeedWidget, ControlAndTheWheelStepTheFactorAndShowItInRealSeconds)
{
    const struct {
        int startSteps;  // steps up from 1 before the test
        int delta;
        float factor;
        const char* text;
    } cases[] = {
        {0, 1, 3.0f, "Speed: 3.0 x"},
        {2, 1, 30.0f, "Speed: 30.0 x"},  // from 10
        {0, -1, 0.5f, "Speed: 0.5 x"},
    };
    for (const auto& c : cases) {
        Core::timeFactor.Reset();
        for (int i = 0; i < c.startSteps; ++i)
            Core::timeFactor.Faster();
        GUI::TimeFactorWidget& speed = Speed();
        HoldControl(true);
        speed.MouseWheel(c.delta);
        EXPECT_FLOAT_EQ(Core::timeFactor.GetFactor(), c.factor);
        EXPECT_EQ(speed.GetShownText().GetMarkup(), c.text);
        EXPECT_EQ(speed.GetState(), GUI::TimeFactorWidget::Shown);
        EXPECT_EQ(speed.GetTextPoint(), IPoint(30, 40));

        AdvanceReal(1.45f);
        EXPECT_EQ(speed.GetState(), GUI::TimeFactorWidget::Shown) << c.text;
        AdvanceReal(0.1f);
        EXPECT_EQ(speed.GetState(), GUI::TimeFactorWidget::Fading) << c.text;
        AdvanceReal(0.09f);
        EXPECT_EQ(speed.GetState(), GUI::TimeFactorWidget::Fading) << c.text;
        AdvanceReal(0.02f);
        EXPECT_EQ(speed.GetState(), GUI::TimeFactorWidget::Hidden) << c.text;
    }
}

TEST_F(SpeedWidget, AtTheLargestFactorTheTextShowsAgain)
{
    while (Core::timeFactor.GetFactor() < 100.0f)
        Core::timeFactor.Faster();
    HoldControl(true);
    GUI::TimeFactorWidget& speed = Speed();
    speed.MouseWheel(1);
    AdvanceReal(2.0f);
    AdvanceReal(0.2f);
    ASSERT_EQ(speed.GetState(), GUI::TimeFactorWidget::Hidden);
    speed.MouseWheel(1);
    EXPECT_FLOAT_EQ(Core::timeFactor.GetFactor(), 100.0f);
    EXPECT_EQ(speed.GetState(), GUI::TimeFactorWidget::Shown);
    EXPECT_EQ(speed.GetShownText().GetMarkup(), "Speed: 100.0 x");
}

TEST_F(SpeedWidget, WithoutControlTheWheelChangesNothing)
{
    HoldControl(false);
    GUI::TimeFactorWidget& speed = Speed();
    speed.MouseWheel(1);
    speed.MouseWheel(-1);
    EXPECT_FLOAT_EQ(Core::timeFactor.GetFactor(), 1.0f);
    EXPECT_EQ(speed.GetState(), GUI::TimeFactorWidget::Hidden);
    HoldControl(true);
    speed.MouseWheel(0);
    EXPECT_EQ(speed.GetState(), GUI::TimeFactorWidget::Hidden);
}

}  // namespace
