#pragma once
// Field pixels of board cells for the single-square features. Their
// positions come from files and may be any integer; the pixels are kept far
// inside int so that no sum of them overflows.

#include <algorithm>

#include "foundation/IPoint.h"

namespace cellpixels {

constexpr int kSquare = 44;
constexpr long long kLimit = 1 << 26;

inline int Of(int cell)
{
    return static_cast<int>(std::clamp(static_cast<long long>(cell) * kSquare, -kLimit, kLimit));
}

// The square's box with its edges.
inline bool OnSquare(const IPoint& cell, const IPoint& p)
{
    const long long x = static_cast<long long>(cell.x) * kSquare, y = static_cast<long long>(cell.y) * kSquare;
    return x <= p.x && p.x <= x + kSquare && y <= p.y && p.y <= y + kSquare;
}

}  // namespace cellpixels
