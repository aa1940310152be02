/*
 * Grows a box from points and other boxes and answers overlap, containment and ray queries on it.
 * The two corners are the only state, and AddBox widens them through AddPoint. The ray query
 * tries, per axis, just the face turned towards the origin and leaves the hit check to HitsFace.
 */
#include "scenegraph/model/BoundingBox.h"

#include <limits>

BoundingBox::BoundingBox() : min_(0.0f), max_(0.0f) { Reset(); }

void BoundingBox::Reset()
{
    const float inf = std::numeric_limits<float>::infinity();
    min_ = math::Vector3(inf, inf, inf);
    max_ = math::Vector3(-inf, -inf, -inf);
}

float BoundingBox::GetVolume() const
{
    const math::Vector3 s = GetSize();
    return s.x * s.y * s.z;
}

void BoundingBox::AddPoint(float x, float y, float z)
{
    // Two separate tests rather than an else: on an empty box the first point, say x = 3, must
    // pass both 3 > -inf and 3 < inf.
    if (x > max_.x) max_.x = x;
    if (x < min_.x) min_.x = x;
    if (y > max_.y) max_.y = y;
    if (y < min_.y) min_.y = y;
    if (z > max_.z) max_.z = z;
    if (z < min_.z) min_.z = z;
}

void BoundingBox::AddBox(const BoundingBox& other)
{
    AddPoint(other.min_);
    AddPoint(other.max_);
}

bool BoundingBox::Intersects(const BoundingBox& o) const
{
    return min_.x <= o.max_.x && min_.y <= o.max_.y && min_.z <= o.max_.z && o.min_.x <= max_.x &&
           o.min_.y <= max_.y && o.min_.z <= max_.z;
}

bool BoundingBox::Contains(const BoundingBox& o) const
{
    return min_.x <= o.min_.x && min_.y <= o.min_.y && min_.z <= o.min_.z && o.max_.x <= max_.x &&
           o.max_.y <= max_.y && o.max_.z <= max_.z;
}

bool BoundingBox::Contains(const math::Vector3& p) const
{
    return min_.x <= p.x && p.x <= max_.x && min_.y <= p.y && p.y <= max_.y && min_.z <= p.z && p.z <= max_.z;
}

namespace {

// The face at coordinate `plane` of axis a; b and c are the other two axes.
bool HitsFace(const float* o, const float* d, float plane, int a, int b, int c, const float* lo, const float* hi)
{
    // The caller passes only a nonzero d[a], so the division is defined; a negative t would put
    // the plane behind the origin.
    const float t = (plane - o[a]) / d[a];
    if (!(t >= 0.0f)) return false;
    const float pb = o[b] + d[b] * t;
    const float pc = o[c] + d[c] * t;
    return lo[b] <= pb && pb <= hi[b] && lo[c] <= pc && pc <= hi[c];
}

}  // namespace

bool BoundingBox::IntersectsRay(const math::Vector3& origin, const math::Vector3& direction) const
{
    if (min_ < origin && origin < max_) return true;
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {direction.x, direction.y, direction.z};
    const float lo[3] = {min_.x, min_.y, min_.z};
    const float hi[3] = {max_.x, max_.y, max_.z};
    for (int a = 0; a < 3; ++a) {
        // The pair (b, c) comes out as (1, 2), (0, 2) and (0, 1) for a = 0, 1 and 2.
        const int b = (a + 1) % 3 == 0 ? 0 : (a == 0 ? 1 : 0);
        const int c = 3 - a - b;
        if (o[a] <= lo[a] && d[a] > 0.0f && HitsFace(o, d, lo[a], a, b, c, lo, hi)) return true;
        if (o[a] >= hi[a] && d[a] < 0.0f && HitsFace(o, d, hi[a], a, b, c, lo, hi)) return true;
    }
    return false;
}
