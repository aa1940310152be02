#pragma once
// Positions from data may be any float: turned into ints they are first held
// far beyond any screen, where the conversion is defined.

#include <algorithm>
#include <cmath>

#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/MathUtils.h"

namespace faerienumbers {

inline float Held(float v) { return std::isfinite(v) ? std::clamp(v, -1.0e7f, 1.0e7f) : 0.0f; }
// Toward zero.
inline int Truncated(float v) { return static_cast<int>(Held(v)); }
inline IPoint Rounded(const FPoint& p) { return IPoint(math::Round(Held(p.x)), math::Round(Held(p.y))); }

}  // namespace faerienumbers
