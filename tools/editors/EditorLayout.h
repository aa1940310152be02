#pragma once
// Positions that editors read from their layer files.

#include <tinyxml.h>

#include "foundation/IPoint.h"
#include "foundation/XmlAttributes.h"
#include "gui/Widget.h"

namespace EditorLayout {

// "x" and "y" held to the layout range, so that sums with them stay in an
// int; the origin for a null element.
inline IPoint ReadCorner(const TiXmlElement* xml)
{
    if (!xml)
        return IPoint();
    return IPoint(GUI::Widget::ClampToLayout(Xml::ReadInt(xml, "x")),
                  GUI::Widget::ClampToLayout(Xml::ReadInt(xml, "y")));
}

}  // namespace EditorLayout
