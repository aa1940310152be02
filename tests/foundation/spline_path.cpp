#include "foundation/SplinePath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

SplinePath<float> Path(std::initializer_list<float> values)
{
    SplinePath<float> spline;
    for (float v : values)
        spline.addKey(v);
    return spline;
}

std::vector<float> Gradients(const SplinePath<float>& spline)
{
    std::vector<float> gradients;
    for (const auto& key : spline.keys())
        gradients.push_back(key.gradient);
    return gradients;
}

} // namespace

TEST(SplinePath, SectorsAndRawKeys)
{
    SplinePath<float> spline;
    EXPECT_EQ(spline.getSectors(), -1);
    spline.addKey(3.0f);
    EXPECT_EQ(spline.keys()[0].gradient, 3.0f); // the gradient starts as the value
    spline.addKey(SplineKey<float>{5.0f, 0.0f});
    EXPECT_EQ(spline.getSectors(), 1);
    // Interpolated with the keys' own gradients.
    EXPECT_FLOAT_EQ(spline.getFrame(0, 0.5f), math::Hermite(3, 5, 3, 0, 0.5f));
    spline.Clear();
    EXPECT_EQ(spline.getSectors(), -1);
}

TEST(SplinePath, OpenGradients)
{
    const struct
    {
        std::initializer_list<float> values;
        std::vector<float> gradients;
        int sectors;
    } cases[] = {
        {{2}, {2}, 0},                 // nothing to compute
        {{1, 4}, {3, 3}, 1},           // full one-sided differences at both ends
        {{0, 10, 0}, {10, 0, -10}, 2}, // inner keys: half the neighbours' difference
        {{0, 1, 5, 6}, {1, 2.5f, 2.5f, 1}, 3},
    };
    for (const auto& c : cases) {
        SplinePath<float> spline = Path(c.values);
        EXPECT_EQ(spline.CalculateGradient(false), c.sectors);
        EXPECT_EQ(Gradients(spline), c.gradients);
    }
}

TEST(SplinePath, ClosedGradients)
{
    SplinePath<float> single = Path({4});
    EXPECT_EQ(single.CalculateGradient(true), 1);
    EXPECT_EQ(Gradients(single), std::vector<float>({0, 0}));

    SplinePath<float> pair = Path({1, 3});
    EXPECT_EQ(pair.CalculateGradient(true), 2);
    EXPECT_EQ(Gradients(pair), std::vector<float>({0, 0, 0}));
    EXPECT_EQ(pair.keys()[2].value, 1.0f);

    SplinePath<float> loop = Path({0, 4, 6});
    EXPECT_EQ(loop.CalculateGradient(true), 3);
    EXPECT_EQ(Gradients(loop), std::vector<float>({-1, 3, -2, -1}));
    EXPECT_EQ(loop.CalculateGradient(true), 4); // a second run appends another copy
    EXPECT_EQ(loop.keys()[4].value, 0.0f);

    SplinePath<float> empty;
    EXPECT_EQ(empty.CalculateGradient(true), -1);
    EXPECT_EQ(empty.getSectors(), -1);
}

TEST(SplinePath, GlobalFrame)
{
    SplinePath<float> spline = Path({0, 10, 0});
    spline.CalculateGradient(false);
    EXPECT_EQ(spline.getGlobalFrame(0.5f), 10.0f);
    EXPECT_EQ(spline.getGlobalFrame(0.0f), 0.0f);
    EXPECT_EQ(spline.getGlobalFrame(1.0f), 0.0f);
    EXPECT_EQ(spline.getGlobalFrame(7.0f), 0.0f);
    EXPECT_FLOAT_EQ(spline.getGlobalFrame(0.75f), spline.getFrame(1, 0.5f));
    EXPECT_FLOAT_EQ(spline.getGlobalFrame(-0.25f), spline.getFrame(0, -0.5f)); // extrapolates the first sector
    EXPECT_FLOAT_EQ(spline.getGlobalFrame(-2.0f), spline.getFrame(0, -4.0f));
    EXPECT_FLOAT_EQ(spline.getGradient(0, 0.0f), 10.0f);

    const SplinePath<float> single = Path({5});
    for (float t : {0.0f, 0.3f, 1.0f, 9.0f})
        EXPECT_EQ(single.getGlobalFrame(t), 5.0f) << t;

    const SplinePath<float> empty;
    EXPECT_EQ(empty.getGlobalFrame(0.5f), 0.0f);
    EXPECT_EQ(spline.getFrame(5, 0.5f), 0.0f);
    EXPECT_EQ(spline.getGradient(-1, 0.5f), 0.0f);
}

TEST(SplinePath, PointForm)
{
    SplinePath<FPoint> path;
    path.addKey(FPoint(0, 0));
    path.addKey(FPoint(10, 20));
    path.addKey(FPoint(20, 0));
    EXPECT_EQ(path.CalculateGradient(false), 2);
    EXPECT_EQ(path.keys()[1].gradient, FPoint(10, 0));
    EXPECT_EQ(path.keys()[0].gradient, FPoint(10, 20));
    EXPECT_EQ(path.getGlobalFrame(0.5f), FPoint(10, 20));
    EXPECT_EQ(path.getGlobalFrame(1.0f), FPoint(20, 0));
    const FPoint quarter = path.getGlobalFrame(0.25f);
    EXPECT_FLOAT_EQ(quarter.x, math::Hermite(0, 10, 10, 10, 0.5f));
    EXPECT_FLOAT_EQ(quarter.y, math::Hermite(0, 20, 20, 0, 0.5f));
    EXPECT_EQ(path.getGradient(0, 1.0f), FPoint(10, 0));
}

TEST(SplinePath, GlobalGradient)
{
    SplinePath<float> spline = Path({0, 10, 0});
    spline.CalculateGradient(false);
    EXPECT_FLOAT_EQ(spline.getGlobalGradient(0.75f), spline.getGradient(1, 0.5f));
    EXPECT_EQ(spline.getGlobalGradient(1.0f), spline.keys().back().gradient);
    EXPECT_EQ(spline.getGlobalGradient(3.0f), spline.keys().back().gradient);
    EXPECT_EQ(SplinePath<float>().getGlobalGradient(0.5f), 0.0f);
    EXPECT_EQ(SplinePath<FPoint>().getGlobalGradient(0.5f), FPoint(0, 0));

    SplinePath<FPoint> path;
    path.addKey(FPoint(0, 0));
    path.addKey(FPoint(10, 20));
    path.addKey(FPoint(20, 0));
    path.CalculateGradient(false);
    EXPECT_EQ(path.getGlobalGradient(0.25f), path.getGradient(0, 0.5f));
    EXPECT_EQ(path.getGlobalGradient(1.0f), FPoint(10, -20));
}

TEST(SplinePath, VectorFormMatchesFloatFormOnEachAxis)
{
    const math::Vector3 keys[] = {{0, 5, -1}, {10, -3, 2}, {4, 4, 8}, {-2, 1, 0}};
    for (bool closed : {false, true}) {
        SplinePath<math::Vector3> path;
        SplinePath<float> axes[3];
        for (const math::Vector3& k : keys) {
            path.addKey(k);
            axes[0].addKey(k.x);
            axes[1].addKey(k.y);
            axes[2].addKey(k.z);
        }
        EXPECT_EQ(path.CalculateGradient(closed), closed ? 4 : 3);
        for (SplinePath<float>& axis : axes)
            axis.CalculateGradient(closed);
        for (float t : {0.0f, 0.1f, 0.33f, 0.5f, 0.9f, 1.0f, 1.5f}) {
            const math::Vector3 v = path.getGlobalFrame(t);
            const math::Vector3 g = path.getGlobalGradient(t);
            EXPECT_EQ(v.x, axes[0].getGlobalFrame(t)) << t;
            EXPECT_EQ(v.y, axes[1].getGlobalFrame(t)) << t;
            EXPECT_EQ(v.z, axes[2].getGlobalFrame(t)) << t;
            EXPECT_EQ(g.x, axes[0].getGlobalGradient(t)) << t;
            EXPECT_EQ(g.y, axes[1].getGlobalGradient(t)) << t;
            EXPECT_EQ(g.z, axes[2].getGlobalGradient(t)) << t;
        }
    }
    SplinePath<math::Vector3> path;
    path.addKey(math::Vector3(1, 2, 3));
    path.Clear();
    EXPECT_EQ(path.getSectors(), -1);
    EXPECT_EQ(path.getGlobalFrame(0.5f), math::Vector3());
}
