#pragma once

#include <cstdint>
#include <string>

#include "foundation/Color.h"
#include "foundation/XmlForward.h"

// One enumeration for both axes; the numbers are stored in styles.
enum TAlign : std::int32_t {
    Left = 0,
    Right = 1,
    Center = 2,
    Top = 3,
    Bottom = 4,
    Width = 5,  // justified lines
};

// The style of a rich-text element.
struct TStyle {
    std::string font = "default";
    float yScale = 1.0f;
    float xScale = 1.0f;
    float shift = 0.0f;  // added to the drawing height and to the measured height
    Color color;
    float width = 0.0f;  // wrapping and justification width; 0 does not wrap
    TAlign align = Center;
    TAlign valign = Top;
};

// Applies "key=value" pieces separated by spaces: font, scale, yScale, xScale,
// shift, color, width, align, valign. Numbers are read in the C locale; an
// alignment word that is not known selects Center.
void ParseStyleString(const std::string& attributes, TStyle& style);

// The same attributes of an element, each only when present; an unknown
// alignment word leaves the field as it was.
void ReadStyleAttributes(const TiXmlElement* element, TStyle& style);
