#pragma once

#include <cstdint>
#include <string>

#include "foundation/MathUtils.h"
#include "foundation/XmlForward.h"

// RGBA colour, one byte each, in this memory order. Default opaque white.
struct Color
{
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    Color() = default;
    Color(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
    // White with the given alpha.
    explicit Color(std::uint8_t alpha) : a(alpha) {}
    // Packed 0xAARRGGBB.
    explicit Color(std::uint32_t argb)
        : r(static_cast<std::uint8_t>(argb >> 16)), g(static_cast<std::uint8_t>(argb >> 8)),
          b(static_cast<std::uint8_t>(argb)), a(static_cast<std::uint8_t>(argb >> 24))
    {
    }
    // "#RRGGBB[AA]" or "r;g;b[;a]"; missing parts are 255, empty text is white.
    explicit Color(const std::string& text);
    // The attributes "r", "g", "b", "a"; absent ones stay 255.
    explicit Color(const TiXmlElement* element);
    explicit Color(const rapidxml::xml_node<char>* node);

    std::uint32_t ToArgb() const
    {
        return (std::uint32_t(a) << 24) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b);
    }

    // Component by component, c * o.c / 255 truncated: the rule of nested tints.
    Color& operator*=(const Color& o)
    {
        r = static_cast<std::uint8_t>(r * o.r / 255);
        g = static_cast<std::uint8_t>(g * o.g / 255);
        b = static_cast<std::uint8_t>(b * o.b / 255);
        a = static_cast<std::uint8_t>(a * o.a / 255);
        return *this;
    }
    Color operator*(const Color& o) const { return Color(*this) *= o; }

    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color& o) const { return !(*this == o); }
};

namespace math {

// second for t <= 0, first for t >= 1; between, each channel goes from
// second towards first (LerpInt).
Color LerpColor(const Color& first, const Color& second, float t);

// Each channel drawn on its own: from + trunc(fraction * (to - from)).
Color RandomColorBetween(const Color& from, const Color& to);

} // namespace math
