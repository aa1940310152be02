/*
 * Converts rotations between angles, matrices and quaternions, and blends two of them. The
 * matrices are laid out for row vectors: a quarter turn about z makes row 0 equal to (0, 1, 0).
 * FromRotationMatrix reads its differences and sums in that same layout, so a sign changed in
 * ToMatrix must change there too.
 */
#include "foundation/Quaternion.h"

namespace math {

// The product of three half-angle rotations, applied as roll about z, then pitch about x, then yaw
// about y.
Quaternion Quaternion::FromYawPitchRoll(float yaw, float pitch, float roll)
{
    const float sy = Sin(yaw * 0.5f), cy = Cos(yaw * 0.5f);
    const float sp = Sin(pitch * 0.5f), cp = Cos(pitch * 0.5f);
    const float sr = Sin(roll * 0.5f), cr = Cos(roll * 0.5f);
    return Quaternion(cy * sp * cr + sy * cp * sr, sy * cp * cr - cy * sp * sr, cy * cp * sr - sy * sp * cr,
                      cy * cp * cr + sy * sp * sr);
}

Quaternion Quaternion::FromRotationMatrix(const Matrix& r)
{
    // Inverse of ToMatrix: start from the largest of w, x, y, z to keep the
    // square root and the division well conditioned.
    const auto& m = r.m;
    const float trace = m[0][0] + m[1][1] + m[2][2];
    Quaternion q;
    // The trace equals 4w² - 1, so a positive one keeps w above 0.5 and the divisor away from
    // zero. A half turn about x has the diagonal 1, -1, -1 and trace -1; it takes the next branch,
    // where s = 4, x = 1 and w = 0.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f; // 4w
        q.w = 0.25f * s;
        q.x = (m[1][2] - m[2][1]) / s;
        q.y = (m[2][0] - m[0][2]) / s;
        q.z = (m[0][1] - m[1][0]) / s;
    } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        const float s = std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]) * 2.0f; // 4x
        q.x = 0.25f * s;
        q.w = (m[1][2] - m[2][1]) / s;
        q.y = (m[0][1] + m[1][0]) / s;
        q.z = (m[2][0] + m[0][2]) / s;
    } else if (m[1][1] > m[2][2]) {
        const float s = std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]) * 2.0f; // 4y
        q.y = 0.25f * s;
        q.w = (m[2][0] - m[0][2]) / s;
        q.x = (m[0][1] + m[1][0]) / s;
        q.z = (m[1][2] + m[2][1]) / s;
    } else {
        const float s = std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]) * 2.0f; // 4z
        q.z = 0.25f * s;
        q.w = (m[0][1] - m[1][0]) / s;
        q.x = (m[2][0] + m[0][2]) / s;
        q.y = (m[1][2] + m[2][1]) / s;
    }
    // Takes out the rounding error left by the matrix elements.
    const float length = std::sqrt(q.Dot(q));
    if (length > 0.0f) {
        const float inv = 1.0f / length;
        q = Quaternion(q.x * inv, q.y * inv, q.z * inv, q.w * inv);
    }
    return q;
}

Matrix Quaternion::ToMatrix() const
{
    return Matrix(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + z * w), 2.0f * (x * z - y * w), 0.0f,
                  2.0f * (x * y - z * w), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + x * w), 0.0f,
                  2.0f * (x * z + y * w), 2.0f * (y * z - x * w), 1.0f - 2.0f * (x * x + y * y), 0.0f,
                  0.0f, 0.0f, 0.0f, 1.0f);
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t)
{
    float d = a.Dot(b);
    Quaternion target = b;
    // q and -q are the same rotation, so negating b turns the longer way into the shorter.
    if (d < 0.0f) {
        d = -d;
        target = Quaternion(-b.x, -b.y, -b.z, -b.w);
    }
    float wa = 1.0f - t;
    float wb = t;
    // Nearly equal rotations keep the linear weights, since sin(theta) would be close to zero.
    // This also keeps a dot product rounded above 1 out of acos.
    if (1.0f - d > 0.00001f) {
        const float theta = static_cast<float>(std::acos(d));
        const float invSin = 1.0f / Sin(theta);
        wa = Sin((1.0f - t) * theta) * invSin;
        wb = Sin(t * theta) * invSin;
    }
    return Quaternion(wa * a.x + wb * target.x, wa * a.y + wb * target.y, wa * a.z + wb * target.z,
                      wa * a.w + wb * target.w);
}

} // namespace math
