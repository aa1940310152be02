/*
 * Wraps one XML element in typed lookups that carry on when data is absent. The Required methods
 * report a gap through Missing, which puts the owner's name in front, and then return a default,
 * so the caller gets a value either way. The element is kept as a plain pointer, so its document
 * must outlive this object.
 */
#include "game/book/PageTurnerSettings.h"

#include <tinyxml.h>

#include "foundation/Log.h"
#include "foundation/XmlAttributes.h"

PageTurnerSettings::PageTurnerSettings(const TiXmlElement* element, std::string owner)
    : element_(element), owner_(std::move(owner))
{
    // A null element is reported here but not refused; Child then returns null, and the child
    // readers fall back to their defaults.
    if (!element_)
        Missing("its element");
}

void PageTurnerSettings::Missing(const std::string& what) const
{
    LogError(owner_ + ": no " + what + "; its default is used");
}

int PageTurnerSettings::RequiredInt(const char* name)
{
    if (!Xml::HasAttr(element_, name)) {
        Missing("\"" + std::string(name) + "\"");
        return 0;
    }
    return Xml::ReadInt(element_, name);
}

float PageTurnerSettings::RequiredFloat(const char* name)
{
    if (!Xml::HasAttr(element_, name)) {
        Missing("\"" + std::string(name) + "\"");
        return 0.0f;
    }
    return Xml::ReadFloat(element_, name);
}

float PageTurnerSettings::FloatOr(const char* name, float fallback) const
{
    return Xml::ReadFloatOr(element_, name, fallback);
}

std::string PageTurnerSettings::RequiredString(const char* name)
{
    if (!Xml::HasAttr(element_, name)) {
        Missing("\"" + std::string(name) + "\"");
        return "";
    }
    return Xml::ReadString(element_, name);
}

bool PageTurnerSettings::RequiredFlag(const char* name)
{
    // An absent flag is logged by RequiredString and comes back as an empty text, which reads as
    // false. So does any other spelling, such as "True".
    const std::string text = RequiredString(name);
    return text == "true" || text == "1";
}

const TiXmlElement* PageTurnerSettings::Child(const char* name) const
{
    return element_ ? element_->FirstChildElement(name) : nullptr;
}

IRect PageTurnerSettings::RequiredRect(const char* child)
{
    const TiXmlElement* e = Child(child);
    if (!e) {
        Missing("\"" + std::string(child) + "\"");
        return IRect();
    }
    IRect r;
    int* fields[] = {&r.x, &r.y, &r.width, &r.height};
    const char* names[] = {"x", "y", "width", "height"};
    // Each absent field gets its own log line and the others are still read, so a partly filled
    // rectangle is possible.
    for (int i = 0; i < 4; ++i) {
        if (Xml::HasAttr(e, names[i]))
            *fields[i] = Xml::ReadInt(e, names[i]);
        else
            Missing("\"" + std::string(names[i]) + "\" in \"" + child + "\"");
    }
    return r;
}

math::Vector3 PageTurnerSettings::RequiredVector(const char* child, const math::Vector3& fallback)
{
    const TiXmlElement* e = Child(child);
    if (!e) {
        Missing("\"" + std::string(child) + "\"");
        return fallback;
    }
    // The fallback stands in only for a missing child. A single missing component keeps the value
    // v was built with.
    math::Vector3 v;
    float* fields[] = {&v.x, &v.y, &v.z};
    const char* names[] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        if (Xml::HasAttr(e, names[i]))
            *fields[i] = Xml::ReadFloat(e, names[i]);
        else
            Missing("\"" + std::string(names[i]) + "\" in \"" + child + "\"");
    }
    return v;
}

math::Vector3 PageTurnerSettings::VectorOr(const char* child, const math::Vector3& fallback) const
{
    const TiXmlElement* e = Child(child);
    if (!e)
        return fallback;
    // Once the child exists the fallback no longer counts: with a fallback of (1, 2, 3), a child
    // holding only x="5" gives (5, 0, 0).
    return math::Vector3(Xml::ReadFloatOr(e, "x", 0.0f), Xml::ReadFloatOr(e, "y", 0.0f), Xml::ReadFloatOr(e, "z", 0.0f));
}

std::vector<IRect> PageTurnerSettings::Rects(const char* child) const
{
    std::vector<IRect> rects;
    const TiXmlElement* list = Child(child);
    // Children count whatever their tag, in document order; a missing list gives an empty result
    // without a log line.
    for (const TiXmlElement* e = list ? list->FirstChildElement() : nullptr; e; e = e->NextSiblingElement())
        rects.emplace_back(Xml::ReadIntOr(e, "x", 0), Xml::ReadIntOr(e, "y", 0), Xml::ReadIntOr(e, "width", 0),
                           Xml::ReadIntOr(e, "height", 0));
    return rects;
}

bool IsUsableTargetSize(int width, int height)
{
    return width > 0 && height > 0 && width <= PageTurnerSettings::kMaxTargetSide &&
           height <= PageTurnerSettings::kMaxTargetSide;
}
