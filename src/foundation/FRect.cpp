#include "foundation/FRect.h"

#include "foundation/IRect.h"

FRect FRect::FRectFromIRect(const IRect& r)
{
    return FRect(static_cast<float>(r.x), static_cast<float>(r.x + r.width), static_cast<float>(r.y),
                 static_cast<float>(r.y + r.height));
}
