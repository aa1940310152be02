#pragma once

#include <vector>

// Float curve over [0, 1] driving the animated parameters of particle
// emitters. The owner keeps the keys sorted by time, no two at one time.
// Tangents are in value per unit of time.
class ParamSpline
{
public:
    struct Key
    {
        float time = 0.0f;
        float value = 0.0f;
        float gradIn = 0.0f;
        float gradOut = 0.0f;
        bool fixed = false; // CalculateGradients leaves this key's tangents alone
    };

    std::vector<Key>& Keys() { return keys_; }
    const std::vector<Key>& Keys() const { return keys_; }
    int KeyCount() const { return static_cast<int>(keys_.size()); }

    // Flat ends, central differences inside; fixed keys are skipped.
    void CalculateGradients();

    float ValueAt(float t) const;
    // Derivative per segment (not divided by the segment's length).
    float GradientAt(float t) const;

private:
    std::vector<Key> keys_;
};
