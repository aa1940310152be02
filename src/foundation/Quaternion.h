#pragma once

#include "foundation/Matrix.h"

namespace math {

// Rotation quaternion, vector part first. The default is the identity.
class Quaternion
{
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    Quaternion() = default;
    Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static Quaternion FromYawPitchRoll(float yaw, float pitch, float roll);
    // The unit quaternion whose ToMatrix is the given pure rotation (upper 3x3).
    static Quaternion FromRotationMatrix(const Matrix& rotation);

    // Rotation matrix of a unit quaternion.
    Matrix ToMatrix() const;

    // Spherical interpolation the shorter way round; not normalised afterwards.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);

    float Dot(const Quaternion& o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }

    bool IsEqual(const Quaternion& o, float eps) const
    {
        return math::IsEqual(x, o.x, eps) && math::IsEqual(y, o.y, eps) && math::IsEqual(z, o.z, eps) &&
               math::IsEqual(w, o.w, eps);
    }
    bool operator==(const Quaternion& o) const { return IsEqual(o, Epsilon); }
    bool operator!=(const Quaternion& o) const { return !IsEqual(o, Epsilon); }
};

} // namespace math
