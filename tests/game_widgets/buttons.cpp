// The game's layer button and the textured hand button: layout, messages,
// cursor and sounds, lock and shine, and the states drawn on the device.

#include "kit_support.h"

#include "game/widgets/HandButtonSimple.h"
#include "game/widgets/OldButton.h"
#include "render/Texture.h"

namespace {

using kittest::Lines;

using stocktest::Red;
using stocktest::Green;
using stocktest::Blue;
using stocktest::Grey;

// Supplies small one-coloured pictures, so that the colour of a drawn pixel tells which state a
// button showed. The locked and the deactivated picture are both grey, so those two can be told
// apart only by their texture pointers. btWide has a size of its own, which shows that a button
// takes its size from its picture.
class ButtonTest : public kittest::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        AddPicture("btNormal", 40, 20, Red);
        AddPicture("btActive", 40, 20, Green);
        AddPicture("btPressed", 40, 20, Blue);
        AddPicture("btDeactive", 40, 20, Grey);
        AddPicture("btLock", 40, 20, Grey);
        AddPicture("btWide", 60, 30, Red);
    }

    static Render::Texture* Tex(const std::string& id) { return Core::resourceManager.GetTexture(id); }

    // Builds a button named "b" through the control loader, so its messages begin with "b". The
    // reference is to the control that the loader made, not to a copy.
    OldButton& LoadButton(const std::string& children)
    {
        LoadControls("<OldOldButton name='b' visible='false' static='true'>" + children + "</OldOldButton>");
        return Get<OldButton>("b");
    }

    // Places the button at (100, 100) with pictures of 40 by 20, so it spans 100 to 140 across and
    // 100 to 120 down, with its centre at (120, 110).
    static const std::string kFaces;
};

const std::string ButtonTest::kFaces =
    "<position x='100' y='100'/><state normal='btNormal' active='btActive' pressed='btPressed' "
    "deactive='btDeactive'/>";

TEST_F(ButtonTest, NormalOnlyStateGivesItsSizeAndCentresTheCaption)
{
    OldButton& b = LoadButton("<position x='10' y='20'/><text>Go</text><state normal='btWide'/>");
    EXPECT_EQ(b.GetRect(), IRect(10, 20, 60, 30));
    // The caption position is relative to the button: half of 60 by 30, without the (10, 20) of
    // its place on screen.
    EXPECT_EQ(b.GetTextPosition(), IPoint(30, 15));
    EXPECT_EQ(b.GetCaption(), "Go");
    // "visible" and "static" of the element are not read; the button is never dragged.
    EXPECT_TRUE(b.isVisible());
    EXPECT_FALSE(b.IsStatic());
    EXPECT_TRUE(b.IsFrozen());
}

TEST_F(ButtonTest, QuarterTurnsSwapTheSidesOnceAllElementsAreRead)
{
    struct Case {
        const char* children;
        IRect rect;
        int orientation;
    };
    // The first row names the turn before the picture, so the swap has to wait until the size is
    // known. In the second, position and rectangle offset add up to (6, 8) and 50 by 10 becomes 10
    // by 50. The orientation counts quarter turns, and an even count swaps nothing. An angle of 45
    // leaves the earlier 90 in force, and a word leaves the button unturned.
    const Case cases[] = {
        {"<orient angle='90'/><position x='5' y='6'/><state normal='btWide'/>", IRect(5, 6, 30, 60), 1},
        {"<position x='5' y='6'/><rectangle x='1' y='2' width='50' height='10'/><orient angle='270'/>",
         IRect(6, 8, 10, 50), 3},
        {"<state normal='btWide'/><orient angle='180'/>", IRect(0, 0, 60, 30), 2},
        {"<state normal='btWide'/><orient angle='90'/><orient angle='45'/>", IRect(0, 0, 30, 60), 1},
        {"<state normal='btWide'/><orient angle='ninety'/>", IRect(0, 0, 60, 30), 0},
    };
    for (const Case& c : cases) {
        auto b = Make<OldButton>(std::string("<OldOldButton name='t'>") + c.children + "</OldOldButton>");
        EXPECT_EQ(b->GetRect(), c.rect) << c.children;
        EXPECT_EQ(b->GetOrientation(), c.orientation) << c.children;
    }
}

TEST_F(ButtonTest, ClickOverItSendsDownAndPressAndReleasingOutsideSendsNothing)
{
    OldButton& b = LoadButton(kFaces);
    b.MouseMove(IPoint(120, 110));
    EXPECT_TRUE(b.MouseDown(IPoint(120, 110)));
    b.MouseUp(IPoint(120, 110));
    // "down" is sent by the press and "press" by the release over the button. TakeMessages also
    // empties the list, so the later checks see new messages only.
    EXPECT_EQ(TakeMessages(), (Lines{"b down", "b press"}));

    // The edges count.
    EXPECT_TRUE(b.MouseDown(IPoint(140, 120)));
    b.MouseMove(IPoint(300, 300));
    b.MouseUp(IPoint(300, 300));
    // The press was accepted at the far corner, but the mouse had left before the release, so no
    // "press" follows.
    EXPECT_EQ(TakeMessages(), (Lines{"b down"}));
    EXPECT_FALSE(b.MouseDown(IPoint(141, 110)));
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(ButtonTest, DisabledSendsNothingShowsItsDeactivePictureAndNoHoverCursor)
{
    OldButton& b = LoadButton(kFaces);
    b.AcceptMessage(Message("Active", 0));
    EXPECT_FALSE(b.IsEnabled());
    // The earlier cursor calls are dropped so that the last entry belongs to the moves and clicks
    // below.
    cursor_.calls.clear();
    b.MouseMove(IPoint(120, 110));
    EXPECT_EQ(cursor_.calls.back(), "normal");
    EXPECT_EQ(b.CurrentTexture(), Tex("btDeactive"));
    b.MouseDown(IPoint(120, 110));
    EXPECT_EQ(cursor_.calls.back(), "normal");
    b.MouseUp(IPoint(120, 110));
    EXPECT_EQ(cursor_.calls.back(), "normal");
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(b.CurrentTextColor(), Color(150, 150, 150, 255));
}

TEST_F(ButtonTest, ActiveUnderAStillMouseShowsTheHoverStateAtOnce)
{
    OldButton& b = LoadButton(kFaces);
    b.AcceptMessage(Message("Active", 0));
    // This changes the shared mouse position without telling the button. Activating it has to look
    // that position up itself, as no MouseMove will arrive.
    SetMousePos(IPoint(110, 105));
    EXPECT_EQ(b.CurrentTexture(), Tex("btDeactive"));
    b.AcceptMessage(Message("Active", 1));
    EXPECT_TRUE(b.IsMouseOver());
    EXPECT_EQ(b.CurrentTexture(), Tex("btActive"));
    EXPECT_EQ(b.CurrentTextColor(), Color(0, 255, 0, 255));
}

TEST_F(ButtonTest, APressWhileTheRightButtonIsHeldIsRefused)
{
    OldButton& b = LoadButton(kFaces);
    Core::Input::State().OnRightDown();
    EXPECT_FALSE(b.MouseDown(IPoint(120, 110)));
    // The input state is shared by the whole process, so the right button is released again before
    // the test ends.
    Core::Input::State().OnRightUp();
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_FALSE(b.IsPressed());
}

TEST_F(ButtonTest, EachStateDrawsItsPicture)
{
    OldButton& b = LoadButton(kFaces);
    // Every picture is opaque: each drawing covers the one before.
    const auto drawn = [&] {
        b.Draw();
        // The mask drops the alpha byte, which leaves a plain red, green, blue value to compare.
        return Pixel(120, 110) & 0xFFFFFFu;
    };
    EXPECT_EQ(drawn(), 0xFF0000u);
    b.MouseMove(IPoint(120, 110));
    EXPECT_EQ(drawn(), 0x00FF00u);
    b.MouseDown(IPoint(120, 110));
    EXPECT_EQ(drawn(), 0x0000FFu);
    b.MouseUp(IPoint(120, 110));
    b.AcceptMessage(Message("Active", 0));
    EXPECT_EQ(drawn(), 0x808080u);

    // A state without a texture draws nothing.
    auto bare = Make<OldButton>("<OldOldButton><position x='300' y='300'/><state normal='btNormal'/></OldOldButton>");
    // This button has no deactive picture, and no other picture takes its place: the pixel stays
    // black until the button is active again. It sits at (300, 300), clear of the first button's
    // drawings.
    bare->AcceptMessage(Message("Active", 0));
    bare->Draw();
    EXPECT_EQ(Pixel(320, 310) & 0xFFFFFFu, 0u);
    bare->AcceptMessage(Message("Active", 1));
    bare->Draw();
    EXPECT_EQ(Pixel(320, 310) & 0xFFFFFFu, 0xFF0000u);
}

// Adds a hand button built directly from textures instead of from XML. It reuses the pictures of
// the base fixture, which must therefore be set up first.
class HandButtonTest : public ButtonTest {
protected:
    void SetUp() override
    {
        ButtonTest::SetUp();
        Core::resourceManager.UploadGroup("stock");
        button_ = std::make_unique<HandButtonSimple>("hand", nullptr, 100, 100, Tex("btNormal"), Tex("btActive"),
                                                     Tex("btPressed"), Tex("btLock"));
        // The hit rectangle is set by drawing, so a button that has not been drawn cannot be hit.
        // The picture is centred on (100, 100), which puts its corner at (100 - 20, 100 - 10).
        button_->Draw(IPoint(0, 0), 1.0f);  // the hit rectangle: (80, 90, 40, 20)
        sounds_->played.clear();
    }

    std::unique_ptr<HandButtonSimple> button_;
};

TEST_F(HandButtonTest, HitRectangleAndClicks)
{
    EXPECT_EQ(button_->GetHitRect(), IRect(80, 90, 40, 20));
    button_->MouseMove(IPoint(80, 90));
    EXPECT_TRUE(button_->MouseDown(IPoint(80, 90)));
    EXPECT_TRUE(button_->MouseUp(IPoint(80, 90)));
    // Unlike the layer button above, this one also reports "up" after a completed click.
    EXPECT_EQ(TakeMessages(), (Lines{"hand down", "hand press", "hand up"}));
    EXPECT_EQ(sounds_->played, (Lines{"ButtonOnMouse", "ButtonClick"}));

    // Pressed inside, released outside: "down" only.
    EXPECT_TRUE(button_->MouseDown(IPoint(81, 91)));
    button_->MouseMove(IPoint(120, 110));  // the far edges are outside
    // The rectangle begins at (80, 90) and is 40 by 20, so (120, 110) is the first point beyond
    // both far edges.
    EXPECT_FALSE(button_->IsOver());
    EXPECT_FALSE(button_->MouseUp(IPoint(120, 110)));
    EXPECT_EQ(TakeMessages(), (Lines{"hand down"}));
    // The press relies on the last move's over flag.
    EXPECT_FALSE(button_->MouseDown(IPoint(100, 100)));
}

TEST_F(HandButtonTest, LockedKeepsItsLockPictureAndSendsNothing)
{
    button_->LockNow();
    EXPECT_EQ(cursor_.calls.back(), "normal");
    EXPECT_EQ(button_->GetPicture().GetTexture(), Tex("btLock"));
    // Locking switches the picture without a transition, and moves over the locked button must not
    // start one either.
    EXPECT_FALSE(button_->GetPicture().IsChanging());
    button_->MouseMove(IPoint(100, 100));
    // Hovering is still tracked while locked; SetNormalState relies on that further down to know
    // that the mouse is resting on the button.
    EXPECT_TRUE(button_->IsOver());
    EXPECT_FALSE(button_->MouseDown(IPoint(100, 100)));
    EXPECT_FALSE(button_->MouseUp(IPoint(100, 100)));
    button_->MouseMove(IPoint(0, 0));
    EXPECT_FALSE(button_->GetPicture().IsChanging());
    EXPECT_TRUE(TakeMessages().empty());

    // Back to normal at once; a mouse resting on it brings the hover picture.
    button_->MouseMove(IPoint(100, 100));
    button_->SetNormalState();
    EXPECT_EQ(button_->GetPicture().GetTexture(), Tex("btNormal"));
    // The normal picture is in place at once and the hover picture waits in the queue, since the
    // last move left the mouse over the button.
    EXPECT_EQ(button_->GetPicture().GetQueuedTextures(), std::list<Render::Texture*>{Tex("btActive")});
    EXPECT_TRUE(button_->MouseDown(IPoint(100, 100)));
}

TEST_F(HandButtonTest, ShineSweepsPausesAndStartsAgainWhileTheMouseStaysOff)
{
    // The band moves 1 unit per second, from -1 up to its end at 2, and the pause is counted as
    // positions below -1. The first step from -1 thus gives 0, and reaching 2 puts it back to -3,
    // two seconds short of the next sweep.
    button_->EnableShine(true, 1.0f, 2.0f);
    const auto after = [&](float seconds) {
        button_->Update(seconds);
        return button_->GetShinePosition();
    };
    EXPECT_FLOAT_EQ(after(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(after(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(after(1.0f), -3.0f);  // the sweep ended: pause / speed seconds below -1
    EXPECT_FLOAT_EQ(after(2.0f), -1.0f);
    EXPECT_FLOAT_EQ(after(0.5f), -0.5f);
    button_->Draw(IPoint(0, 0), 1.0f);  // draws the band over the picture

    // Hovering parks it at the end; leaving lets it repeat.
    button_->MouseMove(IPoint(100, 100));
    EXPECT_FALSE(button_->IsShineRepeating());
    // From -0.5 three more seconds would give 2.5; with repeating off the position is held at 2
    // instead of falling back to -3.
    EXPECT_FLOAT_EQ(after(3.0f), 2.0f);
    button_->MouseMove(IPoint(0, 0));
    // The band was parked at its end, so the first update after the mouse leaves begins a new
    // pause at -3, whatever the time passed.
    EXPECT_FLOAT_EQ(after(0.5f), -3.0f);

    // Switched off during a sweep: the sweep ends and none follows.
    EXPECT_FLOAT_EQ(after(2.5f), -0.5f);
    button_->EnableShine(false, 1.0f, 2.0f);
    EXPECT_FLOAT_EQ(after(3.0f), 2.0f);
    // A second update changes nothing: a band that is switched off stays at its end and does not
    // go back to the pause.
    EXPECT_FLOAT_EQ(after(3.0f), 2.0f);
}

TEST_F(HandButtonTest, HiddenButtonHasNoHitRectangleAndRefusesInput)
{
    button_->SetVisible(false);
    // SetUp has already drawn the button and left a valid hit rectangle. Drawing it while hidden
    // is what clears that rectangle, so the call must come after SetVisible and before the mouse
    // input.
    button_->Draw(IPoint(0, 0), 1.0f);
    EXPECT_EQ(button_->GetHitRect(), IRect(0, 0, 0, 0));
    button_->MouseMove(IPoint(100, 100));
    EXPECT_FALSE(button_->IsOver());
    EXPECT_FALSE(button_->MouseDown(IPoint(100, 100)));
    // The hover sound belongs to entering the rectangle, so a button without one stays silent.
    EXPECT_TRUE(sounds_->played.empty());
}

}  // namespace
