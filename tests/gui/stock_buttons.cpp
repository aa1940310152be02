// The stock buttons driven through their input and messages.

#include "stock_support.h"

#include "gui/SmoothButton.h"

namespace {

using stocktest::Lines;

// 40 x 20, its lower-left 5 x 5 corner transparent.
uint32_t CornerCut(int x, int y) { return x < 5 && y < 5 ? 0x00000000u : 0xFFFFFFFFu; }

// Loads buttons and a check box from control text, hands them mouse input and messages directly,
// and checks the messages, sounds and cursor changes that follow. Time passes only through Update.
// Taking the messages empties the queue, so each comparison covers the steps since the last one,
// while the list of played sounds keeps growing through a test. The pictures are added in SetUp
// because the control text refers to them by name.
class Buttons : public stocktest::StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        // The three faces have the same cut corner, so a press there meets a clear pixel whichever
        // face is shown.
        AddPicture("face", 40, 20, CornerCut);
        AddPicture("faceActive", 40, 20, CornerCut);
        AddPicture("facePressed", 40, 20, CornerCut);
        AddPicture("boxOff", 30, 30);
        AddPicture("boxOn", 30, 30);
    }

    GUI::SmoothButton& LoadSmooth(const std::string& extra = std::string())
    {
        LoadControls("<Button name=\"b\"><position x=\"100\" y=\"100\"/>"
                     "<state normal=\"face\" active=\"faceActive\" pressed=\"facePressed\"/>" +
                     extra + "</Button>");
        return Get<GUI::SmoothButton>("b");
    }

    // The attributes go into the button's own tag and the state text into its state element. Which
    // pictures the state names matters: an active one changes how the button answers a press.
    GUI::Button& LoadOld(const std::string& attributes, const std::string& state)
    {
        LoadControls("<OldButton name=\"o\" " + attributes + "><position x=\"100\" y=\"100\"/><state " + state +
                     "/><sample over=\"over\" press=\"click\"/></OldButton>");
        return Get<GUI::Button>("o");
    }

    // The middle of a 40 x 20 button placed at 100, 100, well clear of the cut corner.
    const IPoint inside{120, 110};
    const IPoint outside{300, 300};
};

TEST_F(Buttons, SmoothButtonTwoClicksWithinASecondGiveOnePress)
{
    GUI::SmoothButton& b = LoadSmooth();
    EXPECT_EQ(b.GetRect(), IRect(100, 100, 40, 20));
    // Half the face's size, 40 / 2 and 20 / 2, which is its centre.
    EXPECT_EQ(b.GetCaptionOffset(), IPoint(20, 10));
    EXPECT_TRUE(b.IsFrozen());

    b.MouseMove(inside);
    // The clicks fall at 0 and 0.4 seconds, and the loop ends at 0.8. The second click posts its
    // down but no press.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(b.MouseDown(inside));
        b.MouseUp(inside);
        b.Update(0.4f);
    }
    EXPECT_EQ(TakeMessages(), (Lines{"b down", "b press", "b down"}));
    // The click sound is not held back with the press: it plays for both clicks.
    EXPECT_EQ(sounds_->played, (Lines{"ButtonOnMouse", "ButtonClick", "ButtonClick"}));

    // The clock is now at 1.1 seconds, but only 0.7 after the second click. The press goes
    // through, so the wait is counted from the last press posted and not from the last click.
    b.Update(0.3f);  // a second since the first press
    b.MouseDown(inside);
    b.MouseUp(inside);
    EXPECT_EQ(TakeMessages(), (Lines{"b down", "b press"}));
}

TEST_F(Buttons, SmoothButtonIgnoresARightButtonPressAndTransparentPixels)
{
    GUI::SmoothButton& b = LoadSmooth();
    Core::Input::State().OnRightDown();
    EXPECT_FALSE(b.MouseDown(inside));
    // The button state is shared input state, so it must be released here or the later presses
    // would still see the right button down.
    Core::Input::State().OnRightUp();

    EXPECT_FALSE(b.MouseDown(IPoint(102, 102)));  // the cut corner
    // Relative to the button this is 6, 2, just past the 5-pixel cut, while 102, 102 is 2, 2 and
    // inside it.
    EXPECT_TRUE(b.MouseDown(IPoint(106, 102)));
    EXPECT_EQ(TakeMessages(), (Lines{"b down"}));
}

TEST_F(Buttons, SmoothButtonFaceFollowsHoverPressAndDisable)
{
    GUI::SmoothButton& b = LoadSmooth("<noUseSound/>");
    Render::Texture* face = Core::resourceManager.GetTexture("face");
    Render::Texture* active = Core::resourceManager.GetTexture("faceActive");
    Render::Texture* pressed = Core::resourceManager.GetTexture("facePressed");
    // Lets two seconds pass before reading the face, so the checks see where a change ends and not
    // a stage of it.
    const auto settled = [&]() {
        b.Update(1.0f);
        b.Update(1.0f);
        return b.GetFace().GetTexture();
    };
    b.MouseMove(inside);
    EXPECT_EQ(settled(), active);
    b.MouseDown(inside);
    EXPECT_EQ(settled(), pressed);
    // A release outside also ends the hover, without any MouseMove: the face goes back to normal,
    // not to active.
    b.MouseUp(outside);
    EXPECT_EQ(settled(), face);

    TakeMessages();
    b.AcceptMessage(Message("Disable"));  // no deactive picture: the pressed one
    EXPECT_EQ(settled(), pressed);
    EXPECT_TRUE(b.MouseDown(inside));  // the base takes it, the button posts nothing
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(cursor_.calls.back(), "normal");
    b.AcceptMessage(Message("Active", 1));
    EXPECT_TRUE(b.IsEnabled());
    EXPECT_TRUE(sounds_->played.empty());
}

TEST_F(Buttons, SmoothButtonWithoutAFaceUsesItsRectangle)
{
    LoadControls("<Button name=\"r\"><position x=\"10\" y=\"10\"/><rectangle x=\"0\" y=\"0\" width=\"50\" "
                 "height=\"30\"/><orient angle=\"90\"/></Button>");
    GUI::SmoothButton& r = Get<GUI::SmoothButton>("r");
    EXPECT_EQ(r.GetRect(), IRect(10, 10, 30, 50));  // a quarter turn swaps the sides
    // Reachable only after the turn: the turned rectangle covers y from 10 to 60, the unturned one
    // would stop at 40. With no face there are no pixels to test, so the rectangle decides.
    EXPECT_TRUE(r.MouseDown(IPoint(12, 58)));
}

TEST_F(Buttons, OldButtonWithAnActiveTextureNeedsActiveFirst)
{
    GUI::Button& o = LoadOld("", "normal=\"face\" active=\"faceActive\" pressed=\"facePressed\"");
    // Hovering does not make this button active. Only the Active message below does, and until
    // then a press changes no state and posts nothing.
    o.MouseMove(inside);
    EXPECT_TRUE(o.MouseDown(inside));  // the base takes it, the state may not change
    EXPECT_EQ(cursor_.calls.back(), "normal");
    o.MouseUp(inside);
    EXPECT_TRUE(TakeMessages().empty());

    o.AcceptMessage(Message("Active", 1));
    EXPECT_EQ(o.GetState(), GUI::Button::Active);
    o.MouseDown(inside);
    EXPECT_EQ(o.GetState(), GUI::Button::Pressed);
    o.MouseUp(inside);
    EXPECT_EQ(TakeMessages(), (Lines{"o down", "o up", "o press"}));
    // There is one click sound for two presses, so the refused press was silent.
    EXPECT_EQ(sounds_->played, (Lines{"over", "click"}));
}

TEST_F(Buttons, OldButtonPressCarriesItsLayerAndDisableHolds)
{
    // No active picture is named, so the button can be pressed without an Active message first.
    GUI::Button& o = LoadOld("", "normal=\"face\" pressed=\"facePressed\" deactive=\"faceActive\"");
    o.MouseDown(inside);
    o.MouseUp(inside);
    Lines targets;
    Message m;
    // Pops the messages directly, because the target layer has to be checked too. Only the press
    // carries one; down and up leave it empty.
    while (Core::messageManager.TryPopMessage(m))
        targets.push_back(m.getData() + ":" + m.getTargetLayer());
    EXPECT_EQ(targets, (Lines{"down:", "up:", "press:L"}));

    o.AcceptMessage(Message("Disable"));
    o.AcceptMessage(Message("Active", 1));  // only Enable leads out
    EXPECT_EQ(o.GetState(), GUI::Button::Deactive);
    o.MouseDown(inside);
    o.MouseUp(inside);
    EXPECT_TRUE(TakeMessages().empty());
    o.AcceptMessage(Message("Enable"));
    EXPECT_EQ(o.GetState(), GUI::Button::Normal);
}

// One signal value with the messages expected from the two mouse walks in the test below.
struct SignalCase {
    const char* signal;
    Lines enterWithoutPress;  // the mouse comes in, goes out
    Lines pressLeaveReturnRelease;
};

class OldButtonSignals : public Buttons, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(OldButtonSignals, PressAndReleaseFollowTheSignal)
{
    GUI::Button& o = LoadOld(std::string("signal=\"") + GetParam().signal + "\"", "normal=\"face\" pressed=\"facePressed\"");
    o.MouseMove(inside);
    o.MouseMove(outside);
    EXPECT_EQ(TakeMessages(), GetParam().enterWithoutPress);

    o.MouseDown(inside);
    o.MouseMove(outside);
    o.MouseMove(inside);
    // The release is given outside although the last move ended inside. Input and output still
    // post a press, while both posts only down and up.
    o.MouseUp(outside);
    EXPECT_EQ(TakeMessages(), GetParam().pressLeaveReturnRelease);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, OldButtonSignals,
    ::testing::Values(SignalCase{"input", {}, {"o down", "o up", "o press"}},
                      SignalCase{"output", {"o down", "o up"}, {"o down", "o up", "o down", "o up", "o press"}},
                      SignalCase{"both", {}, {"o down", "o up", "o down", "o up"}}),
    [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.signal); });

TEST_F(Buttons, CheckBoxTogglesLoudlyByMouseAndSilentlyByMessage)
{
    LoadControls("<CheckBox name=\"c\" startupState=\"true\"><position x=\"10\" y=\"10\"/>"
                 "<state on=\"boxOn\" off=\"boxOff\"/></CheckBox>");
    auto& c = Get<GUI::CheckButton>("c");
    EXPECT_EQ(c.GetRect(), IRect(10, 10, 30, 30));
    EXPECT_TRUE(c.GetState());

    EXPECT_FALSE(c.MouseDown(IPoint(11, 11)));  // inside the rectangle, outside the 2-pixel margin
    for (int i = 0; i < 2; ++i) {
        // Relative to the box this is 2, 28. The margin's edge itself counts as inside, on the low
        // side as well as on the high side, 30 - 2.
        EXPECT_TRUE(c.MouseDown(IPoint(12, 38)));
        c.MouseUp(IPoint(12, 38));
    }
    // The box starts on, so the first click turns it off and the second on again. Change comes
    // before the new state each time.
    EXPECT_EQ(TakeMessages(), (Lines{"c Change", "c Off", "c Change", "c On"}));

    c.AcceptMessage(Message("SetState", "0"));
    EXPECT_EQ(c.QueryState(Message("GetState")).getData(), "0");
    c.AcceptMessage(Message("Switch"));
    EXPECT_EQ(c.QueryState(Message("GetState")).getData(), "1");
    // Neither SetState nor Switch posts anything, so code that sets the box does not get its own
    // change back as a click.
    EXPECT_TRUE(TakeMessages().empty());
}

}  // namespace
