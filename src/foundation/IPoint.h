#pragma once

#include "foundation/Vector3.h"
#include "foundation/XmlForward.h"

// Integer pixel position, size or grid cell.
struct IPoint
{
    int x = 0;
    int y = 0;

    IPoint() = default;
    IPoint(int x_, int y_) : x(x_), y(y_) {}
    // The integer attributes "x" and "y"; one that is absent or not an
    // integer leaves its field 0.
    explicit IPoint(const TiXmlElement* element);
    explicit IPoint(const rapidxml::xml_node<char>* node);

    IPoint operator-() const { return IPoint(-x, -y); }
    IPoint operator+(const IPoint& o) const { return IPoint(x + o.x, y + o.y); }
    IPoint operator-(const IPoint& o) const { return IPoint(x - o.x, y - o.y); }
    IPoint& operator+=(const IPoint& o) { x += o.x; y += o.y; return *this; }
    IPoint& operator-=(const IPoint& o) { x -= o.x; y -= o.y; return *this; }
    IPoint operator*(int n) const { return IPoint(x * n, y * n); }

    bool operator==(const IPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const IPoint& o) const { return !(*this == o); }

    math::Vector3 ToVector3() const { return math::Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f); }
};
