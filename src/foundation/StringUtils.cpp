/*
 * Decodes, edits, converts and folds UTF-8 byte strings, and adds byte-wise helpers for paths,
 * lists and wildcard patterns. The code point functions walk their text with Utf8NextChar, so a
 * malformed byte counts the same in lengths, offsets and case folding. Conversions open an iconv
 * handle for one call and close it at the end; code page text reaches UTF-8 by way of UTF-16,
 * while the opposite direction is direct. The case table is the state that calls share: it is
 * built at first use and then only read.
 */
#include "foundation/StringUtils.h"

#include "foundation/Log.h"
#include "foundation/NumberText.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include <iconv.h>

namespace {

// Byte range [first, second) of code points [start, start + count).
std::pair<std::size_t, std::size_t> Utf8ByteRange(const std::string& text, std::size_t start, std::size_t count)
{
    // Both walks also stop at the end of the text, so a start past it gives an empty range at
    // text.size(), and an oversized count takes the rest.
    std::size_t pos = 0;
    for (std::size_t i = 0; i < start && pos < text.size(); ++i)
        Utf8NextChar(text, pos);
    const std::size_t first = pos;
    for (std::size_t i = 0; i < count && pos < text.size(); ++i)
        Utf8NextChar(text, pos);
    return {first, pos};
}

// Upper case to lower case by code point: every mapped capital lies below U+0500
// but the capital sharp s.
constexpr char32_t kCaseTableSize = 0x500;
constexpr char32_t kCapitalSharpS = 0x1E9E;

// Indexed directly by code point. 0 can mean "not mapped" because no capital has U+0000 as its
// lower case.
struct CaseTable {
    std::array<char32_t, kCaseTableSize> lower{};  // 0: not mapped

    CaseTable()
    {
        auto range = [this](char32_t first, char32_t last, char32_t delta) {
            for (char32_t cp = first; cp <= last; ++cp)
                lower[cp] = cp + delta;
        };
        range(0x41, 0x5A, 0x20);
        range(0xC0, 0xD0, 0x20);
        range(0xD2, 0xD6, 0x20);
        range(0xD8, 0xDE, 0x20);
        // The lower case of this one lies back in the Latin-1 block, so no offset shared with its
        // neighbours fits.
        lower[0x178] = 0xFF;
        // In these alphabets each small letter directly follows its capital: 0x104 maps to 0x105.
        for (char32_t cp : {0x100, 0x102, 0x104, 0x106, 0x10C, 0x10E, 0x110, 0x112, 0x116, 0x118, 0x11A, 0x11E,
                            0x122, 0x12A, 0x12E, 0x130, 0x136, 0x139, 0x13B, 0x13D, 0x141, 0x143, 0x145, 0x147,
                            0x14C, 0x150, 0x152, 0x154, 0x156, 0x158, 0x15A, 0x15E, 0x160, 0x162, 0x164, 0x16A,
                            0x16E, 0x170, 0x172, 0x179, 0x17B, 0x17D})
            lower[cp] = cp + 1;
        range(0x410, 0x42F, 0x20);
        for (char32_t cp : {0x401, 0x402, 0x404, 0x406, 0x407, 0x408, 0x409, 0x40A, 0x40B, 0x40F})
            lower[cp] = cp + 0x50;
        lower[0x490] = 0x491;
    }

    char32_t LowerOf(char32_t cp) const
    {
        // The bound check must come first, as Utf8NextChar can return values far beyond the array.
        if (cp < kCaseTableSize)
            return lower[cp];
        return cp == kCapitalSharpS ? 0xDF : 0;
    }
};

const CaseTable& LowerCaseTable()
{
    static const CaseTable table;
    return table;
}


// Looks at the byte stored first in a 16-bit 1: it is 1 when the low byte comes first, else 0.
bool HostIsLittleEndian()
{
    const char16_t probe = 1;
    unsigned char first;
    std::memcpy(&first, &probe, 1);
    return first == 1;
}

// Owns one iconv handle. Copying is deleted because two owners would close the same handle twice.
// The target encoding comes first, as in iconv_open.
class Iconv {
public:
    Iconv(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (ok())
            iconv_close(handle_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    // iconv_open reports failure as (iconv_t)-1, not as null; such a handle must reach neither
    // iconv nor iconv_close.
    bool ok() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return handle_; }

private:
    iconv_t handle_;
};

}  // namespace

// Each call made before the end consumes at least one byte, even on malformed input. The loops
// that run until pos reaches the size rely on this to finish.
char32_t Utf8NextChar(const std::string& text, std::size_t& pos)
{
    const std::size_t size = text.size();
    if (pos >= size) {
        pos = size;
        return 0;
    }
    const unsigned char lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80)
        return lead;
    char32_t value;
    int follow;
    // The high bits of the lead byte tell how many bytes follow, and the rest are the top bits of
    // the value. E2 82 AC starts with 0x02, becomes 0x82 and ends as 0x20AC.
    if ((lead & 0xE0) == 0xC0) {
        value = lead & 0x1F;
        follow = 1;
    } else if ((lead & 0xF0) == 0xE0) {
        value = lead & 0x0F;
        follow = 2;
    } else if ((lead & 0xF8) == 0xF0) {
        value = lead & 0x07;
        follow = 3;
    } else {
        return 0;
    }
    // A byte that is no continuation byte ends the sequence early and is read
    // afresh by the next call, as the end of the text does.
    for (; follow > 0; --follow) {
        // A missing byte adds six zero bits and leaves pos alone: C3 followed by 'A' gives 0xC0,
        // and the next call returns 'A'.
        unsigned char next = 0;
        if (pos < size && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80)
            next = static_cast<unsigned char>(text[pos++]);
        value = (value << 6) | (next & 0x3F);
    }
    return value;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    // The length follows from the bits needed: up to 7, 11 or 16, else four bytes. 0x451 becomes
    // D1 91. Surrogate values are not filtered here; WideToUtf8 replaces unpaired ones before it
    // calls.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | ((cp >> 18) & 0x07));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::size_t Utf8Length(const std::string& text)
{
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count)
        Utf8NextChar(text, pos);
    return count;
}

std::string Utf8Substr(const std::string& text, std::size_t start, std::size_t count)
{
    const auto range = Utf8ByteRange(text, start, count);
    return text.substr(range.first, range.second - range.first);
}

std::string Utf8Erase(const std::string& text, std::size_t start, std::size_t count)
{
    const auto range = Utf8ByteRange(text, start, count);
    std::string result = text;
    result.erase(range.first, range.second - range.first);
    return result;
}

std::string Utf8Insert(const std::string& text, std::size_t index, const std::string& insertion)
{
    std::string result = text;
    // With a count of 0 only the start of the range matters, which is the byte offset of the code
    // point.
    result.insert(Utf8ByteRange(text, index, 0).first, insertion);
    return result;
}

std::string WideToUtf8(const std::u16string& wide)
{
    std::string out;
    out.reserve(wide.size());
    // find gives npos, the largest size_t, when there is no NUL, so min then picks the whole
    // length.
    const std::size_t size = std::min(wide.size(), wide.find(u'\0'));
    for (std::size_t i = 0; i < size; ++i) {
        char32_t unit = wide[i];
        // A high half counts only with a low half right after it: D83D DE00 gives 0x10000 + (0x3D
        // << 10) + 0x200 = 0x1F600. The ++i below consumes the low half, which would otherwise be
        // read again as unpaired.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < size && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (wide[++i] - 0xDC00);
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            unit = 0xFFFD;
        }
        AppendUtf8(out, unit);
    }
    return out;
}

std::u16string CodePageToWide(const std::string& bytes, int codePage)
{
    const std::string name = IconvCodePageName(codePage);
    // The byte order is named outright because the units are read back as char16_t in host order,
    // and plain "UTF-16" may put a byte order mark in front.
    Iconv converter(HostIsLittleEndian() ? "UTF-16LE" : "UTF-16BE", name.c_str());
    if (!converter.ok()) {
        LogError("Cannot convert text from code page " + IntToString(codePage));
        return std::u16string();
    }
    const std::size_t length = std::min(bytes.size(), bytes.find('\0'));
    // One unit per byte is a first guess that E2BIG corrects. The extra 4 keeps the size above
    // zero, so doubling it always gains room.
    std::u16string out(length + 4, u'\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = length;
    std::size_t used = 0;
    while (inLeft > 0) {
        // Taken anew on each pass, since a resize may move the buffer. The input pointer can
        // persist because bytes is never changed.
        char* outPtr = reinterpret_cast<char*>(&out[used]);
        std::size_t outLeft = (out.size() - used) * sizeof(char16_t);
        const std::size_t result = iconv(converter.get(), &in, &inLeft, &outPtr, &outLeft);
        // iconv counts bytes, used counts units: with 8 units and 6 bytes left, used is 5.
        used = out.size() - outLeft / sizeof(char16_t);
        if (result != static_cast<std::size_t>(-1))
            break;
        // iconv leaves in and inLeft at the first input it did not convert, so after growing the
        // buffer the next pass simply goes on from there.
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
        } else if (errno == EILSEQ || errno == EINVAL) {
            // A byte the page does not define (or a sequence cut short at the end).
            if (used == out.size())
                out.resize(out.size() * 2);
            // One replacement for each skipped byte: for page 65001, a text ending in the cut
            // sequence E2 82 gets two of them.
            out[used++] = u'\xFFFD';
            ++in;
            --inLeft;
        } else {
            LogError("Cannot convert text from code page " + IntToString(codePage));
            return std::u16string();
        }
    }
    out.resize(used);
    return out;
}

std::string CodePageToUtf8(const std::string& bytes, int codePage)
{
    // A failed first step yields an empty wide string, which comes out as "" here.
    return WideToUtf8(CodePageToWide(bytes, codePage));
}

std::string Utf8ToCodePage(const std::string& text, int codePage)
{
    const std::string name = IconvCodePageName(codePage);
    Iconv converter(name.c_str(), "UTF-8");
    if (!converter.ok()) {
        LogError("Cannot convert text to code page " + IntToString(codePage));
        return std::string();
    }
    const std::string source = text.substr(0, text.find('\0'));
    std::string out(source.size() + 4, '\0');
    std::size_t pos = 0;
    std::size_t used = 0;
    while (pos < source.size()) {
        // Rebuilt from the offset pos because the error branch moves pos itself, past a character
        // iconv did not consume.
        char* in = const_cast<char*>(source.data()) + pos;
        std::size_t inLeft = source.size() - pos;
        char* outPtr = &out[used];
        std::size_t outLeft = out.size() - used;
        const std::size_t result = iconv(converter.get(), &in, &inLeft, &outPtr, &outLeft);
        used = out.size() - outLeft;
        pos = source.size() - inLeft;
        if (result != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
        } else if (errno == EILSEQ || errno == EINVAL) {
            // One character, whole, stands for what the page cannot take.
            if (used == out.size())
                out.resize(out.size() * 2);
            out[used++] = '?';
            // Skipping by code point rather than by byte keeps it to one '?' per character: the
            // three bytes of U+20AC give a single '?' in page 28591.
            Utf8NextChar(source, pos);
        } else {
            LogError("Cannot convert text to code page " + IntToString(codePage));
            return std::string();
        }
    }
    out.resize(used);
    return out;
}

std::string ToLowerUtf8(const std::string& text)
{
    const CaseTable& table = LowerCaseTable();
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char byte = text[pos];
        // ASCII needs neither decoding nor the table, and no byte of a longer sequence is below
        // 0x80.
        if (static_cast<unsigned char>(byte) < 0x80) {
            out += byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + ('a' - 'A')) : byte;
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        const char32_t cp = Utf8NextChar(text, pos);
        const char32_t lower = table.LowerOf(cp);
        // The table's keys are whole, well-formed sequences: a malformed or cut one
        // that happens to decode to a capital is not one of them.
        if (lower != 0) {
            // Encoding the code point again shows whether the source bytes were its proper form.
            // C1 81 decodes to 0x41, but the key is the single byte 'A', so the two bytes are
            // copied as they are.
            std::string key;
            AppendUtf8(key, cp);
            if (text.compare(start, pos - start, key) == 0) {
                AppendUtf8(out, lower);
                continue;
            }
        }
        out.append(text, start, pos - start);
    }
    return out;
}

std::string ToForwardSlashes(const std::string& path)
{
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        // Converted before the test for repeats, so mixed runs collapse too: "a\/b" becomes "a/b".
        // A leading double slash also shrinks to one.
        if (c == '\\')
            c = '/';
        if (c == '/' && !out.empty() && out.back() == '/')
            continue;
        out += c;
    }
    return out;
}

std::string RemoveExtension(const std::string& path)
{
    // A dot before the last slash belongs to a directory, so "a.b/c" stays whole. Only '/' counts
    // as a separator; run ToForwardSlashes first on paths with backslashes.
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path;
    return path.substr(0, dot);
}

bool RemovePrefix(std::string& text, const std::string& prefix)
{
    // compare clips the range to the text, so a text shorter than the prefix is merely unequal. An
    // empty prefix matches and removes nothing.
    if (text.compare(0, prefix.size(), prefix) != 0)
        return false;
    text.erase(0, prefix.size());
    return true;
}

std::string TrimChar(const std::string& text, char c)
{
    const std::size_t first = text.find_first_not_of(c);
    if (first == std::string::npos)
        return std::string();
    // Some other character exists at this point, so the search from the end cannot fail.
    return text.substr(first, text.find_last_not_of(c) - first + 1);
}

std::vector<std::string> SplitString(const std::string& text, char separator, bool trim)
{
    std::vector<std::string> pieces;
    if (text.empty())
        return pieces;
    // The list in one allocation: style strings are split on every layout.
    pieces.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), separator)) + 1);
    std::size_t pos = 0;
    for (;;) {
        // A separator at the end leaves one last empty piece: "a,,b," gives "a", "", "b" and "".
        const std::size_t next = text.find(separator, pos);
        std::string piece = text.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
        pieces.push_back(trim ? TrimChar(piece, ' ') : std::move(piece));
        if (next == std::string::npos)
            return pieces;
        pos = next + 1;
    }
}

void SplitFields(std::vector<std::string>& list, const std::string& text, const std::string& separators)
{
    // start is kept on a non-separator character, which is why no piece can be empty: ", a, b ,"
    // split by ", " gives "a" and "b".
    std::size_t start = text.find_first_not_of(separators);
    while (start != std::string::npos) {
        const std::size_t end = text.find_first_of(separators, start);
        if (end == std::string::npos) {
            list.push_back(text.substr(start));
            return;
        }
        list.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(separators, end);
    }
}

std::string PrefixLines(const std::string& text, const std::string& prefix, bool skipFirst)
{
    std::string out = skipFirst ? std::string() : prefix;
    out.reserve(out.size() + text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // The newline that ends the text starts no further line: "a\nb\n" with "> " gives "> a\n>
        // b\n".
        if (text[i] == '\n' && i + 1 < text.size())
            out += prefix;
    }
    return out;
}

bool WildcardMatch(const std::string& pattern, const std::string& text)
{
    std::size_t p = 0;
    std::size_t t = 0;
    for (;;) {
        if (p == pattern.size())
            return t == text.size();
        // Pattern is left but the text is used up. Even a '*' fails here, as it needs a character.
        if (t == text.size())
            return false;
        const char c = pattern[p];
        if (c == '*') {
            if (p + 1 == pattern.size())
                return true;
            // The literal piece between this '*' and the next wildcard. It is empty when a
            // wildcard follows directly, and the search then matches at t + 1.
            const std::size_t pieceEnd = pattern.find_first_of("?*", p + 1);
            const std::size_t pieceLength = (pieceEnd == std::string::npos ? pattern.size() : pieceEnd) - (p + 1);
            // Starting at t + 1 makes '*' take at least one character.
            const std::size_t found = text.find(pattern.c_str() + p + 1, t + 1, pieceLength);
            if (found == std::string::npos)
                return false;
            // t stops at the start of the piece, which the loop then compares byte by byte. The
            // choice is final: "*.txt" fails on "a.txt.txt", because the first ".txt" is taken and
            // text remains.
            t = found;
            ++p;
        } else if (c == '?' || c == text[t]) {
            ++p;
            ++t;
        } else {
            return false;
        }
    }
}

// iconv's name of a Windows code page: "CP" and the number, but for the pages
// iconv knows by their standard names.
std::string IconvCodePageName(int codePage)
{
    switch (codePage) {
    case 0: return "CP1252";
    case 10000: return "MACINTOSH";
    case 20127: return "ASCII";
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    case 20932:
    case 51932: return "EUC-JP";
    case 51949: return "EUC-KR";
    case 54936: return "GB18030";
    case 65000: return "UTF-7";
    case 65001: return "UTF-8";
    case 28603:
    // The ISO pages are numbered from 28590 plus their part: 28605 gives ISO-8859-15.
    case 28605: return "ISO-8859-" + IntToString(codePage - 28590);
    default:
        if (codePage >= 28591 && codePage <= 28599)
            return "ISO-8859-" + IntToString(codePage - 28590);
        // The number is not checked here; a name iconv does not know makes iconv_open fail, which
        // the converters detect through ok().
        return "CP" + IntToString(codePage);
    }
}
