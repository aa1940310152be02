#pragma once

#include "foundation/FPoint.h"

#include <vector>

// 2-D path over [0, 1] parameterised by arc length, along which particle
// emitters move. The owner sets the points, the one-sided flags and the
// closed flag; CalculateGradients sets the times and tangents.
class PointSpline
{
public:
    struct Key
    {
        float time = 0.0f; // normalised arc-length position
        FPoint value;
        FPoint tanIn;  // per unit of normalised time
        FPoint tanOut;
        bool inOneSided = false;  // arriving tangent from the previous key alone
        bool outOneSided = false; // leaving tangent from the next key alone
    };

    std::vector<Key>& Keys() { return keys_; }
    const std::vector<Key>& Keys() const { return keys_; }
    int KeyCount() const { return static_cast<int>(keys_.size()); }

    bool IsClosed() const { return closed_; }
    void SetClosed(bool closed) { closed_ = closed; }
    // Path length (plus 0.01 per segment) found by CalculateGradients.
    float TotalLength() const { return totalLength_; }

    // Neighbours of key i; the ends wrap on a closed path.
    int PreviousIndex(int i) const;
    int NextIndex(int i) const;

    FPoint TangentIn(int i) const;
    FPoint TangentOut(int i) const;

    void CalculateGradients();

    FPoint ValueAt(float t) const;
    // Derivative per segment.
    FPoint GradientAt(float t) const;

private:
    // Difference quotient from key a to key b, wrapping negative time gaps.
    FPoint Quotient(int a, int b) const;
    // The segment holding t (0 < t < 1): its keys and local parameter, with
    // the tangents scaled to it. False when the segment has no length.
    bool Segment(float t, int& a, int& b, float& s, FPoint& diff, FPoint& m0, FPoint& m1) const;

    std::vector<Key> keys_;
    bool closed_ = false;
    float totalLength_ = 0.0f;
};
