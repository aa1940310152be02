/*
 * Samples a parabola, or a straight segment where the parabola degenerates, into two splines that
 * share their key times. The constructor does all the work and PointAt just reads both splines at
 * the same time.
 */
#include "game/questeffects/ParabolaPath.h"

#include <cmath>

namespace Ho {

float ParabolaLengthWeight(float k, float x)
{
    // With k and x not negative, the weight is 0 at x 0 and grows with x, which keeps the key
    // times in rising order.
    const float u = 2.0f * k * x;
    const float root = std::sqrt(u + 1.0f);
    return 0.5f * (std::log(u + root) + u * root);
}

ParabolaPath::ParabolaPath(const FPoint& a, const FPoint& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float sx = dx >= 0.0f ? 1.0f : -1.0f;
    const float sy = dy >= 0.0f ? 1.0f : -1.0f;
    const float across = std::fabs(dx);
    const float up = std::fabs(dy);
    const int last = kKeys - 1;

    const bool straight = across < 1.0f;
    // This k makes the curve pass through B: at x = across, k x^2 is up. Signs are put back per
    // axis later.
    const float k = straight ? 0.0f : up / across / across;
    const float whole = straight ? 0.0f : ParabolaLengthWeight(k, across);
    // A level target has k 0 and weight 0, and would divide 0 by 0 below; the negated test also
    // catches a weight that is not a number.
    if (straight || !(whole >= 1e-6f)) {
        for (int i = 0; i <= last; ++i) {
            const float s = static_cast<float>(i) / static_cast<float>(last);
            const FPoint p = i == last ? b : a + (b - a) * s;
            x_.AddKey(s, p.x);
            y_.AddKey(s, p.y);
        }
    } else {
        for (int i = 0; i <= last; ++i) {
            const float x = static_cast<float>(i) * across / static_cast<float>(last);
            // The ends are exact: the last key is B itself at time 1.
            const FPoint p = i == last ? b : FPoint(a.x + x * sx, a.y + k * x * x * sy);
            // For across 100 and up 50, k is 0.005 and the middle key at (50, 12.5) gets time
            // 0.504.
            const float time = i == last ? 1.0f : ParabolaLengthWeight(k, x) / whole;
            x_.AddKey(time, p.x);
            y_.AddKey(time, p.y);
        }
    }
    x_.CalculateGradient(false);
    y_.CalculateGradient(false);
}

FPoint ParabolaPath::PointAt(float s) const { return FPoint(x_.ValueAt(s), y_.ValueAt(s)); }

}  // namespace Ho
