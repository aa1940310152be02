// The sample installation's widget-kit screen with its resource list and
// handler script: the mouse and the keys reach its widgets through the
// layer, and the script's reactions show in the log.

#include "kit_support.h"

#include "game/widgets/FillableButtonWidget.h"
#include "game/widgets/InOutMovingWidget.h"
#include "game/widgets/MessageReceiver.h"
#include "gui/ScreenImpl.h"

namespace {

class KitSample : public kittest::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        OpenSample();
        Core::gui.LoadLayers("Layers/WidgetKit.xml");
        layer_ = Core::gui.getLayer("WidgetKit");
        ASSERT_NE(layer_, nullptr);
        Core::resourceManager.UploadGroup("Common");
    }

    void TearDown() override
    {
        Core::screen.Clear();
        MessageReceiver_Clear();
        Core::resourceManager.ReleaseGroup("Common");
        KitTest::TearDown();
    }

    // What the layer's widgets posted, handed to the layer's handler.
    void Deliver()
    {
        Message m;
        while (Core::messageManager.TryPopMessage(m))
            layer_->AcceptMessage(m);
    }

    void Click(const IPoint& p)
    {
        layer_->MouseMove(p);
        layer_->MouseDown(p);
        layer_->MouseUp(p);
        layer_->MouseMove(IPoint(790, 300));
        Deliver();
    }

    void Run(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += 0.05f)
            layer_->Update(0.05f);
        Deliver();
    }

    guitest::LogCapture log_;
    Layer* layer_ = nullptr;
};

TEST_F(KitSample, TheScreenHoldsEveryKitWidgetAndItsHandlerReactsToThem)
{
    EXPECT_EQ(log_.Count("Unknown widget type"), 0);
    EXPECT_EQ(log_.Count("LUA"), 0);
    EXPECT_EQ(layer_->getWidget("KitTurned")->GetRect(), IRect(100, 260, 40, 160));

    Click(IPoint(120, 520));
    EXPECT_EQ(log_.Count("WidgetKit: KitButton down"), 1);
    EXPECT_EQ(log_.Count("WidgetKit: KitButton press"), 1);

    // The panel slides out after its delay and its children rest; then back in.
    auto* panel = dynamic_cast<InOutMovingWidget*>(layer_->getWidget("KitPanel"));
    ASSERT_NE(panel, nullptr);
    Click(IPoint(320, 520));
    EXPECT_EQ(log_.Count("WidgetKit: note Sliding out"), 1);
    Run(1.2f);
    EXPECT_EQ(panel->GetProgress(), 1.0f);
    Click(IPoint(320, 460));
    Run(1.0f);
    EXPECT_TRUE(panel->IsIn());
    Click(IPoint(520, 320));  // "Left", a child of the panel
    EXPECT_EQ(log_.Count("WidgetKit: Left press"), 1);

    // The recharging button: clicked, locked, usable again after 3 s.
    auto* fill = dynamic_cast<FillableButtonWidget*>(layer_->getWidget("KitFill"));
    ASSERT_NE(fill, nullptr);
    Run(0.1f);
    layer_->Draw();
    Click(IPoint(600, 140));
    EXPECT_EQ(log_.Count("WidgetKit: KitFill press"), 1);
    EXPECT_EQ(log_.Count("WidgetKit: note Recharging"), 1);
    EXPECT_TRUE(fill->GetButton().IsLocked());
    Run(3.2f);
    EXPECT_FALSE(fill->GetButton().IsLocked());

    // F5 and Enter as the input layer sends them.
    layer_->KeyPress(-116);
    layer_->KeyPress(-13);
    layer_->KeyPress(-27);
    Deliver();
    EXPECT_EQ(log_.Count("WidgetKit: note F5 pressed"), 1);
    EXPECT_EQ(log_.Count("WidgetKit: note Enter pressed"), 1);
    EXPECT_EQ(log_.Count("LUA"), 0);
}

}  // namespace
