#pragma once
// A parabola from its vertex A (horizontal tangent there) to an end B, run
// through at a speed weighted by its length, as two key splines over the
// same key times.

#include "foundation/FPoint.h"
#include "foundation/KeySpline.h"

namespace Ho {

// The length weight of the parabola y = k x^2 up to x:
// 0.5 (ln(u + sqrt(u + 1)) + u sqrt(u + 1)) with u = 2 k x.
float ParabolaLengthWeight(float k, float x);

class ParabolaPath {
public:
    static constexpr int kKeys = 21;

    ParabolaPath() = default;
    // A target straight above or level with the start (less than a pixel
    // across, or no weight) gives the straight segment A -> B with even key
    // times: the parabola has no shape there.
    ParabolaPath(const FPoint& vertex, const FPoint& end);

    // A at 0, B at 1.
    FPoint PointAt(float s) const;

    const KeySpline& X() const { return x_; }
    const KeySpline& Y() const { return y_; }

private:
    KeySpline x_;
    KeySpline y_;
};

}  // namespace Ho
