/*
 * Keeps a region's corners and tests a point by checking that it lies on the same side of each
 * edge.
 */
#include "game/book/PointPolygon.h"

#include <tinyxml.h>

#include "foundation/XmlAttributes.h"

void PointPolygon::Load(const TiXmlElement* element)
{
    corners.clear();
    for (const TiXmlElement* e = element ? element->FirstChildElement("Point") : nullptr; e;
         e = e->NextSiblingElement("Point"))
        corners.emplace_back(Xml::ReadIntOr(e, "x", 0), Xml::ReadIntOr(e, "y", 0));
}

void PointPolygon::Offset(const IPoint& by)
{
    for (IPoint& corner : corners) {
        corner.x += by.x;
        corner.y += by.y;
    }
}

bool PointPolygon::Contains(const IPoint& point) const
{
    const std::size_t n = corners.size();
    if (n < 3)
        return false;
    long long previous = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const IPoint& a = corners[i];
        const IPoint& b = corners[(i + 1) % n];
        // The sign of this cross product tells the side, so either winding works. For the square
        // (0,0), (10,0), (10,10), (0,10), point (5,5) gives 50 on each edge, while (15,5) gives
        // 50, then -50, and is outside. The casts widen the products beyond int.
        const long long c = static_cast<long long>(point.y - a.y) * (b.x - a.x) -
                            static_cast<long long>(point.x - a.x) * (b.y - a.y);
        if (c * previous < 0)
            return false;
        // An edge the point lies on keeps the sign of the edges before it.
        if (c != 0)
            previous = c;
    }
    return true;
}
