#pragma once
// The text layout's digit grouping: three language strings, of which the second
// is the separator put between groups of three digits. All are empty until a
// language sets them, so grouping starts off.

#include <string>

struct TextLayoutStrings {
    std::string first;
    std::string groupSeparator;
    std::string third;
};

const TextLayoutStrings& GetTextLayoutStrings();
// Stores the strings; grouping is on from then on exactly when the separator is
// not empty. Called while nothing prints or measures.
void SetTextLayoutStrings(const TextLayoutStrings& strings);
bool IsDigitGroupingOn();
// The separator inserted into every run of more than three ASCII digits,
// counting groups of three from the run's end ("1234567" -> "1 234 567").
std::string InsertDigitGroupSeparators(const std::string& text);
