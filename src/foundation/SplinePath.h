#pragma once

#include "foundation/FPoint.h"
#include "foundation/Vector3.h"

#include <vector>

template <class T>
struct SplineKey
{
    T value;
    T gradient; // per sector: the local parameter runs 0..1 across one sector
};

// Cubic Hermite spline through a row of keys in the order they were added.
// n keys make n - 1 sectors of equal share of the global parameter 0..1.
// Used with float values for eased motion and fades, with FPoint values for
// 2-D paths and with math::Vector3 values for key-framed 3-D transforms.
template <class T>
class SplinePath
{
public:
    // A key made from a value alone has that value as its gradient too, until
    // CalculateGradient runs.
    void addKey(const T& value) { keys_.push_back(SplineKey<T>{value, value}); }
    void addKey(const SplineKey<T>& key) { keys_.push_back(key); }
    void Clear() { keys_.clear(); }
    // For a caller that knows how many keys follow: one allocation, not a growth per key.
    void Reserve(std::size_t count) { keys_.reserve(count); }

    const std::vector<SplineKey<T>>& keys() const { return keys_; }

    // Keys - 1; -1 when there are none.
    int getSectors() const { return static_cast<int>(keys_.size()) - 1; }

    // Value and derivative by the local parameter inside one sector; T() for
    // a sector that does not exist.
    T getFrame(int sector, float t) const
    {
        if (!HasSector(sector))
            return T();
        const SplineKey<T>& a = keys_[sector];
        const SplineKey<T>& b = keys_[sector + 1];
        return Hermite(a.value, b.value, a.gradient, b.gradient, t);
    }

    T getGradient(int sector, float t) const
    {
        if (!HasSector(sector))
            return T();
        const SplineKey<T>& a = keys_[sector];
        const SplineKey<T>& b = keys_[sector + 1];
        return HermiteGradient(a.value, b.value, a.gradient, b.gradient, t);
    }

    // Value over the whole path. t >= 1 gives the last key's value exactly;
    // t below 0 extrapolates the first sector; an empty path gives T().
    T getGlobalFrame(float t) const
    {
        if (keys_.empty())
            return T();
        int sector = 0;
        float local = 0.0f;
        return Locate(t, sector, local) ? getFrame(sector, local) : keys_.back().value;
    }

    // Derivative by the local parameter over the whole path, by the same
    // sectors; t >= 1 gives the last key's gradient; an empty path gives T().
    T getGlobalGradient(float t) const
    {
        if (keys_.empty())
            return T();
        int sector = 0;
        float local = 0.0f;
        return Locate(t, sector, local) ? getGradient(sector, local) : keys_.back().gradient;
    }

    // Catmull-Rom gradients; a closed path first gets a copy of its first key
    // appended so that it returns to its start. Returns the sector count.
    int CalculateGradient(bool closed)
    {
        std::size_t n = keys_.size();
        if (n == 0)
            return -1;
        if (closed) {
            keys_.push_back(keys_.front());
            n = keys_.size();
            keys_[0].gradient = HalfwayGradient(keys_[n - 2].value, keys_[0].value, keys_[1].value);
            keys_[n - 1].gradient = keys_[0].gradient;
        } else if (n >= 2) {
            keys_[0].gradient = keys_[1].value - keys_[0].value;
            keys_[n - 1].gradient = keys_[n - 1].value - keys_[n - 2].value;
        }
        for (std::size_t k = 1; k + 1 < n; ++k)
            keys_[k].gradient = HalfwayGradient(keys_[k - 1].value, keys_[k].value, keys_[k + 1].value);
        return static_cast<int>(n) - 1;
    }

private:
    // The sector and local parameter of a global t of a non-empty path; false
    // at or past its end.
    bool Locate(float t, int& sector, float& local) const
    {
        const int n = static_cast<int>(keys_.size());
        const float width = 1.0f / static_cast<float>(n - 1);
        const float position = t / width;
        if (position >= static_cast<float>(n - 1))
            return false;
        sector = position > 0.0f ? static_cast<int>(position) : 0;
        local = (t - static_cast<float>(sector) * width) / width;
        return true;
    }

    bool HasSector(int sector) const { return sector >= 0 && sector + 1 < static_cast<int>(keys_.size()); }

    // b + (c - b) / 2 with b and c the differences to and from the key.
    static T HalfwayGradient(const T& previous, const T& current, const T& next)
    {
        const T before = current - previous;
        const T after = next - current;
        return before + (after - before) * 0.5f;
    }

    static float Hermite(float p0, float p1, float m0, float m1, float t) { return math::Hermite(p0, p1, m0, m1, t); }
    static float HermiteGradient(float p0, float p1, float m0, float m1, float t)
    {
        return math::HermiteGradient(p0, p1, m0, m1, t);
    }
    static FPoint Hermite(const FPoint& p0, const FPoint& p1, const FPoint& m0, const FPoint& m1, float t)
    {
        return FPoint::Hermite(p0, p1, m0, m1, t);
    }
    static FPoint HermiteGradient(const FPoint& p0, const FPoint& p1, const FPoint& m0, const FPoint& m1, float t)
    {
        return FPoint::HermiteGradient(p0, p1, m0, m1, t);
    }

    static math::Vector3 Hermite(const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& m0,
                                 const math::Vector3& m1, float t)
    {
        return math::Vector3(math::Hermite(p0.x, p1.x, m0.x, m1.x, t), math::Hermite(p0.y, p1.y, m0.y, m1.y, t),
                             math::Hermite(p0.z, p1.z, m0.z, m1.z, t));
    }
    static math::Vector3 HermiteGradient(const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& m0,
                                         const math::Vector3& m1, float t)
    {
        return math::Vector3(math::HermiteGradient(p0.x, p1.x, m0.x, m1.x, t),
                             math::HermiteGradient(p0.y, p1.y, m0.y, m1.y, t),
                             math::HermiteGradient(p0.z, p1.z, m0.z, m1.z, t));
    }

    std::vector<SplineKey<T>> keys_;
};

extern template class SplinePath<float>;
extern template class SplinePath<FPoint>;
extern template class SplinePath<math::Vector3>;
