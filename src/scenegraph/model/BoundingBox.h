#pragma once
// Axis-aligned, inclusive box; the empty box has infinite, inverted corners so
// that the first point added sets both.

#include "foundation/Vector3.h"

class BoundingBox {
public:
    BoundingBox();
    BoundingBox(const math::Vector3& min, const math::Vector3& max) : min_(min), max_(max) {}
    explicit BoundingBox(const math::Vector3& point) : min_(point), max_(point) {}

    void Reset();
    void Set(const math::Vector3& point) { min_ = max_ = point; }
    void Set(float x, float y, float z) { Set(math::Vector3(x, y, z)); }

    const math::Vector3& GetMin() const { return min_; }
    const math::Vector3& GetMax() const { return max_; }
    math::Vector3 GetSize() const { return max_ - min_; }
    math::Vector3 GetCenter() const { return (min_ + max_) * 0.5f; }
    float GetVolume() const;

    void AddPoint(float x, float y, float z);
    void AddPoint(const math::Vector3& p) { AddPoint(p.x, p.y, p.z); }
    void AddBox(const BoundingBox& other);

    bool Intersects(const BoundingBox& other) const;
    bool Contains(const BoundingBox& other) const;
    bool Contains(const math::Vector3& point) const;
    // The direction need not be unit length.
    bool IntersectsRay(const math::Vector3& origin, const math::Vector3& direction) const;

private:
    math::Vector3 min_;
    math::Vector3 max_;
};
