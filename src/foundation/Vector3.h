#pragma once

#include "foundation/MathUtils.h"

namespace math {

class Matrix;

// 3-D vector; points transform as row vectors (v' = v * M).
class Vector3
{
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vector3() = default;
    explicit Vector3(float all) : x(all), y(all), z(all) {}
    Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    Vector3 operator-() const { return Vector3(-x, -y, -z); }

    Vector3 operator+(float s) const { return Vector3(x + s, y + s, z + s); }
    Vector3 operator-(float s) const { return Vector3(x - s, y - s, z - s); }
    Vector3 operator*(float s) const { return Vector3(x * s, y * s, z * s); }
    Vector3 operator/(float s) const { return *this * (1.0f / s); }

    Vector3 operator+(const Vector3& o) const { return Vector3(x + o.x, y + o.y, z + o.z); }
    Vector3 operator-(const Vector3& o) const { return Vector3(x - o.x, y - o.y, z - o.z); }

    Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3& operator/=(float s) { return *this *= 1.0f / s; }

    // Every component strictly (or not strictly) below or above the other's.
    bool operator<(const Vector3& o) const { return x < o.x && y < o.y && z < o.z; }
    bool operator>(const Vector3& o) const { return x > o.x && y > o.y && z > o.z; }
    bool operator<=(const Vector3& o) const { return x <= o.x && y <= o.y && z <= o.z; }
    bool operator>=(const Vector3& o) const { return x >= o.x && y >= o.y && z >= o.z; }

    bool IsEqual(const Vector3& o, float eps) const
    {
        return math::IsEqual(x, o.x, eps) && math::IsEqual(y, o.y, eps) && math::IsEqual(z, o.z, eps);
    }
    bool operator==(const Vector3& o) const { return IsEqual(o, Epsilon); }
    bool operator!=(const Vector3& o) const { return !IsEqual(o, Epsilon); }

    float Length() const { return std::sqrt(LengthSquared()); }
    float LengthSquared() const { return x * x + y * y + z * z; }

    // Scales to unit length in place; a zero vector stays zero.
    Vector3& Normalize()
    {
        const float lengthSquared = LengthSquared();
        if (lengthSquared > 0.0f)
            *this *= 1.0f / std::sqrt(lengthSquared);
        return *this;
    }
    Vector3& SetLength(float length) { return Normalize() *= length; }

    float Distance(const Vector3& o) const { return (*this - o).Length(); }
    float DistanceSquared(const Vector3& o) const { return (*this - o).LengthSquared(); }

    // (x, y, z, 1) * m without the division by w.
    Vector3 Transform(const Matrix& m) const;
    // (x, y, z, 1) * m divided by w; (0, 0, 0) when w is exactly 0.
    Vector3 TransformCoord(const Matrix& m) const;
    // The upper 3x3 part of m only.
    Vector3 TransformNormal(const Matrix& m) const;

    static Vector3 Hermite(const Vector3& p0, const Vector3& p1, const Vector3& m0, const Vector3& m1, float t)
    {
        return Vector3(math::Hermite(p0.x, p1.x, m0.x, m1.x, t), math::Hermite(p0.y, p1.y, m0.y, m1.y, t),
                       math::Hermite(p0.z, p1.z, m0.z, m1.z, t));
    }
};

inline Vector3 operator*(float s, const Vector3& v) { return v * s; }

inline float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

inline Vector3 Cross(const Vector3& a, const Vector3& b)
{
    return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// a + (b - a) * t, t not clamped (unlike the float form).
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

// Clamped interpolations: a for t <= 0, b for t >= 1.
inline Vector3 LerpVector3(const Vector3& a, const Vector3& b, float t)
{
    if (t <= 0.0f)
        return a;
    if (t >= 1.0f)
        return b;
    return a + (b - a) * t;
}
inline Vector3 LerpPoint(const Vector3& a, const Vector3& b, float t) { return LerpVector3(a, b, t); }

// Rotates x and y about the z axis in place.
inline void RotateZ(Vector3& v, float angle)
{
    const float c = Cos(angle);
    const float s = Sin(angle);
    const float x = v.x * c - v.y * s;
    v.y = v.x * s + v.y * c;
    v.x = x;
}

// Signed angle from a to b seen from +z, in [0, 2*pi); meant for z = 0.
float AngleBetween(Vector3 a, Vector3 b);

} // namespace math
