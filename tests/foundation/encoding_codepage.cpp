/*
 * Checks conversion between Windows code pages, UTF-8 and UTF-16 against tables of exact bytes.
 * The cases cover single-byte, double-byte and UTF-8 pages, and input that is malformed, cut short
 * or holds a NUL. An unknown page yields empty text and an error in the log, which the last test
 * reads back from a temporary file.
 */
#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

TEST(CodePageTest, ConvertsToUtf8)
{
    // Bytes that can't be decoded become U+FFFD, EF BF BD in UTF-8, and the text after them
    // survives. Literals such as "a\x81" "b" are split because a hex escape would swallow the b as
    // another digit.
    const struct {
        int codePage;
        std::string bytes;
        std::string utf8;
    } cases[] = {
        {1251, "\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"},
        {866, "\x8F\xE0\xA8\xA2\xA5\xE2", "Привет"},
        {0, "caf\xE9 \x80", "café €"},  // the settings' default converts as CP1252
        {1252, "\x9F\xFF", "Ÿÿ"},
        {932, "\x82\xA0\x83\x41", "あア"},  // double-byte page
        {65001, "h\xC3\xA9\xF0\x9F\x98\x80", "hé😀"},
        {1251, std::string("ab\0cd", 5), "ab"},  // stops at the first NUL
        {1251, "", ""},
        {1252, "a\x81" "b", "a\xEF\xBF\xBD" "b"},  // a byte the page leaves undefined
        {932, "a\x82", "a\xEF\xBF\xBD"},            // a double-byte character cut short
        {65001, "\xFF" "x", "\xEF\xBF\xBDx"},
        // Windows pages that iconv knows by their standard names only
        {20866, "\xF0\xD2\xC9", "При"},
        {28595, "\xBF\xE0\xD8", "При"},
        {28605, "\xA4", "€"},
        {54936, "\x81\x30\x81\x30", "\xC2\x80"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CodePageToUtf8(c.bytes, c.codePage), c.utf8) << "code page " << c.codePage << ": " << c.bytes;
}

TEST(CodePageTest, ConvertsFromUtf8)
{
    // Going to a page, the substitute is '?', one for a whole character however many bytes it had
    // in UTF-8.
    const struct {
        int codePage;
        std::string utf8;
        std::string bytes;
    } cases[] = {
        {1251, "номер уровня; ", "\xED\xEE\xEC\xE5\xF0 \xF3\xF0\xEE\xE2\xED\xFF; "},
        {0, "café €", "caf\xE9 \x80"},
        {932, "あア", "\x82\xA0\x83\x41"},
        {1251, std::string("ab\0cd", 5), "ab"},
        {1251, "", ""},
        {1251, "a€b", "a\x88" "b"},
        {1251, "aéb", "a?b"},            // a character the page lacks, whole
        {1251, "x😀y", "x?y"},           // four bytes, one '?'
        {1251, "a\xFF" "b", "a?b"},      // malformed
        {1251, "a\xD0", "a?"},           // cut short at the end
        {20866, "При", "\xF0\xD2\xC9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToCodePage(c.utf8, c.codePage), c.bytes) << "code page " << c.codePage << ": " << c.utf8;
    // Every Cyrillic letter of the page goes there and back.
    std::string all;
    // The counter is an int, since an unsigned char would wrap after 0xFF and the loop would not
    // end.
    for (int b = 0xC0; b <= 0xFF; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCodePage(CodePageToUtf8(all, 1251), 1251), all);
    EXPECT_EQ(Utf8ToCodePage("abc", 12345), "");
}

TEST(CodePageTest, WideTextIsUtf16)
{
    EXPECT_EQ(CodePageToWide("\xCF\xF0", 1251), u"Пр");
    EXPECT_EQ(CodePageToWide("\xF0\x9F\x98\x80", 65001), u"\U0001F600");
    // A character above U+FFFF takes two UTF-16 units, a surrogate pair.
    EXPECT_EQ(CodePageToWide("\xF0\x9F\x98\x80", 65001).size(), 2u);

    const struct {
        std::u16string wide;
        std::string utf8;
    } cases[] = {
        {u"A\u00E9\u20AC\U0001F600", "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {std::u16string(u"ab\0c", 4), "ab"},
        {u"", ""},
        {std::u16string{u'a', char16_t(0xD83D)}, "a\xEF\xBF\xBD"},           // high surrogate at the end
        {std::u16string{char16_t(0xDE00), u'b'}, "\xEF\xBF\xBD" "b"},         // lone low surrogate
        {std::u16string{char16_t(0xD83D), u'x'}, "\xEF\xBF\xBD" "x"},         // high without its low
    };
    for (const auto& c : cases)
        EXPECT_EQ(WideToUtf8(c.wide), c.utf8);
}

TEST(CodePageTest, UnknownPageGivesEmptyTextAndOneLogLine)
{
    const testsupport::TempFolder dir("vantorel-enc-");
    ASSERT_TRUE(dir.Made());
    const std::string path = dir / "log.htm";
    Log::Instance().Open(path, true);

    EXPECT_EQ(CodePageToUtf8("abc", 12345), "");
    EXPECT_EQ(CodePageToWide("abc", -7), u"");
    // The log must be closed before it is read, or buffered lines could be missing.
    Log::Instance().Close();

    std::ifstream in(path);
    std::stringstream content;
    content << in.rdbuf();
    const std::string log = content.str();
    EXPECT_NE(log.find("code page 12345"), std::string::npos) << log;
    EXPECT_NE(log.find("code page -7"), std::string::npos) << log;
    std::size_t lines = 0;
    // Stepping one past each hit keeps find from returning the same line again.
    for (std::size_t pos = 0; (pos = log.find("ERROR : ", pos)) != std::string::npos; ++pos)
        ++lines;
    // Two failed calls, two lines: neither conversion reports its page twice.
    EXPECT_EQ(lines, 2u);
}

}  // namespace
