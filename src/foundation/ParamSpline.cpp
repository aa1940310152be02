#include "foundation/ParamSpline.h"

namespace {

// The first key at or after t; keys.size() when every key lies before t.
std::size_t FirstKeyAtOrAfter(const std::vector<ParamSpline::Key>& keys, float t)
{
    std::size_t i = 0;
    while (i < keys.size() && keys[i].time < t)
        ++i;
    return i;
}

// The cubic from key q to key p at t: the local parameter, the value step and
// the tangents scaled to the segment.
struct Segment
{
    float s, diff, m0, m1;
};

Segment SegmentAt(const ParamSpline::Key& q, const ParamSpline::Key& p, float t)
{
    const float d = p.time - q.time;
    return Segment{(t - q.time) / d, p.value - q.value, d * q.gradOut, d * p.gradIn};
}

} // namespace

void ParamSpline::CalculateGradients()
{
    const std::size_t n = keys_.size();
    if (n < 2)
        return;
    if (!keys_[0].fixed)
        keys_[0].gradOut = 0.0f;
    if (!keys_[n - 1].fixed)
        keys_[n - 1].gradIn = 0.0f;
    for (std::size_t j = 1; j + 1 < n; ++j) {
        if (keys_[j].fixed)
            continue;
        // Neighbours at one time give no slope (tracks from files may hold such keys).
        const float span = keys_[j + 1].time - keys_[j - 1].time;
        const float g = span != 0.0f ? (keys_[j + 1].value - keys_[j - 1].value) / span : 0.0f;
        keys_[j].gradIn = g;
        keys_[j].gradOut = g;
    }
}

float ParamSpline::ValueAt(float t) const
{
    if (keys_.empty())
        return 0.0f;
    if (keys_.size() == 1 || t <= 0.0f)
        return keys_.front().value;
    if (t >= 1.0f)
        return keys_.back().value;
    const std::size_t i = FirstKeyAtOrAfter(keys_, t);
    if (i == keys_.size())
        return keys_.back().value;
    const Key& p = keys_[i];
    if (p.time == t || i == 0)
        return p.value;
    const Key& q = keys_[i - 1];
    const auto [s, diff, m0, m1] = SegmentAt(q, p, t);
    return q.value + s * (m0 + s * (3.0f * diff - 2.0f * m0 - m1 + s * (m0 + m1 - 2.0f * diff)));
}

float ParamSpline::GradientAt(float t) const
{
    if (keys_.size() < 2)
        return 0.0f;
    if (t <= 0.0f)
        return keys_.front().gradOut;
    if (t >= 1.0f)
        return keys_.back().gradIn;
    const std::size_t i = FirstKeyAtOrAfter(keys_, t);
    if (i == keys_.size())
        return keys_.back().gradIn;
    const Key& p = keys_[i];
    if (p.time == t)
        return (p.gradIn + p.gradOut) / 2.0f;
    if (i == 0)
        return p.gradOut;
    const auto [s, diff, m0, m1] = SegmentAt(keys_[i - 1], p, t);
    return m0 + s * (6.0f * diff - 4.0f * m0 - 2.0f * m1 + s * (3.0f * m0 + 3.0f * m1 - 6.0f * diff));
}
