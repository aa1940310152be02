// Matrix modes and stacks, the texture-transform rules, projections, 2D mode
// and point projection. State only: no window needed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

#include "render/RenderDeviceImpl.h"

namespace {

using math::Matrix;
using math::Vector3;
using Render::RenderDeviceImpl;

// The tolerance is absolute and applies to each element, so rounding in the last digits passes.
// EXPECT rather than ASSERT reports every differing element in one run, named by row and column.
void ExpectNear(const Matrix& expected, const Matrix& actual)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(expected.m[r][c], actual.m[r][c], 1e-5f) << "m" << r << c;
}

// Transforms as GetWorldViewProjectionMatrix sees them: world only with the
// default identity projection.
Matrix World(const RenderDeviceImpl& d) { return d.GetWorldMatrix(); }

// World is given a value and one saved entry first, so a call that fell through to the world
// matrix or its stack would show up in the checks after the loop.
TEST(MatrixModes, ModesOutsideTheRangeChangeNothing)
{
    RenderDeviceImpl d;
    d.SetMatrixMode(Render::MATRIX_WORLD);
    d.Translate(Vector3(1, 2, 3));
    d.PushMatrix();
    const Matrix world = World(d);
    const Matrix viewProjection = d.GetViewProjectionMatrix();
    for (int mode : {0, 11, -1, 100}) {
        // The setter stores even a mode outside the range, as the getter confirms, so each matrix
        // call has to check the mode itself before it touches a matrix or stack.
        d.SetMatrixMode(mode);
        EXPECT_EQ(mode, d.GetMatrixMode());
        d.LoadIdentity();
        d.LoadMatrix(Matrix::Scaling(5, 5, 5));
        d.MultMatrix(Matrix::Scaling(5, 5, 5));
        d.Translate(Vector3(9, 9, 9));
        d.Rotate(Vector3(0, 0, 1), 45);
        d.Scale(2, 2, 2);
        d.ScaleUniform(3);
        d.PushMatrix();
        d.PopMatrix();
        // One pop more than pushes: balanced calls would leave the world stack's depth at 1 even
        // if they worked on the wrong stack, while this extra pop would take it to 0.
        d.PopMatrix();
        EXPECT_EQ(0, d.GetMatrixStackDepth(mode));
    }
    ExpectNear(world, World(d));
    ExpectNear(viewProjection, d.GetViewProjectionMatrix());
    EXPECT_EQ(1, d.GetMatrixStackDepth(Render::MATRIX_WORLD));
}

TEST(MatrixModes, EachModeHasItsOwnStack)
{
    RenderDeviceImpl d;
    d.SetMatrixMode(5);  // texture stage 2
    d.Translate(Vector3(0.25f, 0.5f, 0));
    d.PushMatrix();
    EXPECT_EQ(1, d.GetMatrixStackDepth(5));
    EXPECT_EQ(0, d.GetMatrixStackDepth(3));
    EXPECT_EQ(0, d.GetMatrixStackDepth(Render::MATRIX_WORLD));
    d.LoadIdentity();
    d.PopMatrix();
    EXPECT_EQ(0, d.GetMatrixStackDepth(5));
    d.PopMatrix();  // empty: nothing happens

    d.SetMatrixMode(Render::MATRIX_WORLD);
    d.Translate(Vector3(4, 0, 0));
    d.PushMatrix();
    d.LoadIdentity();
    d.PopMatrix();
    ExpectNear(Matrix::Translation(4, 0, 0), World(d));
    // The stack is empty again here. The pop must keep the current transform, x offset 4, and not
    // load an identity or a stale entry.
    d.PopMatrix();
    ExpectNear(Matrix::Translation(4, 0, 0), World(d));
}

// World and projection multiply the new factor in front.
TEST(MatrixModes, NewFactorsApplyBeforeTheTransform)
{
    RenderDeviceImpl d;
    d.SetMatrixMode(Render::MATRIX_WORLD);
    d.Translate(Vector3(10, 0, 0));
    d.ScaleUniform(2);  // applied before the translation
    // The point (1, 1, 0) is scaled to (2, 2, 0) and then moved to (12, 2, 0). The opposite order
    // would give x = 22.
    Vector3 p = Vector3(1, 1, 0).TransformCoord(World(d));
    EXPECT_NEAR(12, p.x, 1e-5f);
    EXPECT_NEAR(2, p.y, 1e-5f);
    d.LoadIdentity();
    // The angle is in degrees, and a positive turn about z takes +x to +y.
    d.Rotate(Vector3(0, 0, 1), 90);
    p = Vector3(1, 0, 0).TransformCoord(World(d));
    EXPECT_NEAR(0, p.x, 1e-5f);
    EXPECT_NEAR(1, p.y, 1e-5f);
    d.LoadIdentity();
    d.Scale(1, 2, 3);
    d.MultMatrix(Matrix::Translation(0, 0, 1));
    // z goes 1 + 1 = 2, then 2 * 3 = 6. Scaling first would give 1 * 3 + 1 = 4.
    p = Vector3(1, 1, 1).TransformCoord(World(d));
    EXPECT_NEAR(1, p.x, 1e-5f);
    EXPECT_NEAR(2, p.y, 1e-5f);
    EXPECT_NEAR(6, p.z, 1e-5f);  // the multiplied translation comes first, then the scale
}

// Translate takes a shortcut for most matrices; it must give the full
// product's floats exactly, signed zeros and non-finite entries included.
TEST(MatrixModes, TranslateMatchesTheFullProductBitForBit)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Matrix negativeZero = Matrix::Scaling(2, 3, 1);
    // In a sum of products, -0 plus +0 is +0, so the full product can lose this sign, while a
    // shortcut that merely copies the row would keep it.
    negativeZero.m[0][1] = -0.0f;
    negativeZero.m[2][3] = -0.0f;
    Matrix offsetNegativeZero = Matrix::Translation(-0.0f, 5, -0.0f);
    Matrix infinite = Matrix::Identity();
    // Zero times infinity is NaN, so the full product spreads this entry to other rows of its
    // column. A shortcut that skips the zero factors would miss that.
    infinite.m[1][0] = inf;
    Matrix notANumber = Matrix::Identity();
    notANumber.m[3][2] = nan;
    const Matrix turned = Matrix::RotationZ(0.7f) * Matrix::Scaling(1.5f, -0.25f, 3) * Matrix::Translation(7, -3, 2);
    const Matrix matrices[] = {Matrix::Identity(), turned, negativeZero, offsetNegativeZero, infinite, notANumber};
    const Vector3 offsets[] = {Vector3(0.1f, -1e7f, 3), Vector3(-0.0f, 0, 0), Vector3(nan, 1, inf), Vector3(1e-30f, 1e30f, 0)};
    for (std::size_t i = 0; i < std::size(matrices); ++i)
        for (std::size_t j = 0; j < std::size(offsets); ++j) {
            RenderDeviceImpl d;
            d.SetMatrixMode(Render::MATRIX_WORLD);
            d.LoadMatrix(matrices[i]);
            d.Translate(offsets[j]);
            const Matrix expected = Matrix::Translation(offsets[j]) * matrices[i];
            const Matrix actual = World(d);
            // Bytes are compared because float equality would fail on matching NaNs and would
            // accept -0 for +0.
            EXPECT_EQ(0, std::memcmp(expected.m, actual.m, sizeof expected.m)) << "matrix " << i << ", offset " << j;
        }
}

TEST(Projections, OrthoMapsTheTargetOntoClipSpaceWithoutAShift)
{
    RenderDeviceImpl d;
    d.SetOrthoProjection(800, 600, -1000, 1000);
    const Matrix p = d.GetViewProjectionMatrix();
    // x maps to 2x / 800 - 1, so 0 gives -1 and 800 gives 1. Depth maps to z / 2000 + 0.5, so
    // -1000 gives 0 and 1000 gives 1.
    ExpectNear(Matrix(2.0f / 800, 0, 0, 0, 0, 2.0f / 600, 0, 0, 0, 0, 1.0f / 2000, 0, -1, -1, 0.5f, 1), p);
    const Vector3 corner = Vector3(800, 600, 1000).TransformCoord(p);
    EXPECT_NEAR(1, corner.x, 1e-6f);
    EXPECT_NEAR(1, corner.y, 1e-6f);
    EXPECT_NEAR(1, corner.z, 1e-6f);
}

TEST(Projections, PerspectiveAndLookAt)
{
    RenderDeviceImpl d;
    d.SetPerspectiveProjection(-1, 1, -0.75f, 0.75f, 1, 100);
    // Clip w is -z. At the near plane, z = -1, depth is 0; at the far plane, z = -100, it is 100 /
    // 100 = 1.
    ExpectNear(Matrix(1, 0, 0, 0, 0, 1.0f / 0.75f, 0, 0, 0, 0, 100.0f / -99.0f, -1, 0, 0, 100.0f / -99.0f, 0),
               d.GetViewProjectionMatrix());
    d.LookAt(Vector3(0, 0, 10), Vector3(0, 0, 0));
    ExpectNear(Matrix::Translation(0, 0, -10), World(d));
    // The second call must replace the first view in the world matrix: were the two multiplied,
    // the origin would not end up 5 units in front of the eye.
    d.LookAt(Vector3(5, 0, 0), Vector3(0, 0, 0));
    const Vector3 inFront = Vector3(0, 0, 0).TransformCoord(World(d));
    EXPECT_NEAR(-5, inFront.z, 1e-5f);  // right-handed: the eye looks down -z
    EXPECT_NEAR(0, inFront.x, 1e-5f);
}

// 2D mode saves world and projection and gives them back at its end.
TEST(Projections, TwoDModeRestoresWorldAndProjection)
{
    RenderDeviceImpl d;
    // Begin2D takes the extent of its projection from this size, so it has to be set first.
    d.SetScreenSize(800, 600);
    d.SetMatrixMode(Render::MATRIX_WORLD);
    d.Translate(Vector3(3, 0, 0));
    d.SetMatrixMode(Render::MATRIX_PROJECTION);
    d.LoadMatrix(Matrix::Scaling(2, 2, 2));
    d.Begin2D();
    // The mode was projection before the call; Begin2D leaves world selected, so matrix calls that
    // follow act on world.
    EXPECT_EQ(Render::MATRIX_WORLD, d.GetMatrixMode());
    ExpectNear(Matrix(), World(d));
    ExpectNear(Matrix(2.0f / 800, 0, 0, 0, 0, 2.0f / 600, 0, 0, 0, 0, 1.0f / 2000, 0, -1, -1, 0.5f, 1),
               d.GetViewProjectionMatrix());
    // A nested call saves its own pair of matrices and takes the projection's extent from the
    // viewport, here 400 x 300. Each begin therefore needs its own End2D.
    d.Begin2DInViewport(0, 0, 400, 300);
    ExpectNear(Matrix(2.0f / 400, 0, 0, 0, 0, 2.0f / 300, 0, 0, 0, 0, 1.0f / 2000, 0, -1, -1, 0.5f, 1),
               d.GetViewProjectionMatrix());
    EXPECT_EQ(2, d.GetMatrixStackDepth(Render::MATRIX_WORLD));
    d.End2D();
    d.End2D();
    ExpectNear(Matrix::Translation(3, 0, 0), World(d));
    ExpectNear(Matrix::Scaling(2, 2, 2), d.GetViewProjectionMatrix());
    EXPECT_EQ(0, d.GetMatrixStackDepth(Render::MATRIX_PROJECTION));
    EXPECT_EQ(0, d.GetMatrixStackDepth(Render::MATRIX_WORLD));
    // World is applied before projection: x = 1 moves to 4 and is then scaled to 8.
    ExpectNear(Matrix::Translation(3, 0, 0) * Matrix::Scaling(2, 2, 2), d.GetWorldViewProjectionMatrix());
}

}  // namespace
