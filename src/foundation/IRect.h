#pragma once

#include "foundation/FRect.h"
#include "foundation/IPoint.h"

#include <utility>

// Integer rectangle: lower-left corner (y points up), width and height.
// Nothing normalises it: negative sizes are used as stored.
struct IRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    IRect() = default;
    IRect(int x_, int y_, int width_, int height_) : x(x_), y(y_), width(width_), height(height_) {}
    IRect(const IPoint& p, int width_, int height_) : x(p.x), y(p.y), width(width_), height(height_) {}
    // Edges truncated toward zero.
    explicit IRect(const FRect& r);
    // The integer attributes "x", "y", "width", "height"; a missing one stays
    // 0 and is logged.
    explicit IRect(const TiXmlElement* element);

    // Both far edges count as inside.
    bool ContainsInclusive(const IPoint& p) const
    {
        return x <= p.x && p.x <= x + width && y <= p.y && p.y <= y + height;
    }
    bool Contains(const IPoint& p) const { return x <= p.x && p.x < x + width && y <= p.y && p.y < y + height; }
    bool Contains(const IRect& r) const
    {
        return Contains(IPoint(r.x, r.y)) && Contains(IPoint(r.x + r.width - 1, r.y + r.height - 1));
    }

    void Inflate(int n)
    {
        x -= n;
        y -= n;
        width += 2 * n;
        height += 2 * n;
    }

    IRect MovedTo(int newX, int newY) const { return IRect(newX, newY, width, height); }
    IRect MovedBy(int dx, int dy) const { return IRect(x + dx, y + dy, width, height); }

    // The part of this rectangle inside o; width or height 0 when outside.
    IRect Intersection(const IRect& o) const;
    // The smallest rectangle covering both.
    IRect Union(const IRect& o) const;

    // Swaps width and height for a quarter turn (codes 1 and 3).
    void SwapSidesForRotation(int code)
    {
        if (code == 1 || code == 3)
            std::swap(width, height);
    }

    bool operator==(const IRect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
    bool operator!=(const IRect& o) const { return !(*this == o); }
};

namespace math {

// Texture coordinates of the part sub of the picture full.
FRect NormalizedSubRect(const IRect& sub, const IRect& full);

} // namespace math
