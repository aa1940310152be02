// Layout and drawing in fonts of known metrics (see gui_support.h): wrapping,
// justification, sizes, letter positions, alignment on screen, and a text
// built on another thread.

#include <gtest/gtest.h>

#include <thread>

#include "foundation/LanguageSettings.h"
#include "gui/TText.h"
#include "gui_support.h"
#include "render/ColorStack.h"

namespace {

using guitest::FontTest;
using guitest::LineHeight;
using guitest::TallLineHeight;

std::vector<std::string> LineTexts(const TText& text)
{
    std::vector<std::string> lines;
    for (const TLine& line : text.GetLines())
        lines.push_back(line.ToString());
    return lines;
}

// Uses each line's measured size, so pixels added by justification are included, which the text
// from LineTexts cannot show.
std::vector<int> LineWidths(TText& text)
{
    std::vector<int> widths;
    for (int i = 0; i < static_cast<int>(text.GetLines().size()); ++i)
        widths.push_back(text.GetLine(i).GetSize().x);
    return widths;
}

using TextLayout = FontTest;

TEST_F(TextLayout, WrapsAtTheWidthAndDropsTheSpaceAtTheBreak)
{
    // Words of 40 pixels and spaces of 5: two words make 85, a third does not fit.
    TText text("abcd efgh ijkl", "width=100");
    // Adding the third word would take 85 + 5 + 40 = 130 pixels. The space at the break belongs to
    // neither line.
    EXPECT_EQ(LineTexts(text), (std::vector<std::string>{"abcd efgh", "ijkl"}));
    // A TWord is a run of one style, not a word between spaces: "abcd efgh" is a single one.
    EXPECT_EQ(text.GetLine(0).GetWords().size(), 1u);
    EXPECT_EQ(LineWidths(text), (std::vector<int>{85, 40}));
    EXPECT_EQ(text.GetSize(), IPoint(85, 2 * LineHeight));
}

TEST_F(TextLayout, NoWidthMeansOneWordPerSegment)
{
    TText text("abcd {color=#ff0000}efgh ijkl{} mnop qrst");
    ASSERT_EQ(text.GetLines().size(), 1u);
    // The markup cuts the text into the part before the colour, the coloured part and the part
    // after it. Spaces stay inside their parts, so the total is five words of 40 and four spaces
    // of 5, or 220.
    EXPECT_EQ(text.GetLine(0).GetWords().size(), 3u);
    EXPECT_EQ(text.GetSize().x, 4 * 40 + 5 * 4 + 40);

    // A line made from markup does not wrap either.
    TLine line("ab {font=tall}cd{} ef", "width=10", nullptr);
    ASSERT_EQ(line.GetWords().size(), 3u);
    EXPECT_EQ(line.GetWord(1).GetStyle().font, "tall");
    // "ab " and " ef" are 25 each with their space and "cd" is 20, well over the width of 10 that
    // is ignored here. The tallest font sets the height of the line.
    EXPECT_EQ(line.GetSize(), IPoint(25 + 20 + 25, TallLineHeight));
}

TEST_F(TextLayout, FirstWordWiderThanTheWidthStaysWholeWithItsSegment)
{
    // The first word is 80 wide against 30. Since it cannot fit anyway, the spaces after it are
    // not used as breaks either.
    TText text("abcdefgh ij kl", "width=30");
    EXPECT_EQ(LineTexts(text), (std::vector<std::string>{"abcdefgh ij kl"}));

    // A later segment that does not fit starts a new line.
    TText segments("ab{font=tall}cdefgh{}", "width=30");
    EXPECT_EQ(LineTexts(segments), (std::vector<std::string>{"ab", "cdefgh"}));
    EXPECT_EQ(segments.GetSize().y, LineHeight + TallLineHeight);
}

TEST_F(TextLayout, WrappingAtAnyLetterWhenSpacesDoNotBreak)
{
    // The switch is global and is read while the constructor lays the text out, so it can go back
    // right after. At 10 pixels a letter, two fit into 25 and a third would need 30.
    Core::LanguageSettings::SetSpacesDoNotBreak(true);
    TText text("abcde", "width=25");
    Core::LanguageSettings::SetSpacesDoNotBreak(false);
    EXPECT_EQ(LineTexts(text), (std::vector<std::string>{"ab", "cd", "e"}));
}

TEST_F(TextLayout, JustifiesEveryLineButTheLast)
{
    // "ab cd ef gh" is 95 wide: its three spaces share the 6 free pixels.
    TText text("ab cd ef gh ij kl mn", "width=101 align=width");
    EXPECT_EQ(LineTexts(text), (std::vector<std::string>{"ab cd ef gh", "ij kl mn"}));
    EXPECT_EQ(LineWidths(text), (std::vector<int>{101, 70}));
    // 101 - 95 = 6 free pixels over three spaces is 2 each. The last line keeps its own 60 + 10 =
    // 70.
    EXPECT_EQ(text.GetLine(0).GetSpacing(), 2);
    EXPECT_EQ(text.GetLine(1).GetSpacing(), 0);

    // A line without spaces keeps its width; a single line is never stretched.
    TText noSpaces("abcdefgh\nab cd", "width=101 align=width");
    EXPECT_EQ(LineWidths(noSpaces), (std::vector<int>{80, 45}));
    TText single("ab cd", "width=101 align=width");
    EXPECT_EQ(LineWidths(single), (std::vector<int>{45}));
}

TEST_F(TextLayout, EmptyLineIsAsHighAsItsFontUnscaled)
{
    TText text("ab\n\ncd", "yScale=2");
    ASSERT_EQ(text.GetLines().size(), 3u);
    EXPECT_EQ(text.GetLine(0).GetSize(), IPoint(20, 2 * LineHeight));
    EXPECT_EQ(text.GetLine(1).GetSize(), IPoint(0, LineHeight));
    // The scaled lines count two line heights each and the empty one a single height: 2 + 1 + 2 =
    // 5.
    EXPECT_EQ(text.GetSize(), IPoint(20, 5 * LineHeight));
}

TEST_F(TextLayout, WordInAFontNotLoadedMeasuresNothing)
{
    TWord word("abc", "font=missing");
    EXPECT_EQ(word.GetSize(), IPoint(0, 0));
    TWord shifted("abc", "scale=1.5 shift=3");
    // Three letters of 10 at 1.5 make 45. The height is 20 * 1.5 = 30 plus the shift of 3.
    EXPECT_EQ(shifted.GetSize(), IPoint(45, 33));
    TWord huge("abc", "scale=1e30");
    // Sizes stop at 65536. Converting a float as large as 3e31 to int would be undefined.
    EXPECT_EQ(huge.GetSize(), IPoint(65536, 65536));
}

TEST_F(TextLayout, LetterPositionsWithVerticalCentre)
{
    TText text("{font=tall}ab{}\ncd", "valign=center");
    const int h = LineHeight + TallLineHeight;
    std::vector<IPoint> positions;
    std::vector<std::string> letters;
    text.GetLetterPositions(positions, &letters);
    // Positions are the lower left corners of the letters, with y going up. Centring starts the
    // block h / 2 above the point, and each line then goes down by its own height. In x, the 20
    // pixel lines are centred, so they begin at -10.
    const int first = h / 2 - TallLineHeight;
    const int second = first - LineHeight;
    EXPECT_EQ(positions, (std::vector<IPoint>{{-10, first}, {0, first}, {-10, second}, {0, second}}));
    EXPECT_EQ(letters, (std::vector<std::string>{"a", "b", "c", "d"}));

    TText scaled("ab", "align=left xScale=1.5 valign=bottom");
    positions.clear();
    // The list of letters is optional. Letters advance by their scaled width, 10 * 1.5 = 15.
    scaled.GetLetterPositions(positions);
    EXPECT_EQ(positions, (std::vector<IPoint>{{0, 0}, {15, 0}}));
}

// --- on screen ----------------------------------------------------------------------------

bool Lit(uint32_t argb) { return (argb & 0x00FFFFFFu) != 0; }

// The first and last lit pixel on a row (y fixed, x from..to) or a column.
std::pair<int, int> LitRange(bool alongRow, int fixed, int from, int to)
{
    // Stays -1, -1 when nothing is lit. Only the outer ends are kept, so a gap between lit pixels
    // does not show in the result.
    std::pair<int, int> range{-1, -1};
    for (int at = from; at < to; ++at) {
        const bool lit = alongRow ? Lit(Render::ReadFrame(at, fixed, 1, 1).At(0, 0))
                                  : Lit(Render::ReadFrame(fixed, at, 1, 1).At(0, 0));
        if (lit) {
            if (range.first < 0)
                range.first = at;
            range.second = at;
        }
    }
    return range;
}
std::pair<int, int> LitSpan(int y, int from, int to) { return LitRange(true, y, from, to); }
std::pair<int, int> LitRows(int x, int from, int to) { return LitRange(false, x, from, to); }

using TextDrawing = FontTest;

TEST_F(TextDrawing, HorizontalAlignment)
{
    struct Case {
        const char* attributes;
        float x;
        std::pair<int, int> span;
    };
    const Case cases[] = {
        {"align=left", 100, {100, 109}},
        // 15 pixels wide: the half is cut to 7.
        {"align=center xScale=1.5", 200, {193, 207}},
        {"align=right", 300, {290, 299}},
    };
    for (const Case& c : cases) {
        TText text("a", c.attributes);
        text.Draw(c.x, 300);
        // Row 290 crosses the text because it hangs below the drawing point and fills rows 280 to
        // 299. The 30 pixels on each side leave room to catch a letter set off to the wrong side.
        EXPECT_EQ(LitSpan(290, c.x - 30, c.x + 30), c.span) << c.attributes;
    }
}

TEST_F(TextDrawing, VerticalAlignment)
{
    struct Case {
        const char* attributes;
        float x;
        std::pair<int, int> rows;
    };
    const Case cases[] = {
        {"align=left valign=top", 100, {280, 299}},
        {"align=left valign=center", 200, {290, 309}},
        {"align=left valign=bottom", 300, {300, 319}},
    };
    for (const Case& c : cases) {
        TText text("a", c.attributes);
        text.Draw(c.x, 300);
        // Column x + 5 runs through the middle of the 10 pixel letter, which starts at x with left
        // alignment.
        EXPECT_EQ(LitRows(c.x + 5, 250, 350), c.rows) << c.attributes;
    }
}

TEST_F(TextDrawing, TintFadesButDoesNotRecolour)
{
    TText text("ab", "align=left color=255;0;0;255");
    // The tint is green at alpha 128 over red text. Only its alpha counts: red drops to about half
    // on the black frame, and no green appears. Multiplying the colours would have turned the red
    // to 0.
    Render::PushColor(Color(0, 255, 0, 128));
    text.Draw(100, 100);
    // The colour stack is shared by all drawing, so each push needs its pop or the tint would stay
    // on for later tests.
    Render::PopColor();
    const uint32_t pixel = Pixel(105, 90);
    EXPECT_NEAR(static_cast<int>(pixel >> 16 & 0xFF), 128, 2);
    EXPECT_EQ(pixel >> 8 & 0xFF, 0u);
}

TEST_F(TextDrawing, DrawingAfterAPropertyWriteShowsTheNewValue)
{
    guitest::MapGameInfo game;
    game.setProperty("count", "ab");
    TText text("#count#", "align=left");
    text.Draw(100, 100);
    EXPECT_EQ(LitSpan(90, 90, 150), (std::pair<int, int>{100, 119}));
    game.setProperty("count", "abcd");
    // Drawn 100 pixels higher, so the first drawing cannot light the row being read. Four letters
    // of 10 now reach 139.
    text.Draw(100, 200);
    EXPECT_EQ(LitSpan(190, 90, 150), (std::pair<int, int>{100, 139}));
    EXPECT_EQ(text.GetSize().x, 40);
}

TEST_F(TextDrawing, TextBuiltOnAnotherThreadDrawsOnTheMainThread)
{
    std::unique_ptr<TText> text;
    std::thread loader([&] { text = std::make_unique<TText>("ab cd ef", "width=50 align=left"); });
    // The join finishes the construction before the main thread reads the pointer, so no lock is
    // needed. Layout runs wholly on the loader thread, and drawing stays with the main one.
    loader.join();
    ASSERT_EQ(text->GetLines().size(), 2u);
    text->Draw(100, 300);
    // "ab cd" is 45 wide and fits into 50; "ef" goes to the next line, 20 pixels lower.
    EXPECT_EQ(LitSpan(290, 90, 200), (std::pair<int, int>{100, 144}));
    EXPECT_EQ(LitSpan(270, 90, 200), (std::pair<int, int>{100, 119}));
}

}  // namespace
