// Markup without fonts: trimming, tags, references, style texts, and the
// bookkeeping of texts that show game properties.

#include <gtest/gtest.h>

#include <clocale>
#include <stdexcept>

#include <tinyxml.h>

#include "gui/TText.h"
#include "gui/TextMarkup.h"
#include "gui_support.h"

namespace {

using guitest::LogCapture;
using guitest::MapGameInfo;

// Returns the message of the runtime_error that the action throws, or an empty string when it
// returns normally, so a check that should have thrown fails on the comparison. An exception of
// another type passes through to the test framework.
std::string Thrown(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return std::string();
}

TEST(TextMarkup, TrimTextCutsControlCharactersAndSpaces)
{
    // \x0B is the same character as \v, so both ends carry a mixture of control characters and
    // spaces. The space between a and b is inside the text and stays.
    EXPECT_EQ(TrimText("\t\r\n \v\f a b \n\x0B"), "a b");
    EXPECT_EQ(TrimText(" \n "), "");
    // 0x08 and 0x0E lie just outside the run from tab (0x09) to carriage return (0x0D), so neither
    // end may be cut.
    EXPECT_EQ(TrimText("\x08x\x0E"), "\x08x\x0E");
}

TEST(TextMarkup, SegmentsOfTagsAndEscapes)
{
    struct Case {
        const char* line;
        std::vector<std::pair<std::string, std::string>> segments;  // attributes, text
        int syntaxErrors;
    };
    // A styled run is written {attributes}text{}, and what stands in its closing pair is dropped:
    // {ignored} closes the first run and leaves no segment of its own. Text outside a run gets an
    // empty attribute string.
    const Case cases[] = {
        {"", {}, 0},
        {"plain words", {{"", "plain words"}}, 0},
        {"before {color=255;0;0;255}red{} after",
         {{"", "before "}, {"color=255;0;0;255", "red"}, {"", " after"}},
         0},
        {"{font=a}x{ignored}{font=b}y{}", {{"font=a", "x"}, {"font=b", "y"}}, 0},
        // Escaped braces are characters; other backslashes stay.
        {"a \\{b\\} c\\d", {{"", "a {b} c\\d"}}, 0},
        // The first pair alone is no tag and logs nothing.
        {"x {scale=2}y", {{"", "x {scale=2}y"}}, 0},
        // A tag whose first closing brace is missing.
        {"x {scale=2 y", {{"", "x {scale=2 y"}}, 1},
        // A tag whose last closing brace is missing.
        {"x {scale=2}y{", {{"", "x {scale=2}y{"}}, 1},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the errors of one line out of the count for the next.
        LogCapture log;
        std::vector<std::pair<std::string, std::string>> got;
        for (const TextSegment& segment : SplitTextSegments(c.line))
            got.emplace_back(segment.attributes, segment.text);
        EXPECT_EQ(got, c.segments) << c.line;
        // The message quotes the whole line and not just the broken tag, so the count is tied to
        // this case's input.
        EXPECT_EQ(log.Count("syntax error in \"" + std::string(c.line) + "\""), c.syntaxErrors) << c.line;
    }
}

TEST(TextMarkup, MarkedReferencesAndTheirEscapes)
{
    // Despite its name this wraps the reference in angle brackets, which shows in the output
    // exactly which characters were taken as the name.
    const auto upper = [](const std::string& name) { return "<" + name + ">"; };
    struct Case {
        const char* text;
        const char* expanded;
        bool replaced;
    };
    // Marks pair up from left to right. In #a#b# the first two enclose a, and the third has no
    // partner and stays. With two colours the first mark opens at ff0000ff and the second colour's
    // mark closes it, so everything between goes to the lookup as one name.
    const Case cases[] = {
        {"no marks", "no marks", false},
        {"a ## b", "a # b", false},
        {"#x#-#y#", "<x>-<y>", true},
        {"one # only", "one # only", false},
        // A value is not scanned again.
        {"#a#b#", "<a>b#", true},
        // Two colours in the '#' form: what stands between them is a name.
        {"{color=#ff0000ff}r{} {color=#00ff00ff}g{}", "{color=<ff0000ff}r{} {color=>00ff00ff}g{}", true},
        {"{color=#ff0000ff}r{}", "{color=#ff0000ff}r{}", false},
    };
    for (const Case& c : cases) {
        // The expansion works in place, so each case needs its own modifiable copy.
        std::string text = c.text;
        // The result tells whether a reference was replaced, not whether the text changed: "a ##
        // b" becomes "a # b" and still returns false.
        EXPECT_EQ(ExpandMarkedReferences(text, '#', upper), c.replaced) << c.text;
        EXPECT_EQ(text, c.expanded) << c.text;
    }
    // The mark is a parameter. With '%' the doubled mark shrinks to one character and does not
    // open a reference, so %id% after it still pairs correctly.
    std::string percent = "100%% of %id%";
    EXPECT_TRUE(ExpandMarkedReferences(percent, '%', upper));
    EXPECT_EQ(percent, "100% of <id>");
}

TEST(TextMarkup, CollectsPropertyNamesInOrder)
{
    // The repeated b is kept, the doubled mark yields no name, and the last mark, having no
    // partner, yields none either.
    EXPECT_EQ(CollectTextVariables("#b# ## #a# #b# #"), (std::vector<std::string>{"b", "a", "b"}));
}

TEST(TextStyle, StyleStrings)
{
    TStyle style;
    // scale sets both axes and a later xScale overrides one of them, hence 2 for y and 1 for x
    // below.
    ParseStyleString("font=big scale=2 xScale=1 shift=1.5 width=120 color=255;0;0;128 valign=bottom", style);
    EXPECT_EQ(style.font, "big");
    EXPECT_EQ(style.yScale, 2.0f);
    EXPECT_EQ(style.xScale, 1.0f);
    EXPECT_EQ(style.shift, 1.5f);
    EXPECT_EQ(style.width, 120.0f);
    EXPECT_EQ(style.color, Color(255, 0, 0, 128));
    EXPECT_EQ(style.valign, Bottom);

    // The style still holds the values of the first call. A word without an equals sign, an
    // unknown key and an empty key must not disturb the alignment read before them.
    ParseStyleString("align=right noEquals unknown=3 =5", style);
    EXPECT_EQ(style.align, Right);
    // Neither value is a valid name for its direction. The fields held Right and Bottom until now,
    // so Center shows that a style string overwrites them instead of leaving them alone.
    ParseStyleString("align=middle valign=left", style);
    EXPECT_EQ(style.align, Center);
    EXPECT_EQ(style.valign, Center);
}

TEST(TextStyle, NumbersAreReadInTheCLocale)
{
    // The returned pointer may be invalidated by the next setlocale call, so the name is copied.
    // The locale belongs to the whole process and has to be put back for later tests.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "ru_RU.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma";
    TStyle style;
    ParseStyleString("scale=0.5", style);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(style.xScale, 0.5f);
}

TEST(TextStyle, ElementAttributesKeepUnknownAlignment)
{
    TiXmlElement element("text");
    element.SetAttribute("align", "middle");
    element.SetAttribute("valign", "bottom");
    element.SetAttribute("scale", "3");
    element.SetAttribute("xScale", "0.5");
    element.SetAttribute("color", "#00FF00");
    TStyle style;
    // Set beforehand so that an ignored attribute can be told from one that falls back to Center.
    style.align = Right;
    ReadStyleAttributes(&element, style);
    EXPECT_EQ(style.align, Right);
    EXPECT_EQ(style.valign, Bottom);
    EXPECT_EQ(style.yScale, 3.0f);
    EXPECT_EQ(style.xScale, 0.5f);
    // A colour of six hex digits has no alpha part and becomes opaque.
    EXPECT_EQ(style.color, Color(0, 255, 0, 255));
    EXPECT_EQ(style.font, "default");

    // The same word in a style string does change the field, unlike in an element attribute.
    TStyle parsed;
    parsed.align = Right;
    ParseStyleString("align=middle", parsed);
    EXPECT_EQ(parsed.align, Center);
}

TEST(TextStyle, ReplaceStyleTakesOnlyMatchingFields)
{
    // Both styles start from the defaults, so they differ only in colour and font. A field of the
    // word is replaced only where it equals the one in old: the word's font is still the default
    // and changes, while its red colour differs from the default.
    TStyle old;
    TStyle replacement;
    replacement.color = Color(1, 2, 3, 4);
    replacement.font = "other";
    TWord word("w", "color=255;0;0;255");
    word.ReplaceStyle(old, replacement);
    EXPECT_EQ(word.GetStyle().color, Color(255, 0, 0, 255));  // its own colour stays
    EXPECT_EQ(word.GetStyle().font, "other");
}

TEST(RichText, EmptyMarkupAndLines)
{
    TText empty("");
    ASSERT_EQ(empty.GetLines().size(), 1u);
    EXPECT_TRUE(empty.GetLines()[0].GetWords().empty());
    EXPECT_EQ(empty.ToString(), "");
    EXPECT_TRUE(empty.IsEmpty());

    // Trimming applies to the ends of the whole markup and keeps the blank line in the middle. The
    // single '#' of the colour has no partner, so it is not a reference and the text stays static.
    TText text("  first\n\n{color=#ff0000}second{} part \n");
    EXPECT_EQ(text.GetMarkup(), "first\n\n{color=#ff0000}second{} part");
    EXPECT_EQ(text.ToString(), "first\n\nsecond part");
    EXPECT_FALSE(text.IsDynamic());
}

TEST(RichText, RangeChecks)
{
    // Valid line indexes are 0 and 1, and the characters of "two" run from 0 to 2. The checks use
    // the first index past the end and -1, and each class names itself in its message.
    TText text("one\ntwo");
    EXPECT_EQ(Thrown([&] { text.GetLine(-1); }), "Range check error. Class TText");
    EXPECT_EQ(Thrown([&] { text.GetLine(2); }), "Range check error. Class TText");
    EXPECT_EQ(Thrown([&] { text.GetLine(0).GetWord(1); }), "Range check error. Class TLine");
    EXPECT_EQ(Thrown([&] { text.GetLine(1).GetWord(0).GetChar(3); }), "Range check error. Class TWord");
    EXPECT_EQ(Thrown([&] { text.GetLine(1).GetWord(0).GetChar(-1); }), "Range check error. Class TWord");
    EXPECT_EQ(text.GetLine(1).GetWord(0).GetChar(2), 'o');
}

TEST(RichText, HugeAndUndefinedWidthsJustifyWithinRange)
{
    // Once found by fuzzing: a width past the int range.
    TText huge("a b c\nd", "width=15555555500 align=width");
    // The width is limited to 65536 and shared between the two gaps of "a b c", which gives 32768
    // for each.
    EXPECT_EQ(huge.GetLine(0).GetSpacing(), 65536 / 2);
    TText undefined("a b c\nd", "width=nan align=width");
    // A width that is not a number must leave no extra spacing, since converting NaN to an integer
    // is undefined in C++.
    EXPECT_EQ(undefined.GetLine(0).GetSpacing(), 0);
}

TEST(RichText, XmlElementWithLinesAndWithout)
{
    TiXmlDocument document;
    document.Parse("<t align='left' color='#102030'><line>first</line><line color='#ff0000'>second</line>"
                   "<line/></t>");
    TText lines(document.RootElement());
    ASSERT_EQ(lines.GetLines().size(), 3u);
    // The markup joins the line elements without a separator, while ToString puts a line break
    // between them. The third, empty element therefore shows only as the final break in the
    // string.
    EXPECT_EQ(lines.GetMarkup(), "firstsecond");
    EXPECT_EQ(lines.GetStyle().align, Left);
    // A line without its own colour takes the one of the root element; the second line overrides
    // it.
    EXPECT_EQ(lines.GetLines()[0].GetWords()[0].GetStyle().color, Color(0x10, 0x20, 0x30, 255));
    EXPECT_EQ(lines.GetLines()[1].GetWords()[0].GetStyle().color, Color(255, 0, 0, 255));
    EXPECT_EQ(lines.ToString(), "first\nsecond\n");

    // An element without children behaves like empty markup and still has one line.
    TiXmlElement bare("t");
    TText empty(&bare);
    EXPECT_EQ(empty.ToString(), "");
    ASSERT_EQ(empty.GetLines().size(), 1u);
}

class DynamicTextTest : public ::testing::Test {
protected:
    // Runs while log_ and game_ are still alive, since members are destroyed only after TearDown.
    // Texts kept by the global manager must not reach the next test.
    void TearDown() override { Core::resourceManager.ClearTexts(); }

    LogCapture log_;
    MapGameInfo game_;
};

TEST_F(DynamicTextTest, PropertyReferenceShowsTheNewValueAtTheNextRebuild)
{
    // The map behind the "local:" prefix is filled directly, before a text exists that could be
    // told of the change.
    game_.local["ActivePlayer"] = "Ann";
    TText text("Hello, #local:ActivePlayer#!");
    EXPECT_TRUE(text.IsDynamic());
    EXPECT_EQ(text.ToString(), "Hello, Ann!");
    EXPECT_EQ(text.GetVariables().count("local:ActivePlayer"), 1u);

    // Setting a property marks the texts that refer to it as dirty. The new value appears when
    // ToString rebuilds, which also clears the mark.
    game_.setProperty("local:ActivePlayer", "Bob");
    EXPECT_TRUE(text.IsDirty());
    EXPECT_EQ(text.ToString(), "Hello, Bob!");
    EXPECT_TRUE(text.WasRebuilt());
    EXPECT_FALSE(text.IsDirty());

    TText unknown("[#temp:nothing#]");
    EXPECT_EQ(unknown.ToString(), "[]");
}

TEST_F(DynamicTextTest, CopiesListTheirOwnAddress)
{
    game_.setProperty("score", "1");
    // Held on the heap so that it can be destroyed while its copies live on.
    auto original = std::make_unique<TText>("score #score#");
    TText copy(*original);
    TText assigned;
    assigned = *original;
    TText moved(std::move(*original));
    original.reset();
    // Every surviving text is listed at its own address, the destroyed one not at all.
    game_.setProperty("score", "2");
    EXPECT_EQ(copy.ToString(), "score 2");
    EXPECT_EQ(assigned.ToString(), "score 2");
    EXPECT_EQ(moved.ToString(), "score 2");

    // reserve moves the three texts to new storage, so each has to be listed at its new address
    // and dropped at the old one before the next change.
    std::vector<TText> many(3, copy);
    many.reserve(100);
    game_.setProperty("score", "3");
    for (TText& text : many)
        EXPECT_EQ(text.ToString(), "score 3");
}

TEST_F(DynamicTextTest, MissingTextReferenceInsertsNothing)
{
    // An unknown id still yields a usable pointer, and the miss is logged.
    ASSERT_TRUE(Core::resourceManager.GetSharedText("absent"));
    EXPECT_EQ(log_.Count("Not found text: absent"), 1);

    // Percent marks refer to stored texts, hash marks to properties. An absent text is replaced by
    // nothing, and it does not make the text dynamic.
    TText missing("[%nothing%] 100%%");
    EXPECT_EQ(missing.ToString(), "[] 100%");
    EXPECT_FALSE(missing.IsDynamic());
    EXPECT_EQ(log_.Count("Not found text: nothing"), 1);
}

TEST_F(DynamicTextTest, ApplyVariablesRepeatsTheExpansionOnAWidthChange)
{
    game_.setProperty("name", "Ann");
    TText text("#name#");
    text.ToString();
    game_.setProperty("name", "Bob");
    text.ToString();  // rebuilt
    const TStyle old = text.GetStyle();
    TStyle wider = old;
    wider.width = 300;
    wider.color = Color(255, 0, 0, 255);
    // The changed width forces a new layout, which must expand the reference again: the result has
    // to be "Bob" and not the raw "#name#". The call also leaves the rebuilt flag cleared.
    text.ReplaceStyle(old, wider);
    EXPECT_EQ(text.GetStyle().width, 300.0f);
    EXPECT_FALSE(text.WasRebuilt());
    EXPECT_EQ(text.ToString(), "Bob");
    // The lines laid out again take the new colour too.
    EXPECT_EQ(text.GetLine(0).GetWord(0).GetStyle().color, wider.color);
}

// The engine reads properties only through the source the game sets: without
// one a reference is empty though a store holds the value, and a source set
// later is asked for each name and replaces the one before it.
TEST(TextPropertySource, ReferencesReadOnlyTheSourceSet)
{
    LogCapture log;
    testsupport::MapGameInfo store;
    store.setProperty("name", "Ann");
    // The source is shared by all texts, so the previous one is kept and put back at the end.
    const TextPropertySource before = SetTextPropertySource(nullptr);
    EXPECT_EQ(TText("[#name#]").ToString(), "[]");

    std::vector<std::string> asked;
    // The lambda refers to the local vector, so it has to be removed before the test returns. The
    // names arrive whole, prefix included, and in the order of the markup.
    SetTextPropertySource([&asked](const std::string& name) {
        asked.push_back(name);
        return "<" + name + ">";
    });
    TText text("#local:ActivePlayer# and #name#");
    EXPECT_EQ(text.ToString(), "<local:ActivePlayer> and <name>");
    EXPECT_TRUE(text.IsDynamic());
    EXPECT_EQ(asked, (std::vector<std::string>{"local:ActivePlayer", "name"}));

    // Setting a source returns the one before it, here the lambda, so the result converts to true.
    EXPECT_TRUE(SetTextPropertySource(nullptr));
    EXPECT_EQ(TText("#name#").ToString(), "");
    SetTextPropertySource(before);
}

}  // namespace
