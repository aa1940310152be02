/*
 * Keeps x and y as two separate curves that receive the same key times, so one time yields one
 * point. Keys added by hand need CalculateGradients before the path is evaluated; Load does that
 * itself.
 */
#include "foundation/KeySplinePath.h"

#include "foundation/XmlAttributes.h"

void KeySplinePath::Clear()
{
    x_.Clear();
    y_.Clear();
}

void KeySplinePath::AddKey(float time, float x, float y)
{
    x_.AddKey(time, x);
    y_.AddKey(time, y);
}

FPoint KeySplinePath::ValueAt(float time) const { return FPoint(x_.ValueAt(time), y_.ValueAt(time)); }

void KeySplinePath::CalculateGradients()
{
    if (!x_.Keys().empty())
        x_.CalculateGradient(false);
    if (!y_.Keys().empty())
        y_.CalculateGradient(false);
}

void KeySplinePath::Load(const rapidxml::xml_node<char>* element)
{
    // Clearing before the null check means that a null element leaves an empty path, not the
    // previous one.
    Clear();
    if (!element)
        return;
    for (const auto* point = element->first_node("point"); point; point = point->next_sibling("point"))
        AddKey(Xml::RapidReadFloatOr(point, "time", 0.0f), Xml::RapidReadFloatOr(point, "x", 0.0f),
               Xml::RapidReadFloatOr(point, "y", 0.0f));
    CalculateGradients();
}
