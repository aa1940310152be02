/*
 * Multiplies row vectors by 4x4 matrices, with or without translation and the division by w, and
 * measures the angle between vectors.
 */
#include "foundation/Vector3.h"

#include "foundation/Matrix.h"

namespace math {

Vector3 Vector3::Transform(const Matrix& m) const
{
    return Vector3(x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0],
                   x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1],
                   x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2] + m.m[3][2]);
}

Vector3 Vector3::TransformCoord(const Matrix& m) const
{
    const float w = x * m.m[0][3] + y * m.m[1][3] + z * m.m[2][3] + m.m[3][3];
    if (w == 0.0f)
        return Vector3();
    return Transform(m) * (1.0f / w);
}

Vector3 Vector3::TransformNormal(const Matrix& m) const
{
    return Vector3(x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0], x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1],
                   x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2]);
}

float AngleBetween(Vector3 a, Vector3 b)
{
    a.Normalize();
    b.Normalize();
    // Rounding can push the dot product slightly past 1, where acos gives NaN.
    const float angle = static_cast<float>(std::acos(Clamp(-1.0f, 1.0f, Dot(a, b))));
    // From (1, 0, 0) to (0, -1, 0) the cross z is -1, so the quarter turn becomes three quarters.
    return Cross(a, b).z < 0.0f ? TwoPi - angle : angle;
}

} // namespace math
