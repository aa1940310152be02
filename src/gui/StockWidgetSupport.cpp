/*
 * Reads textures, points and texts out of layout elements and forwards sounds, messages and cursor
 * states to the shared services, keeping no state of its own.
 */
#include "gui/StockWidgetSupport.h"

#include <tinyxml.h>

#include "app/SoundOutput.h"
#include "foundation/Message.h"
#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "gui/MessageManagerImpl.h"
#include "gui/TText.h"
#include "gui/Widget.h"
#include "gui/WidgetCursor.h"
#include "render/ResourceManagerImpl.h"

namespace GUI {

Render::Texture* StockTexture(const TiXmlElement* element, const char* attribute)
{
    const std::string id = Xml::ReadString(element, attribute);
    return id.empty() ? nullptr : Core::resourceManager.GetTexture(id);
}

void PlayStockSample(const std::string& name)
{
    if (!name.empty())
        Core::GetSoundOutput()->PlaySample(name);
}

void PostStockMessage(const std::string& publisher, const std::string& data)
{
    Core::messageManager.putMessage(Message(publisher, data));
}

bool ReadFirstChildPoint(const TiXmlElement* element, IPoint& point)
{
    const TiXmlElement* child = element->FirstChildElement();
    if (!child)
        return false;
    point = IPoint(Xml::ReadInt(child, "x"), Xml::ReadInt(child, "y"));
    return true;
}

// The id attribute wins over the content as soon as it is present. One leading '#' is removed, so
// "#title" and "title" find the same entry.
bool ReadStockText(const TiXmlElement* element, TText& text)
{
    if (Xml::HasAttr(element, "id")) {
        std::string id = Xml::ReadString(element, "id");
        if (!id.empty() && id[0] == '#')
            id.erase(0, 1);
        text.Assign(Core::resourceManager.GetText(id));
        return true;
    }
    if (!element->FirstChild())
        return false;
    // The assignment lays the text out anew in the target, so it is the target that stays listed
    // for updates when it is dynamic, not the temporary.
    text = TText(element);
    return true;
}

int MessageDataInt(const Message& message)
{
    return StringToInt(message.getData());
}

// Does nothing while no cursor is set, as do the two functions below.
void CursorNormal()
{
    if (WidgetCursor* cursor = Widget::GetCursor())
        cursor->SetNormal();
}

void CursorActive()
{
    if (WidgetCursor* cursor = Widget::GetCursor())
        cursor->SetActive();
}

void CursorPressed()
{
    if (WidgetCursor* cursor = Widget::GetCursor())
        cursor->SetPressed();
}

}  // namespace GUI
