/*
 * Turns numbers into text and back without regard to the process locale, through hand-written
 * digit loops, std::to_chars and an explicit C locale. The decimal readers share one saturating
 * loop, while the hexadecimal and octal readers wrap at 32 bits. Of the readers only ScanInt
 * reports bad input; the others return what was read so far, or 0.
 */
#include "foundation/NumberText.h"

#include <charconv>
#include <climits>
#include <cstdlib>
#include <locale.h>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Reads the digits from pos on into a magnitude and applies the sign,
// saturating at the int range.
int AccumulateDecimal(std::string_view text, std::size_t pos, bool negative)
{
    // The magnitude of INT_MIN is one above INT_MAX, so each sign has its own limit. Stopping at
    // the limit also keeps a long run of digits from overflowing the long long.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    long long magnitude = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
        magnitude = magnitude * 10 + (text[pos] - '0');
        if (magnitude >= limit) {
            magnitude = limit;
            break;
        }
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

} // namespace

int StringToInt(std::string_view text)
{
    // Only the first character is tested for the zero rule, so "012" gives 0 but "-012" gives -12.
    if (text.empty() || text[0] == '0')
        return 0;
    if (text[0] == '-')
        return text.size() > 1 && IsDigit(text[1]) ? AccumulateDecimal(text, 1, true) : 0;
    return IsDigit(text[0]) ? AccumulateDecimal(text, 0, false) : 0;
}

std::string IntToString(int value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

int HexToInt(std::string_view text)
{
    unsigned value = 0;
    for (const char c : text) {
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            break;
        // Unsigned arithmetic wraps, so "FFFFFFFF" comes out as -1, and of a longer run only the
        // last eight digits count.
        value = value * 16 + digit;
    }
    return static_cast<int>(value);
}

char HexDigitChar(int digit) { return "0123456789ABCDEF"[digit & 15]; }

int OctalToInt(std::string_view text)
{
    std::size_t pos = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        pos = 1;
    unsigned value = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        // "1 7" reads as octal 107: the value goes 1, 8, then 8 * 8 + 7 = 71.
        if (c == ' ')
            value *= 8;
        else if (c >= '0' && c <= '7')
            value = value * 8 + static_cast<unsigned>(c - '0');
        else
            break;
    }
    return static_cast<int>(negative ? 0u - value : value);
}

bool ScanInt(std::string_view text, int& value)
{
    std::size_t pos = 0;
    while (pos < text.size() && IsSpace(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    if (pos >= text.size() || !IsDigit(text[pos]))
        return false;
    // Leading zeros are plain digits here, unlike in StringToInt: "012" gives 12.
    value = AccumulateDecimal(text, pos, negative);
    return true;
}

float ParseFloat(const char* text)
{
    if (!text)
        return 0.0f;
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    char* end = nullptr;
    const float value = strtof_l(text, &end, cLocale);
    return end == text ? 0.0f : value;
}

std::string GeneralFloatText(float value)
{
    char text[32];
    // 1234567 becomes "1.23457e+06"; six digits, a sign and an exponent fit the buffer with room
    // to spare.
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return std::string(text, result.ptr);
}
