/*
 * Builds, combines, inverts and splits 4x4 matrices for row vectors, where the first factor of a
 * product acts first. The in-place operators pass the object itself to the static helpers as both
 * operand and destination, so these must stay correct when the two are the same matrix. Decompose
 * and Compose form a pair: both work with the transpose of the quaternion's matrix, and a change
 * to one must be matched in the other.
 */
#include "foundation/Matrix.h"

#include "foundation/Quaternion.h"

#include <cstring>

namespace math {

// Copies the shared identity, which is built through the sixteen-value constructor; building it
// with this one would make the two call each other without end.
Matrix::Matrix() : Matrix(Identity()) {}

Matrix::Matrix(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13, float m20,
               float m21, float m22, float m23, float m30, float m31, float m32, float m33)
    : m{{m00, m01, m02, m03}, {m10, m11, m12, m13}, {m20, m21, m22, m23}, {m30, m31, m32, m33}}
{
}

const Matrix& Matrix::Identity()
{
    static const Matrix identity(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return identity;
}

const Matrix& Matrix::Zero()
{
    static const Matrix zero(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    return zero;
}

void Matrix::Multiply(const Matrix& a, const Matrix& b, Matrix& destination)
{
    // Computed apart so that the destination may alias an operand.
    float product[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            product[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c] +
                            a.m[r][3] * b.m[3][c];
    std::memcpy(destination.m, product, sizeof product);
}

Matrix Matrix::operator*(const Matrix& other) const
{
    Matrix product = *this;
    Multiply(*this, other, product);
    return product;
}

Matrix& Matrix::operator*=(const Matrix& other)
{
    Multiply(*this, other, *this);
    return *this;
}

void Matrix::Add(const Matrix& a, const Matrix& b, Matrix& result)
{
    // Each element is read before its own slot is written and is not needed again, so result may
    // be a or b.
    for (int i = 0; i < 16; ++i)
        (&result.m[0][0])[i] = (&a.m[0][0])[i] + (&b.m[0][0])[i];
}

void Matrix::Subtract(const Matrix& a, const Matrix& b, Matrix& result)
{
    for (int i = 0; i < 16; ++i)
        (&result.m[0][0])[i] = (&a.m[0][0])[i] - (&b.m[0][0])[i];
}

void Matrix::MultiplyScalar(const Matrix& a, float s, Matrix& result)
{
    for (int i = 0; i < 16; ++i)
        (&result.m[0][0])[i] = (&a.m[0][0])[i] * s;
}

Matrix& Matrix::AddInPlace(const Matrix& other)
{
    Add(*this, other, *this);
    return *this;
}

Matrix& Matrix::ScaleInPlace(float s)
{
    MultiplyScalar(*this, s, *this);
    return *this;
}

Matrix Matrix::Lerp(const Matrix& other, float t) const
{
    // Each float is blended by itself, so a blend of two rotations is in general no rotation:
    // halfway between RotationZ(0) and RotationZ(Pi) the upper-left 2x2 part is about zero.
    Matrix result = Zero();
    for (int i = 0; i < 16; ++i) {
        const float a = (&m[0][0])[i];
        (&result.m[0][0])[i] = a + ((&other.m[0][0])[i] - a) * t;
    }
    return result;
}

// Expands by pairs of rows: the twelve minors give both the determinant and the cofactors, which
// are then divided by it. For Scaling(2, 4, 5), s0 is 8 and c5 is 5, so det is 40 and the first
// element becomes 4 * 5 / 40 = 0.5.
bool Matrix::Inverse(Matrix& destination, float* determinant) const
{
    // 2x2 minors of the top two rows (s) and of the bottom two rows (c).
    const float s0 = m[0][0] * m[1][1] - m[1][0] * m[0][1];
    const float s1 = m[0][0] * m[1][2] - m[1][0] * m[0][2];
    const float s2 = m[0][0] * m[1][3] - m[1][0] * m[0][3];
    const float s3 = m[0][1] * m[1][2] - m[1][1] * m[0][2];
    const float s4 = m[0][1] * m[1][3] - m[1][1] * m[0][3];
    const float s5 = m[0][2] * m[1][3] - m[1][2] * m[0][3];
    const float c5 = m[2][2] * m[3][3] - m[3][2] * m[2][3];
    const float c4 = m[2][1] * m[3][3] - m[3][1] * m[2][3];
    const float c3 = m[2][1] * m[3][2] - m[3][1] * m[2][2];
    const float c2 = m[2][0] * m[3][3] - m[3][0] * m[2][3];
    const float c1 = m[2][0] * m[3][2] - m[3][0] * m[2][2];
    const float c0 = m[2][0] * m[3][1] - m[3][0] * m[2][1];

    const float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    if (determinant)
        *determinant = det;
    // Only an exact 0 counts as singular; a tiny determinant still gives an inverse. The
    // determinant is already stored, so the caller gets it in both cases.
    if (det == 0.0f) {
        destination = Zero();
        return false;
    }
    const float inv = 1.0f / det;
    // Finished in a separate matrix because destination may be this matrix, whose elements are
    // read up to the last term.
    const Matrix result(
        (m[1][1] * c5 - m[1][2] * c4 + m[1][3] * c3) * inv, (-m[0][1] * c5 + m[0][2] * c4 - m[0][3] * c3) * inv,
        (m[3][1] * s5 - m[3][2] * s4 + m[3][3] * s3) * inv, (-m[2][1] * s5 + m[2][2] * s4 - m[2][3] * s3) * inv,
        (-m[1][0] * c5 + m[1][2] * c2 - m[1][3] * c1) * inv, (m[0][0] * c5 - m[0][2] * c2 + m[0][3] * c1) * inv,
        (-m[3][0] * s5 + m[3][2] * s2 - m[3][3] * s1) * inv, (m[2][0] * s5 - m[2][2] * s2 + m[2][3] * s1) * inv,
        (m[1][0] * c4 - m[1][1] * c2 + m[1][3] * c0) * inv, (-m[0][0] * c4 + m[0][1] * c2 - m[0][3] * c0) * inv,
        (m[3][0] * s4 - m[3][1] * s2 + m[3][3] * s0) * inv, (-m[2][0] * s4 + m[2][1] * s2 - m[2][3] * s0) * inv,
        (-m[1][0] * c3 + m[1][1] * c1 - m[1][2] * c0) * inv, (m[0][0] * c3 - m[0][1] * c1 + m[0][2] * c0) * inv,
        (-m[3][0] * s3 + m[3][1] * s1 - m[3][2] * s0) * inv, (m[2][0] * s3 - m[2][1] * s1 + m[2][2] * s0) * inv);
    destination = result;
    return true;
}

bool Matrix::IsEqual(const Matrix& other, float eps) const
{
    // The tolerance is absolute, and a NaN fails the test, so a matrix holding one is not equal
    // even to itself.
    for (int i = 0; i < 16; ++i)
        if (!math::IsEqual((&m[0][0])[i], (&other.m[0][0])[i], eps))
            return false;
    return true;
}

void Matrix::Decompose(Vector3& scale, Quaternion& rotation, Vector3& translation) const
{
    // A purely diagonal matrix keeps the signs of its scales, which lengths would lose: diag(-2,
    // 3, 1) gives the scale (-2, 3, 1) and unrotated rows.
    const bool offDiagonal =
        m[0][1] != 0.0f || m[0][2] != 0.0f || m[1][0] != 0.0f || m[1][2] != 0.0f || m[2][0] != 0.0f || m[2][1] != 0.0f;
    if (offDiagonal)
        scale = Vector3(Vector3(m[0][0], m[0][1], m[0][2]).Length(), Vector3(m[1][0], m[1][1], m[1][2]).Length(),
                        Vector3(m[2][0], m[2][1], m[2][2]).Length());
    else
        scale = Vector3(m[0][0], m[1][1], m[2][2]);

    // The rows divided by their scales. A row scaled to 0 (a node shrunk away)
    // has no direction of its own: it is rebuilt from the other two, so the
    // rotation stays finite and Compose still gives the matrix back.
    Vector3 rows[3];
    const float scales[3] = {scale.x, scale.y, scale.z};
    for (int i = 0; i < 3; ++i)
        rows[i] = scales[i] != 0.0f ? Vector3(m[i][0], m[i][1], m[i][2]) * (1.0f / scales[i]) : Vector3();
    // Runs after the division loop because it needs the other two rows already divided. The
    // indices go round in order (row 1 is row 2 x row 0), which keeps the three rows right-handed.
    for (int i = 0; i < 3; ++i)
        if (scales[i] == 0.0f)
            rows[i] = Cross(rows[(i + 1) % 3], rows[(i + 2) % 3]);

    // Compose puts in the transpose of the quaternion's matrix, so the
    // quaternion is that of the transposed rows.
    const Matrix transposed(rows[0].x, rows[1].x, rows[2].x, 0.0f,
                            rows[0].y, rows[1].y, rows[2].y, 0.0f,
                            rows[0].z, rows[1].z, rows[2].z, 0.0f,
                            0.0f, 0.0f, 0.0f, 1.0f);
    rotation = Quaternion::FromRotationMatrix(transposed);
    translation = GetTranslation();
}

Matrix Matrix::Compose(const Vector3& scale, const Quaternion& rotation, const Vector3& translation)
{
    const Matrix r = rotation.ToMatrix();
    // The scale is dropped only when all three parts are near 1: (1.0005, 1, 1) counts as 1, but
    // (1.0005, 2, 1) is used as it stands, 1.0005 included.
    const bool unscaled = std::fabs(scale.x - 1.0f) <= 0.001f && std::fabs(scale.y - 1.0f) <= 0.001f &&
                          std::fabs(scale.z - 1.0f) <= 0.001f;
    const Vector3 s = unscaled ? Vector3(1.0f) : scale;
    return Matrix(s.x * r.m[0][0], s.x * r.m[1][0], s.x * r.m[2][0], 0.0f,
                  s.y * r.m[0][1], s.y * r.m[1][1], s.y * r.m[2][1], 0.0f,
                  s.z * r.m[0][2], s.z * r.m[1][2], s.z * r.m[2][2], 0.0f,
                  translation.x, translation.y, translation.z, 1.0f);
}

Matrix Matrix::RotationX(float angle)
{
    // The angle is in radians. A positive one turns +Y towards +Z: at Pi / 2 the row vector (0, 1,
    // 0) picks out the second row, about (0, 0, 1).
    const float c = Cos(angle), s = Sin(angle);
    return Matrix(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
}

Matrix Matrix::RotationY(float angle)
{
    const float c = Cos(angle), s = Sin(angle);
    return Matrix(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
}

Matrix Matrix::RotationZ(float angle)
{
    const float c = Cos(angle), s = Sin(angle);
    return Matrix(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

Matrix Matrix::RotationYawPitchRoll(float yaw, float pitch, float roll)
{
    // The quaternion's matrix is taken as it is, whereas Compose transposes it, so the same
    // quaternion handed to Compose gives the opposite turn.
    return Quaternion::FromYawPitchRoll(yaw, pitch, roll).ToMatrix();
}

Matrix Matrix::RotationFromAngles(const Vector3& angles) { return RotationYawPitchRoll(angles.y, angles.x, angles.z); }

Matrix Matrix::Scaling(float sx, float sy, float sz) { return Matrix(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1); }

Matrix Matrix::Translation(float x, float y, float z) { return Matrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1); }

} // namespace math
