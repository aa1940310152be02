#pragma once
// Where a developer readout prints: the widget element's "position" child
// ("x", "y") and its "font" child ("name").

#include <string>

#include "foundation/IPoint.h"

class TiXmlElement;

struct TextPlacement {
    IPoint position;
    std::string font;
};

// Missing children leave (0, 0) and no font.
TextPlacement ReadTextPlacement(const TiXmlElement* xml);
