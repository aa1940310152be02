// Layout, measuring and placing of one line of text in a font the test makes.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include "device_fixture.h"
#include "feedback_recorder.h"
#include "font_fixture.h"
#include "foundation/DigitGrouping.h"
#include "foundation/LanguageSettings.h"
#include "foundation/files_fixture.h"
#include "render/BitmapFont.h"
#include "render/TextPrint.h"
#include "render/VertexBuffer.h"

namespace {

using feedback::Record;

// Binds a font of the test's own for every test, so widths can be worked out by hand: letters such
// as "a" are 10 wide, a space is 8 and the spacing is 2.
class TextTest : public DeviceTest {
protected:
    void SetUp() override {
        // The base goes first because the font is loaded on the device it sets up.
        DeviceTest::SetUp();
        fonttest::LoadAndBind("abc");
    }
    void TearDown() override {
        // The extra space width and the layout strings are not part of the fixture and would carry
        // over into the next test.
        Render::SetExtraSpaceWidth(0);
        SetTextLayoutStrings({});
        DeviceTest::TearDown();
    }
    // Measures in the font named here, whichever one is bound at the time.
    static float Measure(const std::string& text) { return Render::MeasureText(text, *Render::FindFont("abc")); }

    // As a member it exists before SetUp runs, so messages from loading the font are captured too.
    files_test::LogCapture log_;
};

// Left and right x of everything drawn by the call.
template <class Draw>
std::pair<float, float> Extent(Draw draw) {
    // The bounds start inverted, so a call that draws nothing returns (1e9, -1e9) and fails any
    // comparison with a real position.
    float lo = 1e9f, hi = -1e9f;
    for (const auto& p : Record(draw))
        for (const auto& q : p.points) lo = std::min(lo, q.x), hi = std::max(hi, q.x);
    return {lo, hi};
}

TEST_F(TextTest, LayoutDropsTheLastSpacingAndMeasureKeepsIt) {
    // Laid out, "abc" is 10 + 2 + 10 + 2 + 10 = 34; measured, each glyph brings its own spacing,
    // so it is 3 * 12 = 36.
    EXPECT_EQ(34, Render::LayoutText("abc"));
    EXPECT_EQ(3, Render::GetLaidOutGlyphCount());
    EXPECT_FLOAT_EQ(36.0f, Measure("abc"));
    EXPECT_EQ(36, Render::GetTextWidth("abc"));
    EXPECT_EQ(36, Render::GetTextWidthInFont("abc", "abc"));
    // A glyph has six vertices, two triangles: vertex 0 is on its left side and vertex 5 on its
    // right. Index 3 is one past the last glyph and gives null.
    const Render::Vertex* second = Render::GetLaidOutGlyphVertices(1);
    ASSERT_NE(nullptr, second);
    EXPECT_FLOAT_EQ(12.0f, second[0].x);
    EXPECT_FLOAT_EQ(22.0f, second[5].x);
    EXPECT_EQ(nullptr, Render::GetLaidOutGlyphVertices(3));
}

TEST_F(TextTest, EmptyTextDrawsNothing) {
    EXPECT_TRUE(Record([] { Render::PrintText(10, 10, ""); }).empty());
    // The count describes the latest layout, so printing an empty text must reset what an earlier
    // one left.
    EXPECT_EQ(0, Render::GetLaidOutGlyphCount());
    EXPECT_EQ(0, Render::LayoutText(""));
}

TEST_F(TextTest, LongTextKeepsFourHundredGlyphs) {
    const std::string text(401, 'a');
    const auto drawn = Record([&] { Render::PrintText(0, 0, text, 0.1f); });
    EXPECT_EQ(400, Render::GetLaidOutGlyphCount());
    // The layout stops at 400 glyphs with one message, and each quad is recorded as two triangles.
    EXPECT_EQ(800u, drawn.size());
    EXPECT_EQ(1, log_.Count("String is too long"));
}

TEST_F(TextTest, AlignmentShiftsByTheLayoutWidth) {
    // "d" is 101 wide, an odd width that shows the rounding: integer division cuts -50.5 to -50,
    // so the centred text starts at 150. Right aligned it starts at 200 - 101 = 99.
    const struct {
        int align;
        float left, right;
    } cases[] = {{0, 200, 301}, {1, 99, 200}, {2, 150, 251}};  // centre: 101 / -2 = -50
    for (const auto& c : cases) {
        const auto extent = Extent([&] { Render::PrintText(200, 100, "d", 1.0f, c.align); });
        EXPECT_FLOAT_EQ(c.left, extent.first) << c.align;
        EXPECT_FLOAT_EQ(c.right, extent.second) << c.align;
    }
    // The extra scale applies before the shift: twice as wide, twice as far.
    const auto scaled = Extent([] { Render::PrintText(400, 100, "abc", 2.0f, 1); });
    // 34 * 2 = 68, so the text starts at 400 - 68 = 332 and still ends exactly at 400.
    EXPECT_FLOAT_EQ(332.0f, scaled.first);
    EXPECT_FLOAT_EQ(400.0f, scaled.second);
}

TEST_F(TextTest, VerticalCentreMovesByHalfALine) {
    float low = 1e9f;
    for (const auto& p : Record([] { Render::PrintText(10, 100, "a", 1.0f, 0, true); }))
        for (const auto& q : p.points) low = std::min(low, q.y);
    // The line is 16 high, so half of it moves the lower edge from 100 to 92.
    EXPECT_FLOAT_EQ(92.0f, low);
}

TEST_F(TextTest, ExtraSpaceWidthWidensSpaces) {
    const int plain = Render::LayoutText("a b");
    // 10 + 2 + 8 + 10: a space brings no spacing of its own. Measuring adds the trailing 2, hence
    // 37 below once the 5 extra are in.
    EXPECT_EQ(30, plain);
    Render::SetExtraSpaceWidth(5);
    EXPECT_EQ(plain + 5, Render::LayoutText("a b"));
    EXPECT_FLOAT_EQ(Measure("a b"), 37.0f);
    EXPECT_EQ(13, Render::GetSpaceAdvance("abc"));
}

TEST_F(TextTest, ExtraSpaceWidthBelongsToItsThread) {
    Render::SetExtraSpaceWidth(5);
    float other = 0;
    // The new thread has its own extra width, still 0, so it measures 10 + 2 + 8 + 10 + 2 = 32.
    // The join comes before the result is read.
    std::thread([&] { other = Measure("a b"); }).join();
    EXPECT_FLOAT_EQ(32.0f, other);
}

TEST_F(TextTest, NarrowSpaceIsHalfASpaceInLayoutAndInGroupedMeasures) {
    auto narrow = fonttest::MakeDescription("narrow");
    narrow.narrowSpaceFactor = 0.5f;
    Render::LoadFont(narrow);
    Render::BindFont("narrow");
    const std::string text = "a\u202Fb";
    EXPECT_EQ(26, Render::LayoutText(text));  // 10 + 2 + (8 - 4) + 10
    EXPECT_EQ(30, Render::LayoutText("a\u00A0b"));
    const Render::BitmapFont& font = *Render::FindFont("narrow");
    // Measuring counts U+202F as a full space until digit grouping is on; from then on it uses the
    // factor and loses 4. The layout applies the factor in both cases, so its width stays 26.
    EXPECT_FLOAT_EQ(32.0f, Render::MeasureText(text, font));
    SetTextLayoutStrings({"", "'", ""});
    EXPECT_FLOAT_EQ(28.0f, Render::MeasureText(text, font));
    EXPECT_EQ(26, Render::LayoutText(text));
}

TEST_F(TextTest, SpacesThatDoNotBreakAreOrdinaryCharacters) {
    Core::LanguageSettings::SetSpacesDoNotBreak(true);
    const int width = Render::LayoutText("a b");
    // Put back before the checks, since the setting is static and would change how later tests lay
    // out spaces.
    Core::LanguageSettings::SetSpacesDoNotBreak(false);
    EXPECT_EQ(22, width);  // the font has no glyph for it
    EXPECT_EQ(2, Render::GetLaidOutGlyphCount());
}

TEST_F(TextTest, CodePointsBeyondTheFontsRangeAreSkipped) {
    EXPECT_EQ(22, Render::LayoutText("a\U0001F600b"));
    EXPECT_EQ(2, Render::GetLaidOutGlyphCount());
    EXPECT_FLOAT_EQ(24.0f, Measure("a\U0001F600b"));
    Render::BitmapFont font;
    // AddChar returns a glyph to write to even for a code it does not keep, so these assignments
    // are harmless to the font: it still has no glyphs afterwards.
    font.AddChar(0x1F600).width = 7;
    font.AddChar(-1).width = 7;
    EXPECT_FALSE(font.HasChar(0x1F600));
    EXPECT_FALSE(font.HasChar(-1));
    EXPECT_EQ(0u, font.GlyphCount());
}

TEST_F(TextTest, DigitGroupsAreInsertedWhenAsked) {
    auto digits = fonttest::MakeDescription("digits");
    // The test font gets ten digits, each 10 wide, and a separator 4 wide, so that an inserted
    // separator shows in both the glyph count and the width.
    for (int code = '0'; code <= '9'; ++code) digits.glyphs.push_back({code, 0, 10, 0, 0, 0});
    digits.glyphs.push_back({'\'', 0, 4, 0, 0, 0});
    Render::LoadFont(digits);
    Render::BindFont("digits");
    SetTextLayoutStrings({"", "'", ""});
    ASSERT_TRUE(IsDigitGroupingOn());
    // Groups are counted from the right within each run of digits; "12" is too short to be split.
    EXPECT_EQ("1'234'567 a 12 1'000", InsertDigitGroupSeparators("1234567 a 12 1000"));
    // The last argument asks for grouping: "1234" is laid out as "1'234", five glyphs. Without it
    // the text is printed as given.
    Render::PrintText(0, 0, "1234", 1.0f, 0, false, true);
    EXPECT_EQ(5, Render::GetLaidOutGlyphCount());
    Render::PrintText(0, 0, "1234");
    EXPECT_EQ(4, Render::GetLaidOutGlyphCount());
    // Measuring groups the digits without being asked: 4 * (10 + 2) + (4 + 2) = 54.
    EXPECT_FLOAT_EQ(54.0f, Render::MeasureText("1234", *Render::FindFont("digits")));
}

TEST_F(TextTest, UnknownFontsAreLoggedAndHaveNoSpace) {
    EXPECT_EQ(-10, Render::GetSpaceAdvance("nofont"));
    EXPECT_EQ(1, log_.Count("Font \"nofont\" is not loaded."));
    Render::BindFont("nofont");  // binds nothing, and measures nothing
    EXPECT_EQ(0, Render::LayoutText("abc"));
    // Binding and laying out add one message between them, not one each.
    EXPECT_EQ(2, log_.Count("Font \"nofont\" is not loaded."));
}

TEST_F(TextTest, RawPrintingDrawsGlyphQuadsAtTheMeasuredWidth) {
    auto narrow = fonttest::MakeDescription("raw");
    narrow.narrowSpaceFactor = 0.5f;
    Render::LoadFont(narrow);
    Render::BindFont("raw");
    // No layout buffer, no limit: 401 glyphs give 401 quads.
    EXPECT_EQ(802u, Record([] { Render::PrintTextRaw(0, 0, std::string(401, 'a'), 0.1f); }).size());
    // U+202F is a full space here; the right end is the measured width.
    const auto left = Extent([] { Render::PrintTextRaw(100, 50, "a\u202Fb"); });
    EXPECT_FLOAT_EQ(100.0f, left.first);
    EXPECT_FLOAT_EQ(130.0f, left.second);  // 10 + 2 + 8 + 10
    // Raw printing shifts by the measured width, so unlike laid out text, which would end at 300,
    // the last glyph stops short by one scaled spacing, 2 * 2 = 4.
    const auto right = Extent([] { Render::PrintTextRaw(300, 50, "ab", 2.0f, 1); });
    EXPECT_FLOAT_EQ(300.0f - 48.0f, right.first);  // measured 24, twice
    EXPECT_FLOAT_EQ(300.0f - 4.0f, right.second);  // the trailing spacing stays
}

TEST_F(TextTest, VertexBufferHoldsTheLaidOutGlyphs) {
    VertexBuffer buffer;
    const Color green(0, 255, 0, 255);
    Render::FillTextVertexBuffer("abc", buffer, &green);
    // Three glyphs of six vertices; number 17 is the last one of "c", at the layout's right end.
    ASSERT_EQ(18, buffer.GetVertexCount());
    EXPECT_EQ(green.ToArgb(), buffer.GetVertices()[17].color);
    EXPECT_FLOAT_EQ(34.0f, buffer.GetVertices()[17].x);
    // Filling replaces the buffer's content, so an empty text leaves it empty.
    Render::FillTextVertexBuffer("", buffer);
    EXPECT_EQ(0, buffer.GetVertexCount());
}

TEST_F(TextTest, AbsurdWidthsSaturateInsteadOfOverflowing) {
    auto wide = fonttest::MakeDescription("absurd");
    // Adding just two such widths passes INT_MAX, and signed overflow is undefined, so each sum
    // has to stop at the limit.
    wide.spaceWidth = INT_MAX;  // as a "spaceSize" may say
    wide.spacing = INT_MAX;
    Render::LoadFont(wide);
    Render::BindFont("absurd");
    EXPECT_EQ(INT_MAX, Render::LayoutText("a   b"));
    EXPECT_EQ(INT_MAX, Render::GetTextWidth("a   b"));
    EXPECT_EQ(INT_MAX, Render::GetSpaceAdvance("absurd"));

    Render::FontDescription d("huge");
    int line = 0;
    const char* lines[] = {"ascent = 1", "descent = 99999999999", "height = 99999999999", "xOffset = -99999999999",
                           "yOffset = 3", "numChars = 1", "char = 97; A = 2147483647; B = 2147483647; C = 1; x = 0; y = 0;"};
    // Hands out one line per call and returns false after the seventh, which ends the description.
    // The comma expression stores the line and yields true.
    d.ReadDescription([&](std::string& out) { return line < 7 ? (out = lines[line++], true) : false; }, 256, "huge");
    int code, a, b, c, x, y;
    // An ASSERT, because the six numbers stay uninitialised if there is no glyph to fetch.
    ASSERT_TRUE(d.GetGlyph(0, code, a, b, c, x, y));
    EXPECT_EQ(97, code);
    // The offsets of 2147483647 must come out no larger than 262144 in size, which leaves room to
    // add many of them in an int.
    EXPECT_LE(std::abs(a), 1 << 18);
    EXPECT_LE(std::abs(b), 1 << 18);
}

TEST_F(TextTest, DigitGroupingIsOffUntilALanguageSetsIt) {
    // Clearing the strings switches grouping off, and the text then comes back unchanged.
    SetTextLayoutStrings({});
    EXPECT_FALSE(IsDigitGroupingOn());
    EXPECT_EQ("1234", InsertDigitGroupSeparators("1234"));
}

}  // namespace
