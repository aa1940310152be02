/*
 * Checks matrix and quaternion arithmetic against values worked out by hand or rebuilt from
 * simpler calls. The tests hold to the row-vector convention: a point stands to the left of the
 * matrix, the translation sits in row 3, and the left factor of a product acts first. The builders
 * and products checked in their own tests also supply the expected values for composing and
 * decomposing. EXPECT_EQ on whole matrices and vectors goes through their own comparison, which
 * allows a small tolerance, so finer checks are made on single floats.
 */
#include "foundation/Matrix.h"
#include "foundation/Quaternion.h"

#include <gtest/gtest.h>

#include <ostream>

using math::Matrix;
using math::Quaternion;
using math::Vector3;

namespace math {
// Readable failures.
void PrintTo(const Matrix& m, std::ostream* os)
{
    for (int r = 0; r < 4; ++r)
        *os << (r ? " | " : "") << m.m[r][0] << ' ' << m.m[r][1] << ' ' << m.m[r][2] << ' ' << m.m[r][3];
}
// GoogleTest finds these overloads by argument-dependent lookup, so they have to stay in the
// namespace of the types they print.
void PrintTo(const Vector3& v, std::ostream* os) { *os << '(' << v.x << ", " << v.y << ", " << v.z << ')'; }
void PrintTo(const Quaternion& q, std::ostream* os) { *os << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')'; }
} // namespace math

namespace {

// Affine and deliberately lopsided: the upper 3x3 is not symmetric, so swapping rows and columns
// changes the results. Its determinant is 25 and its translation is (5, -6, 7), numbers the tests
// below rely on.
const Matrix general(2, 1, 0, 0, 0, 3, 1, 0, 1, 0, 4, 0, 5, -6, 7, 1);

// Swaps rows and columns of the rotation part. The fourth row and column keep what the default
// constructor put there, which is the identity.
Matrix Transposed3x3(const Matrix& m)
{
    Matrix t;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            t.m[r][c] = m.m[c][r];
    return t;
}

} // namespace

TEST(MathMatrix, DefaultsAndIdentity)
{
    EXPECT_EQ(Matrix(), Matrix::Identity());
    Matrix m = general;
    EXPECT_EQ(m.SetIdentity(), Matrix::Identity());
    // The implicit conversion exposes the elements row by row, so the index is 4 * row + column: 1
    // is row 0, column 1, and 12 is row 3, column 0.
    const float* elements = general;
    EXPECT_EQ(elements[1], 1.0f);
    EXPECT_EQ(elements[12], 5.0f); // row 3, column 0: the translation
    EXPECT_EQ(general.GetTranslation(), Vector3(5, -6, 7));
    EXPECT_EQ(Quaternion().ToMatrix(), Matrix::Identity());
}

TEST(MathMatrix, ProductAppliesTheLeftMatrixFirst)
{
    // The origin is first moved to (1, 0, 0) and then turned onto (0, 1, 0). In the opposite order
    // the turn would leave the origin alone and the result would be (1, 0, 0).
    const Matrix moveThenTurn = Matrix::Translation(1, 0, 0) * Matrix::RotationZ(math::Pi / 2);
    EXPECT_EQ(Vector3(0, 0, 0).Transform(moveThenTurn), Vector3(0, 1, 0));

    // Both operands and the destination are the same object here, so the product must not read
    // elements it has already overwritten.
    Matrix square = general;
    square *= square;
    Matrix expected;
    Matrix::Multiply(general, general, expected);
    EXPECT_EQ(square, expected);
    EXPECT_FLOAT_EQ(expected.m[0][0], 2 * 2 + 1 * 0 + 0 * 1 + 0 * 5);
    EXPECT_FLOAT_EQ(expected.m[3][1], 5 * 1 + -6 * 3 + 7 * 0 + 1 * -6);

    // The same hazard for the static form, with the output also being the left input.
    Matrix aliased = general;
    Matrix::Multiply(aliased, Matrix::Scaling(2, 2, 2), aliased);
    EXPECT_EQ(aliased, general * Matrix::Scaling(2, 2, 2));
}

TEST(MathMatrix, ElementwiseArithmetic)
{
    Matrix sum, difference, scaled;
    Matrix::Add(general, Matrix::Identity(), sum);
    Matrix::Subtract(sum, Matrix::Identity(), difference);
    EXPECT_EQ(difference, general);
    EXPECT_FLOAT_EQ(sum.m[0][0], 3);
    Matrix::MultiplyScalar(general, 2, scaled);
    Matrix accumulated = general;
    accumulated.AddInPlace(general);
    EXPECT_EQ(accumulated, scaled);
    accumulated /= 2;
    EXPECT_EQ(accumulated, general);
    accumulated *= 2;
    EXPECT_EQ(accumulated, scaled);
    // Element [3][0] runs from 5 to 10, so halfway gives 7.5 and a factor of 2 goes on to 15.
    EXPECT_EQ(general.Lerp(scaled, 0.5f).m[3][0], 7.5f);
    EXPECT_EQ(general.Lerp(scaled, 2.0f).m[3][0], 15.0f); // not clamped
}

TEST(MathMatrix, InequalityUsesTheTolerance)
{
    // The nudged element starts at 0, so the small steps are not lost to rounding. A difference of
    // 0.000005 is still equal, about 0.000105 is not, and IsEqual replaces the built-in tolerance
    // with its own argument.
    Matrix nudged = general;
    nudged.m[2][1] += 0.000005f;
    EXPECT_FALSE(nudged != general);
    nudged.m[2][1] += 0.0001f;
    EXPECT_TRUE(nudged != general);
    EXPECT_TRUE(nudged.IsEqual(general, 0.001f));
}

TEST(MathMatrix, InverseAndDeterminant)
{
    Matrix inverse;
    float determinant = 0;
    EXPECT_TRUE(general.Inverse(inverse, &determinant));
    EXPECT_FLOAT_EQ(determinant, 25); // 2*12 - 1*(-1) for the upper 3x3
    EXPECT_TRUE((general * inverse).IsEqual(Matrix::Identity(), 1e-5f));
    EXPECT_TRUE((inverse * general).IsEqual(Matrix::Identity(), 1e-5f));

    // Rows 0 and 1 are identical, which makes the determinant exactly 0.
    const Matrix twoEqualRows(1, 2, 3, 4, 1, 2, 3, 4, 0, 1, 0, 0, 0, 0, 1, 1);
    // Starts out filled, so the comparison with Zero() proves that a failed inversion overwrites
    // its output instead of leaving the old contents.
    Matrix singular = general;
    EXPECT_FALSE(twoEqualRows.Inverse(singular, &determinant));
    EXPECT_EQ(determinant, 0);
    EXPECT_EQ(singular, Matrix::Zero());
    EXPECT_FALSE(twoEqualRows.Inverse(singular)); // the determinant is optional
}

TEST(MathMatrix, Builders)
{
    const float quarter = math::Pi / 2;
    // The three checks fix the sense of positive turns: x goes to y about z, y goes to z about x,
    // and z goes to x about y.
    EXPECT_EQ(Vector3(1, 0, 0).Transform(Matrix::RotationZ(quarter)), Vector3(0, 1, 0));
    EXPECT_EQ(Vector3(0, 1, 0).Transform(Matrix::RotationX(quarter)), Vector3(0, 0, 1));
    EXPECT_EQ(Vector3(0, 0, 1).Transform(Matrix::RotationY(quarter)), Vector3(1, 0, 0));
    EXPECT_EQ(Vector3(1, 2, 3).Transform(Matrix::Scaling(2, 3, 4)), Vector3(2, 6, 12));
    EXPECT_EQ(Matrix::Scaling(Vector3(2, 3, 4)), Matrix::Scaling(2, 3, 4));
    EXPECT_EQ(Vector3(1, 2, 3).Transform(Matrix::Translation(Vector3(1, 1, -3))), Vector3(2, 3, 0));
    // A direction ignores the translation row, so moving by 9 changes nothing.
    EXPECT_EQ(Vector3(1, 2, 3).TransformNormal(Matrix::Translation(9, 9, 9)), Vector3(1, 2, 3));

    // Yaw about y, pitch about x, roll about z; roll applies first.
    const float yaw = 0.3f, pitch = -0.7f, roll = 1.1f;
    EXPECT_EQ(Matrix::RotationYawPitchRoll(yaw, 0, 0), Matrix::RotationY(yaw));
    EXPECT_EQ(Matrix::RotationYawPitchRoll(0, pitch, 0), Matrix::RotationX(pitch));
    EXPECT_EQ(Matrix::RotationYawPitchRoll(0, 0, roll), Matrix::RotationZ(roll));
    EXPECT_EQ(Matrix::RotationYawPitchRoll(yaw, pitch, roll),
              Matrix::RotationZ(roll) * Matrix::RotationX(pitch) * Matrix::RotationY(yaw));
    // The vector holds the angles by axis (pitch in x, yaw in y, roll in z), while the other
    // builder takes yaw first.
    EXPECT_EQ(Matrix::RotationFromAngles(Vector3(pitch, yaw, roll)), Matrix::RotationYawPitchRoll(yaw, pitch, roll));
}

TEST(MathMatrix, ComposeUsesTheTransposedRotation)
{
    const Quaternion q = Quaternion::FromYawPitchRoll(0.4f, 0.2f, -0.9f);
    const Vector3 t(1, 2, 3);
    // For a unit quaternion the transpose is also the inverse, so Compose turns the opposite way
    // to ToMatrix(). Using ToMatrix() directly in place of Compose would reverse the rotation.
    Matrix expected = Transposed3x3(q.ToMatrix());
    expected.m[3][0] = 1;
    expected.m[3][1] = 2;
    expected.m[3][2] = 3;
    EXPECT_EQ(Matrix::Compose(Vector3(1), q, t), expected);
    EXPECT_EQ(Matrix::Compose(Vector3(1.0005f, 1, 1), q, t), expected); // within 0.001 of 1: no scale
    // The scale acts before the rotation, so a factor of 2 on x doubles row 0 and leaves row 1 as
    // it was.
    const Matrix scaled = Matrix::Compose(Vector3(2, 1, 1), q, t);
    EXPECT_FLOAT_EQ(scaled.m[0][1], 2 * expected.m[0][1]);
    EXPECT_FLOAT_EQ(scaled.m[1][1], expected.m[1][1]);
}

TEST(MathMatrix, DecomposeThenComposeGivesTheMatrixBack)
{
    const struct
    {
        Vector3 scale, angles, translation;
    } cases[] = {
        {Vector3(1), Vector3(0, 0, 0), Vector3(0)},
        {Vector3(1), Vector3(0.5f, 0, 0), Vector3(3, -4, 5)},
        {Vector3(1), Vector3(0, 2.5f, 0), Vector3(0)},
        {Vector3(1), Vector3(0, 0, -1.2f), Vector3(10, 0, 0)},
        {Vector3(1), Vector3(3.1f, 0, 0), Vector3(0)},       // near a half turn: w near 0
        {Vector3(1), Vector3(0, 3.14159f, 0), Vector3(0)},
        {Vector3(1), Vector3(0.3f, -2.0f, 2.9f), Vector3(-7, 8, 9)},
        {Vector3(2, 3, 0.5f), Vector3(0.3f, 1.0f, -0.4f), Vector3(1, 1, 1)},
        {Vector3(1.01f, 0.5f, 4), Vector3(0, 0, 1.5f), Vector3(0)},
        {Vector3(0.25f, 0.25f, 0.25f), Vector3(2.0f, 0.1f, 3.0f), Vector3(0, -5, 0)},
        // Shrunk to nothing along one axis: the rotation stays finite.
        {Vector3(0, 1, 1), Vector3(0, 0, 0), Vector3(2, 0, 0)},
        {Vector3(0, 1, 1), Vector3(0.3f, 1.0f, -0.4f), Vector3(0)},
        {Vector3(1.5f, 0, 2), Vector3(-1.2f, 0.2f, 2.5f), Vector3(4, 4, 4)},
    };
    for (const auto& c : cases) {
        // Scale, then rotation, then translation is the order Compose has to reproduce from the
        // parts that Decompose returns.
        const Matrix m = Matrix::Scaling(c.scale) * Matrix::RotationFromAngles(c.angles) * Matrix::Translation(c.translation);
        Vector3 scale, translation;
        // Starts far from unit length, so a component that Decompose failed to write would show up
        // in the length check below.
        Quaternion rotation(9, 9, 9, 9);
        m.Decompose(scale, rotation, translation);
        EXPECT_TRUE(scale.IsEqual(c.scale, 1e-5f)) << testing::PrintToString(scale);
        EXPECT_EQ(translation, c.translation);
        EXPECT_NEAR(rotation.Dot(rotation), 1, 1e-5);
        // The rebuilt matrices are compared, not the quaternions, because q and -q stand for the
        // same rotation and either is a valid answer.
        EXPECT_TRUE(Matrix::Compose(scale, rotation, translation).IsEqual(m, 1e-5f))
            << testing::PrintToString(c.angles) << ' ' << testing::PrintToString(rotation);
    }
}

TEST(MathMatrix, DecomposeScaleSigns)
{
    Vector3 scale, translation;
    Quaternion rotation;
    Matrix::Scaling(-2, 3, 1).Decompose(scale, rotation, translation);
    EXPECT_EQ(scale, Vector3(-2, 3, 1)); // diagonal: signs kept
    EXPECT_EQ(rotation, Quaternion());

    (Matrix::Scaling(-2, 3, 1) * Matrix::RotationZ(0.5f)).Decompose(scale, rotation, translation);
    // Row 0 is (-2 cos, -2 sin, 0), whose length is 2: the minus sign cannot be recovered from a
    // length and ends up in the rotation.
    EXPECT_EQ(scale, Vector3(2, 3, 1)); // rotated: row lengths
}

TEST(MathMatrix, QuaternionFromAndToMatrix)
{
    const Quaternion q = Quaternion::FromYawPitchRoll(0.8f, -0.3f, 2.2f);
    EXPECT_NEAR(q.Dot(q), 1, 1e-6);
    const Quaternion back = Quaternion::FromRotationMatrix(q.ToMatrix());
    // The way back through a matrix loses the overall sign of the quaternion, so both signs are
    // accepted.
    EXPECT_TRUE(back.IsEqual(q, 1e-5f) || back.IsEqual(Quaternion(-q.x, -q.y, -q.z, -q.w), 1e-5f));
    // A quaternion stores half the angle, hence Pi / 4 for a quarter turn.
    EXPECT_EQ(Quaternion::FromYawPitchRoll(0, 0, math::Pi / 2), Quaternion(0, 0, std::sin(math::Pi / 4), std::cos(math::Pi / 4)));
}

TEST(MathMatrix, SlerpTakesTheShorterWay)
{
    const Quaternion q = Quaternion::FromYawPitchRoll(0, 0, 1.0f);
    const Quaternion minusQ(-q.x, -q.y, -q.z, -q.w);
    // The dot product of the two is -1. Unless one of them is negated first, the halfway blend
    // would cancel to zero instead of giving q.
    EXPECT_EQ(Quaternion::Slerp(q, minusQ, 0.5f), q);

    const Quaternion quarter = Quaternion::FromYawPitchRoll(0, 0, math::Pi / 2);
    EXPECT_EQ(Quaternion::Slerp(Quaternion(), quarter, 0.5f), Quaternion::FromYawPitchRoll(0, 0, math::Pi / 4));
    EXPECT_EQ(Quaternion::Slerp(Quaternion(), quarter, 0.0f), Quaternion());
    EXPECT_EQ(Quaternion::Slerp(Quaternion(), quarter, 1.0f), quarter);

    // Nearly equal rotations interpolate linearly.
    const Quaternion a(0, 0, 0, 1), b(0.001f, 0, 0, 0.9999995f);
    // With a dot product of about 0.9999995 the sine that the spherical formula divides by is
    // close to zero; the linear blend gives 0.5 * 0.001 for x.
    const Quaternion mid = Quaternion::Slerp(a, b, 0.5f);
    EXPECT_FLOAT_EQ(mid.x, 0.0005f);
}
