#pragma once

#include "foundation/Vector3.h"

namespace math {

class Quaternion;

// 4x4 float matrix, stored row by row. Points are row vectors multiplied on
// the left (v' = v * M), the translation sits in the last row, and A * B
// applies A first. The builders give the same matrices as the usual
// Direct3D-style helpers.
class Matrix
{
public:
    float m[4][4];

    // The identity.
    Matrix();
    Matrix(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13, float m20,
           float m21, float m22, float m23, float m30, float m31, float m32, float m33);

    static const Matrix& Identity();
    static const Matrix& Zero();

    Matrix& SetIdentity() { return *this = Identity(); }

    // The sixteen floats in row order, for handing to the device.
    operator float*() { return &m[0][0]; }
    operator const float*() const { return &m[0][0]; }

    // destination = a * b; the destination may be one of the operands.
    static void Multiply(const Matrix& a, const Matrix& b, Matrix& destination);
    Matrix operator*(const Matrix& other) const;
    Matrix& operator*=(const Matrix& other);

    static void Add(const Matrix& a, const Matrix& b, Matrix& result);
    static void Subtract(const Matrix& a, const Matrix& b, Matrix& result);
    static void MultiplyScalar(const Matrix& a, float s, Matrix& result);
    Matrix& AddInPlace(const Matrix& other);
    Matrix& ScaleInPlace(float s);
    Matrix& operator*=(float s) { return ScaleInPlace(s); }
    Matrix& operator/=(float s) { return ScaleInPlace(1.0f / s); }

    // this + (other - this) * t, t not clamped.
    Matrix Lerp(const Matrix& other, float t) const;

    // destination = the inverse; the all-zero matrix when the determinant is
    // exactly 0. Returns whether the matrix was invertible.
    bool Inverse(Matrix& destination, float* determinant = nullptr) const;

    bool IsEqual(const Matrix& other, float eps) const;
    bool operator==(const Matrix& other) const { return IsEqual(other, Epsilon); }
    bool operator!=(const Matrix& other) const { return !IsEqual(other, Epsilon); }

    Vector3 GetTranslation() const { return Vector3(m[3][0], m[3][1], m[3][2]); }

    // Splits into scale, rotation and translation so that Compose of the
    // three parts gives this matrix back (for a positive determinant).
    void Decompose(Vector3& scale, Quaternion& rotation, Vector3& translation) const;
    // Scale, then the rotation (the transpose of the quaternion's matrix),
    // then the translation; scales within 0.001 of 1 are left out.
    static Matrix Compose(const Vector3& scale, const Quaternion& rotation, const Vector3& translation);

    static Matrix RotationX(float angle);
    static Matrix RotationY(float angle);
    static Matrix RotationZ(float angle);
    static Matrix RotationYawPitchRoll(float yaw, float pitch, float roll);
    // yaw = angles.y, pitch = angles.x, roll = angles.z.
    static Matrix RotationFromAngles(const Vector3& angles);
    static Matrix Scaling(float sx, float sy, float sz);
    static Matrix Scaling(const Vector3& s) { return Scaling(s.x, s.y, s.z); }
    static Matrix Translation(float x, float y, float z);
    static Matrix Translation(const Vector3& t) { return Translation(t.x, t.y, t.z); }
};

} // namespace math
