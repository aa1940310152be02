#include "game/widgets/SingleTextureWidget.h"

#include <tinyxml.h>

#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/XmlAttributes.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

SingleTextureWidget::SingleTextureWidget(const std::string& name, const TiXmlElement* xml) : GUI::Widget(name, xml)
{
    if (!xml)
        return;
    if (const TiXmlElement* texture = xml->FirstChildElement("texture"))
        texture_ = Core::resourceManager.GetTexture(Xml::ReadString(texture, "textureId"));
    const TiXmlElement* anchor = xml->FirstChildElement("anchor");
    if (!anchor || !texture_)
        return;
    if (!Xml::HasAttr(anchor, "x") || !Xml::HasAttr(anchor, "y")) {
        LogError("Widget " + name + ": anchor needs both x and y");
        return;
    }
    const float x = Xml::ReadFloat(anchor, "x");
    const float y = Xml::ReadFloat(anchor, "y");
    setPosition(position_ - IPoint(math::Round(float(texture_->width) * x), math::Round(float(texture_->height) * y)));
    storedPosition_ = position_;
}

void SingleTextureWidget::Draw()
{
    if (texture_)
        texture_->Draw(position_);
}
