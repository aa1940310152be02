#include "game/widgets/MousePosWidget.h"

#include <tinyxml.h>

#include "app/Input.h"
#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "render/FontTable.h"
#include "render/TextPrint.h"

MousePosWidget::MousePosWidget(const std::string& name, const TiXmlElement* xml) : GUI::Widget(name, xml)
{
    if (!xml)
        return;
    if (const TiXmlElement* position = xml->FirstChildElement("position"))
        textPosition_ = IPoint(Xml::ReadInt(position, "x"), Xml::ReadInt(position, "y"));
    if (const TiXmlElement* font = xml->FirstChildElement("font"))
        font_ = Xml::ReadString(font, "name");
}

std::string MousePosWidget::Readout()
{
    const IPoint mouse = Core::Input::GetMousePos();
    return IntToString(mouse.x) + ", " + IntToString(mouse.y);
}

void MousePosWidget::Draw()
{
    Render::BindFont(font_);
    Render::PrintTextAtPoint(textPosition_, Readout(), 1.0f, 0, false, true);
}
