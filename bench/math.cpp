/*
 * Times a matrix product, a quaternion interpolation and the evaluation of three kinds of spline.
 * Inputs are built before the timed loop, which then repeats a single call. The spline benchmarks
 * take their key count from the benchmark argument and compute gradients after the last key is
 * added and before the first evaluation.
 */
#include "foundation/KeySpline.h"
#include "foundation/Matrix.h"
#include "foundation/PointSpline.h"
#include "foundation/Quaternion.h"
#include "foundation/SplinePath.h"

#include <benchmark/benchmark.h>

using math::Matrix;
using math::Quaternion;

static void MatrixMultiply(benchmark::State& state)
{
    const Matrix a = Matrix::RotationYawPitchRoll(0.3f, 0.2f, 0.1f) * Matrix::Translation(1, 2, 3);
    const Matrix b = Matrix::Scaling(2, 3, 4) * Matrix::RotationZ(0.7f);
    Matrix result;
    for (auto _ : state) {
        // DoNotOptimize and ClobberMemory together make the compiler store the product on every
        // pass, although the operands never change.
        Matrix::Multiply(a, b, result);
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(MatrixMultiply);

static void QuaternionSlerp(benchmark::State& state)
{
    const Quaternion a = Quaternion::FromYawPitchRoll(0.1f, 0.5f, -0.3f);
    const Quaternion b = Quaternion::FromYawPitchRoll(2.0f, -0.4f, 1.2f);
    float t = 0.0f;
    for (auto _ : state) {
        Quaternion q = Quaternion::Slerp(a, b, t);
        benchmark::DoNotOptimize(q);
        // Sweeps t from 0 to about 1 in some 1000 steps and starts again, so the cost is averaged
        // over the range. The last step may land slightly above 1.
        t = t < 1.0f ? t + 0.001f : 0.0f;
    }
}
BENCHMARK(QuaternionSlerp);

static void SplinePathGlobalFrame(benchmark::State& state)
{
    SplinePath<float> spline;
    for (int i = 0; i < state.range(0); ++i)
        spline.addKey(static_cast<float>(i % 7));
    spline.CalculateGradient(false);
    float t = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(spline.getGlobalFrame(t));
        t = t < 1.0f ? t + 0.0007f : 0.0f;
    }
}
// Running with 4 and 64 keys shows how the cost grows with the length of the path.
BENCHMARK(SplinePathGlobalFrame)->Arg(4)->Arg(64);

// The time-keyed curves walk their keys linearly, so the key count matters.
static void KeySplineValueAt(benchmark::State& state)
{
    KeySpline spline;
    const int keys = static_cast<int>(state.range(0));
    // Spreads the key times evenly from 0 to 1: 4 keys fall at 0, 1/3, 2/3 and 1. The divisor
    // needs at least two keys.
    for (int i = 0; i < keys; ++i)
        spline.AddKey(static_cast<float>(i) / static_cast<float>(keys - 1), static_cast<float>(i % 5));
    spline.CalculateGradient(false);
    float t = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(spline.ValueAt(t));
        t = t < 1.0f ? t + 0.0007f : 0.0f;
    }
}
BENCHMARK(KeySplineValueAt)->Arg(4)->Arg(64);

static void PointSplineValueAt(benchmark::State& state)
{
    PointSpline spline;
    for (int i = 0; i < state.range(0); ++i) {
        PointSpline::Key key;
        // Points move right by 10 while y jumps within 0 to 49: key 3 is (30, 11), from 111 % 50.
        key.value = FPoint(static_cast<float>(i * 10), static_cast<float>((i * 37) % 50));
        spline.Keys().push_back(key);
    }
    spline.CalculateGradients();
    float t = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(spline.ValueAt(t));
        t = t < 1.0f ? t + 0.0007f : 0.0f;
    }
}
BENCHMARK(PointSplineValueAt)->Arg(4)->Arg(64);
