/*
 * Fills a TStyle from two sources, an attribute string and an XML element, writing only the fields
 * that are named, so whatever the caller put there first serves as the default.
 */
#include "gui/TStyle.h"

#include "foundation/NumberText.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlAttributes.h"

namespace {

// Leaves align untouched on an unknown word and reports it, so each caller picks its own fallback.
// The words "top" and "bottom" count as unknown here.
bool ParseAlign(const std::string& word, TAlign& align)
{
    if (word == "center")
        align = Center;
    else if (word == "left")
        align = Left;
    else if (word == "right")
        align = Right;
    else if (word == "width")
        align = Width;
    else
        return false;
    return true;
}

bool ParseVAlign(const std::string& word, TAlign& valign)
{
    if (word == "center")
        valign = Center;
    else if (word == "top")
        valign = Top;
    else if (word == "bottom")
        valign = Bottom;
    else
        return false;
    return true;
}

}  // namespace

void ParseStyleString(const std::string& attributes, TStyle& style)
{
    // Pieces apply in order and the last one wins: "scale=2 xScale=1" ends with xScale 1 and
    // yScale 2, while "xScale=1 scale=2" ends with 2 for both. A value cannot contain a space,
    // since that ends the piece.
    for (const std::string& piece : SplitString(attributes, ' ')) {
        const std::vector<std::string> parts = SplitString(piece, '=', true);
        // A bare word without '=' has no value and is skipped.
        if (parts.size() < 2)
            continue;
        const std::string& key = parts[0];
        const std::string& value = parts[1];
        if (key == "font") {
            style.font = value;
        } else if (key == "scale") {
            style.xScale = style.yScale = ParseFloat(value);
        } else if (key == "yScale") {
            style.yScale = ParseFloat(value);
        } else if (key == "xScale") {
            style.xScale = ParseFloat(value);
        } else if (key == "shift") {
            style.shift = ParseFloat(value);
        } else if (key == "color") {
            style.color = Color(value);
        } else if (key == "width") {
            style.width = ParseFloat(value);
        } else if (key == "align") {
            if (!ParseAlign(value, style.align))
                style.align = Center;
        } else if (key == "valign") {
            if (!ParseVAlign(value, style.valign))
                style.valign = Center;
        }
    }
}

void ReadStyleAttributes(const TiXmlElement* element, TStyle& style)
{
    // Without an element the style keeps all its values.
    if (element == nullptr)
        return;
    if (Xml::HasAttr(element, "font"))
        style.font = Xml::ReadString(element, "font");
    // Read before xScale and yScale, so these override it whatever the order of the attributes in
    // the element.
    if (Xml::HasAttr(element, "scale"))
        style.xScale = style.yScale = Xml::ReadFloat(element, "scale");
    if (Xml::HasAttr(element, "xScale"))
        style.xScale = Xml::ReadFloat(element, "xScale");
    if (Xml::HasAttr(element, "yScale"))
        style.yScale = Xml::ReadFloat(element, "yScale");
    if (Xml::HasAttr(element, "shift"))
        style.shift = Xml::ReadFloat(element, "shift");
    if (Xml::HasAttr(element, "color"))
        style.color = Color(Xml::ReadString(element, "color"));
    if (Xml::HasAttr(element, "width"))
        style.width = Xml::ReadFloat(element, "width");
    if (Xml::HasAttr(element, "align"))
        ParseAlign(Xml::ReadString(element, "align"), style.align);
    if (Xml::HasAttr(element, "valign"))
        ParseVAlign(Xml::ReadString(element, "valign"), style.valign);
}
