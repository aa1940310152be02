// The hint box and the speech bubble: their clocks and states, sizes and
// placement, layout reading with both XML readers, text-table entries that
// outlive a cleared table, and their frames drawn on the headless device.

#include "kit_support.h"

#include <tinyxml.h>

#include <rapidxml/rapidxml.hpp>

#include "game/widgets/SpeechWindow.h"
#include "game/widgets/Tooltip.h"
#include "gui/TText.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"
#include "support/TestFont.h"

namespace {

// Most tooltip tests share this layout, and their numbers follow from it: rightPos moves the box
// by (10, 5) from its anchor, the fade takes 0.2 s, and the absent top text margin counts as 0.
// The shadow is named but switched off.
const char* const kLayout =
    "<Tooltip><leftPos x=\"-3\" y=\"4\"/><rightPos x=\"10\" y=\"5\"/>"
    "<texture textureId=\"ttNine\"/>"
    "<spacingTexture left=\"10\" right=\"10\" bottom=\"10\" top=\"10\"/>"
    "<spacingText left=\"5\" right=\"5\" bottom=\"5\"/>"
    "<shadow enabled=\"false\" textureId=\"ttNine\" x=\"4\" y=\"-4\"/>"
    "<times appear=\"0.2\" delay=\"0.5\"/><explicitPos x=\"100\" y=\"100\"/></Tooltip>";

// Nine areas of 10 x 10 pixels, one colour each, counted from the lower left.
uint32_t NineColours(int x, int y)
{
    static const uint32_t colours[9] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u, 0xFF00FFFFu,
                                        0xFFFF00FFu, 0xFF800000u, 0xFF008000u, 0xFF000080u};
    // Pixel (25, 15) lies in column 2 of row 1, so it takes entry 1 * 3 + 2 = 5. Coordinates must
    // stay within 0 to 29, or the index leaves the table.
    return colours[(y / 10) * 3 + x / 10];
}

class Hints : public kittest::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        AddPicture("ttNine", 30, 30, NineColours);
        // The picture was only registered so far; uploading puts it on the device for the tests
        // that draw.
        Core::resourceManager.UploadGroup("stock");
        LoadTexts({{"Short", "abc"}, {"Other", "de"}});
    }

    // The document ends with this function, so the tooltip has to take all it needs from the
    // element in its constructor.
    static std::unique_ptr<Tooltip> FromLayout(const std::string& layout)
    {
        TiXmlDocument document;
        document.Parse(layout.c_str());
        return std::make_unique<Tooltip>(document.RootElement());
    }

    // Waits out the delay and the fade: shown.
    static void ShowNow(Tooltip& tip, const std::string& id)
    {
        // With a delay of 0 the first update only ends the wait and starts the fade; the second,
        // of a full second, outlasts the 0.2 s fade.
        tip.SetText(id, 0.0f);
        tip.Update(0.01f);
        tip.Update(1.0f);
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_TRUE(tip.IsShown());
    }
};

TEST_F(Hints, TooltipReadsTheSameLayoutWithBothReaders)
{
    std::unique_ptr<Tooltip> tiny = FromLayout(kLayout);
    // rapidxml parses in place and writes into its buffer, so it needs a copy it may change, with
    // the closing zero included. The copy is declared before the document because the nodes point
    // into it.
    std::vector<char> text(kLayout, kLayout + std::strlen(kLayout) + 1);
    rapidxml::xml_document<char> document;
    document.parse<0>(text.data());
    Tooltip rapid(document.first_node());

    for (Tooltip* tip : {tiny.get(), &rapid}) {
        EXPECT_FLOAT_EQ(tip->GetLayoutDelay(), 0.5f);
        // Text margins 5 + 5 around "abc" (30 wide) against the frame's 10 + 10 + 1.
        ShowNow(*tip, "Short");
        // 30 + 5 + 5 = 40 is wider than the frame's 21, so the text decides the width.
        EXPECT_EQ(tip->GetBoxWidth(), 40);
        tip->Draw();
        // The fixed anchor moved by rightPos; height max(5 + 0 + 20, 10 + 10).
        EXPECT_EQ(tip->GetBox(), IRect(110, 105, 40, 25));
        // An anchor set in code replaces the layout's fixed one, and rightPos still applies: 200 +
        // 10 = 210.
        tip->SetAnchor(200, 50);
        tip->Draw();
        EXPECT_EQ(tip->GetBox().x, 210);
    }
    // Absent elements and attributes: 0, the default appear time, the mouse.
    std::unique_ptr<Tooltip> bare = FromLayout("<Tooltip><times delay=\"0.25\"/></Tooltip>");
    EXPECT_FLOAT_EQ(bare->GetLayoutDelay(), 0.25f);
    // No text and no margins leave only the frame's extra pixel: 0 + 0 + 1.
    EXPECT_EQ(bare->GetBoxWidth(), 1);
}

TEST_F(Hints, TooltipWaitRestartsOnlyForAnotherText)
{
    std::unique_ptr<Tooltip> tip = FromLayout(kLayout);
    tip->SetText("Short", 0.5f);
    EXPECT_EQ(tip->GetState(), Tooltip::Waiting);
    tip->Update(0.3f);
    // Asking again for the same text must not start the clock again: 0.3 + 0.25 passes the 0.5 s.
    // A caller may therefore repeat its request every frame.
    tip->SetText("Short", 0.5f);
    tip->Update(0.25f);
    EXPECT_EQ(tip->GetState(), Tooltip::Appearing) << "the same text kept its wait";

    tip->Reset();
    tip->SetText("Short", 0.5f);
    tip->Update(0.3f);
    // Another text does restart the clock: of its own 0.5 s only 0.25 have passed after the next
    // update, and 0.55 after the one that follows.
    tip->SetText("Other", 0.5f);
    tip->Update(0.25f);
    EXPECT_EQ(tip->GetState(), Tooltip::Waiting) << "another text waits again";
    EXPECT_EQ(tip->GetTextId(), "Other");
    tip->Update(0.3f);
    EXPECT_EQ(tip->GetState(), Tooltip::Appearing);

    // Hide while waiting cancels silently.
    tip->Reset();
    tip->SetText("Short", 0.5f);
    tip->Hide();
    EXPECT_EQ(tip->GetState(), Tooltip::Hidden);
}

TEST_F(Hints, TooltipTurnsBackAtTheVisibilityReached)
{
    std::unique_ptr<Tooltip> tip = FromLayout(kLayout);
    tip->SetText("Short", 0.0f);
    tip->Update(0.01f);
    ASSERT_EQ(tip->GetState(), Tooltip::Appearing);
    // The earlier 0.01 s only ended the wait, so the fade itself has run for 0.05 s here.
    tip->Update(0.05f);
    const float alpha = tip->GetAlpha();
    tip->Hide();
    EXPECT_EQ(tip->GetState(), Tooltip::Hiding);
    EXPECT_NEAR(tip->GetAlpha(), alpha, 1e-5f);
    // Hiding takes as long as the fade had run: after 0.049 s it still goes on, and at 0.051 s it
    // is over.
    tip->Update(0.049f);
    EXPECT_EQ(tip->GetState(), Tooltip::Hiding);
    tip->Update(0.002f);
    EXPECT_EQ(tip->GetState(), Tooltip::Hidden) << "hidden 0.05 s after the hide";

    // A request while hiding appears again from where the fade stood.
    ShowNow(*tip, "Short");
    tip->Hide();
    // 0.15 s of the 0.2 s fade are gone, so the tooltip is nearly invisible but still hiding when
    // it is asked for again.
    tip->Update(0.15f);
    const float hidingAlpha = tip->GetAlpha();
    tip->SetText("Short", 0.0f);
    EXPECT_EQ(tip->GetState(), Tooltip::Appearing);
    EXPECT_NEAR(tip->GetAlpha(), hidingAlpha, 1e-5f);
}

TEST_F(Hints, TooltipShowTime)
{
    std::unique_ptr<Tooltip> tip = FromLayout(kLayout);
    ShowNow(*tip, "Short");
    for (int i = 0; i < 100; ++i)
        tip->Update(0.5f);
    EXPECT_TRUE(tip->IsShown()) << "a show time of 0 lasts until hidden";
    EXPECT_FALSE(tip->ShowTimeOver());

    // The new show time counts from this call and not from when the tooltip appeared 50 s earlier:
    // 0.9 s keeps it, 1.1 s ends it.
    tip->SetText("Short", 0.0f, 1.0f);
    tip->Update(0.9f);
    EXPECT_TRUE(tip->IsShown());
    tip->Update(0.2f);
    EXPECT_TRUE(tip->IsHiding());
}

TEST_F(Hints, TooltipWithoutAppearTimeReadsItsCurvesAtTheEnds)
{
    // With an appear time of 0 there is no fraction of the fade to compute, so the curves must
    // give their end values: 1 while appearing and 0 while hiding.
    std::unique_ptr<Tooltip> tip = FromLayout("<Tooltip><times appear=\"0\" delay=\"0\"/></Tooltip>");
    tip->SetText("Short");
    tip->Update(0.01f);
    ASSERT_EQ(tip->GetState(), Tooltip::Appearing);
    EXPECT_FLOAT_EQ(tip->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(tip->GetScale(), 1.0f);
    tip->Update(0.01f);
    EXPECT_TRUE(tip->IsShown()) << "the fade ends in its first update";
    tip->Hide();
    EXPECT_FLOAT_EQ(tip->GetAlpha(), 0.0f);
    tip->Draw();  // nothing at alpha 0
    tip->Update(0.01f);
    EXPECT_EQ(tip->GetState(), Tooltip::Hidden);
}

TEST_F(Hints, TooltipKeepsInsideTheScreenOnTheRightAndAtTheTop)
{
    // The box is 40 x 25 and is moved by (10, 5). Anchor 790 would put its right edge at 840, so x
    // becomes 800 - 40 = 760; anchor 590 would put its top at 620, so y becomes 600 - 25 = 575.
    struct Case {
        IPoint anchor;
        IPoint corner;
    } cases[] = {
        {{790, 100}, {760, 105}},   // right edge touches the screen's 800
        {{-50, 100}, {-40, 105}},   // the left edge may leave it
        {{100, 590}, {110, 575}},   // the top edge touches 600
        {{100, -40}, {110, -35}},   // the lower edge may leave it
    };
    for (const Case& c : cases) {
        std::unique_ptr<Tooltip> tip = FromLayout(kLayout);
        ShowNow(*tip, "Short");
        tip->SetAnchor(c.anchor.x, c.anchor.y);
        // The box is placed while drawing, so its corner can be read only after this call.
        tip->Draw();
        EXPECT_EQ(IPoint(tip->GetBox().x, tip->GetBox().y), c.corner) << c.anchor.x << ", " << c.anchor.y;
    }
}

TEST_F(Hints, TooltipOutlivesAClearedTextTable)
{
    std::unique_ptr<Tooltip> tip = FromLayout(kLayout);
    ShowNow(*tip, "Short");
    // The table is cleared while the tooltip is shown, so from here on the text lives only through
    // the tooltip's own hold on it.
    Core::resourceManager.ClearTexts();
    ASSERT_NE(tip->GetShownText(), nullptr);
    EXPECT_EQ(tip->GetShownText()->ToString(), "abc");
    tip->Draw();
    EXPECT_EQ(tip->GetBoxWidth(), 40);
}

TEST_F(Hints, TooltipDrawsItsNinePartFrame)
{
    std::unique_ptr<Tooltip> tip = FromLayout(
        "<Tooltip><texture textureId=\"ttNine\"/><spacingTexture left=\"10\" right=\"10\" bottom=\"10\" top=\"10\"/>"
        "<spacingText left=\"40\" right=\"40\" bottom=\"20\" top=\"20\"/><times appear=\"0.2\"/>"
        "<explicitPos x=\"100\" y=\"100\"/></Tooltip>");
    // Without a text the margins alone make the size: 40 + 40 wide and 20 + 20 high.
    tip->Show(nullptr, 0.0f, 0.0f);
    tip->Update(0.01f);
    tip->Update(1.0f);
    Render::device->EnableAlphaBlending(true);
    tip->Draw();
    ASSERT_EQ(tip->GetBox(), IRect(100, 100, 80, 40));
    // The outer parts keep their 10 pixels and the middle ones stretch, so the columns are 100 to
    // 110, 110 to 170 and 170 to 180. Each probe is the middle of its part; the rows work the same
    // way.
    const int xs[3] = {105, 140, 175};
    const int ys[3] = {105, 120, 135};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            // The middle of the same part in the source picture gives the expected colour.
            const uint32_t want = NineColours(column * 10 + 5, row * 10 + 5);
            SCOPED_TRACE(testing::Message() << "column " << column << ", row " << row);
            ExpectColor(Pixel(xs[column], ys[row]), int(want >> 16 & 0xFF), int(want >> 8 & 0xFF),
                        int(want & 0xFF));
        }
    EXPECT_EQ(Pixel(98, 120), kittest::kBlack);
    EXPECT_EQ(Pixel(182, 120), kittest::kBlack);
}

// --- the speech bubble ---

class Speech : public Hints {
protected:
    void SetUp() override
    {
        Hints::SetUp();
        testsupport::LoadTestFont("speech", 40, 10, 5);
        // The frame's columns split at 26 and 52 of 79 pixels, its rows at 17,
        // 42 and 68 of 85.
        AddPicture("SpeechFrame", 79, 85, [](int x, int) {
            return x < 26 ? 0xFFFF0000u : x < 52 ? 0xFF00FF00u : 0xFF0000FFu;
        });
        AddPicture("SpeechFrameLeftBorder", 16, 16, [](int, int) { return 0xFFFFFF00u; });
        AddPicture("SpeechFrameRightBorder", 16, 16, [](int, int) { return 0xFF00FFFFu; });
        AddPicture("SpeechFrameBottomBorder", 20, 20, [](int, int) { return 0xFFFF00FFu; });
        AddPicture("SpeechShade", 16, 16, [](int, int) { return 0xFFFFFFFFu; });
        // The base fixture's upload ran before these pictures were added, so the group is uploaded
        // once more.
        Core::resourceManager.UploadGroup("stock");
        // Assigned after the font is loaded, since the text refers to it by name. Bubbles are
        // given a pointer to this member, which outlives those local to a test.
        text_ = TText("abcdefg", "font=speech");
    }

    // Seven letters of 10 pixels, one line 40 high; laid out once the font is there.
    TText text_;
};

TEST_F(Speech, SizesFromTheText)
{
    SpeechWindow bubble;
    bubble.SetText(&text_);
    EXPECT_EQ(bubble.GetWidth(), 40);
    EXPECT_EQ(bubble.GetTextHeight(), 40);
    bubble.Update(0.0f);
    EXPECT_EQ(bubble.GetHeight(), 67) << "40 + 25 is raised to 67";
    bubble.SetExtraHeight(20);
    // A changed extra height reaches GetHeight with an update: 40 + 25 + 20 = 85, now above the
    // lower limit of 67.
    bubble.Update(0.0f);
    EXPECT_EQ(bubble.GetHeight(), 85);
    bubble.UseMinimumWidth();
    EXPECT_EQ(bubble.GetWidth(), 50);
    bubble.SetText(&text_);
    EXPECT_EQ(bubble.GetWidth(), 50) << "the minimum stays";

    bubble.SetAnchor(IPoint(400, 300), math::Vector3(0, 150, 0));
    // The room is counted from the anchor's height of 150 to the screen's top at 600, less the
    // text's 40 and a gap of 10.
    EXPECT_EQ(bubble.FreeSpaceAbove(), 600 - 150 - 40 - 10);
    bubble.SetSide(SpeechWindow::LeftOfAnchor);
    EXPECT_EQ(bubble.GetRect(), IRect(450, 270, 102, 73));
    bubble.SetSide(SpeechWindow::RightOfAnchor);
    EXPECT_EQ(bubble.GetRect(), IRect(241, 270, 102, 73));
    bubble.SetSide(SpeechWindow::AboveAnchor);
    EXPECT_EQ(bubble.GetRect(), IRect(400, 300, 102, 73));
}

TEST_F(Speech, OpensPlaysItsSampleAndClosesOnRequestAfterASecondShown)
{
    SpeechWindow bubble;
    bubble.SetText(&text_);
    bubble.SetTag("first");
    bubble.Show();
    EXPECT_EQ(sounds_->played, stocktest::Lines{"DialogWindow"});
    // Showing clears the tag, so one that is meant for the shown bubble has to be set after Show.
    EXPECT_EQ(bubble.GetTag(), "");
    bubble.Show();  // visible already: nothing
    EXPECT_EQ(sounds_->played.size(), 1u);
    bubble.RequestClose();
    EXPECT_FALSE(bubble.IsCloseRequested()) << "only a shown bubble takes the request";
    bubble.Update(0.5f);
    EXPECT_NEAR(bubble.GetAlpha(), 0.5f, 0.01f);
    bubble.Update(0.5f);
    ASSERT_TRUE(bubble.IsShown());
    EXPECT_FLOAT_EQ(bubble.GetScale(), 1.0f);

    bubble.Update(0.3f);
    // The bubble has been shown for 0.3 s here. The request is kept until a full second is
    // reached: 0.3 + 0.69 = 0.99 still shows it, and 0.02 more starts the fade.
    bubble.RequestClose();
    EXPECT_TRUE(bubble.IsCloseRequested());
    bubble.Update(0.69f);
    EXPECT_TRUE(bubble.IsShown());
    bubble.Update(0.02f);
    EXPECT_EQ(bubble.GetState(), SpeechWindow::Disappearing) << "0.7 s after the request";
    bubble.Update(1.0f);
    EXPECT_FALSE(bubble.IsVisible());
    EXPECT_FLOAT_EQ(bubble.GetAlpha(), 0.0f);
    bubble.Hide();  // hidden already
    EXPECT_FALSE(bubble.IsVisible());

    bubble.Show();
    // Unlike Hide, Reset takes the bubble away at once without a fade; its argument switches the
    // click hint.
    bubble.Reset(true);
    EXPECT_FALSE(bubble.IsVisible());
    EXPECT_TRUE(bubble.GetShowClickHint());
}

TEST_F(Speech, ChangesSidesOnlyWhileShown)
{
    SpeechWindow bubble;
    bubble.SetText(&text_);
    // 780 + 26 + 20 + 40 passes the 800 pixels of the back buffer.
    bubble.SetAnchor(IPoint(780, 300), math::Vector3());
    bubble.SetSide(SpeechWindow::RightOfAnchor);
    bubble.Show();
    bubble.Update(0.5f);
    EXPECT_EQ(bubble.GetSide(), SpeechWindow::RightOfAnchor) << "not while appearing";
    bubble.Update(0.5f);
    EXPECT_EQ(bubble.GetSide(), SpeechWindow::RightOfAnchor) << "the update that shows it";
    // The side is chosen anew only in an update that begins with the bubble already shown, so one
    // more is needed here.
    bubble.Update(0.01f);
    EXPECT_EQ(bubble.GetSide(), SpeechWindow::LeftOfAnchor);

    bubble.SetAnchor(IPoint(50, 300), math::Vector3());
    bubble.Hide();
    bubble.Update(0.1f);
    EXPECT_EQ(bubble.GetSide(), SpeechWindow::LeftOfAnchor) << "not while disappearing";
    // Reset also drops the text, which is why it is set again before showing.
    bubble.Reset(false);
    bubble.SetText(&text_);
    bubble.Show();
    bubble.Update(1.0f);
    bubble.Update(0.01f);
    EXPECT_EQ(bubble.GetSide(), SpeechWindow::RightOfAnchor);

    bubble.SetSide(SpeechWindow::AboveAnchor);
    bubble.SetAnchor(IPoint(790, 300), math::Vector3());
    bubble.Update(0.01f);
    EXPECT_EQ(bubble.GetSide(), SpeechWindow::AboveAnchor) << "above never moves";
}

TEST_F(Speech, HitTestFollowsThePlacement)
{
    SpeechWindow bubble;
    bubble.SetText(&text_);
    bubble.SetAnchor(IPoint(400, 300), math::Vector3());
    bubble.SetSide(SpeechWindow::RightOfAnchor);
    // Nothing has been shown yet, so the bubble has no size, although its text and anchor are set.
    EXPECT_FALSE(bubble.HitTest(IPoint(430, 300))) << "scale 0 hits nothing";
    bubble.Show();
    bubble.Update(1.0f);
    // Side 1 covers x 426 .. 572 and y 271 .. 338, edges included.
    EXPECT_TRUE(bubble.HitTest(IPoint(426, 271)));
    EXPECT_TRUE(bubble.HitTest(IPoint(572, 338)));
    EXPECT_FALSE(bubble.HitTest(IPoint(425, 300)));
    EXPECT_FALSE(bubble.HitTest(IPoint(500, 339)));
    // A taller bubble counts before its next update: 50 + 40 + 25 reaches y 386.
    bubble.SetExtraHeight(50);
    // The hit test works out the height itself: 50 + 40 + 25 = 115, and 271 + 115 = 386.
    EXPECT_TRUE(bubble.HitTest(IPoint(500, 386)));
    EXPECT_FALSE(bubble.HitTest(IPoint(500, 387)));
    bubble.SetExtraHeight(0);
    bubble.SetSide(SpeechWindow::LeftOfAnchor);
    // The left side has the same 146 pixels of width as the right: 227 + 146 = 373, so 374 is
    // already outside.
    EXPECT_TRUE(bubble.HitTest(IPoint(227, 300)));
    EXPECT_FALSE(bubble.HitTest(IPoint(374, 300)));
    bubble.SetSide(SpeechWindow::AboveAnchor);
    EXPECT_TRUE(bubble.HitTest(IPoint(360, 331)));
    EXPECT_FALSE(bubble.HitTest(IPoint(359, 331)));
}

TEST_F(Speech, FrameOnEachSide)
{
    struct Probe {
        IPoint at;
        int r, g, b;
    };
    // At alpha 0.9 over black: 229.
    const int k = 229;
    struct Case {
        // Each side has three probes on the frame and a fourth that tells it from the others:
        // black just outside for the two sides, and the middle column's green for the one above.
        int side;
        std::vector<Probe> probes;
    } cases[] = {
        // Left of the anchor: the left border, then the tail column on the right.
        {0, {{{253, 300}, k, k, 0}, {{299, 300}, 0, k, 0}, {{346, 300}, 0, 0, k}, {{226, 300}, 0, 0, 0}}},
        // Right of it: the tail column on the left, the right border.
        {1, {{{450, 300}, k, 0, 0}, {{498, 300}, 0, k, 0}, {{545, 300}, 0, k, k}, {{574, 300}, 0, 0, 0}}},
        // Above it: both borders and the tail under the lower edge.
        {2, {{{386, 360}, k, k, 0}, {{479, 360}, 0, k, k}, {{422, 338}, k, 0, k}, {{442, 338}, 0, k, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side);
        Render::device->EnableTexturing(false);
        // Wipes the previous side's bubble, whose pixels would otherwise still be there for the
        // black probes. Texturing is off so that the rectangle is filled with the plain colour.
        FillRect(0, 0, Width, Height, kittest::kBlack);
        Render::device->EnableTexturing(true);
        SpeechWindow bubble;
        bubble.SetText(&text_);
        // The text is set first for its measurements and then dropped, so the frame has its real
        // size but no letters cover the probed pixels.
        bubble.Reset(false);  // the sizes stay, the text goes
        bubble.SetAnchor(IPoint(400, 300), math::Vector3());
        bubble.SetSide(c.side);
        bubble.Show();
        bubble.Update(1.0f);
        ASSERT_TRUE(bubble.IsShown());
        bubble.Draw();
        for (const Probe& p : c.probes) {
            SCOPED_TRACE(testing::Message() << p.at.x << ", " << p.at.y);
            ExpectColor(Pixel(p.at.x, p.at.y), p.r, p.g, p.b);
        }
    }
}

TEST_F(Speech, ClickHintOutlivesAClearedTextTable)
{
    LoadTexts({{"HintClickToContinue", "click"}});
    // The order matters: the bubble is made while the entry exists, and the table is cleared only
    // afterwards.
    SpeechWindow bubble;
    Core::resourceManager.ClearTexts();
    bubble.SetText(&text_);
    // Switches the click hint on but drops the text, so the text is set a second time below.
    bubble.Reset(true);
    bubble.SetText(&text_);
    bubble.SetAnchor(IPoint(400, 300), math::Vector3());
    bubble.Show();
    bubble.Update(1.0f);
    ASSERT_TRUE(bubble.GetShowClickHint());
    bubble.DrawShade();
    bubble.Draw();  // the hint is the bubble's own share of the cleared entry
}

}  // namespace
