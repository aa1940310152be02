/*
 * Supplies do-nothing defaults for the item events and reads the attributes shared by the scene's
 * items. The read helpers accept a null element, so Load can pass on a "Position" child that may
 * be absent.
 */
#include "game/frontend/MenuItem.h"

#include <tinyxml.h>

#include "foundation/TextConversion.h"

namespace Menu {

void Item::Update(float) {}
void Item::MouseUp(const IPoint&) {}
// False lets ItemList::MouseDown offer the press to the next item.
bool Item::MouseDown(const IPoint&) { return false; }
void Item::MouseMove(const IPoint&) {}
void Item::AcceptMessage(const Message&) {}

void Item::Load(const TiXmlElement* element)
{
    // A null element leaves the fields unchanged.
    if (!element)
        return;
    z_ = ReadItemInt(element, "z");
    id_ = ReadItemString(element, "id");
    position_ = ReadItemPoint(element->FirstChildElement("Position"));
}

int ReadItemInt(const TiXmlElement* element, const char* name)
{
    const char* text = element ? element->Attribute(name) : nullptr;
    return text ? ParseInt(text) : 0;
}

std::string ReadItemString(const TiXmlElement* element, const char* name)
{
    const char* text = element ? element->Attribute(name) : nullptr;
    return text ? std::string(text) : std::string();
}

IPoint ReadItemPoint(const TiXmlElement* element)
{
    return IPoint(ReadItemInt(element, "x"), ReadItemInt(element, "y"));
}

}  // namespace Menu
