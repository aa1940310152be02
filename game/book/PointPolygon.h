#pragma once
// A clickable region of the book: the corners of a convex polygon, in order.

#include <vector>

#include "foundation/IPoint.h"

class TiXmlElement;

class PointPolygon {
public:
    // One corner per "Point" child ("x", "y", absent = 0); null gives none.
    void Load(const TiXmlElement* element);
    void Offset(const IPoint& by);
    // False with fewer than three corners; a point on an edge is inside.
    bool Contains(const IPoint& point) const;

    std::vector<IPoint> corners;
};
