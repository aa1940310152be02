// The field hosts the faerie widget through its seam: a shown faerie is
// updated and drawn once per frame, and the field reads the widget's show
// mode and paused flag and hands it its presses.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "field/harness/PlayHarness.h"
#include "game/faerie/Faerie.h"
#include "game/faerie/FaerieCalls.h"
#include "game/faerie/FaerieHint.h"
#include "game/faerie/MyFaerieWidget.h"
#include "game/field/FieldServices.h"
#include "game/field/GameField.h"
#include "gui/ScreenImpl.h"

namespace {

using fieldharness::PlayHarness;

class CountingGadget : public FaerieHintGadget {
public:
    void Update(float) override { ++updates; }
    void Draw() override { ++draws; }
    void SetAlpha(float) override {}
    void MouseUp(const IPoint&) override {}
    void MouseMove(const IPoint&) override {}
    int updates = 0;
    int draws = 0;
};

TEST(FieldFaerieWidget, TheFieldHostsTheRegisteredWidgetOncePerFrame)
{
    PlayHarness game;
    game.drawInterval = 1;  // the draws and updates of every frame are counted
    ASSERT_TRUE(game.Start(3)) << game.LogText();
    int presses = 0;
    FaerieCalls calls;
    calls.callWithStringBool = [&presses](const char* function, const std::string&) {
        presses += std::string(function) == "CheckFaerieMouseDown";
        return true;
    };
    calls.callWithMessage = [](const char*, const Message&) {};
    SetFaerieCalls(calls);

    std::shared_ptr<Faerie> own;
    if (!Faerie::Find("air"))
        own = Faerie::Create("air");
    Faerie& air = *Faerie::Find("air");
    FieldServices& services = FieldServices::Get();
    ASSERT_TRUE(services.faerieWidget);
    EXPECT_EQ(services.faerieWidget(), nullptr);  // until the field's screen loads the widget's layer

    const IPoint play = game.WidgetCentre("SampleScreens", "Match3");
    ASSERT_NE(play, IPoint(-1, -1));
    game.Click(play);
    ASSERT_TRUE(game.RunUntil([] { return Core::screen.isLayerOnScreen("GameLayer") && GameField::Current(); }, 3))
        << game.LogText();
    game.Frames(2);
    MyFaerieWidget* widget = MyFaerieWidget::GetRegistered();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->GetName(), "MyFaerieWidget");
    FieldFaerieWidget* seam = services.faerieWidget();
    ASSERT_NE(seam, nullptr);
    EXPECT_EQ(seam->GetShowMode(), 0);

    air.name = "air";
    air.state = Faerie::Shown;
    air.alpha = 1.0f;
    air.showProgress = 1.0f;
    widget->AcceptMessage(Message("Show", "air"));
    EXPECT_EQ(seam->GetShowMode(), 1);
    air.hint.Show(FaerieHint::Ok, FaerieHint::Left, "HintText", IPoint(400, 300), false);
    auto gadget = std::make_unique<CountingGadget>();
    CountingGadget* counts = gadget.get();
    air.hint.gadgets.push_back(std::move(gadget));

    game.Frames(30);
    EXPECT_EQ(counts->draws, 30);
    EXPECT_GE(counts->updates, 29);
    EXPECT_LE(counts->updates, 30);

    // Paused, the widget neither updates nor draws her, and the field knows.
    widget->AcceptMessage(Message("OnShowRyushka"));
    EXPECT_TRUE(seam->IsPaused());
    game.Frames(5);
    EXPECT_EQ(counts->draws, 30);
    widget->AcceptMessage(Message("OnHideRyushka"));
    EXPECT_FALSE(seam->IsPaused());

    // A press the faerie takes goes no further into the field.
    GameField* field = game.Field();
    ASSERT_NE(field, nullptr);
    game.Press(game.SquarePoint(3, 3));
    EXPECT_GE(presses, 1);
    EXPECT_TRUE(field->chain.empty());
    game.Release(game.SquarePoint(3, 3));

    air.hint.gadgets.clear();
    air.hint.CloseAtOnce();
    widget->AcceptMessage(Message("Hide", "air"));
    EXPECT_EQ(seam->GetShowMode(), 0);
    SetFaerieCalls({});
}

}  // namespace
