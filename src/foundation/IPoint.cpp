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

IPoint::IPoint(const rapidxml::xml_node<char>* node)
{
    if (!node)
        return;
    if (const auto* attribute = node->first_attribute("x"); attribute && !ScanInt(attribute->value(), x))
        x = 0;
    if (const auto* attribute = node->first_attribute("y"); attribute && !ScanInt(attribute->value(), y))
        y = 0;
}
