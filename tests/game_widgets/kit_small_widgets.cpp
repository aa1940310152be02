// The small widgets of the kit: the single texture and its anchor, the
// progress bar's growth, glow and cut, the mouse readout, the profile view's
// switch and table, and the left/right mouse base.

#include "kit_support.h"

#include <SDL_keyboard.h>

#include "app/Input.h"
#include "foundation/KeySpline.h"
#include "game/widgets/LeftRightMouseWidget.h"
#include "game/widgets/MousePosWidget.h"
#include "game/widgets/ProgressWidget.h"
#include "game/widgets/ShinyProfileWidget.h"
#include "game/widgets/SingleTextureWidget.h"

namespace {

// Loads small widgets from layout text, or builds them directly, and checks them through getters,
// drawn pixels and recorded calls. The progress tests move time with Advance, in equal updates, so
// their expected values can be worked out by hand. Keyboard modifiers and the profile report
// source live outside the widgets; the fixture resets both after a test, or they would reach the
// next one.
uint32_t Red(int, int) { return 0xFFFF0000u; }

// Advances in steps of 0.05 s.
void Advance(GUI::Widget& widget, float seconds)
{
    // Adding 0.5 before the cut rounds to the nearest count, so a float product just under a whole
    // number does not lose an update: 2.25 s gives 45.
    const int steps = int(seconds * 20.0f + 0.5f);
    for (int i = 0; i < steps; ++i)
        widget.Update(0.05f);
}

class SmallWidgets : public kittest::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        AddPicture("swRed", 40, 20, Red);
        Core::resourceManager.UploadGroup("stock");
    }

    void TearDown() override
    {
        SDL_SetModState(KMOD_NONE);
        ShinyProfileWidget::SetReportSource(nullptr);
        KitTest::TearDown();
    }

    ProgressWidget& Progress()
    {
        LoadControls("<ProgressWidget name=\"p\"><position x=\"100\" y=\"100\"/><texture textureId=\"swRed\"/>"
                     "</ProgressWidget>");
        return Get<ProgressWidget>("p");
    }

};

TEST_F(SmallWidgets, SingleTextureAnchor)
{
    // The position moves left and down by the anchor times the 40 x 20 picture: 0.5 and 0.5 give
    // (100 - 20, 200 - 10) = (80, 190). An anchor with x alone is ignored.
    struct Case {
        const char* anchor;
        IPoint position;
    } cases[] = {
        {"", {100, 200}},
        {"<anchor x=\"0\" y=\"1\"/>", {100, 180}},
        {"<anchor x=\"0.5\" y=\"0.5\"/>", {80, 190}},
        {"<anchor x=\"1\"/>", {100, 200}},  // both are needed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anchor);
        Core::gui.Clear();
        LoadControls(std::string("<SingleTextureWidget name=\"t\"><position x=\"100\" y=\"200\"/>"
                                 "<texture textureId=\"swRed\"/>") +
                     c.anchor + "</SingleTextureWidget>");
        EXPECT_EQ(Get<SingleTextureWidget>("t").GetPosition(), c.position);
    }
    Get<SingleTextureWidget>("t").DrawTree();
    ExpectColor(Pixel(110, 210), 255, 0, 0);
}

TEST_F(SmallWidgets, ProgressGrowsOverItsDeltaTimesNineAndGlowsTwiceAsLong)
{
    ProgressWidget& p = Progress();
    // A rise of 0.5 takes 0.5 x 9 = 4.5 s to grow and 9 s to glow. The step is counted until its
    // glow ends, so it is there at 2.25 + 2.25 + 4.4 = 8.9 s and gone at 9.1 s.
    p.AcceptMessage(Message("SetProgress", "0.5"));
    EXPECT_EQ(p.GetStepCount(), 1u);
    Advance(p, 2.25f);
    // Even speed, then slowing over the second half: two thirds at half time.
    EXPECT_NEAR(p.GetShown(), 0.5f * 2.0f / 3.0f, 1e-3f);
    Advance(p, 2.25f);
    EXPECT_NEAR(p.GetShown(), 0.5f, 1e-4f);
    EXPECT_GT(p.GetGlow(), 0.0f);
    Advance(p, 4.4f);
    EXPECT_EQ(p.GetStepCount(), 1u) << "still glowing at 8.9 s";
    Advance(p, 0.2f);
    EXPECT_EQ(p.GetStepCount(), 0u);
    EXPECT_FLOAT_EQ(p.GetGlow(), 0.0f);
    EXPECT_FLOAT_EQ(p.GetShown(), 0.5f);
}

TEST_F(SmallWidgets, ProgressFallsAndRepeatsAtOnce)
{
    ProgressWidget& p = Progress();
    p.AcceptMessage(Message("SetProgress", "0.5"));
    Advance(p, 2.0f);
    // After 2 of 4.5 s about 0.296 is shown, less than 0.3, yet this counts as a fall: the value
    // set before, 0.5, decides, not the one on screen. A fall drops the running steps with their
    // glow and shows its value at once.
    p.AcceptMessage(Message("SetProgress", "0.3"));
    EXPECT_FLOAT_EQ(p.GetShown(), 0.3f);
    EXPECT_EQ(p.GetStepCount(), 0u);
    EXPECT_FLOAT_EQ(p.GetGlow(), 0.0f);
    p.AcceptMessage(Message("SetProgress", "0.3"));
    EXPECT_EQ(p.GetStepCount(), 0u);
    p.AcceptMessage(Message("SetProgress", "nonsense"));
    EXPECT_FLOAT_EQ(p.GetShown(), 0.0f) << "unparsable reads 0";
    p.AcceptMessage(Message("SetProgress", "0.5"));
    p.AcceptMessage(Message("SetProgress", "nan"));
    EXPECT_FLOAT_EQ(p.GetShown(), 0.0f) << "no number reads 0";
    EXPECT_EQ(p.GetStepCount(), 0u);
}

TEST_F(SmallWidgets, TwoQuickRisesRunTogether)
{
    ProgressWidget& p = Progress();
    // The first rise is 0.2, so 1.8 s of growth and 3.6 s of glow; the second is 0.6 - 0.2 = 0.4,
    // so 3.6 s and 7.2 s. Both begin at time 0 and run side by side.
    p.AcceptMessage(Message("SetProgress", "0.2"));
    p.AcceptMessage(Message("SetProgress", "0.6"));
    EXPECT_EQ(p.GetStepCount(), 2u);
    Advance(p, 3.0f);
    // Builds the glow's curve over a time share of 0 to 1: up in the first quarter, full until the
    // half, then down to 0. At 3 s the shares are 3 / 3.6 = 0.83 and 3 / 7.2 = 0.42.
    KeySpline curve;
    for (auto key : {std::pair<float, float>{0.0f, 0.0f}, {0.25f, 1.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}})
        curve.AddKey(key.first, key.second);
    curve.CalculateGradient(false);
    const float first = curve.ValueAt(3.0f / 3.6f);
    const float second = curve.ValueAt(3.0f / 7.2f);
    EXPECT_NEAR(p.GetGlow(), std::max(first, second), 1e-3f) << "the larger glow wins";
    Advance(p, 0.5f);
    EXPECT_LT(p.GetShown(), 0.6f);
    Advance(p, 0.1f);
    EXPECT_NEAR(p.GetShown(), 0.6f, 1e-4f) << "at 3.6 s, the second step's length";
}

TEST_F(SmallWidgets, ProgressDrawsCut)
{
    ProgressWidget& p = Progress();
    p.DrawTree();
    EXPECT_EQ(Pixel(105, 110), kittest::kBlack) << "nothing at 0";
    p.AcceptMessage(Message("SetProgress", "0.5"));
    Advance(p, 9.1f);  // grown, glow over
    Render::device->EnableAlphaBlending(true);
    p.DrawTree();
    ExpectColor(Pixel(105, 110), 255, 0, 0);
    ExpectColor(Pixel(118, 110), 255, 0, 0);
    EXPECT_EQ(Pixel(121, 110), kittest::kBlack) << "cut at half of 40";
    p.AcceptMessage(Message("SetProgress", "1"));
    Advance(p, 20.0f);
    p.DrawTree();
    ExpectColor(Pixel(138, 118), 255, 0, 0);
}

TEST_F(SmallWidgets, MouseReadout)
{
    LoadControls("<MousePosWidget name=\"m\"><position x=\"10\" y=\"20\"/><font name=\"default\"/></MousePosWidget>");
    // The fixture passes the device y as 599 - 345 = 254, counted from the top, so reading 345
    // shows that y is turned back.
    SetMousePos(IPoint(12, 345));
    EXPECT_EQ(MousePosWidget::Readout(), "12, 345");
    Get<MousePosWidget>("m").DrawTree();
    EXPECT_NE(Pixel(15, 25), kittest::kBlack);
}

TEST_F(SmallWidgets, ProfileViewSwitchesWithControlP)
{
    LoadControls("<ShinyProfileWidget name=\"s\"><position x=\"10\" y=\"500\"/><font name=\"default\"/>"
                 "</ShinyProfileWidget>");
    auto& view = Get<ShinyProfileWidget>("s");
    view.AcceptMessage(Message("KeyPress", "-80"));
    EXPECT_EQ(view.GetMode(), 0) << "P without Control";
    // Control is read from SDL's modifier state, as the message carries nothing but the key.
    SDL_SetModState(KMOD_LCTRL);
    view.AcceptMessage(Message("KeyPress", "-79"));
    EXPECT_EQ(view.GetMode(), 0);
    const int modes[] = {1, 2, 0};
    for (int want : modes) {
        view.AcceptMessage(Message("KeyPress", "-80"));
        EXPECT_EQ(view.GetMode(), want);
    }

    // Without a report: mode 1 draws nothing, mode 2 the header alone.
    view.AcceptMessage(Message("KeyPress", "-80"));
    view.DrawTree();
    EXPECT_EQ(Pixel(15, 505), kittest::kBlack);
    view.AcceptMessage(Message("KeyPress", "-80"));
    view.DrawTree();
    ExpectColor(Pixel(15, 505), 0, 255, 0);
    EXPECT_EQ(Pixel(15, 485), kittest::kBlack) << "no row under the header";

    ShinyProfileWidget::SetReportSource([] { return std::string("head\nroot 3 a b 12% c d 50%\n"); });
    // No message comes between setting the source and this draw, so the report is fetched while
    // drawing.
    view.DrawTree();
    EXPECT_NE(Pixel(15, 485), kittest::kBlack) << "a row under the header";
}

TEST_F(SmallWidgets, ProfileTableRows)
{
    // The first line is skipped as the heading. Words 1, 2, 5 and 8 of a row are name, hits, self
    // and total, and a run of blanks parts them like a single one. A row that does not fit is
    // kept, with -1 hits and 0% twice. For 20% green and blue become 255 x 4 x 20 / 100 = 204.
    const auto rows = ShinyProfileWidget::TableRows(
        "name hits ...\n"
        "update 120 x y 20% z w 80%\n"
        "draw   7  x y 0%  z w  3%\n"
        "short line\n"
        "bad 1 2 3 4 5 6 %\n");
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[0].name, "update");
    EXPECT_EQ(rows[0].hits, "120");
    EXPECT_EQ(rows[0].self, "20%");
    EXPECT_EQ(rows[0].total, "80%");
    EXPECT_EQ(rows[0].color, Color(255, 204, 204)) << "4 x 20 / 100 of the way to white";
    EXPECT_EQ(rows[1].name, "draw");
    EXPECT_EQ(rows[1].color, Color(255, 0, 0));
    for (int i : {2, 3}) {
        EXPECT_EQ(rows[std::size_t(i)].hits, "-1");
        EXPECT_EQ(rows[std::size_t(i)].self, "0%");
        EXPECT_EQ(rows[std::size_t(i)].total, "0%");
    }
    EXPECT_EQ(rows[2].name, "short");
    EXPECT_TRUE(ShinyProfileWidget::TableRows("").empty());
}

class Recorder : public LeftRightMouseWidget {
public:
    Recorder() : LeftRightMouseWidget("lr", nullptr) {}
    void OnLeftDown(const IPoint&) override { calls.push_back("left down"); }
    void OnRightDown(const IPoint&) override { calls.push_back("right down"); }
    void OnLeftUp(const IPoint&) override { calls.push_back("left up"); }
    void OnRightUp(const IPoint&) override { calls.push_back("right up"); }
    stocktest::Lines calls;
};

TEST_F(SmallWidgets, LeftAndRightButtonsApart)
{
    Core::InputState& input = Core::Input::State();
    Recorder widget;
    input.OnLeftDown();
    input.OnRightDown();
    // Three calls with both buttons held give two notes in the end: a button is reported when it
    // goes down, not again while it stays held.
    EXPECT_FALSE(widget.MouseDown({0, 0})) << "the press stays for the widgets below";
    EXPECT_FALSE(widget.MouseDown({0, 0}));
    EXPECT_FALSE(widget.MouseDown({0, 0}));
    input.OnLeftUp();
    widget.MouseUp({0, 0});
    widget.MouseUp({0, 0});
    input.OnRightUp();
    widget.MouseUp({0, 0});
    EXPECT_EQ(widget.calls, (stocktest::Lines{"left down", "right down", "left up", "right up"}));

    // Buttons held when it is made count as held.
    input.OnLeftDown();
    // It takes the buttons as they are when it is built, so the press that came before is not
    // reported, but the release still is.
    Recorder late;
    late.MouseDown({0, 0});
    EXPECT_TRUE(late.calls.empty());
    EXPECT_TRUE(late.IsLeftHeld());
    input.OnLeftUp();
    late.MouseUp({0, 0});
    EXPECT_EQ(late.calls, stocktest::Lines{"left up"});
}

}  // namespace
