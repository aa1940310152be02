#include "foundation/FRect.h"

#include "foundation/IRect.h"

FRect FRect::FRectFromIRect(const IRect& r)
{
    // Summed as floats: a rectangle placed from file values may reach the int limits.
    return FRect(static_cast<float>(r.x), static_cast<float>(r.x) + static_cast<float>(r.width),
                 static_cast<float>(r.y), static_cast<float>(r.y) + static_cast<float>(r.height));
}
