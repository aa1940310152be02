#pragma once

#include "foundation/IPoint.h"

// Float 2-D point or vector. Equality is exact.
struct FPoint
{
    float x = 0.0f;
    float y = 0.0f;

    FPoint() = default;
    FPoint(float x_, float y_) : x(x_), y(y_) {}
    FPoint(const IPoint& p) : x(static_cast<float>(p.x)), y(static_cast<float>(p.y)) {}
    // The float attributes "x" and "y" that are present.
    explicit FPoint(const rapidxml::xml_node<char>* node);

    void GetXY(float& outX, float& outY) const { outX = x; outY = y; }
    // Each coordinate rounded halves away from zero.
    IPoint ToIPoint() const { return IPoint(math::Round(x), math::Round(y)); }
    math::Vector3 ToVector3() const { return math::Vector3(x, y, 0.0f); }

    FPoint operator-() const { return FPoint(-x, -y); }
    FPoint operator+(const FPoint& o) const { return FPoint(x + o.x, y + o.y); }
    FPoint operator-(const FPoint& o) const { return FPoint(x - o.x, y - o.y); }
    FPoint& operator+=(const FPoint& o) { x += o.x; y += o.y; return *this; }
    FPoint& operator-=(const FPoint& o) { x -= o.x; y -= o.y; return *this; }
    FPoint operator*(float s) const { return FPoint(x * s, y * s); }
    FPoint operator/(float s) const { return *this * (1.0f / s); }

    bool operator==(const FPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const FPoint& o) const { return !(*this == o); }

    FPoint ScaledBy(float sx, float sy) const { return FPoint(x * sx, y * sy); }
    float Cross(const FPoint& o) const { return x * o.y - y * o.x; }
    float Dot(const FPoint& o) const { return x * o.x + y * o.y; }

    // Rotated about the origin by an angle in radians.
    FPoint Rotated(float angle) const
    {
        const float c = math::Cos(angle);
        const float s = math::Sin(angle);
        return FPoint(x * c - y * s, x * s + y * c);
    }
    FPoint& Rotate(float angle) { return *this = Rotated(angle); }

    // Unit length in place; a point shorter than float epsilon is left as it is.
    FPoint& Normalize()
    {
        const float length = Length();
        if (length > 1.1920929e-7f) {
            x /= length;
            y /= length;
        }
        return *this;
    }

    float Length() const { return std::sqrt(x * x + y * y); }
    float GetDistanceTo(const FPoint& o) const { return (*this - o).Length(); }
    float GetAngle() const { return math::Atan2(y, x); }
    // o.GetAngle() - GetAngle(), not normalised.
    float AngleTo(const FPoint& o) const { return o.GetAngle() - GetAngle(); }
    // AngleTo brought into [0, 2*pi).
    float AngleToPositive(const FPoint& o) const;

    static FPoint Hermite(const FPoint& p0, const FPoint& p1, const FPoint& m0, const FPoint& m1, float t)
    {
        return FPoint(math::Hermite(p0.x, p1.x, m0.x, m1.x, t), math::Hermite(p0.y, p1.y, m0.y, m1.y, t));
    }
    static FPoint HermiteGradient(const FPoint& p0, const FPoint& p1, const FPoint& m0, const FPoint& m1, float t)
    {
        return FPoint(math::HermiteGradient(p0.x, p1.x, m0.x, m1.x, t),
                      math::HermiteGradient(p0.y, p1.y, m0.y, m1.y, t));
    }
};

inline FPoint operator*(float s, const FPoint& p) { return p * s; }

inline FPoint ScalePoint(float x, float y, float sx, float sy) { return FPoint(x * sx, y * sy); }

namespace math {

// a for t <= 0, b for t >= 1, else the float Lerp per coordinate.
inline FPoint LerpPoint(const FPoint& a, const FPoint& b, float t)
{
    if (t <= 0.0f)
        return a;
    if (t >= 1.0f)
        return b;
    return FPoint(Lerp(a.x, b.x, t), Lerp(a.y, b.y, t));
}

// Two draws: y from the first, x from the second.
FPoint RandomPointBetween(const FPoint& a, const FPoint& b);

} // namespace math
