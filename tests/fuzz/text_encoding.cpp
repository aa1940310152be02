// Text as data files bring it: code pages and UTF-16 converted to UTF-8, the
// UTF-8 helpers on any bytes, letter-case folding, and wildcard patterns.

#include "foundation/StringUtils.h"
#include "foundation/Utf8CharRange.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Well-formed UTF-8: shortest forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(const std::string& text)
{
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the number of bytes that follow it; -1 marks a byte that cannot
        // begin a character, such as 0x80 to 0xBF.
        const int follow = lead < 0x80            ? 0
                           : (lead & 0xE0) == 0xC0 ? 1
                           : (lead & 0xF0) == 0xE0 ? 2
                           : (lead & 0xF8) == 0xF0 ? 3
                                                   : -1;
        // The lead byte counts too: with two bytes left, a lead that wants two more is refused,
        // since 2 <= 2.
        if (follow < 0 || text.size() - i <= static_cast<std::size_t>(follow))
            return false;
        std::size_t pos = i;
        const char32_t cp = Utf8NextChar(text, pos);
        if (pos != i + 1 + follow)
            return false;
        std::string again;
        AppendUtf8(again, cp);
        // Writing the character again exposes overlong forms: were C0 AF read as "/", it would
        // come back as the single byte 2F and differ. The upper limit is still needed because
        // leads F5 to F7 pass the mask test above.
        if (again != text.substr(i, pos - i) || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
        i = pos;
    }
    return true;
}

void CheckUtf8Helpers(const std::string& text)
{
    const std::size_t length = Utf8Length(text);
    std::size_t items = 0;
    std::string joined;
    for (const std::string& item : Utf8CharRange(text)) {
        ++items;
        joined += item;
    }
    FUZZ_CHECK(joined == text);
    // An empty text has length 0, yet its range gives one empty item.
    FUZZ_CHECK(items == (text.empty() ? 1 : length));

    // The starts cover both ends and points between; count is about half of what is left. For
    // length 10 the pairs are (0, 5), (3, 4), (5, 3) and (10, 0).
    for (std::size_t start : {std::size_t(0), length / 3, length / 2, length}) {
        const std::size_t count = (length - start + 1) / 2;
        const std::string piece = Utf8Substr(text, start, count);
        const std::string rest = Utf8Erase(text, start, count);
        // The last Substr asks for length characters, more than can remain after a cut, and must
        // stop at the end of the text.
        FUZZ_CHECK(Utf8Substr(text, 0, start) + piece + Utf8Substr(text, start + count, length) == text);
        FUZZ_CHECK(Utf8Substr(text, 0, start) + Utf8Substr(text, start + count, length) == rest);
        // Cutting malformed text can join its pieces into other characters.
        if (IsUtf8(text))
            FUZZ_CHECK(Utf8Insert(rest, start, piece) == text);
    }

    const std::string lower = ToLowerUtf8(text);
    FUZZ_CHECK(ToLowerUtf8(lower) == lower);
    if (IsUtf8(text)) {
        FUZZ_CHECK(IsUtf8(lower));
        // Lower case may change the number of bytes but not the number of characters.
        FUZZ_CHECK(Utf8Length(lower) == length);
    }
}

void CheckConversions(const std::string& bytes)
{
    // The UTF-8 page is expected to give back only what precedes the first zero byte; without one,
    // plain is the whole input.
    const std::string plain = bytes.substr(0, bytes.find('\0'));
    for (int page : {0, 1251, 1252, 20866, 28591, 28595, 65001}) {
        const std::string utf8 = CodePageToUtf8(bytes, page);
        FUZZ_CHECK(IsUtf8(utf8));
        // The direct conversion and the one by way of UTF-16 must agree for each page.
        FUZZ_CHECK(WideToUtf8(CodePageToWide(bytes, page)) == utf8);
    }
    // UTF-8 in, the same UTF-8 out when it was well-formed.
    if (IsUtf8(plain))
        FUZZ_CHECK(CodePageToUtf8(bytes, 65001) == plain);

    // Byte pairs are joined low byte first, so 41 04 becomes 0x0441; an odd last byte is dropped.
    // Lone surrogates can arise, and the result must be well-formed even so.
    std::u16string wide(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < wide.size(); ++i)
        wide[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                        static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    const std::string fromWide = WideToUtf8(wide);
    FUZZ_CHECK(IsUtf8(fromWide));
    FUZZ_CHECK(WideToUtf8(CodePageToWide(fromWide, 65001)) == fromWide);
}

void CheckWildcards(const std::string& pattern, const std::string& text)
{
    // No answer is expected for an arbitrary pattern; the call only has to return.
    WildcardMatch(pattern, text);
    if (text.find_first_of("*?") == std::string::npos)
        FUZZ_CHECK(WildcardMatch(text, text));
    // "*" needs at least one byte here: it must not match an empty text.
    FUZZ_CHECK(WildcardMatch("*", text) == !text.empty());
    // "?" stands for one byte, not one character, so a two-byte letter takes two.
    FUZZ_CHECK(WildcardMatch(std::string(text.size(), '?'), text));
    // Half of a non-empty text always leaves something for "*" to match: "abc" is tried with "a*".
    if (!text.empty() && text.find_first_of("*?") == std::string::npos)
        FUZZ_CHECK(WildcardMatch(text.substr(0, text.size() / 2) + "*", text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = fuzz::Bytes(data, size);
    CheckUtf8Helpers(input);
    CheckConversions(input);
    // The first line is the pattern and the rest the text; without a line break the input serves
    // as both.
    const std::size_t split = input.find('\n');
    if (split != std::string::npos)
        CheckWildcards(input.substr(0, split), input.substr(split + 1));
    else
        CheckWildcards(input, input);
    return 0;
}
