/*
 * Steps an index through the factor table, stopping at both ends, and turns the selected factor
 * into text.
 */
#include "app/TimeFactor.h"

#include <charconv>

namespace Core {

TimeFactor timeFactor;

void TimeFactor::Faster()
{
    if (index_ + 1 < kFactors.size())
        ++index_;
}

void TimeFactor::Slower()
{
    if (index_ > 0)
        --index_;
}

std::string TimeFactor::GetFactorText() const
{
    char text[32];
    // to_chars writes no terminating null, so result.ptr marks the end.
    const auto result = std::to_chars(text, text + sizeof text, GetFactor(), std::chars_format::fixed, 1);
    return std::string(text, result.ptr);
}

}  // namespace Core
