/*
 * Keeps pixel sizes in range and swaps style fields for the layout.
 */
#include "gui/TElement.h"

#include <cmath>

namespace {

template <class T>
void ReplaceIfEqual(T& field, const T& oldValue, const T& newValue)
{
    if (field == oldValue)
        field = newValue;
}

}  // namespace

int ToPixels(float value)
{
    constexpr float limit = 65536.0f;
    // Tested first because fmin and fmax drop a NaN operand, so NaN would come out as 65536.
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::fmax(-limit, std::fmin(limit, value)));
}

void ReplaceMatchingFields(TStyle& style, const TStyle& oldStyle, const TStyle& newStyle)
{
    // Each field is judged alone, by exact comparison: with old font A and xScale 1 and new font B
    // and xScale 2, a style of font C and xScale 1 becomes font C and xScale 2.
    ReplaceIfEqual(style.font, oldStyle.font, newStyle.font);
    ReplaceIfEqual(style.yScale, oldStyle.yScale, newStyle.yScale);
    ReplaceIfEqual(style.xScale, oldStyle.xScale, newStyle.xScale);
    ReplaceIfEqual(style.shift, oldStyle.shift, newStyle.shift);
    ReplaceIfEqual(style.color, oldStyle.color, newStyle.color);
    ReplaceIfEqual(style.width, oldStyle.width, newStyle.width);
    ReplaceIfEqual(style.align, oldStyle.align, newStyle.align);
    ReplaceIfEqual(style.valign, oldStyle.valign, newStyle.valign);
}

void TElement::ReplaceStyle(const TStyle& oldStyle, const TStyle& newStyle)
{
    ReplaceMatchingFields(GetStyle(), oldStyle, newStyle);
}
