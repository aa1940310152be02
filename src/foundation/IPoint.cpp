#include "foundation/IPoint.h"

#include "foundation/NumberText.h"

#include <rapidxml/rapidxml.hpp>
#include <tinyxml.h>

IPoint::IPoint(const TiXmlElement* element)
{
    if (!element)
        return;
    element->QueryIntAttribute("x", &x);
    element->QueryIntAttribute("y", &y);
}

namespace {

// Attribute values need not end in a zero byte (a document may be parsed
// without terminators).
std::string_view AttributeText(const rapidxml::xml_attribute<char>& attribute)
{
    return std::string_view(attribute.value(), attribute.value_size());
}

} // namespace

IPoint::IPoint(const rapidxml::xml_node<char>* node)
{
    if (!node)
        return;
    if (const auto* attribute = node->first_attribute("x"); attribute && !ScanInt(AttributeText(*attribute), x))
        x = 0;
    if (const auto* attribute = node->first_attribute("y"); attribute && !ScanInt(AttributeText(*attribute), y))
        y = 0;
}
