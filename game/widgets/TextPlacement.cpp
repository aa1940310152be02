/*
 * Reads a developer readout's position and font name from XML; a null element gives the same
 * default placement as one with neither child.
 */
#include "game/widgets/TextPlacement.h"

#include <tinyxml.h>

#include "foundation/XmlAttributes.h"

TextPlacement ReadTextPlacement(const TiXmlElement* xml)
{
    TextPlacement placement;
    if (!xml)
        return placement;
    if (const TiXmlElement* position = xml->FirstChildElement("position"))
        placement.position = IPoint(Xml::ReadInt(position, "x"), Xml::ReadInt(position, "y"));
    if (const TiXmlElement* font = xml->FirstChildElement("font"))
        placement.font = Xml::ReadString(font, "name");
    return placement;
}
