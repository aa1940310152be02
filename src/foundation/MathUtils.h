#pragma once

#include <cmath>
#include <cstdint>
#include <utility>

// Scalar maths of the engine. Floats are 32-bit and every intermediate is kept
// as a float; the interpolation and random helpers are part of the game's
// look, so their operand order and rounding are fixed.
namespace math {

constexpr float Pi = 3.1415927f;
constexpr float TwoPi = 6.2831855f;
// Tolerance of the equality of vectors, matrices and quaternions.
constexpr float Epsilon = 0.00001f;

// Halves away from zero.
inline int Round(float x) { return x >= 0.0f ? static_cast<int>(x + 0.5f) : static_cast<int>(x - 0.5f); }
inline int Floor(float x) { return Round(std::floor(x)); }

inline int Abs(int x) { return x < 0 ? -x : x; }
inline float Abs(float x) { return std::fabs(x); }
inline int Sign(int x) { return (x > 0) - (x < 0); }
inline float Sign(float x) { return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f); }

// The bounds come first; the low bound is tested first, so it wins when the
// bounds are the wrong way round.
inline float Clamp(float lo, float hi, float value) { return value < lo ? lo : (value > hi ? hi : value); }
inline int Clamp(int lo, int hi, int value) { return value < lo ? lo : (value > hi ? hi : value); }

inline bool IsEqual(float a, float b, float eps) { return a - eps <= b && b <= a + eps; }

// True for 0 as well.
inline bool IsPowerOfTwo(unsigned n) { return (n & (n - 1)) == 0; }
// 1 for 0, otherwise the smallest power of two >= n.
int NextPowerOfTwo(int n);

inline float Reciprocal(float x) { return 1.0f / x; }
inline float InvSqrt(float x) { return 1.0f / std::sqrt(x); }
inline float Sqrt(float x) { return std::sqrt(x); }
inline float Sin(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
inline float Cos(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
inline float Tan(float x) { return static_cast<float>(std::tan(static_cast<double>(x))); }
inline float Log10(float x) { return static_cast<float>(std::log10(static_cast<double>(x))); }
inline float Atan(float x) { return static_cast<float>(std::atan(static_cast<double>(x))); }
inline float Atan2(float y, float x) { return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x))); }

// Cubic Hermite value and its derivative by t: start value, end value, start
// tangent, end tangent, t (not clamped).
inline float Hermite(float p0, float p1, float m0, float m1, float t)
{
    const float t2 = t * t;
    const float t3 = t * t2;
    return (2.0f * t3 - 3.0f * t2 + 1.0f) * p0 + (3.0f * t2 - 2.0f * t3) * p1 + (t3 - 2.0f * t2 + t) * m0 +
           (t3 - t2) * m1;
}

inline float HermiteGradient(float p0, float p1, float m0, float m1, float t)
{
    const float t2 = t * t;
    return 6.0f * (t2 - t) * p0 + 6.0f * (t - t2) * p1 + (3.0f * t2 - 4.0f * t + 1.0f) * m0 + (3.0f * t2 - 2.0f * t) * m1;
}

// Interpolation, clamped: the first value for t <= 0, the second for t >= 1.
inline float Lerp(float a, float b, float t)
{
    if (t <= 0.0f)
        return a;
    if (t >= 1.0f)
        return b;
    return a + t * (b - a);
}

// Eased progress: even acceleration over the first fraction `in` of the
// time, constant speed, even deceleration over the last fraction `out`;
// ease(0) = 0 and ease(1) = 1. Fractions adding up to more than 1 are scaled
// down to fit. Where t lies outside [0, 1] in a piece of zero length the
// result is that end (0 or 1).
float ease(float t, float in, float out);

// a - b * trunc(a / b): the remainder with the sign of a; a when b is 0.
float GetPeriod(float a, float b);

// from + trunc(t * (to - from)) between the ends.
int LerpInt(int from, int to, float t);

// variable += (target - variable) * factor.
inline void Approach(float& variable, float target, float factor) { variable += (target - variable) * factor; }

// x rounded to a multiple of 10^p, halves away from zero.
float RoundTo(float x, int p);

inline float SignValue(float x) { return Sign(x); }

// Random values, each from one draw of math::Rand().
// 0 .. n - 1 for n > 0, 0 for n = 0, n + 1 .. 0 for n < 0.
int RandomInt(int n);
// low .. high - 1 for high > low (high never comes out), low for high = low.
int RandomIntBetween(int low, int high);
// [a, b) for a < b, (b, a] for a > b, a for a = b.
float RandomBetween(float a, float b);
// [0, max) for a positive max.
float RandomUpTo(float max);

} // namespace math

// Later code writes the same helpers as Math::.
namespace Math = math;

// a for t <= 0, b for t >= 1, else a + trunc(t * (b - a)).
std::uint8_t LerpByte(std::uint8_t a, std::uint8_t b, float t);

// The larger of the two; a when they are equal.
inline float MaxFloat(float a, float b) { return b > a ? b : a; }
// The value comes first here; a NaN value comes back unchanged.
inline float ClampFloat(float value, float lo, float hi) { return value < lo ? lo : (value > hi ? hi : value); }
inline float ClampFloat01(float value) { return ClampFloat(value, 0.0f, 1.0f); }
inline float ClampFloat255(float value) { return ClampFloat(value, 0.0f, 255.0f); }

// Quadratic ease in and out over [0, 1], t not clamped.
float EaseInOutQuad(float t);

// Orders pairs by the first value, then the second, both compared unsigned.
bool SortKeyLess(const std::pair<std::uint32_t, std::uint32_t>& first,
                 const std::pair<std::uint32_t, std::uint32_t>& second);
