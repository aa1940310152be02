// The recharging button: its fill timeline after a reset, the sound and the
// effect at the end, the developer's shortcut, and the fill picture drawn on
// the device along x and along y.

#include "kit_support.h"

#include "effects/effects_support.h"
#include "foundation/files_fixture.h"
#include "game/state/GameInfo.h"
#include "game/widgets/FillableButtonWidget.h"
#include "game/widgets/MessageReceiver.h"

namespace {

using kittest::Lines;

using stocktest::Red;
using stocktest::Green;
using stocktest::Blue;

// Centre (100, 100): the 40 x 20 pictures cover (80, 90) to (120, 110).
std::string Fillable(const std::string& attributes = "fillTime='3'")
{
    // Normal and pressed share one picture, so a press does not change the colour. SetUp makes
    // normal red, active green and inactive blue, which lets a pixel or texture tell the states
    // apart.
    return "<FillableButtonWidget name='fill' " + attributes +
           "><position x='100' y='100'/>"
           "<state normal='fbNormal' active='fbActive' pressed='fbNormal' inactive='fbInactive'/>"
           "<effect x='0' y='10' name='Glow'/></FillableButtonWidget>";
}

// Supplies the three state pictures and the effect prototypes, and drives the button the way a
// layer would. Load leaves the widget updated and drawn once, which Click depends on: without that
// draw there is no hit rectangle at (100, 100).
class FillableTest : public kittest::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        AddPicture("fbNormal", 40, 20, Red);
        AddPicture("fbActive", 40, 20, Green);
        AddPicture("fbInactive", 40, 20, Blue);
        effectstest::MakePrototypes();
    }

    void TearDown() override
    {
        // The effect library and the receiver table are shared by the whole program, so both are
        // emptied before the kit goes down; otherwise entries of one test could be met by the
        // next.
        EffectLibrary::Instance().Clear();
        MessageReceiver_Clear();
        KitTest::TearDown();
    }

    FillableButtonWidget& Load(const std::string& attributes = "fillTime='3'")
    {
        LoadControls(Fillable(attributes));
        auto& widget = Get<FillableButtonWidget>("fill");
        // A length of 0 lets the widget go through one update without moving its fill timeline.
        widget.Update(0.0f);
        widget.Draw();  // places the button's hit rectangle
        return widget;
    }

    // A click at the centre, the move first as the layer sends it.
    static bool Click(FillableButtonWidget& widget)
    {
        widget.MouseMove(IPoint(100, 100));
        const bool taken = widget.MouseDown(IPoint(100, 100));
        widget.MouseUp(IPoint(100, 100));
        // Moves the pointer off the 80 to 120 by 90 to 110 area, so no hover is left over to
        // change the picture in later steps. The result is the answer to the press alone.
        widget.MouseMove(IPoint(0, 0));
        return taken;
    }

    static int Count(const Lines& lines, const std::string& line)
    {
        return int(std::count(lines.begin(), lines.end(), line));
    }
};

TEST_F(FillableTest, FillsAfterAResetAndIsUsableFromTheFirstUpdatePastTheFillTime)
{
    FillableButtonWidget& widget = Load();
    EXPECT_TRUE(Click(widget));
    EXPECT_EQ(TakeMessages(), (Lines{"fill down", "fill press", "fill up"}));

    widget.AcceptMessage(Message("ResetFillable"));
    EXPECT_TRUE(widget.GetButton().IsLocked());
    EXPECT_EQ(widget.GetButton().GetPicture().GetTexture(), Core::resourceManager.GetTexture("fbInactive"));
    EXPECT_FALSE(widget.GetButton().GetPicture().IsChanging());  // no fade into the lock picture
    // While locked the button refuses the press and also posts none of its three messages.
    EXPECT_FALSE(Click(widget));
    EXPECT_TRUE(TakeMessages().empty());

    // Steps of 0.25 add up without rounding in binary, so the limits at 0.5 s and 3 s are hit
    // exactly.
    for (int i = 0; i < 2; ++i)
        widget.Update(0.25f);
    EXPECT_EQ(widget.FillFraction(), 0.0f);  // 0.5 s: empty
    for (int i = 0; i < 5; ++i)
        widget.Update(0.25f);
    // The fill grows between 0.5 s and the fill time: (1.75 - 0.5) / (3 - 0.5) = 0.5.
    EXPECT_FLOAT_EQ(widget.FillFraction(), 0.5f);  // 1.75 s: half grown
    for (int i = 0; i < 5; ++i)
        widget.Update(0.25f);
    // Reaching the fill time is not enough; the time must exceed it, which the 0.01 s below brings
    // about.
    EXPECT_TRUE(widget.GetButton().IsLocked());  // exactly 3 s
    EXPECT_FALSE(widget.HasRunningEffect());
    sounds_->played.clear();
    widget.Update(0.01f);
    EXPECT_FALSE(widget.GetButton().IsLocked());
    EXPECT_TRUE(widget.HasRunningEffect());
    // The sound is counted after a second update past the end, so the total of 1 also shows that
    // it does not repeat with each update.
    widget.Update(0.25f);
    EXPECT_EQ(Count(sounds_->played, "FillHint"), 1);
    EXPECT_TRUE(Click(widget));
    EXPECT_EQ(TakeMessages().size(), 3u);

    // A new reset ends the effect.
    widget.AcceptMessage(Message("ResetFillable"));
    EXPECT_FALSE(widget.HasRunningEffect());
}

TEST_F(FillableTest, AMouseRestingOnTheButtonSeesTheHoverPictureWhenTheFillEnds)
{
    FillableButtonWidget& widget = Load("fillTime='1'");
    widget.AcceptMessage(Message("ResetFillable"));
    // The pointer arrives while the button is locked and does not move again. The hover must
    // therefore be remembered and applied when the lock ends.
    widget.MouseMove(IPoint(100, 100));
    widget.Update(1.5f);
    // The hover picture is looked for among the queued textures, because unlike the switch to the
    // lock picture this change goes through the queue.
    EXPECT_EQ(widget.GetButton().GetPicture().GetQueuedTextures(),
              std::list<Render::Texture*>{Core::resourceManager.GetTexture("fbActive")});
}

TEST_F(FillableTest, HotFillOnlyInDeveloperMode)
{
    FillableButtonWidget& widget = Load();
    widget.AcceptMessage(Message("ResetFillable"));
    widget.AcceptMessage(Message("HotFillButton"));
    EXPECT_TRUE(widget.GetButton().IsLocked());  // no game state at all

    // Constructing the object is enough for the widget to find it, though it is never handed over.
    // At this point 'DevMode' is still unset, so the shortcut stays without effect.
    GameInfo info;
    widget.AcceptMessage(Message("HotFillButton"));
    EXPECT_TRUE(widget.GetButton().IsLocked());
    info.SetGlobalBool("DevMode", true);
    widget.AcceptMessage(Message("HotFillButton"));
    EXPECT_FALSE(widget.GetButton().IsLocked());
    // Clears what was played so far, so the count below covers the following update, where a
    // completed fill would have given its sound.
    sounds_->played.clear();
    widget.Update(0.1f);
    // Unlocked without the completed fill's sound and effect.
    EXPECT_EQ(Count(sounds_->played, "FillHint"), 0);
    EXPECT_FALSE(widget.HasRunningEffect());
}

TEST_F(FillableTest, LayoutReadingAndItsErrors)
{
    files_test::LogCapture log;
    struct Case {
        const char* attributes;
        bool downToUp;
    };
    // Only the exact lower-case 'true' switches the direction; 'True' and '1' count as false, as
    // does a missing attribute.
    for (const Case& c : {Case{"fillTime='3' downToUp='true'", true}, Case{"fillTime='3' downToUp='True'", false},
                          Case{"fillTime='3' downToUp='1'", false}, Case{"fillTime='3'", false}}) {
        auto widget = Make<FillableButtonWidget>(Fillable(c.attributes));
        EXPECT_EQ(widget->FillsDownToUp(), c.downToUp) << c.attributes;
    }
    EXPECT_EQ(log.Count("no \"fillTime\""), 0);

    // Without a fill time: one line naming it, and usable at its first update.
    auto untimed = Make<FillableButtonWidget>(Fillable(""));
    EXPECT_EQ(log.Count("FillableButtonWidget fill: no \"fillTime\""), 1);
    untimed->AcceptMessage(Message("ResetFillable"));
    // With a fill time of 0 the elapsed 0 s is not yet past the limit, so the lock survives an
    // update of no length and ends with the first one that takes time.
    untimed->Update(0.0f);
    EXPECT_TRUE(untimed->GetButton().IsLocked());
    untimed->Update(0.01f);
    EXPECT_FALSE(untimed->GetButton().IsLocked());
}

TEST_F(FillableTest, EnteredAsAReceiverUnderItsNameOnly)
{
    struct Spy : MessageReceiver {
        // The spy enters the name 'fill' first, so the widget made later meets a name already in
        // use.
        Spy() : MessageReceiver(std::string("fill")) {}
        void Receive(std::string text) override { got.push_back(text); }
        Lines got;
    };
    auto spy = std::make_unique<Spy>();
    {
        auto widget = Make<FillableButtonWidget>(Fillable());
        MessageReceiver_Send("fill", "to the widget");  // the widget took the name over
        EXPECT_TRUE(spy->got.empty());
    }
    // The widget is gone at the end of the block above. The name is not given back to the spy,
    // although the spy still exists, and sending to it does nothing.
    MessageReceiver_Send("fill", "gone");
    EXPECT_TRUE(spy->got.empty());
    auto unnamed = Make<FillableButtonWidget>("<FillableButtonWidget fillTime='1'/>");
    EXPECT_EQ(unnamed->GetReceiverName(), "");
}

class FillablePixels : public FillableTest {
protected:
    // Drops the alpha byte so that comparisons depend on colour alone.
    static uint32_t Rgb(int x, int y) { return Pixel(x, y) & 0xFFFFFFu; }
};

TEST_F(FillablePixels, HalfFilledPictureAlongXAndAlongY)
{
    struct Case {
        const char* attributes;
        IPoint filled;
        IPoint empty;
    };
    // At half fill the border is the middle of the picture. Along x, 80 to 100 is filled, so 85 is
    // inside and 115 outside; along y, 90 to 100 is filled, so 92 is inside and 108 outside.
    const Case cases[] = {
        {"fillTime='3'", IPoint(85, 100), IPoint(115, 100)},
        {"fillTime='3' downToUp='true'", IPoint(100, 92), IPoint(100, 108)},
    };
    for (const Case& c : cases) {
        auto widget = Make<FillableButtonWidget>(Fillable(c.attributes));
        widget->AcceptMessage(Message("ResetFillable"));
        // Ends exactly at the fill delay, when the fraction is still 0. The 1.25 s added further
        // down gives 1.75 s and a fraction of 0.5.
        widget->Update(0.5f);
        widget->Draw();
        // Only the lock picture until the fill delay has passed.
        EXPECT_EQ(Rgb(c.filled.x, c.filled.y), 0x0000FFu) << c.attributes;
        widget->Update(1.25f);
        widget->Draw();
        // The filled part shows the red normal picture on top of the blue lock picture.
        EXPECT_EQ(Rgb(c.filled.x, c.filled.y), 0xFF0000u) << c.attributes;
        EXPECT_EQ(Rgb(c.empty.x, c.empty.y), 0x0000FFu) << c.attributes;
    }
}

}  // namespace
