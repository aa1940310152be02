#pragma once

#include <vector>

// Float curve over keys with arbitrary times, for eased motion, fades and
// pulses. Tangents are per segment (the local parameter runs 0..1).
class KeySpline
{
public:
    struct Key
    {
        float value;
        float baseValue; // a copy of value kept for the owner; never read here
        float time;
        float gradIn;
        float gradOut;
    };

    // Appends {value, value, time, 0, 0}; keys are sorted by CalculateGradient.
    void AddKey(float time, float value);
    void Clear() { keys_.clear(); }
    // Replaces one key's value and keeps its time; an index out of range does nothing.
    void SetKeyValue(int index, float value)
    {
        if (index >= 0 && index < KeyCount()) keys_[static_cast<std::size_t>(index)].value = value;
    }
    int KeyCount() const { return static_cast<int>(keys_.size()); }
    const std::vector<Key>& Keys() const { return keys_; }

    // Sorts the keys by time and computes the tangents. A cycled curve gets a
    // copy of its first key at time 1. Returns the segment count.
    int CalculateGradient(bool cycled);

    // Value and slope (per segment) at a time. Times outside the keys
    // extrapolate the first segment's cubic; no key gives 0, one key its value.
    float ValueAt(float time) const;
    float GradientAt(float time) const;

    // Inside one segment; 0 for a segment that does not exist.
    float SegmentValue(int segment, float t) const;
    float SegmentGradient(int segment, float t) const;

private:
    // The segment holding time and the local parameter within it.
    int FindSegment(float time, float& t) const;

    std::vector<Key> keys_;
};
