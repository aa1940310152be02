/*
 * Holds the process's text layout strings and uses the second to split long digit runs. A flag
 * kept beside them mirrors whether that separator is set, and SetTextLayoutStrings updates both
 * together.
 */
#include "foundation/DigitGrouping.h"

namespace {

// Created on first use, so the initializer of digitGroupingOn below can already call it.
TextLayoutStrings& Strings() {
    static TextLayoutStrings strings;
    return strings;
}

bool digitGroupingOn = !Strings().groupSeparator.empty();

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

const TextLayoutStrings& GetTextLayoutStrings() { return Strings(); }

void SetTextLayoutStrings(const TextLayoutStrings& strings) {
    Strings() = strings;
    digitGroupingOn = !strings.groupSeparator.empty();
}

bool IsDigitGroupingOn() { return digitGroupingOn; }

std::string InsertDigitGroupSeparators(const std::string& text) {
    const std::string& separator = Strings().groupSeparator;
    if (separator.empty()) return text;
    std::string out;
    // Enough for the worst case, as a run of n digits gets (n - 1) / 3 separators.
    out.reserve(text.size() + text.size() / 3 * separator.size());
    size_t i = 0;
    while (i < text.size()) {
        if (!IsDigit(text[i])) {
            out += text[i++];
            continue;
        }
        size_t end = i;
        while (end < text.size() && IsDigit(text[end])) ++end;
        for (size_t k = i; k < end; ++k) {
            // In "1234567" separators go before the digits with 6 and 3 left. The k > i test keeps
            // "123456" from starting with one.
            if (k > i && (end - k) % 3 == 0) out += separator;
            out += text[k];
        }
        i = end;
    }
    return out;
}
