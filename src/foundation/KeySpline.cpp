/*
 * Evaluates a curve of timed keys as a chain of Hermite cubics. Keys are collected first, then
 * CalculateGradient orders them and derives the tangents, and only after that do the lookups give
 * the smoothed curve. A lookup by time finds the segment and its local parameter, then hands both
 * to the per-segment method.
 */
#include "foundation/KeySpline.h"

#include "foundation/MathUtils.h"

#include <algorithm>

void KeySpline::AddKey(float time, float value) { keys_.push_back(Key{value, value, time, 0.0f, 0.0f}); }

int KeySpline::CalculateGradient(bool cycled)
{
    // Stable, so keys of equal time keep the order they were added in. Keys
    // mostly come in order, and a stable sort takes a buffer even then.
    const auto earlier = [](const Key& a, const Key& b) { return a.time < b.time; };
    if (!std::is_sorted(keys_.begin(), keys_.end(), earlier))
        std::stable_sort(keys_.begin(), keys_.end(), earlier);
    // The copy is appended after the sort, so the other keys must lie at or before time 1 for the
    // order to hold. Each cycled call adds another copy.
    if (cycled && !keys_.empty()) {
        Key copy = keys_.front();
        copy.time = 1.0f;
        keys_.push_back(copy);
    }
    const std::size_t n = keys_.size();
    if (n < 2)
        return 0;

    keys_[0].gradOut = (keys_[1].value - keys_[0].value) * 0.5f * (keys_[1].time - keys_[0].time);
    keys_[n - 1].gradIn = (keys_[n - 1].value - keys_[n - 2].value) * 0.5f * (keys_[n - 1].time - keys_[n - 2].time);
    // An inner key takes the mean of its two neighbouring differences and splits it by segment
    // length. Times 0, 0.25, 1 with values 0, 1, 2 give g 1, gradIn 0.5 and gradOut 1.5; equal
    // spacing makes both equal to g.
    for (std::size_t j = 1; j + 1 < n; ++j) {
        const float g = 0.5f * (keys_[j].value - keys_[j - 1].value) + 0.5f * (keys_[j + 1].value - keys_[j].value);
        const float dPrev = keys_[j].time - keys_[j - 1].time;
        const float dNext = keys_[j + 1].time - keys_[j].time;
        const float s = dPrev + dNext;
        // Three keys at one time share the tangent evenly.
        keys_[j].gradIn = s != 0.0f ? g * 2.0f * dPrev / s : g;
        keys_[j].gradOut = s != 0.0f ? g * 2.0f * dNext / s : g;
    }
    return static_cast<int>(n - 1);
}

// Needs at least two keys, which the callers check. A segment excludes its start time and includes
// its end: with keys at 0, 0.5 and 1, time 0.5 is segment 0 with t 1. Unmatched times keep segment
// 0, so time 2 gives t 4.
int KeySpline::FindSegment(float time, float& t) const
{
    int segment = 0;
    for (std::size_t i = 0; i + 1 < keys_.size(); ++i) {
        if (keys_[i].time < time && time <= keys_[i + 1].time) {
            segment = static_cast<int>(i);
            break;
        }
    }
    const float length = keys_[segment + 1].time - keys_[segment].time;
    t = length != 0.0f ? (time - keys_[segment].time) / length : 0.0f;
    return segment;
}

float KeySpline::ValueAt(float time) const
{
    if (keys_.size() < 2)
        return keys_.empty() ? 0.0f : keys_[0].value;
    float t;
    const int segment = FindSegment(time, t);
    return SegmentValue(segment, t);
}

// The slope is per unit of the local parameter; divide by the segment's length in time to get a
// slope over time.
float KeySpline::GradientAt(float time) const
{
    if (keys_.size() < 2)
        return 0.0f;
    float t;
    const int segment = FindSegment(time, t);
    return SegmentGradient(segment, t);
}

float KeySpline::SegmentValue(int segment, float t) const
{
    if (segment < 0 || segment + 1 >= KeyCount())
        return 0.0f;
    const Key& a = keys_[segment];
    const Key& b = keys_[segment + 1];
    return math::Hermite(a.value, b.value, a.gradOut, b.gradIn, t);
}

float KeySpline::SegmentGradient(int segment, float t) const
{
    if (segment < 0 || segment + 1 >= KeyCount())
        return 0.0f;
    const Key& a = keys_[segment];
    const Key& b = keys_[segment + 1];
    return math::HermiteGradient(a.value, b.value, a.gradOut, b.gradIn, t);
}
