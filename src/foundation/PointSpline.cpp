/*
 * Evaluates a cubic Hermite curve through the keys, whose times follow the distance along the
 * path. CalculateGradients must run again after a change to the points or flags, because it stores
 * the times and tangents that Segment reads. Segment finds the two keys around t for ValueAt and
 * GradientAt, which deal with the ends themselves.
 */
#include "foundation/PointSpline.h"

int PointSpline::PreviousIndex(int i) const
{
    const int n = KeyCount();
    if (n < 2)
        return i;
    if (i == 0)
        return closed_ ? n - 1 : 0;
    return i - 1;
}

int PointSpline::NextIndex(int i) const
{
    const int n = KeyCount();
    if (n < 2)
        return i;
    if (i == n - 1)
        return closed_ ? 0 : n - 1;
    return i + 1;
}

FPoint PointSpline::Quotient(int a, int b) const
{
    // A negative gap means the way from a to b crosses the seam of a closed path: from time 0.8 to
    // time 0.4 it is -0.4 + 1 = 0.6. Equal times, as when a is b, give a zero tangent.
    const float dt = keys_[b].time - keys_[a].time;
    if (dt == 0.0f)
        return FPoint();
    return (keys_[b].value - keys_[a].value) / (dt < 0.0f ? dt + 1.0f : dt);
}

FPoint PointSpline::TangentIn(int i) const
{
    const Key& key = keys_[i];
    // The flag test here is the opposite of the one in TangentOut, so the two cannot call each
    // other endlessly.
    if (!key.inOneSided && key.outOneSided)
        return TangentOut(i);
    return Quotient(PreviousIndex(i), key.inOneSided ? i : NextIndex(i));
}

FPoint PointSpline::TangentOut(int i) const
{
    const Key& key = keys_[i];
    if (!key.outOneSided && key.inOneSided)
        return TangentIn(i);
    return Quotient(key.outOneSided ? i : PreviousIndex(i), NextIndex(i));
}

void PointSpline::CalculateGradients()
{
    const int n = KeyCount();
    if (n < 2)
        return;
    // The 0.01 per segment keeps coincident points apart.
    keys_[0].time = 0.0f;
    totalLength_ = 0.0f;
    for (int j = 1; j < n; ++j) {
        totalLength_ += keys_[j].value.GetDistanceTo(keys_[j - 1].value) + 0.01f;
        keys_[j].time = totalLength_;
    }
    // Counted before the division, so that the last key of a closed path ends short of 1 and
    // leaves room for the way back to key 0.
    if (closed_)
        totalLength_ += keys_[n - 1].value.GetDistanceTo(keys_[0].value) + 0.01f;
    for (int j = 1; j < n; ++j)
        keys_[j].time /= totalLength_;
    for (int i = 0; i < n; ++i) {
        keys_[i].tanIn = TangentIn(i);
        keys_[i].tanOut = TangentOut(i);
    }
}

bool PointSpline::Segment(float t, int& a, int& b, float& s, FPoint& diff, FPoint& m0, FPoint& m1) const
{
    const int n = KeyCount();
    int i = 1;
    while (i < n && t > keys_[i].time)
        ++i;
    // Beyond the last key a is n - 1, and b wraps to 0 on a closed path. With times 0, 0.4 and
    // 0.8, t = 0.9 gives d = -0.8 + 1 = 0.2 and s = 0.5.
    a = i - 1;
    b = NextIndex(a);
    float d = keys_[b].time - keys_[a].time;
    if (d < 0.0f)
        d += 1.0f;
    if (d == 0.0f)
        return false;
    s = (t - keys_[a].time) / d;
    diff = keys_[b].value - keys_[a].value;
    m0 = keys_[a].tanOut * d;
    m1 = keys_[b].tanIn * d;
    return true;
}

FPoint PointSpline::ValueAt(float t) const
{
    const int n = KeyCount();
    if (n == 0)
        return FPoint();
    if (n == 1 || t <= 0.0f)
        return keys_[0].value;
    if (t >= 1.0f)
        return closed_ ? keys_[0].value : keys_[n - 1].value;
    int a, b;
    float s;
    FPoint diff, m0, m1;
    if (!Segment(t, a, b, s, diff, m0, m1))
        return keys_[a].value;
    return keys_[a].value + (m0 + (diff * 3.0f - m0 * 2.0f - m1 + (m0 + m1 - diff * 2.0f) * s) * s) * s;
}

FPoint PointSpline::GradientAt(float t) const
{
    const int n = KeyCount();
    if (n < 2)
        return FPoint();
    if (t <= 0.0f)
        return TangentOut(0);
    if (t >= 1.0f)
        return closed_ ? TangentIn(0) : TangentIn(n - 1);
    int a, b;
    float s;
    FPoint diff, m0, m1;
    if (!Segment(t, a, b, s, diff, m0, m1))
        return FPoint();
    // The derivative of ValueAt's cubic by s: m0 at s = 0, m1 at s = 1.
    return m0 + (diff * 6.0f - m0 * 4.0f - m1 * 2.0f + (m0 * 3.0f + m1 * 3.0f - diff * 6.0f) * s) * s;
}
