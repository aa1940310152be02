/*
 * Converts float edges or XML attributes into integer rectangles, and combines rectangles.
 * Intersection and Union work on edges, taking the far ones as x + width and y + height, and turn
 * the result back into a size. Reading from XML reports each unusable attribute to the log and
 * carries on with the others.
 */
#include "foundation/IRect.h"

#include "foundation/Log.h"
#include "foundation/NumberText.h"

#include <algorithm>
#include <string>
#include <utility>

#include <tinyxml.h>

// The size is the truncated difference, not the difference of truncated edges: 0.5 to 2.25 gives x
// 0 and width 1.
IRect::IRect(const FRect& r)
    : x(static_cast<int>(r.xStart)), y(static_cast<int>(r.yStart)), width(static_cast<int>(r.xEnd - r.xStart)),
      height(static_cast<int>(r.yEnd - r.yStart))
{
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The texts StringToInt reads as a number: a digit, or '-' and a digit.
bool StartsWithNumber(const char* text) { return IsDigit(text[0]) || (text[0] == '-' && IsDigit(text[1])); }

} // namespace

IRect::IRect(const TiXmlElement* element)
{
    if (!element)
        return;
    // Read as every XML integer is (StringToInt: "012" is 0, "12px" is 12).
    const std::pair<const char*, int*> fields[] = {{"x", &x}, {"y", &y}, {"width", &width}, {"height", &height}};
    // The check comes first because it decides between storing and logging: "+5", " 5" and an
    // empty text are refused and logged just like an absent attribute.
    for (const auto& [name, field] : fields) {
        const char* text = element->Attribute(name);
        if (text && StartsWithNumber(text))
            *field = StringToInt(text);
        else
            LogError(std::string("Rectangle \"") + element->Value() + "\" has no integer attribute \"" + name +
                     "\"; it stays 0");
    }
}

IRect IRect::Intersection(const IRect& o) const
{
    const int oRight = o.x + o.width;
    const int oTop = o.y + o.height;
    // Both edges are forced into o, so a rectangle wholly to the right collapses onto o's right
    // edge: x 20, width 5 against 0 to 10 gives left 10, right 10, width 0.
    const int left = math::Clamp(o.x, oRight, x);
    const int right = std::max(std::min(x + width, oRight), o.x);
    const int bottom = math::Clamp(o.y, oTop, y);
    const int top = std::max(std::min(y + height, oTop), o.y);
    return IRect(left, bottom, right - left, top - bottom);
}

IRect IRect::Union(const IRect& o) const
{
    const int left = std::min(x, o.x);
    const int bottom = std::min(y, o.y);
    const int right = std::max(x + width, o.x + o.width);
    const int top = std::max(y + height, o.y + o.height);
    return IRect(left, bottom, right - left, top - bottom);
}

namespace math {

FRect NormalizedSubRect(const IRect& sub, const IRect& full)
{
    const float w = static_cast<float>(full.width);
    const float h = static_cast<float>(full.height);
    // Needs a full rectangle with non-zero sides. A part at x 16, 16 wide, in a picture at x 0, 64
    // wide, spans 0.25 to 0.5.
    return FRect(static_cast<float>(sub.x - full.x) / w, static_cast<float>(sub.x + sub.width - full.x) / w,
                 static_cast<float>(sub.y - full.y) / h, static_cast<float>(sub.y + sub.height - full.y) / h);
}

} // namespace math
