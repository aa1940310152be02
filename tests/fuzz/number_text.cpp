// Number texts from data files: every reader on every line of the input, and
// what each one reads written back and read again gives the same value.

#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/Color.h"
#include "foundation/NumberText.h"
#include "fuzz/FuzzSupport.h"

namespace {

std::string HexText(unsigned value, int digits)
{
    std::string text;
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        text += HexDigitChar(static_cast<int>(value >> shift));
    return text;
}

void CheckLine(const std::string& line)
{
    const int decimal = StringToInt(line);
    FUZZ_CHECK(StringToInt(IntToString(decimal)) == decimal);
    int scanned = 12345;
    FUZZ_CHECK(ScanInt(IntToString(decimal), scanned) && scanned == decimal);

    int untouched = 12345;
    if (ScanInt(line, untouched)) {
        FUZZ_CHECK(ScanInt(IntToString(untouched), scanned) && scanned == untouched);
    } else {
        FUZZ_CHECK(untouched == 12345);
    }

    const unsigned hex = static_cast<unsigned>(HexToInt(line));
    FUZZ_CHECK(static_cast<unsigned>(HexToInt(HexText(hex, 8))) == hex);
    OctalToInt(line);

    const float value = ParseFloat(line);
    if (std::isnan(value)) {
        FUZZ_CHECK(std::isnan(ParseFloat(std::string("nan"))));
    } else {
        char text[64];
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
        FUZZ_CHECK(ParseFloat(text) == value);
    }

    const Color color(line);
    const Color fromHex("#" + HexText(color.ToArgb() >> 16 & 0xFF, 2) + HexText(color.ToArgb() >> 8 & 0xFF, 2) +
                        HexText(color.ToArgb() & 0xFF, 2) + HexText(color.ToArgb() >> 24, 2));
    FUZZ_CHECK(fromHex == color);
    const Color fromList(IntToString(color.r) + ";" + IntToString(color.g) + ";" + IntToString(color.b) + ";" +
                         IntToString(color.a));
    FUZZ_CHECK(fromList == color);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = fuzz::Bytes(data, size);
    // ParseFloat reads a C text: its own copy ends at the input's end.
    ParseFloat(input.c_str());
    for (const std::string& line : fuzz::Lines(input))
        CheckLine(line);
    return 0;
}
