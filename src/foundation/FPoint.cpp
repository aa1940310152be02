#include "foundation/FPoint.h"

#include "foundation/NumberText.h"
#include "foundation/Random.h"

#include <rapidxml/rapidxml.hpp>

FPoint::FPoint(const rapidxml::xml_node<char>* node)
{
    // Copied: attribute values need not end in a zero byte.
    if (!node)
        return;
    if (const auto* attribute = node->first_attribute("x"))
        x = ParseFloat(std::string(attribute->value(), attribute->value_size()));
    if (const auto* attribute = node->first_attribute("y"))
        y = ParseFloat(std::string(attribute->value(), attribute->value_size()));
}

float FPoint::AngleToPositive(const FPoint& o) const
{
    // AngleTo lies within (-2*pi, 2*pi], so each loop runs at most once.
    float angle = AngleTo(o);
    while (angle < 0.0f)
        angle += math::TwoPi;
    while (angle >= math::TwoPi)
        angle -= math::TwoPi;
    return angle;
}

namespace math {

FPoint RandomPointBetween(const FPoint& a, const FPoint& b)
{
    const float r1 = RandFraction();
    const float r2 = RandFraction();
    const FPoint d = b - a;
    return a + FPoint(d.x * r2, d.y * r1);
}

} // namespace math
