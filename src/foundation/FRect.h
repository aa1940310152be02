#pragma once

struct IRect;

// Float rectangle given by its edges: the horizontal pair, then the vertical
// pair. Also the (uStart, uEnd, vStart, vEnd) of texture coordinates.
struct FRect
{
    float xStart = 0.0f;
    float xEnd = 0.0f;
    float yStart = 0.0f;
    float yEnd = 0.0f;

    FRect() = default;
    FRect(float xStart_, float xEnd_, float yStart_, float yEnd_)
        : xStart(xStart_), xEnd(xEnd_), yStart(yStart_), yEnd(yEnd_)
    {
    }

    static FRect FRectFromEdges(float xStart, float xEnd, float yStart, float yEnd)
    {
        return FRect(xStart, xEnd, yStart, yEnd);
    }
    static FRect FRectFromIRect(const IRect& r);

    bool operator==(const FRect& o) const
    {
        return xStart == o.xStart && xEnd == o.xEnd && yStart == o.yStart && yEnd == o.yEnd;
    }
    bool operator!=(const FRect& o) const { return !(*this == o); }
};
