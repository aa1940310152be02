#pragma once

#include <string>
#include <string_view>

// The engine's number texts. All of them read and write the C locale's form,
// whatever the user's locale is.

// Decimal text as the data files write it. A leading '0' makes the value 0
// ("012" is 0); a leading '-' negates. Reading stops at the first character
// that is not a digit and saturates at the int range: "12px" is 12, "" and
// "-" are 0.
int StringToInt(std::string_view text);

// Decimal text, '-' for negatives, no leading zeros.
std::string IntToString(int value);
// The same text under the name the mesh and cloth readers use.
inline std::string IntToStringStream(int value) { return IntToString(value); }

// Hexadecimal digits in either case; stops at the first other character.
int HexToInt(std::string_view text);

// '0'..'9', 'A'..'F' for 0..15.
char HexDigitChar(int digit);

// Octal digits, a space counting as 0, an optional leading '-'; stops at the
// first other character.
int OctalToInt(std::string_view text);

// The C "%d" scan: leading white space, an optional sign, decimal digits.
// Returns false (and leaves value alone) when no digit follows.
bool ScanInt(std::string_view text, int& value);

// The C "%f" scan in the C locale: leading white space skipped, the longest
// float prefix taken, 0 when the text begins with no number.
float ParseFloat(const char* text);
inline float ParseFloat(const std::string& text) { return ParseFloat(text.c_str()); }

// Six significant digits, exponent form for very large or small values (the
// "%g" form and the default of a text stream), in the C locale.
std::string GeneralFloatText(float value);
