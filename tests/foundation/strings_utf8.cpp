/*
 * Checks the text helpers: UTF-8 decoding and encoding, editing by code point, lower-casing, path
 * clean-up, splitting and wildcard matching. Most tests run a table of inputs against expected
 * results, with the input streamed into the failure message. The decoder comes first because its
 * rules for damaged bytes return in the later tests: a stray byte is one character to the length
 * count, and a cut sequence is one item to the range and one unchanged unit to the lower-casing.
 */
#include "foundation/StringUtils.h"
#include "foundation/Utf8CharRange.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The position is passed by reference and moves past the bytes that were used, so both the value
// and the advance are compared. The advance must be at least 1 inside the text, or a caller's loop
// would never end.
TEST(Utf8NextCharTest, DecodesAndResynchronises)
{
    // Payload bits are put in place as they are read, so a cut sequence keeps what it had. E2 82
    // gives 2 << 12 plus 2 << 6, which is 0x2080, and F0 9F gives 0x1F << 12, which is 0x1F000. In
    // C3 41 the lead alone gives 3 << 6, or 0xC0, and the 41 is left for the next call.
    const struct {
        std::string bytes;
        char32_t codePoint;
        std::size_t advance;
    } cases[] = {
        {"A", U'A', 1},
        {"\xC3\xA9", 0xE9, 2},
        {"\xE2\x82\xAC", 0x20AC, 3},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\x80", 0, 1},             // continuation byte as lead
        {"\xFF\x41", 0, 1},         // no such lead byte
        {"\xE2\x82", 0x2080, 2},    // cut short: the missing byte reads as 0
        // A byte that is no continuation byte ends the sequence and is read afresh.
        {"\xC3\x41", 0xC0, 1},
        {"\xE2\x82\x41", 0x2080, 2},
        {"\xF0\x9F\xC3\xA9", 0x1F000, 2},
        {std::string("\xE2\0", 2), 0x2000, 1},
        {std::string(1, '\0'), 0, 1},
    };
    for (const auto& c : cases) {
        std::size_t pos = 0;
        EXPECT_EQ(Utf8NextChar(c.bytes, pos), c.codePoint) << c.bytes;
        EXPECT_EQ(pos, c.advance) << c.bytes;
    }
    // A position behind the end is pulled back to the length, here from 5 to 2. The result 0 does
    // not by itself mean the end, since a real zero byte also decodes to 0 but advances by 1.
    std::size_t pastEnd = 5;
    EXPECT_EQ(Utf8NextChar("ab", pastEnd), 0u);
    EXPECT_EQ(pastEnd, 2u);
}

TEST(Utf8Test, AppendUtf8RoundTripsEveryLength)
{
    // The values sit on both sides of each change in length: 0x7F is the last of one byte, 0x7FF
    // of two, 0xFFFF of three, and 0x10FFFF is the highest code point.
    for (char32_t cp : {0x24u, 0x7Fu, 0x80u, 0x7FFu, 0x800u, 0xFFFFu, 0x10000u, 0x10FFFFu}) {
        std::string bytes;
        AppendUtf8(bytes, cp);
        std::size_t pos = 0;
        EXPECT_EQ(Utf8NextChar(bytes, pos), cp);
        EXPECT_EQ(pos, bytes.size());
    }
}

TEST(Utf8Test, LengthSubstrEraseInsertCountCodePoints)
{
    // Six letters of two bytes each, so a helper that counted bytes would answer 12 or cut a
    // letter in half.
    const std::string privet = "привет";
    EXPECT_EQ(Utf8Length(""), 0u);
    EXPECT_EQ(Utf8Length("añb"), 3u);
    EXPECT_EQ(Utf8Length(privet), 6u);
    EXPECT_EQ(Utf8Length("\x80\x80"), 2u);

    // Start and count are in code points and are cut to the text. From 4 with count 10 only the
    // last two letters remain, and a start at or behind the end selects nothing and erases
    // nothing.
    const struct {
        std::size_t start, count;
        std::string substr, erased;
    } cases[] = {
        {1, 3, "рив", "пет"},  {0, 0, "", privet},       {6, 1, "", privet},
        {9, 2, "", privet},    {4, 10, "ет", "прив"},    {0, 6, privet, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8Substr(privet, c.start, c.count), c.substr) << c.start << "," << c.count;
        EXPECT_EQ(Utf8Erase(privet, c.start, c.count), c.erased) << c.start << "," << c.count;
    }

    // An insert position behind the end appends, so 10 and 3 give the same result for a text of
    // three letters.
    EXPECT_EQ(Utf8Insert("abc", 10, "X"), "abcX");
    EXPECT_EQ(Utf8Insert("abc", 3, "X"), "abcX");
    EXPECT_EQ(Utf8Insert(privet, 0, "X"), "Xпривет");
    EXPECT_EQ(Utf8Insert(privet, 2, "X"), "прXивет");
}

TEST(Utf8CharRangeTest, YieldsEachCharacterAsText)
{
    // An empty text still yields one empty item, so a loop over it runs its body once, not zero
    // times.
    const struct {
        std::string text;
        std::vector<std::string> items;
    } cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"añ€😀", {"a", "ñ", "€", "😀"}},
        {"\xE2\x82", {"\xE2\x82"}},  // a cut character is one item
    };
    for (const auto& c : cases) {
        std::vector<std::string> items;
        for (const std::string& item : Utf8CharRange(c.text))
            items.push_back(item);
        EXPECT_EQ(items, c.items) << c.text;
    }

    // The same walk without the range-for, through the named members: two steps over two
    // characters reach the end.
    Utf8CharRange range("xy");
    auto it = range.Begin();
    EXPECT_TRUE(it.NotEquals(range.End()));
    EXPECT_EQ(it.Get(), "x");
    ++it;
    EXPECT_EQ(it.Get(), "y");
    ++it;
    EXPECT_FALSE(it.NotEquals(range.End()));
}

TEST(ToLowerUtf8Test, MapsExactlyTheListedCapitals)
{
    // The dotted capital İ becomes the dotless ı, not an i, so the result differs from what
    // Turkish spelling rules would give.
    EXPECT_EQ(ToLowerUtf8("ÀÑÉЁЖİẞ"), "àÑéёжıß");
    EXPECT_EQ(ToLowerUtf8("TEXTURES/ИГРА/Łódź.PNG"), "textures/игра/łódź.png");
    // The sign × lies among the Latin capitals but is no letter and must stay. Ў, Ѕ and Σ are
    // capitals without a mapping here and stay too.
    EXPECT_EQ(ToLowerUtf8("×ŸҐЎЅΣ"), "×ÿґЎЅΣ");

    // A malformed or cut sequence is one unit that is no key, even when it decodes
    // to a capital; decoding resynchronises after a stray byte.
    const struct {
        // C3 alone decodes to 0xC0, the letter À, and the overlong C1 81 to 0x41, the letter A.
        // Both stay as they are, because folding them would write bytes that were not in the name.
        std::string bytes, lower;
    } malformed[] = {
        {"\xC3", "\xC3"}, {"\x80\x41", "\x80\x61"}, {"\xD0", "\xD0"}, {"\xC1\x81", "\xC1\x81"},
        // The letters after a stray lead byte fold as letters.
        {"\xC3\x41", "\xC3\x61"},
        {"Bilder/\xC4RGER.PNG", "bilder/\xC4rger.png"},
        {"\xE2\x82" "ABC", "\xE2\x82" "abc"},
        {"\xF0\x9F\x98\xD0\x96", "\xF0\x9F\x98\xD0\xB6"},
        {"\xD0\xD0\x96", "\xD0\xD0\xB6"},
    };
    for (const auto& c : malformed) {
        EXPECT_EQ(ToLowerUtf8(c.bytes), c.lower) << c.bytes;
        // Lower-casing a result again changes nothing, so a name that is already folded can be
        // folded once more without becoming a different key.
        EXPECT_EQ(ToLowerUtf8(c.lower), c.lower) << c.bytes;
    }

    int mapped = 0;
    for (char32_t cp = 1; cp < 0x2000; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        std::string upper;
        AppendUtf8(upper, cp);
        if (ToLowerUtf8(upper) != upper)
            ++mapped;
    }
    // Pins how many code points below 0x2000 are changed, so a mapping added or lost in that range
    // shows up even if no text above uses it.
    EXPECT_EQ(mapped, 142);
}

TEST(PathHelpersTest, SlashesExtensionsPrefixes)
{
    // Runs of slashes of either kind shrink to a single forward slash, also at the start and the
    // end.
    EXPECT_EQ(ToForwardSlashes("a\\\\b//c"), "a/b/c");
    EXPECT_EQ(ToForwardSlashes("\\\\\\x\\"), "/x/");
    // A dot in a folder name starts no extension, and of several dots in the file name the last
    // one counts. Slashes are left as written.
    EXPECT_EQ(RemoveExtension("dir.old/file"), "dir.old/file");
    EXPECT_EQ(RemoveExtension("dir/file.tar.png"), "dir/file.tar");
    EXPECT_EQ(RemoveExtension("file"), "file");
    EXPECT_EQ(RemoveExtension("dir\\file.png"), "dir\\file");

    std::string text = "textures/a.png";
    EXPECT_TRUE(RemovePrefix(text, "textures/"));
    EXPECT_EQ(text, "a.png");
    // A prefix longer than the text fails and must leave the text untouched. The empty prefix
    // matches and removes nothing.
    EXPECT_FALSE(RemovePrefix(text, "a.png.x"));
    EXPECT_EQ(text, "a.png");
    EXPECT_TRUE(RemovePrefix(text, ""));
}

TEST(TextHelpersTest, TrimSplitPrefixLines)
{
    EXPECT_EQ(TrimChar("   ", ' '), "");
    EXPECT_EQ(TrimChar("", ' '), "");
    EXPECT_EQ(TrimChar("--a-b--", '-'), "a-b");

    using Pieces = std::vector<std::string>;
    // The last argument trims blanks from the pieces. A separator at the end still opens a last,
    // empty piece, while an empty text gives no piece at all.
    EXPECT_EQ(SplitString(" a; b ;", ';', true), (Pieces{"a", "b", ""}));
    EXPECT_EQ(SplitString(" a; b ;", ';', false), (Pieces{" a", " b ", ""}));
    EXPECT_EQ(SplitString("a;;b", ';', false), (Pieces{"a", "", "b"}));
    EXPECT_EQ(SplitString("abc", ';', false), (Pieces{"abc"}));
    EXPECT_EQ(SplitString("", ';', true), Pieces{});

    // Separators are a set; runs of them count as one and the ends are ignored.
    for (const char* text : {"3, 7, 12", "3,7,12", "  3 ,, 7 ,12  ", "3 7 12"}) {
        Pieces fields;
        SplitFields(fields, text, ", ");
        EXPECT_EQ(fields, (Pieces{"3", "7", "12"})) << '"' << text << '"';
    }
    // The fields are appended, so what the caller already holds is kept, and texts made of
    // separators alone add nothing.
    Pieces fields{"kept"};
    SplitFields(fields, "", ", ");
    SplitFields(fields, " ,, ", ", ");
    SplitFields(fields, "alone", ", ");
    EXPECT_EQ(fields, (Pieces{"kept", "alone"}));

    // The prefix goes before each line, and a final line break opens no new line. The last
    // argument leaves the first line bare, for text that continues a line already begun. An empty
    // text counts as one line.
    EXPECT_EQ(PrefixLines("a\nb\n", "> ", false), "> a\n> b\n");
    EXPECT_EQ(PrefixLines("a\nb", "  ", true), "a\n  b");
    EXPECT_EQ(PrefixLines("\n\n", "#", false), "#\n#\n");
    EXPECT_EQ(PrefixLines("", "#", false), "#");
}

// A star takes one character, then the earliest place where the following literal fits is final.
// For "*ab" on "aab" the star takes the first a and "ab" fits at 1 and reaches the end. For "*b"
// on "bbb" the b at 1 is taken, the third is left over and the match fails.
TEST(WildcardMatchTest, StarIsAtLeastOneCharacterWithoutBacktracking)
{
    const struct {
        const char* pattern;
        const char* text;
        bool match;
    } cases[] = {
        {"*.png", "x.png", true},     {"*.png", ".png", false},   {"a*b", "ab", false},
        {"abc*", "abc", false},       {"abc*", "abcd", true},     {"a?c", "abc", true},
        {"a?c", "ac", false},         {"*", "", false},           {"", "", true},
        {"*", "x", true},             {"A.png", "a.png", false},  {"*a?c", "xxabc", true},
        {"*.tar", "x.tar.gz", false}, {"*b*d", "abcbd", true},    {"*ab", "aab", true},
        {"*ab", "abab", true},        {"*b", "bbb", false},       // earliest "b" after one char, then text left over
    };
    for (const auto& c : cases)
        EXPECT_EQ(WildcardMatch(c.pattern, c.text), c.match) << c.pattern << " ~ " << c.text;
}

}  // namespace
