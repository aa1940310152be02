#include "foundation/KeySpline.h"
#include "foundation/MathUtils.h"
#include "foundation/ParamSpline.h"
#include "foundation/PointSpline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

KeySpline FadeThatHolds()
{
    KeySpline spline;
    spline.AddKey(1.0f, 1.0f); // added out of order: CalculateGradient sorts
    spline.AddKey(0.0f, 0.0f);
    spline.AddKey(0.5f, 1.0f);
    return spline;
}

bool IsFinite(const FPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

PointSpline Path(std::initializer_list<FPoint> points, bool closed)
{
    PointSpline spline;
    for (const FPoint& p : points) {
        PointSpline::Key key;
        key.value = p;
        spline.Keys().push_back(key);
    }
    spline.SetClosed(closed);
    spline.CalculateGradients();
    return spline;
}

} // namespace

TEST(SplineCurves, KeySplineTangentsAndValues)
{
    KeySpline spline = FadeThatHolds();
    EXPECT_EQ(spline.CalculateGradient(false), 2);
    const auto& keys = spline.Keys();
    ASSERT_EQ(spline.KeyCount(), 3);
    EXPECT_EQ(keys[0].time, 0.0f);
    EXPECT_EQ(keys[2].time, 1.0f);
    EXPECT_FLOAT_EQ(keys[0].gradOut, 0.25f);
    EXPECT_EQ(keys[0].gradIn, 0.0f);
    EXPECT_FLOAT_EQ(keys[1].gradIn, 0.5f);
    EXPECT_FLOAT_EQ(keys[1].gradOut, 0.5f);
    EXPECT_EQ(keys[2].gradIn, 0.0f);
    EXPECT_EQ(keys[2].baseValue, keys[2].value);

    EXPECT_EQ(spline.ValueAt(0.5f), 1.0f);
    EXPECT_EQ(spline.ValueAt(0.0f), 0.0f);
    EXPECT_EQ(spline.ValueAt(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(spline.ValueAt(0.75f), spline.SegmentValue(1, 0.5f));
    EXPECT_FLOAT_EQ(spline.GradientAt(0.75f), spline.SegmentGradient(1, 0.5f));
    EXPECT_FLOAT_EQ(spline.GradientAt(0.25f), math::HermiteGradient(0, 1, 0.25f, 0.5f, 0.5f));
}

TEST(SplineCurves, KeySplineExtrapolatesTheFirstSegment)
{
    KeySpline spline = FadeThatHolds();
    spline.CalculateGradient(false);
    EXPECT_FLOAT_EQ(spline.ValueAt(1.5f), spline.SegmentValue(0, 3.0f));
    EXPECT_NE(spline.ValueAt(1.5f), 1.0f);
    EXPECT_FLOAT_EQ(spline.ValueAt(-0.5f), spline.SegmentValue(0, -1.0f));
}

TEST(SplineCurves, KeySplineCycleEndsWhereItBegan)
{
    KeySpline spline;
    spline.AddKey(0.0f, 2.0f);
    spline.AddKey(0.4f, 5.0f);
    EXPECT_EQ(spline.CalculateGradient(true), 2);
    ASSERT_EQ(spline.KeyCount(), 3);
    EXPECT_EQ(spline.Keys()[2].time, 1.0f);
    EXPECT_EQ(spline.Keys()[2].value, 2.0f);
    EXPECT_FLOAT_EQ(spline.ValueAt(1.0f), 2.0f);
    EXPECT_FLOAT_EQ(spline.ValueAt(0.4f), 5.0f);

    KeySpline single;
    single.AddKey(0.2f, 7.0f);
    EXPECT_EQ(single.CalculateGradient(true), 1);
    EXPECT_FLOAT_EQ(single.ValueAt(0.6f), 7.0f);
}

TEST(SplineCurves, KeySplineDegenerateKeys)
{
    KeySpline spline;
    EXPECT_EQ(spline.CalculateGradient(false), 0);
    EXPECT_EQ(spline.ValueAt(0.3f), 0.0f);
    EXPECT_EQ(spline.GradientAt(0.3f), 0.0f);
    EXPECT_EQ(spline.SegmentValue(0, 0.5f), 0.0f);

    spline.AddKey(0.5f, 4.0f);
    EXPECT_EQ(spline.CalculateGradient(false), 0);
    EXPECT_EQ(spline.ValueAt(-3.0f), 4.0f);
    EXPECT_EQ(spline.GradientAt(0.5f), 0.0f);

    // Keys at one time: a zero-length segment is read at its start, no NaN.
    spline.AddKey(0.5f, 9.0f);
    spline.AddKey(0.5f, 1.0f);
    spline.CalculateGradient(false);
    for (float time : {0.0f, 0.5f, 2.0f}) {
        EXPECT_TRUE(std::isfinite(spline.ValueAt(time))) << time;
        EXPECT_TRUE(std::isfinite(spline.GradientAt(time))) << time;
    }
    EXPECT_EQ(spline.ValueAt(0.5f), spline.Keys()[0].value);
    spline.Clear();
    EXPECT_EQ(spline.KeyCount(), 0);
}

TEST(SplineCurves, ParamSplineGradientsSkipFixedKeys)
{
    ParamSpline spline;
    spline.Keys() = {{0.0f, 0.0f, 5.0f, 5.0f, false}, {0.25f, 1.0f, 0, 0, false}, {0.5f, 2.0f, 7.0f, 8.0f, true},
                     {1.0f, 3.0f, 5.0f, 5.0f, false}};
    spline.CalculateGradients();
    const auto& keys = spline.Keys();
    EXPECT_EQ(keys[0].gradIn, 5.0f); // never touched
    EXPECT_EQ(keys[0].gradOut, 0.0f);
    EXPECT_FLOAT_EQ(keys[1].gradIn, 4.0f); // (2 - 0) / (0.5 - 0)
    EXPECT_FLOAT_EQ(keys[1].gradOut, 4.0f);
    EXPECT_EQ(keys[2].gradIn, 7.0f); // fixed
    EXPECT_EQ(keys[2].gradOut, 8.0f);
    EXPECT_EQ(keys[3].gradIn, 0.0f);
    EXPECT_EQ(keys[3].gradOut, 5.0f);
}

TEST(SplineCurves, ParamSplineEvaluation)
{
    ParamSpline spline;
    EXPECT_EQ(spline.ValueAt(0.5f), 0.0f);
    EXPECT_EQ(spline.GradientAt(0.5f), 0.0f);
    spline.Keys() = {{0.2f, 1.0f, 0, 2.0f, false}, {0.5f, 4.0f, 3.0f, 5.0f, false}, {0.8f, 2.0f, -1.0f, 0, false}};

    EXPECT_EQ(spline.ValueAt(0.5f), 4.0f);
    EXPECT_EQ(spline.GradientAt(0.5f), 4.0f); // mean of 3 and 5
    EXPECT_EQ(spline.ValueAt(0.1f), 1.0f);     // before the first key
    EXPECT_EQ(spline.ValueAt(0.9f), 2.0f);     // after the last key
    EXPECT_EQ(spline.ValueAt(-1.0f), 1.0f);
    EXPECT_EQ(spline.ValueAt(1.0f), 2.0f);
    EXPECT_EQ(spline.GradientAt(0.0f), 2.0f);
    EXPECT_EQ(spline.GradientAt(0.1f), 2.0f);
    EXPECT_EQ(spline.GradientAt(0.9f), -1.0f);
    EXPECT_EQ(spline.GradientAt(1.0f), -1.0f);

    // Inside a segment: the Hermite cubic with tangents scaled to the segment.
    const float d = 0.3f, s = 0.4f, t = 0.2f + s * d;
    EXPECT_NEAR(spline.ValueAt(t), math::Hermite(1.0f, 4.0f, d * 2.0f, d * 3.0f, s), 1e-5);
    EXPECT_NEAR(spline.GradientAt(t), math::HermiteGradient(1.0f, 4.0f, d * 2.0f, d * 3.0f, s), 1e-4);

    ParamSpline single;
    single.Keys() = {{0.5f, 6.0f, 1, 1, false}};
    EXPECT_EQ(single.ValueAt(0.9f), 6.0f);
    EXPECT_EQ(single.GradientAt(0.9f), 0.0f);
}

TEST(SplineCurves, PointSplineIndices)
{
    PointSpline open = Path({{0, 0}, {1, 0}, {2, 0}}, false);
    EXPECT_EQ(open.PreviousIndex(0), 0);
    EXPECT_EQ(open.NextIndex(2), 2);
    EXPECT_EQ(open.PreviousIndex(2), 1);
    open.SetClosed(true);
    EXPECT_EQ(open.PreviousIndex(0), 2);
    EXPECT_EQ(open.NextIndex(2), 0);
    PointSpline single = Path({{4, 4}}, true);
    EXPECT_EQ(single.PreviousIndex(0), 0);
    EXPECT_EQ(single.NextIndex(0), 0);
}

TEST(SplineCurves, PointSplineTimesFollowArcLength)
{
    const PointSpline spline = Path({{0, 0}, {3, 4}, {3, 4}}, false);
    const auto& keys = spline.Keys();
    EXPECT_EQ(keys[0].time, 0.0f);
    EXPECT_FLOAT_EQ(keys[1].time, 5.01f / 5.02f);
    EXPECT_FLOAT_EQ(keys[2].time, 1.0f);
    EXPECT_FLOAT_EQ(spline.TotalLength(), 5.02f);
    for (float t : {0.1f, 0.5f, 0.999f, 0.9995f}) {
        EXPECT_TRUE(IsFinite(spline.ValueAt(t))) << t;
        EXPECT_TRUE(IsFinite(spline.GradientAt(t))) << t;
    }
    EXPECT_EQ(spline.ValueAt(0.0f), FPoint(0, 0));
    EXPECT_EQ(spline.ValueAt(1.0f), FPoint(3, 4));
    EXPECT_NEAR(spline.ValueAt(keys[1].time).x, 3.0f, 1e-5);
}

TEST(SplineCurves, ClosedPointSplineReturnsToItsStart)
{
    const PointSpline square = Path({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    const auto& keys = square.Keys();
    EXPECT_FLOAT_EQ(square.TotalLength(), 40.04f);
    EXPECT_FLOAT_EQ(keys[3].time, 0.75f);
    // Central tangent of the first key wraps round to the last.
    EXPECT_FLOAT_EQ(keys[0].tanOut.x, 10.0f / 0.5f);
    EXPECT_FLOAT_EQ(keys[0].tanOut.y, -10.0f / 0.5f);

    const FPoint closing = square.ValueAt(0.875f);
    EXPECT_NEAR(closing.x, -1.25f, 1e-4); // bulges outwards, as a Catmull-Rom loop does
    EXPECT_NEAR(closing.y, 5.0f, 1e-3);
    EXPECT_EQ(square.ValueAt(1.0f), FPoint(0, 0));
    const FPoint nearEnd = square.ValueAt(0.9999f);
    EXPECT_NEAR(nearEnd.x, 0.0f, 0.05f);
    EXPECT_NEAR(nearEnd.y, 0.0f, 0.05f);
    EXPECT_EQ(square.GradientAt(1.0f), square.TangentIn(0));
    EXPECT_EQ(square.GradientAt(0.0f), square.TangentOut(0));

    // The gradient is the derivative by the local parameter of the segment.
    const float t = 0.6f, h = 1e-3f, d = 0.25f;
    const FPoint numeric = (square.ValueAt(t + h) - square.ValueAt(t - h)) * (d / (2 * h));
    EXPECT_NEAR(square.GradientAt(t).x, numeric.x, 0.05f);
    EXPECT_NEAR(square.GradientAt(t).y, numeric.y, 0.05f);
}

TEST(SplineCurves, PointSplineOneSidedTangents)
{
    PointSpline spline = Path({{0, 0}, {10, 0}, {10, 20}}, false);
    const auto& k = spline.Keys();
    const FPoint backward = (k[1].value - k[0].value) / (k[1].time - k[0].time);
    const FPoint forward = (k[2].value - k[1].value) / (k[2].time - k[1].time);
    const FPoint central = (k[2].value - k[0].value) / (k[2].time - k[0].time);
    const struct
    {
        bool in, out;
        FPoint tanIn, tanOut;
    } cases[] = {{false, false, central, central},
                 {true, false, backward, backward},
                 {false, true, forward, forward},
                 {true, true, backward, forward}};
    for (const auto& c : cases) {
        spline.Keys()[1].inOneSided = c.in;
        spline.Keys()[1].outOneSided = c.out;
        spline.CalculateGradients();
        EXPECT_EQ(k[1].tanIn, c.tanIn) << c.in << c.out;
        EXPECT_EQ(k[1].tanOut, c.tanOut) << c.in << c.out;
    }
    EXPECT_EQ(spline.GradientAt(1.0f), spline.TangentIn(2));
}

TEST(SplineCurves, PointSplineDegenerateKeys)
{
    PointSpline empty;
    EXPECT_EQ(empty.ValueAt(0.5f), FPoint());
    EXPECT_EQ(empty.GradientAt(0.5f), FPoint());
    empty.CalculateGradients();
    const PointSpline single = Path({{4, 5}}, false);
    EXPECT_EQ(single.ValueAt(0.7f), FPoint(4, 5));
    EXPECT_EQ(single.GradientAt(0.7f), FPoint());

    // Keys whose times were never computed give key values, not NaN.
    for (bool closed : {false, true}) {
        PointSpline raw;
        raw.SetClosed(closed);
        raw.Keys().resize(3);
        raw.Keys()[2].value = FPoint(1, 1);
        EXPECT_TRUE(IsFinite(raw.ValueAt(0.5f)));
        EXPECT_TRUE(IsFinite(raw.GradientAt(0.5f)));
    }
}
