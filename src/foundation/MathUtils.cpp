/*
 * Collects small numeric helpers: interpolation, rounding, random ranges, easing curves and an
 * ordering for key pairs. They keep no state of their own, but the random ones draw from the
 * shared Rand source. Conversions to integers truncate toward zero unless a helper rounds
 * explicitly.
 */
#include "foundation/MathUtils.h"

#include "foundation/Random.h"

#include <cmath>

namespace math {

namespace {

// The random fraction as a double, so that scaling a count by it stays exact
// and always truncates below the count.
double RandFractionExact() { return Rand() / 32768.0; }

} // namespace

int NextPowerOfTwo(int n)
{
    if (n <= 0)
        return 1;
    // Subtracting one keeps exact powers unchanged; the shifts then fill every bit below the
    // highest. 5 goes to 4, 7 and 8, while 8 goes to 7 and back to 8. n must not exceed 2^30, the
    // largest power an int holds.
    unsigned v = static_cast<unsigned>(n) - 1;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int>(v + 1);
}

int LerpInt(int from, int to, float t)
{
    if (t <= 0.0f)
        return from;
    if (t >= 1.0f)
        return to;
    // The difference is taken wide so that opposite extremes do not overflow.
    const float span = static_cast<float>(static_cast<long long>(to) - from);
    // The offset is truncated, not the sum: 10 to 0 at 0.25 gives an offset of -2 and the result
    // 8.
    return static_cast<int>(from + static_cast<long long>(t * span));
}

float RoundTo(float x, int p)
{
    // p is a power of ten: 2 rounds to hundreds (1234 gives 1200), -1 to tenths.
    const float step = static_cast<float>(std::pow(10.0, p));
    return static_cast<float>(Round(x / step)) * step;
}

int RandomInt(int n) { return static_cast<int>(RandFractionExact() * n); }

// high itself is never returned: 3 and 6 give 3, 4 or 5. Equal bounds give low.
int RandomIntBetween(int low, int high)
{
    const double span = static_cast<double>(static_cast<long long>(high) - low);
    return static_cast<int>(low + static_cast<long long>(RandFractionExact() * span));
}

float RandomBetween(float a, float b)
{
    const float d = b - a;
    const float offset = RandFraction() * d;
    return a + offset;
}

float RandomUpTo(float max) { return RandFraction() * max; }

float ease(float t, float in, float out)
{
    const float sum = in + out;
    if (sum == 0.0f)
        return t;
    // Overlapping ramps are scaled to fill the whole range: 1 and 1 become 0.5 and 0.5, leaving no
    // linear middle.
    if (sum > 1.0f) {
        in = in / sum;
        out = out / sum;
    }
    // This factor makes the three pieces meet. With in and out 0.25 it is 2/3, and at t 0.25 both
    // the ramp and the linear part give about 0.167.
    const float g = 1.0f / (2.0f - in - out);
    if (t < in) {
        if (in == 0.0f)
            return 0.0f;
        const float gt = g * t;
        const float gtt = gt * t;
        return gtt / in;
    }
    if (t <= 1.0f - out) {
        const float twice = 2.0f * t - in;
        return g * twice;
    }
    if (out == 0.0f)
        return 1.0f;
    const float u = 1.0f - t;
    const float gu = g * u;
    const float guu = gu * u;
    const float tail = guu / out;
    return 1.0f - tail;
}

float GetPeriod(float a, float b)
{
    if (b == 0.0f)
        return a;
    // Truncation gives the remainder the sign of a: 7 and 3 leave 1, -7 and 3 leave -1.
    const float n = std::trunc(a / b);
    const float whole = b * n;
    return a - whole;
}

} // namespace math

std::uint8_t LerpByte(std::uint8_t a, std::uint8_t b, float t)
{
    if (t <= 0.0f)
        return a;
    if (t >= 1.0f)
        return b;
    // The bytes are subtracted as ints, so falling values work: 200 to 100 at 0.25 gives 175.
    return static_cast<std::uint8_t>(a + static_cast<int>(t * static_cast<float>(b - a)));
}

float EaseInOutQuad(float t)
{
    float a = 2.0f * t;
    if (a < 1.0f)
        return a * a * 0.5f;
    // The second half mirrors the first and meets it at 0.5: t 0.25 gives 0.125, t 0.75 gives
    // 0.875. t is not clamped.
    a -= 1.0f;
    return -0.5f * (a * (a - 2.0f) - 1.0f);
}

bool SortKeyLess(const std::pair<std::uint32_t, std::uint32_t>& first,
                 const std::pair<std::uint32_t, std::uint32_t>& second)
{
    if (first.first != second.first)
        return first.first < second.first;
    // Equal pairs compare false in both directions, as the standard sorts require.
    return first.second < second.second;
}
